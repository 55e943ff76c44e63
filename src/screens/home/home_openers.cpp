/*
 * Builds the pages the home page opens, each created without a parent. withArguments copies the
 * same arguments that went to the constructor onto the page as dynamic properties. seeMore
 * dispatches on the row type: "movie" and "serie" open an advanced search with an empty keyword,
 * the tag and collection types open a listing with the row's keyword and title, and any other type
 * yields null, which the caller must check.
 */
#include "screens/home/home_openers.h"

#include "screens/gener/movies_by_collections.h"
#include "screens/gener/movies_by_tags.h"
#include "screens/gener/series_by_collections.h"
#include "screens/gener/series_by_tags.h"
#include "screens/live_tv/live_tv_by_group.h"
#include "screens/live_tv/live_tv_dashboard.h"
#include "screens/movie/movies_advanc_search.h"
#include "screens/series/serie_selection.h"
#include "screens/series/series_advance_search.h"

#include <QVariantMap>

namespace {

// Gives a page its arguments as properties as well, so any caller can read what it was opened with.
QWidget *withArguments(QWidget *page, const QVariantMap &arguments)
{
    // Each key, encoded as UTF-8, becomes a dynamic property name. A duplicate name overwrites the
    // earlier value.
    for (auto it = arguments.cbegin(); it != arguments.cend(); ++it)
        page->setProperty(it.key().toUtf8().constData(), it.value());
    return page;
}

// Listing must be constructible from (AppStores &, ArgumentMap). The "tag" and "title" pair is
// passed both to the constructor and to the properties.
template <typename Listing>
QWidget *listing(AppStores &stores, const QString &keyword, const QString &title)
{
    return withArguments(new Listing(stores, ArgumentMap{{QStringLiteral("tag"), keyword},
                                                         {QStringLiteral("title"), title}}),
                         {{QStringLiteral("tag"), keyword}, {QStringLiteral("title"), title}});
}

} // namespace

namespace HomeOpeners {

QWidget *serieSelection(AppStores &stores, const QString &seriesId)
{
    return withArguments(new SerieSelection(stores, seriesId), {{QStringLiteral("seriesId"), seriesId}});
}

QWidget *liveTvByGroup(AppStores &stores, const QString &groupTitle, const QString &groupType)
{
    return withArguments(new LiveTvByGroup(stores, groupTitle, groupType),
                         {{QStringLiteral("groupTitle"), groupTitle}, {QStringLiteral("groupType"), groupType}});
}

QWidget *seeMore(AppStores &stores, const QString &rowType, const QString &keyword,
                 const QString &title)
{
    // The whole catalogue of one kind; the row's keyword is not theirs, they always get none.
    if (rowType == QLatin1String("movie"))
        return withArguments(new MoviesAdvanceSearch(stores, ArgumentMap{{QStringLiteral("keyword"), QString()}}),
                             {{QStringLiteral("keyword"), QString()}});
    // Type matching is exact and case-sensitive, so "Serie" falls through to null.
    if (rowType == QLatin1String("serie"))
        return withArguments(new SeriesAdvanceSearch(stores, ArgumentMap{{QStringLiteral("keyword"), QString()}}),
                             {{QStringLiteral("keyword"), QString()}});
    if (rowType == QLatin1String("movie-tag"))
        return listing<MoviesByTags>(stores, keyword, title);
    if (rowType == QLatin1String("serie-tag"))
        return listing<SeriesByTags>(stores, keyword, title);
    if (rowType == QLatin1String("movie-collection"))
        return listing<MoviesByCollections>(stores, keyword, title);
    if (rowType == QLatin1String("serie-collection"))
        return listing<SeriesByCollections>(stores, keyword, title);
    return nullptr;
}

QWidget *liveTvDashboard(AppStores &stores, bool isFromHome)
{
    // The flag is stored as a bool QVariant under "isFromHome".
    return withArguments(new LiveTvDashboard(stores, isFromHome), {{QStringLiteral("isFromHome"), isFromHome}});
}

} // namespace HomeOpeners
