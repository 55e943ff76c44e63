/*
 * Reads the cast subject from the arguments and turns it into two things: a paged movie source on
 * MovieGenreProvider and pushed-page options titled with the subject. Both are handed to
 * PosterRowBrowser.
 */
#include "screens/movie/movies_by_cast_ui.h"

#include "provider/app_stores.h"
#include "provider/movie_genre_provider.h"

namespace {

ListingSubject subjectOf(const ArgumentMap &arguments)
{
    return ListingSubject::read(arguments, ListingArguments::Cast, UntitledHeader::Key);
}

PosterRowSource rowsOf(AppStores &stores, const ListingSubject &subject)
{
    MovieGenreProvider &store = stores.get<MovieGenreProvider>();
    // The store's newest cast lists start empty; a cast listing still open below keeps its own.
    store.resetCastData();
    return pagedListing(store, subject, &MovieGenreProvider::getMoviesByCasts);
}

PosterRowBrowserOptions optionsOf(const ListingSubject &subject)
{
    PosterRowBrowserOptions o = PosterRowBrowserOptions::pushed(subject.title, PosterCardKind::Movie, TitleOpener::Movie);
    o.topFocusStop = true;
    o.clickSelection = ClickSelection::KeyOnly;
    return o;
}

} // namespace

// Delegates to the private constructor, so the arguments are parsed once and one subject feeds the
// source, the options and m_subject alike.
MoviesByCastUI::MoviesByCastUI(AppStores &stores, ArgumentMap argumentMap, QWidget *parent)
    : MoviesByCastUI(stores, argumentMap, subjectOf(argumentMap), parent)
{
}

// The base class is built from subject before it is moved into m_subject; members are initialised
// after the base, so the move comes last.
MoviesByCastUI::MoviesByCastUI(AppStores &stores, ArgumentMap argumentMap, ListingSubject subject, QWidget *parent)
    : PosterRowBrowser(stores, rowsOf(stores, subject), optionsOf(subject), parent)
    , m_argumentMap(std::move(argumentMap))
    , m_subject(std::move(subject))
{
    setObjectName(QStringLiteral("MoviesByCastUI"));
}
