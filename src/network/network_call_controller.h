#pragma once

#include "config/app_config.h"
#include "network/api_result.h"
#include "network/multipart_form.h"

#include <QJsonObject>
#include <QString>

#include <chrono>
#include <memory>
#include <optional>

class QNetworkAccessManager;

// The catalogue of the API: one operation per endpoint. Each operation sends one request with
// the query the caller assembled and returns at once; the outcome reaches the caller only
// through its callbacks, later, on the GUI thread.
//
// Two kinds of operation: those taking an error and a success callback, and those taking a
// success callback only (their failures are dropped). A 401 reaches neither, except for the
// calls made without a signed-in member (sign-in, registration, recovery) and the sign-out,
// whose 401 reaches the error callback.
//
// Path arguments are checked before anything is sent: identifiers must be whole numbers; tags,
// collection and cast names go out as exactly one encoded path segment; "", "." and ".." are
// refused. A refused argument sends nothing and reaches the error callback where there is one.
class NetworkCallController
{
public:
    NetworkCallController(const AppConfig &config, QNetworkAccessManager *nam);

    // How long a request may move no byte before it fails (tests use a short one).
    void setTransferTimeout(std::chrono::milliseconds timeout) { m_transferTimeout = timeout; }
    std::chrono::milliseconds transferTimeout() const { return m_transferTimeout; }

    // The requests sent so far belong to a member who has left: their outcomes, whenever they
    // arrive, reach none of their callbacks.
    void dropRepliesInFlight();

    // Account, start-up, subscription and payment.
    void login(const QJsonObject &body, const QueryMap &params, ApiFailure onError, ApiSuccess onSuccess);
    void registerUser(const QJsonObject &body, const QueryMap &params, ApiFailure onError, ApiSuccess onSuccess);
    void logout(const QJsonObject &body, const QueryMap &params, ApiFailure onError, ApiSuccess onSuccess);
    void changePassword(const QJsonObject &body, const QueryMap &params, ApiFailure onError, ApiSuccess onSuccess);
    void confirmEmail(const QJsonObject &body, const QueryMap &params, ApiFailure onError, ApiSuccess onSuccess);
    void confirmOtp(const QJsonObject &body, const QueryMap &params, ApiFailure onError, ApiSuccess onSuccess);
    void resetPassword(const QJsonObject &body, const QueryMap &params, ApiFailure onError, ApiSuccess onSuccess);
    // No query at all: this answer is the one that hands out the server key.
    void checkVersion(ApiFailure onError, ApiSuccess onSuccess);
    void refreshToken(const QueryMap &params, ApiFailure onError, ApiSuccess onSuccess);
    void profile(const QueryMap &params, ApiFailure onError, ApiSuccess onSuccess);
    void deleteDevice(const QString &deviceId, const QueryMap &params, ApiFailure onError, ApiSuccess onSuccess);
    void getSubscriptionPopupInfo(const QueryMap &params, ApiSuccess onSuccess);
    void getSubscriptionInfo(const QueryMap &params, ApiFailure onError, ApiSuccess onSuccess);
    void banner(const QueryMap &params, ApiFailure onError, ApiSuccess onSuccess);
    void getAdultStatus(const QueryMap &params, ApiFailure onError, ApiSuccess onSuccess);
    void getPaymentProcess(const QueryMap &params, ApiSuccess onSuccess);
    void getPaymentInfo(const QueryMap &params, ApiFailure onError, ApiSuccess onSuccess);
    void getPaymentPackages(const QueryMap &params, ApiFailure onError, ApiSuccess onSuccess);
    void getSubmitStatus(const QueryMap &params, ApiFailure onError, ApiSuccess onSuccess);
    void getPaymentHistory(const QueryMap &params, ApiFailure onError, ApiSuccess onSuccess);
    void submitPaymentForm(const MultipartForm &form, const QueryMap &params, ApiFailure onError,
                           ApiSuccess onSuccess);

    // Contact.
    void getContactInfo(const QueryMap &params, ApiFailure onError, ApiSuccess onSuccess);

    // Catalogue listings, searches and home.
    void getHomeNewestMovies(const QueryMap &params, ApiSuccess onSuccess);
    void getAllMovies(const QueryMap &params, ApiSuccess onSuccess);
    void searchMovies(const QueryMap &params, ApiSuccess onSuccess);
    void getAllSeries(const QueryMap &params, ApiSuccess onSuccess);
    void searchSeries(const QueryMap &params, ApiSuccess onSuccess);
    void searchByKeyword(const QueryMap &params, ApiSuccess onSuccess);
    void getMovieCategories(const QueryMap &params, ApiSuccess onSuccess);
    void getSeriesCategories(const QueryMap &params, ApiSuccess onSuccess);
    void getMoviesCollections(const QueryMap &params, ApiSuccess onSuccess);
    void getSeriesCollections(const QueryMap &params, ApiSuccess onSuccess);
    void getAllTag(const QueryMap &params, ApiSuccess onSuccess);
    void getMoviesByTag(const QString &tag, const QueryMap &params, ApiSuccess onSuccess);
    void getSeriesByTag(const QString &tag, const QueryMap &params, ApiSuccess onSuccess);
    void getMoviesByCategoryId(const QString &categoryId, const QueryMap &params, ApiSuccess onSuccess);
    void getSeriesByCategoryId(const QString &categoryId, const QueryMap &params, ApiSuccess onSuccess);
    void getMoviesByCollections(const QString &collection, const QueryMap &params, ApiSuccess onSuccess);
    void getSeriesByCollections(const QString &collection, const QueryMap &params, ApiSuccess onSuccess);
    void getMoviesByCasts(const QString &castName, const QueryMap &params, ApiSuccess onSuccess);
    void getSeriesByCasts(const QString &castName, const QueryMap &params, ApiSuccess onSuccess);

    // Watch reports.
    void setWatchMovie(const QJsonObject &body, const QueryMap &params, ApiSuccess onSuccess);
    void setWatchSeries(const QJsonObject &body, const QueryMap &params, ApiSuccess onSuccess);

    // Title details, suggestions and bookmarks. A detail's failure reaches its error callback:
    // the title pages have nothing to show without it and must say so.
    void getMovieDetail(const QString &movieId, const QueryMap &params, ApiFailure onError, ApiSuccess onSuccess);
    void getYouMayAlsoLikeMovie(const QString &movieId, const QueryMap &params, ApiSuccess onSuccess);
    void getSeriesSelection(const QString &seriesId, const QueryMap &params, ApiFailure onError,
                            ApiSuccess onSuccess);
    void getYouMayAlsoLikeSeries(const QString &seriesId, const QueryMap &params, ApiSuccess onSuccess);
    void getEpisodeDetail(const QString &episodeId, const QueryMap &params, ApiFailure onError, ApiSuccess onSuccess);
    void addBookMark(const QJsonObject &body, const QueryMap &params, ApiSuccess onSuccess);
    void deleteBookMark(const QJsonObject &body, const QString &bookmarkId, const QueryMap &params,
                        ApiSuccess onSuccess);

    // Bookmark list and watch history.
    void getAllBookmarks(const QueryMap &params, ApiSuccess onSuccess);
    void getRecentList(const QueryMap &params, ApiSuccess onSuccess);
    void deleteRecentId(const QString &entryId, const QueryMap &params, ApiSuccess onSuccess);
    void deleteRecentAll(const QueryMap &params, ApiSuccess onSuccess);

    // Live TV.
    void getLiveDashboards(const QueryMap &params, ApiSuccess onSuccess);
    void getLiveChannelsGroup(const QueryMap &params, ApiSuccess onSuccess);
    void getLiveByName(const QueryMap &params, ApiSuccess onSuccess);
    void getLiveChannels(const QString &channelId, const QueryMap &params, ApiSuccess onSuccess);
    void getLiveByGropAsList(const QueryMap &params, ApiSuccess onSuccess);

    // Every endpoint, in catalogue order.
    enum class Endpoint {
        login, registerUser, logout, changePassword, confirmEmail, confirmOtp, resetPassword,
        checkVersion, refreshToken, profile, deleteDevice, getSubscriptionPopupInfo,
        getSubscriptionInfo, banner, getAdultStatus, getPaymentProcess, getPaymentInfo,
        getPaymentPackages, getSubmitStatus, getPaymentHistory, submitPaymentForm,
        getContactInfo,
        getHomeNewestMovies, getAllMovies, searchMovies, getAllSeries, searchSeries, searchByKeyword,
        getMovieCategories, getSeriesCategories, getMoviesCollections, getSeriesCollections,
        getAllTag, getMoviesByTag, getSeriesByTag, getMoviesByCategoryId, getSeriesByCategoryId,
        getMoviesByCollections, getSeriesByCollections, getMoviesByCasts, getSeriesByCasts,
        setWatchMovie, setWatchSeries,
        getMovieDetail, getYouMayAlsoLikeMovie, getSeriesSelection, getYouMayAlsoLikeSeries,
        getEpisodeDetail, addBookMark, deleteBookMark,
        getAllBookmarks, getRecentList, deleteRecentId, deleteRecentAll,
        getLiveDashboards, getLiveChannelsGroup, getLiveByName, getLiveChannels, getLiveByGropAsList,
    };
    static constexpr int kEndpointCount = int(Endpoint::getLiveByGropAsList) + 1;
    static const char *name(Endpoint endpoint);

private:
    struct Body
    {
        std::optional<QJsonObject> json;
        std::optional<MultipartForm> form;
    };
    void send(Endpoint endpoint, const QString *pathArgument, Body body, const QueryMap &params,
              ApiFailure onError, ApiSuccess onSuccess);

    AppConfig m_config;
    QNetworkAccessManager *m_nam;
    std::chrono::milliseconds m_transferTimeout;
    // Shared with the callbacks on their way, which may outlive this object.
    std::shared_ptr<quint64> m_session = std::make_shared<quint64>(0);
};
