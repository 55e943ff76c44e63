#include "screens/series/series_by_collections.h"

#include "provider/app_stores.h"
#include "provider/movie_provider.h"

namespace {

ListingSubject subjectOf(const ArgumentMap &arguments)
{
    return ListingSubject::read(arguments, ListingArguments::Collection, UntitledHeader::Key);
}

// As the movie collections: page 0 from the collection, the later pages from the tag named like
// the title, into the listing's own list; the Series tab's list and flags are not this
// listing's.
PosterRowSource rowsOf(AppStores &stores, const ListingSubject &subject)
{
    return collectionListing(stores.get<MovieProvider>(), subject, &MovieProvider::getSeriesByCollections,
                             &MovieProvider::getSeriesByTag);
}

PosterRowBrowserOptions optionsOf(const ListingSubject &subject)
{
    PosterRowBrowserOptions o = PosterRowBrowserOptions::pushed(subject.title, PosterCardKind::Series, TitleOpener::Series);
    o.clickSelection = ClickSelection::Full;
    return o;
}

} // namespace

SeriesByCollections::SeriesByCollections(AppStores &stores, ArgumentMap argumentMap, QWidget *parent)
    : SeriesByCollections(stores, argumentMap, subjectOf(argumentMap), parent)
{
}

SeriesByCollections::SeriesByCollections(AppStores &stores, ArgumentMap argumentMap, ListingSubject subject,
                                         QWidget *parent)
    : PosterRowBrowser(stores, rowsOf(stores, subject), optionsOf(subject), parent)
    , m_argumentMap(std::move(argumentMap))
    , m_subject(std::move(subject))
{
    setObjectName(QStringLiteral("SeriesByCollections"));
}
