#include "screens/dashboard/back_twice_guard.h"

#include "routes/navigator.h"
#include "utils/crash_guard.h"
#include "utils/dialogs.h"
#include "utils/widgets/toast.h"

#include <QKeySequence>
#include <QShortcut>

namespace {

std::chrono::microseconds steadyNow()
{
    return std::chrono::duration_cast<std::chrono::microseconds>(
        std::chrono::steady_clock::now().time_since_epoch());
}

} // namespace

BackTwiceGuard::BackTwiceGuard(QWidget *dashboard, std::function<void()> onRequest, Clock clock)
    : QObject(dashboard), m_dashboard(dashboard), m_onRequest(std::move(onRequest))
{
    setClock(std::move(clock));
    if (!dashboard)
        return;
    for (const int key : {int(Qt::Key_Escape), int(Qt::Key_Back)}) {
        auto *shortcut = new QShortcut(QKeySequence(key), dashboard);
        shortcut->setContext(Qt::WidgetWithChildrenShortcut);
        // Holding the key is one request, not a quick pair.
        shortcut->setAutoRepeat(false);
        connect(shortcut, &QShortcut::activated, this, [this] { guarded("dashboard: back", [this] { requestBack(); }); });
    }
}

void BackTwiceGuard::setClock(Clock clock)
{
    m_clock = clock ? std::move(clock) : Clock(steadyNow);
}

QString BackTwiceGuard::toastText(int count)
{
    return QStringLiteral("Press back twice to exit (") + QString::number(count) + QLatin1Char(')');
}

bool BackTwiceGuard::onBackRequest()
{
    if (m_onRequest)
        m_onRequest();
    const std::chrono::microseconds now = m_clock();
    if (m_lastBackPress && now - *m_lastBackPress <= kWindow) {
        ++m_backPressCount;
        Toast::cancel();
        Toast::show(m_dashboard, toastText(m_backPressCount));
        return true;
    }
    m_lastBackPress = now;
    m_backPressCount = 1;
    Toast::show(m_dashboard, toastText(1));
    return false;
}

void BackTwiceGuard::requestBack()
{
    if (!onBackRequest())
        return;
    Navigator *navigator = m_dashboard ? Navigator::of(m_dashboard) : nullptr;
    if (navigator && navigator->canPop() && navigator->entries().contains(m_dashboard.data())) {
        navigator->remove(m_dashboard);
        return;
    }
    // Leaving the only screen leaves the application.
    closeApp();
}
