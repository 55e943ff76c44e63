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

class AppProvider;

class PosterRowController : public QObject
{
    Q_OBJECT
public:
    using Rows = QList<QList<MovieInfo>>;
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
    };

    PosterRowController(AppProvider &provider, Host &host, PosterRowBrowserOptions options,
                        QObject *parent = nullptr);
    ~PosterRowController() override;

    const PosterRowBrowserOptions &options() const { return m_options; }

    void setRows(const Rows &rows, bool hasMore);
    const Rows &rows() const { return m_rows; }
    int rowCount() const { return int(m_rows.size()); }
    bool hasMore() const { return m_hasMore; }

    // Select, Return and the keypad's Enter are one key here; modified keys are other keys.
    static Key keyOf(int qtKey, Qt::KeyboardModifiers modifiers = Qt::NoModifier);
    static QString rowKey(int row);
    static QString cardKey(int row, const MovieInfo &item);
    // The card key at (row, column), the column clamped to the row; empty without cards.
    QString cardKey(int row, int column) const;
    // The column of the card that `key` names in `row`, or -1.
    int columnOf(int row, const QString &key) const;

    const QString &selectionKey() const { return m_selectionKey; }
    const QString &rememberedKey() const { return m_rememberedKey; }
    int currentRow() const { return m_currentRow; }
    int currentColumn() const { return m_currentColumn; }
    int previousRow() const { return m_previousRow; }

    // Every build of the list area (store, AppProvider or page changed).
    void build();
    // The first row was built for the first time (first-card preselect).
    void firstRowBuilt();
    // A key press on `row`; true when handled. Errors are caught here (the key is then unhandled).
    bool keyPress(int row, Key key);
    // A row's focus handle gained or lost the focus.
    void rowFocusChanged(int row);
    // The follow-scroll and paging trigger.
    void scrollListener(int rowCount);
    // The end trigger: every change of the vertical list's offset.
    void offsetChanged(int offset, int maximum);
    void pointerEntered(int row, int column);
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
    void setSelectionKey(const QString &key);
    void setCurrentRow(int row);
    void clearTapEnter();
    void takeFocusBack();

    AppProvider &m_provider;
    Host &m_host;
    PosterRowBrowserOptions m_options;
    Rows m_rows;
    bool m_hasMore = false;
    QString m_selectionKey;
    QString m_rememberedKey;
    int m_currentRow = 0;
    int m_currentColumn = 0;
    int m_previousRow = 0;
    bool m_handBackPending = false;
};
