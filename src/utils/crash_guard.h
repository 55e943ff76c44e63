#pragma once

#include "platform/crash_reporter.h"
#include "utils/log.h"

#include <exception>
#include <utility>

// Runs `fn` at a boundary into the event loop (a network callback, a timer, a key handler):
// an exception never escapes; it is logged and reported to the crash reporter.
// Returns false when `fn` threw.
template <typename F>
bool guarded(const char *where, F &&fn) noexcept
{
    QString what;
    try {
        std::forward<F>(fn)();
        return true;
    } catch (const std::exception &e) {
        what = QString::fromUtf8(e.what());
    } catch (...) {
        what = QStringLiteral("unknown exception");
    }
    qCWarning(lcTavlion).noquote() << "Uncaught error in" << where << ":" << what;
    if (CrashReporter *reporter = CrashReporter::instance())
        reporter->captureException(QString::fromUtf8(where), what);
    return false;
}
