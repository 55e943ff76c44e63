#include "screens/catalogue/poster_row_controller.h"

#include "provider/app_provider.h"
#include "utils/log.h"

#include <QPointer>
#include <QTimer>

#include <exception>

namespace {

void console(const QString &line)
{
    qCInfo(lcTavlion).noquote() << line;
}

} // namespace

// ---------------------------------------------------------------------------------------------
// Options

PosterRowBrowserOptions PosterRowBrowserOptions::moviesTab()
{
    PosterRowBrowserOptions o;
    o.refreshOnUp = true;
    o.refreshDelayMs = 2000;
    o.menuHandOver = true;
    o.rowZeroAutofocus = true;
    o.cardKind = PosterCardKind::Movie;
    o.cardWidth = CardWidthRule::Tab;
    o.titleOpener = TitleOpener::Movie;
    o.clickSelection = ClickSelection::Full;
    o.keyErrorLog = true;
    o.gapsAboveList = 1;
    return o;
}

PosterRowBrowserOptions PosterRowBrowserOptions::seriesTab()
{
    PosterRowBrowserOptions o;
    o.refreshOnUp = true;
    o.refreshDelayMs = 1000;
    o.menuHandOver = true;
    o.cardKind = PosterCardKind::Series;
    o.cardWidth = CardWidthRule::Tab;
    o.titleOpener = TitleOpener::Series;
    o.clickSelection = ClickSelection::KeyOnly;
    o.gapsAboveList = 2;
    o.followScrollLog = true;
    return o;
}

PosterRowBrowserOptions PosterRowBrowserOptions::pushed(const QString &title, PosterCardKind kind,
                                                        TitleOpener opener)
{
    PosterRowBrowserOptions o;
    o.holdOnLastRow = true;
    o.firstCardPreselect = true;
    o.rowZeroAutofocus = true;
    o.pushedHeader = true;
    o.title = title;
    o.cardKind = kind;
    o.cardWidth = CardWidthRule::Pushed;
    o.titleOpener = opener;
    o.clickSelection = ClickSelection::None;
    return o;
}

PosterRowBrowserOptions PosterRowBrowserOptions::bookmarks()
{
    PosterRowBrowserOptions o = moviesTab();
    o.refreshDelayMs = 0;
    o.holdOnLastRow = true;
    o.firstCardPreselect = true;
    o.titleOpener = TitleOpener::ByType;
    o.clickSelection = ClickSelection::None;
    o.gapsAboveList = 0;
    o.nextPageAfterRefresh = false;
    o.holdAsksNextPage = false;
    o.clearDetailOnClick = true;
    return o;
}

PosterRowBrowserOptions PosterRowBrowserOptions::recentHistory()
{
    PosterRowBrowserOptions o = bookmarks();
    // Up on the first row goes to the controls above the rows; the strip there refreshes.
    o.refreshOnUp = false;
    o.refreshIndicator = true;
    o.refreshDelayMs = 2000;
    o.firstCardPreselect = false;
    o.cardWidth = CardWidthRule::Wide;
    o.clickSelection = ClickSelection::Full;
    return o;
}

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

void PosterRowController::setRows(const Rows &rows, bool hasMore)
{
    m_rows = rows;
    m_hasMore = hasMore;
}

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

QString PosterRowController::rowKey(int row)
{
    return QString::number(row);
}

QString PosterRowController::cardKey(int row, const MovieInfo &item)
{
    // The separator keeps row 1's title 23 apart from row 12's title 3.
    return rowKey(row) + QLatin1Char(':') + (item.id ? QString::number(*item.id) : QStringLiteral("null"));
}

QString PosterRowController::cardKey(int row, int column) const
{
    if (row < 0 || row >= m_rows.size() || m_rows.at(row).isEmpty())
        return {};
    const QList<MovieInfo> &cards = m_rows.at(row);
    return cardKey(row, cards.at(qBound(0, column, int(cards.size()) - 1)));
}

int PosterRowController::columnOf(int row, const QString &key) const
{
    if (row < 0 || row >= m_rows.size() || key.isEmpty())
        return -1;
    const QList<MovieInfo> &cards = m_rows.at(row);
    for (int c = 0; c < cards.size(); ++c) {
        if (cardKey(row, cards.at(c)) == key)
            return c;
    }
    return -1;
}

void PosterRowController::setSelectionKey(const QString &key)
{
    if (key == m_selectionKey)
        return;
    m_selectionKey = key;
    Q_EMIT selectionChanged();
}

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

void PosterRowController::build()
{
    if (m_options.menuHandOver)
        takeFocusBack();
}

void PosterRowController::takeFocusBack()
{
    if (m_provider.focusType() != FocusSelectType::UI || m_handBackPending)
        return;
    // A page that preselects its first card has a selection before it ever held the focus;
    // only a remembered key tells it where to go back to.
    if (m_selectionKey.isEmpty() || (m_options.firstCardPreselect && m_rememberedKey.isEmpty())) {
        // Nothing can take the focus before the first rows exist; the request stays pending
        // (focusType stays UI) until a build that has rows.
        if (m_rows.isEmpty())
            return;
        m_handBackPending = true;
        QTimer::singleShot(0, this, [this] {
            m_handBackPending = false;
            if (m_provider.focusType() != FocusSelectType::UI || m_rows.isEmpty())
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

void PosterRowController::firstRowBuilt()
{
    if (m_options.firstCardPreselect && m_selectionKey.isEmpty() && m_rememberedKey.isEmpty())
        setSelectionKey(cardKey(0, m_currentColumn));
}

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
    setSelectionKey(rowKey(row));
    setCurrentRow(row);
    clearTapEnter();

    const int columns = row < m_rows.size() ? int(m_rows.at(row).size()) : 0;
    const int last = columns - 1;
    if (columns > 0)
        m_currentColumn = qBound(0, m_currentColumn, last);

    switch (key) {
    case Key::Left:
        if (m_currentColumn > 0) {
            --m_currentColumn;
            setSelectionKey(cardKey(row, m_currentColumn));
        } else if (m_options.menuHandOver) {
            // The state is settled before the notification: the side menu takes the focus as
            // soon as it hears SLIDER, and the row's focus-out runs right then.
            setCurrentRow(row);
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
        if (m_currentColumn < last) {
            ++m_currentColumn;
            setSelectionKey(cardKey(row, m_currentColumn));
        } else {
            m_currentColumn = 0;
            setSelectionKey(cardKey(row, 0));
            m_rememberedKey = m_selectionKey;
        }
        console(QStringLiteral("#selectedItem ") + QString::number(m_currentColumn));
        return true;
    case Key::Select:
        if (columns == 0)
            return false;
        m_provider.updateTapEnter(true);
        setSelectionKey(cardKey(row, m_currentColumn));
        m_rememberedKey = m_selectionKey;
        m_host.openTitle(row, m_currentColumn);
        return true;
    case Key::Up: {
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
        if (!m_options.holdOnLastRow || row != m_rows.size() - 1)
            return false;
        setSelectionKey(cardKey(row, m_currentColumn));
        m_rememberedKey = m_selectionKey;
        m_host.focusRow(row + 1);
        const int before = m_rows.size();
        scrollListener(before);
        // The next row is asked for whenever the list has more, whatever the paging trigger
        // thought of the row count.
        if (m_hasMore && m_options.holdAsksNextPage)
            m_host.requestNextPage();
        return true;
    }
    case Key::Other:
        return false;
    }
    return false;
}

void PosterRowController::rowFocusChanged(int row)
{
    if (m_provider.tapEnter()) {
        // Coming back from (or leaving for) a page opened from here: the opened card stays.
        setSelectionKey(m_rememberedKey);
    } else {
        setSelectionKey(QString());
        setCurrentRow(row);
        m_currentColumn = 0;
        setSelectionKey(cardKey(row, 0));
        m_rememberedKey = m_selectionKey;
        scrollListener(rowCount());
        console(QStringLiteral("#hello"));
    }
    console(QStringLiteral("#myprevsiouscurrentInde ") + QString::number(m_currentRow));
}

void PosterRowController::scrollListener(int rowCount)
{
    const int offset = m_host.scrollOffset();
    const int maximum = m_host.maximumScrollOffset();
    if (m_previousRow < m_currentRow && m_currentRow != 1) {
        console(QStringLiteral("Scrolling Down"));
        m_host.animateScroll(qMin(offset + 120, maximum));
    } else if (m_currentRow < m_previousRow) {
        console(QStringLiteral("Scrolling Up"));
        m_host.animateScroll(m_currentRow == 1 ? 0 : qMax(offset - 100, 0));
    }
    if (m_options.followScrollLog)
        console(QStringLiteral("#hoho ") + QString::number(rowCount) + QString::number(m_currentRow));
    const bool ask = m_options.paging == PagingTrigger::EveryFollowScroll
        || (m_currentRow > 0 && qreal(rowCount) / m_currentRow < 2);
    if (ask) {
        if (m_options.followScrollLog)
            console(QStringLiteral("loadMoreSeries"));
        m_host.requestNextPage();
    }
    m_previousRow = m_currentRow;
}

void PosterRowController::offsetChanged(int offset, int maximum)
{
    if (offset >= maximum - 100)
        m_host.requestNextPage();
}

void PosterRowController::pointerEntered(int row, int column)
{
    setCurrentRow(row);
    setSelectionKey(cardKey(row, column));
}

void PosterRowController::clicked(int row, int column)
{
    const QString key = cardKey(row, column);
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

void PosterRowController::backButtonKeyReleased()
{
    setSelectionKey(QStringLiteral("backbtn"));
}

void PosterRowController::selectControl(const QString &key)
{
    setSelectionKey(key);
}
