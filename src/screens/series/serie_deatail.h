#pragma once

#include "model/series_model.h"
#include "screens/title/title_control.h"

#include <QPointer>
#include <QString>
#include <QWidget>

class AppStores;
class QScrollArea;

// One episode of the season page: "Episode-<number>", a gap and the episode's name on a bar
// in a fixed 83-pixel slot; the episode the member played last carries a red mark on the left
// and a play icon on the right.
class EpisodeRow : public TitleControl
{
    Q_OBJECT
public:
    static constexpr int kSlot = 83;

    EpisodeRow(int index, const Episodes &episode, QWidget *parent = nullptr);

    int index() const { return m_index; }
    const Episodes &episode() const { return m_episode; }
    // "Episode-3  Harbour Lights": the number and the name as the row shows them.
    QString text() const;
    bool isLastPlayed() const { return m_episode.isLastPlay.value_or(0) == 1; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    int m_index;
    Episodes m_episode;
};

// The episodes of one season of the series the series store holds: the series' header titled
// with the season's name on the left, one row per episode on the right. Choosing a row opens
// the episode's link chooser; when that closes the series is asked for again, so the
// last-played mark follows what the server now says. The page makes no request of its own
// when it opens: the series page has loaded the series. The selection key is "backbtn" or the
// index of an episode row; it starts empty, so row 0 holds the focus but nothing is
// highlighted until the first key.
class SerieDeatail : public QWidget
{
    Q_OBJECT
    Q_PROPERTY(QString selectionKey READ selectionKey)
public:
    SerieDeatail(AppStores &stores, QString seasonId, QString seasonName, QWidget *parent = nullptr);

    const QString &seasonId() const { return m_seasonId; }
    const QString &seasonName() const { return m_seasonName; }
    const QString &selectionKey() const { return m_key; }
    bool isLoading() const { return m_view == View::Loading; }
    bool showsError() const { return m_view == View::Failed; }
    QList<EpisodeRow *> rows() const;

protected:
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    enum class View { Loading, Failed, Content };

    View viewFor() const;
    void rebuild();
    void buildContent(const Data &series);
    QWidget *buildEpisodes(const QList<Episodes> &episodes, QWidget *parent);
    void setKey(const QString &key);
    void applyHighlight();
    void onTapWatch(const Episodes &episode);
    void closePage();

    AppStores &m_stores;
    QString m_seasonId;
    QString m_seasonName;
    QString m_key;
    View m_view = View::Loading;
    bool m_firstRowFocused = false;
    bool m_dirty = false;

    QWidget *m_body = nullptr;
    QScrollArea *m_list = nullptr;
    QPointer<QWidget> m_pendingFocus;
};
