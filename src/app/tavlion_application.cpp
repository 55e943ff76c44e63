/*
 * Wraps each event delivery in guarded() under the label "event handler"; a delivery that throws
 * reports unhandled.
 */
#include "app/tavlion_application.h"

#include "utils/crash_guard.h"

bool TavlionApplication::notify(QObject *receiver, QEvent *event)
{
    bool handled = false;
    guarded("event handler", [&] { handled = QApplication::notify(receiver, event); });
    return handled;
}
