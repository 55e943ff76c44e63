#include "screens/series/series_advance_search.h"

#include "provider/app_stores.h"
#include "provider/movie_provider.h"

namespace {

PosterRowSource allSeries(AppStores &stores)
{
    MovieProvider *store = &stores.get<MovieProvider>();
    PosterRowSource source;
    source.store = store;
    source.firstPage = [store] { return store->getAllSeries(); };
    source.nextPage = [store](const PosterRowSource::RowListPtr &list) { store->loadMoreSeries(list); };
    return source;
}

PosterRowBrowserOptions listingOptions()
{
    PosterRowBrowserOptions o =
        PosterRowBrowserOptions::pushed(QStringLiteral("Series"), PosterCardKind::Series, TitleOpener::Series);
    o.holdOnLastRow = false;
    o.backSelectLine = QStringLiteral("dpadbb");
    // Pages once the focus passes half the rows, as the movie twin does: asking on every
    // follow-scroll would ask twice for each move between rows.
    o.paging = PagingTrigger::PastHalf;
    return o;
}

} // namespace

SeriesAdvanceSearch::SeriesAdvanceSearch(AppStores &stores, ArgumentMap argumentMap, QWidget *parent)
    : PosterRowBrowser(stores, allSeries(stores), listingOptions(), parent)
    , m_argumentMap(std::move(argumentMap))
{
    setObjectName(QStringLiteral("SeriesAdvanceSearch"));
}
