/*
 * Sends the title detail and suggestions requests and the bookmark changes for the title detail
 * stores. TitleRequests::send looks the operation up in kRequests, checks the id, builds the query
 * and takes a DetailRequests ticket. The decoded reply becomes an apply step that runs only while
 * the ticket is still accepted; a failed or undecodable reply goes through one shared failure step
 * instead. takeBookmark gates a bookmark change, and changeBookmark sends it as an add or a
 * delete.
 */
#include "provider/detail_replies.h"

#include "provider/app_stores.h"
#include "model/json_reader.h"
#include "network/network_call_controller.h"
#include "network/request_address.h"
#include "utils/log.h"

#include <QJsonObject>
#include <QPointer>

#include <algorithm>
#include <memory>

namespace DetailReplies {

// An id counts as a whole number exactly when RequestAddress::idSegment accepts it as a path
// segment.
bool isWholeNumber(const QString &id)
{
    return RequestAddress::idSegment(id).has_value();
}

// A missing "data" goes to failRequired; each element is decoded as a MovieInfo by decodeEach.
QList<MovieInfo> suggestionsFrom(const QByteArray &body)
{
    const JsonDocument document(body, "SuggestionsReply");
    JsonObject o(document.root(), "SuggestionsReply");
    const auto data = o.array("data");
    if (!data)
        o.failRequired("data");
    return jsonread::decodeEach<MovieInfo>(*data, "SuggestionsReply", "data");
}

} // namespace DetailReplies

namespace {

using F = RequestFields::Field;
using N = NetworkCallController;

constexpr F kKeyOnly[] = {F::sKey};
// A title's detail names the device; its suggestions do not.
constexpr F kDetail[] = {F::sKey, F::deviceOs, F::deviceName, F::deviceId};
// Suggestions carry the adult switch and the OS but no device name or id, so sending them never
// reads the device.
constexpr F kSuggestions[] = {F::isAdult, F::sKey, F::deviceOs};

// A detail endpoint reports its failures; a suggestions endpoint has none to report.
using Endpoint = void (*)(NetworkCallController &, const QString &, const QueryMap &, ApiFailure, ApiSuccess);

// Adapters that give both endpoint shapes the single Endpoint signature, so kRequests can hold one
// pointer type.
template <void (NetworkCallController::*op)(const QString &, const QueryMap &, ApiFailure, ApiSuccess)>
void withFailure(NetworkCallController &n, const QString &id, const QueryMap &q, ApiFailure e, ApiSuccess s)
{
    (n.*op)(id, q, std::move(e), std::move(s));
}

// The endpoint takes no failure callback, so the one passed in is discarded; such a request
// reaches failed only when its body cannot be decoded.
template <void (NetworkCallController::*op)(const QString &, const QueryMap &, ApiSuccess)>
void successOnly(NetworkCallController &n, const QString &id, const QueryMap &q, ApiFailure, ApiSuccess s)
{
    (n.*op)(id, q, std::move(s));
}

// One row of kRequests. Rows are indexed by int(Operation), so their order must match the enum:
// seriesDetail, value 2, picks getSeriesSelection.
struct Request
{
    const char *name; // the endpoint, as the log names it
    Endpoint endpoint;
    RequestFields::Fields fields;
    const char *idText;    // what the log calls the id
    const char *replyText; // what the log calls a reply it drops
};

// By TitleRequests::Operation.
const Request kRequests[] = {
    {"getMovieDetail", &withFailure<&N::getMovieDetail>, kDetail, "the movie id", "a movie detail"},
    {"getYouMayAlsoLikeMovie", &successOnly<&N::getYouMayAlsoLikeMovie>, kSuggestions, "the movie id",
     "the movie suggestions"},
    {"getSeriesSelection", &withFailure<&N::getSeriesSelection>, kDetail, "the series id", "a series detail"},
    {"getYouMayAlsoLikeSeries", &successOnly<&N::getYouMayAlsoLikeSeries>, kSuggestions, "the series id",
     "the series suggestions"},
    {"getEpisodeDetail", &withFailure<&N::getEpisodeDetail>, kDetail, "the episode id", "an episode"},
};

bool namesTheDevice(RequestFields::Fields fields)
{
    return std::any_of(fields.begin(), fields.end(),
                       [](F field) { return field == F::deviceName || field == F::deviceId; });
}

} // namespace

TitleRequests::TitleRequests(AppStores &stores) : m_stores(stores), m_fields(stores.config()) { }

void TitleRequests::send(QObject *owner, Operation kind, const QString &id, DetailRequests &requests, Decode decode,
                         Hold hold, Failed failed)
{
    const Request &operation = kRequests[int(kind)];
    // Checked first, so an unusable id neither reads the device nor takes a ticket.
    if (!DetailReplies::isWholeNumber(id)) {
        qCWarning(lcTavlion).noquote() << "Not sent:" << operation.name << "-" << operation.idText
                                       << "is not a whole number";
        return;
    }
    if (namesTheDevice(operation.fields))
        m_device.readWhenEmpty();
    const auto query = m_fields.tryBuild(operation.name, operation.fields, {.device = &m_device});
    if (!query)
        return;
    // Taken only once the query exists. Asking makes id the awaited one, so replies for earlier
    // ids are refused from here on.
    const DetailRequests::Ticket ticket = requests.ask(id);
    const QPointer<QObject> guard(owner);
    // Both outcomes share the failure step; only one of them ever runs.
    auto fail = std::make_shared<std::function<void(const QString &)>>(
        [guard, &requests, ticket, failed = std::move(failed)](const QString &message) {
            // accept also records the ticket as applied, so a failure blocks older replies: after
            // ticket 3 fails, a late reply to ticket 2 is refused.
            if (guard && failed && requests.accept(ticket))
                failed(message);
        });
    // The success callback holds hold, so the bookmark key stays taken until that callback is
    // destroyed.
    operation.endpoint(
        m_stores.network(), id, *query,
        [fail, replyText = operation.replyText](const ApiError &error) {
            qCWarning(lcTavlion).noquote() << "No" << replyText << "-" << error.toString();
            (*fail)(error.message());
        },
        [guard, &requests, ticket, replyText = operation.replyText, decode = std::move(decode),
         hold = std::move(hold), fail](const ApiResponse &r) {
            (void)hold; // a bookmark change stays on its way until the reloaded title is dealt with
            if (!guard)
                return;
            std::function<void()> apply;
            try {
                // Decoding runs before accept, so a body that throws does not use up the ticket
                // here; it goes through fail, which accepts only a still-current ticket.
                apply = decode(r.body);
            } catch (const DecodeError &e) {
                qCWarning(lcTavlion).noquote() << "Dropped" << replyText << "-" << e.what();
                (*fail)(QString());
                return;
            }
            if (requests.accept(ticket)) // else another id was asked for since
                apply();
        });
}

TitleRequests::Hold TitleRequests::takeBookmark(PendingBookmarks &pending, const QString &key, bool titleShown,
                                                const QString &memberId, const QString &postId,
                                                const BookmarkWords &words)
{
    // The checks run in this order, and the first one that fails decides the log line; none of
    // them takes the key.
    if (!titleShown) {
        qCInfo(lcTavlion).noquote() << "No bookmark change: no" << words.shown << "is shown";
        return nullptr;
    }
    if (!DetailReplies::isWholeNumber(memberId)) {
        qCInfo(lcTavlion) << "No bookmark change: no member is signed in";
        return nullptr;
    }
    if (!DetailReplies::isWholeNumber(postId)) {
        qCWarning(lcTavlion).noquote() << "No bookmark change: the" << words.title << "id is not a whole number";
        return nullptr;
    }
    // The key is freed through Mark's destructor once the last copy of the returned hold is
    // destroyed.
    Hold hold = pending.take(key);
    if (!hold) {
        qCInfo(lcTavlion).noquote() << "No bookmark change: the previous one of this" << words.title
                                    << "is still on its way";
    }
    return hold;
}

void TitleRequests::changeBookmark(QObject *owner, const QString &memberId, const QString &postId,
                                   const QString &postType, std::optional<qint64> bookmarkId,
                                   std::function<void()> done)
{
    // With a bookmark id the change is a deletion, without one an addition; both send the same
    // key-only query and body.
    const char *operation = bookmarkId ? "deleteBookMark" : "addBookMark";
    const auto query = m_fields.tryBuild(operation, kKeyOnly);
    if (!query)
        return;
    const QJsonObject body{{QStringLiteral("member_id"), memberId},
                           {QStringLiteral("post_id"), postId},
                           {QStringLiteral("post_type"), postType}};
    auto answered = [owner = QPointer<QObject>(owner), done = std::move(done)](const ApiResponse &) {
        if (owner)
            done();
    };
    // The bookmark id goes to deleteBookMark as decimal text, so 42 becomes "42".
    if (bookmarkId)
        m_stores.network().deleteBookMark(body, QString::number(*bookmarkId), *query, std::move(answered));
    else
        m_stores.network().addBookMark(body, *query, std::move(answered));
}
