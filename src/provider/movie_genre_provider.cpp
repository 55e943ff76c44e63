/*
 * Serves the paged title listings of a tag, a category or a cast member. Each public getter asks
 * pageStep for the list and the page to load against one of four row-list fields. fetch then
 * builds the query and hands the list a sender that calls the matching NetworkCallController
 * method. When a page lands, the list calls back one of the update setters, and each of them only
 * notifies listeners. Tag and category listings page as guarded, cast listings as open.
 */
#include "provider/movie_genre_provider.h"

#include "provider/app_stores.h"

#include <QPointer>

namespace {

using F = RequestFields::Field;

constexpr F kTitles[] = {F::offset, F::isAdult, F::sKey};

const QString kMoviesByTag = QStringLiteral("genreMoviesByTag");
const QString kMoviesByCategory = QStringLiteral("genreMoviesByCategory");
const QString kSeriesByTag = QStringLiteral("genreSeriesByTag");
const QString kSeriesByCategory = QStringLiteral("genreSeriesByCategory");
const QString kCastMovies = QStringLiteral("castMovies");
const QString kCastSeries = QStringLiteral("castSeries");

// Builds a follow-up call: it carries the list the page holds and leaves isInitCall unset.
MovieGenreProvider::Call more(MovieGenreProvider::RowListPtr list)
{
    return MovieGenreProvider::Call{.list = std::move(list)};
}

} // namespace

MovieGenreProvider::MovieGenreProvider(AppStores &stores, QObject *parent)
    : Store(parent),
      m_stores(stores),
      m_fields(stores.config()),
      m_movieRows(RowList::create(Paging::guarded)),
      m_seriesRows(RowList::create(Paging::guarded)),
      m_castMovieRows(RowList::create(Paging::open)),
      m_castSeriesRows(RowList::create(Paging::open))
{
}

MovieGenreProvider::~MovieGenreProvider() = default;

bool MovieGenreProvider::getLugi() const
{
    return m_fields.getLugi();
}

void MovieGenreProvider::fetch(const char *operation, const PageStep<MovieInfo> &step, Send send,
                               const QString &argument, void (MovieGenreProvider::*applied)())
{
    // An empty page leaves the request unsent; the getter still returns step.list.
    if (!step.page)
        return;
    // The page index doubles as the query's offset.
    const auto query = m_fields.tryBuild(operation, kTitles, {.offset = *step.page});
    // tryBuild yields nothing when the query cannot be built, and then no request goes out.
    if (!query)
        return;
    step.list->fetch(
        *step.page, [&](ApiSuccess done) { (m_stores.network().*send)(argument, *query, std::move(done)); },
        [self = QPointer<MovieGenreProvider>(this), applied] {
            if (self)
                (self.data()->*applied)();
        });
}

MovieGenreProvider::RowListPtr MovieGenreProvider::getMoviesByTag(const QString &tag, const Call &call)
{
    const auto step = pageStep(m_movieRows, call, Paging::guarded, kMoviesByTag, tag);
    // Movie tag and category listings share m_movieRows. The listing name (kMoviesByTag or
    // kMoviesByCategory) together with the tag or id tells a follow-up which listing it continues.
    fetch("getMoviesByTag", step, &NetworkCallController::getMoviesByTag, tag, &MovieGenreProvider::updateMovie);
    return step.list;
}

MovieGenreProvider::RowListPtr MovieGenreProvider::getMoviesByCategoryId(const QString &categoryId, const Call &call)
{
    const auto step = pageStep(m_movieRows, call, Paging::guarded, kMoviesByCategory, categoryId);
    fetch("getMoviesByCategoryId", step, &NetworkCallController::getMoviesByCategoryId, categoryId,
          &MovieGenreProvider::updateMovie);
    return step.list;
}

MovieGenreProvider::RowListPtr MovieGenreProvider::getSeriesByTag(const QString &tag, const Call &call)
{
    const auto step = pageStep(m_seriesRows, call, Paging::guarded, kSeriesByTag, tag);
    fetch("getSeriesByTag", step, &NetworkCallController::getSeriesByTag, tag, &MovieGenreProvider::updateSeries);
    return step.list;
}

MovieGenreProvider::RowListPtr MovieGenreProvider::getSeriesByCategoryId(const QString &categoryId, const Call &call)
{
    const auto step = pageStep(m_seriesRows, call, Paging::guarded, kSeriesByCategory, categoryId);
    fetch("getSeriesByCategoryId", step, &NetworkCallController::getSeriesByCategoryId, categoryId,
          &MovieGenreProvider::updateSeries);
    return step.list;
}

MovieGenreProvider::RowListPtr MovieGenreProvider::getMoviesByCasts(const QString &castName, const Call &call)
{
    // Cast lists page as open, unlike the guarded tag and category lists.
    const auto step = pageStep(m_castMovieRows, call, Paging::open, kCastMovies, castName);
    fetch("getMoviesByCasts", step, &NetworkCallController::getMoviesByCasts, castName,
          &MovieGenreProvider::updateCastMovie);
    return step.list;
}

MovieGenreProvider::RowListPtr MovieGenreProvider::loadMoreGetMovieByCast(const QString &castName, RowListPtr list)
{
    // Wraps the list in a follow-up Call; the default empty pointer is passed on as it is.
    return getMoviesByCasts(castName, more(std::move(list)));
}

MovieGenreProvider::RowListPtr MovieGenreProvider::getSeriesByCasts(const QString &castName, const Call &call)
{
    const auto step = pageStep(m_castSeriesRows, call, Paging::open, kCastSeries, castName);
    fetch("getSeriesByCasts", step, &NetworkCallController::getSeriesByCasts, castName,
          &MovieGenreProvider::updateCastSeries);
    return step.list;
}

MovieGenreProvider::RowListPtr MovieGenreProvider::loadMoreGetSeriesByCast(const QString &castName, RowListPtr list)
{
    return getSeriesByCasts(castName, more(std::move(list)));
}

void MovieGenreProvider::resetMemberData()
{
    // Each field itself, not a copy, is passed to RowList::retire.
    for (RowListPtr *list : {&m_movieRows, &m_seriesRows, &m_castMovieRows, &m_castSeriesRows})
        RowList::retire(*list);
    notifyListeners();
}

void MovieGenreProvider::resetCastData()
{
    // The old lists are only released by these fields, so a page still holding one keeps its rows.
    // The new lists start in open paging, like the constructor's.
    m_castMovieRows = RowList::create(Paging::open);
    m_castSeriesRows = RowList::create(Paging::open);
    notifyListeners();
}

void MovieGenreProvider::updateMovie()
{
    // The four setters differ only so that fetch can be told which one applies a listing's reply;
    // each just notifies.
    notifyListeners();
}

void MovieGenreProvider::updateSeries()
{
    notifyListeners();
}

void MovieGenreProvider::updateCastMovie()
{
    notifyListeners();
}

void MovieGenreProvider::updateCastSeries()
{
    notifyListeners();
}
