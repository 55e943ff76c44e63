#include "screens/home/new_home.h"
#include "screens/home/new_home_parts.h"

#include "provider/app_stores.h"
#include "model/category_models.h"
#include "model/live_tv_model.h"
#include "model/movie_info.h"
#include "platform/browser.h"
#include "provider/app_provider.h"
#include "provider/live_tv_provider.h"
#include "provider/mov_details_provider.h"
#include "provider/movie_provider.h"
#include "routes/navigator.h"
#include "screens/home/home_common.h"
#include "screens/home/home_openers.h"
#include "screens/home/home_widgets.h"
#include "screens/home/tile_row_layout.h"
#include "screens/live_tv/new_live_tv_dashboard.h"
#include "screens/movie/movie_detail.h"
#include "utils/log.h"
#include "utils/widgets/focus_look.h"
#include "utils/widgets/activation_keys.h"
#include "utils/widgets/shimmer.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>
#include <QVBoxLayout>
#include <QVariantAnimation>

namespace {
const QColor kBackground(0x26, 0x27, 0x30);
} // namespace

NewHome::NewHome(AppStores &stores, QWidget *parent)
    : QWidget(parent)
    , m_stores(stores)
    , m_app(stores.get<AppProvider>())
    , m_live(stores.get<LiveTvProvider>())
    , m_movies(stores.get<MovieProvider>())
{
    setObjectName(QStringLiteral("NewHome"));
    const HomeCommon::PageFrame frame =
        HomeCommon::buildPage(this, QStringLiteral("homeScroll"), kBackground, 8);
    m_pageScroll = frame.scroll;
    m_content = frame.content;
    // The page grows and shrinks at its bottom while sections ease their heights; anchored at the
    // top left, only what comes into sight is painted, not the whole page on every frame.
    m_content->setAttribute(Qt::WA_StaticContents);
    QVBoxLayout *column = frame.column;

    // Banner section: the premium label above the banner strip.
    m_premium = HomeCommon::addPremiumLabel(m_content, column);

    m_bannerSection = new HomeSection(m_content);
    m_bannerSection->setObjectName(QStringLiteral("bannerSection"));
    m_bannerSection->setFixedHeight(158);
    m_bannerSection->setPlacesTiles(false);
    m_bannerSection->onKey = [this](QKeyEvent *e) { return bannerKey(e); };
    m_bannerSection->onFocusChange = [this] { bannerFocus(); };
    column->addWidget(m_bannerSection);
    ScrollController &bannerScroll = m_app.homeScrollController();
    connect(m_bannerSection->scrollBar(), &QScrollBar::valueChanged, &bannerScroll,
            &ScrollController::setOffset);

    // Live section.
    m_liveHeader = new QWidget(m_content);
    auto *liveHeader = new QHBoxLayout(m_liveHeader);
    liveHeader->setContentsMargins(14, 6, 16, 0);
    liveHeader->addWidget(makeHeaderLabel(QStringLiteral("Live TV"), m_liveHeader));
    liveHeader->addStretch();
    m_liveSeeMore = makePill(m_liveHeader);
    m_liveSeeMore->setObjectName(QStringLiteral("liveSeeMore"));
    m_liveSeeMore->installEventFilter(this);
    connect(m_liveSeeMore, &QPushButton::clicked, this, [this] { openLiveDashboard(); });
    liveHeader->addWidget(m_liveSeeMore);
    column->addWidget(m_liveHeader);

    // The placeholders of a list shimmer as one loading surface until its answer arrives.
    m_livePlaceholders = new Shimmer(m_content);
    m_livePlaceholders->setObjectName(QStringLiteral("livePlaceholders"));
    m_livePlaceholders->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    auto *lp = new QHBoxLayout(m_livePlaceholders);
    lp->setContentsMargins(12, 8, 12, 8);
    lp->setSpacing(14);
    lp->setAlignment(Qt::AlignLeft);
    for (int i = 0; i < 5; ++i)
        lp->addWidget(new HomeTile(HomeTile::Kind::Placeholder, QString(), m_livePlaceholders));
    column->addWidget(m_livePlaceholders);

    m_liveSection = new HomeSection(m_content);
    m_liveSection->setObjectName(QStringLiteral("liveSection"));
    m_liveSection->setPlacesTiles(false);
    m_liveSection->onKey = [this](QKeyEvent *e) { return liveKey(e); };
    m_liveSection->onFocusChange = [this] { liveFocus(); };
    column->addWidget(m_liveSection);

    // Rows section.
    m_rowsPlaceholders = new Shimmer(m_content);
    m_rowsPlaceholders->setObjectName(QStringLiteral("rowPlaceholders"));
    auto *rp = new QVBoxLayout(m_rowsPlaceholders);
    rp->setContentsMargins(0, 0, 0, 0);
    for (int r = 0; r < 3; ++r) {
        auto *header = new QWidget(m_rowsPlaceholders);
        auto *hl = new QHBoxLayout(header);
        hl->setContentsMargins(14, 6, 16, 0);
        hl->addWidget(makeHeaderLabel(QStringLiteral("name"), header));
        hl->addStretch();
        hl->addWidget(makePill(header));
        rp->addWidget(header);
        // Wider than the window: cut at its edge rather than widening the page.
        QScrollArea *clip = HomeCommon::bareScrollArea(m_rowsPlaceholders, QStringLiteral("placeholderStrip"));
        clip->setWidgetResizable(true);
        auto *strip = new QWidget;
        auto *sl = new QHBoxLayout(strip);
        sl->setContentsMargins(12, 4, 12, 4);
        sl->setSpacing(14);
        sl->setAlignment(Qt::AlignLeft);
        for (int i = 0; i < 8; ++i)
            sl->addWidget(new HomeTile(HomeTile::Kind::Placeholder, QString(), strip));
        clip->setWidget(strip);
        rp->addWidget(clip);
    }
    column->addWidget(m_rowsPlaceholders);

    auto *rows = new QWidget(m_content);
    // Opaque and anchored like the page: when the live strip above eases its height, the rows
    // move as one, their pixels with them.
    rows->setAutoFillBackground(true);
    rows->setAttribute(Qt::WA_StaticContents);
    m_rowsLayout = new RowColumnLayout(rows);
    m_rowsLayout->setContentsMargins(0, 0, 0, 0);
    m_rowsLayout->setSpacing(6);
    column->addWidget(rows);
    column->addStretch();

    connect(&m_app, &Store::changed, this, &NewHome::onAppChanged);
    connect(&m_live, &Store::changed, this, &NewHome::onLiveChanged);
    connect(&m_movies, &Store::changed, this, &NewHome::onRowsChanged);

    buildBanners();
    buildLive();
    buildRows();
    updatePremium();

    // Start: the three loads, none awaited. The side menu holds the keyboard focus when the
    // dashboard opens; the banners take it when the menu hands it over.
    m_app.getBanner();
    m_live.getLiveTvsListGroup();
    m_movies.getHomeNewestMovies();
    m_selectedKey = QStringLiteral("banners");
    // Nothing of the page is drawn highlighted while a control beside it (the side menu) holds
    // the focus: one highlight at a time, where the focus is.
    m_focusWatch = connect(qApp, &QApplication::focusChanged, this, [this](QWidget *old, QWidget *now) {
        if ((old && isAncestorOf(old)) || (now && isAncestorOf(now)) || old == this || now == this)
            applySelection();
    });
    relayout();
    onAppChanged();
}

NewHome::~NewHome()
{
    disconnect(m_focusWatch);
}

void NewHome::setClearMovieDetail(std::function<void()> clear)
{
    HomeCommon::setClearMovieDetail(std::move(clear));
}

QScrollBar *NewHome::pageScrollBar() const
{
    return m_pageScroll->verticalScrollBar();
}

HomeSection *NewHome::section(int number) const
{
    if (number == 1)
        return m_bannerSection;
    if (number == 2)
        return m_liveSection->isVisible() || !m_live.homeLiveList().isEmpty() ? m_liveSection : nullptr;
    const int r = number - 3;
    return r >= 0 && r < m_rowSections.size() ? m_rowSections.at(r) : nullptr;
}

int NewHome::screenWidth() const
{
    const QWidget *w = window();
    return qMax(320, w ? w->width() : width());
}

// ---------------------------------------------------------------------------------------------
// Store changes

void NewHome::onAppChanged()
{
    updatePremium();
    QStringList urls;
    for (const BannerPict &b : m_app.banners())
        urls << b.banner.value_or(QString()) + QLatin1Char('\n') + b.url.value_or(QString());
    if (urls != m_bannerUrls)
        buildBanners();

    const FocusSelectType type = m_app.focusType();
    if (type == FocusSelectType::UI && !m_uiPending) {
        // Acted on after the frame, and only while this page is the one shown: a tap on another
        // menu entry also sets UI while this page is being replaced.
        m_uiPending = true;
        QTimer::singleShot(0, this, [this] {
            m_uiPending = false;
            if (m_app.focusType() == FocusSelectType::UI && isVisible())
                takeFocusFromMenu();
        });
    } else if (type == FocusSelectType::SLIDER) {
        setSelectedKey(QString());
    }
}

void NewHome::takeFocusFromMenu()
{
    const FocusSelectType type = m_app.focusType();
    if (type == FocusSelectType::UI && !m_bannerSection->hasFocus() && m_rememberedKey.isEmpty()) {
        m_currentRow = 1;
        m_bannerSection->setFocus(Qt::OtherFocusReason);
        setSelectedKey(QStringLiteral("banners"));
        m_currentColumn = 0;
        animatePage(0);
        m_previousRow = 1;
        afterFrameIdle();
        qCDebug(lcTavlion) << "#carouselFocsu true";
    } else if (type == FocusSelectType::UI && !m_rememberedKey.isEmpty()) {
        if (m_idlePending)
            return;
        const QString remembered = m_rememberedKey;
        m_currentColumn = 0;
        HomeSection *target = nullptr;
        if (m_currentRow == 2 && m_app.leftIndex() == 2) {
            target = section(2);
        } else if (m_currentRow != 1) {
            target = section(m_currentRow < 3 ? 3 : m_currentRow);
        } else if (m_app.leftIndex() == 1) {
            target = m_bannerSection;
        } else {
            target = section(3);
        }
        // A section that is gone (fewer rows after a refresh, no live list): the banners.
        if (!target)
            target = m_bannerSection;
        focusSection(target);
        setSelectedKey(target == m_bannerSection ? QStringLiteral("banners") : remembered);
        afterFrameIdle();
    } else if (type == FocusSelectType::SLIDER) {
        setSelectedKey(QString());
    } else if (type == FocusSelectType::UI) {
        // The banners already hold the focus: only the hand-over is finished.
        if (m_rememberedKey.isEmpty() && m_bannerSection->hasFocus()) {
            m_currentRow = 1;
            m_selectedKey = QStringLiteral("banners");
        }
        afterFrameIdle();
    }
    applySelection();
}

void NewHome::afterFrameIdle()
{
    if (m_idlePending)
        return;
    m_idlePending = true;
    QTimer::singleShot(0, this, [this] {
        m_idlePending = false;
        if (m_app.focusType() == FocusSelectType::UI)
            m_app.updateFocus(FocusSelectType::IDLE);
    });
}

void NewHome::onLiveChanged()
{
    buildLive();
}

void NewHome::onRowsChanged()
{
    // Until new rows arrive the old ones stay. A change elsewhere in the store (a listing
    // opened above loading its own titles) leaves the rows and the focused one as they are.
    if (m_builtRows.isSharedWith(m_movies.homeRows()))
        return;
    buildRows();
}

void NewHome::updatePremium()
{
    QFont f = font();
    f.setBold(true);
    f.setPixelSize(15);
    m_premium->setFont(f);
    HomeCommon::showPremium(m_premium, m_app.profileData());
}

// ---------------------------------------------------------------------------------------------
// Layout

void NewHome::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    relayout();
}

void NewHome::relayout()
{
    const int W = screenWidth();
    const qreal w = W;
    QFont header = font();
    header.setPixelSize(qMax(13, qRound(0.011 * w)));
    header.setWeight(QFont::DemiBold);
    for (QLabel *l : m_content->findChildren<QLabel *>()) {
        if (l != m_premium)
            l->setFont(header);
    }

    for (HomeTile *t : m_livePlaceholders->findChildren<HomeTile *>())
        t->setFixedSize(qRound(w / 5.8), qRound(w / 8 * 0.8));
    for (HomeTile *t : m_rowsPlaceholders->findChildren<HomeTile *>())
        t->setFixedSize(qRound(w / 7.2), qRound(w / 7.2 * 1.3));
    for (QScrollArea *clip : m_rowsPlaceholders->findChildren<QScrollArea *>(QStringLiteral("placeholderStrip")))
        clip->setFixedHeight(qRound(w / 7.2 * 1.3) + 8);
    applySelection(false);
    for (HomeTile *t : std::as_const(m_tiles))
        t->layoutFor(W);
}

void NewHome::setSelectedKey(const QString &key)
{
    m_selectedKey = key;
    applySelection();
}

void NewHome::applySelection(bool animate)
{
    // Nothing is highlighted while the side menu holds the focus.
    QString shown = m_app.focusType() == FocusSelectType::SLIDER ? QString() : m_selectedKey;
    if (QWidget *focus = QApplication::focusWidget(); focus && focus != this && !isAncestorOf(focus) && isVisible()) {
        const Navigator *navigator = Navigator::of(this);
        if (navigator && navigator->entryOf(focus) == navigator->entryOf(this))
            shown.clear();
    }
    const bool bannersShown = shown == QLatin1String("banners") && m_currentRow == 1;
    const int W = screenWidth();
    for (HomeTile *t : std::as_const(m_tiles)) {
        bool selected;
        if (t->kind() == HomeTile::Kind::Banner)
            selected = bannersShown && t->property("index").toInt() == m_currentColumn;
        else
            selected = !shown.isEmpty() && t->key() == shown;
        if (selected != t->isSelected()) {
            t->layoutFor(W);
            t->setSelected(selected);
        }
        FocusLook::set(t, selected);
    }
    setPillSelected(m_liveSeeMore, shown == QLatin1String("livess"));
    for (QPushButton *pill : std::as_const(m_rowSeeMore))
        setPillSelected(pill, !shown.isEmpty() && pill->property("key").toString() == shown);
    // The sections grow while they hold the selection (eased, except when the window resizes).
    const qreal w = W;
    m_bannerSection->setHeight(bannersShown ? 158 : 140, animate ? 100 : 0);
    m_liveSection->setHeight(qRound(m_currentRow == 2 ? w / 6 * 0.9 + 30 : w / 7.1 * 0.84 + 30),
                             animate ? 200 : 0);
    for (int r = 0; r < m_rowSections.size(); ++r) {
        m_rowSections.at(r)->setHeight(qRound((m_currentRow == r + 3 ? w / 5.8 : w / 7.2) * 1.7) + 12,
                                       animate ? 200 : 0);
    }
}

bool NewHome::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::Enter) {
        if (watched == m_liveSeeMore)
            setSelectedKey(QStringLiteral("livess"));
        else if (auto *pill = qobject_cast<QPushButton *>(watched); pill && m_rowSeeMore.contains(pill))
            setSelectedKey(pill->property("key").toString());
    }
    return QWidget::eventFilter(watched, event);
}
