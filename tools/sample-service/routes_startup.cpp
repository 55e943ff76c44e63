// The hosted configuration table, the version check, the token refresh, the downloads page and
// the crash-report sink.
#include "sample_routes.h"

#include "test_keys.h"

#include <QDateTime>
#include <QJsonArray>
#include <QJsonObject>
#include <QRandomGenerator>
#include <QTextStream>

TAVLION_SAMPLE_ROUTES(startupRoutes)
{
    const QString origin = ctx.origin;
    // The table is answered as a one-row JSON array, and maintenance_status is sent as the string
    // "0".
    ctx.server.on("GET", QStringLiteral("/hosted/rest/v1/app_configs"), [origin](const RecordedRequest &) {
        QJsonObject row{{QStringLiteral("id"), 1},
                        {QStringLiteral("app_domain"), origin},
                        {QStringLiteral("maintenance_status"), QStringLiteral("0")},
                        {QStringLiteral("created_at"), QStringLiteral("2026-01-05T08:30:00+00:00")}};
        return ScriptedAnswer::json(QJsonDocument(QJsonArray{row}).toJson(QJsonDocument::Compact));
    });

    // The server key is encrypted with the app's public key once, when the routes are installed,
    // so every version check hands out the same base64 ciphertext.
    const QString serverKey = QString::fromLatin1(
        TestKeys::rsaEncrypt(ctx.appPublicPem, ctx.serverKey).toBase64());
    // The request is not inspected: every caller gets the same answer.
    ctx.server.on("GET", QStringLiteral("/api/v2/check/version/window"), [serverKey, origin](const RecordedRequest &) {
        QJsonObject data{{QStringLiteral("api_version"), 27},
                         {QStringLiteral("download_url"), origin + QStringLiteral("/downloads")},
                         {QStringLiteral("s_key"), serverKey},
                         {QStringLiteral("playstore_status"), 0},
                         {QStringLiteral("direct_download_url"), origin + QStringLiteral("/downloads/tavlion-1.5.1.exe")},
                         {QStringLiteral("store_url"), origin + QStringLiteral("/downloads")},
                         {QStringLiteral("restrict_list"), QJsonArray{}},
                         {QStringLiteral("is_maintenance"), 0},
                         {QStringLiteral("isShowCasts"), 1}};
        return SampleContext::envelope(data, QStringLiteral("A new version of Tavlion is available."));
    });

    // A fresh access token for a signed-in member: the old one as bearer, a valid request key.
    const SampleContext *context = &ctx;
    ctx.server.on("GET", QStringLiteral("/api/refresh"), [context](const RecordedRequest &request) {
        const QByteArray bearer = request.header("Authorization");
        // "Bearer " with nothing after it is rejected, but any text after it is accepted without
        // checking the old token.
        if (!bearer.startsWith("Bearer ") || bearer.size() <= 7)
            return SampleContext::envelope(QJsonValue(), QStringLiteral("Unauthenticated."), 401);
        // The bearer check runs first, so a request lacking both gets 401, not 403.
        if (!context->validRequestKey(request))
            return SampleContext::envelope(QJsonValue(), QStringLiteral("Invalid request key."), 403);
        // 24 bytes are filled as six 32-bit words, which become 48 hex characters in the token.
        QByteArray random(24, Qt::Uninitialized);
        QRandomGenerator::system()->fillRange(reinterpret_cast<quint32 *>(random.data()),
                                              random.size() / int(sizeof(quint32)));
        // expires_in is 30 days in seconds, 2,592,000.
        const QJsonObject data{{QStringLiteral("access_token"),
                                QStringLiteral("sample.") + QString::fromLatin1(random.toHex())},
                               {QStringLiteral("token_type"), QStringLiteral("bearer")},
                               {QStringLiteral("expires_in"), 60 * 60 * 24 * 30},
                               {QStringLiteral("issued_at"),
                                QDateTime::currentDateTimeUtc().toString(Qt::ISODate)}};
        return SampleContext::envelope(data, QStringLiteral("Token refreshed successfully."));
    });

    // What the update and maintenance pages open in the browser.
    ctx.server.on("GET", QStringLiteral("/downloads"), [origin](const RecordedRequest &) {
        ScriptedAnswer page;
        page.contentType = "text/html; charset=utf-8";
        // %1 is replaced by the origin so the download link points back at this service.
        page.body = QStringLiteral(
                        "<!doctype html><html><head><meta charset=\"utf-8\"><title>Tavlion downloads</title>"
                        "</head><body style=\"background:#262730;color:#fff;font-family:sans-serif\">"
                        "<h1 style=\"color:#FEF102\">Tavlion TV for Windows</h1>"
                        "<p>Version 1.5.1 &middot; 64-bit installer</p>"
                        "<p><a style=\"color:#FEF102\" href=\"%1/downloads/tavlion-1.5.1.exe\">Download</a></p>"
                        "</body></html>")
                        .arg(origin)
                        .toUtf8();
        return page;
    });

    // The client posts each report as one JSON event to <endpoint path>/api/<project>/store/.
    ctx.server.onPrefix("POST", QStringLiteral("/crash/"), [](const RecordedRequest &request) {
        // A body that is not a JSON object gives an empty object, which has no "event_id" and so
        // gets the 400 below.
        const QJsonObject event = QJsonDocument::fromJson(request.body).object();
        // Under /crash/ only paths ending in "/store/" are accepted, and only with a string
        // event_id.
        if (!request.path.endsWith(QLatin1String("/store/")) || !event.value(QStringLiteral("event_id")).isString())
            return ScriptedAnswer::json(R"({"error":"not a crash report"})", 400);
        // The formatted message is the fallback; the first exception's "type: value" replaces it
        // whenever the exception list is non-empty.
        QString summary = event.value(QStringLiteral("message")).toObject().value(QStringLiteral("formatted")).toString();
        const QJsonArray exceptions = event.value(QStringLiteral("exception")).toObject().value(QStringLiteral("values")).toArray();
        if (!exceptions.isEmpty()) {
            const QJsonObject first = exceptions.first().toObject();
            summary = first.value(QStringLiteral("type")).toString() + QStringLiteral(": ")
                      + first.value(QStringLiteral("value")).toString();
        }
        // Each report is logged as one stdout line with its level and at most 300 characters of
        // summary.
        QTextStream(stdout) << "crash report (" << event.value(QStringLiteral("level")).toString() << "): "
                            << summary.left(300) << Qt::endl;
        // The reply echoes the event_id back as "id".
        return ScriptedAnswer::json(QJsonDocument(QJsonObject{{QStringLiteral("id"), event.value(QStringLiteral("event_id"))}})
                                        .toJson(QJsonDocument::Compact));
    });
}
