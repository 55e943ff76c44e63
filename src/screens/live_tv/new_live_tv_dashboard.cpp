/*
 * Builds the live groups page and keeps it in step with the live store. The constructor gives a
 * PosterRowController the dashboard's options with this page as its Host, builds the frame, and
 * listens to the live store, the app store and application focus changes. A live-store change
 * passes the controller one list of entry ids per group, then syncRows creates rows on demand,
 * refills a strip only when its content changed, hides surplus rows and moves the focus off them.
 * applySelection turns the controller's selection key and the current focus into one highlighted
 * tile, the row heights and the pill style. m_w, the window width, drives every size.
 */
#include "screens/live_tv/new_live_tv_dashboard.h"

#include "provider/app_stores.h"
#include "model/live_tv_model.h"
#include "provider/app_provider.h"
#include "provider/live_tv_provider.h"
#include "routes/navigator.h"
#include "screens/catalogue/pushed_header.h"
#include "screens/home/home_common.h"
#include "screens/home/home_widgets.h"
#include "screens/live_tv/live_dash_refresh.h"
#include "screens/live_tv/live_tile.h"
#include "utils/app_colors.h"
#include "utils/scroll_behavior.h"
#include "utils/theme.h"
#include "utils/widgets/pull_to_refresh.h"
#include "utils/widgets/remote_focus_container.h"
#include "utils/widgets/scroll_bar_animator.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

namespace {

constexpr int kGap = 8;
constexpr int kRowMs = 200;

bool isSeeMoreEntry(const LiveTvModel &entry)
{
    // A See More entry is the one with neither an id nor a title.
    return !entry.id && !entry.title;
}

void stylePill(QLabel *pill, bool selected)
{
    pill->setStyleSheet(selected ? QStringLiteral("QLabel { background:#FEF102; color:black; border-radius:12px; padding:2px 12px; }")
                                 : QStringLiteral("QLabel { background:#262730; color:white; border-radius:12px; padding:2px 12px; }"));
}

} // namespace

NewLiveTvDashboard::NewLiveTvDashboard(AppStores &stores, bool isFromHome, QWidget *parent)
    : QWidget(parent)
    , m_stores(stores)
    , m_app(stores.get<AppProvider>())
    , m_live(stores.get<LiveTvProvider>())
    , m_isFromHome(isFromHome)
{
    setObjectName(QStringLiteral("NewLiveTvDashboard"));
    PosterRowBrowserOptions options = PosterRowBrowserOptions::liveDashboard(isFromHome);
    // Rows are keyed for the controller by their group's title, read from the store at call time.
    options.rowKeyPrefix = [this](int row) { return rowTitle(row); };
    options.seeMoreAt = [this](int row, int column) { return isSeeMoreAt(row, column); };
    m_controller = new PosterRowController(m_app, *this, std::move(options), this);
    // The page holds the focus itself while it has no row to give it to.
    setFocusPolicy(Qt::ClickFocus);
    buildFrame();

    connect(&m_live, &Store::changed, this, &NewLiveTvDashboard::onStoreChanged);
    connect(&m_app, &Store::changed, this, [this] { m_controller->build(); });
    connect(m_controller, &PosterRowController::selectionChanged, this, &NewLiveTvDashboard::applySelection);
    // Only focus moves that enter or leave the page re-highlight it, and none once teardown has
    // begun.
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget *old, QWidget *now) {
        if (!m_going && ((old && isAncestorOf(old)) || (now && isAncestorOf(now))))
            applySelection();
    });
    // Groups still held from an earlier visit show at once; the reply replaces them.
    onStoreChanged();
    LiveDashRefresh::listStat(this, m_live);
}

NewLiveTvDashboard::~NewLiveTvDashboard()
{
    // The rows' focus changes while the page comes down are no row changes of the page.
    m_going = true;
    // The scroll animation is stopped and the rows' callbacks are cleared, so that nothing they
    // trigger reaches the page while its children are destroyed.
    m_scroller->stop();
    for (Row &r : m_rows) {
        r.section->onKey = nullptr;
        r.section->onFocusChange = nullptr;
    }
}

QString NewLiveTvDashboard::tileKey(const QString &groupTitle, const LiveTvModel &entry)
{
    return groupTitle + QLatin1Char(':') + HomeCommon::idText(entry.id);
}

QString NewLiveTvDashboard::seeMoreKey(const QString &groupTitle)
{
    return groupTitle + QStringLiteral("_seemore");
}

QString NewLiveTvDashboard::pillKey(const QString &groupTitle)
{
    return groupTitle + QStringLiteral("ss");
}

// One tile is w / 5 wide; the offset puts the column's centre in the middle, clamped to
// 0..maximum. At w = 1280, column 3 gives 3 x 256 - 640 + 128 = 256, and column 0 gives -512,
// which becomes 0.
int NewLiveTvDashboard::centreOffset(qreal w, int column, int maximum)
{
    const qreal tile = w / 5;
    return qBound(0, qRound(column * tile - w / 2 + tile / 2), qMax(0, maximum));
}

void NewLiveTvDashboard::buildFrame()
{
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, AppColors::background);
    setPalette(pal);

    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, kGap, 0, 0);
    column->setSpacing(0);
    if (m_isFromHome) {
        m_header = new PushedHeader(QStringLiteral("Live TV"), false, this);
        // The back action first tells the controller the back key was released, then closes the
        // page.
        m_header->onBack = [this](bool) {
            m_controller->backButtonKeyReleased();
            closePage();
        };
        m_header->onBackKey = [this] { m_controller->backButtonKeyReleased(); };
        column->addWidget(m_header);
        // Until there is a row, the keyboard starts on the back button.
        Navigator::setDefaultFocus(this, m_header->backButton());
    } else {
        column->addSpacing(kGap);
        Navigator::setDefaultFocus(this, this);
    }

    const LiveDashList list = makeLiveDashList(this);
    m_scroll = list.scroll;
    m_content = list.content;
    m_loading = list.loading;
    m_rowsLayout = list.rows;
    // Keys the rows leave alone come up through the list, which must not scroll with them.
    m_scroll->installEventFilter(this);
    MyCustomScrollBehavior::apply(m_scroll);
    column->addWidget(m_scroll, 1);
    m_pull = LiveDashRefresh::attach(m_scroll, m_live);

    m_scroller = new ScrollBarAnimator(m_scroll->verticalScrollBar(), kScrollMs, this);
    connect(m_scroller, &ScrollBarAnimator::finished, this, [this] {
        // The rule's steps are shorter than a row: the focused row is then shown whole.
        const int at = rowIndexOf(window()->focusWidget());
        if (at >= 0 && at < m_rows.size())
            m_scroll->ensureWidgetVisible(m_rows.at(at).block, 0, 0);
    });
}

int NewLiveTvDashboard::rowCount() const
{
    return m_controller->rowCount();
}

HomeSection *NewLiveTvDashboard::row(int index) const
{
    // Hidden rows beyond a shorter reply stay in m_rows, so an index must also be below the
    // controller's row count.
    return index >= 0 && index < m_rows.size() && index < rowCount() ? m_rows.at(index).section : nullptr;
}

LiveTileStrip *NewLiveTvDashboard::strip(int index) const
{
    return index >= 0 && index < m_rows.size() && index < rowCount() ? m_rows.at(index).strip : nullptr;
}

QLabel *NewLiveTvDashboard::pill(int index) const
{
    return index >= 0 && index < m_rows.size() && index < rowCount() ? m_rows.at(index).pill : nullptr;
}

const LiveGroup *NewLiveTvDashboard::group(int row) const
{
    // The group is always looked up in the store's current list, never from a kept copy, and an
    // index out of range gives null.
    const QList<LiveGroup> &groups = m_live.liveGroups();
    return row >= 0 && row < groups.size() ? &groups.at(row) : nullptr;
}

QString NewLiveTvDashboard::rowTitle(int row) const
{
    const LiveGroup *g = group(row);
    return g ? g->title : QString();
}

bool NewLiveTvDashboard::isSeeMoreAt(int row, int column) const
{
    const LiveGroup *g = group(row);
    return g && column >= 0 && column < g->data.size() && isSeeMoreEntry(g->data.at(column));
}

int NewLiveTvDashboard::rowTargetHeight(int index) const
{
    // The current row grows: at w = 1280 it is 1280 / 6 = 213 high, the others 1280 / 6.9 x 0.87 =
    // 161.
    const qreal h = index == m_controller->currentRow() ? m_w / 6 : m_w / 6.9 * 0.87;
    return qRound(h);
}

void NewLiveTvDashboard::readSizes()
{
    // w is the width of the window's drawing area, read again on every build.
    const QWidget *top = window();
    // Falls back to the page's own width without a window, and stays at 1 or more because the
    // sizes divide it.
    m_w = qMax(1, top ? top->width() : width());
}

void NewLiveTvDashboard::onStoreChanged()
{
    if (m_going)
        return;
    // One list of ids per group, in order; entries without an id keep an empty optional in their
    // place, so columns still line up.
    PosterRowController::IdRows ids;
    for (const LiveGroup &g : m_live.liveGroups()) {
        QList<std::optional<qint64>> row;
        for (const LiveTvModel &entry : g.data)
            row.append(entry.id);
        ids.append(row);
    }
    m_controller->setRowIds(ids, false);
    // With no groups the loading label shows and the pull gesture is turned off.
    const bool empty = ids.isEmpty();
    m_loading->setVisible(empty);
    m_pull->setPullEnabled(!empty);
    // The rows are synced before the controller builds, so the widgets it may focus exist.
    syncRows();
    m_controller->build();
}

NewLiveTvDashboard::Row &NewLiveTvDashboard::ensureRow(int index)
{
    // Rows up to the index are created in order; each one's callbacks capture its index, which is
    // why a row index keeps its widgets for the page's life.
    while (m_rows.size() <= index) {
        const int i = int(m_rows.size());
        Row r;
        r.block = new QWidget(m_content);
        r.block->setObjectName(QStringLiteral("liveRow%1").arg(i));
        auto *column = new QVBoxLayout(r.block);
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(2);

        auto *line = new QHBoxLayout;
        line->setContentsMargins(16, 0, 16, 0);
        r.title = new QLabel(r.block);
        r.title->setObjectName(QStringLiteral("rowTitle"));
        QFont titleFont = Themes::current().textTheme.titleSmall.font;
        titleFont.setPixelSize(16);
        r.title->setFont(titleFont);
        r.title->setStyleSheet(QStringLiteral("color:white;"));
        line->addWidget(r.title);
        line->addStretch();
        // For the mouse only: the keyboard reaches the group through a row's last tile.
        r.pill = new QLabel(QStringLiteral("See More >"), r.block);
        r.pill->setObjectName(QStringLiteral("seeMorePill"));
        QFont pillFont = r.pill->font();
        pillFont.setPixelSize(16);
        r.pill->setFont(pillFont);
        r.pill->setCursor(Qt::PointingHandCursor);
        // The pill never takes the keyboard focus, so arrow keys skip it.
        r.pill->setFocusPolicy(Qt::NoFocus);
        r.pill->setAttribute(Qt::WA_Hover);
        // The page's event filter sees the pill's events.
        r.pill->installEventFilter(this);
        stylePill(r.pill, false);
        line->addWidget(r.pill);
        column->addLayout(line);

        r.section = new HomeSection(r.block);
        r.section->setObjectName(QStringLiteral("liveRowFocus"));
        r.section->stripLayout()->setContentsMargins(0, 0, 0, 0);
        r.section->stripLayout()->setSpacing(0);
        r.section->stripLayout()->setAlignment(Qt::AlignLeft);
        r.strip = new LiveTileStrip(LiveTileLooks::dashboard(), true, r.section->strip());
        r.section->stripLayout()->addWidget(r.strip);
        // An auto-repeated key returns false, so the event goes on as if unhandled; other keys go
        // to the controller with the row's index.
        r.section->onKey = [this, i](QKeyEvent *event) {
            // Repeats go on as if unhandled (a held Down still walks the rows).
            if (event->isAutoRepeat())
                return false;
            return m_controller->keyPress(i, PosterRowController::keyOf(event->key(), event->modifiers()));
        };
        r.section->onFocusChange = [this, i] {
            if (!m_going)
                rowFocusChanged(i);
        };
        // The hovered column is checked against the strip's current keys before its key is handed
        // to the controller.
        r.strip->onHover = [this, i](int c) {
            const LiveTileStrip *s = strip(i);
            if (s && c >= 0 && c < s->keys().size())
                m_controller->pointerSelected(i, s->keys().at(c));
        };
        // A click on the See More entry opens its group; any other tile goes to the controller.
        r.strip->onClick = [this, i](int c) {
            if (isSeeMoreAt(i, c))
                openGroup(i);
            else
                m_controller->clicked(i, c);
        };
        column->addWidget(r.section);
        m_rowsLayout->addWidget(r.block);
        m_rows.append(r);
    }
    return m_rows[index];
}

void NewLiveTvDashboard::syncRows()
{
    readSizes();
    const QList<LiveGroup> &groups = m_live.liveGroups();
    const int count = int(groups.size());
    for (int i = 0; i < count; ++i) {
        const LiveGroup &g = groups.at(i);
        // Whether the row existed before this sync; only a new row gets its height at once,
        // without animation.
        const bool made = i < m_rows.size();
        Row &r = ensureRow(i);
        r.title->setText(g.title);
        QStringList keys;
        // Every field the tiles show is joined into one string with separator characters; a strip
        // is refilled only when that string differs from the last one.
        QString shown = g.title + QChar(0x1e);
        for (const LiveTvModel &entry : g.data) {
            keys.append(isSeeMoreEntry(entry) ? seeMoreKey(g.title) : tileKey(g.title, entry));
            shown += keys.constLast() + QChar(0x1f) + entry.title.value_or(QString()) + QChar(0x1f)
                     + entry.logo.value_or(QString()) + QChar(0x1f) + entry.type.value_or(QString())
                     + QChar(0x1f) + entry.bannerText.value_or(QString()) + QChar(0x1f)
                     + entry.freeableText.value_or(QString()) + QChar(0x1f) + entry.matchDate.value_or(QString())
                     + QChar(0x1f) + entry.homeTitle.value_or(QString()) + entry.awayTitle.value_or(QString())
                     + entry.leagueTitle.value_or(QString()) + entry.homeLogo.value_or(QString())
                     + entry.awayLogo.value_or(QString()) + QChar(0x1d);
        }
        // The second reply of a refresh is usually the first again: the tiles stay as they are.
        if (shown != r.shown) {
            r.shown = shown;
            r.strip->setItems(g.data, keys);
        }
        r.block->show();
        if (!made)
            r.section->setHeight(rowTargetHeight(i), 0);
        m_controller->rowBuilt(i);
    }
    // Rows beyond a shorter reply go out of sight; the focus they held moves to the last row
    // left, else to the header or the page.
    const int focusedRow = rowIndexOf(window()->focusWidget());
    for (int i = count; i < m_rows.size(); ++i) {
        m_rows[i].shown.clear();
        m_rows[i].strip->setItems({}, {});
        m_rows[i].block->hide();
    }
    // For example, with row 4 focused and a reply of 3 groups, the focus moves to row 2; with no
    // groups, to the back button or else to the page.
    if (focusedRow >= count) {
        if (count > 0)
            focusRow(count - 1);
        else if (m_header)
            m_header->backButton()->setFocus(Qt::OtherFocusReason);
        else
            setFocus(Qt::OtherFocusReason);
    }
    layoutSizes();
    applySelection();
    // The pending row is reset to -1 before it is focused, so it is used only once.
    if (m_pendingFocus >= 0 && m_pendingFocus < count)
        focusRow(std::exchange(m_pendingFocus, -1));
    tryAutofocus();
}

void NewLiveTvDashboard::layoutSizes()
{
    // Each strip gets the window width and a tile width of w / 5, 256 at w = 1280.
    for (int i = 0; i < m_rows.size() && i < rowCount(); ++i)
        m_rows.at(i).strip->setSizes(m_w, m_w / 5);
}

void NewLiveTvDashboard::applySelection()
{
    if (m_going)
        return;
    const QString &key = m_controller->selectionKey();
    const int current = m_controller->currentRow();
    // One highlight, where the focus is: a focused row whose key names none of its tiles shows
    // the tile the keys act on; the side menu holding the focus leaves the page unhighlighted.
    QWidget *focus = QApplication::focusWidget();
    const bool focusInside = focus && isAncestorOf(focus);
    int focusedRow = -1;
    // The row whose section is, or contains, the focused widget.
    for (int i = 0; focusInside && i < m_rows.size() && i < rowCount(); ++i) {
        if (m_rows[i].section && (m_rows[i].section == focus || m_rows[i].section->isAncestorOf(focus)))
            focusedRow = i;
    }
    const Navigator *navigator = Navigator::of(this);
    // The focus is outside the page but in the page's navigator entry, as with the side menu; then
    // no tile is highlighted.
    const bool focusBeside = focus && !focusInside && isVisible() && navigator
        && navigator->entryOf(focus) == navigator->entryOf(this);
    for (int i = 0; i < m_rows.size() && i < rowCount(); ++i) {
        Row &r = m_rows[i];
        int column = int(r.strip->keys().indexOf(key));
        // Other rows lose their highlight while one row holds the focus; a focused row whose key
        // names none of its tiles shows the controller's column, clamped to its tile count.
        if (focusBeside || (focusInside && i != focusedRow))
            column = -1;
        else if (i == focusedRow && column < 0 && r.strip->count() > 0)
            column = qBound(0, m_controller->currentColumn(), r.strip->count() - 1);
        r.strip->setSelection(column, i == current);
        r.strip->markSelection(r.strip->selectedColumn());
        // The height changes are animated over 200 ms, following the current row.
        r.section->setHeight(rowTargetHeight(i), kRowMs);
        // A pill is highlighted only when the selection key is its own pill key.
        stylePill(r.pill, !key.isEmpty() && key == pillKey(rowTitle(i)));
    }
    // With the focus inside, the back button shows selected only when it holds the focus;
    // otherwise the "backbtn" key decides, unless the focus is beside the page.
    if (m_header)
        m_header->setBackSelected(focusInside ? (m_header->backButton() == focus || m_header->backButton()->isAncestorOf(focus))
                                              : !focusBeside && key == QLatin1String("backbtn"));
}

void NewLiveTvDashboard::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // Every size derives from the window width, so the strips and row heights are redone on each
    // resize.
    readSizes();
    layoutSizes();
    applySelection();
}

void NewLiveTvDashboard::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // The width is read again on showing, as the window may have changed since the last build.
    readSizes();
    layoutSizes();
    tryAutofocus();
}
