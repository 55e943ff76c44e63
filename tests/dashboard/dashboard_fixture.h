#pragma once

#include "member_api.h"

#include "app/activation_keys.h"
#include "provider/app_stores.h"
#include "provider/app_provider.h"
#include "routes/navigator.h"
#include "app/route_table.h"
#include "screens/dashboard/dashboard.h"
#include "screens/dashboard/dashboard_entries.h"
#include "screens/dashboard/side_menu.h"
#include "utils/theme.h"

#include <QApplication>
#include <QTest>
#include <QVBoxLayout>
#include <QWidget>

#include <functional>
#include <memory>

// A dashboard on a navigator in a shown, active window with the application's theme and
// activation keys, as after sign-in. The go-premium hooks are counted, not sent to a server.
struct DashboardFixture
{
    MemberApi api;
    AppStores stores{api.config()};
    std::unique_ptr<QWidget> window;
    Navigator *navigator = nullptr;
    Dashboard *dashboard = nullptr;
    ActivationKeyFilter activationKeys;
    bool premium = false;
    int popupCalls = 0;

    explicit DashboardFixture(QSize size = QSize(900, 600),
                              Dashboard::PageBuilder pages = Dashboard::PageBuilder())
    {
        const ThemeData &theme = Themes::current();
        window = std::make_unique<QWidget>();
        window->setPalette(theme.palette);
        window->setFont(theme.defaultFont());
        window->resize(size);
        auto *layout = new QVBoxLayout(window.get());
        layout->setContentsMargins(0, 0, 0, 0);
        navigator = new Navigator(stores, window.get());
        navigator->setRoutes(appRoutes());
        layout->addWidget(navigator);
        Navigator::setInstance(navigator);
        qApp->installEventFilter(&activationKeys);

        dashboard = new Dashboard(stores);
        dashboard->setPremiumCheck([this] { return premium; });
        dashboard->setSubscriptionPopup([this](QWidget *) { ++popupCalls; });
        if (pages)
            dashboard->setPageBuilder(std::move(pages));
        navigator->push(dashboard);

        window->show();
        window->activateWindow();
        QApplication::setActiveWindow(window.get());
        if (!QTest::qWaitForWindowActive(window.get()))
            qWarning("test window did not become active");
    }

    ~DashboardFixture()
    {
        qApp->removeEventFilter(&activationKeys);
        window.reset();
        Navigator::setInstance(nullptr);
    }

    AppProvider &provider() { return stores.get<AppProvider>(); }
    SideMenu *menu() const { return dashboard->menu(); }
    bool menuHasFocus() const { return QApplication::focusWidget() == dashboard->menu(); }

    // Moves the selection from the start entry to `index` with the arrow keys.
    void moveTo(int index)
    {
        while (dashboard->selectedIndex() < index)
            press(Qt::Key_Down);
        while (dashboard->selectedIndex() > index)
            press(Qt::Key_Up);
    }

    // A key pressed and released on whatever holds the focus, as a keyboard sends it: a person
    // holds a key longer than a frame, so what happens "after the frame" happens before the
    // release, which goes to whatever holds the focus by then.
    static void press(int key)
    {
        QTest::keyPress(static_cast<QWidget *>(nullptr), Qt::Key(key));
        QTest::qWait(5);
        QTest::keyRelease(static_cast<QWidget *>(nullptr), Qt::Key(key));
    }
};

// The key names of a sequence such as "Down Down Select".
inline QList<int> keysOf(const QString &sequence)
{
    static const QHash<QString, int> names{
        {QStringLiteral("Up"), Qt::Key_Up},         {QStringLiteral("Down"), Qt::Key_Down},
        {QStringLiteral("Left"), Qt::Key_Left},     {QStringLiteral("Right"), Qt::Key_Right},
        {QStringLiteral("Select"), Qt::Key_Select}, {QStringLiteral("Enter"), Qt::Key_Return},
        {QStringLiteral("Escape"), Qt::Key_Escape}, {QStringLiteral("A"), Qt::Key_A},
        {QStringLiteral("Tab"), Qt::Key_Tab},       {QStringLiteral("Backtab"), Qt::Key_Backtab},
    };
    QList<int> keys;
    for (const QString &name : sequence.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        Q_ASSERT_X(names.contains(name), "keysOf", qPrintable(name));
        keys << names.value(name);
    }
    return keys;
}

inline const char *focusName(FocusSelectType type)
{
    switch (type) {
    case FocusSelectType::IDLE: return "IDLE";
    case FocusSelectType::ONLYENTER: return "ONLYENTER";
    case FocusSelectType::SLIDER: return "SLIDER";
    case FocusSelectType::UI: return "UI";
    }
    return "?";
}
