#pragma once

#include <QString>

#include <functional>

class QWidget;

// The three ways the application goes to a named screen. Each finds the navigator that holds
// `context` (the global one when `context` is null or in none). A name the table lacks is
// logged and changes nothing.
class AppRouter
{
public:
    AppRouter() = delete;

    // Pushes the screen; `onClosed` runs once it has been left again.
    static void navigateTo(QWidget *context, const QString &routeName,
                           std::function<void()> onClosed = {});
    // Replaces the current screen, which is destroyed.
    static void navigateToReplacement(QWidget *context, const QString &routeName);
    // Leaves the new screen as the only one: every other screen and dialog is removed.
    static void navigateToAndRemoveUntil(QWidget *context, const QString &routeName);
};
