/*
 * Builds the Live TV dashboard: a header with a back button, an invisible refresh strip above it,
 * and a scrolling list with one row per live group from LiveTvProvider, each row holding a
 * focusable title, a strip of match or channel tiles and a closing See More tile. Each store
 * change is reduced to a signature string, and the rows are torn down and rebuilt only when that
 * signature changes or rows go missing for groups that exist. Selection is one key string shared
 * by tiles, titles and the back button: focus and hover set it through setSelectionKey, and
 * applySelection highlights whatever carries it. A rebuild reads the focused key first, lets the
 * page hold the focus meanwhile, then finds that key again among the new rows. Tiles push
 * PlayerSelection; titles and See More push the group page.
 */
#include "screens/live_tv/live_tv_dashboard.h"

#include "provider/app_stores.h"
#include "model/live_tv_model.h"
#include "provider/live_tv_provider.h"
#include "routes/navigator.h"
#include "screens/catalogue/pushed_header.h"
#include "screens/home/home_common.h"
#include "screens/home/home_openers.h"
#include "screens/home/scaled_tile.h"
#include "screens/live_tv/live_dash_refresh.h"
#include "screens/live_tv/live_tv_dashboard_tiles.h"
#include "screens/live_tv/player_selection.h"
#include "utils/app_colors.h"
#include "utils/log.h"
#include "utils/scroll_behavior.h"
#include "utils/theme.h"
#include "utils/widgets/directional_focus.h"
#include "utils/widgets/pull_to_refresh.h"
#include "utils/widgets/remote_focus_container.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

namespace {

constexpr int kRefreshStripHeight = 10;
constexpr int kSeeMoreGap = 20;
// The dynamic property on each focus box and row title that carries its selection key; focusedKey
// and restoreFocus look it up by this name.
const char *kKeyProperty = "selectionKey";

// The focusable strip above the header: invisible, and Up on it starts a refresh.
class RefreshStrip : public QWidget
{
public:
    // Set by the dashboard to show the pull-to-refresh indicator; may be left empty, in which case
    // Up is still swallowed.
    std::function<void()> onUp;

    explicit RefreshStrip(QWidget *parent)
        : QWidget(parent)
    {
        setObjectName(QStringLiteral("refreshStrip"));
        // StrongFocus lets arrow-key navigation land on the strip even though it draws nothing.
        setFocusPolicy(Qt::StrongFocus);
        setFixedHeight(kRefreshStripHeight);
    }

protected:
    void keyPressEvent(QKeyEvent *event) override
    {
        // Only a bare Up counts; the keypad flag is ignored so the arrow on a numeric keypad works
        // too. Up with Shift or Ctrl falls through to the base handler.
        if (event->key() == Qt::Key_Up && !(event->modifiers() & ~Qt::KeypadModifier)) {
            event->accept();
            if (onUp)
                onUp();
            return;
        }
        // Other keys go to the base class, which passes them on to the parent, so Down still
        // leaves the strip.
        QWidget::keyPressEvent(event);
    }
};

// Lays out `widget` and everything shown inside it, parents before children, at once.
void settleLayouts(QWidget *widget)
{
    // activate() makes the layout place its children now rather than on a later posted event.
    if (QLayout *layout = widget->layout())
        layout->activate();
    const QList<QWidget *> children = widget->findChildren<QWidget *>(Qt::FindDirectChildrenOnly);
    for (QWidget *child : children) {
        // Hidden children have no geometry worth settling, and separate windows lay themselves
        // out.
        if (!child->isHidden() && !child->isWindow())
            settleLayouts(child);
    }
}

// Builds one string from every field a row draws, so comparing it with the last one tells whether
// the rows would look different.
QString groupsSignature(const QList<LiveGroup> &groups)
{
    // Everything a row shows, so an identical reply (the refresh sends two) changes nothing.
    QString s;
    for (const LiveGroup &g : groups) {
        // Distinct separator characters between fields, entries and groups keep adjacent texts
        // from running together, so "ab"+"c" and "a"+"bc" give different signatures.
        s += g.title + QChar(0x1f) + g.type.value_or(QString()) + QChar(0x1e);
        for (const LiveTvModel &e : g.data) {
            const QStringList parts{HomeCommon::idText(e.id), e.title.value_or(QString()), e.logo.value_or(QString()),
                                    e.type.value_or(QString()), e.leagueTitle.value_or(QString()),
                                    e.homeLogo.value_or(QString()), e.awayLogo.value_or(QString()),
                                    e.homeTitle.value_or(QString()), e.awayTitle.value_or(QString()),
                                    e.matchDate.value_or(QString()), e.bannerText.value_or(QString()),
                                    e.freeableText.value_or(QString())};
            s += parts.join(QChar(0x1f)) + QChar(0x1d);
        }
        s += QChar(0x1c);
    }
    return s;
}

} // namespace

LiveTvDashboard::LiveTvDashboard(AppStores &stores, bool isFromHome, QWidget *parent)
    : QWidget(parent)
    , m_stores(stores)
    , m_live(stores.get<LiveTvProvider>())
    , m_isFromHome(isFromHome)
{
    setObjectName(QStringLiteral("LiveTvDashboard"));
    DirectionalFocus::install(this);
    buildFrame();
    // The provider's change signal drives every rebuild; onStoreChanged decides whether anything
    // actually needs redrawing.
    connect(&m_live, &Store::changed, this, &LiveTvDashboard::onStoreChanged);
    // Groups still held from an earlier visit show at once.
    onStoreChanged();
    LiveDashRefresh::listStat(this, m_live);
}

LiveTvDashboard::~LiveTvDashboard() = default;

QString LiveTvDashboard::tileKey(const QString &groupTitle, const LiveTvModel &entry)
{
    return groupTitle + QLatin1Char(':') + HomeCommon::idText(entry.id);
}

QString LiveTvDashboard::seeMoreKey(const QString &groupTitle)
{
    return groupTitle + QStringLiteral("_seemore");
}

void LiveTvDashboard::buildFrame()
{
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, AppColors::background);
    setPalette(pal);

    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    m_header = new PushedHeader(QStringLiteral("Live TV"), false, this);
    // The key is set before closing so the back button is the remembered selection.
    m_header->onBack = [this](bool) {
        setSelectionKey(QStringLiteral("backbtn"));
        close();
    };
    m_header->onBackKey = [this] { setSelectionKey(QStringLiteral("backbtn")); };
    column->addWidget(m_header);

    // Made after the header, so the back button comes first in the focus chain: a focus that
    // falls into the page lands there, never on this invisible strip.
    auto *strip = new RefreshStrip(this);
    // m_pull is only created further down in buildFrame; the null check covers an Up before it
    // exists.
    strip->onUp = [this] {
        if (m_pull)
            m_pull->show();
    };
    m_refreshStrip = strip;
    // Inserted at index 0 so it sits above the header even though it was created after it.
    column->insertWidget(0, strip);

    const LiveDashList list = makeLiveDashList(this);
    m_list = list.scroll;
    m_content = list.content;
    m_loading = list.loading;
    m_rowsLayout = list.rows;
    MyCustomScrollBehavior::apply(m_list);
    column->addWidget(m_list, 1);
    m_pull = LiveDashRefresh::attach(m_list, m_live);

    // With nothing yet to highlight, the back button is where the keyboard starts.
    Navigator::setDefaultFocus(this, m_header->backButton());
}

RemoteFocusContainer *LiveTvDashboard::rowTitle(int row) const
{
    // Out-of-range rows give null rather than asserting; the same holds for strip and tiles below.
    return row >= 0 && row < m_rows.size() ? m_rows.at(row).titleBox : nullptr;
}

QScrollArea *LiveTvDashboard::strip(int row) const
{
    return row >= 0 && row < m_rows.size() ? m_rows.at(row).strip : nullptr;
}

QList<ScaledTile *> LiveTvDashboard::tiles(int row) const
{
    return row >= 0 && row < m_rows.size() ? m_rows.at(row).tiles : QList<ScaledTile *>();
}

RemoteFocusContainer *LiveTvDashboard::boxOf(ScaledTile *tile)
{
    // The tile's parent is the focus box made in contain; null for a tile that is not wrapped.
    return tile ? qobject_cast<RemoteFocusContainer *>(tile->parentWidget()) : nullptr;
}

int LiveTvDashboard::windowWidth() const
{
    const QWidget *top = window();
    // Clamped to 1 so the size formulas never work from a zero width.
    return qMax(1, top ? top->width() : width());
}

int LiveTvDashboard::stripHeight() const
{
    const int w = windowWidth();
    // w/7.2 x 0.85 as designed, but never lower than a card and its caption.
    return qMax(qRound(w / 7.2 * 0.85), qRound(w / 8.0 * 0.8) + 26);
}

void LiveTvDashboard::onStoreChanged()
{
    const QList<LiveGroup> &groups = m_live.liveGroups();
    const bool empty = groups.isEmpty();
    m_loading->setVisible(empty);
    // While "Loading..." shows there is nothing to pull; Up on the refresh strip still works.
    m_pull->setPullEnabled(!empty);
    const QString signature = groupsSignature(groups);
    // Skips the rebuild only when nothing shown has changed and rows exist exactly when groups do;
    // a reply with the same content but after the rows were dropped still rebuilds.
    if (signature == m_shownGroups && !m_rows.isEmpty() == !empty)
        return;
    m_shownGroups = signature;
    rebuildRows();
}

QString LiveTvDashboard::focusedKey() const
{
    // Walks up from the focus widget to the first ancestor below this page that carries a key;
    // empty when the focus is elsewhere, such as outside the page.
    for (QWidget *w = QApplication::focusWidget(); w && w != this; w = w->parentWidget()) {
        if (w->property(kKeyProperty).isValid())
            return w->property(kKeyProperty).toString();
    }
    return {};
}

void LiveTvDashboard::rebuildRows()
{
    const QString focused = focusedKey();
    const bool hadFocus = !focused.isEmpty();
    if (hadFocus) {
        // Park the focus on the page while the rows it was in are replaced.
        setFocusPolicy(Qt::ClickFocus);
        setFocus(Qt::OtherFocusReason);
    }
    for (Row &row : m_rows)
        row.tiles.clear();
    while (QLayoutItem *item = m_rowsLayout->takeAt(0)) {
        // Deleting each row block deletes its title, strip and tiles with it.
        delete item->widget();
        delete item;
    }
    m_rows.clear();

    QList<QWidget *> blocks;
    for (const LiveGroup &group : m_live.liveGroups()) {
        Row row;
        row.title = group.title;
        blocks.append(buildRow(group.title, group.data, row));
        m_rowsLayout->addWidget(blocks.last());
        m_rows.append(row);
    }
    // Sizes and selection are applied before the rows are shown, so the first paint already has
    // them.
    layoutTiles();
    applySelection();
    // The new rows are shown and take their places now, not when the event loop comes round to
    // it: a busy loop can handle a reply and a key press in one pass, and the arrow key would
    // look for its neighbour among tiles still hidden and without a place, and go nowhere.
    for (QWidget *block : std::as_const(blocks))
        block->show();
    settleLayouts(m_content);
    if (hadFocus) {
        restoreFocus(focused);
        // NoFocus again once the focus is back in a row, so the page itself can't be tabbed to.
        setFocusPolicy(Qt::NoFocus);
    }
}

RemoteFocusContainer *LiveTvDashboard::contain(ScaledTile *tile, std::function<void()> activate)
{
    auto *box = new RemoteFocusContainer(tile);
    // The box carries the tile's key, so focus on a box can be traced back to its tile.
    box->setProperty(kKeyProperty, tile->key());
    box->setOnActivate(std::move(activate));
    // Moving the focus onto a box makes its tile the selection, which keeps keyboard focus and
    // highlight in step.
    box->setOnFocus([this, key = tile->key()](bool) { setSelectionKey(key); });
    return box;
}

QWidget *LiveTvDashboard::buildRow(const QString &title, const QList<LiveTvModel> &entries, Row &row)
{
    auto *block = new QWidget;
    block->setObjectName(QStringLiteral("liveRow"));
    auto *column = new QVBoxLayout(block);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(2);

    // The title is focusable too; its key is the title without its blanks (which highlights
    // nothing), while the group page gets the title as it stands.
    auto *label = new QLabel(title);
    label->setObjectName(QStringLiteral("rowTitleText"));
    QFont f = Themes::current().textTheme.titleSmall.font;
    f.setPixelSize(16);
    label->setFont(f);
    label->setStyleSheet(QStringLiteral("color:white;"));
    label->setContentsMargins(16, 4, 0, 0);
    row.titleBox = new RemoteFocusContainer(label, block);
    row.titleBox->setObjectName(QStringLiteral("rowTitle"));
    const QString trimmed = title.trimmed();
    // Tile and See More keys keep the title as given, so a title key never equals one of them.
    row.titleBox->setProperty(kKeyProperty, trimmed);
    row.titleBox->setOnActivate([this, title, trimmed] {
        setSelectionKey(trimmed);
        // The title key is selected before the push, so it is the remembered selection when the
        // page returns.
        openGroup(title);
    });
    row.titleBox->setOnFocus([this, trimmed](bool) { setSelectionKey(trimmed); });
    auto *titleLine = new QHBoxLayout;
    titleLine->setContentsMargins(0, 0, 0, 0);
    titleLine->addWidget(row.titleBox);
    titleLine->addStretch();
    column->addLayout(titleLine);

    row.strip = HomeCommon::bareScrollArea(block, QStringLiteral("liveStrip"));
    row.strip->setWidgetResizable(true);
    auto *stripContent = new QWidget;
    stripContent->setAutoFillBackground(false);
    auto *line = new QHBoxLayout(stripContent);
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(0);
    line->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    row.strip->setWidget(stripContent);
    MyCustomScrollBehavior::apply(row.strip);
    column->addWidget(row.strip);

    for (const LiveTvModel &entry : entries) {
        const QString key = tileKey(title, entry);
        ScaledTile *tile = nullptr;
        // Only a type of exactly "sport" gives a match tile; an entry with no type is a channel.
        if (entry.type.value_or(QString()) == QLatin1String("sport")) {
            auto *match = new FixedMatchTile(key);
            match->setObjectName(QStringLiteral("matchTile"));
            match->setEntry(entry);
            tile = match;
        } else {
            // An entry without id and title is a channel here too: this page adds its own See More.
            auto *channel = new FixedChannelTile(key);
            channel->setObjectName(QStringLiteral("channelTile"));
            channel->setEntry(entry);
            tile = channel;
        }
        // A click and an activation by key both go through onTapLive, so they act the same.
        tile->onClick = [this, entry] { onTapLive(entry); };
        tile->onHover = [this, key] { setSelectionKey(key); };
        RemoteFocusContainer *box = contain(tile, [this, entry] { onTapLive(entry); });
        line->addWidget(box);
        row.tiles.append(tile);
    }

    qCInfo(lcTavlion).noquote() << QStringLiteral("Index out of range. Perform necessary action.");
    // Each row ends with its own See More, keyed by the title, e.g. "News_seemore" for a "News"
    // group.
    auto *more = new SeeMoreTile(SeeMoreTile::Variant::Live, seeMoreKey(title));
    more->setObjectName(QStringLiteral("seeMoreTile"));
    more->onClick = [this, title] { openGroup(title); };
    RemoteFocusContainer *box = contain(more, [this, title] { openGroup(title); });
    // The right margin leaves a gap after the last tile, before the stretch.
    box->layout()->setContentsMargins(0, 0, kSeeMoreGap, 0);
    line->addWidget(box);
    row.tiles.append(more);
    // The stretch keeps the tiles packed to the left when they don't fill the strip.
    line->addStretch();
    return block;
}

void LiveTvDashboard::layoutTiles()
{
    const int w = windowWidth();
    // Every strip gets the same height, computed once per pass from the window width.
    const int h = stripHeight();
    for (const Row &row : std::as_const(m_rows)) {
        row.strip->setFixedHeight(h);
        for (ScaledTile *tile : row.tiles) {
            // Each known tile type is sized for the window width and strip height; a tile of any
            // other type is left as it is.
            if (auto *c = qobject_cast<FixedChannelTile *>(tile))
                c->layoutFor(w, h);
            else if (auto *m = qobject_cast<FixedMatchTile *>(tile))
                m->layoutFor(w, h);
            else if (auto *s = qobject_cast<SeeMoreTile *>(tile))
                s->layoutFor(w, h);
        }
    }
}

void LiveTvDashboard::setSelectionKey(const QString &key)
{
    // Returns early so repeated focus or hover on the same tile does not walk every row again.
    if (key == m_selectionKey)
        return;
    m_selectionKey = key;
    applySelection();
}

void LiveTvDashboard::applySelection()
{
    for (const Row &row : std::as_const(m_rows)) {
        // Exactly the tiles whose key matches are selected; all others are cleared, so at most one
        // tile per key is highlighted.
        for (ScaledTile *tile : row.tiles)
            tile->setSelected(tile->key() == m_selectionKey);
    }
    // "backbtn" is the key the header callbacks set, and it highlights the back button.
    m_header->setBackSelected(m_selectionKey == QLatin1String("backbtn"));
}

void LiveTvDashboard::restoreFocus(const QString &key)
{
    for (const Row &row : std::as_const(m_rows)) {
        // In each row the title is checked before that row's tiles, matching the trimmed-title key
        // set in buildRow.
        if (row.titleBox->property(kKeyProperty).toString() == key) {
            row.titleBox->setFocus(Qt::OtherFocusReason);
            return;
        }
        for (ScaledTile *tile : row.tiles) {
            if (tile->key() == key) {
                boxOf(tile)->setFocus(Qt::OtherFocusReason);
                return;
            }
        }
    }
    // What held the focus is gone with a shorter reply: the first tile, else the back button.
    if (!m_rows.isEmpty() && !m_rows.constFirst().tiles.isEmpty())
        boxOf(m_rows.constFirst().tiles.constFirst())->setFocus(Qt::OtherFocusReason);
    else
        m_header->backButton()->setFocus(Qt::OtherFocusReason);
}

void LiveTvDashboard::onTapLive(const LiveTvModel &entry)
{
    // The channel page starts without the channel shown last.
    m_live.clearLiveTvDetail();
    if (Navigator *navigator = Navigator::of(this))
        navigator->push(new PlayerSelection(m_stores, entry));
}

void LiveTvDashboard::openGroup(const QString &title)
{
    const LiveGroup *group = m_live.liveGroup(title);
    // A title no longer held by the provider opens the group page with an empty type.
    const QString type = group ? group->type.value_or(QString()) : QString();
    if (Navigator *navigator = Navigator::of(this))
        navigator->push(HomeOpeners::liveTvByGroup(m_stores, title, type));
}

void LiveTvDashboard::close()
{
    // Closing is a step back in the navigator; without one it does nothing.
    if (Navigator *navigator = Navigator::of(this))
        navigator->back();
}

void LiveTvDashboard::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // Tile sizes follow the window width, so every resize lays them out again.
    layoutTiles();
}
