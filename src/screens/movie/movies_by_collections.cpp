#include "screens/movie/movies_by_collections.h"

#include "provider/app_stores.h"
#include "provider/movie_provider.h"

namespace {

ListingSubject subjectOf(const ArgumentMap &arguments)
{
    return ListingSubject::read(arguments, ListingArguments::Collection, UntitledHeader::Key);
}

// Page 0 from the collection, the later pages from the tag named like the title, all into the
// listing's own list. The search page's results are not this listing's: they stay as they are.
PosterRowSource rowsOf(AppStores &stores, const ListingSubject &subject)
{
    return collectionListing(stores.get<MovieProvider>(), subject, &MovieProvider::getMoviesByCollections,
                             &MovieProvider::getMoviesByTag);
}

PosterRowBrowserOptions optionsOf(const ListingSubject &subject)
{
    PosterRowBrowserOptions o = PosterRowBrowserOptions::pushed(subject.title, PosterCardKind::Movie, TitleOpener::Movie);
    o.topFocusStop = true;
    return o;
}

} // namespace

MoviesByCollections::MoviesByCollections(AppStores &stores, ArgumentMap argumentMap, QWidget *parent)
    : MoviesByCollections(stores, argumentMap, subjectOf(argumentMap), parent)
{
}

MoviesByCollections::MoviesByCollections(AppStores &stores, ArgumentMap argumentMap, ListingSubject subject,
                                         QWidget *parent)
    : PosterRowBrowser(stores, rowsOf(stores, subject), optionsOf(subject), parent)
    , m_argumentMap(std::move(argumentMap))
    , m_subject(std::move(subject))
{
    setObjectName(QStringLiteral("MoviesByCollections"));
}
