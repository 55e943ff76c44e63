#include "provider/series_detail_provider.h"

#include "app/app_stores.h"
#include "model/json_reader.h"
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

} // namespace

SeriesDetailProvider::SeriesDetailProvider(AppStores &stores, QObject *parent)
    : Store(parent), m_stores(stores), m_fields(stores.config())
{
}

SeriesDetailProvider::~SeriesDetailProvider() = default;

bool SeriesDetailProvider::detailLoadFailed() const
{
    return m_seriesDetail && (m_seriesDetail->success == false || !m_seriesDetail->data);
}

void SeriesDetailProvider::updateSerieDetail(std::optional<SeriesModel> detail)
{
    m_seriesDetail = std::move(detail);
    notifyListeners();
}

void SeriesDetailProvider::getDevicesData()
{
    m_device.read();
}

bool SeriesDetailProvider::getLugi() const
{
    return m_fields.getLugi();
}

void SeriesDetailProvider::getSeriesWithId(const QString &seriesId)
{
    fetchSeries(seriesId, nullptr);
}

void SeriesDetailProvider::fetchSeries(const QString &seriesId, Hold hold)
{
    if (!isWholeNumber(seriesId)) {
        qCWarning(lcTavlion) << "Not sent: getSeriesSelection - the series id is not a whole number";
        return;
    }
    m_device.readWhenEmpty();
    const auto query = m_fields.tryBuild("getSeriesSelection", kDetail, {.device = &m_device});
    if (!query)
        return;
    const DetailRequests::Ticket ticket = m_seriesRequests.ask(seriesId);
    m_stores.network().getSeriesSelection(
        seriesId, *query, [self = QPointer<SeriesDetailProvider>(this), ticket, hold](const ApiResponse &r) {
            if (!self)
                return;
            SeriesModel detail;
            try {
                detail = SeriesModel::fromJson(r.body);
            } catch (const DecodeError &e) {
                qCWarning(lcTavlion).noquote() << "Dropped a series detail -" << e.what();
                return;
            }
            if (!self->m_seriesRequests.accept(ticket))
                return; // another series was asked for since
            if (detail.success == false || !detail.data)
                qCInfo(lcTavlion) << "The series detail came without a series";
            self->updateSerieDetail(std::move(detail));
        });
}

void SeriesDetailProvider::getSeriesYouMayLike(const QString &seriesId)
{
    if (!isWholeNumber(seriesId)) {
        qCWarning(lcTavlion) << "Not sent: getYouMayAlsoLikeSeries - the series id is not a whole number";
        return;
    }
    const auto query = m_fields.tryBuild("getYouMayAlsoLikeSeries", kSuggestions, {.device = &m_device});
    if (!query)
        return;
    const DetailRequests::Ticket ticket = m_suggestionRequests.ask(seriesId);
    m_stores.network().getYouMayAlsoLikeSeries(
        seriesId, *query, [self = QPointer<SeriesDetailProvider>(this), ticket](const ApiResponse &r) {
            if (!self)
                return;
            QList<MovieInfo> series;
            try {
                series = suggestionsFrom(r.body);
            } catch (const DecodeError &e) {
                qCWarning(lcTavlion).noquote() << "Dropped the series suggestions -" << e.what();
                return;
            }
            if (self->m_suggestionRequests.accept(ticket))
                self->updateYouMakLikeSeries(std::move(series));
        });
}

void SeriesDetailProvider::updateYouMakLikeSeries(QList<MovieInfo> series)
{
    m_suggestedSeries = std::move(series);
    notifyListeners();
}

void SeriesDetailProvider::getSeriesDetail(const QString &episodeId)
{
    if (!isWholeNumber(episodeId)) {
        qCWarning(lcTavlion) << "Not sent: getEpisodeDetail - the episode id is not a whole number";
        return;
    }
    m_device.readWhenEmpty();
    const auto query = m_fields.tryBuild("getEpisodeDetail", kDetail, {.device = &m_device});
    if (!query)
        return;
    const DetailRequests::Ticket ticket = m_episodeRequests.ask(episodeId);
    m_stores.network().getEpisodeDetail(
        episodeId, *query, [self = QPointer<SeriesDetailProvider>(this), ticket](const ApiResponse &r) {
            if (!self)
                return;
            EpisodeDetailResponse reply;
            try {
                reply = EpisodeDetailResponse::fromJson(r.body);
            } catch (const DecodeError &e) {
                qCWarning(lcTavlion).noquote() << "Dropped an episode -" << e.what();
                return;
            }
            if (!self->m_episodeRequests.accept(ticket))
                return; // the member moved on to another episode
            self->m_episodeLoadFailed = reply.success == false || !reply.data;
            if (self->m_episodeLoadFailed)
                qCInfo(lcTavlion) << "The episode answer came without an episode";
            self->setEpisode(std::move(reply.data));
            if (self) // a listener of the first notification may have ended the store
                self->updatePremium(reply.premiumExpired.value_or(true));
        });
}

void SeriesDetailProvider::updateEpisodeData(std::optional<Episodes> episode)
{
    m_episodeLoadFailed = false;
    setEpisode(std::move(episode));
}

void SeriesDetailProvider::setEpisode(std::optional<Episodes> episode)
{
    m_episodeDetail = std::move(episode);
    notifyListeners();
}

void SeriesDetailProvider::updatePremium(bool expired)
{
    m_premiumExpired = expired;
    notifyListeners();
}

void SeriesDetailProvider::bookMark(const QString &memberId, const QString &postId, int isBookmark,
                                    qint64 bookmarkId)
{
    qCInfo(lcTavlion).noquote() << "#isisis " + QString::number(isBookmark);
    if (!m_seriesDetail || !m_seriesDetail->data) {
        qCInfo(lcTavlion) << "No bookmark change: no series is shown";
        return;
    }
    if (!isWholeNumber(memberId)) {
        qCInfo(lcTavlion) << "No bookmark change: no member is signed in";
        return;
    }
    if (!isWholeNumber(postId)) {
        qCWarning(lcTavlion) << "No bookmark change: the series id is not a whole number";
        return;
    }
    Hold hold = m_pendingBookmarks.take(postId);
    if (!hold) {
        qCInfo(lcTavlion) << "No bookmark change: the previous one of this series is still on its way";
        return;
    }
    if (isBookmark == 1)
        _deleteBookMark(memberId, postId, bookmarkId, std::move(hold));
    else
        _addBookMark(memberId, postId, std::move(hold));
}

void SeriesDetailProvider::_addBookMark(const QString &memberId, const QString &postId, Hold hold)
{
    const auto query = m_fields.tryBuild("addBookMark", kKeyOnly);
    if (!query)
        return;
    const QJsonObject body{{QStringLiteral("member_id"), memberId},
                           {QStringLiteral("post_id"), postId},
                           {QStringLiteral("post_type"), QStringLiteral("tv-show")}};
    m_stores.network().addBookMark(body, *query,
                                   [self = QPointer<SeriesDetailProvider>(this), postId, hold](const ApiResponse &) {
                                       // Not cleared first: the page keeps the series and redraws
                                       // when the reloaded one arrives.
                                       if (self)
                                           self->fetchSeries(postId, hold);
                                   });
}

void SeriesDetailProvider::_deleteBookMark(const QString &memberId, const QString &postId, qint64 bookmarkId,
                                           Hold hold)
{
    const auto query = m_fields.tryBuild("deleteBookMark", kKeyOnly);
    if (!query)
        return;
    const QJsonObject body{{QStringLiteral("member_id"), memberId},
                           {QStringLiteral("post_id"), postId},
                           {QStringLiteral("post_type"), QStringLiteral("tv-show")}};
    m_stores.network().deleteBookMark(body, QString::number(bookmarkId), *query,
                                      [self = QPointer<SeriesDetailProvider>(this), postId, hold](const ApiResponse &) {
                                          if (self)
                                              self->fetchSeries(postId, hold);
                                      });
}
