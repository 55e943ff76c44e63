#include "screens/movie/movies.h"

#include "provider/app_stores.h"
#include "provider/movie_provider.h"

namespace {

PosterRowSource allMovies(AppStores &stores)
{
    MovieProvider *store = &stores.get<MovieProvider>();
    PosterRowSource source;
    source.store = store;
    source.firstPage = [store] { return store->getAllMovies(); };
    // The tab's own list, even when a listing of all movies was opened above it meanwhile.
    source.nextPage = [store](const PosterRowSource::RowListPtr &list) { store->loadMoreMovies(list); };
    return source;
}

} // namespace

Movies::Movies(AppStores &stores, QWidget *parent)
    : PosterRowBrowser(stores, allMovies(stores), PosterRowBrowserOptions::moviesTab(), parent)
{
    setObjectName(QStringLiteral("Movies"));
}
