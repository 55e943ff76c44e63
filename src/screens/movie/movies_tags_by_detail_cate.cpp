/*
 * Lists the movies behind a movie page's category chip, or a tag, as a pushed page titled with the
 * subject. Unlike MoviesByTags it pages through MovieGenreProvider, not MovieProvider, and logs
 * which kind of subject it got before the source is built.
 */
#include "screens/movie/movies_tags_by_detail_cate.h"

#include "provider/app_stores.h"
#include "provider/movie_genre_provider.h"
#include "utils/log.h"

namespace {

ListingSubject subjectOf(const ArgumentMap &arguments)
{
    return ListingSubject::read(arguments, ListingArguments::TagOrCategory, UntitledHeader::Key);
}

PosterRowSource rowsOf(AppStores &stores, const ListingSubject &subject)
{
    const bool byCategory = subject.kind == ListingKind::Category;
    // Logs one marker for each listing built, showing which of the two queries the subject chose.
    qCInfo(lcTavlion).noquote() << (byCategory ? QStringLiteral("#isCate") : QStringLiteral("#isTag"));
    MovieGenreProvider &store = stores.get<MovieGenreProvider>();
    // Category subjects page by category id; a tag, or any other kind, pages by tag.
    return pagedListing(store, subject,
                        byCategory ? &MovieGenreProvider::getMoviesByCategoryId : &MovieGenreProvider::getMoviesByTag);
}

PosterRowBrowserOptions optionsOf(const ListingSubject &subject)
{
    PosterRowBrowserOptions o = PosterRowBrowserOptions::pushed(subject.title, PosterCardKind::Movie, TitleOpener::Movie);
    o.topFocusStop = true;
    o.clickSelection = ClickSelection::KeyOnly;
    return o;
}

} // namespace

MoviesTagsByDetailCate::MoviesTagsByDetailCate(AppStores &stores, ArgumentMap argumentMap, QWidget *parent)
    : MoviesTagsByDetailCate(stores, argumentMap, subjectOf(argumentMap), parent)
{
}

// The subject read by the public constructor feeds the base class before it is moved into
// m_subject, so subject() later returns the value the rows were built from.
MoviesTagsByDetailCate::MoviesTagsByDetailCate(AppStores &stores, ArgumentMap argumentMap, ListingSubject subject,
                                               QWidget *parent)
    : PosterRowBrowser(stores, rowsOf(stores, subject), optionsOf(subject), parent)
    , m_argumentMap(std::move(argumentMap))
    , m_subject(std::move(subject))
{
    setObjectName(QStringLiteral("MoviesTagsByDetailCate"));
}
