#include "screens/auth/form/delayed_step.h"

#include "utils/crash_guard.h"

#include <QPointer>
#include <QTimer>
#include <QWidget>

namespace DelayedStep {

void later(QWidget *screen, int ms, std::function<void()> step)
{
    if (!screen || !step)
        return;
    // The screen is the timer's context: Qt drops the call when the screen is destroyed.
    QTimer::singleShot(ms, screen,
                       [step = std::move(step)] { guarded("delayed form step", step); });
}

void focusLater(QWidget *screen, QWidget *target, int ms)
{
    QPointer<QWidget> aim(target);
    QPointer<QWidget> owner(screen);
    later(screen, ms, [aim, owner] {
        if (!aim || !owner || !owner->isVisible() || !aim->isVisible())
            return;
        aim->setFocus(Qt::OtherFocusReason);
    });
}

} // namespace DelayedStep
