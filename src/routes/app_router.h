#pragma once

#include "routes/routes.h"

#include <QString>

#include <functional>

class QWidget;

// The three ways the application goes to a named screen. Each finds the navigator that holds
// `context` (the global one when `context` is null or in none), has the navigator's route table
// build the page (with `arguments` where the route takes them) and returns it; a name the
// table lacks is logged, changes nothing and returns null. Stores and shared helpers open
// pages only this way, never by including a screen.
class AppRouter
{
public:
    AppRouter() = delete;

    // Pushes the screen; `onClosed` runs once it has been left again.
    static QWidget *navigateTo(QWidget *context, const QString &routeName,
                               std::function<void()> onClosed = {});
    static QWidget *navigateToWith(QWidget *context, const QString &routeName, const RouteArguments &arguments,
                                   std::function<void()> onClosed = {});
    // Replaces the current screen, which is destroyed.
    static QWidget *navigateToReplacement(QWidget *context, const QString &routeName,
                                          const RouteArguments &arguments = {});
    // Leaves the new screen as the only one: every other screen and dialog is removed.
    static QWidget *navigateToAndRemoveUntil(QWidget *context, const QString &routeName,
                                             const RouteArguments &arguments = {});
};
