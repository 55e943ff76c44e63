#include "screens/home/new_home.h"

#include "app/app_stores.h"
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
#include "screens/live_tv/new_live_tv_dashboard.h"
#include "screens/movie/movie_detail.h"
#include "utils/log.h"
#include "utils/widgets/activation_keys.h"
#include "utils/widgets/shimmer.h"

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

QString idText(const std::optional<qint64> &id)
{
    return id ? QString::number(*id) : QStringLiteral("null");
}

bool isSeeMore(const MovieInfo &item)
{
    return !item.id && !item.title;
}

bool isSeeMore(const LiveTvModel &entry)
{
    return !entry.id && !entry.title;
}

QString pillStyle(bool selected)
{
    return selected ? QStringLiteral("QPushButton{background:#FEF102;color:black;border-radius:10px;"
                                     "padding:2px 12px;font-size:16px;}")
                    : QStringLiteral("QPushButton{background:#262730;color:white;border-radius:10px;"
                                     "padding:2px 12px;font-size:16px;}"
                                     "QPushButton:hover{color:#FEF102;}");
}

// Restyles a pill only when its highlight changes: a style sheet change re-polishes the widget.
void setPillSelected(QPushButton *pill, bool selected)
{
    const QVariant current = pill->property("pillSelected");
    if (current.isValid() && current.toBool() == selected)
        return;
    pill->setProperty("pillSelected", selected);
    pill->setStyleSheet(pillStyle(selected));
}

QPushButton *makePill(QWidget *parent)
{
    auto *pill = new QPushButton(QStringLiteral("See More >"), parent);
    pill->setFocusPolicy(Qt::NoFocus);
    pill->setCursor(Qt::PointingHandCursor);
    pill->setAttribute(Qt::WA_Hover);
    setPillSelected(pill, false);
    return pill;
}

QLabel *makeHeaderLabel(const QString &text, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    label->setStyleSheet(QStringLiteral("color:white;font-weight:600;"));
    return label;
}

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
    QVBoxLayout *column = frame.column;

    // Banner section: the premium label above the banner strip.
    m_premium = HomeCommon::addPremiumLabel(m_content, column);

    m_bannerSection = new HomeSection(m_content);
    m_bannerSection->setObjectName(QStringLiteral("bannerSection"));
    m_bannerSection->setFixedHeight(158);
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
    m_rowsLayout = new QVBoxLayout(rows);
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
    relayout();
    onAppChanged();
}

NewHome::~NewHome() = default;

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
    // Until new rows arrive the old ones stay.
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

void NewHome::buildBanners()
{
    for (HomeTile *t : m_bannerSection->strip()->findChildren<HomeTile *>(Qt::FindDirectChildrenOnly)) {
        m_tiles.removeAll(t);
        delete t;
    }
    m_bannerUrls.clear();
    const QList<BannerPict> &banners = m_app.banners();
    for (int i = 0; i < banners.size(); ++i) {
        const BannerPict &b = banners.at(i);
        m_bannerUrls << b.banner.value_or(QString()) + QLatin1Char('\n') + b.url.value_or(QString());
        auto *tile = new HomeTile(HomeTile::Kind::Banner, QStringLiteral("banners"),
                                  m_bannerSection->strip());
        tile->setObjectName(QStringLiteral("bannerTile"));
        tile->setProperty("index", i);
        tile->setPicture(b.banner.value_or(QString()));
        tile->onClick = [this, i] {
            m_currentRow = 1;
            m_currentColumn = i;
            applySelection();
            openBanner(i);
        };
        tile->onHover = [this, i] {
            m_currentColumn = i;
            if (m_currentRow != 1) {
                m_currentRow = 1;
                m_selectedKey = QStringLiteral("banners");
            }
            applySelection();
        };
        m_bannerSection->stripLayout()->addWidget(tile);
        m_tiles << tile;
    }
    if (m_currentColumn >= banners.size() && m_currentRow == 1)
        m_currentColumn = 0;
    m_bannerSection->jumpTo(m_app.homeScrollController().offset());
    relayout();
}

void NewHome::buildLive()
{
    for (HomeTile *t : m_liveSection->strip()->findChildren<HomeTile *>(Qt::FindDirectChildrenOnly)) {
        m_tiles.removeAll(t);
        delete t;
    }
    const QList<LiveTvModel> &list = m_live.homeLiveList();
    const bool empty = list.isEmpty();
    const bool hadFocus = m_liveSection->hasFocus();
    m_livePlaceholders->setVisible(empty);
    m_liveSection->setVisible(!empty);
    if (empty && hadFocus)
        m_bannerSection->setFocus(Qt::OtherFocusReason);
    if (m_liveColumn >= list.size())
        m_liveColumn = 0;
    for (int i = 0; i < list.size(); ++i) {
        const LiveTvModel &e = list.at(i);
        const bool more = isSeeMore(e);
        auto *tile = new HomeTile(more ? HomeTile::Kind::LiveSeeMore : HomeTile::Kind::Live,
                                  QStringLiteral("liveTv") + idText(e.id), m_liveSection->strip());
        tile->setObjectName(more ? QStringLiteral("liveSeeMoreTile") : QStringLiteral("liveTile"));
        tile->setProperty("index", i);
        tile->setPicture(e.logo.value_or(QString()));
        tile->setTexts(e.title.value_or(QString()), QString(), e.bannerText.value_or(QString()),
                       QString(), false);
        const QString key = tile->key();
        tile->onClick = [this, i, more, key] {
            setSelectedKey(key);
            if (more) {
                qCDebug(lcTavlion).noquote() << "#onFocusIndex" + key;
                openLiveDashboard();
            } else {
                openLiveTile(i);
            }
        };
        tile->onHover = [this, key] {
            m_currentRow = 2;
            setSelectedKey(key);
        };
        m_liveSection->stripLayout()->addWidget(tile);
        m_tiles << tile;
    }
    relayout();
}

void NewHome::buildRows()
{
    const QList<HomeMovieDataResponse> &rows = m_movies.homeRows();
    m_rowsPlaceholders->setVisible(rows.isEmpty());

    // The focused row, to give the focus back to the same place after the rebuild.
    int focusedRow = -1;
    for (int i = 0; i < m_rowSections.size(); ++i) {
        if (m_rowSections.at(i)->hasFocus())
            focusedRow = i;
    }
    m_rebuilding = true;
    if (focusedRow >= 0)
        m_bannerSection->setFocus(Qt::OtherFocusReason);
    for (QWidget *block : std::as_const(m_rowBlocks)) {
        for (HomeTile *t : block->findChildren<HomeTile *>())
            m_tiles.removeAll(t);
        delete block;
    }
    m_rowBlocks.clear();
    m_rowSections.clear();
    m_rowSeeMore.clear();

    for (int r = 0; r < rows.size(); ++r) {
        const HomeMovieDataResponse &row = rows.at(r);
        const QString title = row.title.value_or(QStringLiteral("null"));
        auto *block = new QWidget;
        block->setObjectName(QStringLiteral("homeRowBlock"));
        auto *bl = new QVBoxLayout(block);
        bl->setContentsMargins(0, 0, 0, 0);
        bl->setSpacing(2);
        auto *header = new QWidget(block);
        auto *hl = new QHBoxLayout(header);
        hl->setContentsMargins(14, 6, 16, 0);
        auto *label = makeHeaderLabel(row.title.value_or(QString()), header);
        label->setObjectName(QStringLiteral("rowTitle"));
        hl->addWidget(label);
        hl->addStretch();
        QPushButton *pill = makePill(header);
        pill->setObjectName(QStringLiteral("rowSeeMore"));
        pill->setProperty("key", title + QStringLiteral("ss"));
        pill->installEventFilter(this);
        connect(pill, &QPushButton::clicked, this, [this, r] { openSeeMore(r); });
        hl->addWidget(pill);
        bl->addWidget(header);

        auto *sec = new HomeSection(block);
        sec->setObjectName(QStringLiteral("homeRow"));
        sec->setProperty("rowIndex", r);
        sec->onKey = [this, r](QKeyEvent *e) { return rowKey(r, e); };
        sec->onFocusChange = [this, r] { rowFocus(r); };
        const QList<MovieInfo> items = row.data.value_or(QList<MovieInfo>());
        for (int c = 0; c < items.size(); ++c) {
            const MovieInfo &x = items.at(c);
            const bool more = isSeeMore(x);
            auto *tile = new HomeTile(more ? HomeTile::Kind::CardSeeMore : HomeTile::Kind::Card,
                                      title + idText(x.id), sec->strip());
            tile->setObjectName(more ? QStringLiteral("seeMoreTile") : QStringLiteral("titleCard"));
            tile->setProperty("index", c);
            tile->setPicture(x.poster.value_or(QString()));
            tile->setTexts(x.title.value_or(QString()), x.year.value_or(QString()),
                           x.resolution.value_or(QString()), x.rating.value_or(QString()),
                           x.isAdult.value_or(0) == 1);
            const QString key = tile->key();
            tile->onClick = [this, r, c, more] {
                if (more)
                    openSeeMore(r);
                else
                    openCard(r, c);
            };
            tile->onHover = [this, r, key] {
                m_currentRow = r + 3;
                setSelectedKey(key);
            };
            sec->stripLayout()->addWidget(tile);
            m_tiles << tile;
        }
        bl->addWidget(sec);
        m_rowsLayout->addWidget(block);
        m_rowBlocks << block;
        m_rowSections << sec;
        m_rowSeeMore << pill;
    }
    m_rebuilding = false;

    if (focusedRow >= 0) {
        // The same row when it is still there; otherwise the banners.
        if (focusedRow < m_rowSections.size()) {
            m_rebuilding = true;
            m_rowSections.at(focusedRow)->setFocus(Qt::OtherFocusReason);
            m_rebuilding = false;
            const int count = int(rows.at(focusedRow).data.value_or(QList<MovieInfo>()).size());
            if (m_currentColumn >= count)
                m_currentColumn = 0;
        } else {
            m_currentRow = 1;
            m_currentColumn = 0;
            m_selectedKey = QStringLiteral("banners");
            m_rememberedKey.clear();
        }
    } else if (m_currentRow >= 3 && m_currentRow - 3 >= m_rowSections.size()) {
        // The remembered row is gone: the page goes back to its banners.
        m_currentRow = 1;
        m_currentColumn = 0;
        m_rememberedKey.clear();
    }
    relayout();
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
    const QString shown = m_app.focusType() == FocusSelectType::SLIDER ? QString() : m_selectedKey;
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

// ---------------------------------------------------------------------------------------------
// Keys

namespace {
bool isKey(const QKeyEvent *e, int key)
{
    return e->key() == key && !(e->modifiers() & ~Qt::KeypadModifier);
}
} // namespace

bool NewHome::bannerKey(QKeyEvent *event)
{
    m_selectedKey = QStringLiteral("banners");
    m_currentRow = 1;
    const int n = int(m_app.banners().size());
    const qreal W = screenWidth();
    if (isKey(event, Qt::Key_Left)) {
        if (m_currentColumn > 0) {
            const int previous = m_currentColumn--;
            m_bannerSection->animateTo(previous == 1 ? 0 : qRound(0.45 * W), 300, QEasingCurve::OutCubic);
        } else {
            m_currentColumn = 0;
            applySelection();
            m_app.updateFocus(FocusSelectType::SLIDER, 1);
        }
        applySelection();
        return true;
    }
    if (isKey(event, Qt::Key_Right)) {
        if (m_currentColumn < n - 1) {
            ++m_currentColumn;
        } else {
            m_currentColumn = 0;
        }
        applySelection();
        // The selected banner stays in view: its left edge at most 0.45 W into the strip.
        int target = 0;
        if (m_currentColumn > 0) {
            const HomeTile *tile = nullptr;
            for (HomeTile *t : m_bannerSection->strip()->findChildren<HomeTile *>(Qt::FindDirectChildrenOnly)) {
                if (t->property("index").toInt() == m_currentColumn)
                    tile = t;
            }
            const int left = tile ? 12 + m_currentColumn * (qRound(0.3 * W) + 14) : 0;
            target = qMax(0, left - qRound(0.05 * W));
            m_bannerSection->strip()->adjustSize();
        }
        m_bannerSection->animateTo(target, 300, QEasingCurve::InCubic);
        return true;
    }
    if (ActivationKeys::isActivation(event)) {
        openBanner(m_currentColumn);
        return true;
    }
    if (isKey(event, Qt::Key_Down))
        return moveVertically(1, true);
    return false;
}

void NewHome::bannerFocus()
{
    if (m_rebuilding)
        return;
    m_currentRow = 1;
    m_currentColumn = 0;
    m_selectedKey = QStringLiteral("banners");
    m_bannerSection->animateTo(0, 300, QEasingCurve::InCubic);
    applySelection();
    // Like every other section: coming up from the live strip must not leave it out of view.
    if (m_bannerSection->hasFocus())
        followScroll();
}

QString NewHome::liveKeyAt(int index) const
{
    const QList<LiveTvModel> &list = m_live.homeLiveList();
    if (index < 0 || index >= list.size())
        return QStringLiteral("liveTv");
    return QStringLiteral("liveTv") + idText(list.at(index).id);
}

bool NewHome::liveKey(QKeyEvent *event)
{
    const int n = int(m_live.homeLiveList().size());
    m_currentRow = 2;
    m_selectedKey = liveKeyAt(0);
    if (m_app.tapEnter())
        m_app.updateTapEnter(false);
    if (n == 0)
        return false;
    m_liveColumn = qBound(0, m_liveColumn, n - 1);
    if (isKey(event, Qt::Key_Left)) {
        if (m_liveColumn > 0) {
            --m_liveColumn;
            m_selectedKey = liveKeyAt(m_liveColumn);
            liveScrollTo(m_liveColumn);
            m_rememberedKey = m_selectedKey;
            applySelection();
        } else {
            m_rememberedKey = m_selectedKey;
            applySelection();
            m_app.updateFocus(FocusSelectType::SLIDER, 2);
        }
        return true;
    }
    if (isKey(event, Qt::Key_Right)) {
        if (m_liveColumn < n - 1) {
            ++m_liveColumn;
            m_selectedKey = liveKeyAt(m_liveColumn);
            liveScrollTo(m_liveColumn);
        } else {
            m_liveColumn = 0;
            m_selectedKey = liveKeyAt(0);
            m_liveSection->animateTo(0, 300, QEasingCurve::InOutCubic);
        }
        applySelection();
        return true;
    }
    if (ActivationKeys::isActivation(event)) {
        m_app.updateTapEnter(true);
        m_selectedKey = liveKeyAt(m_liveColumn);
        m_rememberedKey = m_selectedKey;
        applySelection();
        // The last tile opens what it is: a group, or the live dashboard for See More.
        if (isSeeMore(m_live.homeLiveList().at(m_liveColumn)))
            openLiveDashboard();
        else
            openLiveTile(m_liveColumn);
        return true;
    }
    if (isKey(event, Qt::Key_Down))
        return moveVertically(2, true);
    if (isKey(event, Qt::Key_Up))
        return moveVertically(2, false);
    return false;
}

void NewHome::liveFocus()
{
    if (m_rebuilding)
        return;
    if (m_app.tapEnter()) {
        setSelectedKey(m_rememberedKey);
        return;
    }
    m_currentRow = 2;
    m_liveColumn = 0;
    m_selectedKey = liveKeyAt(0);
    m_liveSection->animateTo(0, 300, QEasingCurve::InCubic);
    applySelection();
    if (m_liveSection->hasFocus())
        followScroll();
}

void NewHome::liveScrollTo(int column)
{
    const int n = int(m_live.homeLiveList().size());
    const int max = m_liveSection->maximumOffset();
    const qreal W = screenWidth();
    if (column >= n - 1) {
        m_liveSection->animateTo(max, 300, QEasingCurve::InOutCubic);
        return;
    }
    // Keep the selected tile in view: its left edge a little in from the strip's left.
    const qreal tileW = W / 5.7 + 14;
    const int target = qBound(0, qRound(12 + column * tileW - W * 0.05), max);
    m_liveSection->animateTo(target, 300, QEasingCurve::InOutCubic);
}

QString NewHome::rowTitle(int row) const
{
    const auto &rows = m_movies.homeRows();
    if (row < 0 || row >= rows.size())
        return QStringLiteral("null");
    return rows.at(row).title.value_or(QStringLiteral("null"));
}

QString NewHome::cardKey(int row, int column) const
{
    const auto &rows = m_movies.homeRows();
    const QString title = rowTitle(row);
    if (row < 0 || row >= rows.size())
        return title;
    const QList<MovieInfo> items = rows.at(row).data.value_or(QList<MovieInfo>());
    if (column < 0 || column >= items.size())
        return title;
    return title + idText(items.at(column).id);
}

bool NewHome::rowKey(int row, QKeyEvent *event)
{
    const auto &rows = m_movies.homeRows();
    if (row < 0 || row >= rows.size())
        return false;
    const int m = int(rows.at(row).data ? rows.at(row).data->size() : 0);
    m_selectedKey = rowTitle(row);
    m_currentRow = row + 3;
    if (m_app.tapEnter())
        m_app.updateTapEnter(false);
    m_currentColumn = m > 0 ? qBound(0, m_currentColumn, m - 1) : 0;
    const bool lastRow = row == rows.size() - 1;

    if (isKey(event, Qt::Key_Left)) {
        if (m_currentColumn > 0) {
            --m_currentColumn;
            m_selectedKey = cardKey(row, m_currentColumn);
            centreCard(row, m_currentColumn);
            applySelection();
        } else {
            m_rememberedKey = cardKey(row, 0);
            m_selectedKey.clear();
            applySelection();
            m_app.updateFocus(FocusSelectType::SLIDER, row + 3);
        }
        return true;
    }
    if (isKey(event, Qt::Key_Right)) {
        if (m_currentColumn < m - 1) {
            ++m_currentColumn;
            m_selectedKey = cardKey(row, m_currentColumn);
            centreCard(row, m_currentColumn);
        } else {
            m_currentColumn = 0;
            m_selectedKey = cardKey(row, 0);
            m_rememberedKey = m_selectedKey;
            m_rowSections.at(row)->animateTo(0, 300, QEasingCurve::InCubic);
        }
        applySelection();
        return true;
    }
    if (ActivationKeys::isActivation(event)) {
        if (m == 0) {
            applySelection();
            return true;
        }
        m_app.updateTapEnter(true);
        m_selectedKey = cardKey(row, m_currentColumn);
        m_rememberedKey = m_selectedKey;
        applySelection();
        const MovieInfo &x = rows.at(row).data->at(m_currentColumn);
        if (isSeeMore(x))
            openSeeMore(row);
        else
            openCard(row, m_currentColumn);
        return true;
    }
    if (isKey(event, Qt::Key_Down)) {
        if (lastRow) {
            m_selectedKey = cardKey(row, m_currentColumn);
            centreCard(row, m_currentColumn);
            m_rememberedKey = m_selectedKey;
            applySelection();
            return true;
        }
        applySelection();
        return moveVertically(row + 3, true);
    }
    if (isKey(event, Qt::Key_Up)) {
        applySelection();
        return moveVertically(row + 3, false);
    }
    // Any other key: nothing stays highlighted until the next handled key or focus change.
    applySelection();
    return false;
}

void NewHome::rowFocus(int row)
{
    if (m_rebuilding || row < 0 || row >= m_rowSections.size())
        return;
    if (m_app.tapEnter()) {
        setSelectedKey(m_rememberedKey);
        return;
    }
    m_currentRow = row + 3;
    m_currentColumn = 0;
    m_selectedKey = cardKey(row, 0);
    m_rememberedKey = m_selectedKey;
    m_rowSections.at(row)->animateTo(0, 300, QEasingCurve::InCubic);
    applySelection();
    if (m_rowSections.at(row)->hasFocus())
        followScroll();
}

void NewHome::centreCard(int row, int column)
{
    if (row < 0 || row >= m_rowSections.size())
        return;
    HomeSection *sec = m_rowSections.at(row);
    const qreal W = screenWidth();
    const qreal c = W / 7.2 + 14; // a card and the gap after it
    const int target = qBound(0, qRound(12 + column * c - W / 2 + c / 2), sec->maximumOffset());
    sec->animateTo(target, 300, QEasingCurve::InOutCubic);
}

bool NewHome::moveVertically(int from, bool down)
{
    // The sections in reading order; the focus goes to the nearest one that exists.
    QList<HomeSection *> order{m_bannerSection};
    if (!m_live.homeLiveList().isEmpty())
        order << m_liveSection;
    order << m_rowSections;
    HomeSection *current = from == 1 ? m_bannerSection : from == 2 ? m_liveSection : section(from);
    const int at = int(order.indexOf(current));
    if (at < 0)
        return false;
    const int next = at + (down ? 1 : -1);
    if (next < 0 || next >= order.size())
        return false;
    focusSection(order.at(next));
    return true;
}

void NewHome::focusSection(HomeSection *target)
{
    if (target && !target->hasFocus())
        target->setFocus(Qt::OtherFocusReason);
}

void NewHome::followScroll()
{
    QScrollBar *bar = pageScrollBar();
    const int p = bar->value();
    const int M = bar->maximum();
    std::optional<int> target;
    if (m_previousRow < m_currentRow && m_currentRow != 1)
        target = qMin(p + 120, M);
    else if (m_currentRow < m_previousRow)
        target = m_currentRow == 1 ? 0 : qMax(p - 100, 0);
    m_previousRow = m_currentRow;

    // The selected section is always brought fully into view.
    HomeSection *sec = section(m_currentRow);
    if (sec) {
        const int top = sec->mapTo(m_content, QPoint(0, 0)).y() - 40;
        const int bottom = top + 40 + sec->height() + 8;
        const int view = m_pageScroll->viewport()->height();
        int t = target.value_or(p);
        if (bottom > t + view)
            t = bottom - view;
        if (top < t)
            t = top;
        t = qBound(0, t, M);
        if (t != p)
            target = t;
    }
    if (target)
        animatePage(*target);
}

void NewHome::animatePage(int target)
{
    QScrollBar *bar = pageScrollBar();
    if (m_pageAnimation)
        m_pageAnimation->stop();
    if (!isVisible() || bar->value() == target) {
        bar->setValue(target);
        return;
    }
    auto *animation = new QVariantAnimation(this);
    animation->setStartValue(bar->value());
    animation->setEndValue(target);
    animation->setDuration(300);
    animation->setEasingCurve(QEasingCurve::InOutCubic);
    connect(animation, &QVariantAnimation::valueChanged, bar,
            [bar](const QVariant &v) { bar->setValue(v.toInt()); });
    m_pageAnimation = animation;
    animation->start(QAbstractAnimation::DeleteWhenStopped);
}

// ---------------------------------------------------------------------------------------------
// Openers

void NewHome::push(QWidget *page)
{
    if (Navigator *navigator = Navigator::of(this))
        navigator->push(page);
    else
        delete page;
}

void NewHome::openBanner(int index)
{
    const QList<BannerPict> &banners = m_app.banners();
    if (index < 0 || index >= banners.size())
        return;
    const QString url = banners.at(index).url.value_or(QString());
    // Only web addresses go to the browser; anything else is ignored.
    if (Browser::isOpenable(url))
        Browser::open(url);
    else
        qCDebug(lcTavlion) << "Banner link ignored: not a web address";
}

void NewHome::openLiveTile(int index)
{
    const QList<LiveTvModel> &list = m_live.homeLiveList();
    if (index < 0 || index >= list.size())
        return;
    const LiveTvModel &e = list.at(index);
    m_live.clearLiveTvDetail();
    push(HomeOpeners::liveTvByGroup(m_stores, e.title.value_or(QString()), e.type.value_or(QString())));
}

void NewHome::openLiveDashboard()
{
    push(new NewLiveTvDashboard(m_stores, true));
}

void NewHome::openCard(int row, int column)
{
    const auto &rows = m_movies.homeRows();
    if (row < 0 || row >= rows.size() || !rows.at(row).data || column < 0
        || column >= rows.at(row).data->size())
        return;
    const MovieInfo &x = rows.at(row).data->at(column);
    m_currentRow = row + 3;
    m_currentColumn = column;
    push(HomeCommon::titlePage(m_stores, x));
}

void NewHome::openSeeMore(int row)
{
    const auto &rows = m_movies.homeRows();
    if (row < 0 || row >= rows.size())
        return;
    const HomeMovieDataResponse &r = rows.at(row);
    if (QWidget *page = HomeOpeners::seeMore(m_stores, r.type.value_or(QString()),
                                             r.keyword.value_or(QString()), rowTitle(row)))
        push(page);
}
