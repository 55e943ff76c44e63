#include "platform/crash_reporter_fatal.h"

#include <array>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace FatalReports {

namespace {

struct FatalSignal
{
    int number;
    const char *name;
    const char *description;
};

constexpr std::array<FatalSignal, 5> kSignals{{
    {SIGSEGV, "SIGSEGV", "Segmentation fault"},
    {SIGBUS, "SIGBUS", "Bus error"},
    {SIGILL, "SIGILL", "Illegal instruction"},
    {SIGFPE, "SIGFPE", "Floating-point exception"},
    {SIGABRT, "SIGABRT", "Aborted"},
}};

// Prepared before any crash; the handler reads them only.
QByteArray g_filePath;
QByteArray g_head;
QByteArray g_middle;
QByteArray g_tail;
bool g_installed = false;
std::array<struct sigaction, kSignals.size()> g_previous{};

// A stack overflow leaves no stack to report it on.
alignas(16) char g_alternateStack[64 * 1024];

void writeAll(int fd, const char *data, size_t size)
{
    while (size > 0) {
        const ssize_t n = ::write(fd, data, size);
        if (n <= 0)
            return;
        data += n;
        size -= size_t(n);
    }
}

void onFatalSignal(int number, siginfo_t *, void *)
{
    // Only async-signal-safe calls from here on.
    if (claimReport()) {
        const int fd = ::open(g_filePath.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
        if (fd >= 0) {
            const char *name = "SIGNAL";
            const char *description = "Fatal signal";
            for (const FatalSignal &s : kSignals) {
                if (s.number == number) {
                    name = s.name;
                    description = s.description;
                }
            }
            writeAll(fd, g_head.constData(), size_t(g_head.size()));
            writeAll(fd, name, std::strlen(name));
            writeAll(fd, g_middle.constData(), size_t(g_middle.size()));
            writeAll(fd, description, std::strlen(description));
            writeAll(fd, g_tail.constData(), size_t(g_tail.size()));
            // syscall rather than close(): see data_protection_linux.cpp.
            ::syscall(SYS_close, fd);
        }
    }
    // SA_RESETHAND put the default action back: the signal raised again ends the process as it
    // would have without us (with a core dump where those are enabled).
    ::raise(number);
}

} // namespace

void installSignalHandlers(const QByteArray &filePath, const QByteArray &head, const QByteArray &middle,
                           const QByteArray &tail)
{
    if (g_installed)
        return;
    g_filePath = filePath;
    g_head = head;
    g_middle = middle;
    g_tail = tail;

    stack_t stack{};
    stack.ss_sp = g_alternateStack;
    stack.ss_size = sizeof g_alternateStack;
    ::sigaltstack(&stack, nullptr);

    struct sigaction action{};
    action.sa_sigaction = onFatalSignal;
    action.sa_flags = SA_SIGINFO | SA_ONSTACK | SA_RESETHAND;
    sigemptyset(&action.sa_mask);
    for (size_t i = 0; i < kSignals.size(); ++i)
        ::sigaction(kSignals[i].number, &action, &g_previous[i]);
    g_installed = true;
}

void uninstallSignalHandlers()
{
    if (!g_installed)
        return;
    for (size_t i = 0; i < kSignals.size(); ++i)
        ::sigaction(kSignals[i].number, &g_previous[i], nullptr);
    g_installed = false;
}

} // namespace FatalReports
