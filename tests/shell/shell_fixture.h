#pragma once

#include "member_api.h"

#include "provider/app_stores.h"
#include "app/my_app.h"
#include "provider/app_provider.h"
#include "routes/navigator.h"

#include <QStringList>
#include <QTest>
#include <QVBoxLayout>
#include <QWidget>

#include <memory>

// The application root in a plain 900 by 600 window, shown and active, so keys reach the
// focused widget as they do for a user, on a fake API that answers the member's profile.
struct ShellFixture
{
    MemberApi api;
    AppStores stores{api.config()};
    std::unique_ptr<QWidget> window;
    MyApp *app = nullptr;
    Navigator *navigator = nullptr;

    ShellFixture()
    {
        // The splash screen stays put: these tests drive the stack themselves.
        stores.get<AppProvider>().setStartUpDecisionEnabled(false);
        window = std::make_unique<QWidget>();
        window->resize(900, 600);
        auto *layout = new QVBoxLayout(window.get());
        layout->setContentsMargins(0, 0, 0, 0);
        app = new MyApp(stores, window.get());
        layout->addWidget(app);
        navigator = app->navigator();
        window->show();
        window->activateWindow();
        if (!QTest::qWaitForWindowActive(window.get()))
            qWarning("test window did not become active");
    }

    // The entries bottom to top by object name ("SplashScreen", "errorDialog", ...).
    QStringList stack() const
    {
        QStringList names;
        for (QWidget *entry : navigator->entries())
            names << (entry ? entry->objectName() : QStringLiteral("<gone>"));
        return names;
    }

    template <typename T = QWidget>
    T *find(const QString &name) const
    {
        QWidget *top = navigator->top();
        if (!top)
            return nullptr;
        if (top->objectName() == name)
            return qobject_cast<T *>(top);
        return top->findChild<T *>(name);
    }
};

// Sends a key to whatever holds the focus, as a keyboard does.
inline void pressKey(Qt::Key key)
{
    QTest::keyClick(static_cast<QWidget *>(nullptr), key);
}
