#pragma once

#include "model/movie_detail_model.h"
#include "model/movie_info.h"
#include "provider/detail_replies.h"
#include "provider/store.h"

#include <QList>
#include <QString>

#include <optional>

class AppStores;

// The movie page's data: the detail of the one movie shown, its you-may-also-like movies, the
// member's bookmark of it and the director line. Every operation returns at once; the page
// reads the fields when changed() fires.
class MovDetailsProvider : public Store
{
    Q_OBJECT
public:
    explicit MovDetailsProvider(AppStores &stores, QObject *parent = nullptr);
    ~MovDetailsProvider() override;

    // Every list, row and detail of the member who leaves; replies of theirs still on the way
    // land nowhere.
    void resetMemberData() override;

    const QList<MovieInfo> &suggestedMovies() const { return m_suggestedMovies; }
    // Null while the page loads.
    const std::optional<MovieDetailModel> &movieDetail() const { return m_movieDetail; }
    // The last detail asked for will not come: its answer holds no movie (no "data"; its
    // "success" is not read), or the request failed (another status, no answer, a time-out, an undecodable
    // body). The page will get nothing more and should offer a way back. Cleared by the next
    // detail that lands and by updateMovieDetail().
    bool detailLoadFailed() const;
    // The server's "message" that came with the failed load, when there was one.
    const QString &detailFailureMessage() const { return m_failureMessage; }
    // The movie id the last detail request asked for (its answer may still be on its way).
    const QString &detailAskedId() const { return m_detailRequests.askedId(); }
    const QString &deviceOs() const { return m_requests.device().deviceOs; }
    const QString &deviceId() const { return m_requests.device().deviceId; }
    const QString &deviceName() const { return m_requests.device().deviceName; }

    // Openers of the movie page call it with nothing first, so the page starts in its loading
    // state instead of showing the previous movie.
    void updateMovieDetail(std::optional<MovieDetailModel> detail);
    // Reads this computer's name and identifier; does not notify.
    void getDevicesData();
    // `movieId` must be a whole number, or nothing is sent. A reply for another movie than
    // the one asked for last is dropped.
    void getMovieDetail(const QString &movieId);
    void getMoviesYouMayLike(const QString &movieId);
    // The adult-content switch; throws RequestFieldError when the stored value is damaged.
    bool getLugi() const;
    // Adds the member's bookmark of a title (isBookmark other than 1) or deletes bookmark
    // `bookmarkId` (isBookmark 1), then reloads the title. Ignored while another change of the
    // same title is on its way, without a movie shown or a signed-in member's id, and for a
    // post type the service does not know.
    void bookMark(const QString &memberId, const QString &postId, const QString &postType, int isBookmark,
                  qint64 bookmarkId);
    // A series' detail, fetched and not kept (the movie page has nothing to show of it).
    void getSeriesWithId(const QString &seriesId);
    // The movie's directors joined with ", "; nothing while no movie is held.
    std::optional<QString> getDirectorList() const;

    // A post type the service places bookmarks of: "movie" or "tv-show".
    static bool isKnownPostType(const QString &postType);

    // True while a bookmark change of that title is on its way.
    bool isBookmarkPending(const QString &postType, const QString &postId) const;

private:
    using Hold = PendingBookmarks::Hold;

    void fetchMovieDetail(const QString &movieId, Hold hold);
    void fetchSeries(const QString &seriesId, Hold hold);
    void _addBookMark(const QString &memberId, const QString &postId, const QString &postType, Hold hold);
    void _deleteBookMark(const QString &memberId, const QString &postId, const QString &postType, qint64 bookmarkId,
                         Hold hold);
    void refreshAfterBookmark(const QString &postId, const QString &postType, Hold hold);
    void updateSuggestedMovies(QList<MovieInfo> movies);

    AppStores &m_stores;
    TitleRequests m_requests;

    QList<MovieInfo> m_suggestedMovies;
    std::optional<MovieDetailModel> m_movieDetail;
    bool m_requestFailed = false;
    QString m_failureMessage;

    DetailRequests m_detailRequests;
    DetailRequests m_suggestionRequests;
    PendingBookmarks m_pendingBookmarks;
};
