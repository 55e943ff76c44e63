#pragma once

#include <QList>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>

class AppProvider;
class AppStores;
class BannerCarousel;
class LiveTvProvider;
class MovieProvider;
class PullToRefresh;
class QLabel;
class QScrollArea;
class QScrollBar;
class QVBoxLayout;
class QVariantAnimation;
class RemoteFocusContainer;
class ScaledTile;
struct HomeMovieDataResponse;
struct LiveTvModel;
struct MovieInfo;

// The older home page, on the route "/home": the member's premium days, an endless banner
// carousel, the live strip of channels and matches, and the server's home rows. Every banner,
// tile and card sits in a remote-control focus container: the arrow keys move the keyboard focus
// between them, Select or Enter activates the focused one, and the element the focus has just
// reached becomes the selected one when the key is let go. The page reads no key itself.
// Every size is a fraction of the window width.
class Home : public QWidget
{
    Q_OBJECT
public:
    explicit Home(AppStores &stores, QWidget *parent = nullptr);
    // Hands the keyboard focus back to the dashboard's side menu.
    ~Home() override;

    // State, as the keys and the pointer leave it.
    const QString &selectedKey() const { return m_selectedKey; }
    int bannerIndex() const { return m_bannerIndex; }
    qreal tileWidth() const { return m_tileWidth; }
    BannerCarousel *carousel() const { return m_carousel; }
    QScrollBar *pageScrollBar() const;
    QScrollBar *liveScrollBar() const;
    // Where the live strip is heading (its offset when it is not moving).
    int liveScrollTarget() const { return m_liveTarget; }
    PullToRefresh *pullToRefresh() const { return m_pull; }
    // The width that every size follows (the window's).
    int screenWidth() const;

    // What the elements do.
    void onClickMoviesItem(const MovieInfo &item);
    void onClickDynamicListMore(const HomeMovieDataResponse &row);
    void onTapLiveItem(const LiveTvModel &item);
    void refresh();

protected:
    void resizeEvent(QResizeEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void onMoviesChanged();
    void onLiveChanged();
    void buildBanners();
    void buildLive();
    void buildRows();
    void relayout();
    void setSelectedKey(const QString &key);
    void applySelection();
    void scrollLiveTo(int index);

    // The focused element's key, kept across a rebuild of its section.
    QString focusedKey() const;
    void parkFocus();
    void restoreFocus(const QString &key);

    RemoteFocusContainer *contain(ScaledTile *tile, std::function<void()> activate,
                                  std::function<void()> focus);
    void openBanner(int index);
    void openMatch(const LiveTvModel &item);
    void openLiveDashboard();
    void push(QWidget *page);

    AppStores &m_stores;
    AppProvider &m_app;
    LiveTvProvider &m_live;
    MovieProvider &m_movies;
    // The destructor reaches the account store only while it still exists.
    QPointer<AppProvider> m_appAlive;

    QString m_selectedKey;
    int m_bannerIndex = 0;
    qreal m_tileWidth = 140;
    int m_laidOutWidth = 0;
    int m_liveTarget = 0;

    QScrollArea *m_page = nullptr;
    PullToRefresh *m_pull = nullptr;
    QLabel *m_premium = nullptr;
    BannerCarousel *m_carousel = nullptr;
    RemoteFocusContainer *m_liveHeader = nullptr;
    QLabel *m_liveHeaderLabel = nullptr;
    QWidget *m_livePlaceholders = nullptr;
    QScrollArea *m_liveStrip = nullptr;
    QWidget *m_rowPlaceholders = nullptr;
    QWidget *m_rowsBox = nullptr;
    QVBoxLayout *m_rowsLayout = nullptr;
    QPointer<QVariantAnimation> m_liveAnimation;

    // What each section was last built from, so a notification about something else keeps it.
    QString m_bannersBuilt;
    QString m_liveBuilt;
    QString m_rowsBuilt;
    bool m_rowsEverBuilt = false;
};
