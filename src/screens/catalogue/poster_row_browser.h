#pragma once

// The page every catalogue listing is: a vertical list of rows of poster cards over one paged
// row list. A listing is a page of bindings: it gives the options and the source, and the
// browser does the rest.
//
// - The page shows only the list its own first-page call returned and hands that list to every
//   next-page call; a listing pushed above with the same store never changes these rows.
// - Rows and their cards are made as they come into view. Each row index has one focus handle
//   (the row widget), made the first time and kept while the page lives; rows beyond a shorter
//   list are hidden, not destroyed.
// - The rules (keys, row changes, follow-scroll, paging, hand-over, clicks) are the
//   PosterRowController's; the page only turns events into its calls and does what it asks.
// - A refresh clears the rows and asks for page 0; the next page is asked only once page 0
//   has arrived, so a page 0 held back never lets page 1 in first.
// - When the page goes it releases its row focus handles and its scroll animation with it.

#include "screens/catalogue/browser_items.h"
#include "screens/catalogue/poster_card.h"
#include "screens/catalogue/poster_row_controller.h"
#include "screens/catalogue/poster_row_options.h"

#include <QPointer>
#include <QVector>
#include <QWidget>

class AppProvider;
class AppStores;
class HomeSection;
class PosterStrip;
class PullToRefresh;
class QLabel;
class PushedHeader;
class QKeyEvent;
class QScrollArea;
class ScrollBarAnimator;

class PosterRowBrowser : public QWidget, private PosterRowController::Host
{
    Q_OBJECT
public:
    using RowListPtr = PosterRowSource::RowListPtr;

    PosterRowBrowser(AppStores &stores, PosterRowSource source, PosterRowBrowserOptions options,
                     QWidget *parent = nullptr);
    // Rows of other items than titles (live tiles): the binding makes and fills the strips.
    PosterRowBrowser(AppStores &stores, std::unique_ptr<BrowserItems> items, PosterRowBrowserOptions options,
                     QWidget *parent = nullptr);
    ~PosterRowBrowser() override;

    const PosterRowBrowserOptions &options() const { return m_controller->options(); }
    PosterRowController &controller() const { return *m_controller; }
    // The page's own list of titles, as its first-page call returned it (null for other items).
    const RowListPtr &list() const;
    BrowserItems &items() const { return *m_items; }

    QScrollArea *listArea() const { return m_scroll; }
    PushedHeader *header() const { return m_header; }
    PullToRefresh *pullToRefresh() const { return m_pull; }
    // Rows shown now, and the row widget of an index (null until it has come into view).
    int rowCount() const;
    HomeSection *row(int index) const;
    PosterStrip *strip(int index) const;
    // The strip of a row whatever its cards are.
    RowStrip *rowStrip(int index) const;
    // The line shown while the list has no rows (null without one).
    QLabel *emptyLabel() const { return m_emptyLabel; }
    // The height a row is heading for.
    int rowTargetHeight(int index) const;
    qreal windowWidth() const { return m_w; }
    qreal cardWidth() const { return m_cardWidth; }

    // What the refresh indicator runs when its delay is over.
    void refresh();
    // Shows `list` from now on, in place of the one the page had (a page whose first-page call
    // is made by the page itself, as a search is).
    void showList(RowListPtr list);
    // Gives the keyboard focus to row `index`, or to that row as soon as it is built.
    void focusRowAt(int index) { focusRow(index); }

    // Controls between the top of the page and the rows (the watch history's). Up from the
    // first row reaches the lowest focus stop, Up and Down move between the stops (given top
    // to bottom), Down from the lowest goes to the first row.
    void insertAboveList(QWidget *block, const QList<QWidget *> &focusStops);

Q_SIGNALS:
    // The rows on screen were brought up to date with the list (an answer, a refresh, a new list).
    void rowsSynced();

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // PosterRowController::Host
    void focusRow(int row) override;
    int scrollOffset() const override;
    int maximumScrollOffset() const override;
    void animateScroll(int offset) override;
    void requestNextPage() override;
    void showRefresh() override;
    void openTitle(int row, int column) override;
    void centreStrip(int row, int column) override;
    void rewindStrip(int row) override;
    bool leftAtFirstColumn(int row) override;

    void buildFrame();
    void onStoreChanged();
    void readSizes();
    void syncRows();
    HomeSection *ensureRow(int index);
    void layoutRows();
    void applySelection();
    // The height of a row, current or not.
    int rowHeight(bool current) const;
    void prepareNeighbourRows(int row);
    void keepCardInView(int row, int column);
    // `shown`: just after the page's first show, when the focus in the header is the one the
    // navigator gave it, not a key's.
    void tryAutofocus(bool shown = false);
    // `offset` moved as little as needed to show the focused row whole.
    int keepRowInView(int offset) const;
    // Up and Down that no handler took: the row above or below, the header from the first row.
    bool moveFocus(QKeyEvent *event);
    int rowIndexOf(const QObject *object) const;
    QWidget *titlePage(const MovieInfo &item);
    void init(PosterRowBrowserOptions options);
    void fillStrip(RowStrip *strip, int index);
    void closePage(bool byKey);

    AppStores &m_stores;
    AppProvider &m_provider;
    std::unique_ptr<BrowserItems> m_items;
    PosterRowController *m_controller = nullptr;
    PosterCardLook m_look;
    const void *m_shownList = nullptr;
    quint64 m_shownGeneration = 0;
    int m_shownPages = 0;
    int m_shownCount = 0;

    PushedHeader *m_header = nullptr;
    QScrollArea *m_scroll = nullptr;
    QWidget *m_content = nullptr;
    PullToRefresh *m_pull = nullptr;
    ScrollBarAnimator *m_scroller = nullptr;
    QVector<HomeSection *> m_rows;
    QVector<RowStrip *> m_strips;
    QLabel *m_emptyLabel = nullptr;
    QList<QPointer<QWidget>> m_stopsAbove;
    int m_pendingFocus = -1;
    bool m_nextAfterFirst = false;
    std::function<bool(int row)> m_leftAtFirstColumn;
    bool m_autofocusDone = false;
    bool m_laying = false;
    bool m_going = false;
    qreal m_w = 1280;
    qreal m_cardWidth = 0;
    int m_highlightRow = -1;
};
