#pragma once

#include "model/series_model.h"

#include <QPointer>
#include <QString>
#include <QWidget>

#include <optional>

class AppStores;
class BlurredBackdrop;
class LinkRowList;
class QLabel;

// The stream links of one episode: the episode's header over the series' blurred poster with
// Previous and Next on the left, and on the right one row per link, under the subscription
// message and the premium button while the member's premium has expired (or the server does not
// say). The page loads the episode it is given and, on Previous and Next, the neighbour the
// server names; it always shows the episode asked for last, whatever order the answers come in,
// and keeps showing the one it has until that arrives. Choosing a row opens the player on its
// decrypted address. The premium button opens the payment form on a click and the service's
// landing address in the browser on Select or Enter. A back request (Escape, the remote's Back)
// asks for the series again before the page closes, so the season page below shows the new
// last-played episode; the back button just closes. Selection keys: "backbtn", "prev", "next",
// "premiumLink" or the index of a link row.
class SeriesStreamLinkSelect : public QWidget
{
    Q_OBJECT
    Q_PROPERTY(QString selectionKey READ selectionKey)
public:
    SeriesStreamLinkSelect(AppStores &stores, Episodes episode, QString seasonNumber, QWidget *parent = nullptr);

    const Episodes &episode() const { return m_episode; }
    const QString &seasonNumber() const { return m_seasonNumber; }
    const QString &selectionKey() const { return m_key; }
    // The episode asked for last, and the one shown (none while the first is on its way).
    const QString &askedEpisodeId() const { return m_askedId; }
    const std::optional<Episodes> &shownEpisode() const { return m_shown; }
    bool isLoading() const { return !m_shown && !m_failed; }
    bool showsError() const { return !m_shown && m_failed; }
    LinkRowList *linkRows() const { return m_rows; }

    // What the page says when an episode it asked for does not come.
    static QString episodeFailedText();
    // What the premium button says when the landing address cannot be opened.
    static QString cannotOpenLandingText();

protected:
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void storeChanged();
    void rebuild();
    void buildContent(const Episodes &episode);
    void setKey(const QString &key);
    void applyHighlight();
    void goTo(double episodeId);
    void choose(int index);
    void openLanding();
    void openPayment();
    void showMessage(const QString &text);
    void closeWithoutReload();
    void reloadSeries();

    AppStores &m_stores;
    Episodes m_episode;
    QString m_seasonNumber;
    QString m_key = QStringLiteral("0");
    QString m_askedId;
    std::optional<Episodes> m_shown;
    bool m_failed = false;
    bool m_switching = false;
    bool m_firstFocus = false;
    bool m_dirty = false;

    BlurredBackdrop *m_backdrop = nullptr;
    QWidget *m_body = nullptr;
    LinkRowList *m_rows = nullptr;
    QLabel *m_message = nullptr;
    // A note for the next build to show under the links.
    QString m_pendingMessage;
    QPointer<QWidget> m_pendingFocus;
};
