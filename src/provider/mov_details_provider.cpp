#include "provider/mov_details_provider.h"

#include "app/app_stores.h"
#include "model/json_reader.h"
#include "model/series_model.h"
#include "network/network_call_controller.h"
#include "provider/detail_replies.h"
#include "utils/log.h"

#include <QJsonObject>
#include <QPointer>

namespace {

using DetailReplies::isWholeNumber;
using DetailReplies::suggestionsFrom;
using F = RequestFields::Field;

constexpr F kDetail[] = {F::sKey, F::deviceOs, F::deviceName, F::deviceId};
constexpr F kSuggestions[] = {F::isAdult, F::sKey, F::deviceOs};
constexpr F kKeyOnly[] = {F::sKey};

const QString kSeriesType = QStringLiteral("tv-show");

} // namespace

MovDetailsProvider::MovDetailsProvider(AppStores &stores, QObject *parent)
    : Store(parent), m_stores(stores), m_fields(stores.config())
{
}

MovDetailsProvider::~MovDetailsProvider() = default;

bool MovDetailsProvider::detailLoadFailed() const
{
    return m_movieDetail && (m_movieDetail->success == false || !m_movieDetail->data);
}

void MovDetailsProvider::updateMovieDetail(std::optional<MovieDetailModel> detail)
{
    m_movieDetail = std::move(detail);
    notifyListeners();
}

void MovDetailsProvider::getDevicesData()
{
    m_device.read();
}

bool MovDetailsProvider::getLugi() const
{
    return m_fields.getLugi();
}

void MovDetailsProvider::getMovieDetail(const QString &movieId)
{
    fetchMovieDetail(movieId, nullptr);
}

void MovDetailsProvider::fetchMovieDetail(const QString &movieId, Hold hold)
{
    if (!isWholeNumber(movieId)) {
        qCWarning(lcTavlion) << "Not sent: getMovieDetail - the movie id is not a whole number";
        return;
    }
    m_device.readWhenEmpty();
    const auto query = m_fields.tryBuild("getMovieDetail", kDetail, {.device = &m_device});
    if (!query)
        return;
    const DetailRequests::Ticket ticket = m_detailRequests.ask(movieId);
    m_stores.network().getMovieDetail(
        movieId, *query, [self = QPointer<MovDetailsProvider>(this), ticket, hold](const ApiResponse &r) {
            if (!self)
                return;
            MovieDetailModel detail;
            try {
                detail = MovieDetailModel::fromJson(r.body);
            } catch (const DecodeError &e) {
                qCWarning(lcTavlion).noquote() << "Dropped a movie detail -" << e.what();
                return;
            }
            if (!self->m_detailRequests.accept(ticket))
                return; // another movie was asked for since
            if (detail.success == false || !detail.data)
                qCInfo(lcTavlion) << "The movie detail came without a movie";
            self->updateMovieDetail(std::move(detail));
        });
}

void MovDetailsProvider::getMoviesYouMayLike(const QString &movieId)
{
    if (!isWholeNumber(movieId)) {
        qCWarning(lcTavlion) << "Not sent: getYouMayAlsoLikeMovie - the movie id is not a whole number";
        return;
    }
    const auto query = m_fields.tryBuild("getYouMayAlsoLikeMovie", kSuggestions, {.device = &m_device});
    if (!query)
        return;
    const DetailRequests::Ticket ticket = m_suggestionRequests.ask(movieId);
    m_stores.network().getYouMayAlsoLikeMovie(
        movieId, *query, [self = QPointer<MovDetailsProvider>(this), ticket](const ApiResponse &r) {
            if (!self)
                return;
            QList<MovieInfo> movies;
            try {
                movies = suggestionsFrom(r.body);
            } catch (const DecodeError &e) {
                qCWarning(lcTavlion).noquote() << "Dropped the movie suggestions -" << e.what();
                return;
            }
            if (self->m_suggestionRequests.accept(ticket))
                self->updateSuggestedMovies(std::move(movies));
        });
}

void MovDetailsProvider::updateSuggestedMovies(QList<MovieInfo> movies)
{
    m_suggestedMovies = std::move(movies);
    notifyListeners();
}

bool MovDetailsProvider::isBookmarkPending(const QString &postType, const QString &postId) const
{
    return m_pendingBookmarks.contains(postType + QLatin1Char('/') + postId);
}

void MovDetailsProvider::bookMark(const QString &memberId, const QString &postId, const QString &postType,
                                  int isBookmark, qint64 bookmarkId)
{
    qCInfo(lcTavlion).noquote() << "#isisis " + QString::number(isBookmark);
    if (!m_movieDetail || !m_movieDetail->data) {
        qCInfo(lcTavlion) << "No bookmark change: no movie is shown";
        return;
    }
    if (!isWholeNumber(memberId)) {
        qCInfo(lcTavlion) << "No bookmark change: no member is signed in";
        return;
    }
    if (!isWholeNumber(postId)) {
        qCWarning(lcTavlion) << "No bookmark change: the title id is not a whole number";
        return;
    }
    Hold hold = m_pendingBookmarks.take(postType + QLatin1Char('/') + postId);
    if (!hold) {
        qCInfo(lcTavlion) << "No bookmark change: the previous one of this title is still on its way";
        return;
    }
    if (isBookmark == 1)
        _deleteBookMark(memberId, postId, postType, bookmarkId, std::move(hold));
    else
        _addBookMark(memberId, postId, postType, std::move(hold));
}

void MovDetailsProvider::_addBookMark(const QString &memberId, const QString &postId, const QString &postType,
                                      Hold hold)
{
    const auto query = m_fields.tryBuild("addBookMark", kKeyOnly);
    if (!query)
        return;
    const QJsonObject body{{QStringLiteral("member_id"), memberId},
                           {QStringLiteral("post_id"), postId},
                           {QStringLiteral("post_type"), postType}};
    m_stores.network().addBookMark(
        body, *query, [self = QPointer<MovDetailsProvider>(this), postId, postType, hold](const ApiResponse &) {
            if (self)
                self->refreshAfterBookmark(postId, postType, hold);
        });
}

void MovDetailsProvider::_deleteBookMark(const QString &memberId, const QString &postId, const QString &postType,
                                         qint64 bookmarkId, Hold hold)
{
    const auto query = m_fields.tryBuild("deleteBookMark", kKeyOnly);
    if (!query)
        return;
    const QJsonObject body{{QStringLiteral("member_id"), memberId},
                           {QStringLiteral("post_id"), postId},
                           {QStringLiteral("post_type"), postType}};
    m_stores.network().deleteBookMark(
        body, QString::number(bookmarkId), *query,
        [self = QPointer<MovDetailsProvider>(this), postId, postType, hold](const ApiResponse &) {
            if (self)
                self->refreshAfterBookmark(postId, postType, hold);
        });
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
    const auto query = m_fields.tryBuild("getSeriesSelection", kKeyOnly);
    if (!query)
        return;
    m_stores.network().getSeriesSelection(seriesId, *query, [hold = std::move(hold)](const ApiResponse &r) {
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
