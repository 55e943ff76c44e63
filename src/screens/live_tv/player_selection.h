#pragma once

// The live channel page: one channel or match, its description and its stream links. It shows
// only the live store's detail, and only a detail of its own channel: a late answer for another
// channel never shows. It asks for the detail one second after it opens (a record without a
// whole-number id asks nothing and stays on its loading view, which has a back button too); a
// request that fails ends the spinner with "Could not load channels.", and a later answer
// replaces that line. A channel that failed before (on an earlier visit) shows the spinner again
// while its new request is under way.
//
// - First focus: link 0 when the links are shown; otherwise "Premium Link", or "Live Link
//   (Update)" without it. Exactly the focused control is drawn as the selection.
// - Selection key: "backbtn", "premiumLink" (at the start), "review_live", a link's index, or
//   "backbb" in the web-view dialog. The first link becomes the selection once, as soon as the
//   detail has links, also while the list is hidden.
// - "is_show_default_link" 0 hides the list until "Live Link (Update)" is pressed, and again
//   after every chosen link; any other value or none shows it.
// - Choosing a link reads it from the current detail at that moment (an index that is gone
//   opens nothing), decrypts its address (one that does not decrypt to an http or https address
//   opens nothing but "This link cannot be played.") and opens a "drm" link in the web-view
//   dialog, any other in PlayerScreen.
// - "Premium Link" hands the landing address to the default browser (http and https only); a
//   landing address that cannot be opened says "This link cannot be played." too.

#include "model/live_tv_model.h"

#include <QList>
#include <QPointer>
#include <QString>
#include <QWidget>

class AppStores;
class CircularProgressIndicator;
class LinkRow;
class LiveDescription;
class LiveDetailHeader;
class LivePanelButton;
class LiveWebPlayerDialog;
class QLabel;
class QScrollArea;
class QStackedLayout;
class QVBoxLayout;
class RoundBackButton;
class BlurredBackdrop;

class PlayerSelection : public QWidget
{
    Q_OBJECT
    Q_PROPERTY(QString selectionKey READ selectionKey)
public:
    PlayerSelection(AppStores &stores, LiveTvModel liveTvModel, QWidget *parent = nullptr);
    ~PlayerSelection() override;

    const LiveTvModel &liveTvModel() const { return m_liveTvModel; }
    const QString &selectionKey() const { return m_key; }
    bool isLoading() const;
    bool linksRevealed() const { return m_linksRevealed; }
    bool firstLinkSelected() const { return m_firstLinkSelected; }

    // The parts a test or a reviewer looks at.
    QWidget *loadingView() const { return m_loadingView; }
    RoundBackButton *loadingBackButton() const { return m_loadingBack; }
    RoundBackButton *backButton() const { return m_back; }
    LivePanelButton *premiumButton() const { return m_premium; }
    LivePanelButton *refreshButton() const { return m_refresh; }
    QScrollArea *linkList() const { return m_linkArea; }
    QList<LinkRow *> linkRows() const { return m_links; }
    LiveDescription *description() const { return m_description; }
    LiveDetailHeader *detailHeader() const { return m_header; }
    QLabel *liveOnLabel() const { return m_liveOn; }
    QLabel *matchTitleLabel() const { return m_matchTitle; }
    // "This link cannot be played." under the links, and the loading view's failure line.
    QLabel *messageLabel() const { return m_message; }
    QLabel *loadingLine() const { return m_loadingLine; }
    CircularProgressIndicator *progressIndicator() const { return m_spinner; }
    BlurredBackdrop *backdrop() const { return m_backdrop; }
    // The web-view dialog while it is open.
    LiveWebPlayerDialog *webPlayerDialog() const;

    // The label of a link: "server, resolution", the server alone, or ", resolution".
    static QString linkLabel(const LiveStreamingLinks &link);

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void buildLoading();
    void buildShown();
    // The detail the page may show: the store's, when it is this channel's.
    const LiveTvModel *detail() const;
    void checkSt();
    void rebuild();
    void rebuildLinks(const LiveTvModel &detail);
    void placeFocus();
    QSize pageSize() const;
    void updateLoadingLine();
    // The element the selection key names is on screen (and so draws the highlight).
    bool keyedElementShown() const;
    void showMessage(const QString &text);
    void setKey(const QString &key);
    void applyKey();
    void onTapChannel();
    void openLanding();
    void refreshLinks();
    void closePage();
    void showGoPremium();

    AppStores &m_stores;
    LiveTvModel m_liveTvModel;
    QString m_key = QStringLiteral("premiumLink");
    bool m_firstLinkSelected = false;
    bool m_linksRevealed = false;
    bool m_wasShown = false;
    bool m_started = false;
    bool m_detailAsked = false; // a failure before this page asked is not this page's to show
    bool m_firstFocusPlaced = false;
    bool m_switching = false;

    QStackedLayout *m_stack = nullptr;
    QWidget *m_loadingView = nullptr;
    RoundBackButton *m_loadingBack = nullptr;
    CircularProgressIndicator *m_spinner = nullptr;
    QLabel *m_loadingLine = nullptr;
    QWidget *m_shownView = nullptr;
    BlurredBackdrop *m_backdrop = nullptr;
    QWidget *m_left = nullptr;
    QWidget *m_right = nullptr;
    RoundBackButton *m_back = nullptr;
    QLabel *m_matchTitle = nullptr;
    QScrollArea *m_details = nullptr;
    LiveDetailHeader *m_header = nullptr;
    QLabel *m_liveOn = nullptr;
    LiveDescription *m_description = nullptr;
    LivePanelButton *m_premium = nullptr;
    LivePanelButton *m_refresh = nullptr;
    QScrollArea *m_linkArea = nullptr;
    QVBoxLayout *m_linkColumn = nullptr;
    QLabel *m_message = nullptr;
    QList<LinkRow *> m_links;
    QList<QString> m_linkLabels;
    QPointer<QWidget> m_webDialog;
};
