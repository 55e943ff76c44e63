#pragma once

#include "model/movie_info.h"
#include "network/api_result.h"
#include "provider/detail_requests.h"
#include "provider/request_fields.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <functional>
#include <optional>
#include <utility>

class AppStores;
class NetworkCallController;
class QObject;

// Small pieces both title detail stores need.
namespace DetailReplies {

// Ids go into paths only as whole numbers.
bool isWholeNumber(const QString &id);

// "data" of a suggestions answer: a list of titles; null or anything else fails (DecodeError).
QList<MovieInfo> suggestionsFrom(const QByteArray &body);

} // namespace DetailReplies

// The request side of a title detail store: this computer as the queries name it, a fresh
// request key for every request, and replies that are decoded whole and then applied only when
// the store still waits for them. What a store keeps of a reply is its own.
class TitleRequests
{
public:
    using Hold = PendingBookmarks::Hold;
    // Why a detail did not arrive: the server's "message" when its answer carried one, else empty.
    using Failed = std::function<void(const QString &message)>;

    // The kinds of detail request.
    enum class Operation { movieDetail, movieSuggestions, seriesDetail, seriesSuggestions, episodeDetail };

    // What the log calls the titles of a store's bookmark changes.
    struct BookmarkWords
    {
        const char *shown; // what the page shows ("movie")
        const char *title; // what a change is of ("title")
    };

    explicit TitleRequests(AppStores &stores);

    DeviceFields &device() { return m_device; }
    const DeviceFields &device() const { return m_device; }
    const RequestFields &fields() const { return m_fields; }
    // The adult-content switch; throws RequestFieldError when the stored value is damaged.
    bool getLugi() const { return m_fields.getLugi(); }

    // Asks for `id` through `operation`, tracked by `requests`. Nothing is sent unless `id` is a
    // whole number and the query can be built (the device is read first when the query names
    // it). The reply is decoded whole by `decode` (a DecodeError drops it, logged) and reaches
    // `apply` only while `owner` lives and `requests` still takes it. A request that ends
    // without a reply to apply (another status, no answer, a time-out, an undecodable body)
    // reaches `failed` instead, under the same conditions, where one is given. `hold` stays
    // with the request until its outcome has been dealt with.
    template <typename Reply>
    void fetch(QObject *owner, Operation operation, const QString &id, DetailRequests &requests,
               Reply (*decode)(const QByteArray &), std::function<void(Reply)> apply, Hold hold = nullptr,
               Failed failed = {})
    {
        send(owner, operation, id, requests,
             [decode, apply = std::move(apply)](const QByteArray &body) -> std::function<void()> {
                 return [apply, reply = decode(body)]() mutable { apply(std::move(reply)); };
             },
             std::move(hold), std::move(failed));
    }

    // The hold of a bookmark change of `postId` (kept under `key`), or null, logged, when the
    // change may not go: no title shown, no signed-in member, an id that is not a whole number,
    // or another change of the same title still on its way.
    Hold takeBookmark(PendingBookmarks &pending, const QString &key, bool titleShown, const QString &memberId,
                      const QString &postId, const BookmarkWords &words);
    // Adds the member's bookmark of a title, or deletes bookmark `bookmarkId` when one is given.
    // `done` runs once the server has answered, whatever it said, unless `owner` has gone.
    void changeBookmark(QObject *owner, const QString &memberId, const QString &postId, const QString &postType,
                        std::optional<qint64> bookmarkId, std::function<void()> done);

private:
    // Decodes a reply body into the step that applies it; throws DecodeError.
    using Decode = std::function<std::function<void()>(const QByteArray &)>;
    void send(QObject *owner, Operation operation, const QString &id, DetailRequests &requests, Decode decode,
              Hold hold, Failed failed);

    AppStores &m_stores;
    RequestFields m_fields;
    DeviceFields m_device;
};
