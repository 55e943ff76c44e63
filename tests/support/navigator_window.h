#pragma once

#include "provider/app_stores.h"
#include "routes/navigator.h"
#include "utils/theme.h"

#include <QApplication>
#include <QSize>
#include <QTest>
#include <QVBoxLayout>
#include <QWidget>

#include <memory>

// A window of `size` dressed as the application's root (theme palette and font) whose whole area
// is a navigator over `stores`; that navigator becomes the global one. The window is not shown
// yet, and the navigator has no routes: each caller sets what its pages need.
struct NavigatorWindow
{
    std::unique_ptr<QWidget> window;
    Navigator *navigator = nullptr;

    static NavigatorWindow make(AppStores &stores, const QSize &size)
    {
        NavigatorWindow made;
        made.window = std::make_unique<QWidget>();
        made.window->setPalette(Themes::current().palette);
        made.window->setFont(Themes::current().defaultFont());
        made.window->resize(size);
        auto *layout = new QVBoxLayout(made.window.get());
        layout->setContentsMargins(0, 0, 0, 0);
        made.navigator = new Navigator(stores, made.window.get());
        layout->addWidget(made.navigator);
        Navigator::setInstance(made.navigator);
        return made;
    }

    // Shows the window with the keyboard on it (on an X server without a window manager only the
    // window itself can take it) and the pointer resting outside it, away from anything it could
    // select, and pushes a plain page under the ones a test opens, as the dashboard is, to come
    // back to. False when the window did not become active.
    bool showWithBasePage() const
    {
        window->show();
        window->activateWindow();
        QApplication::setActiveWindow(window.get());
        const bool active = QTest::qWaitForWindowActive(window.get());
        QTest::mouseMove(window.get(), QPoint(-10, -10));
        auto *base = new QWidget;
        base->setObjectName(QStringLiteral("basePage"));
        base->setFocusPolicy(Qt::StrongFocus);
        navigator->push(base);
        base->setFocus();
        return active;
    }
};
