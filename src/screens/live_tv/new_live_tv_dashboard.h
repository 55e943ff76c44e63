#pragma once

// The live TV dashboard: one row per live group of the live store, each a title line (the
// group's title and a "See More >" pill for the mouse) above a strip of live tiles. It is the
// side menu's "Live TV" page (no header; Left on a row's first tile hands the focus to the menu)
// and, opened from the home page, a pushed page (a header with a back button; its first tile
// starts selected; Left on a first tile stays).
//
// - The keys, row changes, follow-scroll and the hand-over with the side menu are the
//   poster-row browser's rules (PosterRowController) with the dashboard's options: rows keyed by
//   their group's title, the See More key for a last entry without id and title, Enter or Select
//   on a row's last tile opening the group.
// - Rows are few; they are all made, one per group, and each row index keeps its focus handle for
//   the page's life. Rows beyond a shorter reply are hidden, not destroyed.
// - Nothing keeps an entry: every use reads the store's current groups and checks the index.
// - The groups are asked one second after the page opens; a pull refreshes (see
//   live_dash_refresh.h). "Loading..." shows while there are no groups, and cannot be pulled.

#include "screens/catalogue/poster_row_controller.h"

#include <QPointer>
#include <QVector>
#include <QWidget>

class AppProvider;
class AppStores;
class HomeSection;
class LiveTileStrip;
class LiveTvProvider;
class PullToRefresh;
class PushedHeader;
class QKeyEvent;
class QLabel;
class QScrollArea;
class QVBoxLayout;
class ScrollBarAnimator;
struct LiveGroup;
struct LiveTvModel;

class NewLiveTvDashboard : public QWidget, private PosterRowController::Host
{
    Q_OBJECT
public:
    explicit NewLiveTvDashboard(AppStores &stores, bool isFromHome, QWidget *parent = nullptr);
    ~NewLiveTvDashboard() override;

    // Opened from the home page (own header) rather than shown inside the dashboard.
    bool isFromHome() const { return m_isFromHome; }
    PosterRowController &controller() const { return *m_controller; }
    const QString &selectionKey() const { return m_controller->selectionKey(); }

    // Keys: a tile is the group title, ":" and the entry's id; "_seemore" and "ss" after the
    // title name the See More entry and the pill.
    static QString tileKey(const QString &groupTitle, const LiveTvModel &entry);
    static QString seeMoreKey(const QString &groupTitle);
    static QString pillKey(const QString &groupTitle);
    // Where centre-scroll takes a strip for `column` in a window `w` wide.
    static int centreOffset(qreal w, int column, int maximum);

    PushedHeader *header() const { return m_header; }
    PullToRefresh *pullToRefresh() const { return m_pull; }
    QScrollArea *listArea() const { return m_scroll; }
    QLabel *loadingLabel() const { return m_loading; }
    int rowCount() const;
    HomeSection *row(int index) const;
    LiveTileStrip *strip(int index) const;
    QLabel *pill(int index) const;
    int rowTargetHeight(int index) const;
    // Where the vertical list is heading.
    int scrollTarget() const;
    qreal windowWidth() const { return m_w; }

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // The list's and the strips' scroll easing.
    static constexpr int kScrollMs = 300;

    struct Row
    {
        QWidget *block = nullptr;
        QLabel *title = nullptr;
        QLabel *pill = nullptr;
        HomeSection *section = nullptr;
        LiveTileStrip *strip = nullptr;
        QString shown; // what the strip was last filled with
    };

    // PosterRowController::Host
    void focusRow(int row) override;
    int scrollOffset() const override;
    int maximumScrollOffset() const override;
    void animateScroll(int offset) override;
    void requestNextPage() override { }
    void showRefresh() override;
    void openTitle(int row, int column) override;
    void centreStrip(int row, int column) override;
    void rewindStrip(int row) override;
    void openRow(int row) override;

    void buildFrame();
    void onStoreChanged();
    void syncRows();
    Row &ensureRow(int index);
    void readSizes();
    void layoutSizes();
    void applySelection();
    void tryAutofocus();
    bool moveFocus(QKeyEvent *event);
    int rowIndexOf(const QObject *object) const;
    const LiveGroup *group(int row) const;
    QString rowTitle(int row) const;
    bool isSeeMoreAt(int row, int column) const;
    void rowFocusChanged(int row);
    void openGroup(int row);
    void closePage();

    AppStores &m_stores;
    AppProvider &m_app;
    LiveTvProvider &m_live;
    bool m_isFromHome;
    PosterRowController *m_controller = nullptr;
    PushedHeader *m_header = nullptr;
    QScrollArea *m_scroll = nullptr;
    QWidget *m_content = nullptr;
    QVBoxLayout *m_rowsLayout = nullptr;
    QLabel *m_loading = nullptr;
    PullToRefresh *m_pull = nullptr;
    ScrollBarAnimator *m_scroller = nullptr;
    QVector<Row> m_rows;
    int m_pendingFocus = -1;
    bool m_autofocusDone = false;
    bool m_going = false;
    qreal m_w = 1280;
};
