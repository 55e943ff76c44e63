#include "provider/mov_details_provider.h"

#include "provider/app_stores.h"
#include "model/json_reader.h"
#include "model/series_model.h"
#include "network/network_call_controller.h"
#include "utils/log.h"

namespace {

using Op = TitleRequests::Operation;

using F = RequestFields::Field;

constexpr F kKeyOnly[] = {F::sKey};

const QString kMovieType = QStringLiteral("movie");
const QString kSeriesType = QStringLiteral("tv-show");

} // namespace

MovDetailsProvider::MovDetailsProvider(AppStores &stores, QObject *parent)
    : Store(parent), m_stores(stores), m_requests(stores)
{
}

MovDetailsProvider::~MovDetailsProvider() = default;

void MovDetailsProvider::resetMemberData()
{
    m_suggestedMovies.clear();
    m_movieDetail.reset();
    m_detailRequests.reset();
    m_suggestionRequests.reset();
    // Changes of the member who left still on their way must not hold back the next one's.
    m_pendingBookmarks = PendingBookmarks();
    notifyListeners();
}

bool MovDetailsProvider::detailLoadFailed() const
{
    // "success" is not read: an expired premium comes as "success" false with the movie in
    // "data", and the page still shows it (its link chooser tells the member about the premium).
    return m_requestFailed || (m_movieDetail && !m_movieDetail->data);
}

void MovDetailsProvider::updateMovieDetail(std::optional<MovieDetailModel> detail)
{
    m_requestFailed = false;
    m_failureMessage = detail && !detail->data ? detail->message.value_or(QString()) : QString();
    m_movieDetail = std::move(detail);
    notifyListeners();
}

void MovDetailsProvider::getDevicesData()
{
    m_requests.device().read();
}

bool MovDetailsProvider::getLugi() const
{
    return m_requests.getLugi();
}

void MovDetailsProvider::getMovieDetail(const QString &movieId)
{
    fetchMovieDetail(movieId, nullptr);
}

void MovDetailsProvider::fetchMovieDetail(const QString &movieId, Hold hold)
{
    m_requests.fetch<MovieDetailModel>(
        this, Op::movieDetail, movieId, m_detailRequests, &MovieDetailModel::fromJson,
        [this](MovieDetailModel detail) {
            if (!detail.data)
                qCInfo(lcTavlion) << "The movie detail came without a movie";
            updateMovieDetail(std::move(detail));
        },
        std::move(hold),
        [this](const QString &message) {
            // What the store held stays: a page that shows a movie keeps showing it.
            m_requestFailed = true;
            m_failureMessage = message;
            notifyListeners();
        });
}

void MovDetailsProvider::getMoviesYouMayLike(const QString &movieId)
{
    m_requests.fetch<QList<MovieInfo>>(this, Op::movieSuggestions, movieId, m_suggestionRequests,
                                       &DetailReplies::suggestionsFrom,
                                       [this](QList<MovieInfo> movies) { updateSuggestedMovies(std::move(movies)); });
}

void MovDetailsProvider::updateSuggestedMovies(QList<MovieInfo> movies)
{
    m_suggestedMovies = std::move(movies);
    notifyListeners();
}

bool MovDetailsProvider::isKnownPostType(const QString &postType)
{
    return postType == kMovieType || postType == kSeriesType;
}

bool MovDetailsProvider::isBookmarkPending(const QString &postType, const QString &postId) const
{
    return m_pendingBookmarks.contains(postType + QLatin1Char('/') + postId);
}

void MovDetailsProvider::bookMark(const QString &memberId, const QString &postId, const QString &postType,
                                  int isBookmark, qint64 bookmarkId)
{
    qCInfo(lcTavlion).noquote() << "#isisis " + QString::number(isBookmark);
    // A bookmark of another kind (or of none) is one the service cannot place.
    if (!isKnownPostType(postType)) {
        qCWarning(lcTavlion) << "No bookmark change: the title's type is not one the service knows";
        return;
    }
    Hold hold = m_requests.takeBookmark(m_pendingBookmarks, postType + QLatin1Char('/') + postId,
                                        m_movieDetail && m_movieDetail->data, memberId, postId, {"movie", "title"});
    if (!hold)
        return;
    if (isBookmark == 1)
        _deleteBookMark(memberId, postId, postType, bookmarkId, std::move(hold));
    else
        _addBookMark(memberId, postId, postType, std::move(hold));
}

void MovDetailsProvider::_addBookMark(const QString &memberId, const QString &postId, const QString &postType,
                                      Hold hold)
{
    m_requests.changeBookmark(this, memberId, postId, postType, std::nullopt,
                              [this, postId, postType, hold] { refreshAfterBookmark(postId, postType, hold); });
}

void MovDetailsProvider::_deleteBookMark(const QString &memberId, const QString &postId, const QString &postType,
                                         qint64 bookmarkId, Hold hold)
{
    m_requests.changeBookmark(this, memberId, postId, postType, bookmarkId,
                              [this, postId, postType, hold] { refreshAfterBookmark(postId, postType, hold); });
}

void MovDetailsProvider::refreshAfterBookmark(const QString &postId, const QString &postType, Hold hold)
{
    // Not cleared first: the page keeps the title and redraws its bookmark button when the
    // reloaded detail, with the new "is_bookmark" and "bookmark_id", arrives.
    if (postType == kSeriesType)
        fetchSeries(postId, std::move(hold));
    else
        fetchMovieDetail(postId, std::move(hold));
}

void MovDetailsProvider::getSeriesWithId(const QString &seriesId)
{
    fetchSeries(seriesId, nullptr);
}

void MovDetailsProvider::fetchSeries(const QString &seriesId, Hold hold)
{
    const auto query = m_requests.fields().tryBuild("getSeriesSelection", kKeyOnly);
    if (!query)
        return;
    m_stores.network().getSeriesSelection(seriesId, *query, nullptr, [hold = std::move(hold)](const ApiResponse &r) {
        (void)hold; // a bookmark change of the series stays on its way until this reply
        try {
            SeriesModel::fromJson(r.body);
        } catch (const DecodeError &e) {
            qCWarning(lcTavlion).noquote() << "Dropped a series detail -" << e.what();
        }
    });
}

std::optional<QString> MovDetailsProvider::getDirectorList() const
{
    if (!m_movieDetail || !m_movieDetail->data)
        return std::nullopt;
    return m_movieDetail->data->directors.join(QStringLiteral(", "));
}
