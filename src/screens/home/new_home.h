#pragma once

#include "model/category_models.h"

#include <QList>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>

class AppProvider;
class AppStores;
class HomeSection;
class HomeTile;
class LiveTvProvider;
class MovieProvider;
class QLabel;
class QPushButton;
class QScrollArea;
class QScrollBar;
class QVBoxLayout;
class QVariantAnimation;
struct HomeMovieDataResponse;
struct MovieInfo;

// The dashboard's "Home" page: the member's premium days, the banner strip, the live strip and
// the server's home rows of poster cards. Every size is a fraction of the window width, so the
// page follows the window. The keyboard moves a selection through three kinds of sections (the
// banners, the live strip and each home row); Left on the first element of a section hands the
// keyboard focus to the side menu, which hands it back later.
class NewHome : public QWidget
{
    Q_OBJECT
public:
    explicit NewHome(AppStores &stores, QWidget *parent = nullptr);
    ~NewHome() override;

    // Clears the movie detail before a movie page is pushed; the movie detail store's own
    // clearing is used once it has one (tests count the calls).
    static void setClearMovieDetail(std::function<void()> clear);

    // State, as the keys and the mouse leave it.
    const QString &selectedKey() const { return m_selectedKey; }
    const QString &rememberedKey() const { return m_rememberedKey; }
    int currentRow() const { return m_currentRow; }
    int currentColumn() const { return m_currentColumn; }
    int liveColumn() const { return m_liveColumn; }
    QScrollBar *pageScrollBar() const;
    // The section numbered as currentRow counts: 1 the banners, 2 the live strip, 3 + i row i.
    HomeSection *section(int number) const;
    int rowSectionCount() const { return int(m_rowSections.size()); }

    // The width that every size follows (the window's).
    int screenWidth() const;

protected:
    void resizeEvent(QResizeEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void onAppChanged();
    void takeFocusFromMenu();
    void onLiveChanged();
    void onRowsChanged();
    void buildBanners();
    void buildLive();
    void buildRows();
    void updatePremium();
    void relayout();
    void applySelection(bool animate = true);
    void setSelectedKey(const QString &key);
    void afterFrameIdle();

    // Keys and focus changes of the sections.
    bool bannerKey(QKeyEvent *event);
    void bannerFocus();
    bool liveKey(QKeyEvent *event);
    void liveFocus();
    bool rowKey(int row, QKeyEvent *event);
    void rowFocus(int row);
    bool moveVertically(int fromSection, bool down);
    void followScroll();
    void keepSelectionInSight();
    void liveScrollTo(int column);
    void centreCard(int row, int column);
    // centreCard() once the row's new strip has been laid out.
    void centreWhenLaidOut(int row, int column);
    void animatePage(int target);
    void focusSection(HomeSection *section);

    // Openers.
    QString liveKeyAt(int index) const;
    QString rowTitle(int row) const;
    QString cardKey(int row, int column) const;
    void openBanner(int index);
    void openLiveTile(int index);
    void openLiveDashboard();
    void openCard(int row, int column);
    void openSeeMore(int row);
    void push(QWidget *page);

    AppStores &m_stores;
    AppProvider &m_app;
    LiveTvProvider &m_live;
    MovieProvider &m_movies;

    QString m_selectedKey;
    QString m_rememberedKey;
    // The rows the page shows, shared with the store's list until the store replaces it.
    QList<HomeMovieDataResponse> m_builtRows;
    // The card a key opened, until its row has the focus back.
    QString m_openedKey;
    int m_currentRow = 1;
    int m_previousRow = 0;
    int m_currentColumn = 0;
    int m_liveColumn = 0;
    bool m_idlePending = false;
    bool m_rebuilding = false;
    bool m_uiPending = false;
    QMetaObject::Connection m_focusWatch;

    QScrollArea *m_pageScroll = nullptr;
    QWidget *m_content = nullptr;
    QVBoxLayout *m_rowsLayout = nullptr;
    QLabel *m_premium = nullptr;
    HomeSection *m_bannerSection = nullptr;
    HomeSection *m_liveSection = nullptr;
    QWidget *m_liveHeader = nullptr;
    QPushButton *m_liveSeeMore = nullptr;
    QWidget *m_livePlaceholders = nullptr;
    QWidget *m_rowsPlaceholders = nullptr;
    QList<HomeSection *> m_rowSections;
    QList<QWidget *> m_rowBlocks;
    QList<QPushButton *> m_rowSeeMore;
    QList<HomeTile *> m_tiles;
    QList<QString> m_bannerUrls;
    QPointer<QVariantAnimation> m_pageAnimation;
};
