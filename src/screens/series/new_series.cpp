#include "screens/series/new_series.h"

#include "provider/app_stores.h"
#include "provider/movie_provider.h"

namespace {

PosterRowSource allSeries(AppStores &stores)
{
    MovieProvider *store = &stores.get<MovieProvider>();
    PosterRowSource source;
    source.store = store;
    source.firstPage = [store] { return store->getAllSeries(); };
    // The tab's own list, even when a listing of all series was opened above it meanwhile.
    source.nextPage = [store](const PosterRowSource::RowListPtr &list) { store->loadMoreSeries(list); };
    return source;
}

} // namespace

NewSeries::NewSeries(AppStores &stores, QWidget *parent)
    : PosterRowBrowser(stores, allSeries(stores), PosterRowBrowserOptions::seriesTab(), parent)
{
    setObjectName(QStringLiteral("NewSeries"));
}
