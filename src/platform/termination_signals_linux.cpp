#include "platform/termination_signals.h"

#include <QObject>
#include <QSocketNotifier>

#include <array>
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <unistd.h>

namespace TerminationSignals {

namespace {

constexpr std::array<int, 2> kSignals{SIGTERM, SIGINT};

// Read end, write end; made once, before any handler can run.
int g_pipe[2] = {-1, -1};

void writeToPipe(int number)
{
    // Async-signal-safe only. A full pipe already holds a byte that wakes the loop.
    const int saved = errno;
    const unsigned char byte = static_cast<unsigned char>(number);
    [[maybe_unused]] const ssize_t written = ::write(g_pipe[1], &byte, 1);
    errno = saved;
}

} // namespace

bool route(QObject *context, std::function<void(int)> onSignal)
{
    if (g_pipe[0] >= 0 || !context || ::pipe2(g_pipe, O_CLOEXEC | O_NONBLOCK) != 0)
        return false;
    auto *notifier = new QSocketNotifier(g_pipe[0], QSocketNotifier::Read, context);
    QObject::connect(notifier, &QSocketNotifier::activated, context, [handler = std::move(onSignal)] {
        unsigned char byte = 0;
        while (::read(g_pipe[0], &byte, 1) == 1)
            handler(byte);
    });

    struct sigaction action {};
    action.sa_handler = writeToPipe;
    sigemptyset(&action.sa_mask);
    // SA_RESETHAND: the next one of its kind takes the default action again.
    action.sa_flags = SA_RESTART | SA_RESETHAND;
    bool routed = false;
    for (const int number : kSignals) {
        struct sigaction previous {};
        if (::sigaction(number, &action, &previous) != 0)
            continue;
        if (previous.sa_handler == SIG_IGN)
            ::sigaction(number, &previous, nullptr);
        else
            routed = true;
    }
    return routed;
}

} // namespace TerminationSignals
