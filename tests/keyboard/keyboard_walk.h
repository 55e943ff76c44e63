#pragma once

// Steps the keyboard walks share: waiting for the focus to settle, the one-highlight check, the
// signed-in dashboard of the sample service.

#include "focus_probe.h"
#include "keyboard_fixture.h"

#include "network/api_service.h"
#include "routes/app_router.h"
#include "screens/dashboard/dashboard.h"
#include "screens/dashboard/side_menu.h"
#include "screens/home/new_home.h"

#include <QApplication>
#include <QTest>

namespace keyboardtest {

// Waits for the focus to settle inside the top entry; says where it is when it does not.
inline bool settles(Fixture &f)
{
    QTest::qWait(1);
    if (!QTest::qWaitFor([&] { return f.topHoldsFocus(); }, 10000)) {
        qWarning().noquote() << "focus on" << f.focusDescription() << "with" << f.stack();
        return false;
    }
    return true;
}

// Exactly one control of the top page or dialog is drawn focused, where the focus is, in view.
inline bool oneFocusLook(Fixture &f, QString *why)
{
    return FocusProbe::exactlyOneInView(f.navigator->top(), why);
}

#define VERIFY_ONE_FOCUS_LOOK(f)                                                                   \
    do {                                                                                           \
        QString why_;                                                                              \
        QTRY_VERIFY2_WITH_TIMEOUT(oneFocusLook(f, &why_), qPrintable(why_), 5000);                 \
    } while (false)

// The signed-in dashboard of the sample service with its home rows and its live strip in (Down
// from the banners passes over a live strip still loading).
inline Dashboard *openDashboard(Fixture &f)
{
    AppRouter::navigateToAndRemoveUntil(f.navigator, QStringLiteral("/dashboard"));
    auto *dashboard = qobject_cast<Dashboard *>(f.navigator->top());
    if (!dashboard)
        return nullptr;
    auto *home = qobject_cast<NewHome *>(dashboard->page());
    if (!home || !QTest::qWaitFor([&] { return home->rowSectionCount() == 8 && home->section(2); }, 20000))
        return nullptr;
    if (!QTest::qWaitFor([&] { return dashboard->menu()->hasFocus(); }, 5000))
        return nullptr;
    return dashboard;
}

// Every request of the client has had its answer (a dialog it opens is up by then).
inline bool requestsAnswered(Fixture &f)
{
    return f.stores->networkAccessManager().findChildren<ApiService *>().isEmpty();
}

inline bool focusInPage(Dashboard *dashboard)
{
    QWidget *focus = QApplication::focusWidget();
    return dashboard->page() && focus && dashboard->page()->isAncestorOf(focus);
}

} // namespace keyboardtest
