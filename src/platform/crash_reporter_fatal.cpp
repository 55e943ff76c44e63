/*
 * Turns a qFatal message or an uncaught exception reaching std::terminate into one fatal report,
 * written through the installed HttpCrashReporter, and then passes control on to the handler that
 * was there before. install() chains onto the previous Qt message handler and terminate handler
 * and remembers them. uninstall() puts them back and also removes the signal handlers, but only
 * for the reporter that installed them. Every path, including the signal handler, must win
 * claimReport() before it writes.
 */
#include "platform/crash_reporter_fatal.h"

#include "platform/crash_reporter_http.h"

#include <QPointer>
#include <QString>

#include <atomic>
#include <cstdlib>
#include <exception>
#include <typeinfo>

#if __has_include(<cxxabi.h>)
#include <cxxabi.h>
#define TAVLION_HAVE_CXXABI 1
#endif

namespace FatalReports {

namespace {

// Shared by the message hook, the terminate hook and the signal handler; atomic, so the exchange
// in claimReport() picks a single winner even across threads.
std::atomic<bool> g_reported{false};
HttpCrashReporter *g_reporter = nullptr;
QtMessageHandler g_previousMessageHandler = nullptr;
std::terminate_handler g_previousTerminate = nullptr;

void onMessage(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    // Only fatal messages are reported, but every message still reaches the previous handler, so
    // ordinary logging keeps working.
    if (type == QtFatalMsg && g_reporter && claimReport())
        g_reporter->writeFatalReport(QStringLiteral("qFatal"), message, QStringLiteral("qfatal"));
    if (g_previousMessageHandler)
        g_previousMessageHandler(type, context, message);
}

QString currentExceptionType()
{
#ifdef TAVLION_HAVE_CXXABI
    if (const std::type_info *type = abi::__cxa_current_exception_type()) {
        int status = 0;
        // On success the demangled buffer comes from malloc and free() releases it; on failure
        // status is non-zero and the raw mangled name is used.
        char *demangled = abi::__cxa_demangle(type->name(), nullptr, nullptr, &status);
        const QString name = QString::fromLatin1(status == 0 && demangled ? demangled : type->name());
        std::free(demangled);
        return name;
    }
#endif
    return QStringLiteral("std::terminate");
}

[[noreturn]] void onTerminate()
{
    if (g_reporter && claimReport()) {
        QString what = QStringLiteral("terminate called without an active exception");
        QString type = QStringLiteral("std::terminate");
        if (const std::exception_ptr current = std::current_exception()) {
            type = currentExceptionType();
            try {
                // Rethrowing is the way to read what() from an exception_ptr; catch (...) covers
                // types not derived from std::exception.
                std::rethrow_exception(current);
            } catch (const std::exception &e) {
                what = QString::fromUtf8(e.what());
            } catch (...) {
                what = QStringLiteral("uncaught exception");
            }
        }
        g_reporter->writeFatalReport(type, what, QStringLiteral("terminate"));
    }
    if (g_previousTerminate)
        g_previousTerminate();
    // Reached when the previous handler returns or none existed, since a terminate handler must
    // not return.
    std::abort();
}

} // namespace

bool claimReport()
{
    // The first caller sees false and so claims the report; every later caller gets false.
    return !g_reported.exchange(true);
}

void install(HttpCrashReporter *reporter)
{
    // A second install is ignored, so the saved previous handlers are not replaced with these
    // hooks.
    if (g_reporter)
        return;
    g_reporter = reporter;
    g_previousMessageHandler = qInstallMessageHandler(onMessage);
    g_previousTerminate = std::set_terminate(onTerminate);
}

void uninstall(HttpCrashReporter *reporter)
{
    // A call from another reporter leaves the hooks in place.
    if (g_reporter != reporter)
        return;
    uninstallSignalHandlers();
    qInstallMessageHandler(g_previousMessageHandler);
    std::set_terminate(g_previousTerminate);
    g_previousMessageHandler = nullptr;
    g_previousTerminate = nullptr;
    g_reporter = nullptr;
}

} // namespace FatalReports
