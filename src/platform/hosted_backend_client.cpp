/*
 * Reads whole tables from the hosted backend: selectAll builds the REST address from the project
 * address set by initialize, sends the anonymous key in headers, and turns the reply into rows or
 * an error. Every outcome, a refusal before sending included, reaches the callback through finish
 * on a later event. The process-wide client sits behind a guarded pointer that empties when it is
 * destroyed.
 */
#include "platform/hosted_backend_client.h"

#include "network/pinned_certificate.h"
#include "utils/crash_guard.h"
#include "utils/log.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTimer>
#include <QUrl>
#include <QUrlQuery>

namespace {

QPointer<HostedBackendClient> g_instance;

void finish(const HostedBackendClient::Callback &done, const HostedBackendClient::Result &result)
{
    guarded("HostedBackendClient::selectAll", [&] { done(result); });
}

HostedBackendClient::Result failure(const QString &error)
{
    HostedBackendClient::Result result;
    result.error = error;
    return result;
}

// The service explains a refusal in {"message": ...}; fall back to the status line.
QString serviceError(int status, const QByteArray &body, const QString &fallback)
{
    // An unreadable body gives an empty object and so an empty message: status 404 with
    // {"message":"no such table"} gives "HTTP 404: no such table", while an HTML page gives the
    // reply's error text after "HTTP 404: ".
    const QJsonObject object = QJsonDocument::fromJson(body).object();
    const QString message = object.value(QStringLiteral("message")).toString();
    return QStringLiteral("HTTP %1: %2").arg(status).arg(message.isEmpty() ? fallback : message);
}

HostedBackendClient::Result parseRows(const QByteArray &body)
{
    QJsonParseError error{};
    const QJsonDocument doc = QJsonDocument::fromJson(body, &error);
    if (error.error != QJsonParseError::NoError)
        return failure(QStringLiteral("Unreadable answer: ") + error.errorString());
    if (!doc.isArray())
        return failure(QStringLiteral("The answer is not a list of rows"));
    HostedBackendClient::Result result;
    // One non-object row fails the whole answer and no partial rows are kept; an empty list is a
    // success with no rows.
    for (const QJsonValue &row : doc.array()) {
        if (!row.isObject())
            return failure(QStringLiteral("A row is not an object"));
        result.rows.append(row.toObject());
    }
    result.ok = true;
    return result;
}

} // namespace

HostedBackendClient::HostedBackendClient(QNetworkAccessManager *network, QObject *parent)
    : QObject(parent), m_network(network ? network : new QNetworkAccessManager(this))
{
}

HostedBackendClient *HostedBackendClient::instance()
{
    return g_instance;
}

void HostedBackendClient::setInstance(HostedBackendClient *client)
{
    g_instance = client;
}

void HostedBackendClient::initialize(const QString &projectUrl, const QString &anonKey,
                                     const QString &pinnedCertificateFile)
{
    m_projectUrl = projectUrl;
    while (m_projectUrl.endsWith(QLatin1Char('/')))
        m_projectUrl.chop(1);
    m_anonKey = anonKey;
    m_pinnedCertificateFile = pinnedCertificateFile;
}

void HostedBackendClient::selectAll(const QString &table, Callback done)
{
    // Percent-encoding turns a table "a/b" into the single segment a%2Fb, so a name cannot reach
    // another path.
    QUrl url(m_projectUrl + QStringLiteral("/rest/v1/")
                 + QString::fromLatin1(QUrl::toPercentEncoding(table)),
             QUrl::StrictMode);
    if (!isInitialized() || !url.isValid() || table.isEmpty()
        || (url.scheme() != QLatin1String("https") && url.scheme() != QLatin1String("http"))) {
        // Without initialize the project address is empty, so the address is relative and fails
        // the scheme check; the message then names the missing set-up.
        const QString error = isInitialized() ? QStringLiteral("Invalid table address")
                                              : QStringLiteral("The hosted backend is not initialised");
        // Deferred with this client as context, so the callback still comes after the call returns
        // and is dropped if the client goes away first.
        QTimer::singleShot(0, this, [done = std::move(done), error] { finish(done, failure(error)); });
        return;
    }
    QUrlQuery query;
    query.addQueryItem(QStringLiteral("select"), QStringLiteral("*"));
    url.setQuery(query);

    QNetworkRequest request(url);
    request.setRawHeader("apikey", m_anonKey.toUtf8());
    request.setRawHeader("Authorization", "Bearer " + m_anonKey.toUtf8());
    request.setRawHeader("Accept", "application/json");
    request.setTransferTimeout(kTimeoutMs);
    // The key travels in the headers: never follow a redirect to another origin.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                         QNetworkRequest::SameOriginRedirectPolicy);

    QNetworkReply *reply = m_network->get(request);
    PinnedCertificate::apply(reply, m_pinnedCertificateFile);
    connect(reply, &QNetworkReply::finished, this, [reply, done = std::move(done)] {
        reply->deleteLater();
        const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        const QByteArray body = reply->readAll();
        Result result;
        // Status 0 means no HTTP answer came at all (no connection, a refused certificate, 30
        // seconds without data), so only the reply's own error text remains.
        if (status >= 200 && status < 300)
            result = parseRows(body);
        else if (status != 0)
            result = failure(serviceError(status, body, reply->errorString()));
        else
            result = failure(reply->errorString());
        if (!result.ok)
            qCWarning(lcTavlion).noquote() << "Hosted backend:" << result.error;
        finish(done, result);
    });
}
