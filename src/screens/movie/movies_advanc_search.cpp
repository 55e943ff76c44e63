#include "screens/movie/movies_advanc_search.h"

#include "provider/app_stores.h"
#include "provider/movie_provider.h"

namespace {

PosterRowSource allMovies(AppStores &stores)
{
    MovieProvider *store = &stores.get<MovieProvider>();
    PosterRowSource source;
    source.store = store;
    source.firstPage = [store] { return store->getAllMovies(); };
    // Its keyword is always empty, so the plain form of the list gives the same rows; unlike
    // the keyword form it stops once an answer says there is no further page.
    source.nextPage = [store](const PosterRowSource::RowListPtr &list) { store->loadMoreMovies(list); };
    return source;
}

PosterRowBrowserOptions listingOptions()
{
    PosterRowBrowserOptions o =
        PosterRowBrowserOptions::pushed(QStringLiteral("Movies"), PosterCardKind::Movie, TitleOpener::Movie);
    o.holdOnLastRow = false;
    o.backSelectLine = QStringLiteral("dpadbb");
    return o;
}

} // namespace

MoviesAdvanceSearch::MoviesAdvanceSearch(AppStores &stores, ArgumentMap argumentMap, QWidget *parent)
    : PosterRowBrowser(stores, allMovies(stores), listingOptions(), parent)
    , m_argumentMap(std::move(argumentMap))
{
    setObjectName(QStringLiteral("MoviesAdvanceSearch"));
}
