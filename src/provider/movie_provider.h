#pragma once

#include "model/category_models.h"
#include "model/movie_info.h"
#include "network/network_call_controller.h"
#include "provider/paged_row_list.h"
#include "provider/request_fields.h"
#include "provider/store.h"

#include <QList>
#include <QString>

class AppStores;

// The catalogue rows of the application: all movies and series, titles of a tag, category or
// collection, the searches, the category, tag and collection lists, the home rows and the
// watch reports. Every operation returns at once; pages read the fields when changed() fires.
//
// Each listing is a PagedRowList of its own. An initial call returns the new list and makes it
// the newest of its field (`movieRows()` and the others); the page keeps it and passes it back
// in its follow-up calls, so a listing pushed above another never touches the lower one's rows.
class MovieProvider : public Store
{
    Q_OBJECT
public:
    using RowList = PagedRowList<MovieInfo>;
    using RowListPtr = std::shared_ptr<RowList>;
    using Call = PageCall<MovieInfo>;

    explicit MovieProvider(AppStores &stores, QObject *parent = nullptr);
    ~MovieProvider() override;

    // Every list, row and detail of the member who leaves; replies of theirs still on the way
    // land nowhere.
    void resetMemberData() override;

    // The newest listing of each kind.
    const RowListPtr &keywordSearchRows() const { return m_keywordSearchRows; }
    const RowListPtr &movieRows() const { return m_movieRows; }
    const RowListPtr &seriesCollectionRows() const { return m_seriesCollectionRows; }
    const RowListPtr &seriesRows() const { return m_seriesRows; }
    // Filled by no operation of this store; the older home page reads it.
    const QList<BannerPict> &banners() const { return m_banners; }
    // Replaces the banners and notifies. No reply fills them; whoever has banners for the older
    // home page hands them over here.
    void setBanners(QList<BannerPict> banners);
    const QList<HomeMovieDataResponse> &homeRows() const { return m_homeRows; }
    const QList<MovieCategory> &movieCategories() const { return m_movieCategories; }
    const QList<MovieCategory> &seriesCategories() const { return m_seriesCategories; }
    const QList<MovieCategory> &tags() const { return m_tags; }
    const QList<MovieCategory> &movieCollections() const { return m_movieCollections; }
    const QList<MovieCategory> &seriesCollections() const { return m_seriesCollections; }
    const QString &deviceId() const { return m_device.deviceId; }
    const QString &deviceName() const { return m_device.deviceName; }
    const QString &deviceOs() const { return m_device.deviceOs; }
    // Flags and page indexes of the newest movie and series listings.
    bool hasMoreMovies() const { return m_movieRows->hasMore(); }
    bool hasMoreSeries() const { return m_seriesRows->hasMore(); }
    int movieOffset() const { return m_movieRows->pageIndex(); }
    int seriesOffset() const { return m_seriesRows->pageIndex(); }

    // All movies and all series: pages until a reply says there is no next one.
    RowListPtr getAllMovies();
    RowListPtr loadMoreMovies(RowListPtr list = {});
    RowListPtr getAllSeries();
    RowListPtr loadMoreSeries(RowListPtr list = {});

    // Titles of a tag or a category (`categoryId` a whole number, or nothing is sent).
    RowListPtr getMoviesByTag(const QString &tag, const Call &call);
    RowListPtr getMoviesByCategoryId(const QString &categoryId, const Call &call);
    RowListPtr getSeriesByTag(const QString &tag, const Call &call);
    RowListPtr getSeriesByCategoryId(const QString &categoryId, const Call &call);

    // Titles of a collection. The collection endpoint serves page 0 only (it has no later-page
    // form, and a service that ignores "offset" there would repeat page 0); the later pages come
    // from the tag named `laterPagesTag` (the listing's title), into the same list. So the list
    // is opened as that tag's listing: follow-ups are getMoviesByTag / getSeriesByTag with
    // `laterPagesTag` and the list. Without a tag to ask the list ends after page 0.
    RowListPtr getMoviesByCollections(const QString &collection, const QString &laterPagesTag);
    RowListPtr getSeriesByCollections(const QString &collection, const QString &laterPagesTag);

    // Movie and series searches of the catalogue listings.
    RowListPtr searchMovies(const QString &keyword, const Call &call);
    RowListPtr loadMoreSearchMovies(const QString &keyword, RowListPtr list = {});
    RowListPtr searchSeries(const QString &keyword, const Call &call);
    RowListPtr loadMoreSearchSeries(const QString &keyword, RowListPtr list = {});

    // The keyword search of the search pages; an initial call notifies at once (empty rows).
    RowListPtr searchByJusKeyword(const QString &keyword, const Call &call);
    RowListPtr loadMoreKeywordSearch(const QString &keyword, RowListPtr list = {});
    // Empties the newest keyword rows and forgets its page in flight; notifies.
    void clearMovieList();

    // Index lists, replaced whole by each reply that carries them.
    void getCategories();
    void getSeriesCategories();
    void getAllTags();
    void getMovieCollections();
    void getSeriesCollections();

    void getHomeNewestMovies();

    // Reported once when playback of a link first starts; the reply is not read.
    void addWatchMovie(const QString &streamId);
    void addWatchSeries(const QString &streamId);

    // Notifies; the series listings call it before they open a series page.
    void updateSerieDetail();

    // The adult-content switch; throws RequestFieldError when the stored value is not a flag.
    bool getLugi() const;

private:
    using Send = void (NetworkCallController::*)(const QString &, const QueryMap &, ApiSuccess);
    using SendPlain = void (NetworkCallController::*)(const QueryMap &, ApiSuccess);

    void _callAllMovies(const RowListPtr &list, int page);
    void _callAllSeries(const RowListPtr &list, int page);
    // Sends `page` of `list` as one "offset", "is_adult", "s_key" request of `send` for `argument`.
    void fetchTitles(const char *operation, const RowListPtr &list, std::optional<int> page, Send send,
                     const QString &argument, std::function<void()> applied);
    void fetchSearch(const char *operation, const RowListPtr &list, std::optional<int> page, SendPlain send,
                     const QString &keyword, std::function<void()> applied);
    void fetchIndex(const char *operation, RequestFields::Fields fields, SendPlain send,
                    QList<MovieCategory> MovieProvider::*field);
    void sendWatchReport(const char *operation, bool series, const QString &streamId);
    // Runs `then` on this store when it still exists.
    std::function<void()> onThis(void (MovieProvider::*then)());

    // Setters the replies end in.
    void updateMoviesV2();
    void updateSeriesV2();
    void updateSeries();
    void updateMovie(const RowListPtr &list);
    void updateHomeNewestData(QList<HomeMovieDataResponse> rows);

    AppStores &m_stores;
    RequestFields m_fields;

    RowListPtr m_keywordSearchRows;
    RowListPtr m_movieRows;
    RowListPtr m_seriesCollectionRows;
    RowListPtr m_seriesRows;
    QList<BannerPict> m_banners;
    QList<HomeMovieDataResponse> m_homeRows;
    QList<MovieCategory> m_movieCategories;
    QList<MovieCategory> m_seriesCategories;
    DeviceFields m_device;
    QList<MovieCategory> m_tags;
    QList<MovieCategory> m_movieCollections;
    QList<MovieCategory> m_seriesCollections;
};
