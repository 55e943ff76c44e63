#include "platform/termination_signals.h"

#include "utils/log.h"

#include <QApplication>

namespace TerminationSignals {

bool closeApplicationOnSignals()
{
    return route(qApp, [](int number) {
        qCInfo(lcTavlion).noquote() << "Closing on signal" << number;
        QApplication::closeAllWindows();
        // Also when no window was open yet, or one refused to close.
        QCoreApplication::quit();
    });
}

} // namespace TerminationSignals
