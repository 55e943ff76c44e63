/*
 * Keeps one process-wide reporter pointer and sends prefixed log text to it, or to the log
 * category when none is set.
 */
#include "platform/crash_reporter.h"

#include "utils/log.h"

namespace {
CrashReporter *g_reporter = nullptr;
}

CrashReporter *CrashReporter::instance()
{
    return g_reporter;
}

void CrashReporter::setInstance(CrashReporter *reporter)
{
    g_reporter = reporter;
}

QString addLogsMessage(const QString &text)
{
    return QStringLiteral("ShakaLogs ") + QStringLiteral("Server running on localhost:") + QStringLiteral(" : ")
           + text;
}

void addLogs(const QString &text)
{
    // Without an installed reporter the message still goes out as an info log line rather than
    // being lost.
    const QString message = addLogsMessage(text);
    if (CrashReporter *reporter = CrashReporter::instance())
        reporter->captureMessage(message);
    else
        qCInfo(lcTavlion).noquote() << message;
}
