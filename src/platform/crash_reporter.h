#pragma once

#include <QString>

// The crash- and error-report client. One instance is installed at start-up; until then (and in
// tests that install none) reports only go to the log.
class CrashReporter
{
public:
    virtual ~CrashReporter() = default;

    // An explicit diagnostic message.
    virtual void captureMessage(const QString &message) = 0;
    // An error caught at a boundary (`where` names the boundary, `what` the error's text).
    virtual void captureException(const QString &where, const QString &what) = 0;

    static CrashReporter *instance();
    static void setInstance(CrashReporter *reporter);
};

// Sends the web player's diagnostic line to the crash-report service (to the log while none is
// installed).
void addLogs(const QString &text);
QString addLogsMessage(const QString &text);
