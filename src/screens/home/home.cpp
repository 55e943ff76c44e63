/*
 * Builds the home page widget: a scrolling column with the premium label, the banner carousel, a
 * Live TV header with a horizontal live strip, and a box of server rows. Shimmer placeholders
 * stand in for the live strip and the rows while they are empty. The constructor connects each
 * store's change signal to its build methods, builds once from what the stores already hold, then
 * starts the loads. relayout sizes everything from the window width and only does work when that
 * width changes. Selection is one string key compared against each tile's key. Keyboard focus is
 * tracked apart from it and can be parked on the live header, then restored by key after a section
 * is rebuilt.
 */
#include "screens/home/home.h"

#include "provider/app_stores.h"
#include "model/category_models.h"
#include "model/live_tv_model.h"
#include "model/movie_info.h"
#include "platform/browser.h"
#include "provider/app_provider.h"
#include "provider/live_tv_provider.h"
#include "provider/movie_provider.h"
#include "provider/series_detail_provider.h"
#include "routes/navigator.h"
#include "screens/home/banner_carousel.h"
#include "screens/home/home_common.h"
#include "screens/home/home_openers.h"
#include "screens/home/home_parts.h"
#include "screens/home/match_card.h"
#include "utils/widgets/pull_to_refresh.h"
#include "screens/home/scaled_tile.h"
#include "screens/live_tv/player_selection.h"
#include "utils/app_colors.h"
#include "utils/log.h"
#include "utils/scroll_behavior.h"
#include "utils/theme.h"
#include "utils/widgets/directional_focus.h"
#include "utils/widgets/remote_focus_container.h"
#include "utils/widgets/shimmer.h"

#include <QApplication>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>
#include <QVBoxLayout>
#include <QVariantAnimation>

namespace HomeParts {

// The builders skip entries that have neither an id nor a title; an entry with either one is
// shown.
bool isMarker(const MovieInfo &item)
{
    return !item.id && !item.title;
}

bool isMarker(const LiveTvModel &item)
{
    return !item.id && !item.title;
}

// The strip is a scroll area with a resizable content widget holding a zero-spaced row layout
// pinned to the left and top, so a short strip leaves its free space on the right. stripLayout
// relies on this structure.
QScrollArea *makeStrip(QWidget *parent, const QString &name)
{
    QScrollArea *strip = HomeCommon::bareScrollArea(parent, name);
    strip->setWidgetResizable(true);
    auto *content = new QWidget;
    content->setAutoFillBackground(false);
    auto *layout = new QHBoxLayout(content);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    strip->setWidget(content);
    MyCustomScrollBehavior::apply(strip);
    return strip;
}

// Precondition: strip came from makeStrip. The cast is unchecked, so any other scroll area breaks
// it.
QHBoxLayout *stripLayout(QScrollArea *strip)
{
    return static_cast<QHBoxLayout *>(strip->widget()->layout());
}

// Header text grows with the width but never drops below 13 px. w=1920 gives round(21.12)=21,
// while w=1000 gives 11, which is raised to 13.
QFont headerFont(int w)
{
    QFont f = Themes::current().textTheme.titleSmall.font;
    f.setPixelSize(qMax(13, qRound(0.011 * w)));
    return f;
}

// Takes the taller of two candidates. At w=1920 they are round(229.9)=230 and 192+24=216, giving
// 230. At w=320 they are 38 and 32+24=56, giving 56, so the second term wins on narrow windows.
int liveStripHeight(int w)
{
    return qMax(qRound(w / 7.1 * 0.85), qRound(w / 8.0 * 0.8) + 24);
}

// w=1920 gives round(266.67*1.7)=453.
int rowStripHeight(int w)
{
    return qRound(w / 7.2 * 1.7);
}

// The shimmer boxes get no size here; relayout sizes them from the width. It finds row tiles by
// their placeholderTile name, so the header title and pill keep their fixed sizes.
QWidget *placeholderRow(QWidget *parent, int tiles, bool withHeader)
{
    auto *row = new QWidget(parent);
    auto *column = new QVBoxLayout(row);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(6);
    if (withHeader) {
        auto *header = new QHBoxLayout;
        header->setContentsMargins(16, 4, 16, 0);
        auto *title = new ShimmerBox(ShimmerBox::Shape::TextLine, 8, row);
        title->setObjectName(QStringLiteral("placeholderTitle"));
        title->setFixedSize(140, 16);
        header->addWidget(title);
        header->addStretch();
        auto *pill = new ShimmerBox(ShimmerBox::Shape::Rectangle, 10, row);
        pill->setObjectName(QStringLiteral("placeholderPill"));
        pill->setFixedSize(90, 20);
        header->addWidget(pill);
        column->addLayout(header);
    }
    // The tiles past the right edge are cut off rather than widening the page; the strip does
    // not scroll.
    QScrollArea *clip = HomeCommon::bareScrollArea(row, QStringLiteral("placeholderClip"));
    auto *strip = new QWidget;
    strip->setAutoFillBackground(false);
    auto *tilesRow = new QHBoxLayout(strip);
    // SetFixedSize makes the strip widget exactly as wide as its tiles, so the clip area cuts them
    // off instead of squeezing them.
    tilesRow->setSizeConstraint(QLayout::SetFixedSize);
    tilesRow->setContentsMargins(10, 0, 0, 0);
    tilesRow->setSpacing(12);
    for (int i = 0; i < tiles; ++i) {
        auto *box = new ShimmerBox(ShimmerBox::Shape::Rectangle, 8, strip);
        box->setObjectName(QStringLiteral("placeholderTile"));
        tilesRow->addWidget(box);
    }
    clip->setWidget(strip);
    column->addWidget(clip);
    return row;
}

} // namespace HomeParts

using namespace HomeParts;

// Sections are added in order: premium label, carousel, then a padded column with the live header,
// live placeholders, live strip, row placeholders and rows. The final stretch keeps them at the
// top when the content is short.
Home::Home(AppStores &stores, QWidget *parent)
    : QWidget(parent)
    , m_stores(stores)
    , m_app(stores.get<AppProvider>())
    , m_live(stores.get<LiveTvProvider>())
    , m_movies(stores.get<MovieProvider>())
    , m_appAlive(&m_app)
{
    setObjectName(QStringLiteral("Home"));
    DirectionalFocus::install(this);
    const HomeCommon::PageFrame frame =
        HomeCommon::buildPage(this, QStringLiteral("homePage"), AppColors::background, 6);
    m_page = frame.scroll;
    MyCustomScrollBehavior::apply(m_page);
    // Pulling the page down runs refresh, which asks the stores again; the change connections
    // below then rebuild the sections.
    m_pull = new PullToRefresh(m_page, [this] { refresh(); });
    QWidget *content = frame.content;
    QVBoxLayout *column = frame.column;

    // 1. The premium label.
    m_premium = HomeCommon::addPremiumLabel(content, column);
    m_premium->setFont(Themes::current().textTheme.displaySmall.font);

    // 2. The banner carousel.
    m_carousel = new BannerCarousel(content);
    // The carousel reports the page now shown, and the selection follows it, so the highlighted
    // banner is the one in view.
    connect(m_carousel, &BannerCarousel::pageChanged, this, [this](int index) {
        m_bannerIndex = index;
        applySelection();
    });
    column->addWidget(m_carousel);

    // 3. The live section and the rows, in a column padded by 5.
    auto *padded = new QVBoxLayout;
    padded->setContentsMargins(5, 5, 5, 5);
    padded->setSpacing(6);
    column->addLayout(padded);

    auto *headerRow = new QHBoxLayout;
    headerRow->setContentsMargins(16, 0, 0, 0);
    m_liveHeaderLabel = new QLabel(QStringLiteral("Live TV"));
    m_liveHeaderLabel->setStyleSheet(QStringLiteral("color:white;"));
    m_liveHeaderLabel->setCursor(Qt::PointingHandCursor);
    m_liveHeader = new RemoteFocusContainer(m_liveHeaderLabel, content);
    m_liveHeader->setObjectName(QStringLiteral("liveHeader"));
    m_liveHeader->setFixedHeight(24);
    // The remote's Select or Enter reaches the header through its container; mouse clicks reach it
    // through the event filter on the label.
    m_liveHeader->setOnActivate([this] { openLiveDashboard(); });
    m_liveHeader->setOnFocus([this](bool) { setSelectedKey(QStringLiteral("liveTvs")); });
    m_liveHeaderLabel->installEventFilter(this);
    headerRow->addWidget(m_liveHeader);
    headerRow->addStretch();
    padded->addLayout(headerRow);

    m_livePlaceholders = new Shimmer(content);
    m_livePlaceholders->setObjectName(QStringLiteral("livePlaceholders"));
    auto *lp = new QVBoxLayout(m_livePlaceholders);
    lp->setContentsMargins(0, 0, 0, 0);
    lp->addWidget(placeholderRow(m_livePlaceholders, 5, false));
    padded->addWidget(m_livePlaceholders);

    m_liveStrip = makeStrip(content, QStringLiteral("liveStrip"));
    padded->addWidget(m_liveStrip);

    m_rowPlaceholders = new Shimmer(content);
    m_rowPlaceholders->setObjectName(QStringLiteral("rowPlaceholders"));
    auto *rp = new QVBoxLayout(m_rowPlaceholders);
    rp->setContentsMargins(0, 0, 0, 0);
    rp->setSpacing(12);
    for (int i = 0; i < 3; ++i)
        rp->addWidget(placeholderRow(m_rowPlaceholders, 8, true));
    padded->addWidget(m_rowPlaceholders);

    m_rowsBox = new QWidget(content);
    m_rowsBox->setObjectName(QStringLiteral("homeRows"));
    m_rowsLayout = new QVBoxLayout(m_rowsBox);
    m_rowsLayout->setContentsMargins(0, 0, 0, 0);
    m_rowsLayout->setSpacing(6);
    padded->addWidget(m_rowsBox);
    column->addStretch();

    // Nothing has the focus inside the page until the arrows move it; the live header takes it
    // for the page, since the carousel is usually empty.
    setFocusProxy(m_liveHeader);

    // Profile changes only refresh the premium label. Movie store changes rebuild the banners and
    // rows, and live store changes rebuild the live strip.
    connect(&m_app, &Store::changed, this, [this] { HomeCommon::showPremium(m_premium, m_app.profileData()); });
    connect(&m_live, &Store::changed, this, &Home::onLiveChanged);
    connect(&m_movies, &Store::changed, this, &Home::onMoviesChanged);

    // Built once from the current store contents, so an empty store shows its placeholders until
    // its load arrives.
    HomeCommon::showPremium(m_premium, m_app.profileData());
    buildBanners();
    buildLive();
    buildRows();
    relayout();

    // The three loads, none awaited; the banners the account store loads are the newer home
    // page's and are not shown here.
    m_live.getLiveTvsListGroup();
    m_movies.getHomeNewestMovies();
    m_app.getBanner();
    m_selectedKey = QStringLiteral("header");
}

Home::~Home()
{
    // The focus goes back to the side menu, first row. Nothing of this page may react to it.
    if (m_appAlive) {
        // Disconnecting first keeps the premium-label lambda from running on a page that is being
        // destroyed, in case the focus updates make the store emit changed.
        disconnect(m_appAlive, nullptr, this, nullptr);
        m_appAlive->updateFocus(FocusSelectType::SLIDER, 0);
        m_appAlive->updateFocusEnter(FocusSelectType::SLIDER, 0);
    }
}

QScrollBar *Home::pageScrollBar() const
{
    return m_page->verticalScrollBar();
}

QScrollBar *Home::liveScrollBar() const
{
    return m_liveStrip->horizontalScrollBar();
}

int Home::screenWidth() const
{
    const QWidget *w = window();
    // Uses the top-level window's width rather than the page's own, and never less than 320, so
    // every fraction stays positive.
    return qMax(320, w ? w->width() : width());
}

// ---------------------------------------------------------------------------------------------
// Sizes

void Home::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // A resize of the page itself triggers relayout. Because relayout reads the window width, only
    // a change in that width does any work.
    relayout();
}

void Home::relayout()
{
    const int w = screenWidth();
    // The tile width is refreshed before the early return because scrollLiveTo reads it. w=1920
    // gives 336.84.
    m_tileWidth = w / 5.7;
    // If the width is unchanged, tiles built since the last layout were already sized by their
    // builders from this same width.
    if (w == m_laidOutWidth)
        return;
    m_laidOutWidth = w;
    // w=1920 gives round(533.33*0.47)=251.
    m_carousel->setFixedHeight(qRound(w / 3.6 * 0.47));
    m_liveHeaderLabel->setFont(headerFont(w));

    const int liveH = liveStripHeight(w);
    m_liveStrip->setFixedHeight(liveH);
    // Each live tile kind has its own layoutFor; any other ScaledTile kind in the strip is left as
    // it is.
    for (ScaledTile *t : m_liveStrip->findChildren<ScaledTile *>()) {
        if (auto *card = qobject_cast<MatchCard *>(t))
            card->layoutFor(w, liveH);
        else if (auto *tile = qobject_cast<ChannelTile *>(t))
            tile->layoutFor(w, liveH);
        else if (auto *more = qobject_cast<SeeMoreTile *>(t))
            more->layoutFor(w, liveH);
    }
    // Every shimmer box in the live placeholders is a tile, since that row has no header. At
    // w=1920 they are 313 by 192.
    for (ShimmerBox *box : m_livePlaceholders->findChildren<ShimmerBox *>())
        box->setFixedSize(qRound(w / 5.7 * 0.93), qRound(w / 8.0 * 0.8));
    for (QScrollArea *clip : m_livePlaceholders->findChildren<QScrollArea *>())
        clip->setFixedHeight(qRound(w / 8.0 * 0.8));
    // At w=1920 these tiles are 235 by 347.
    for (ShimmerBox *box : m_rowPlaceholders->findChildren<ShimmerBox *>(QStringLiteral("placeholderTile")))
        box->setFixedSize(qRound(w / 7.2 * 0.88), qRound(w / 7.2 * 1.3));
    for (QScrollArea *clip : m_rowPlaceholders->findChildren<QScrollArea *>())
        clip->setFixedHeight(qRound(w / 7.2 * 1.3));

    for (QScrollArea *strip : m_rowsBox->findChildren<QScrollArea *>(QStringLiteral("rowStrip")))
        strip->setFixedHeight(rowStripHeight(w));
    for (QLabel *label : m_rowsBox->findChildren<QLabel *>(QStringLiteral("rowTitle")))
        label->setFont(headerFont(w));
    for (PosterCard *card : m_rowsBox->findChildren<PosterCard *>())
        card->layoutFor(w);
    for (SeeMoreTile *more : m_rowsBox->findChildren<SeeMoreTile *>())
        more->layoutFor(w, rowStripHeight(w));
    // The strip content is resized to the new tile sizes so its scroll range matches them.
    m_liveStrip->widget()->adjustSize();
}

// ---------------------------------------------------------------------------------------------
// Selection and focus

void Home::setSelectedKey(const QString &key)
{
    // Repeating the current key does no work, so hover and focus callbacks can call this freely.
    if (key == m_selectedKey)
        return;
    m_selectedKey = key;
    applySelection();
}

void Home::applySelection()
{
    // All banner pages share one key, so the bannerIndex property tells them apart. A banner is
    // selected only while the banners key is selected and its index is the page shown.
    for (ScaledTile *tile : findChildren<ScaledTile *>()) {
        if (qobject_cast<BannerTile *>(tile))
            tile->setSelected(m_selectedKey == kBannersKey && tile->property("bannerIndex").toInt() == m_bannerIndex);
        else
            tile->setSelected(tile->key() == m_selectedKey);
    }
}

bool Home::eventFilter(QObject *watched, QEvent *event)
{
    // Only the live header label is watched. A press followed by a release outside the label does
    // not open the dashboard.
    if (watched == m_liveHeaderLabel) {
        if (event->type() == QEvent::Enter)
            setSelectedKey(QStringLiteral("liveTvs"));
        else if (event->type() == QEvent::MouseButtonRelease) {
            const auto *mouse = static_cast<QMouseEvent *>(event);
            if (mouse->button() == Qt::LeftButton && m_liveHeaderLabel->rect().contains(mouse->position().toPoint()))
                openLiveDashboard();
        }
    }
    // The event is always passed on, so the label still receives it.
    return QWidget::eventFilter(watched, event);
}

void Home::scrollLiveTo(int index)
{
    QScrollBar *bar = liveScrollBar();
    const qreal w = screenWidth();
    // Centres the tile at index in the window. With w=1920 and a tile width of 336.84, index 4
    // gives 1347.37-960+168.42, rounded to 556. Index 0 gives a negative offset, clamped to 0, and
    // offsets past the end are clamped to the scroll bar maximum.
    const int target = qBound(0, qRound(index * m_tileWidth - w / 2 + m_tileWidth / 2), bar->maximum());
    // Recorded before any animation, so liveScrollTarget reports the destination while the strip
    // is moving.
    m_liveTarget = target;
    // Stopping a running scroll also deletes it, so quick moves restart from the current offset
    // rather than stacking.
    if (m_liveAnimation)
        m_liveAnimation->stop();
    // A hidden page, or a strip already at the target, jumps there directly without animating.
    if (!isVisible() || bar->value() == target) {
        bar->setValue(target);
        return;
    }
    auto *animation = new QVariantAnimation(this);
    animation->setStartValue(bar->value());
    animation->setEndValue(target);
    animation->setDuration(300);
    animation->setEasingCurve(QEasingCurve::InOutCubic);
    connect(animation, &QVariantAnimation::valueChanged, bar, [bar](const QVariant &v) { bar->setValue(v.toInt()); });
    m_liveAnimation = animation;
    // The animation deletes itself when it stops, and the QPointer member then reads null.
    animation->start(QAbstractAnimation::DeleteWhenStopped);
}

QString Home::focusedKey() const
{
    QWidget *focus = QApplication::focusWidget();
    // Focus outside this page counts as no key.
    if (!focus || !isAncestorOf(focus))
        return {};
    if (focus == m_liveHeader || m_liveHeader->isAncestorOf(focus))
        return QStringLiteral("liveTvs");
    // Walks up from the focused widget to the first container that wraps a ScaledTile. A container
    // wrapping anything else is passed over and the climb continues.
    for (QWidget *w = focus; w && w != this; w = w->parentWidget()) {
        if (auto *box = qobject_cast<RemoteFocusContainer *>(w)) {
            if (auto *tile = qobject_cast<ScaledTile *>(box->child()))
                return tile->key();
        }
    }
    return {};
}

void Home::parkFocus()
{
    // The section is rebuilt under the focus: the header holds it meanwhile.
    m_liveHeader->setFocus(Qt::OtherFocusReason);
}

void Home::restoreFocus(const QString &key)
{
    // New views show after the event that built them; the focus follows once they are shown,
    // unless it has moved on from the header meanwhile.
    QTimer::singleShot(0, this, [this, key] {
        if (!m_liveHeader->hasFocus())
            return;
        // The first visible tile with the saved key gets the focus through its container. If none
        // matches, the header keeps it.
        for (ScaledTile *tile : findChildren<ScaledTile *>()) {
            if (tile->key() != key || !tile->isVisible())
                continue;
            if (auto *box = qobject_cast<RemoteFocusContainer *>(tile->parentWidget())) {
                box->setFocus(Qt::OtherFocusReason);
                return;
            }
        }
    });
}

// ---------------------------------------------------------------------------------------------
// Openers

void Home::push(QWidget *page)
{
    // push takes ownership of the page. A null page is ignored, and without a navigator above this
    // page the page is deleted.
    if (!page)
        return;
    if (Navigator *navigator = Navigator::of(this))
        navigator->push(page);
    else
        delete page;
}

void Home::onClickMoviesItem(const MovieInfo &item)
{
    // The series page opens in its loading state as well as the movie page.
    if (item.type.value_or(QString()) != QLatin1String("movie"))
        m_stores.get<SeriesDetailProvider>().updateSerieDetail(std::nullopt);
    push(HomeCommon::titlePage(m_stores, item));
}

void Home::onClickDynamicListMore(const HomeMovieDataResponse &row)
{
    // A missing title is passed on as the text null, the same fallback buildRows uses in row keys.
    push(HomeOpeners::seeMore(m_stores, row.type.value_or(QString()), row.keyword.value_or(QString()),
                              row.title.value_or(QStringLiteral("null"))));
}

void Home::onTapLiveItem(const LiveTvModel &item)
{
    // The previous channel's detail is cleared before the group page opens.
    m_live.clearLiveTvDetail();
    push(HomeOpeners::liveTvByGroup(m_stores, item.title.value_or(QString()), item.type.value_or(QString())));
}

void Home::openMatch(const LiveTvModel &item)
{
    // The live channel page starts without the previous channel's detail.
    m_live.clearLiveTvDetail();
    push(new PlayerSelection(m_stores, item));
}

void Home::openLiveDashboard()
{
    push(HomeOpeners::liveTvDashboard(m_stores, true));
}

void Home::openBanner(int index)
{
    const QList<BannerPict> &banners = m_movies.banners();
    // An index outside the current banner list does nothing.
    if (index < 0 || index >= banners.size())
        return;
    const QString url = banners.at(index).url.value_or(QString());
    // Only web addresses go to the browser.
    if (Browser::isOpenable(url))
        Browser::open(url);
    else
        qCDebug(lcTavlion) << "Banner link ignored: not a web address";
}

void Home::refresh()
{
    // None of the three reloads is awaited. The sections rebuild through the change connections
    // made in the constructor.
    m_movies.getHomeNewestMovies();
    m_app.getProfileFromDashboard(this);
    m_live.getLiveTvsListDashboard();
}
