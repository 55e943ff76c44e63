/*
 * Keeps the card ids of every row and one selection key naming what is drawn highlighted, and
 * turns keys, pointer and focus events into changes of that key, the current row and column, and
 * calls on the Host. A card key is a row prefix, a colon and the card's id; a see-more key and
 * "backbtn" carry no colon, so locate never finds them in a row. Besides the live key, a
 * remembered key holds the card to come back to. Rows must be set through setRows or setRowIds
 * before keys arrive, and every setter that changes the selection emits selectionChanged.
 */
#include "screens/catalogue/poster_row_controller.h"

#include "provider/app_provider.h"
#include "utils/log.h"

#include <QPointer>
#include <QTimer>

#include <exception>

namespace {

// Writes the line to the lcTavlion category at info level, unquoted.
void console(const QString &line)
{
    qCInfo(lcTavlion).noquote() << line;
}

} // namespace

// ---------------------------------------------------------------------------------------------
// PosterRowController

PosterRowController::PosterRowController(AppProvider &provider, Host &host, PosterRowBrowserOptions options,
                                         QObject *parent)
    : QObject(parent)
    , m_provider(provider)
    , m_host(host)
    , m_options(std::move(options))
{
}

PosterRowController::~PosterRowController() = default;

// The ids are copied into a parallel list, one list per row in the same order; a card without an
// id keeps an empty optional, which its key writes as "null".
void PosterRowController::setRows(const Rows &rows, bool hasMore)
{
    m_rows = rows;
    m_ids.clear();
    m_ids.reserve(rows.size());
    for (const QList<MovieInfo> &row : rows) {
        QList<std::optional<qint64>> ids;
        ids.reserve(row.size());
        for (const MovieInfo &item : row)
            ids.append(item.id);
        m_ids.append(ids);
    }
    m_hasMore = hasMore;
}

// Only ids are kept: keys, locate and every key handler work from m_ids alone, so rows given here
// behave the same as full rows.
void PosterRowController::setRowIds(const IdRows &rows, bool hasMore)
{
    m_rows.clear();
    m_ids = rows;
    m_hasMore = hasMore;
}

// Any modifier other than the keypad one makes Other: Shift+Left gives Other, a keypad Left gives
// Left.
PosterRowController::Key PosterRowController::keyOf(int qtKey, Qt::KeyboardModifiers modifiers)
{
    if (modifiers & ~Qt::KeypadModifier)
        return Key::Other;
    switch (qtKey) {
    case Qt::Key_Left:
        return Key::Left;
    case Qt::Key_Right:
        return Key::Right;
    case Qt::Key_Up:
        return Key::Up;
    case Qt::Key_Down:
        return Key::Down;
    case Qt::Key_Select:
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return Key::Select;
    default:
        return Key::Other;
    }
}

// The row's index as text, 3 giving "3".
QString PosterRowController::rowKey(int row)
{
    return QString::number(row);
}

// Row 1 with id 23 gives "1:23"; a card without an id gives "1:null".
QString PosterRowController::cardKey(int row, const MovieInfo &item)
{
    // The separator keeps row 1's title 23 apart from row 12's title 3.
    return rowKey(row) + QLatin1Char(':') + (item.id ? QString::number(*item.id) : QStringLiteral("null"));
}

// A per-row prefix function wins; with named keys every row shares one prefix, which is why locate
// must then search rows rather than read the row from the key.
QString PosterRowController::bareKey(int row) const
{
    if (m_options.rowKeyPrefix)
        return m_options.rowKeyPrefix(row);
    return m_options.namedKeys ? m_options.keyPrefix : rowKey(row);
}

// Row 2 without a prefix gives "2_seemore", which has no colon and so is never located as a card.
QString PosterRowController::seeMoreKey(int row) const
{
    return bareKey(row) + QStringLiteral("_seemore");
}

// Only the last column can give the see-more key, and only when seeMoreAt says so for it; a row
// that is out of range or empty gives an empty key.
QString PosterRowController::keyAt(int row, int column) const
{
    if (row < 0 || row >= m_ids.size() || m_ids.at(row).isEmpty())
        return {};
    const int last = int(m_ids.at(row).size()) - 1;
    if (column == last && m_options.seeMoreAt && m_options.seeMoreAt(row, column))
        return seeMoreKey(row);
    return cardKey(row, column);
}

QString PosterRowController::tileKey(int row, const std::optional<qint64> &id) const
{
    // The separator keeps row 1's title 23 apart from row 12's title 3, and a group's card
    // keys apart from the group's own name.
    return bareKey(row) + QLatin1Char(':') + (id ? QString::number(*id) : QStringLiteral("null"));
}

// The column is clamped: with 3 cards, column 5 names card 2 and column -1 names card 0.
QString PosterRowController::cardKey(int row, int column) const
{
    if (row < 0 || row >= m_ids.size() || m_ids.at(row).isEmpty())
        return {};
    const QList<std::optional<qint64>> &cards = m_ids.at(row);
    return tileKey(row, cards.at(qBound(0, column, int(cards.size()) - 1)));
}

// A linear search comparing whole tile keys; duplicate ids in a row resolve to the earliest
// column, and an empty key or row out of range gives -1.
int PosterRowController::columnOf(int row, const QString &key) const
{
    if (row < 0 || row >= m_ids.size() || key.isEmpty())
        return -1;
    const QList<std::optional<qint64>> &cards = m_ids.at(row);
    for (int c = 0; c < cards.size(); ++c) {
        if (tileKey(row, cards.at(c)) == key)
            return c;
    }
    return -1;
}

// On failure row and column are left untouched, so callers reset them themselves.
bool PosterRowController::locate(const QString &key, int *row, int *column) const
{
    if (key.isEmpty() || !key.contains(QLatin1Char(':')))
        return false;
    auto found = [&](int r) {
        const int c = columnOf(r, key);
        if (c < 0)
            return false;
        *row = r;
        *column = c;
        return true;
    };
    if (!m_options.namedKeys) {
        // Row keys start with their row, so only that row is looked at.
        bool ok = false;
        // "12:3" gives row 12, whose tile keys are then rebuilt and compared; a prefix that is not
        // a number fails the conversion and the key is not found.
        const int r = key.left(key.indexOf(QLatin1Char(':'))).toInt(&ok);
        return ok && found(r);
    }
    // With a shared prefix the same id can sit in several rows; trying the current row first makes
    // it win, then the others are tried in order.
    if (found(m_currentRow))
        return true;
    for (int r = 0; r < m_ids.size(); ++r) {
        if (r != m_currentRow && found(r))
            return true;
    }
    return false;
}

// Going from a pointer selection to a key selection notifies even with the same key, so views drop
// the pointer's look.
void PosterRowController::setSelectionKey(const QString &key)
{
    const bool changed = key != m_selectionKey || m_byPointer;
    m_selectionKey = key;
    m_byPointer = false;
    if (changed)
        Q_EMIT selectionChanged();
}

// The mirror of setSelectionKey: the same key notifies again when it was last set by a key rather
// than the pointer.
void PosterRowController::setPointerSelection(const QString &key)
{
    const bool changed = key != m_selectionKey || !m_byPointer;
    m_selectionKey = key;
    m_byPointer = true;
    if (changed)
        Q_EMIT selectionChanged();
}

// Notifies only on a real change.
void PosterRowController::setCurrentRow(int row)
{
    if (row == m_currentRow)
        return;
    m_currentRow = row;
    Q_EMIT selectionChanged();
}

void PosterRowController::clearTapEnter()
{
    // Only a change notifies: a held key would otherwise rebuild every listener of AppProvider.
    if (m_provider.tapEnter())
        m_provider.updateTapEnter(false);
}

// With clearOnSlider the highlight is dropped while the side menu holds the focus; with
// menuHandOver the page then tries to take the focus back.
void PosterRowController::build()
{
    if (m_options.clearOnSlider && m_provider.focusType() == FocusSelectType::SLIDER)
        setSelectionKey(QString());
    if (m_options.menuHandOver)
        takeFocusBack();
}

// m_handBackPending stops a second request while one waits for its deferred step.
void PosterRowController::takeFocusBack()
{
    if (m_provider.focusType() != FocusSelectType::UI || m_handBackPending)
        return;
    // Pages that drop their highlight for the side menu tell a fresh visit by what they remember;
    // so does a page that preselects its first card (it has a selection before it ever held the
    // focus).
    if (m_options.clearOnSlider ? m_rememberedKey.isEmpty()
                                : (m_selectionKey.isEmpty() || (m_options.firstCardPreselect && m_rememberedKey.isEmpty()))) {
        // Nothing can take the focus before the first rows exist; the request stays pending
        // (focusType stays UI) until a build that has rows.
        if (m_ids.isEmpty())
            return;
        m_handBackPending = true;
        // The zero timer runs after the current event is done; the state is tested again because
        // the focus type or rows may have changed meanwhile, and the timer is tied to this object
        // as its context.
        QTimer::singleShot(0, this, [this] {
            m_handBackPending = false;
            if (m_provider.focusType() != FocusSelectType::UI || m_ids.isEmpty())
                return;
            m_host.focusRow(0);
            m_provider.updateFocus(FocusSelectType::IDLE);
        });
        return;
    }
    if (m_rememberedKey.isEmpty())
        return; // a selection made by the pointer alone: the page does not take the focus
    m_handBackPending = true;
    setSelectionKey(m_rememberedKey);
    // Only a fallback: the next key recomputes the column from the highlighted card through
    // locate.
    m_currentColumn = 0;
    console(QStringLiteral("#previous ") + QString::number(m_provider.leftIndex()));
    m_host.focusRow(m_provider.leftIndex());
    console(QStringLiteral("#selectedIndex ") + QString::number(m_currentRow));
    QTimer::singleShot(0, this, [this] {
        m_handBackPending = false;
        if (m_provider.focusType() == FocusSelectType::UI)
            m_provider.updateFocus(FocusSelectType::IDLE);
        console(QStringLiteral("#znk"));
    });
}

// Preselects only when nothing is selected or remembered; cardKey clamps the column to the row's
// cards.
void PosterRowController::firstRowBuilt()
{
    if (m_options.firstCardPreselect && m_selectionKey.isEmpty() && m_rememberedKey.isEmpty())
        setSelectionKey(cardKey(0, m_currentColumn));
}

// With rowPreselect the first built row with cards takes the selection; later rows skip it because
// the key is no longer empty.
void PosterRowController::rowBuilt(int row)
{
    if (row == 0)
        firstRowBuilt();
    if (!m_options.rowPreselect || !m_selectionKey.isEmpty() || cardKey(row, 0).isEmpty())
        return;
    m_currentColumn = 0;
    m_rememberedKey = cardKey(row, 0);
    setCurrentRow(row);
    setSelectionKey(m_rememberedKey);
}

// An exception from the handler is logged when asked for and the key counts as unhandled.
bool PosterRowController::keyPress(int row, Key key)
{
    try {
        return handleKey(row, key);
    } catch (const std::exception &e) {
        if (m_options.keyErrorLog)
            console(QStringLiteral("poster-row key handler error: ") + QString::fromUtf8(e.what()));
        return false;
    }
}

bool PosterRowController::handleKey(int row, Key key)
{
    // The keys act on the card drawn highlighted in this row, whatever refocused or rebuilt the
    // row since it was chosen (a page closed above, a refresh, a deletion).
    int shownRow = -1;
    int shownColumn = -1;
    // An empty live key falls back to the remembered one, so a row refocused after its highlight
    // was cleared still acts on that card.
    const QString shown = m_selectionKey.isEmpty() ? m_rememberedKey : m_selectionKey;
    if (locate(shown, &shownRow, &shownColumn) && shownRow == row && shownColumn >= 0)
        m_currentColumn = shownColumn;
    // The row's bare key stands in until a case names a card; keys the row leaves unhandled keep
    // it.
    setSelectionKey(bareKey(row));
    setCurrentRow(row);
    clearTapEnter();

    // A row out of range has no columns, and the column is clamped only when cards exist.
    const int columns = row >= 0 && row < m_ids.size() ? int(m_ids.at(row).size()) : 0;
    const int last = columns - 1;
    if (columns > 0)
        m_currentColumn = qBound(0, m_currentColumn, last);

    switch (key) {
    case Key::Left:
        if (m_currentColumn > 0) {
            --m_currentColumn;
            setSelectionKey(cardKey(row, m_currentColumn));
            if (m_options.centreStrip)
                m_host.centreStrip(row, m_currentColumn);
        } else if (m_options.leftPassesOn) {
            setSelectionKey(QString());
            // Returning false lets the caller pass the key on to the page around the list.
            if (m_host.leftAtFirstColumn(row)) {
                // The page moved the focus itself; the row's focus-out has just selected and
                // remembered its first card, which the page wants forgotten.
                m_rememberedKey.clear();
                setSelectionKey(QString());
                return true;
            }
            return false;
        } else if (m_options.menuHandOver) {
            // The state is settled before the notification: the side menu takes the focus as
            // soon as it hears SLIDER, and the row's focus-out runs right then.
            setCurrentRow(row);
            // The card is remembered so that takeFocusBack can restore it when the side menu hands
            // the focus back.
            m_rememberedKey = m_selectionKey;
            setSelectionKey(QString());
            console(QStringLiteral("#selectedItemBack ") + QString::number(m_currentColumn));
            m_provider.updateFocus(FocusSelectType::SLIDER, row);
            return true;
        } else {
            setCurrentRow(row);
            setSelectionKey(m_rememberedKey);
        }
        console(QStringLiteral("#selectedItemBack ") + QString::number(m_currentColumn));
        return true;
    case Key::Right:
        if (columns == 0)
            return false;
        // Right wraps: with 5 cards, column 4 goes back to 0, which is remembered, and the strip
        // rewinds.
        if (m_currentColumn < last) {
            ++m_currentColumn;
            // keyAt, not cardKey, so reaching the last card can select its see-more key.
            setSelectionKey(keyAt(row, m_currentColumn));
            if (m_options.centreStrip)
                m_host.centreStrip(row, m_currentColumn);
        } else {
            m_currentColumn = 0;
            setSelectionKey(cardKey(row, 0));
            m_rememberedKey = m_selectionKey;
            if (m_options.centreStrip)
                m_host.rewindStrip(row);
        }
        console(QStringLiteral("#selectedItem ") + QString::number(m_currentColumn));
        return true;
    case Key::Select:
        if (columns == 0)
            return false;
        // The last card opens the whole row rather than a title, under its see-more key.
        if (m_options.lastCardOpensRow && m_currentColumn == last) {
            m_provider.updateTapEnter(true);
            setSelectionKey(seeMoreKey(row));
            m_rememberedKey = m_selectionKey;
            m_host.openRow(row);
            return true;
        }
        m_provider.updateTapEnter(true);
        setSelectionKey(cardKey(row, m_currentColumn));
        m_rememberedKey = m_selectionKey;
        m_host.openTitle(row, m_currentColumn);
        return true;
    case Key::Up: {
        if (row == 0 && m_options.upOnFirstRowSelects) {
            if (columns == 0)
                return false;
            setSelectionKey(cardKey(row, m_currentColumn));
            m_rememberedKey = m_selectionKey;
            return true;
        }
        // Up passes on except on the first row with refreshOnUp.
        if (row != 0 || !m_options.refreshOnUp)
            return false;
        // The card is named first: a refresh without delay empties the rows at once.
        const QString card = cardKey(row, m_currentColumn);
        m_host.showRefresh();
        setSelectionKey(card);
        m_rememberedKey = card;
        return true;
    }
    case Key::Down: {
        // The last row keeps the focus: the current card is selected and the row refocused.
        if (m_options.lastRowKeepsFocus && row == m_ids.size() - 1) {
            if (columns == 0)
                return false;
            setSelectionKey(keyAt(row, m_currentColumn));
            m_rememberedKey = m_selectionKey;
            m_host.focusRow(row);
            return true;
        }
        if (!m_options.holdOnLastRow || row != m_ids.size() - 1)
            return false;
        setSelectionKey(cardKey(row, m_currentColumn));
        m_rememberedKey = m_selectionKey;
        // Asks for the row after the last, which focusRow keeps pending until it is built.
        m_host.focusRow(row + 1);
        const int before = int(m_ids.size());
        scrollListener(before);
        // The next row is asked for whenever the list has more, whatever the paging trigger
        // thought of the row count.
        if (m_hasMore && !m_options.holdPagesByTrigger && m_options.holdAsksNextPage)
            m_host.requestNextPage();
        return true;
    }
    case Key::Other:
        return false;
    }
    return false;
}

// The one-argument form counts as the row gaining the focus.
void PosterRowController::rowFocusChanged(int row)
{
    rowFocusChanged(row, true);
}

void PosterRowController::rowFocusChanged(int row, bool gained)
{
    // The tap-enter flag is set when a card or row is opened from here.
    if (m_provider.tapEnter()) {
        // Coming back from (or leaving for) a page opened from here: the opened card stays.
        setSelectionKey(m_rememberedKey);
    } else {
        // A row reached otherwise starts at its first card, which is remembered, and the
        // follow-scroll runs for the move.
        setSelectionKey(QString());
        setCurrentRow(row);
        m_currentColumn = 0;
        setSelectionKey(cardKey(row, 0));
        m_rememberedKey = m_selectionKey;
        if (m_options.centreStrip)
            m_host.rewindStrip(row);
        scrollListener(rowCount());
        console(QStringLiteral("#hello"));
    }
    // The side menu took the focus: nothing of the page stays highlighted. Leaving from the
    // first column (for the side menu or the search's left pane) leaves nothing highlighted;
    // the card stays remembered.
    if ((m_options.clearOnSlider && m_provider.focusType() == FocusSelectType::SLIDER)
        || (!gained && m_options.clearOnLeavingFirstColumn && m_currentColumn == 0 && !m_rememberedKey.isEmpty()))
        setSelectionKey(QString());
    console(QStringLiteral("#myprevsiouscurrentInde ") + QString::number(m_currentRow));
}

// Always notifies, even when nothing was set.
void PosterRowController::resetSelection()
{
    m_rememberedKey.clear();
    m_currentColumn = 0;
    m_selectionKey.clear();
    m_currentRow = 0;
    Q_EMIT selectionChanged();
}

// Setting the column does not notify; only a changed key does.
void PosterRowController::restoreRemembered()
{
    setSelectionKey(m_rememberedKey);
    m_currentColumn = 0;
}

void PosterRowController::scrollListener(int rowCount)
{
    if (m_options.liveFollowScroll) {
        liveScrollListener(rowCount);
        return;
    }
    const int offset = m_host.scrollOffset();
    const int maximum = m_host.maximumScrollOffset();
    // Moving down scrolls 120 pixels, but not when arriving on row 1; arriving on row 1 from below
    // goes to the top, other moves up scroll 100 pixels.
    if (m_previousRow < m_currentRow && m_currentRow != 1) {
        console(QStringLiteral("Scrolling Down"));
        m_host.animateScroll(qMin(offset + 120, maximum));
    } else if (m_currentRow < m_previousRow) {
        console(QStringLiteral("Scrolling Up"));
        m_host.animateScroll(m_currentRow == 1 ? 0 : qMax(offset - 100, 0));
    }
    if (m_options.followScrollLog)
        console(QStringLiteral("#hoho ") + QString::number(rowCount) + QString::number(m_currentRow));
    // 10 rows at row 6 gives 1.67, under 2, so the next page is asked for; at row 5 the ratio is 2
    // and nothing is asked.
    const bool ask = m_options.paging == PagingTrigger::EveryFollowScroll
        || (m_currentRow > 0 && qreal(rowCount) / m_currentRow < 2);
    if (ask) {
        if (m_options.followScrollLog)
            console(QStringLiteral("loadMoreSeries"));
        m_host.requestNextPage();
    }
    // Updated last, so the next call compares against this move.
    m_previousRow = m_currentRow;
}

void PosterRowController::liveScrollListener(int rowCount)
{
    // Returning here also keeps the division below from dividing by zero.
    if (m_currentRow == 0) {
        // Back on the first row the list shows its top; the previous row stays as it was.
        m_host.animateScroll(0);
        return;
    }
    const int offset = m_host.scrollOffset();
    const int maximum = m_host.maximumScrollOffset();
    if (m_previousRow < m_currentRow) {
        console(QStringLiteral("Scrolling Down"));
        m_host.animateScroll(qMin(offset + 120, maximum));
    } else if (m_currentRow < m_previousRow) {
        console(QStringLiteral("Scrolling Up"));
        m_host.animateScroll(qMax(offset - 140, 0));
    }
    // Unlike the other listener the test is inclusive: 10 rows at row 5 gives 2 and asks.
    if (qreal(rowCount) / m_currentRow <= 2)
        m_host.requestNextPage();
    m_previousRow = m_currentRow;
}

// Within 100 pixels of the end asks for a page: with maximum 2000, offset 1900 asks; each such
// change asks again.
void PosterRowController::offsetChanged(int offset, int maximum)
{
    if (offset >= maximum - 100)
        m_host.requestNextPage();
}

void PosterRowController::pointerEntered(int row, int column)
{
    // With hoverKeepsCurrentRow the pointer highlights a card without moving the current row.
    if (!m_options.hoverKeepsCurrentRow)
        setCurrentRow(row);
    setPointerSelection(cardKey(row, column));
}

void PosterRowController::pointerSelected(int row, const QString &key)
{
    // The key is taken as given; only the row is checked.
    if (row < 0 || row >= m_ids.size())
        return;
    setCurrentRow(row);
    setPointerSelection(key);
}

void PosterRowController::clicked(int row, int column)
{
    const QString key = cardKey(row, column);
    // Full marks the opened card to be kept on return and remembers it; KeyOnly only selects it;
    // None leaves the selection as it is. The title opens in every case.
    switch (m_options.clickSelection) {
    case ClickSelection::Full:
        m_provider.updateTapEnter(true);
        setSelectionKey(key);
        m_rememberedKey = m_selectionKey;
        break;
    case ClickSelection::KeyOnly:
        setSelectionKey(key);
        break;
    case ClickSelection::None:
        break;
    }
    m_host.openTitle(row, column);
}

// The key has no colon, so it names no card; the browser shows the back button's look for it.
void PosterRowController::backButtonKeyReleased()
{
    setSelectionKey(QStringLiteral("backbtn"));
}

void PosterRowController::selectControl(const QString &key)
{
    setSelectionKey(key);
}
