#pragma once

#include "fake_api_server.h"

#include <QByteArray>
#include <QJsonDocument>
#include <QList>
#include <QString>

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
