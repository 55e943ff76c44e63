#include "screens/dashboard/back_twice_guard.h"

#include "routes/navigator.h"
#include "utils/crash_guard.h"
#include "utils/dialogs.h"
#include "utils/widgets/toast.h"

#include <QApplication>
#include <QKeyEvent>

namespace {

std::chrono::microseconds steadyNow()
{
    return std::chrono::duration_cast<std::chrono::microseconds>(
        std::chrono::steady_clock::now().time_since_epoch());
}

} // namespace

BackTwiceGuard::BackTwiceGuard(QWidget *dashboard, std::function<void()> onRequest, Clock clock)
    : QObject(dashboard)
    , m_dashboard(dashboard)
    , m_onRequest(std::move(onRequest))
{
    setClock(std::move(clock));
    if (dashboard)
        qApp->installEventFilter(this);
}

BackTwiceGuard::~BackTwiceGuard()
{
    if (qApp)
        qApp->removeEventFilter(this);
}

bool BackTwiceGuard::isBackKey(const QKeyEvent *event)
{
    return (event->key() == Qt::Key_Escape || event->key() == Qt::Key_Back)
        && (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
}

bool BackTwiceGuard::eventFilter(QObject *watched, QEvent *event)
{
    const QEvent::Type type = event->type();
    if (type != QEvent::KeyPress && type != QEvent::KeyRelease)
        return false;
    auto *key = static_cast<QKeyEvent *>(event);
    auto *widget = qobject_cast<QWidget *>(watched);
    // Only while the focus is inside the dashboard: a page or dialog above it has the focus
    // itself, and its back is its own.
    if (!isBackKey(key) || !widget || !m_dashboard
        || (widget != m_dashboard && !m_dashboard->isAncestorOf(widget)))
        return false;
    // The release is swallowed too: the side menu takes every key event that reaches it as a
    // sign that it is in use. Holding the key is one request, not a quick pair.
    if (type == QEvent::KeyPress && !key->isAutoRepeat()) {
        guarded("dashboard: back", [this] {
            if (!m_beforeBack || !m_beforeBack())
                requestBack();
        });
    }
    return true;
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
