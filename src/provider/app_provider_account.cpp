// Sign-in, registration, sign-out, password change and the three steps of password recovery.
#include "provider/app_provider.h"

#include "provider/app_stores.h"
#include "network/network_call_controller.h"
#include "provider/api_reply.h"
#include "routes/app_router.h"
#include "routes/navigator.h"
#include "utils/connecitivity_helper.h"
#include "utils/crash_guard.h"
#include "utils/dialogs.h"
#include "utils/log.h"
#include "utils/share_preference_util.h"
#include "utils/widgets/entrance_animation.h"

#include <QJsonObject>

namespace {

// The device_os value that the sign-in and sign-out bodies carry.
const QString kDeviceOs = QStringLiteral("window");
const QString kLogin = QStringLiteral("/login");
const QString kDashboard = QStringLiteral("/dashboard");
const QString kErrorLogin = QStringLiteral("Error login");
const QString kErrorRegister = QStringLiteral("Error register");
const QString kError = QStringLiteral("Error");
const QString kSuccessful = QStringLiteral("Successful");
// Body of the success dialog that sendNewPassword shows once the server accepts a new password,
// after either a change or a reset.
const QString kPasswordChanged = QStringLiteral(
    "Password \u1015\u103C\u1031\u102C\u1004\u103A\u1038\u101C\u1032\u1001\u103C\u1004\u103A\u1038 "
    "\u101C\u102F\u1015\u103A\u1006\u1031\u102C\u1004\u103A\u1001\u103B\u1000\u103A"
    "\u1021\u1031\u102C\u1004\u103A\u1019\u103C\u1004\u103A\u1015\u102B\u101E\u100A\u103A");
// Fallback for the recovery e-mail dialog when codeNotSent holds and the error carries no message
// of its own.
const QString kCodeNotSent = QStringLiteral("Could not send the code. Please try again.");

// The recovery e-mail did not go out: no answer at all, the server failed, or it refused the
// call outright. Other refusals (an unknown address) move on like a success, so the form does
// not tell who has an account.
bool codeNotSent(const ApiError &error)
{
    // Without a response, a Status kind counts as sent and any other kind as not sent. With a
    // response, only 401 or any code from 500 up counts as not sent. For example, 404 or 422
    // returns false, so confirmEmail moves on to code entry, while 503 returns true and shows an
    // error.
    if (!error.hasResponse())
        return error.kind != ApiError::Kind::Status;
    return error.statusCode >= 500 || error.statusCode == 401;
}

// The new password and its confirmation, as the password change and the reset send them after
// what proves the member may set it.
QJsonObject withNewPassword(QJsonObject body, const QString &password, const QString &confirmation)
{
    // The body is taken by value, so the caller's object is extended and returned. A key of the
    // same name already present would be replaced.
    body.insert(QStringLiteral("password"), password);
    body.insert(QStringLiteral("password_confirmation"), confirmation);
    return body;
}

} // namespace

// Checks both fields locally, then asks the connectivity helper before sending anything. Only an
// answer carrying a non-empty access_token stores the credentials and opens the dashboard.
void AppProvider::login(const QString &email, const QString &password, QWidget *context)
{
    // Only the address is trimmed. The password goes out exactly as typed, so leading or trailing
    // spaces are part of it.
    const QString address = email.trimmed();
    // An address of only spaces counts as empty, so it stops here with no loading dialog and no
    // network call.
    if (address.isEmpty() || password.isEmpty()) {
        showErrorDialog(context, QStringLiteral("Please enter both fields"),
                        QStringLiteral("Need both email and password to login"));
        return;
    }
    // Held as a QPointer so the asynchronous callbacks see null, instead of a dangling pointer, if
    // the navigator goes away meanwhile.
    QPointer<Navigator> navigator = Navigator::of(context);
    // Opened before the connectivity check and passed to sendAccountRequest as .opened, so the
    // wait covers the check as well as the request.
    LoadingHandle loading = showLoadingDialog(navigator);

    // The connectivity answer arrives later. The weak pointer lets the callback drop the whole
    // sign-in if the provider has been destroyed by then.
    QPointer<AppProvider> self(this);
    m_connectivity->isNetworkUnConnected([self, navigator, loading, address, password](bool unconnected) {
        if (!self)
            return;
        guarded("AppProvider::login", [&] {
            if (unconnected) {
                // Shown above the loading dialog: its OK ends the application anyway.
                showConnectionError(navigator);
                return;
            }
            AppProvider *app = self;
            // Called before the body below reads m_deviceName and m_deviceId, so the sign-in
            // carries the current device.
            app->updateDeviceInfo();
            // Shared by an answer without a token and an unreadable answer, so both show the same
            // generic failure.
            const auto failed = [](Navigator *navigator) {
                showErrorDialog(navigator, kErrorLogin, QStringLiteral("Login Failed"));
            };
            app->sendAccountRequest({.operation = "Sign-in", .context = navigator, .wait = Wait::Loading,
                .opened = loading,
                .endpoint = endpoint(&NetworkCallController::login,
                                     QJsonObject{{QStringLiteral("email"), address},
                                                 {QStringLiteral("password"), password},
                                                 {QStringLiteral("device_os"), kDeviceOs},
                                                 {QStringLiteral("device_name"), app->m_deviceName},
                                                 {QStringLiteral("device_id"), app->m_deviceId}}),
                .onFailure =
                    [](Navigator *navigator, const ApiError &error) {
                        // The server's own error text is preferred; an empty message falls back to
                        // "Login Failed".
                        const QString message = error.message();
                        showErrorDialog(navigator, kErrorLogin,
                                        message.isEmpty() ? QStringLiteral("Login Failed") : message);
                    },
                .answer = "LoginAnswer",
                .onAnswer =
                    [app, address, password, failed](Navigator *navigator, const ApiReply &reply) {
                        // Stays empty when the answer has no data or no access_token text, which
                        // the check below treats as a failure.
                        std::optional<QString> token;
                        if (const auto data = reply.data())
                            token = ApiReply::text(*data, "access_token");
                        // Without a token the member is not signed in, whatever the status said.
                        if (!token || token->isEmpty()) {
                            failed(navigator);
                            return;
                        }
                        // None of these is written unless a non-empty token arrived, so a failed
                        // sign-in never overwrites the stored name, password or token.
                        app->setToken(*token);
                        app->setLastSaveDate(SharedPreferencesUtil::dateText(app->now()));
                        app->setUserName(address);
                        app->setUserPwd(password);
                        AppRouter::navigateToAndRemoveUntil(navigator, kDashboard);
                    },
                .onUnreadable = failed,
            });
        });
    });
}

// Nothing is checked locally, unlike login. When the answer carries data, the member is signed in
// at once through login with the same address and password.
void AppProvider::registerUser(const QString &name, const QString &email, const QString &password,
                               const QString &passwordConfirmation, QWidget *context)
{
    // The same trimmed address goes into the registration body and into the follow-up login, so
    // both use the same value.
    const QString address = email.trimmed();
    // Accepted but not signed in (the server may want the address confirmed first): say so
    // instead of leaving the form as if nothing had happened.
    const auto notSignedIn = [](Navigator *navigator, const QString &message) {
        showErrorDialog(navigator, QStringLiteral("Register"), message);
    };
    // Only the name and the address are trimmed. No local check compares the password with its
    // confirmation; that is left to the server.
    sendAccountRequest({.operation = "Registration", .context = context, .wait = Wait::Loading,
        .endpoint = endpoint(&NetworkCallController::registerUser,
                             QJsonObject{{QStringLiteral("name"), name.trimmed()},
                                         {QStringLiteral("email"), address},
                                         {QStringLiteral("password"), password},
                                         {QStringLiteral("password_confirmation"), passwordConfirmation}}),
        .onFailure = [](Navigator *navigator,
                        const ApiError &error) { showErrorDialog(navigator, kErrorLogin, error.message()); },
        .answer = "RegisterAnswer",
        .onAnswer =
            [this, address, password, notSignedIn](Navigator *navigator, const ApiReply &reply) {
                qCInfo(lcTavlion, "#hello");
                // Any data at all counts as registered. login then runs from its start, with its
                // own field check, connectivity check and loading dialog.
                if (reply.data())
                    login(address, password, navigator);
                else
                    notSignedIn(navigator, reply.message().value_or(QString()));
            },
        .onUnreadable =
            [notSignedIn](Navigator *navigator) {
                qCInfo(lcTavlion, "#hello");
                // An answer that cannot be read still gets the Register dialog, with an empty
                // message.
                notSignedIn(navigator, QString());
            },
    });
}

void AppProvider::logout(QWidget *context)
{
    // Refreshed first, because the body below copies m_deviceName and m_deviceId when it is built.
    updateDeviceInfo();
    // The member leaves whatever the server says: an unreachable server must not keep anyone
    // signed in on this computer.
    const auto signOut = [this](Navigator *navigator) {
        // Stored preferences are cleared and the stores' member state reset before the login page
        // replaces the current one.
        m_prefs.removeValue();
        m_stores.resetMemberState();
        AppRouter::navigateToAndRemoveUntil(navigator, kLogin);
    };
    // All three outcomes (no request key, a failure, any reply) end in signOut, so the session is
    // cleared locally in every case.
    sendAccountRequest({.operation = "Sign-out", .context = context, .wait = Wait::Logout,
        .endpoint = endpoint(&NetworkCallController::logout,
                             QJsonObject{{QStringLiteral("device_os"), kDeviceOs},
                                         {QStringLiteral("device_name"), m_deviceName},
                                         {QStringLiteral("device_id"), m_deviceId}}),
        .onNoKey = signOut,
        .onFailure = [signOut](Navigator *navigator, const ApiError &) { signOut(navigator); },
        .onReply = [signOut](Navigator *navigator, const ApiResponse &) { signOut(navigator); },
    });
}

// Delegates to clearMemberState.
void AppProvider::resetMemberData()
{
    clearMemberState();
}

// Resets the profile, subscription, suspension, payment, adult-mode and banner fields that the
// loads in the payment and profile files fill in.
void AppProvider::clearMemberState()
{
    m_profileData.reset();
    m_subscriptionMessage.clear();
    m_landingUrl.clear();
    m_isSuspend = false;
    m_isPaymentSubmitted = false;
    m_suspendMessage.clear();
    m_paymentPackages.clear();
    m_paymentHistories.clear();
    m_paymentPlatforms.clear();
    m_paymentInfoText.clear();
    m_isAdultMode = false;
    m_banners.clear();
    m_prefs.setValue(QStringLiteral("lugi"), false);
    // Listeners are notified once, after every field is reset, so none of them sees a half-cleared
    // state.
    notifyListeners();
}

// The old password is what proves the right to change it. toDashboard is true, so the success
// dialog uses backScreen and nothing navigates to login afterwards.
void AppProvider::changePasswrod(const QString &oldPassword, const QString &password,
                                 const QString &passwordConfirmation, QWidget *context)
{
    sendNewPassword("Password change",
                    endpoint(&NetworkCallController::changePassword,
                             withNewPassword({{QStringLiteral("old_password"), oldPassword}}, password,
                                             passwordConfirmation)),
                    context, true);
}

// First recovery step. With resend set, the current page is kept and only the result is reported,
// for asking for a new code from the code page. onResult may be empty.
void AppProvider::confirmEmail(const QString &email, QWidget *context, bool resend,
                               std::function<void(bool sent)> onResult)
{
    // Wraps onResult so that every path below can report, even when no callback was given.
    const auto report = [onResult](bool sent) {
        if (onResult)
            onResult(sent);
    };
    const QString address = email.trimmed();
    if (address.isEmpty()) {
        showErrorDialog(context, QStringLiteral("Enter email"),
                        QStringLiteral("Please enter registered email to continue"));
        report(false);
        return;
    }
    // Moving on means opening /enterOtp with the address, except when resending or when the
    // navigator is null, and always reporting true.
    const auto moveOn = [this, address, resend, report](Navigator *navigator) {
        if (!resend && navigator) {
            // navigateToReplacement may return no page; the slide-in animation runs only on a page
            // it returned.
            if (QWidget *page = AppRouter::navigateToReplacement(navigator, QStringLiteral("/enterOtp"),
                                                                 {{QStringLiteral("email"), address}}))
                slideInFromLeft(page);
        }
        report(true);
    };
    sendAccountRequest({.operation = "Recovery e-mail", .context = context, .wait = Wait::Loading,
        .endpoint = endpoint(&NetworkCallController::confirmEmail, QJsonObject{{QStringLiteral("email"), address}}),
        .onNoKey =
            [report](Navigator *navigator) {
                // Without a request key nothing is sent: a server error is shown and the result is
                // false.
                showServerError(navigator);
                report(false);
            },
        .onFailure =
            [moveOn, report](Navigator *navigator, const ApiError &error) {
                // Refusals that codeNotSent lets through, for example a 404, take the same path as
                // a success and open the code page.
                if (!codeNotSent(error)) {
                    moveOn(navigator);
                    return;
                }
                const QString message = error.message();
                showErrorDialog(navigator, kError, message.isEmpty() ? kCodeNotSent : message);
                report(false);
            },
        .onReply = [moveOn](Navigator *navigator, const ApiResponse &) { moveOn(navigator); },
    });
}

// Second recovery step. A good code yields a verify token that the next page needs.
void AppProvider::confirmOtp(const QString &email, const QString &code, QWidget *context)
{
    // Only the length is checked: "12345" is stopped here, while "1234567" or "abcdef" are sent as
    // typed.
    if (code.size() < 6) {
        showErrorDialog(context, QStringLiteral("Enter otp"), QStringLiteral("Please enter 6 digits OTP"));
        return;
    }
    sendAccountRequest({.operation = "Code check", .context = context, .wait = Wait::Loading,
        .endpoint = endpoint(&NetworkCallController::confirmOtp,
                             QJsonObject{{QStringLiteral("email"), email.trimmed()},
                                         {QStringLiteral("otp_code"), code}}),
        .onFailure = [](Navigator *navigator,
                        const ApiError &error) { showErrorDialog(navigator, kError, error.message()); },
        .answer = "VerifyAnswer",
        .onAnswer =
            [this](Navigator *navigator, const ApiReply &reply) {
                // Stays empty when the answer has no data or no verify_token text.
                std::optional<QString> verifyToken;
                if (const auto data = reply.data())
                    verifyToken = ApiReply::text(*data, "verify_token");
                // Without the token the next step could only fail: stay here and say so.
                if (!verifyToken || verifyToken->isEmpty()) {
                    // The server's message is shown, or an empty one if the answer has none; the
                    // page stays.
                    showErrorDialog(navigator, kError, reply.message().value_or(QString()));
                    return;
                }
                // Checked only after the token, so a missing token still shows its dialog even
                // without a navigator.
                if (!navigator)
                    return;
                // The token travels as the verifyToken argument of /updatePassword; resetPasswrod
                // sends such a token as verify_token.
                if (QWidget *page = AppRouter::navigateToReplacement(
                        navigator, QStringLiteral("/updatePassword"), {{QStringLiteral("verifyToken"), *verifyToken}}))
                    slideInFromLeft(page);
            },
        .onUnreadable = [](Navigator *navigator) { showErrorDialog(navigator, kError, QString()); },
    });
}

// Last recovery step. The verify token stands in for the old password. toDashboard is false, so
// closing the success dialog leads to the login page.
void AppProvider::resetPasswrod(const QString &verifyToken, const QString &password,
                                const QString &passwordConfirmation, QWidget *context)
{
    sendNewPassword("Password reset",
                    endpoint(&NetworkCallController::resetPassword,
                             withNewPassword({{QStringLiteral("verify_token"), verifyToken}}, password,
                                             passwordConfirmation)),
                    context, false);
}

// Shared by the change and the reset. The reply body is never read: any reply counts as success,
// and any failure shows the server's message under kErrorRegister.
void AppProvider::sendNewPassword(const char *operation, Endpoint endpoint, QWidget *context, bool toDashboard)
{
    sendAccountRequest({.operation = operation, .context = context, .wait = Wait::Loading,
        .endpoint = std::move(endpoint),
        .onFailure = [](Navigator *navigator,
                        const ApiError &error) { showErrorDialog(navigator, kErrorRegister, error.message()); },
        .onReply =
            [toDashboard](Navigator *navigator, const ApiResponse &) {
                // backScreen is set only for the change, where the member is still signed in.
                ErrorDialogOptions options;
                options.backScreen = toDashboard;
                std::function<void()> onClosed;
                if (!toDashboard) {
                    // The dialog may outlive the navigator. The QPointer copy turns a late close
                    // into a no-op instead of a call on a destroyed object.
                    onClosed = [navigator = QPointer<Navigator>(navigator)] {
                        if (navigator)
                            AppRouter::navigateToReplacement(navigator, kLogin);
                    };
                }
                // For a change, onClosed stays empty, so closing the dialog navigates nowhere.
                showErrorDialog(navigator, kSuccessful, kPasswordChanged, options, std::move(onClosed));
            },
    });
}
