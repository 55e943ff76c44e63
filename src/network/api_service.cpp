/*
 * Runs one API request per ApiService object and reports its outcome through one of two callbacks.
 * apiCall builds the address (the base URL plus path and query, or a complete http(s) address for
 * getBytes), adds the headers, sends with the method the RequestType picks, and waits for the
 * reply's finished signal. handleReply sorts the outcome: 200 and 201 go to the success callback,
 * and other statuses and failures become an ApiError for the error callback. A 401 with a response
 * goes to the forced logout instead, unless m_unauthorizedIsFailure is set. The object deletes
 * itself after its one outcome, and a second apiCall on it is ignored.
 */
#include "network/api_service.h"

#include "config/app_config.h"
#include "network/forced_logout.h"
#include "network/pinned_certificate.h"
#include "network/request_address.h"
#include "utils/crash_guard.h"
#include "utils/log.h"
#include "utils/share_preference_util.h"

#include <QHttpMultiPart>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QTimer>

namespace {

constexpr char kWhere[] = "ApiService::apiCall";

// Quotes, backslashes, control characters and DEL each become an underscore before the value is
// wrapped in quotes. For example, a name a"b.txt is sent as "a_b.txt".
QString quotedParameter(const QString &value)
{
    // A name from the user's file system must not end the header or open another parameter.
    QString out = value;
    for (QChar &c : out) {
        if (c == QLatin1Char('"') || c == QLatin1Char('\\') || c.unicode() < 0x20 || c.unicode() == 0x7f)
            c = QLatin1Char('_');
    }
    return QLatin1Char('"') + out + QLatin1Char('"');
}

// Each field becomes a part first, then each file. A file with no content type is sent as
// application/octet-stream. The multipart is created without a parent, so the caller must give it
// an owner.
QHttpMultiPart *buildMultipart(const MultipartForm &form)
{
    auto *multi = new QHttpMultiPart(QHttpMultiPart::FormDataType);
    for (const auto &field : form.fields) {
        QHttpPart part;
        part.setHeader(QNetworkRequest::ContentDispositionHeader,
                       QStringLiteral("form-data; name=%1").arg(quotedParameter(field.name)));
        part.setBody(field.value.toUtf8());
        multi->append(part);
    }
    for (const auto &file : form.files) {
        QHttpPart part;
        part.setHeader(QNetworkRequest::ContentDispositionHeader,
                       QStringLiteral("form-data; name=%1; filename=%2")
                           .arg(quotedParameter(file.name), quotedParameter(file.fileName)));
        part.setHeader(QNetworkRequest::ContentTypeHeader,
                       file.contentType.isEmpty() ? QByteArray("application/octet-stream") : file.contentType);
        part.setBody(file.data);
        multi->append(part);
    }
    return multi;
}

} // namespace

// The value delete_ prints as "RequestType.delete". A value outside the enum gives an empty
// string.
QString toString(RequestType type)
{
    switch (type) {
    case RequestType::get: return QStringLiteral("RequestType.get");
    case RequestType::post: return QStringLiteral("RequestType.post");
    case RequestType::put: return QStringLiteral("RequestType.put");
    case RequestType::delete_: return QStringLiteral("RequestType.delete");
    case RequestType::getBytes: return QStringLiteral("RequestType.getBytes");
    case RequestType::formFile: return QStringLiteral("RequestType.formFile");
    }
    return QString();
}

// The object is parented to the manager, so a request still pending is destroyed with it.
// m_apiOrigin is what prepareRequest compares each address against before adding the token.
ApiService::ApiService(QNetworkAccessManager &nam, const AppConfig &config, ApiRequest request)
    : QObject(&nam),
      path(std::move(request.path)),
      data(std::move(request.data)),
      formData(std::move(request.formData)),
      params(std::move(request.params)),
      baseUrl(config.apiBaseUrl),
      m_nam(nam),
      m_apiOrigin(QUrl(config.apiBaseUrl)),
      m_pinnedCertificateFile(config.pinnedCertificateFile())
{
}

ApiService::~ApiService()
{
    // Ended before its answer (the manager shuts down): no callback runs any more.
    if (m_reply) {
        // The reply is disconnected before the abort, so the finished signal that abort raises
        // cannot reach onReplyFinished on an object being destroyed.
        disconnect(m_reply, nullptr, this, nullptr);
        if (m_reply->isRunning())
            m_reply->abort();
        m_reply->deleteLater();
    }
}

QString ApiService::getAccessToken() const
{
    // The token is read on each request from the stored preferences under the key "token", so a
    // fresh login applies to the next call.
    return SharedPreferencesUtil::instance().getString(QStringLiteral("token"));
}

QNetworkRequest ApiService::prepareRequest(const QUrl &url) const
{
    QNetworkRequest request(url);
    // The token is for the API host only; a complete address elsewhere gets an empty bearer.
    const QString token = RequestAddress::isSameOrigin(url, m_apiOrigin) ? getAccessToken() : QString();
    request.setRawHeader("Accept", "application/json");
    // Written without a hyphen on purpose: the API reads this header of its own.
    request.setRawHeader("ContentType", "application/json");
    request.setRawHeader("Access-Control-Allow-Origin", "true");
    request.setRawHeader("Authorization", "Bearer " + token.toUtf8());
    // The bearer token must never follow a redirect to another host.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::SameOriginRedirectPolicy);
    // A transfer stalled for m_transferTimeout is aborted by Qt; errorFor reports that as Timeout.
    request.setTransferTimeout(int(m_transferTimeout.count()));
    return request;
}

QUrl ApiService::requestUrl(RequestType type) const
{
    // getBytes treats path as a complete address. It is accepted only if it parses strictly, uses
    // http or https and has a host. Anything else gives an empty, invalid QUrl, which checkStatus
    // turns into no reply.
    if (type == RequestType::getBytes) {
        const QUrl url(path, QUrl::StrictMode);
        const bool web = url.scheme() == QLatin1String("https") || url.scheme() == QLatin1String("http");
        return web && !url.host().isEmpty() ? url : QUrl();
    }
    // Other types join the base URL and path as bytes and append the query, encoded by
    // RequestAddress in the caller's order.
    QByteArray address = baseUrl.toUtf8() + path.toUtf8();
    if (!params.isEmpty())
        address += '?' + RequestAddress::encodeQuery(params);
    // Strict parsing makes a stray character yield an invalid address rather than one silently
    // repaired.
    return QUrl::fromEncoded(address, QUrl::StrictMode);
}

// Despite its name, this builds and sends the request. It returns null only when requestUrl gives
// an invalid address.
QNetworkReply *ApiService::checkStatus(RequestType type)
{
    const QUrl url = requestUrl(type);
    if (!url.isValid())
        return nullptr;
    QNetworkRequest request = prepareRequest(url);
    const QByteArray body = data.value_or(QByteArray());
    // The JSON content type is set only when there is a body, so a bare GET carries no content
    // type of its own.
    if (data)
        request.setHeader(QNetworkRequest::ContentTypeHeader, QByteArray("application/json"));

    QNetworkReply *reply = nullptr;
    switch (type) {
    case RequestType::get:
    case RequestType::getBytes:
        reply = m_nam.get(request);
        break;
    case RequestType::post:
        reply = m_nam.post(request, body);
        break;
    case RequestType::put:
        reply = m_nam.put(request, body);
        break;
    case RequestType::delete_:
        // deleteResource carries no body, so a DELETE with data goes out as a custom request
        // instead.
        reply = data ? m_nam.sendCustomRequest(request, "DELETE", body) : m_nam.deleteResource(request);
        break;
    case RequestType::formFile: {
        // A missing form sends an empty multipart. Parenting it to the reply keeps it alive
        // through the upload and frees it along with the reply.
        QHttpMultiPart *multi = buildMultipart(formData.value_or(MultipartForm()));
        reply = m_nam.post(request, multi);
        multi->setParent(reply);
        break;
    }
    }
    // Every reply goes through PinnedCertificate::apply, whatever its type, including complete
    // addresses fetched by getBytes.
    PinnedCertificate::apply(reply, m_pinnedCertificateFile);
    return reply;
}

void ApiService::apiCall(ApiFailure onError, ApiSuccess onSuccess, RequestType type)
{
    if (m_called) {
        qCWarning(lcTavlion) << "A request object was used twice; the second call is ignored";
        return;
    }
    // The flag is set before anything else, so a call that fails at once still blocks any reuse of
    // this object.
    m_called = true;
    m_onError = std::move(onError);
    m_onSuccess = std::move(onSuccess);

    QNetworkReply *reply = nullptr;
    guarded(kWhere, [&] { reply = checkStatus(type); });
    // A null reply means nothing was sent. The error is posted on a zero timer with the parent as
    // context, so the callback never runs inside apiCall and still runs after this object's
    // deferred deletion.
    if (!reply) {
        ApiError error;
        error.kind = ApiError::Kind::InvalidRequest;
        error.description = QStringLiteral("The request address is not acceptable");
        failLater(parent(), std::move(m_onError), std::move(error));
        deleteLater();
        return;
    }
    m_reply = reply;
    connect(reply, &QNetworkReply::finished, this, &ApiService::onReplyFinished);
}

// The lambda owns the callback and the error, so it does not depend on the ApiService that queued
// it. Without an error callback, nothing is queued.
void ApiService::failLater(QObject *context, ApiFailure onError, ApiError error)
{
    if (!onError)
        return;
    QTimer::singleShot(0, context, [onError = std::move(onError), error = std::move(error)] {
        guarded(kWhere, [&] { onError(error); });
    });
}

void ApiService::onReplyFinished()
{
    // m_reply is cleared first, so the destructor neither aborts nor deletes this reply a second
    // time. The reply is freed later because this runs inside its own signal.
    QNetworkReply *reply = m_reply;
    m_reply = nullptr;
    if (reply) {
        guarded(kWhere, [&] { handleReply(reply); });
        reply->deleteLater();
    }
    // This runs after every reply, even if handleReply threw inside the guard, so the object never
    // lingers.
    finish();
}

void ApiService::finish()
{
    // Dropping the callbacks here releases whatever they captured now, rather than at the deferred
    // deletion.
    m_onError = nullptr;
    m_onSuccess = nullptr;
    deleteLater();
}

void ApiService::handleReply(QNetworkReply *reply)
{
    const QVariant statusAttribute = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    ApiResponse response;
    // A status of 0 means no HTTP answer at all, as with a refused connection.
    response.statusCode = statusAttribute.isValid() ? statusAttribute.toInt() : 0;
    response.contentType = reply->header(QNetworkRequest::ContentTypeHeader).toByteArray();
    if (reply->isOpen()) // an aborted reply (time-out) is closed and has no body
        response.body = reply->readAll();
    const int status = response.statusCode;

    if (reply->error() == QNetworkReply::NoError && status >= 200 && status < 300) {
        // A throw from the success callback, or from the error callback given a bare status,
        // is the request's failure: it goes to the error callback once.
        QString thrown;
        try {
            // Any other 2xx reaches the error callback as Kind Status with no response kept. For
            // example, a 204 gives "Unexpected status 204".
            if (status == 200 || status == 201) {
                if (m_onSuccess)
                    m_onSuccess(response);
            } else if (m_onError) {
                ApiError error;
                error.kind = ApiError::Kind::Status;
                error.statusCode = status;
                error.description = QStringLiteral("Unexpected status %1").arg(status);
                m_onError(error);
            }
            return;
        } catch (const std::exception &e) {
            thrown = QString::fromUtf8(e.what());
        } catch (...) {
            thrown = QStringLiteral("unknown exception");
        }
        ApiError error;
        error.kind = ApiError::Kind::Callback;
        error.statusCode = status;
        error.description = thrown;
        if (m_onError)
            m_onError(error); // a second throw is caught, logged and reported by the guard
        else
            qCWarning(lcTavlion).noquote() << "A request's success handler failed:" << thrown;
        return;
    }

    // A 401 that carries a response triggers the forced logout, and then neither callback runs for
    // this request.
    ApiError error = errorFor(reply, status, std::move(response));
    if (error.hasResponse() && error.statusCode == 401 && !m_unauthorizedIsFailure) {
        onUnauthorized();
        return;
    }
    if (m_onError)
        m_onError(error);
}

ApiError ApiService::errorFor(QNetworkReply *reply, int status, ApiResponse response) const
{
    ApiError error;
    error.statusCode = status;
    // Qt's error text quotes the whole address, request key included: keep only what identifies
    // the endpoint, so the text is safe to log and to report.
    QString text = reply->errorString();
    const QUrl url = reply->url();
    const QUrl bare = url.adjusted(QUrl::RemoveQuery | QUrl::RemoveFragment | QUrl::RemoveUserInfo);
    for (const QString &form : {url.toString(), url.toString(QUrl::FullyEncoded), url.toDisplayString()})
        text.replace(form, bare.toString());
    if (url.hasQuery())
        text.replace(url.query(QUrl::FullyEncoded), QStringLiteral("…"));
    error.description = text;
    switch (reply->error()) {
    // Timeout and certificate errors drop the status and keep no response, even if one arrived.
    case QNetworkReply::TimeoutError:
    case QNetworkReply::OperationCanceledError: // the transfer time-out aborts the reply
        error.kind = ApiError::Kind::Timeout;
        error.statusCode = 0;
        return error;
    case QNetworkReply::SslHandshakeFailedError:
        error.kind = ApiError::Kind::Certificate;
        error.statusCode = 0;
        return error;
    // A refused redirect keeps its status, and it keeps its response too when the status is above
    // zero.
    case QNetworkReply::InsecureRedirectError:
    case QNetworkReply::TooManyRedirectsError:
        error.kind = ApiError::Kind::Redirect;
        break;
    default:
        // With a status, this is an HTTP failure; without one, the server was never reached.
        error.kind = status > 0 ? ApiError::Kind::Http : ApiError::Kind::Network;
        break;
    }
    // A response is kept only when there was a status, so hasResponse implies the server answered.
    if (status > 0)
        error.response = std::move(response);
    return error;
}

void ApiService::onUnauthorized()
{
    qCInfo(lcTavlion, "#hello");
    // Once forceLogoutShown is set, later 401s trigger no further logout.
    if (forceLogoutShown)
        return;
    forceLogoutShown = true;
    ForcedLogout::trigger();
}

// --- ApiResponse / ApiError ---------------------------------------------------------------

bool ApiResponse::isJson() const
{
    // The check ignores case, so "application/json; charset=utf-8" and "application/problem+json"
    // both count as JSON.
    const QByteArray type = contentType.toLower();
    return type.startsWith("application/json") || type.contains("+json");
}

QJsonValue ApiResponse::json() const
{
    QJsonParseError parseError;
    const QJsonDocument doc = QJsonDocument::fromJson(body, &parseError);
    if (parseError.error != QJsonParseError::NoError)
        return QJsonValue(QJsonValue::Undefined);
    // Only an object or an array is returned; any other document gives Undefined, the same as a
    // parse error.
    if (doc.isObject())
        return doc.object();
    if (doc.isArray())
        return doc.array();
    return QJsonValue(QJsonValue::Undefined);
}

QString ApiError::message() const
{
    // The result is empty when there is no response, when the body is not a JSON object, or when
    // its "message" is not text.
    if (!response)
        return QString();
    const QJsonValue body = response->json();
    const QJsonValue message = body.isObject() ? body.toObject().value(QLatin1String("message")) : QJsonValue();
    return message.isString() ? message.toString() : QString();
}

QString ApiError::toString() const
{
    // For example, description "Not Found" with status 404 gives "Not Found (404)". Without a
    // status, the description stands alone.
    if (statusCode > 0)
        return QStringLiteral("%1 (%2)").arg(description).arg(statusCode);
    return description;
}
