/*
 * Rebuilds the home page's three sections (banners, live strip and rows) from the store contents.
 * Each build first turns the fields it shows into a text fingerprint and returns early when that
 * matches the last build, so a notification about unrelated data keeps the widgets and the focus.
 * When a section is rebuilt, the focused key is read first. If that key belongs to the section,
 * the focus is parked on the live header, the widgets are replaced, the selection is reapplied,
 * and the focus is restored by key once the new tiles show. Every tile is wrapped by contain in a
 * remote-focus container that carries its activate and focus callbacks.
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

using namespace HomeParts;

// ---------------------------------------------------------------------------------------------
// Store changes and building

void Home::onMoviesChanged()
{
    // Both builds read the movie store, which holds the banners as well as the rows. Each one
    // returns early when its own fingerprint is unchanged.
    buildBanners();
    buildRows();
}

void Home::onLiveChanged()
{
    buildLive();
}

RemoteFocusContainer *Home::contain(ScaledTile *tile, std::function<void()> activate,
                                    std::function<void()> focus)
{
    // The tile becomes the container's child. Callers may rename the box afterwards, as the banner
    // pages do.
    auto *box = new RemoteFocusContainer(tile);
    box->setObjectName(tile->objectName() + QStringLiteral("Focus"));
    box->setOnActivate(std::move(activate));
    // The focus flag is ignored, and an empty focus callback is allowed.
    box->setOnFocus([focus = std::move(focus)](bool) {
        if (focus)
            focus();
    });
    return box;
}

void Home::buildBanners()
{
    const QList<BannerPict> &banners = m_movies.banners();
    QString built;
    // Each banner adds its picture and its link, one per line, so a change in either triggers a
    // rebuild.
    for (const BannerPict &b : banners)
        built += b.banner.value_or(QString()) + QLatin1Char('\n') + b.url.value_or(QString()) + QLatin1Char('\n');
    // The page count is compared as well, so a carousel whose page count differs from the list is
    // rebuilt even when the fingerprint matches.
    if (built == m_bannersBuilt && m_carousel->pageCount() == banners.size())
        return;
    m_bannersBuilt = built;
    const QString focused = focusedKey();
    // Only a focused banner needs its focus carried over; the other sections keep their widgets.
    const bool hadFocus = focused == kBannersKey;
    if (hadFocus)
        parkFocus();

    // The carousel creates pages by index through this factory. The factory reads the store list
    // when a page is made, and an index past its end gives a page with no picture.
    m_carousel->setPageFactory([this](int index) -> QWidget * {
        const QList<BannerPict> &list = m_movies.banners();
        const QString picture = index < list.size() ? list.at(index).banner.value_or(QString()) : QString();
        auto *tile = new BannerTile(kBannersKey, picture);
        tile->setObjectName(QStringLiteral("bannerTile"));
        tile->setProperty("bannerIndex", index);
        tile->setSelected(m_selectedKey == kBannersKey && index == m_bannerIndex);
        // A click and Select both open the link of the banner at this index.
        tile->onClick = [this, index] { openBanner(index); };
        RemoteFocusContainer *box = nullptr;
        box = contain(
            tile, [this, index] { openBanner(index); },
            [this, tile] {
                setSelectedKey(kBannersKey);
                // The banner the focus reached comes to the middle, where the selection shows.
                if (QWidget *page = tile->parentWidget())
                    m_carousel->animateToView(page);
            });
        box->setObjectName(QStringLiteral("bannerPage"));
        box->setProperty("bannerIndex", index);
        return box;
    });
    // A rebuild starts again from the first banner.
    m_bannerIndex = 0;
    m_carousel->setPageCount(int(banners.size()));
    applySelection();
    if (hadFocus)
        restoreFocus(focused);
}

void Home::buildLive()
{
    const QList<LiveTvModel> &list = m_live.homeLiveList();
    QList<const LiveTvModel *> items;
    QString built;
    for (const LiveTvModel &item : list) {
        // Entries without an id and a title are left out of both the fingerprint and the strip.
        if (isMarker(item))
            continue;
        // Pointers into the store's list, used only within this call.
        items << &item;
        built += HomeCommon::idText(item.id) + QLatin1Char('|') + item.title.value_or(QString()) + QLatin1Char('|')
                 + item.type.value_or(QString()) + QLatin1Char('|') + item.logo.value_or(QString())
                 + QLatin1Char('|') + item.bannerText.value_or(QString()) + QLatin1Char('|')
                 + item.leagueTitle.value_or(QString()) + item.homeTitle.value_or(QString())
                 + item.awayTitle.value_or(QString()) + item.homeLogo.value_or(QString())
                 + item.awayLogo.value_or(QString()) + item.matchDate.value_or(QString()) + QLatin1Char('\n');
    }
    // An empty fingerprint never matches, so a list with nothing to show always rebuilds and
    // resets the placeholder visibility.
    if (!built.isEmpty() && built == m_liveBuilt)
        return;
    m_liveBuilt = built;
    const QString focused = focusedKey();
    // All live tile keys start with kLivePrefix, so this tells whether the focus was inside the
    // strip.
    const bool hadFocus = focused.startsWith(kLivePrefix);
    if (hadFocus)
        parkFocus();

    QHBoxLayout *layout = stripLayout(m_liveStrip);
    // Every item is removed and its widget deleted; the trailing stretch has no widget.
    while (QLayoutItem *item = layout->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    // Emptiness is judged on the raw list, so a list made only of skipped entries shows the strip
    // with its see-more tile alone.
    const bool empty = list.isEmpty();
    m_livePlaceholders->setVisible(empty);
    m_liveStrip->setVisible(!empty);
    const int w = screenWidth();
    const int h = liveStripHeight(w);
    if (!empty) {
        for (int i = 0; i < items.size(); ++i) {
            // Copied, because the click and activate lambdas outlive this call.
            const LiveTvModel item = *items.at(i);
            const QString key = kLivePrefix + HomeCommon::idText(item.id);
            RemoteFocusContainer *box = nullptr;
            // Sport entries become match cards; every other entry becomes a channel tile.
            if (item.type.value_or(QString()) == QLatin1String("sport")) {
                auto *card = new MatchCard(key);
                card->setObjectName(QStringLiteral("matchCard"));
                card->setMatch(item);
                card->layoutFor(w, h);
                // A mouse click selects the card, centres it and opens the match. Select through
                // the container only opens it, and focusing a match card selects it without
                // scrolling.
                card->onClick = [this, key, i, item] {
                    setSelectedKey(key);
                    scrollLiveTo(i);
                    openMatch(item);
                };
                card->onHover = [this, key] { setSelectedKey(key); };
                box = contain(card, [this, item] { openMatch(item); }, [this, key] { setSelectedKey(key); });
            } else {
                auto *tile = new ChannelTile(key);
                tile->setObjectName(QStringLiteral("channelTile"));
                tile->setChannel(item.logo.value_or(QString()), item.title.value_or(QString()),
                                 item.bannerText.value_or(QString()));
                tile->layoutFor(w, h);
                tile->onClick = [this, item] { onTapLiveItem(item); };
                tile->onHover = [this, key] { setSelectedKey(key); };
                box = contain(
                    tile, [this, item] { onTapLiveItem(item); },
                    [this, key, i] {
                        setSelectedKey(key);
                        scrollLiveTo(i);
                    });
            }
            // The index property is the tile's position among the shown entries, the same number
            // its callbacks pass to scrollLiveTo.
            box->setProperty("index", i);
            layout->addWidget(box);
        }
        const QString key = kLivePrefix + kSeeMoreSuffix;
        auto *more = new SeeMoreTile(SeeMoreTile::Variant::Live, key);
        more->setObjectName(QStringLiteral("liveSeeMore"));
        more->layoutFor(w, h);
        more->onClick = [this] { openLiveDashboard(); };
        // The see-more tile follows the last entry. With 6 shown entries it gets index 6, and
        // focusing it centres position 6.
        const int last = int(items.size());
        RemoteFocusContainer *box = contain(
            more, [this] { openLiveDashboard(); },
            [this, key, last] {
                setSelectedKey(key);
                scrollLiveTo(last);
            });
        box->setProperty("index", last);
        layout->addWidget(box);
    }
    // The stretch keeps the tiles to the left when they do not fill the strip.
    layout->addStretch();
    m_liveStrip->widget()->adjustSize();
    applySelection();
    if (hadFocus)
        restoreFocus(focused);
}

void Home::buildRows()
{
    const QList<HomeMovieDataResponse> &rows = m_movies.homeRows();
    QString built;
    for (const HomeMovieDataResponse &row : rows) {
        built += row.title.value_or(QStringLiteral("null")) + QLatin1Char('|') + row.type.value_or(QString())
                 + QLatin1Char('|') + row.keyword.value_or(QString()) + QLatin1Char(':');
        for (const MovieInfo &x : row.data.value_or(QList<MovieInfo>())) {
            built += HomeCommon::idText(x.id) + QLatin1Char('/') + x.title.value_or(QString()) + QLatin1Char('/')
                     + x.poster.value_or(QString()) + QLatin1Char('/') + x.year.value_or(QString())
                     + QLatin1Char('/') + x.rating.value_or(QString()) + QLatin1Char('/')
                     + x.resolution.value_or(QString()) + QLatin1Char('/') + x.type.value_or(QString())
                     + QString::number(x.isAdult.value_or(0)) + QLatin1Char(',');
        }
        built += QLatin1Char('\n');
    }
    // The first call always builds, even though its empty fingerprint equals the initial empty
    // string, so the placeholder visibility is set at least once.
    if (m_rowsEverBuilt && built == m_rowsBuilt)
        return;
    m_rowsEverBuilt = true;
    m_rowsBuilt = built;
    const QString focused = focusedKey();
    // The focus was in a row when its key is none of the banner, live tile or live header keys.
    const bool hadFocus = !focused.isEmpty() && !focused.startsWith(kLivePrefix) && focused != kBannersKey
                          && focused != QLatin1String("liveTvs");
    if (hadFocus)
        parkFocus();

    while (QLayoutItem *item = m_rowsLayout->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    m_rowPlaceholders->setVisible(rows.isEmpty());
    const int w = screenWidth();
    for (int r = 0; r < rows.size(); ++r) {
        const HomeMovieDataResponse &row = rows.at(r);
        // A missing title becomes the text null in the keys, while the row label shows an empty
        // title.
        const QString title = row.title.value_or(QStringLiteral("null"));
        auto *block = new QWidget;
        block->setObjectName(QStringLiteral("homeRow"));
        block->setProperty("rowIndex", r);
        auto *column = new QVBoxLayout(block);
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(2);
        auto *label = new QLabel(row.title.value_or(QString()), block);
        label->setObjectName(QStringLiteral("rowTitle"));
        label->setStyleSheet(QStringLiteral("color:white;"));
        label->setContentsMargins(16, 4, 0, 0);
        label->setFont(headerFont(w));
        column->addWidget(label);

        QScrollArea *strip = makeStrip(block, QStringLiteral("rowStrip"));
        strip->setFixedHeight(rowStripHeight(w));
        QHBoxLayout *layout = stripLayout(strip);
        layout->setContentsMargins(10, 0, 0, 0);
        int index = 0;
        for (const MovieInfo &x : row.data.value_or(QList<MovieInfo>())) {
            if (isMarker(x))
                continue;
            // Card keys combine the row title and the entry id, so the same entry in rows with
            // different titles has a different key in each.
            const QString key = title + HomeCommon::idText(x.id);
            auto *card = new PosterCard(key);
            card->setObjectName(QStringLiteral("posterCard"));
            card->setTitle(x.poster.value_or(QString()), x.title.value_or(QString()), x.year.value_or(QString()),
                           x.resolution.value_or(QString()), x.rating.value_or(QString()),
                           x.isAdult.value_or(0) == 1);
            card->layoutFor(w);
            card->onClick = [this, x] { onClickMoviesItem(x); };
            card->onHover = [this, key] { setSelectedKey(key); };
            RemoteFocusContainer *box =
                contain(card, [this, x] { onClickMoviesItem(x); }, [this, key] { setSelectedKey(key); });
            // Indexes count only the cards shown. A row of 10 entries with 2 skipped numbers its
            // cards 0 to 7 and its see-more tile 8.
            box->setProperty("index", index++);
            layout->addWidget(box);
        }
        const QString key = title + kSeeMoreSuffix;
        auto *more = new SeeMoreTile(SeeMoreTile::Variant::Row, key);
        more->setObjectName(QStringLiteral("rowSeeMore"));
        more->layoutFor(w, rowStripHeight(w));
        // The row is captured by value, so its type, keyword and title reach the see-more page.
        more->onClick = [this, row] { onClickDynamicListMore(row); };
        RemoteFocusContainer *box =
            contain(more, [this, row] { onClickDynamicListMore(row); }, [this, key] { setSelectedKey(key); });
        box->setProperty("index", index);
        layout->addWidget(box);
        layout->addStretch();
        column->addWidget(strip);
        m_rowsLayout->addWidget(block);
    }
    // The current key is applied to the new tiles, so a selected card is highlighted again after
    // the rebuild.
    applySelection();
    if (hadFocus)
        restoreFocus(focused);
}

