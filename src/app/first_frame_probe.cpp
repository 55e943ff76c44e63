/*
 * Prints the microseconds of the steady clock at the window's first painted frame when
 * TAVLION_FIRST_FRAME_PROBE is set, and quits right after when it is "exit".
 */
#include "app/first_frame_probe.h"

#include "app/main_window.h"
#include "platform/start_trace.h"

#include <QCoreApplication>
#include <QTextStream>
#include <QTimer>

#include <chrono>

namespace FirstFrameProbe {

bool leavesAfterFrame()
{
    return qgetenv("TAVLION_FIRST_FRAME_PROBE") == "exit";
}

void install(MainWindow *window)
{
    // Unset or empty leaves the window untouched.
    if (!window || qEnvironmentVariableIsEmpty("TAVLION_FIRST_FRAME_PROBE"))
        return;
    QObject::connect(window, &MainWindow::firstFramePainted, window, [] {
        StartTrace::mark("first frame");
        const auto now = std::chrono::steady_clock::now().time_since_epoch();
        QTextStream(stdout) << "first-frame-monotonic-us "
                            << std::chrono::duration_cast<std::chrono::microseconds>(now).count() << Qt::endl;
        // The quit is queued through a zero timer, so the paint that raised the signal finishes
        // before the event loop stops.
        if (leavesAfterFrame())
            QTimer::singleShot(0, qApp, &QCoreApplication::quit);
    });
}

} // namespace FirstFrameProbe
