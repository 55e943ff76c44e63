/*
 * Holds the title lists behind the movie and series tabs, the searches, and the tag and collection
 * listings. It also holds the category, tag and collection indexes and the home rows. Paged
 * getters all follow one path: pageStep picks the list and page from a Call, and a fetch helper
 * builds the query from a field array. The list's own fetch then sends it through a
 * NetworkCallController method and later runs a callback that notifies listeners. Index fetches
 * and the home rows decode their replies here and replace whole fields. Each callback that touches
 * the provider first checks through QPointer that the provider still exists.
 */
#include "provider/movie_provider.h"

#include "provider/app_stores.h"
#include "model/json_reader.h"
#include "utils/log.h"

#include <QJsonObject>
#include <QPointer>

namespace {

using F = RequestFields::Field;

// Each operation's query, in the order the server expects it.
constexpr F kAllTitles[] = {F::offset, F::isAdult, F::sKey, F::deviceOs};
// kTitles is kAllTitles without the device's OS; it serves the tag, category and collection
// listings.
constexpr F kTitles[] = {F::offset, F::isAdult, F::sKey};
// The keyword sits third, between the adult flag and the key.
constexpr F kSearch[] = {F::offset, F::isAdult, F::keyword, F::sKey};
constexpr F kKeyOnly[] = {F::sKey};
constexpr F kAdultAndKey[] = {F::isAdult, F::sKey};
// The home request names the device in full; getHomeNewestMovies reads the device first when its
// fields are empty.
constexpr F kHome[] = {F::isAdult, F::sKey, F::deviceOs, F::deviceName, F::deviceId};

// Listing names: a follow-up continues only the listing its list was opened for.
const QString kAllMovies = QStringLiteral("allMovies");
const QString kAllSeries = QStringLiteral("allSeries");
const QString kMoviesByTag = QStringLiteral("moviesByTag");
const QString kMoviesByCategory = QStringLiteral("moviesByCategory");
const QString kSeriesByTag = QStringLiteral("seriesByTag");
const QString kSeriesByCategory = QStringLiteral("seriesByCategory");
// A collection opened without a later-pages tag is filed under this single-page name. With a tag
// it is filed under kMoviesByTag, so its follow-ups continue the tag listing.
const QString kMoviesByCollection = QStringLiteral("moviesByCollection");
const QString kSeriesByCollection = QStringLiteral("seriesByCollection");
const QString kSearchMovies = QStringLiteral("searchMovies");
const QString kSearchSeries = QStringLiteral("searchSeries");
const QString kKeywordSearch = QStringLiteral("keywordSearch");

// Builds the Call for a fresh listing, used where the public getter takes no Call.
MovieProvider::Call initial()
{
    return MovieProvider::Call{.isInitCall = true};
}

// Builds a follow-up Call around the list the page passed back.
MovieProvider::Call more(MovieProvider::RowListPtr list)
{
    return MovieProvider::Call{.list = std::move(list)};
}

} // namespace

// The keyword list pages as keyword, the all-titles lists as plain and the series collections as
// guarded. The other listings pick their own paging on each call through pageStep.
MovieProvider::MovieProvider(AppStores &stores, QObject *parent)
    : Store(parent),
      m_stores(stores),
      m_fields(stores.config()),
      m_keywordSearchRows(RowList::create(Paging::keyword)),
      m_movieRows(RowList::create(Paging::plain)),
      m_seriesCollectionRows(RowList::create(Paging::guarded)),
      m_seriesRows(RowList::create(Paging::plain))
{
}

MovieProvider::~MovieProvider() = default;

// The four row lists go through RowList::retire. The index lists, banners and home rows are simply
// emptied, and listeners hear once.
void MovieProvider::resetMemberData()
{
    for (RowListPtr *list : {&m_keywordSearchRows, &m_movieRows, &m_seriesCollectionRows, &m_seriesRows})
        RowList::retire(*list);
    m_banners.clear();
    m_homeRows.clear();
    m_movieCategories.clear();
    m_seriesCategories.clear();
    m_tags.clear();
    m_movieCollections.clear();
    m_seriesCollections.clear();
    notifyListeners();
}

bool MovieProvider::getLugi() const
{
    return m_fields.getLugi();
}

std::function<void()> MovieProvider::onThis(void (MovieProvider::*then)())
{
    // The QPointer turns null once the provider is destroyed, so a late reply does nothing.
    return [self = QPointer<MovieProvider>(this), then] {
        if (self)
            (self.data()->*then)();
    };
}

// --- All movies and all series ----------------------------------------------------------------

MovieProvider::RowListPtr MovieProvider::getAllMovies()
{
    const auto step = pageStep(m_movieRows, initial(), Paging::plain, kAllMovies, {});
    _callAllMovies(step.list, *step.page);
    return step.list;
}

MovieProvider::RowListPtr MovieProvider::loadMoreMovies(RowListPtr list)
{
    const auto step = pageStep(m_movieRows, more(std::move(list)), Paging::plain, kAllMovies, {});
    // A follow-up can come back without a page; then nothing is sent and the list is returned as
    // it is.
    if (step.page)
        _callAllMovies(step.list, *step.page);
    return step.list;
}

void MovieProvider::_callAllMovies(const RowListPtr &list, int page)
{
    // The all-titles query also carries the device's OS, taken from m_device.
    const auto query = m_fields.tryBuild("getAllMovies", kAllTitles, {.offset = page, .device = &m_device});
    if (!query)
        return;
    list->fetch(
        page, [&](ApiSuccess done) { m_stores.network().getAllMovies(*query, std::move(done)); },
        onThis(&MovieProvider::updateMoviesV2));
    // Logged only once the request is handed to the list; a query that fails to build returns
    // before this line.
    qCInfo(lcTavlion) << "#apiCall callAllMov";
}

MovieProvider::RowListPtr MovieProvider::getAllSeries()
{
    const auto step = pageStep(m_seriesRows, initial(), Paging::plain, kAllSeries, {});
    _callAllSeries(step.list, *step.page);
    return step.list;
}

MovieProvider::RowListPtr MovieProvider::loadMoreSeries(RowListPtr list)
{
    // Follows the same path as all movies, with the series listing name and updateSeriesV2.
    const auto step = pageStep(m_seriesRows, more(std::move(list)), Paging::plain, kAllSeries, {});
    if (step.page)
        _callAllSeries(step.list, *step.page);
    return step.list;
}

void MovieProvider::_callAllSeries(const RowListPtr &list, int page)
{
    const auto query = m_fields.tryBuild("getAllSeries", kAllTitles, {.offset = page, .device = &m_device});
    if (!query)
        return;
    list->fetch(
        page, [&](ApiSuccess done) { m_stores.network().getAllSeries(*query, std::move(done)); },
        onThis(&MovieProvider::updateSeriesV2));
}

// --- Tags, categories and collections ---------------------------------------------------------

void MovieProvider::fetchTitles(const char *operation, const RowListPtr &list, std::optional<int> page, Send send,
                                const QString &argument, std::function<void()> applied)
{
    // Shared by the tag, category and collection getters. No page or no query means no request;
    // otherwise the caller's callback runs when the list applies a reply.
    if (!page)
        return;
    const auto query = m_fields.tryBuild(operation, kTitles, {.offset = *page});
    if (!query)
        return;
    list->fetch(
        *page, [&](ApiSuccess done) { (m_stores.network().*send)(argument, *query, std::move(done)); },
        std::move(applied));
}

MovieProvider::RowListPtr MovieProvider::getMoviesByTag(const QString &tag, const Call &call)
{
    const auto step = pageStep(m_movieRows, call, Paging::guarded, kMoviesByTag, tag);
    // Movie tag, category, collection and search listings all land in m_movieRows, so opening one
    // makes it the newest list of that field. The listing name and the argument tell follow-ups
    // apart.
    fetchTitles("getMoviesByTag", step.list, step.page, &NetworkCallController::getMoviesByTag, tag,
                onThis(&MovieProvider::updateMoviesV2));
    return step.list;
}

MovieProvider::RowListPtr MovieProvider::getMoviesByCategoryId(const QString &categoryId, const Call &call)
{
    const auto step = pageStep(m_movieRows, call, Paging::guarded, kMoviesByCategory, categoryId);
    fetchTitles("getMoviesByCategoryId", step.list, step.page, &NetworkCallController::getMoviesByCategoryId,
                categoryId, onThis(&MovieProvider::updateMoviesV2));
    return step.list;
}

MovieProvider::RowListPtr MovieProvider::getSeriesByTag(const QString &tag, const Call &call)
{
    const auto step = pageStep(m_seriesRows, call, Paging::guarded, kSeriesByTag, tag);
    fetchTitles("getSeriesByTag", step.list, step.page, &NetworkCallController::getSeriesByTag, tag,
                onThis(&MovieProvider::updateSeriesV2));
    return step.list;
}

MovieProvider::RowListPtr MovieProvider::getSeriesByCategoryId(const QString &categoryId, const Call &call)
{
    const auto step = pageStep(m_seriesRows, call, Paging::guarded, kSeriesByCategory, categoryId);
    fetchTitles("getSeriesByCategoryId", step.list, step.page, &NetworkCallController::getSeriesByCategoryId,
                categoryId, onThis(&MovieProvider::updateSeriesV2));
    return step.list;
}

MovieProvider::RowListPtr MovieProvider::getMoviesByCollections(const QString &collection,
                                                                const QString &laterPagesTag)
{
    // Page 0 from the collection; the list then continues as the tag's listing.
    const auto step = laterPagesTag.isEmpty()
                          ? pageStep(m_movieRows, initial(), Paging::singlePage, kMoviesByCollection, collection)
                          : pageStep(m_movieRows, initial(), Paging::guarded, kMoviesByTag, laterPagesTag);
    // Both branches fetch the first page from the collection's own endpoint; the tag only chooses
    // the paging and the listing that follow-ups continue. Without a tag the listing is
    // single-page.
    fetchTitles("getMoviesByCollections", step.list, step.page, &NetworkCallController::getMoviesByCollections,
                collection, onThis(&MovieProvider::updateMoviesV2));
    return step.list;
}

MovieProvider::RowListPtr MovieProvider::getSeriesByCollections(const QString &collection,
                                                                const QString &laterPagesTag)
{
    // As the movies'. The later pages land in the collection's own list, not in the Series
    // tab's: a listing pushed above the tab never changes the tab's rows.
    const auto step = laterPagesTag.isEmpty()
                          ? pageStep(m_seriesCollectionRows, initial(), Paging::singlePage, kSeriesByCollection, collection)
                          : pageStep(m_seriesCollectionRows, initial(), Paging::guarded, kSeriesByTag, laterPagesTag);
    // Notifies through updateSeries, which, like updateSeriesV2, only tells listeners.
    fetchTitles("getSeriesByCollections", step.list, step.page, &NetworkCallController::getSeriesByCollections,
                collection, onThis(&MovieProvider::updateSeries));
    return step.list;
}

// --- Searches ---------------------------------------------------------------------------------

void MovieProvider::fetchSearch(const char *operation, const RowListPtr &list, std::optional<int> page,
                                SendPlain send, const QString &keyword, std::function<void()> applied)
{
    // Has the same shape as fetchTitles, but the query carries the keyword and the sender takes no
    // path argument.
    if (!page)
        return;
    const auto query = m_fields.tryBuild(operation, kSearch, {.offset = *page, .keyword = keyword});
    if (!query)
        return;
    list->fetch(
        *page, [&](ApiSuccess done) { (m_stores.network().*send)(*query, std::move(done)); }, std::move(applied));
}

MovieProvider::RowListPtr MovieProvider::searchMovies(const QString &keyword, const Call &call)
{
    // Lowercased once and used as both the listing key and the query keyword, so "Rain" and "rain"
    // continue one listing.
    const QString key = keyword.toLower();
    const auto step = pageStep(m_movieRows, call, Paging::open, kSearchMovies, key);
    fetchSearch("searchMovies", step.list, step.page, &NetworkCallController::searchMovies, key,
                onThis(&MovieProvider::updateMoviesV2));
    return step.list;
}

MovieProvider::RowListPtr MovieProvider::loadMoreSearchMovies(const QString &keyword, RowListPtr list)
{
    qCInfo(lcTavlion) << "#apiCall searchMob";
    return searchMovies(keyword, more(std::move(list)));
}

MovieProvider::RowListPtr MovieProvider::searchSeries(const QString &keyword, const Call &call)
{
    const QString key = keyword.toLower();
    const auto step = pageStep(m_seriesRows, call, Paging::open, kSearchSeries, key);
    fetchSearch("searchSeries", step.list, step.page, &NetworkCallController::searchSeries, key,
                onThis(&MovieProvider::updateSeriesV2));
    return step.list;
}

MovieProvider::RowListPtr MovieProvider::loadMoreSearchSeries(const QString &keyword, RowListPtr list)
{
    return searchSeries(keyword, more(std::move(list)));
}

MovieProvider::RowListPtr MovieProvider::searchByJusKeyword(const QString &keyword, const Call &call)
{
    qCInfo(lcTavlion).noquote() << "searching" << (call.isInitCall ? "true" : "null");
    const QString key = keyword.toLower();
    // Keyword search has its own list, separate from m_movieRows.
    const auto step = pageStep(m_keywordSearchRows, call, Paging::keyword, kKeywordSearch, key);
    if (call.isInitCall) {
        // The search pages show the emptied results while the first page is on its way.
        notifyListeners();
        qCInfo(lcTavlion).noquote() << "searchingclear" << step.list->rows().size();
    } else {
        qCInfo(lcTavlion).noquote() << "searchingNotclear" << step.list->rows().size();
    }
    // The list is held weakly, so the callback does not keep alive a list that the page and the
    // field have both let go; a reply for such a list notifies no one.
    std::weak_ptr<RowList> applied = step.list;
    fetchSearch("searchByKeyword", step.list, step.page, &NetworkCallController::searchByKeyword, key,
                [self = QPointer<MovieProvider>(this), applied] {
                    if (RowListPtr list = applied.lock(); self && list)
                        self->updateMovie(list);
                });
    return step.list;
}

MovieProvider::RowListPtr MovieProvider::loadMoreKeywordSearch(const QString &keyword, RowListPtr list)
{
    return searchByJusKeyword(keyword, more(std::move(list)));
}

void MovieProvider::clearMovieList()
{
    qCInfo(lcTavlion) << "#movieclear";
    // Clears the list object itself, so every holder of this pointer, pages included, sees it
    // empty.
    m_keywordSearchRows->clear();
    notifyListeners();
}

// --- Index lists, home rows, watch reports ----------------------------------------------------

void MovieProvider::fetchIndex(const char *operation, RequestFields::Fields fields, SendPlain send,
                               QList<MovieCategory> MovieProvider::*field)
{
    // The member-pointer field picks which index list the reply replaces, so one helper serves
    // categories, tags and collections.
    const auto query = m_fields.tryBuild(operation, fields);
    if (!query)
        return;
    (m_stores.network().*send)(*query, [self = QPointer<MovieProvider>(this), field, operation](const ApiResponse &r) {
        if (!self)
            return;
        CategoriesResponse reply;
        try {
            // An undecodable body is logged with the operation's name and dropped, leaving the
            // held list as it was.
            reply = CategoriesResponse::fromJson(r.body);
        } catch (const DecodeError &e) {
            qCWarning(lcTavlion).noquote() << "Dropped the reply of" << operation << "-" << e.what();
            return;
        }
        // A reply without data also leaves the list unchanged and sends no notification.
        if (!reply.data)
            return;
        self.data()->*field = std::move(*reply.data);
        self->notifyListeners();
    });
}

void MovieProvider::getCategories()
{
    fetchIndex("getMovieCategories", kKeyOnly, &NetworkCallController::getMovieCategories,
               &MovieProvider::m_movieCategories);
}

void MovieProvider::getSeriesCategories()
{
    fetchIndex("getSeriesCategories", kKeyOnly, &NetworkCallController::getSeriesCategories,
               &MovieProvider::m_seriesCategories);
}

void MovieProvider::getAllTags()
{
    fetchIndex("getAllTag", kAdultAndKey, &NetworkCallController::getAllTag, &MovieProvider::m_tags);
}

void MovieProvider::getMovieCollections()
{
    fetchIndex("getMoviesCollections", kAdultAndKey, &NetworkCallController::getMoviesCollections,
               &MovieProvider::m_movieCollections);
}

void MovieProvider::getSeriesCollections()
{
    fetchIndex("getSeriesCollections", kAdultAndKey, &NetworkCallController::getSeriesCollections,
               &MovieProvider::m_seriesCollections);
}

void MovieProvider::getHomeNewestMovies()
{
    // The device fields are read only when still empty; the home query needs them.
    m_device.readWhenEmpty();
    const auto query = m_fields.tryBuild("getHomeNewestMovies", kHome, {.device = &m_device});
    if (!query)
        return;
    // Home rows are decoded here, not through a row list, and have no paging.
    m_stores.network().getHomeNewestMovies(*query, [self = QPointer<MovieProvider>(this)](const ApiResponse &r) {
        if (!self)
            return;
        QList<HomeMovieDataResponse> rows;
        try {
            const JsonDocument document(r.body, "HomeReply");
            JsonObject o(document.root(), "HomeReply");
            const auto data = o.array("data");
            // A missing "data" array goes to failRequired inside the try, whose DecodeError
            // handler drops the whole reply.
            if (!data)
                o.failRequired("data");
            rows = jsonread::decodeEach<HomeMovieDataResponse>(*data, "HomeReply", "data");
        } catch (const DecodeError &e) {
            qCWarning(lcTavlion).noquote() << "Dropped the home rows -" << e.what();
            return;
        }
        // The rows are replaced as a whole, and only after every row has decoded.
        self->updateHomeNewestData(std::move(rows));
    });
}

void MovieProvider::sendWatchReport(const char *operation, bool series, const QString &streamId)
{
    const auto query = m_fields.tryBuild(operation, kKeyOnly);
    if (!query)
        return;
    // The body is the JSON object {"stream_id": streamId}. The reply is ignored, so a report that
    // fails goes unnoticed.
    const QJsonObject body{{QStringLiteral("stream_id"), streamId}};
    auto ignored = [](const ApiResponse &) {};
    if (series)
        m_stores.network().setWatchSeries(body, *query, ignored);
    else
        m_stores.network().setWatchMovie(body, *query, ignored);
}

// Movie and series reports share one sender; only the endpoint differs.
void MovieProvider::addWatchMovie(const QString &streamId)
{
    sendWatchReport("setWatchMovie", false, streamId);
}

void MovieProvider::addWatchSeries(const QString &streamId)
{
    sendWatchReport("setWatchSeries", true, streamId);
}

// Only notifies; no detail is stored here.
void MovieProvider::updateSerieDetail()
{
    notifyListeners();
}

// --- Setters ----------------------------------------------------------------------------------

void MovieProvider::updateMoviesV2()
{
    // Setters the paged replies end in: the rows already sit in the list, so each one only
    // notifies.
    notifyListeners();
}

void MovieProvider::updateSeriesV2()
{
    notifyListeners();
}

void MovieProvider::updateSeries()
{
    notifyListeners();
}

// Logs the row count of the keyword list the reply landed in, then notifies.
void MovieProvider::updateMovie(const RowListPtr &list)
{
    qCInfo(lcTavlion).noquote() << "#mmmlist" << list->rows().size();
    notifyListeners();
}

// Banners come from the caller, not from a request here; replacing them notifies.
void MovieProvider::setBanners(QList<BannerPict> banners)
{
    m_banners = std::move(banners);
    notifyListeners();
}

void MovieProvider::updateHomeNewestData(QList<HomeMovieDataResponse> rows)
{
    m_homeRows = std::move(rows);
    qCInfo(lcTavlion).noquote() << QStringLiteral("#hilist%1").arg(m_homeRows.size());
    notifyListeners();
}
