#pragma once

#include "model/movie_info.h"
#include "network/network_call_controller.h"
#include "provider/paged_row_list.h"
#include "provider/request_fields.h"
#include "provider/store.h"

#include <QString>

class AppStores;

// The titles of one tag or category as the genre and tag detail listings show them, and the
// movies and series of one cast member; apart from MovieProvider's lists. Every request
// carries "offset", "is_adult" and "s_key", in this order, and no device.
//
// As in MovieProvider, each listing is a PagedRowList of its own: an initial call returns it
// and makes it the newest of its field; the page passes it back to its follow-up calls.
class MovieGenreProvider : public Store
{
    Q_OBJECT
public:
    using RowList = PagedRowList<MovieInfo>;
    using RowListPtr = std::shared_ptr<RowList>;
    using Call = PageCall<MovieInfo>;

    explicit MovieGenreProvider(AppStores &stores, QObject *parent = nullptr);
    ~MovieGenreProvider() override;

    // Every list, row and detail of the member who leaves; replies of theirs still on the way
    // land nowhere.
    void resetMemberData() override;

    const RowListPtr &movieRows() const { return m_movieRows; }
    const RowListPtr &seriesRows() const { return m_seriesRows; }
    const RowListPtr &castMovieRows() const { return m_castMovieRows; }
    const RowListPtr &castSeriesRows() const { return m_castSeriesRows; }
    bool hasMoreSeries() const { return m_seriesRows->hasMore(); }
    bool hasMoreMovies() const { return m_movieRows->hasMore(); }
    int movieOffset() const { return m_movieRows->pageIndex(); }
    int seriesOffset() const { return m_seriesRows->pageIndex(); }
    int castMovieOffset() const { return m_castMovieRows->pageIndex(); }
    int castSeriesOffset() const { return m_castSeriesRows->pageIndex(); }

    // Movies of a tag or a category, page by page like the series below.
    RowListPtr getMoviesByTag(const QString &tag, const Call &call = {.isInitCall = true});
    RowListPtr getMoviesByCategoryId(const QString &categoryId, const Call &call = {.isInitCall = true});
    // Series of a tag or a category, page by page.
    RowListPtr getSeriesByTag(const QString &tag, const Call &call);
    RowListPtr getSeriesByCategoryId(const QString &categoryId, const Call &call);

    // Titles of a cast member (the name goes into the path as one segment), page by page.
    RowListPtr getMoviesByCasts(const QString &castName, const Call &call);
    RowListPtr loadMoreGetMovieByCast(const QString &castName, RowListPtr list = {});
    RowListPtr getSeriesByCasts(const QString &castName, const Call &call);
    RowListPtr loadMoreGetSeriesByCast(const QString &castName, RowListPtr list = {});
    // New empty cast lists (a cast listing still open keeps its own); notifies.
    void resetCastData();

    // The adult-content switch; throws RequestFieldError when the stored value is not a flag.
    bool getLugi() const;

private:
    using Send = void (NetworkCallController::*)(const QString &, const QueryMap &, ApiSuccess);

    void fetch(const char *operation, const PageStep<MovieInfo> &step, Send send, const QString &argument,
               void (MovieGenreProvider::*applied)());

    // Setters the replies end in.
    void updateMovie();
    void updateSeries();
    void updateCastMovie();
    void updateCastSeries();

    AppStores &m_stores;
    RequestFields m_fields;

    RowListPtr m_movieRows;
    RowListPtr m_seriesRows;
    RowListPtr m_castMovieRows;
    RowListPtr m_castSeriesRows;
};
