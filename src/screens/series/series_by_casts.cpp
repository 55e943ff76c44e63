#include "screens/series/series_by_casts.h"

#include "provider/app_stores.h"
#include "provider/movie_genre_provider.h"
#include "screens/home/home_openers.h"

namespace {

ListingSubject subjectOf(const ArgumentMap &arguments)
{
    return ListingSubject::read(arguments, ListingArguments::Cast, UntitledHeader::Empty);
}

PosterRowSource rowsOf(AppStores &stores, const ListingSubject &subject)
{
    MovieGenreProvider &store = stores.get<MovieGenreProvider>();
    // The store's newest cast lists start empty; a cast listing still open below keeps its own.
    store.resetCastData();
    PosterRowSource source = pagedListing(store, subject, &MovieGenreProvider::getSeriesByCasts);
    // The series page opens straight away, without the series opener's store call.
    AppStores *s = &stores;
    source.openTitle = [s](const MovieInfo &item) {
        return HomeOpeners::serieSelection(*s, item.id ? QString::number(*item.id) : QString());
    };
    return source;
}

PosterRowBrowserOptions optionsOf(const ListingSubject &subject)
{
    // Movie cards, though the titles are series.
    PosterRowBrowserOptions o = PosterRowBrowserOptions::pushed(subject.title, PosterCardKind::Movie, TitleOpener::Series);
    o.clickSelection = ClickSelection::Full;
    return o;
}

} // namespace

SeriesByCasts::SeriesByCasts(AppStores &stores, ArgumentMap argumentMap, QWidget *parent)
    : SeriesByCasts(stores, argumentMap, subjectOf(argumentMap), parent)
{
}

SeriesByCasts::SeriesByCasts(AppStores &stores, ArgumentMap argumentMap, ListingSubject subject, QWidget *parent)
    : PosterRowBrowser(stores, rowsOf(stores, subject), optionsOf(subject), parent)
    , m_argumentMap(std::move(argumentMap))
    , m_subject(std::move(subject))
{
    setObjectName(QStringLiteral("SeriesByCasts"));
}
