/*
 * Turns each named API operation into one request. Every public method forwards to send with its
 * Endpoint, an optional path argument, a body and the caller's callbacks. send looks up the
 * endpoint's row in a compile-time table to get the path, request kind and callback policy, and
 * appends a validated path segment. It then wraps the callbacks so that replies sent before the
 * last dropRepliesInFlight are discarded. Finally it hands the request to a new ApiService, which
 * is left to delete itself. The only state shared between requests is the session counter and the
 * network manager.
 */
#include "network/network_call_controller.h"

#include "network/api_service.h"
#include "network/request_address.h"
#include "utils/log.h"

#include <QJsonDocument>
#include <QNetworkAccessManager>

#include <array>

namespace {

using E = NetworkCallController::Endpoint;

// What follows the fixed path.
enum class PathArgument {
    // The fixed path is the whole path, and send asserts that the caller passed no argument.
    None,
    Id,   // a whole number
    // A value that RequestAddress refuses is reported as InvalidRequest before anything is sent.
    Text, // outside text (tag, collection, cast name): one encoded segment
};

// With SuccessOnly, send replaces any onError with null, so failures of those endpoints reach no
// caller.
enum class Callbacks { ErrorAndSuccess, SuccessOnly };

// One row per Endpoint. entry() indexes the table by the enumerator's value, so each row must sit
// at the index of its own endpoint.
struct EndpointEntry
{
    E endpoint;
    // Used in log lines and returned by NetworkCallController::name; it is not part of the
    // address.
    const char *name;
    // Passed unchanged to ApiService::apiCall as the request kind.
    RequestType type;
    // Every path in the table starts with "/", as ApiRequest::path expects.
    const char *path; // below the API base address; a path argument follows it
    PathArgument argument;
    Callbacks callbacks;
};

// Short names keep the table readable.
constexpr auto NoArg = PathArgument::None;
// The aliases are constexpr, so the table and its order check can be evaluated at compile time.
constexpr auto IdArg = PathArgument::Id;
constexpr auto TextArg = PathArgument::Text;
constexpr auto Both = Callbacks::ErrorAndSuccess;
constexpr auto Success = Callbacks::SuccessOnly;
constexpr auto Get = RequestType::get;
constexpr auto Post = RequestType::post;
constexpr auto Delete = RequestType::delete_;
// Rows may share a path. getAllMovies and searchMovies both use "/v2/movies" and differ only in
// the caller's query. getPaymentHistory and submitPaymentForm share "/payments", one as a GET and
// the other as a multipart POST.
constexpr auto Form = RequestType::formFile;

// In the order of NetworkCallController::Endpoint (checked below).
constexpr std::array<EndpointEntry, NetworkCallController::kEndpointCount> kEndpoints{{
    {E::login, "login", Post, "/login", NoArg, Both},
    {E::registerUser, "register", Post, "/register", NoArg, Both},
    {E::logout, "logout", Post, "/logout", NoArg, Both},
    {E::changePassword, "changePassword", Post, "/change-password", NoArg, Both},
    {E::confirmEmail, "confirmEmail", Post, "/forget-password", NoArg, Both},
    {E::confirmOtp, "confirmOtp", Post, "/verify-forget-password", NoArg, Both},
    {E::resetPassword, "resetPassword", Post, "/update-forget-password", NoArg, Both},
    {E::checkVersion, "checkVersion", Get, "/v2/check/version/window", NoArg, Both},
    {E::refreshToken, "refreshToken", Get, "/refresh", NoArg, Both},
    {E::profile, "profile", Get, "/profile", NoArg, Both},
    {E::deleteDevice, "deleteDevice", Delete, "/device-infos/", IdArg, Both},
    {E::getSubscriptionPopupInfo, "getSubscriptionPopupInfo", Get, "/subscription-popup/info", NoArg, Success},
    {E::getSubscriptionInfo, "getSubscriptionInfo", Get, "/subscription/info", NoArg, Both},
    {E::banner, "banner", Get, "/banner-2", NoArg, Both},
    {E::getAdultStatus, "getAdultStatus", Get, "/adult-mode-status", NoArg, Both},
    {E::getPaymentProcess, "getPaymentProcess", Get, "/subscription/payment-process", NoArg, Success},
    {E::getPaymentInfo, "getPaymentInfo", Get, "/subscription/payment-info", NoArg, Both},
    {E::getPaymentPackages, "getPaymentPackages", Get, "/payment-form-info", NoArg, Both},
    {E::getSubmitStatus, "getSubmitStatus", Get, "/payment-submit-status", NoArg, Both},
    {E::getPaymentHistory, "getPaymentHistory", Get, "/payments", NoArg, Both},
    {E::submitPaymentForm, "submitPaymentForm", Form, "/payments", NoArg, Both},
    {E::getContactInfo, "getContactInfo", Get, "/contact-info", NoArg, Both},
    {E::getHomeNewestMovies, "getHomeNewestMovies", Get, "/home-3", NoArg, Success},
    {E::getAllMovies, "getAllMovies", Get, "/v2/movies", NoArg, Success},
    {E::searchMovies, "searchMovies", Get, "/v2/movies", NoArg, Success},
    {E::getAllSeries, "getAllSeries", Get, "/v2/tv-shows", NoArg, Success},
    {E::searchSeries, "searchSeries", Get, "/search/tv-shows", NoArg, Success},
    {E::searchByKeyword, "searchByKeyword", Get, "/v2/search-desktop/", NoArg, Success},
    {E::getMovieCategories, "getMovieCategories", Get, "/movie-categories", NoArg, Success},
    {E::getSeriesCategories, "getSeriesCategories", Get, "/tv-show-categories", NoArg, Success},
    {E::getMoviesCollections, "getMoviesCollections", Get, "/collections/movies", NoArg, Success},
    {E::getSeriesCollections, "getSeriesCollections", Get, "/collections/tv-shows", NoArg, Success},
    {E::getAllTag, "getAllTag", Get, "/tags/", NoArg, Success},
    {E::getMoviesByTag, "getMoviesByTag", Get, "/v2/tags/movies/", TextArg, Success},
    {E::getSeriesByTag, "getSeriesByTag", Get, "/v2/tags/tv-shows/", TextArg, Success},
    {E::getMoviesByCategoryId, "getMoviesByCategoryId", Get, "/v2/movies-by-category/", IdArg, Success},
    {E::getSeriesByCategoryId, "getSeriesByCategoryId", Get, "/v2/tv-shows-by-category/", IdArg, Success},
    {E::getMoviesByCollections, "getMoviesByCollections", Get, "/v2/collections/movies/", TextArg, Success},
    {E::getSeriesByCollections, "getSeriesByCollections", Get, "/v2/collections/tv-shows/", TextArg, Success},
    {E::getMoviesByCasts, "getMoviesByCasts", Get, "/v2/casts/movies/", TextArg, Success},
    {E::getSeriesByCasts, "getSeriesByCasts", Get, "/v2/casts/tv-shows/", TextArg, Success},
    {E::setWatchMovie, "setWatchMovie", Post, "/watch/movies", NoArg, Success},
    {E::setWatchSeries, "setWatchSeries", Post, "/watch/tv-shows", NoArg, Success},
    {E::getMovieDetail, "getMovieDetail", Get, "/movies/", IdArg, Both},
    {E::getYouMayAlsoLikeMovie, "getYouMayAlsoLikeMovie", Get, "/you-may-also-like/movies/", IdArg, Success},
    {E::getSeriesSelection, "getSeriesSelection", Get, "/tv-shows/", IdArg, Both},
    {E::getYouMayAlsoLikeSeries, "getYouMayAlsoLikeSeries", Get, "/you-may-also-like/tv-shows/", IdArg, Success},
    {E::getEpisodeDetail, "getEpisodeDetail", Get, "/tv-shows/episodes/", IdArg, Both},
    {E::addBookMark, "addBookMark", Post, "/bookmark", NoArg, Success},
    {E::deleteBookMark, "deleteBookMark", Delete, "/bookmark/", IdArg, Success},
    {E::getAllBookmarks, "getAllBookmarks", Get, "/v2/bookmark", NoArg, Success},
    {E::getRecentList, "getRecentList", Get, "/v2/recent-lists", NoArg, Success},
    {E::deleteRecentId, "deleteRecentId", Delete, "/recent-lists/", IdArg, Success},
    {E::deleteRecentAll, "deleteRecentAll", Delete, "/delete-all-recent-lists", NoArg, Success},
    {E::getLiveDashboards, "getLiveDashboards", Get, "/live/dashboard", NoArg, Success},
    {E::getLiveChannelsGroup, "getLiveChannelsGroup", Get, "/v2/live/group", NoArg, Success},
    {E::getLiveByName, "getLiveByName", Get, "/v2/live/all", NoArg, Success},
    {E::getLiveChannels, "getLiveChannels", Get, "/live/", IdArg, Success},
    {E::getLiveByGropAsList, "getLiveByGropAsList", Get, "/live/group/list-two", NoArg, Success},
}};

// Compares each row's endpoint with its index; for example, row 10 must hold deleteDevice. Two
// swapped rows therefore fail the build instead of sending requests to the wrong path.
constexpr bool tableInOrder()
{
    for (size_t i = 0; i < kEndpoints.size(); ++i) {
        if (int(kEndpoints[i].endpoint) != int(i))
            return false;
    }
    return true;
}
static_assert(tableInOrder(), "the endpoint table must follow the Endpoint order");

// No bounds check is made. This is valid only for real enumerators, which the static_assert above
// ties to the rows.
const EndpointEntry &entry(E endpoint)
{
    return kEndpoints[size_t(endpoint)];
}

// Calls made while nobody is signed in, and the sign-out itself: their 401 says "wrong
// credentials" or "already signed out", which the caller reports in its own words.
bool unauthorizedIsFailure(E endpoint)
{
    // changePassword, refreshToken, profile and every catalogue call are absent from this list. A
    // 401 on any of them goes to the forced logout instead of onError.
    switch (endpoint) {
    case E::login:
    case E::registerUser:
    case E::logout:
    case E::confirmEmail:
    case E::confirmOtp:
    case E::resetPassword:
        return true;
    default:
        return false;
    }
}

} // namespace

// Each request copies m_transferTimeout when it is sent, so a change to it affects only requests
// sent afterwards.
NetworkCallController::NetworkCallController(const AppConfig &config, QNetworkAccessManager *nam)
    : m_config(config), m_nam(nam), m_transferTimeout(ApiService::kTransferTimeout)
{
    // Every request and every refused argument uses the manager, so a null one is caught in debug
    // builds.
    Q_ASSERT(nam);
}

// Bumps the session number that each wrapped callback compares with the number captured at send
// time. For example, a request sent at 3 whose reply arrives after the bump to 4 reaches neither
// callback. The request itself is not cancelled.
void NetworkCallController::dropRepliesInFlight()
{
    ++*m_session;
}

const char *NetworkCallController::name(Endpoint endpoint)
{
    // Returns the table's name for the endpoint, the same text send writes in its log lines.
    return entry(endpoint).name;
}

// Shared path of every endpoint method: look up the row, build the address path, wrap the
// callbacks with the session check, then start a self-deleting ApiService.
void NetworkCallController::send(Endpoint endpoint, const QString *pathArgument, Body body,
                                 const QueryMap &params, ApiFailure onError, ApiSuccess onSuccess)
{
    const EndpointEntry &s = entry(endpoint);
    // The caller passes pathArgument exactly when the row takes one, and every method below keeps
    // to that.
    Q_ASSERT((s.argument == PathArgument::None) == (pathArgument == nullptr));
    // This overrides whatever the caller passed, including a real callback.
    if (s.callbacks == Callbacks::SuccessOnly)
        onError = nullptr; // failures of these operations are dropped without a trace

    // The path is built as bytes from the table's ASCII path plus the segment RequestAddress
    // returns, and is then turned into a QString byte for byte.
    QByteArray path(s.path);
    if (s.argument != PathArgument::None) {
        const std::optional<QByteArray> segment = s.argument == PathArgument::Id
                                                      ? RequestAddress::idSegment(*pathArgument)
                                                      : RequestAddress::textSegment(*pathArgument);
        // A refused argument never reaches the network. The error goes through failLater, so it
        // arrives later on the GUI thread, as a refused request reports it.
        if (!segment) {
            qCWarning(lcTavlion) << "Refused the path argument of" << s.name;
            ApiError error;
            error.kind = ApiError::Kind::InvalidRequest;
            error.description = s.argument == PathArgument::Id
                                    ? QStringLiteral("The identifier is not a whole number")
                                    : QStringLiteral("The name is empty or not a name");
            // This report is not wrapped with the session check, because send returns here before
            // the wrapping below.
            ApiService::failLater(m_nam, std::move(onError), std::move(error));
            return;
        }
        path += *segment;
    }

    ApiRequest request;
    request.path = QString::fromLatin1(path);
    // Only a JSON body is serialized, in compact form. With no JSON the data stays unset, and the
    // form, if any, is moved out of the body.
    if (body.json)
        request.data = QJsonDocument(*body.json).toJson(QJsonDocument::Compact);
    request.formData = std::move(body.form);
    request.params = params;

    // A reply that arrives after its member has signed out lands nowhere.
    const auto stillCurrent = [session = m_session, sent = *m_session, name = s.name] {
        // session is read now and sent is the number captured at send time. After
        // dropRepliesInFlight they differ, and the reply is logged and discarded.
        if (*session == sent)
            return true;
        qCInfo(lcTavlion) << "Dropped the reply of" << name << "- sent for a member who has left";
        return false;
    };
    // Only callbacks that exist are wrapped, so a null onError or onSuccess stays null when it
    // reaches apiCall.
    if (onError) {
        onError = [stillCurrent, inner = std::move(onError)](const ApiError &error) {
            if (stillCurrent())
                inner(error);
        };
    }
    if (onSuccess) {
        onSuccess = [stillCurrent, inner = std::move(onSuccess)](const ApiResponse &response) {
            if (stillCurrent())
                inner(response);
        };
    }

    // Not owned here. Once apiCall has run, ApiService deletes itself when the request ends, and
    // as a child of the manager it also ends when the manager goes.
    auto *service = new ApiService(*m_nam, m_config, std::move(request));
    service->setTransferTimeout(m_transferTimeout);
    // The 401 policy is chosen per endpoint from the list in unauthorizedIsFailure.
    service->setUnauthorizedIsFailure(unauthorizedIsFailure(endpoint));
    // Nothing after this call touches service, since it may delete itself once the request is
    // over.
    service->apiCall(std::move(onError), std::move(onSuccess), s.type);
}

// --- Account, start-up, subscription and payment -------------------------------------------

void NetworkCallController::login(const QJsonObject &body, const QueryMap &params, ApiFailure onError, ApiSuccess onSuccess)
{
    // The sign-in calls send a JSON body and no path argument. Their 401 reaches onError because
    // they are listed in unauthorizedIsFailure.
    send(Endpoint::login, nullptr, {body, {}}, params, std::move(onError), std::move(onSuccess));
}

void NetworkCallController::registerUser(const QJsonObject &body, const QueryMap &params, ApiFailure onError, ApiSuccess onSuccess)
{
    send(Endpoint::registerUser, nullptr, {body, {}}, params, std::move(onError), std::move(onSuccess));
}

void NetworkCallController::logout(const QJsonObject &body, const QueryMap &params, ApiFailure onError, ApiSuccess onSuccess)
{
    // A 401 here counts as a failure of the sign-out itself, so it does not open the forced-logout
    // dialog.
    send(Endpoint::logout, nullptr, {body, {}}, params, std::move(onError), std::move(onSuccess));
}

void NetworkCallController::changePassword(const QJsonObject &body, const QueryMap &params, ApiFailure onError, ApiSuccess onSuccess)
{
    // Unlike the sign-in calls, a 401 here triggers the forced logout instead of reaching onError.
    send(Endpoint::changePassword, nullptr, {body, {}}, params, std::move(onError), std::move(onSuccess));
}

void NetworkCallController::confirmEmail(const QJsonObject &body, const QueryMap &params, ApiFailure onError, ApiSuccess onSuccess)
{
    send(Endpoint::confirmEmail, nullptr, {body, {}}, params, std::move(onError), std::move(onSuccess));
}

void NetworkCallController::confirmOtp(const QJsonObject &body, const QueryMap &params, ApiFailure onError, ApiSuccess onSuccess)
{
    send(Endpoint::confirmOtp, nullptr, {body, {}}, params, std::move(onError), std::move(onSuccess));
}

void NetworkCallController::resetPassword(const QJsonObject &body, const QueryMap &params, ApiFailure onError, ApiSuccess onSuccess)
{
    send(Endpoint::resetPassword, nullptr, {body, {}}, params, std::move(onError), std::move(onSuccess));
}

void NetworkCallController::checkVersion(ApiFailure onError, ApiSuccess onSuccess)
{
    // Sends no body and no query parameters; the caller supplies only the two callbacks.
    send(Endpoint::checkVersion, nullptr, {}, {}, std::move(onError), std::move(onSuccess));
}

void NetworkCallController::refreshToken(const QueryMap &params, ApiFailure onError, ApiSuccess onSuccess)
{
    // Not listed in unauthorizedIsFailure, so a rejected token here opens the forced-logout flow.
    send(Endpoint::refreshToken, nullptr, {}, params, std::move(onError), std::move(onSuccess));
}

void NetworkCallController::profile(const QueryMap &params, ApiFailure onError, ApiSuccess onSuccess)
{
    send(Endpoint::profile, nullptr, {}, params, std::move(onError), std::move(onSuccess));
}

void NetworkCallController::deleteDevice(const QString &deviceId, const QueryMap &params, ApiFailure onError, ApiSuccess onSuccess)
{
    // deviceId must pass RequestAddress::idSegment; otherwise onError gets an InvalidRequest error
    // and nothing is sent.
    send(Endpoint::deleteDevice, &deviceId, {}, params, std::move(onError), std::move(onSuccess));
}

void NetworkCallController::getSubscriptionPopupInfo(const QueryMap &params, ApiSuccess onSuccess)
{
    // Takes no onError because the row is SuccessOnly, and send would discard one anyway.
    send(Endpoint::getSubscriptionPopupInfo, nullptr, {}, params, nullptr, std::move(onSuccess));
}

void NetworkCallController::getSubscriptionInfo(const QueryMap &params, ApiFailure onError, ApiSuccess onSuccess)
{
    send(Endpoint::getSubscriptionInfo, nullptr, {}, params, std::move(onError), std::move(onSuccess));
}

void NetworkCallController::banner(const QueryMap &params, ApiFailure onError, ApiSuccess onSuccess)
{
    send(Endpoint::banner, nullptr, {}, params, std::move(onError), std::move(onSuccess));
}

void NetworkCallController::getAdultStatus(const QueryMap &params, ApiFailure onError, ApiSuccess onSuccess)
{
    send(Endpoint::getAdultStatus, nullptr, {}, params, std::move(onError), std::move(onSuccess));
}

void NetworkCallController::getPaymentProcess(const QueryMap &params, ApiSuccess onSuccess)
{
    send(Endpoint::getPaymentProcess, nullptr, {}, params, nullptr, std::move(onSuccess));
}

void NetworkCallController::getPaymentInfo(const QueryMap &params, ApiFailure onError, ApiSuccess onSuccess)
{
    send(Endpoint::getPaymentInfo, nullptr, {}, params, std::move(onError), std::move(onSuccess));
}

void NetworkCallController::getPaymentPackages(const QueryMap &params, ApiFailure onError, ApiSuccess onSuccess)
{
    send(Endpoint::getPaymentPackages, nullptr, {}, params, std::move(onError), std::move(onSuccess));
}

void NetworkCallController::getSubmitStatus(const QueryMap &params, ApiFailure onError, ApiSuccess onSuccess)
{
    send(Endpoint::getSubmitStatus, nullptr, {}, params, std::move(onError), std::move(onSuccess));
}

void NetworkCallController::getPaymentHistory(const QueryMap &params, ApiFailure onError, ApiSuccess onSuccess)
{
    send(Endpoint::getPaymentHistory, nullptr, {}, params, std::move(onError), std::move(onSuccess));
}

void NetworkCallController::submitPaymentForm(const MultipartForm &form, const QueryMap &params, ApiFailure onError,
                                              ApiSuccess onSuccess)
{
    // form is copied into the body, file bytes included. The row's formFile kind sends it as a
    // multipart POST to the same path getPaymentHistory reads.
    send(Endpoint::submitPaymentForm, nullptr, {{}, form}, params, std::move(onError), std::move(onSuccess));
}

// --- Contact ---------------------------------------------------------------------------------

void NetworkCallController::getContactInfo(const QueryMap &params, ApiFailure onError, ApiSuccess onSuccess)
{
    send(Endpoint::getContactInfo, nullptr, {}, params, std::move(onError), std::move(onSuccess));
}

// --- Catalogue listings, searches and home ---------------------------------------------------

void NetworkCallController::getHomeNewestMovies(const QueryMap &params, ApiSuccess onSuccess)
{
    // Catalogue listings take only a success callback; a failed load reaches no caller.
    send(Endpoint::getHomeNewestMovies, nullptr, {}, params, nullptr, std::move(onSuccess));
}

void NetworkCallController::getAllMovies(const QueryMap &params, ApiSuccess onSuccess)
{
    send(Endpoint::getAllMovies, nullptr, {}, params, nullptr, std::move(onSuccess));
}

void NetworkCallController::searchMovies(const QueryMap &params, ApiSuccess onSuccess)
{
    // Same path as getAllMovies; only the caller's query parameters tell the two apart.
    send(Endpoint::searchMovies, nullptr, {}, params, nullptr, std::move(onSuccess));
}

void NetworkCallController::getAllSeries(const QueryMap &params, ApiSuccess onSuccess)
{
    send(Endpoint::getAllSeries, nullptr, {}, params, nullptr, std::move(onSuccess));
}

void NetworkCallController::searchSeries(const QueryMap &params, ApiSuccess onSuccess)
{
    send(Endpoint::searchSeries, nullptr, {}, params, nullptr, std::move(onSuccess));
}

void NetworkCallController::searchByKeyword(const QueryMap &params, ApiSuccess onSuccess)
{
    // The path ends with "/" and no argument is appended, so the trailing slash is sent as it
    // stands.
    send(Endpoint::searchByKeyword, nullptr, {}, params, nullptr, std::move(onSuccess));
}

void NetworkCallController::getMovieCategories(const QueryMap &params, ApiSuccess onSuccess)
{
    send(Endpoint::getMovieCategories, nullptr, {}, params, nullptr, std::move(onSuccess));
}

void NetworkCallController::getSeriesCategories(const QueryMap &params, ApiSuccess onSuccess)
{
    send(Endpoint::getSeriesCategories, nullptr, {}, params, nullptr, std::move(onSuccess));
}

void NetworkCallController::getMoviesCollections(const QueryMap &params, ApiSuccess onSuccess)
{
    send(Endpoint::getMoviesCollections, nullptr, {}, params, nullptr, std::move(onSuccess));
}

void NetworkCallController::getSeriesCollections(const QueryMap &params, ApiSuccess onSuccess)
{
    send(Endpoint::getSeriesCollections, nullptr, {}, params, nullptr, std::move(onSuccess));
}

void NetworkCallController::getAllTag(const QueryMap &params, ApiSuccess onSuccess)
{
    send(Endpoint::getAllTag, nullptr, {}, params, nullptr, std::move(onSuccess));
}

void NetworkCallController::getMoviesByTag(const QString &tag, const QueryMap &params, ApiSuccess onSuccess)
{
    // tag goes through RequestAddress::textSegment. If it is refused, this caller gets no error
    // callback, because the endpoint has none.
    send(Endpoint::getMoviesByTag, &tag, {}, params, nullptr, std::move(onSuccess));
}

void NetworkCallController::getSeriesByTag(const QString &tag, const QueryMap &params, ApiSuccess onSuccess)
{
    send(Endpoint::getSeriesByTag, &tag, {}, params, nullptr, std::move(onSuccess));
}

void NetworkCallController::getMoviesByCategoryId(const QString &categoryId, const QueryMap &params, ApiSuccess onSuccess)
{
    // categoryId must be a whole number for RequestAddress::idSegment, or the request is not sent.
    send(Endpoint::getMoviesByCategoryId, &categoryId, {}, params, nullptr, std::move(onSuccess));
}

void NetworkCallController::getSeriesByCategoryId(const QString &categoryId, const QueryMap &params, ApiSuccess onSuccess)
{
    send(Endpoint::getSeriesByCategoryId, &categoryId, {}, params, nullptr, std::move(onSuccess));
}

void NetworkCallController::getMoviesByCollections(const QString &collection, const QueryMap &params, ApiSuccess onSuccess)
{
    send(Endpoint::getMoviesByCollections, &collection, {}, params, nullptr, std::move(onSuccess));
}

void NetworkCallController::getSeriesByCollections(const QString &collection, const QueryMap &params, ApiSuccess onSuccess)
{
    send(Endpoint::getSeriesByCollections, &collection, {}, params, nullptr, std::move(onSuccess));
}

void NetworkCallController::getMoviesByCasts(const QString &castName, const QueryMap &params, ApiSuccess onSuccess)
{
    send(Endpoint::getMoviesByCasts, &castName, {}, params, nullptr, std::move(onSuccess));
}

void NetworkCallController::getSeriesByCasts(const QString &castName, const QueryMap &params, ApiSuccess onSuccess)
{
    send(Endpoint::getSeriesByCasts, &castName, {}, params, nullptr, std::move(onSuccess));
}

// --- Watch reports -----------------------------------------------------------------------------

void NetworkCallController::setWatchMovie(const QJsonObject &body, const QueryMap &params, ApiSuccess onSuccess)
{
    // Watch reports have no error callback, and a reply arriving after sign-out is dropped like
    // any other.
    send(Endpoint::setWatchMovie, nullptr, {body, {}}, params, nullptr, std::move(onSuccess));
}

void NetworkCallController::setWatchSeries(const QJsonObject &body, const QueryMap &params, ApiSuccess onSuccess)
{
    send(Endpoint::setWatchSeries, nullptr, {body, {}}, params, nullptr, std::move(onSuccess));
}

// --- Title details, suggestions and bookmarks --------------------------------------------------

void NetworkCallController::getMovieDetail(const QString &movieId, const QueryMap &params, ApiFailure onError,
                                           ApiSuccess onSuccess)
{
    // Unlike the suggestion calls, detail pages pass an error callback, because the row is
    // ErrorAndSuccess.
    send(Endpoint::getMovieDetail, &movieId, {}, params, std::move(onError), std::move(onSuccess));
}

void NetworkCallController::getYouMayAlsoLikeMovie(const QString &movieId, const QueryMap &params, ApiSuccess onSuccess)
{
    send(Endpoint::getYouMayAlsoLikeMovie, &movieId, {}, params, nullptr, std::move(onSuccess));
}

void NetworkCallController::getSeriesSelection(const QString &seriesId, const QueryMap &params, ApiFailure onError,
                                               ApiSuccess onSuccess)
{
    send(Endpoint::getSeriesSelection, &seriesId, {}, params, std::move(onError), std::move(onSuccess));
}

void NetworkCallController::getYouMayAlsoLikeSeries(const QString &seriesId, const QueryMap &params, ApiSuccess onSuccess)
{
    send(Endpoint::getYouMayAlsoLikeSeries, &seriesId, {}, params, nullptr, std::move(onSuccess));
}

void NetworkCallController::getEpisodeDetail(const QString &episodeId, const QueryMap &params, ApiFailure onError,
                                             ApiSuccess onSuccess)
{
    send(Endpoint::getEpisodeDetail, &episodeId, {}, params, std::move(onError), std::move(onSuccess));
}

void NetworkCallController::addBookMark(const QJsonObject &body, const QueryMap &params, ApiSuccess onSuccess)
{
    send(Endpoint::addBookMark, nullptr, {body, {}}, params, nullptr, std::move(onSuccess));
}

void NetworkCallController::deleteBookMark(const QJsonObject &body, const QString &bookmarkId, const QueryMap &params,
                                           ApiSuccess onSuccess)
{
    // The only call that sends both a path argument and a JSON body; the DELETE carries body as
    // its data.
    send(Endpoint::deleteBookMark, &bookmarkId, {body, {}}, params, nullptr, std::move(onSuccess));
}

// --- Bookmark list and watch history ---------------------------------------------------------

void NetworkCallController::getAllBookmarks(const QueryMap &params, ApiSuccess onSuccess)
{
    send(Endpoint::getAllBookmarks, nullptr, {}, params, nullptr, std::move(onSuccess));
}

void NetworkCallController::getRecentList(const QueryMap &params, ApiSuccess onSuccess)
{
    send(Endpoint::getRecentList, nullptr, {}, params, nullptr, std::move(onSuccess));
}

void NetworkCallController::deleteRecentId(const QString &entryId, const QueryMap &params, ApiSuccess onSuccess)
{
    // entryId must pass RequestAddress::idSegment before the DELETE is sent.
    send(Endpoint::deleteRecentId, &entryId, {}, params, nullptr, std::move(onSuccess));
}

void NetworkCallController::deleteRecentAll(const QueryMap &params, ApiSuccess onSuccess)
{
    // No argument is appended; the fixed path alone names the delete-everything operation.
    send(Endpoint::deleteRecentAll, nullptr, {}, params, nullptr, std::move(onSuccess));
}

// --- Live TV -----------------------------------------------------------------------------------

void NetworkCallController::getLiveDashboards(const QueryMap &params, ApiSuccess onSuccess)
{
    send(Endpoint::getLiveDashboards, nullptr, {}, params, nullptr, std::move(onSuccess));
}

void NetworkCallController::getLiveChannelsGroup(const QueryMap &params, ApiSuccess onSuccess)
{
    send(Endpoint::getLiveChannelsGroup, nullptr, {}, params, nullptr, std::move(onSuccess));
}

void NetworkCallController::getLiveByName(const QueryMap &params, ApiSuccess onSuccess)
{
    send(Endpoint::getLiveByName, nullptr, {}, params, nullptr, std::move(onSuccess));
}

void NetworkCallController::getLiveChannels(const QString &channelId, const QueryMap &params, ApiSuccess onSuccess)
{
    // channelId is appended after "/live/" as a validated id segment.
    send(Endpoint::getLiveChannels, &channelId, {}, params, nullptr, std::move(onSuccess));
}

void NetworkCallController::getLiveByGropAsList(const QueryMap &params, ApiSuccess onSuccess)
{
    // Like the other live calls, only success is reported, and only while the session is
    // unchanged.
    send(Endpoint::getLiveByGropAsList, nullptr, {}, params, nullptr, std::move(onSuccess));
}
