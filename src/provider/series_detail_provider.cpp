/*
 * Keeps the series pages' state and fills it from replies delivered through TitleRequests. Each
 * fetch names a DetailRequests slot that records what was asked for, and resetMemberData resets
 * those slots along with the data. Each reply handler stores what came, sets or clears a failure
 * flag and its message, and calls notifyListeners. A bookmark change first takes a Hold from the
 * pending set. That Hold is captured by the change's completion and handed to the series reload
 * that follows it.
 */
#include "provider/series_detail_provider.h"

#include "provider/app_stores.h"
#include "utils/log.h"

#include <QPointer>

namespace {

using Op = TitleRequests::Operation;

// The type sent with every bookmark change made by this store.
const QString kSeriesType = QStringLiteral("tv-show");

} // namespace

SeriesDetailProvider::SeriesDetailProvider(AppStores &stores, QObject *parent)
    : Store(parent), m_requests(stores)
{
}

SeriesDetailProvider::~SeriesDetailProvider() = default;

void SeriesDetailProvider::resetMemberData()
{
    m_seriesDetail.reset();
    m_episodeDetail.reset();
    m_premiumExpired.reset();
    m_suggestedSeries.clear();
    m_episodeLoadFailed = false;
    m_seriesRequests.reset();
    m_suggestionRequests.reset();
    m_episodeRequests.reset();
    // Replaces the pending set with an empty one, so isBookmarkPending answers false for every
    // series afterwards.
    m_pendingBookmarks = PendingBookmarks();
    // One notification after every field is reset, so listeners never see a half-cleared state.
    notifyListeners();
}

bool SeriesDetailProvider::detailLoadFailed() const
{
    // "success" is not read: an expired premium comes as "success" false with the series in
    // "data", and the page still shows it.
    return m_detailRequestFailed || (m_seriesDetail && !m_seriesDetail->data);
}

void SeriesDetailProvider::updateSerieDetail(std::optional<SeriesModel> detail)
{
    m_detailRequestFailed = false;
    // The message is kept only for an answer without a series. For example, an expired premium
    // with the series in data and a message keeps an empty message here.
    m_detailFailureMessage = detail && !detail->data ? detail->message.value_or(QString()) : QString();
    m_seriesDetail = std::move(detail);
    notifyListeners();
}

void SeriesDetailProvider::getDevicesData()
{
    // Fills the device copy held by TitleRequests, which later requests read; it reads even when
    // the fields already hold values.
    m_requests.device().read();
}

bool SeriesDetailProvider::getLugi() const
{
    return m_requests.getLugi();
}

void SeriesDetailProvider::getSeriesWithId(const QString &seriesId)
{
    // No hold: a plain load is not part of a bookmark change.
    fetchSeries(seriesId, nullptr);
}

void SeriesDetailProvider::fetchSeries(const QString &seriesId, Hold hold)
{
    m_requests.fetch<SeriesModel>(
        this, Op::seriesDetail, seriesId, m_seriesRequests, &SeriesModel::fromJson,
        [this](SeriesModel detail) {
            if (!detail.data)
                qCInfo(lcTavlion) << "The series detail came without a series";
            // A series without data is still stored, and that is what makes detailLoadFailed()
            // true.
            updateSerieDetail(std::move(detail));
        },
        std::move(hold),
        [this](const QString &message) {
            // What the store held stays: a page that shows a series keeps showing it.
            m_detailRequestFailed = true;
            m_detailFailureMessage = message;
            notifyListeners();
        });
}

void SeriesDetailProvider::getSeriesYouMayLike(const QString &seriesId)
{
    // No failure handler and no hold. This store changes the list only when a reply lands, so a
    // failed load leaves the previous list.
    m_requests.fetch<QList<MovieInfo>>(this, Op::seriesSuggestions, seriesId, m_suggestionRequests,
                                       &DetailReplies::suggestionsFrom,
                                       [this](QList<MovieInfo> series) { updateYouMakLikeSeries(std::move(series)); });
}

void SeriesDetailProvider::updateYouMakLikeSeries(QList<MovieInfo> series)
{
    m_suggestedSeries = std::move(series);
    notifyListeners();
}

void SeriesDetailProvider::getSeriesDetail(const QString &episodeId)
{
    m_requests.fetch<EpisodeDetailResponse>(
        this, Op::episodeDetail, episodeId, m_episodeRequests, &EpisodeDetailResponse::fromJson,
        [this](EpisodeDetailResponse reply) {
            // As the details: "success" false with an episode in "data" (an expired premium) shows it.
            m_episodeLoadFailed = !reply.data;
            // For example, a reply with no episode and the message "expired" sets the flag and
            // keeps "expired"; a reply with an episode clears the message.
            m_episodeFailureMessage = m_episodeLoadFailed ? reply.message.value_or(QString()) : QString();
            if (m_episodeLoadFailed)
                qCInfo(lcTavlion) << "The episode answer came without an episode";
            // Taken before the first notification: if a listener deletes the store, the pointer
            // becomes null and no member may be touched after that.
            const QPointer<SeriesDetailProvider> self(this);
            setEpisode(std::move(reply.data));
            if (self) // a listener of the first notification may have ended the store
                updatePremium(reply.premiumExpired.value_or(true));
        },
        nullptr,
        [this](const QString &message) {
            // Unlike an answer without an episode, a failed request leaves the episode and the
            // subscription flag as they were.
            m_episodeLoadFailed = true;
            m_episodeFailureMessage = message;
            notifyListeners();
        });
}

void SeriesDetailProvider::updateEpisodeData(std::optional<Episodes> episode)
{
    // An episode set by a page, even an empty one, clears the failure; unlike getSeriesDetail, it
    // leaves premiumExpired alone.
    m_episodeLoadFailed = false;
    m_episodeFailureMessage.clear();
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
    Hold hold = m_requests.takeBookmark(m_pendingBookmarks, postId, m_seriesDetail && m_seriesDetail->data, memberId,
                                        postId, {"series", "series"});
    // An empty Hold means takeBookmark refused the change, and nothing is sent.
    if (!hold)
        return;
    // For example, isBookmark 1 deletes bookmarkId; 0 or 2 adds a new bookmark, and bookmarkId is
    // ignored.
    if (isBookmark == 1)
        _deleteBookMark(memberId, postId, bookmarkId, std::move(hold));
    else
        _addBookMark(memberId, postId, std::move(hold));
}

// Not cleared first: the page keeps the series and redraws when the reloaded one arrives.
void SeriesDetailProvider::_addBookMark(const QString &memberId, const QString &postId, Hold hold)
{
    // std::nullopt as the bookmark id marks an addition; once the change completes, the series is
    // reloaded with the captured Hold.
    m_requests.changeBookmark(this, memberId, postId, kSeriesType, std::nullopt,
                              [this, postId, hold] { fetchSeries(postId, hold); });
}

void SeriesDetailProvider::_deleteBookMark(const QString &memberId, const QString &postId, qint64 bookmarkId,
                                           Hold hold)
{
    // The same path as an addition, but carrying the id of the bookmark to delete.
    m_requests.changeBookmark(this, memberId, postId, kSeriesType, bookmarkId,
                              [this, postId, hold] { fetchSeries(postId, hold); });
}
