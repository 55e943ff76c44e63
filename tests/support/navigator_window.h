#pragma once

#include "provider/app_stores.h"
#include "routes/navigator.h"
#include "utils/theme.h"

#include <QSize>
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
};
