#pragma once

#include <QString>

#include <functional>
#include <optional>

class AppDialog;
class QWidget;

// The dialogs the whole client shares. Each opens on the navigator that holds `context` (the
// global one when `context` is null) and returns at once; what the caller waits for arrives
// through the callback once the dialog has gone. Each returns its dialog (nullptr when there is
// no navigator to show it on).

struct ErrorDialogOptions
{
    bool backScreen = false; // OK then goes to "/dashboard" and drops every other screen
    bool closeApp = false;   // OK then ends the application (after backScreen, when both)
};

// A title, a message and OK.
AppDialog *showErrorDialog(QWidget *context, const QString &title, const QString &message,
                           ErrorDialogOptions options = {}, std::function<void()> onClosed = {});

// The subscription notice with a button to the payment form.
AppDialog *showToPaymentDialog(QWidget *context, const QString &message,
                               std::function<void()> onClosed = {});

// "Delete" / "Are you sure to delete all?" with OK and Cancel. The result is "ok" or "cancel",
// or nothing when the dialog was removed another way (the stack was reset beneath it).
AppDialog *showOptionalDialog(QWidget *context,
                              std::function<void(std::optional<QString>)> onResult = {});

// "Invalid Credential": the server refused the session. OK removes the stored token, closes
// the dialog, leaves "/login" as the only screen and then calls `closed`; `closed` is also
// called when the dialog is removed another way.
// OK removes the stored token, runs `signedOut` (the member's state is dropped) and opens "/login".
AppDialog *showForceLogout(QWidget *context, std::function<void()> closed,
                           std::function<void()> signedOut = {});

// Ends the application. The closer is replaceable (tests; the window may want to close first).
void setAppCloser(std::function<void()> closer);
void closeApp();
