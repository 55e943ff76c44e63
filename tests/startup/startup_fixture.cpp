/*
 * Backs the startup test helpers. LogCapture installs a Qt message handler that appends each
 * message to a shared list under a mutex and then passes it on to the handler it replaced. The
 * crash helpers script answers for POSTs under /crash/ on a FakeApiServer and read the recorded
 * bodies back.
 */
#include "startup_fixture.h"

#include <QMutex>

namespace {
// File-level because a QtMessageHandler is a plain function pointer and cannot carry a
// LogCapture's state.
QMutex g_mutex;
QStringList g_lines;
QtMessageHandler g_previous = nullptr;

void capture(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    {
        QMutexLocker lock(&g_mutex);
        g_lines << message;
    }
    // Forwarded after the lock is released, so a previous handler that logs again cannot block on
    // g_mutex.
    if (g_previous)
        g_previous(type, context, message);
}
} // namespace

LogCapture::LogCapture()
{
    QMutexLocker lock(&g_mutex);
    // Cleared on construction, so lines() returns only what was logged since this LogCapture
    // began.
    g_lines.clear();
    m_previous = qInstallMessageHandler(capture);
    g_previous = m_previous;
}

LogCapture::~LogCapture()
{
    qInstallMessageHandler(m_previous);
}

QStringList LogCapture::lines() const
{
    QMutexLocker lock(&g_mutex);
    return g_lines;
}

QStringList LogCapture::linesStartingWith(const QString &prefix) const
{
    QStringList out;
    for (const QString &line : lines()) {
        if (line.startsWith(prefix))
            out << line;
    }
    return out;
}

void installCrashSink(FakeApiServer &server, int status)
{
    // Every POST whose path starts with /crash/ gets the same JSON body with the given status.
    server.onPrefix("POST", QStringLiteral("/crash/"), [status](const RecordedRequest &) {
        return ScriptedAnswer::json(R"({"id":"ok"})", status);
    });
}

QList<QJsonObject> crashEvents(const FakeApiServer &server)
{
    QList<QJsonObject> events;
    for (const RecordedRequest &r : server.requests()) {
        if (r.method == "POST" && r.path.startsWith(QLatin1String("/crash/")))
            events << QJsonDocument::fromJson(r.body).object();
    }
    return events;
}
