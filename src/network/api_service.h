#pragma once

#include "network/api_result.h"
#include "network/multipart_form.h"

#include <QByteArray>
#include <QNetworkRequest>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QUrl>

#include <chrono>
#include <optional>

struct AppConfig;
class QNetworkAccessManager;
class QNetworkReply;

// The kinds of request, in this order. The catalogue uses get, post, delete_ and formFile.
enum class RequestType {
    get,
    post,
    put,
    delete_,  // DELETE
    getBytes, // GET of a complete address; the answer is raw bytes
    formFile, // multipart POST
};

// "RequestType.get", "RequestType.delete", ...
QString toString(RequestType type);

// What one request sends, apart from the headers.
struct ApiRequest
{
    // Below the API base address, beginning with "/" and already encoded; for getBytes a
    // complete http(s) address.
    QString path;
    std::optional<QByteArray> data;        // JSON text
    std::optional<MultipartForm> formData; // for formFile
    QueryMap params;
};

// Performs exactly one request against the API and runs exactly one of two callbacks with the
// outcome, later, on the GUI thread; a 401 runs neither and asks for the forced logout instead.
// Requests share the application's QNetworkAccessManager (so connections are reused) but
// nothing else. Create it with new: once apiCall has run, the object deletes itself when the
// request is over. It is a child of the network manager, so shutting the manager down ends it.
class ApiService : public QObject
{
    Q_OBJECT
public:
    // No byte moving for this long ends the request like a network failure, so no "Loading"
    // dialog can stay up forever.
    static constexpr std::chrono::milliseconds kTransferTimeout{30000};

    ApiService(QNetworkAccessManager &nam, const AppConfig &config, ApiRequest request);
    ~ApiService() override;

    const QString path;
    const std::optional<QByteArray> data;
    const std::optional<MultipartForm> formData;
    const QueryMap params;
    const QString baseUrl;
    // Set at the first 401 answer of this request, so it asks for the dialog only once.
    bool forceLogoutShown = false;

    void setTransferTimeout(std::chrono::milliseconds timeout) { m_transferTimeout = timeout; }
    // For calls made without a signed-in member (sign-in, registration, recovery) and sign-out:
    // a 401 there is the call's own failure, not an expired session, so it reaches `onError`.
    void setUnauthorizedIsFailure(bool value) { m_unauthorizedIsFailure = value; }

    // Sends the request. `onError` gets an ApiError (a bare status for success statuses other
    // than 200 and 201); `onSuccess` gets the answer of a 200 or 201. No exception leaves it.
    void apiCall(ApiFailure onError, ApiSuccess onSuccess, RequestType type);

    // The stored token, empty when none.
    QString getAccessToken() const;
    // The request with the default headers and the bearer token, ready for `url`.
    QNetworkRequest prepareRequest(const QUrl &url) const;
    // The address a request of `type` goes to; invalid when it may not be sent.
    QUrl requestUrl(RequestType type) const;

    // Runs `onError` with `error` later on the GUI thread, as a refused request reports it.
    static void failLater(QObject *context, ApiFailure onError, ApiError error);

private:
    QNetworkReply *checkStatus(RequestType type);
    void onReplyFinished();
    void handleReply(QNetworkReply *reply);
    ApiError errorFor(QNetworkReply *reply, int status, ApiResponse response) const;
    void onUnauthorized();
    void finish();

    QNetworkAccessManager &m_nam;
    const QUrl m_apiOrigin;
    const QString m_pinnedCertificateFile;
    std::chrono::milliseconds m_transferTimeout = kTransferTimeout;
    bool m_unauthorizedIsFailure = false;
    ApiFailure m_onError;
    ApiSuccess m_onSuccess;
    QPointer<QNetworkReply> m_reply;
    bool m_called = false;
};
