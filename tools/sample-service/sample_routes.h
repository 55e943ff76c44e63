#pragma once

#include "fake_api_server.h"

#include <QByteArray>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QList>
#include <QString>

#include <optional>

// What every group of sample routes may use: the server, the development keys and helpers.
struct SampleContext
{
    FakeApiServer &server;
    QString origin;              // https://127.0.0.1:<port>
    QByteArray appPublicPem;     // to hand out the server key
    QByteArray serverPrivatePem; // to read request keys
    QString aesKey;
    QString aesIv;
    QString keySuffix;
    QByteArray serverKey;        // the plain server key handed out by the version check
    QString extraMediaDir;       // --extra-media: its <name>.mp4 files at /media/extra/<name>.mp4

    // {"data": data, "message": message} as the API wraps its answers.
    static ScriptedAnswer envelope(const QJsonValue &data, const QString &message = QString(), int status = 200);
    // True when the request carries an "s_key" that opens to the server key plus the suffix.
    bool validRequestKey(const RecordedRequest &request) const;
};

using SampleRouteInstaller = void (*)(SampleContext &);

// Route groups register themselves; main() installs them all.
struct SampleRoutes
{
    SampleRoutes(const char *name, SampleRouteInstaller installer);
    static QList<QPair<const char *, SampleRouteInstaller>> &all();
};

#define TAVLION_SAMPLE_ROUTES(name)                                                               \
    static void name(SampleContext &);                                                            \
    static const SampleRoutes name##_registration(#name, &name);                                  \
    static void name(SampleContext &ctx)

// The answer forms most routes share.
namespace SampleAnswers {

// `o` as compact JSON.
ScriptedAnswer json(const QJsonObject &o, int status = 200);
// {"success": false, "message"}.
ScriptedAnswer failure(const QString &message, int status);
// {"success": true, "data", "message"}.
ScriptedAnswer success(const QJsonValue &data, const QString &message = QStringLiteral("Success"));
// The whole number after `prefix` in the request's path, when it is positive.
std::optional<qint64> idAfter(const RecordedRequest &r, const QString &prefix);
// The page asked for by "offset"; the first page when it is missing or not a number.
int offsetOf(const RecordedRequest &r);

// One page of `items` as rows: {"success", "data": [[...], ...], "next"}.
template <typename T, typename ToJson>
ScriptedAnswer page(const QList<T> &items, int offset, int perRow, int rowsPerPage, ToJson toJson)
{
    const qsizetype perPage = qsizetype(perRow) * rowsPerPage;
    const qsizetype first = qsizetype(offset) * perPage;
    QJsonArray rows;
    for (qsizetype start = first; start < qMin(first + perPage, items.size()); start += perRow) {
        QJsonArray row;
        for (qsizetype i = start; i < qMin(start + perRow, items.size()); ++i)
            row.append(toJson(items.at(i)));
        rows.append(row);
    }
    return json({{QStringLiteral("success"), true},
                 {QStringLiteral("data"), rows},
                 {QStringLiteral("next"), first + perPage < items.size()}});
}

} // namespace SampleAnswers
