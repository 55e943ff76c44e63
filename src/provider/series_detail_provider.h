#pragma once

#include "model/movie_info.h"
#include "model/series_model.h"
#include "provider/detail_replies.h"
#include "provider/store.h"

#include <QList>
#include <QString>

#include <optional>

class AppStores;

// The series pages' data: the detail of the one series shown (with its seasons and episodes),
// its you-may-also-like series, the episode the link chooser shows with the subscription flag
// that comes with it, and the member's bookmark of the series. Every operation returns at
// once; the pages read the fields when changed() fires.
class SeriesDetailProvider : public Store
{
    Q_OBJECT
public:
    explicit SeriesDetailProvider(AppStores &stores, QObject *parent = nullptr);
    ~SeriesDetailProvider() override;

    // Every list, row and detail of the member who leaves; replies of theirs still on the way
    // land nowhere.
    void resetMemberData() override;

    // Null while the series page loads.
    const std::optional<SeriesModel> &seriesDetail() const { return m_seriesDetail; }
    const std::optional<Episodes> &episodeDetail() const { return m_episodeDetail; }
    // Null until the first episode answer; true when that answer said nothing.
    std::optional<bool> premiumExpired() const { return m_premiumExpired; }
    const QList<MovieInfo> &suggestedSeries() const { return m_suggestedSeries; }
    // The last series asked for will not come: its answer holds no series (no "data"; its
    // "success" is not read), or the request failed (another status, no answer, a time-out, an undecodable
    // body). Cleared by the next series that lands and by updateSerieDetail().
    bool detailLoadFailed() const;
    const QString &detailFailureMessage() const { return m_detailFailureMessage; }
    const QString &detailAskedId() const { return m_seriesRequests.askedId(); }
    // The last episode asked for will not come, for the same reasons; cleared when a page sets
    // the episode.
    bool episodeLoadFailed() const { return m_episodeLoadFailed; }
    const QString &episodeFailureMessage() const { return m_episodeFailureMessage; }
    const QString &deviceOs() const { return m_requests.device().deviceOs; }
    const QString &deviceId() const { return m_requests.device().deviceId; }
    const QString &deviceName() const { return m_requests.device().deviceName; }

    // The series page calls it with nothing when it starts or reloads: it shows its loading
    // state and not the previous series.
    void updateSerieDetail(std::optional<SeriesModel> detail);
    // Reads this computer's name and identifier; does not notify.
    void getDevicesData();
    // Ids must be whole numbers, or nothing is sent. A reply for another id than the one asked
    // for last is dropped.
    void getSeriesWithId(const QString &seriesId);
    void getSeriesYouMayLike(const QString &seriesId);
    void updateYouMakLikeSeries(QList<MovieInfo> series);
    // The adult-content switch; throws RequestFieldError when the stored value is damaged.
    bool getLugi() const;
    // Despite its name: loads one episode, given its id. Its answer notifies twice, the
    // episode first, then the subscription flag.
    void getSeriesDetail(const QString &episodeId);
    // The season page calls it with nothing before it opens the episode link chooser.
    void updateEpisodeData(std::optional<Episodes> episode);
    void updatePremium(bool expired);
    // Adds the member's bookmark of the series (isBookmark other than 1) or deletes bookmark
    // `bookmarkId` (isBookmark 1), then reloads the series. Ignored while another change of the
    // same series is on its way, and without a series shown or a signed-in member's id.
    void bookMark(const QString &memberId, const QString &postId, int isBookmark, qint64 bookmarkId);

    // True while a bookmark change of that series is on its way.
    bool isBookmarkPending(const QString &postId) const { return m_pendingBookmarks.contains(postId); }

private:
    using Hold = PendingBookmarks::Hold;

    void fetchSeries(const QString &seriesId, Hold hold);
    void _addBookMark(const QString &memberId, const QString &postId, Hold hold);
    void _deleteBookMark(const QString &memberId, const QString &postId, qint64 bookmarkId, Hold hold);
    void setEpisode(std::optional<Episodes> episode);

    TitleRequests m_requests;

    std::optional<SeriesModel> m_seriesDetail;
    std::optional<Episodes> m_episodeDetail;
    std::optional<bool> m_premiumExpired;
    QList<MovieInfo> m_suggestedSeries;
    bool m_episodeLoadFailed = false;
    bool m_detailRequestFailed = false;
    QString m_detailFailureMessage;
    QString m_episodeFailureMessage;

    DetailRequests m_seriesRequests;
    DetailRequests m_suggestionRequests;
    DetailRequests m_episodeRequests;
    PendingBookmarks m_pendingBookmarks;
};
