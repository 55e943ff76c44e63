/*
 * Lists the movies of one tag or one category, read from the arguments, as a pushed page titled
 * with the subject. The subject's kind picks which MovieProvider query pages the rows.
 */
#include "screens/movie/movies_by_tags.h"

#include "provider/app_stores.h"
#include "provider/movie_provider.h"

namespace {

ListingSubject subjectOf(const ArgumentMap &arguments)
{
    return ListingSubject::read(arguments, ListingArguments::TagOrCategory, UntitledHeader::Key);
}

PosterRowSource rowsOf(AppStores &stores, const ListingSubject &subject)
{
    MovieProvider &store = stores.get<MovieProvider>();
    // A Category subject pages through getMoviesByCategoryId; every other kind pages through
    // getMoviesByTag.
    return pagedListing(store, subject,
                        subject.kind == ListingKind::Category ? &MovieProvider::getMoviesByCategoryId
                                                              : &MovieProvider::getMoviesByTag);
}

PosterRowBrowserOptions optionsOf(const ListingSubject &subject)
{
    PosterRowBrowserOptions o = PosterRowBrowserOptions::pushed(subject.title, PosterCardKind::Movie, TitleOpener::Movie);
    o.topFocusStop = true;
    o.nextPageOnFirstArrival = true;
    return o;
}

} // namespace

// Delegates so the subject is read once and the source, the options and the stored m_subject all
// agree.
MoviesByTags::MoviesByTags(AppStores &stores, ArgumentMap argumentMap, QWidget *parent)
    : MoviesByTags(stores, argumentMap, subjectOf(argumentMap), parent)
{
}

// subject is used for the base class first and only then moved into m_subject, because members are
// initialised after the base.
MoviesByTags::MoviesByTags(AppStores &stores, ArgumentMap argumentMap, ListingSubject subject, QWidget *parent)
    : PosterRowBrowser(stores, rowsOf(stores, subject), optionsOf(subject), parent)
    , m_argumentMap(std::move(argumentMap))
    , m_subject(std::move(subject))
{
    setObjectName(QStringLiteral("MoviesByTags"));
}
