#include "screens/catalogue/poster_row_browser.h"
#include "screens/catalogue/poster_row_browser_p.h"

#include "provider/app_stores.h"
#include "provider/app_provider.h"
#include "provider/movie_provider.h"
#include "routes/navigator.h"
#include "screens/catalogue/poster_strip.h"
#include "screens/catalogue/pushed_header.h"
#include "screens/home/home_common.h"
#include "screens/home/home_widgets.h"
#include "utils/app_colors.h"
#include "utils/log.h"
#include "utils/scroll_behavior.h"
#include "utils/widgets/pull_to_refresh.h"
#include "utils/widgets/scroll_bar_animator.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

namespace {

constexpr int kTopInset = 8;
constexpr int kGap = 8;
constexpr int kListInset = 4;

} // namespace

using posterrows::kScrollMs;

PosterRowBrowser::PosterRowBrowser(AppStores &stores, PosterRowSource source, PosterRowBrowserOptions options,
                                   QWidget *parent)
    : QWidget(parent)
    , m_stores(stores)
    , m_provider(stores.get<AppProvider>())
{
    m_look = options.cardKind == PosterCardKind::Series ? PosterCardLooks::series() : PosterCardLooks::movie();
    using Titles = PagedBrowserItems<MovieInfo>;
    Titles::Binding binding;
    m_leftAtFirstColumn = std::move(source.leftAtFirstColumn);
    binding.store = source.store;
    binding.firstPage = std::move(source.firstPage);
    binding.nextPage = std::move(source.nextPage);
    binding.makeStrip = [this](QWidget *parent) { return new PosterStrip(m_look, parent); };
    binding.fill = [](RowStrip *strip, const QList<MovieInfo> &items, const QStringList &keys) {
        static_cast<PosterStrip *>(strip)->setItems(items, keys);
    };
    binding.open = [this, open = std::move(source.openTitle), activate = std::move(source.activate)](const MovieInfo &item) -> QWidget * {
        // A page that acts on its cards itself (the watch history) opens nothing here.
        if (activate) {
            activate(item);
            return nullptr;
        }
        return open ? open(item) : titlePage(item);
    };
    m_items = std::make_unique<Titles>(std::move(binding));
    init(std::move(options));
}

PosterRowBrowser::PosterRowBrowser(AppStores &stores, std::unique_ptr<BrowserItems> items,
                                   PosterRowBrowserOptions options, QWidget *parent)
    : QWidget(parent)
    , m_stores(stores)
    , m_provider(stores.get<AppProvider>())
    , m_items(std::move(items))
{
    init(std::move(options));
}

const PosterRowBrowser::RowListPtr &PosterRowBrowser::list() const
{
    static const RowListPtr none;
    const auto *titles = dynamic_cast<const PagedBrowserItems<MovieInfo> *>(m_items.get());
    return titles ? titles->list() : none;
}

void PosterRowBrowser::init(PosterRowBrowserOptions options)
{
    m_controller = new PosterRowController(m_provider, *this, std::move(options), this);
    // The page holds the focus itself while it has no row to give it to; the first row takes
    // it from there once it is shown.
    setFocusPolicy(Qt::ClickFocus);
    Navigator::setDefaultFocus(this, this);
    buildFrame();

    // The end trigger listens before the first page is asked, as the page is created.
    connect(m_scroll->verticalScrollBar(), &QScrollBar::valueChanged, this, [this](int value) {
        layoutRows();
        m_controller->offsetChanged(value, m_scroll->verticalScrollBar()->maximum());
    });
    m_nextAfterFirst = m_controller->options().nextPageOnFirstArrival;
    m_items->firstPage();
    if (Store *store = m_items->store())
        connect(store, &Store::changed, this, &PosterRowBrowser::onStoreChanged);
    connect(&m_provider, &Store::changed, this, [this] { m_controller->build(); });
    connect(m_controller, &PosterRowController::selectionChanged, this, &PosterRowBrowser::applySelection);
    // The highlight follows the focus as well as the selection key (see applySelection).
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget *old, QWidget *now) {
        if (!m_going && ((old && isAncestorOf(old)) || (now && isAncestorOf(now))))
            applySelection();
    });
    onStoreChanged();
}

PosterRowBrowser::~PosterRowBrowser()
{
    // The rows' focus changes while the page comes down are no row changes of the page.
    m_going = true;
    m_scroller->stop();
    for (HomeSection *row : std::as_const(m_rows)) {
        if (!row)
            continue;
        row->onKey = nullptr;
        row->onFocusChange = nullptr;
        row->removeEventFilter(this);
    }
    qDeleteAll(m_rows);
    m_rows.clear();
    m_strips.clear();
}

void PosterRowBrowser::buildFrame()
{
    const PosterRowBrowserOptions &o = m_controller->options();
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, AppColors::background);
    setPalette(pal);

    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, kTopInset, 0, 0);
    column->setSpacing(0);
    if (o.pushedHeader) {
        column->addSpacing(kGap);
        m_header = new PushedHeader(o.title, o.topFocusStop, this);
        m_header->onBack = [this](bool byKey) { closePage(byKey); };
        m_header->onBackKey = [this] { m_controller->backButtonKeyReleased(); };
        column->addWidget(m_header);
        column->addSpacing(kGap);
    } else {
        for (int i = 0; i < qMax(0, o.gapsAboveList); ++i)
            column->addSpacing(kGap);
    }

    m_scroll = new QScrollArea(this);
    m_scroll->setObjectName(QStringLiteral("posterRowList"));
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setFocusPolicy(Qt::NoFocus);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scroll->setWidgetResizable(false);
    m_scroll->viewport()->setAutoFillBackground(false);
    m_content = new QWidget;
    m_content->setObjectName(QStringLiteral("posterRowContent"));
    m_content->setAutoFillBackground(false);
    m_scroll->setWidget(m_content);
    // Keys that the rows leave alone come up through the list; the list must not scroll with
    // them, the focus moves instead.
    m_scroll->installEventFilter(this);
    m_scroll->viewport()->installEventFilter(this);
    column->addWidget(m_scroll, 1);
    MyCustomScrollBehavior::apply(m_scroll);
    if (!o.emptyText.isEmpty()) {
        m_emptyLabel = new QLabel(o.emptyText, m_scroll->viewport());
        m_emptyLabel->setObjectName(QStringLiteral("posterRowEmpty"));
        m_emptyLabel->setAlignment(Qt::AlignCenter);
        m_emptyLabel->setStyleSheet(QStringLiteral("color: white; background: transparent;"));
        m_emptyLabel->setAttribute(Qt::WA_TransparentForMouseEvents);
    }

    m_scroller = new ScrollBarAnimator(m_scroll->verticalScrollBar(), kScrollMs, this);

    if (o.refreshOnUp || o.refreshIndicator) {
        m_pull = new PullToRefresh(m_scroll, [this] { refresh(); });
        m_pull->setRefreshDelay(o.refreshDelayMs);
    }
}

void PosterRowBrowser::insertAboveList(QWidget *block, const QList<QWidget *> &focusStops)
{
    auto *column = static_cast<QVBoxLayout *>(layout());
    column->insertWidget(column->indexOf(m_scroll), block);
    for (QWidget *stop : focusStops)
        m_stopsAbove.append(stop);
}

int PosterRowBrowser::rowCount() const
{
    return m_controller->rowCount();
}

HomeSection *PosterRowBrowser::row(int index) const
{
    return index >= 0 && index < m_rows.size() ? m_rows.at(index) : nullptr;
}

PosterStrip *PosterRowBrowser::strip(int index) const
{
    return qobject_cast<PosterStrip *>(rowStrip(index));
}

RowStrip *PosterRowBrowser::rowStrip(int index) const
{
    return index >= 0 && index < m_strips.size() ? m_strips.at(index) : nullptr;
}

int PosterRowBrowser::rowTargetHeight(int index) const
{
    return rowHeight(index == m_controller->currentRow());
}

int PosterRowBrowser::rowHeight(bool current) const
{
    const PosterRowBrowserOptions &o = m_controller->options();
    if (o.liveRowHeights)
        return qRound(current ? m_w / 6 : m_w / 6.9 * 0.87);
    const qreal h = current ? m_w / o.currentRowDivisor * 1.6 : m_w / o.otherRowDivisor * 1.7;
    return qRound(h);
}

void PosterRowBrowser::refresh()
{
    m_items->firstPage();
    // Page 1 follows page 0 once it is there, never before it.
    m_nextAfterFirst = m_controller->options().nextPageAfterRefresh;
    onStoreChanged();
}

void PosterRowBrowser::showList(RowListPtr list)
{
    if (auto *titles = dynamic_cast<PagedBrowserItems<MovieInfo> *>(m_items.get()))
        titles->setList(std::move(list));
    m_nextAfterFirst = false;
    onStoreChanged();
}

void PosterRowBrowser::onStoreChanged()
{
    if (m_going)
        return;
    // Title rows reach the controller whole, so the pages reading its rows see the titles.
    auto *titles = dynamic_cast<PagedBrowserItems<MovieInfo> *>(m_items.get());
    if (titles && titles->list()) {
        m_controller->setRows(titles->list()->rows(), titles->hasMore());
    } else {
        PosterRowController::IdRows ids;
        const int count = m_items->rowCount();
        ids.reserve(count);
        for (int i = 0; i < count; ++i)
            ids.append(m_items->ids(i));
        m_controller->setRowIds(ids, m_items->hasMore());
    }
    syncRows();
    m_controller->build();
    if (m_nextAfterFirst && m_items->listIdentity() && m_items->pagesLoaded() >= 1) {
        m_nextAfterFirst = false;
        requestNextPage();
    }
    // A refresh or a deletion that took the focused row away leaves the focus on the page
    // itself, which draws no highlight: the row the member was on (or the nearest) takes it.
    if (hasFocus() && isVisible() && rowCount() > 0)
        focusRow(qBound(0, m_controller->currentRow(), rowCount() - 1));
}

void PosterRowBrowser::readSizes()
{
    // w is the width of the window's drawing area, read again on every build.
    const QWidget *top = window();
    m_w = qMax(1, top ? top->width() : width());
    const PosterRowBrowserOptions &o = m_controller->options();
    if (o.cardWidthOf) {
        m_cardWidth = o.cardWidthOf(m_w);
    } else {
        switch (o.cardWidth) {
        case CardWidthRule::Tab:
            m_cardWidth = (m_w - 90) / 7.5;
            break;
        case CardWidthRule::Pushed:
            m_cardWidth = m_w / 7.2;
            break;
        case CardWidthRule::Wide:
            m_cardWidth = m_w / 7.5;
            break;
        }
    }
}

void PosterRowBrowser::syncRows()
{
    readSizes();
    const int count = rowCount();
    const bool newList = m_items->listIdentity() != m_shownList || m_items->generation() != m_shownGeneration;
    // A list whose pages replace each other changes its rows with every page.
    const bool replaced = m_items->pagesLoaded() != m_shownPages;
    const int unchanged = newList || (replaced && m_items->pagesReplaceRows()) ? 0 : qMin(count, m_shownCount);
    m_shownList = m_items->listIdentity();
    m_shownGeneration = m_items->generation();
    m_shownPages = m_items->pagesLoaded();
    m_shownCount = count;
    // Rows already shown keep their cards (pages only ever add rows); the others take theirs.
    for (int i = unchanged; i < m_strips.size(); ++i) {
        if (RowStrip *s = m_strips.at(i))
            fillStrip(s, i);
    }
    if (m_emptyLabel) {
        m_emptyLabel->setVisible(count == 0);
        m_emptyLabel->setGeometry(m_scroll->viewport()->rect());
    }
    layoutRows();
    // Every build of a row may preselect (the first built while nothing is selected does).
    for (int i = 0; m_controller->options().rowPreselect && i < qMin(count, int(m_rows.size())); ++i) {
        if (m_rows.at(i))
            m_controller->rowBuilt(i);
    }
    applySelection();
    if (m_pendingFocus >= 0 && m_pendingFocus < count) {
        const int pending = std::exchange(m_pendingFocus, -1);
        focusRow(pending);
    }
    tryAutofocus();
    Q_EMIT rowsSynced();
}

HomeSection *PosterRowBrowser::ensureRow(int index)
{
    if (index < 0 || index >= rowCount())
        return nullptr;
    if (index >= m_rows.size()) {
        m_rows.resize(index + 1, nullptr);
        m_strips.resize(index + 1, nullptr);
    }
    if (HomeSection *existing = m_rows.at(index))
        return existing;

    auto *row = new HomeSection(m_content);
    row->setObjectName(QStringLiteral("posterRow%1").arg(index));
    row->stripLayout()->setContentsMargins(0, 0, 0, 0);
    row->stripLayout()->setSpacing(0);
    // The strip fills the row's height; the row's own centring would leave it at its hint.
    row->stripLayout()->setAlignment(Qt::AlignLeft);
    RowStrip *strip = m_items->makeStrip(row->strip());
    if (strip->objectName().isEmpty())
        strip->setObjectName(QStringLiteral("posterStrip"));
    row->stripLayout()->addWidget(strip);
    strip->setSizes(m_w, m_cardWidth);
    fillStrip(strip, index);
    strip->onHover = [this, index](int column) { m_controller->pointerEntered(index, column); };
    strip->onClick = [this, index](int column) {
        if (m_controller->options().clearDetailOnClick)
            HomeCommon::clearMovieDetail(m_stores);
        m_controller->clicked(index, column);
    };
    row->onKey = [this, index](QKeyEvent *event) {
        if (event->isAutoRepeat() && m_controller->options().ignoreKeyRepeats)
            return false;
        return m_controller->keyPress(index, PosterRowController::keyOf(event->key(), event->modifiers()));
    };
    row->onFocusChange = [this, index, row] {
        if (!m_going)
            m_controller->rowFocusChanged(index, row->hasFocus());
    };
    row->setFixedHeight(rowTargetHeight(index));
    row->setHeight(rowTargetHeight(index), 0);
    strip->setEndHeight(rowTargetHeight(index));
    row->installEventFilter(this);
    row->show();
    m_rows[index] = row;
    m_strips[index] = strip;
    qCInfo(lcTavlion).noquote() << QStringLiteral("#pindex") + QString::number(index);
    m_controller->rowBuilt(index);
    return row;
}

void PosterRowBrowser::layoutRows()
{
    if (m_laying || m_going)
        return;
    m_laying = true;
    const int count = rowCount();
    const int width = qMax(0, m_scroll->viewport()->width() - kListInset);
    const int top = m_scroll->verticalScrollBar()->value();
    const int bottom = top + m_scroll->viewport()->height();
    // Rows are made when they come within one row of the visible part.
    const int reach = rowTargetHeight(-1);
    int y = 0;
    for (int i = 0; i < count; ++i) {
        HomeSection *row = i < m_rows.size() ? m_rows.at(i) : nullptr;
        const int h = row ? row->height() : rowTargetHeight(i);
        if (!row && y < bottom + reach && y + h > top - reach)
            row = ensureRow(i);
        if (row) {
            if (row->isHidden())
                row->show();
            // Rows half a screen away keep no pictures.
            const int screen = bottom - top;
            if ((y + h < top - screen / 2 || y > bottom + screen / 2) && rowStrip(i))
                rowStrip(i)->releasePictures();
            row->setGeometry(kListInset, y, width, row->height());
            if (RowStrip *s = rowStrip(i))
                s->setSizes(m_w, m_cardWidth);
        }
        y += h;
    }
    // Rows beyond a shorter list are hidden, except one that holds the focus: it keeps it,
    // empty, until the rows are back.
    for (int i = count; i < m_rows.size(); ++i) {
        HomeSection *row = m_rows.at(i);
        if (row && !row->hasFocus())
            row->hide();
    }
    m_content->setFixedSize(width + kListInset, y);
    m_laying = false;
}

void PosterRowBrowser::requestNextPage()
{
    m_items->nextPage();
}

void PosterRowBrowser::showRefresh()
{
    if (m_pull)
        m_pull->show();
}

void PosterRowBrowser::fillStrip(RowStrip *strip, int index)
{
    QStringList keys;
    if (index < m_controller->rowCount()) {
        for (const std::optional<qint64> &id : m_controller->rowIds().at(index))
            keys.append(m_controller->tileKey(index, id));
    }
    m_items->fill(strip, index, keys);
}

void PosterRowBrowser::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    readSizes();
    layoutRows();
    applySelection();
}

void PosterRowBrowser::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    readSizes();
    layoutRows();
    // After the navigator has given the page its first focus: the page is shown before that,
    // with the focus still on the page it covers (rows held from an earlier visit are there
    // already).
    QTimer::singleShot(0, this, [this] { tryAutofocus(true); });
}
