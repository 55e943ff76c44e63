#pragma once

#include "network/api_result.h"
#include "network/api_service.h"
#include "network/forced_logout.h"
#include "platform/crash_reporter.h"
#include "platform/data_protection.h"
#include "utils/share_preference_util.h"

#include <QFile>
#include <QNetworkAccessManager>
#include <QStringList>
#include <QTemporaryDir>

#include <memory>

// What the two callbacks of one request received.
struct CallRecord
{
    int successes = 0;
    int errors = 0;
    std::optional<ApiResponse> response;
    QList<ApiError> errorList;

    int calls() const { return successes + errors; }
    const ApiError &error() const { return errorList.first(); }
};

// Hands out callbacks that write into one shared record, so the test can look after the
// callbacks have been copied into the request.
class Recorder
{
public:
    Recorder() : m_record(std::make_shared<CallRecord>()) {}

    ApiSuccess success() const
    {
        auto r = m_record;
        return [r](const ApiResponse &response) {
            ++r->successes;
            r->response = response;
        };
    }
    ApiFailure failure() const
    {
        auto r = m_record;
        return [r](const ApiError &error) {
            ++r->errors;
            r->errorList << error;
        };
    }
    const CallRecord &operator*() const { return *m_record; }
    const CallRecord *operator->() const { return m_record.get(); }

private:
    std::shared_ptr<CallRecord> m_record;
};

// Preferences in a temporary file, so the token and the server key are the test's own.
class TempPreferences
{
public:
    TempPreferences() { reset(); }
    void reset()
    {
        QFile::remove(m_dir.filePath(QStringLiteral("prefs.json")));
        SharedPreferencesUtil::instance().init(m_dir.filePath(QStringLiteral("prefs.json")),
                                               DataProtection::createDefault(m_dir.path()));
    }

private:
    QTemporaryDir m_dir;
};

// Stands in for the dialog: records each time the forced logout is asked for. The dialog
// stays "on screen" until close() is called.
class LogoutPresenterSpy
{
public:
    LogoutPresenterSpy()
    {
        ForcedLogout::setPresenter([this](std::function<void()> closed) {
            ++shown;
            m_closed = std::move(closed);
        });
    }
    ~LogoutPresenterSpy() { ForcedLogout::setPresenter(nullptr); }

    void close()
    {
        if (auto closed = std::exchange(m_closed, nullptr))
            closed();
    }

    int shown = 0;

private:
    std::function<void()> m_closed;
};

class CrashReporterSpy : public CrashReporter
{
public:
    CrashReporterSpy() { CrashReporter::setInstance(this); }
    ~CrashReporterSpy() override { CrashReporter::setInstance(nullptr); }

    void captureMessage(const QString &message) override { messages << message; }
    void captureException(const QString &where, const QString &what) override
    {
        exceptions << where + QStringLiteral(": ") + what;
    }

    QStringList messages;
    QStringList exceptions;
};

// True once no request object is alive on `nam`: every request has run its outcome.
inline bool allRequestsDone(const QNetworkAccessManager &nam)
{
    return nam.findChildren<ApiService *>().isEmpty();
}
