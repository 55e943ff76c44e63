#pragma once

// The rules of the poster-row browser, without widgets: the page's selection, its keys, the
// row-change handler, the follow-scroll and paging triggers, the hand-over with the side menu
// and what a click selects. The view (PosterRowBrowser) turns focus changes, key presses,
// pointer events and scroll changes into calls here, and does what the Host is asked.
//
// - Exactly one card is highlighted: the one whose card key (row ":" id) equals the selection
//   key. The bare row key, "backbtn" or the empty key highlight no card.
// - A key press on a row first leaves only the bare row key; the key table then selects a card,
//   or the key falls through to the default focus movement (Up and Down move between rows).
// - The row-change handler runs for every focus change of a row: with tap-enter set it puts
//   the remembered key back (coming back from a page opened here), otherwise it selects and
//   remembers the row's first card and runs the follow-scroll.
// - Hold on last row: Down on the last row keeps the highlight, asks for the next page whenever
//   the list has more, and the row below takes the focus as soon as it exists.
// - Hand-back (menu hand-over): focusType UI is answered on the first build that has rows.

#include "model/movie_info.h"
#include "screens/catalogue/poster_row_options.h"

#include <QList>
#include <QObject>
#include <QString>

#include <optional>

class AppProvider;

class PosterRowController : public QObject
{
    Q_OBJECT
public:
    using Rows = QList<QList<MovieInfo>>;
    // The ids of each row's cards: all the rules need of any kind of item.
    using IdRows = QList<QList<std::optional<qint64>>>;
    enum class Key { Left, Right, Up, Down, Select, Other };

    // What the view does for the rules.
    class Host
    {
    public:
        virtual ~Host() = default;
        // The focus handle of `row` asks for the keyboard focus; a row not built yet takes it
        // as soon as it is.
        virtual void focusRow(int row) = 0;
        // The vertical list: where it is (heading), how far it goes, and a 300 ms move.
        virtual int scrollOffset() const = 0;
        virtual int maximumScrollOffset() const = 0;
        virtual void animateScroll(int offset) = 0;
        virtual void requestNextPage() = 0;
        // Shows the refresh indicator, which runs the refresh.
        virtual void showRefresh() = 0;
        virtual void openTitle(int row, int column) = 0;
        // Centre-scroll of a row's strip on `column`, and its way back to the start.
        virtual void centreStrip(int row, int column) { Q_UNUSED(row) Q_UNUSED(column) }
        virtual void rewindStrip(int row) { Q_UNUSED(row) }
        // The row's own page (the live TV dashboard's group).
        virtual void openRow(int row) { Q_UNUSED(row) }
        // Left in the first column with leftPassesOn: true when the page took the key itself.
        virtual bool leftAtFirstColumn(int row)
        {
            Q_UNUSED(row);
            return false;
        }
    };

    PosterRowController(AppProvider &provider, Host &host, PosterRowBrowserOptions options,
                        QObject *parent = nullptr);
    ~PosterRowController() override;

    const PosterRowBrowserOptions &options() const { return m_options; }

    void setRows(const Rows &rows, bool hasMore);
    // Rows of other items than titles; rows() is then empty.
    void setRowIds(const IdRows &rows, bool hasMore);
    // The titles given with setRows.
    const Rows &rows() const { return m_rows; }
    const IdRows &rowIds() const { return m_ids; }
    int rowCount() const { return int(m_ids.size()); }
    bool hasMore() const { return m_hasMore; }

    // Select, Return and the keypad's Enter are one key here; modified keys are other keys.
    static Key keyOf(int qtKey, Qt::KeyboardModifiers modifiers = Qt::NoModifier);
    static QString rowKey(int row);
    static QString cardKey(int row, const MovieInfo &item);
    // The card key at (row, column), the column clamped to the row; empty without cards.
    QString cardKey(int row, int column) const;
    // The column of the card that `key` names in `row`, or -1.
    int columnOf(int row, const QString &key) const;
    // The key a key press on `row` leaves (no card), and the key of a card with `id` there.
    QString bareKey(int row) const;
    QString tileKey(int row, const std::optional<qint64> &id) const;
    // The card `key` names: in the current row first, then from the top. False when none.
    bool locate(const QString &key, int *row, int *column) const;

    const QString &selectionKey() const { return m_selectionKey; }
    // The selection was made by the pointer resting on a card, not by a key or the focus.
    bool selectionByPointer() const { return m_byPointer; }
    const QString &rememberedKey() const { return m_rememberedKey; }
    int currentRow() const { return m_currentRow; }
    int currentColumn() const { return m_currentColumn; }
    int previousRow() const { return m_previousRow; }

    // Every build of the list area (store, AppProvider or page changed).
    void build();
    // The first row was built for the first time (first-card preselect).
    void firstRowBuilt();
    // Row `row` was built (row preselect).
    void rowBuilt(int row);
    // A key press on `row`; true when handled. Errors are caught here (the key is then unhandled).
    bool keyPress(int row, Key key);
    // A row's focus handle gained or lost the focus.
    void rowFocusChanged(int row);
    void rowFocusChanged(int row, bool gained);
    // Nothing highlighted or remembered, the first row and column current (a new search).
    void resetSelection();
    // The remembered card highlighted again, from the first column (a hand-back to the page).
    void restoreRemembered();
    // The follow-scroll and paging trigger.
    void scrollListener(int rowCount);
    // The end trigger: every change of the vertical list's offset.
    void offsetChanged(int offset, int maximum);
    void pointerEntered(int row, int column);
    // The pointer entered an element of `row` that names itself (a See More tile, a row's pill).
    void pointerSelected(int row, const QString &key);
    // The row's See More key.
    QString seeMoreKey(int row) const;
    void clicked(int row, int column);
    // A key release reached the back button while it held the focus.
    void backButtonKeyReleased();
    // A control of the page outside the rows names itself ("clearBtn") or clears the key.
    void selectControl(const QString &key);

Q_SIGNALS:
    // The selection key or the current row changed.
    void selectionChanged();

private:
    bool handleKey(int row, Key key);
    void setPointerSelection(const QString &key);
    void liveScrollListener(int rowCount);
    // The card key at (row, column), or the See More key for a last See More entry.
    QString keyAt(int row, int column) const;
    void setSelectionKey(const QString &key);
    void setCurrentRow(int row);
    void clearTapEnter();
    void takeFocusBack();

    AppProvider &m_provider;
    Host &m_host;
    PosterRowBrowserOptions m_options;
    Rows m_rows;
    IdRows m_ids;
    bool m_hasMore = false;
    QString m_selectionKey;
    bool m_byPointer = false;
    QString m_rememberedKey;
    int m_currentRow = 0;
    int m_currentColumn = 0;
    int m_previousRow = 0;
    bool m_handBackPending = false;
};
