#pragma once

#include "fake_api_server.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QList>
#include <QStringList>

// Collects every log line while alive (and still passes it on).
class LogCapture
{
public:
    LogCapture();
    ~LogCapture();
    QStringList lines() const;
    QStringList linesStartingWith(const QString &prefix) const;

private:
    QtMessageHandler m_previous;
};

// The crash sink of the sample service, on a test server: accepts every POST under /crash/.
void installCrashSink(FakeApiServer &server, int status = 200);
// The JSON events the sink received, oldest first.
QList<QJsonObject> crashEvents(const FakeApiServer &server);
