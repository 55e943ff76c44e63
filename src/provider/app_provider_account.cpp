// Sign-in, registration, sign-out, password change and the three steps of password recovery.
#include "provider/app_provider.h"

#include "app/app_stores.h"
#include "network/network_call_controller.h"
#include "provider/api_reply.h"
#include "routes/app_router.h"
#include "routes/navigator.h"
#include "screens/reset_password/enter_otp.h"
#include "screens/reset_password/update_password.h"
#include "utils/connecitivity_helper.h"
#include "utils/crash_guard.h"
#include "utils/dialogs.h"
#include "utils/log.h"
#include "utils/share_preference_util.h"
#include "utils/widgets/entrance_animation.h"

#include <QJsonObject>

namespace {

const QString kDeviceOs = QStringLiteral("window");
const QString kLogin = QStringLiteral("/login");
const QString kDashboard = QStringLiteral("/dashboard");
const QString kErrorLogin = QStringLiteral("Error login");
const QString kErrorRegister = QStringLiteral("Error register");
const QString kError = QStringLiteral("Error");
const QString kSuccessful = QStringLiteral("Successful");
const QString kPasswordChanged = QStringLiteral(
    "Password \u1015\u103C\u1031\u102C\u1004\u103A\u1038\u101C\u1032\u1001\u103C\u1004\u103A\u1038 "
    "\u101C\u102F\u1015\u103A\u1006\u1031\u102C\u1004\u103A\u1001\u103B\u1000\u103A"
    "\u1021\u1031\u102C\u1004\u103A\u1019\u103C\u1004\u103A\u1015\u102B\u101E\u100A\u103A");
const QString kCodeNotSent = QStringLiteral("Could not send the code. Please try again.");

QueryMap keyQuery(const QString &key)
{
    return {{QStringLiteral("s_key"), key}};
}

// The recovery e-mail did not go out: no answer at all, the server failed, or it refused the
// call outright. Other refusals (an unknown address) move on like a success, so the form does
// not tell who has an account.
bool codeNotSent(const ApiError &error)
{
    if (!error.hasResponse())
        return error.kind != ApiError::Kind::Status;
    return error.statusCode >= 500 || error.statusCode == 401;
}

void logFailure(const char *operation, const ApiError &error)
{
    qCWarning(lcTavlion).noquote() << operation << "failed:" << failureSummary(error);
}

} // namespace

void AppProvider::login(const QString &email, const QString &password, QWidget *context)
{
    const QString address = email.trimmed();
    if (address.isEmpty() || password.isEmpty()) {
        showErrorDialog(context, QStringLiteral("Please enter both fields"),
                        QStringLiteral("Need both email and password to login"));
        return;
    }
    QPointer<Navigator> navigator = Navigator::of(context);
    LoadingHandle loading = showLoadingDialog(navigator);

    QPointer<AppProvider> self(this);
    m_connectivity->isNetworkUnConnected([self, navigator, loading, address,
                                          password](bool unconnected) mutable {
        if (!self)
            return;
        guarded("AppProvider::login", [&] {
            if (unconnected) {
                // Shown above the loading dialog: its OK ends the application anyway.
                ErrorDialogOptions options;
                options.closeApp = true;
                showErrorDialog(navigator, QStringLiteral("Connection error"),
                                QStringLiteral("Internet connection is not detected"), options);
                return;
            }
            self->updateDeviceInfo();
            const auto key = self->requestKeyOrReport(navigator, loading);
            if (!key)
                return;
            const QJsonObject body{{QStringLiteral("email"), address},
                                   {QStringLiteral("password"), password},
                                   {QStringLiteral("device_os"), kDeviceOs},
                                   {QStringLiteral("device_name"), self->m_deviceName},
                                   {QStringLiteral("device_id"), self->m_deviceId}};
            self->m_stores.network().login(
                body, keyQuery(*key),
                [self, navigator, loading](const ApiError &error) mutable {
                    if (!self)
                        return;
                    logFailure("Sign-in", error);
                    closeLoadingDialog(loading);
                    const QString message = error.message();
                    showErrorDialog(navigator, kErrorLogin,
                                    message.isEmpty() ? QStringLiteral("Login Failed") : message);
                },
                [self, navigator, loading, address, password](const ApiResponse &response) mutable {
                    if (!self)
                        return;
                    closeLoadingDialog(loading);
                    std::optional<QString> token;
                    try {
                        const ApiReply reply(response.body, "LoginAnswer");
                        if (const auto data = reply.data())
                            token = ApiReply::text(*data, "access_token");
                    } catch (const DecodeError &e) {
                        qCWarning(lcTavlion) << "Sign-in answer not readable:" << e.what();
                    }
                    // Without a token the member is not signed in, whatever the status said.
                    if (!token || token->isEmpty()) {
                        showErrorDialog(navigator, kErrorLogin, QStringLiteral("Login Failed"));
                        return;
                    }
                    self->setToken(*token);
                    self->setLastSaveDate(SharedPreferencesUtil::dateText(self->now()));
                    self->setUserName(address);
                    self->setUserPwd(password);
                    AppRouter::navigateToAndRemoveUntil(navigator, kDashboard);
                });
        });
    });
}

void AppProvider::registerUser(const QString &name, const QString &email, const QString &password,
                               const QString &passwordConfirmation, QWidget *context)
{
    const QString address = email.trimmed();
    QPointer<Navigator> navigator = Navigator::of(context);
    LoadingHandle loading = showLoadingDialog(navigator);
    const auto key = requestKeyOrReport(navigator, loading);
    if (!key)
        return;
    const QJsonObject body{{QStringLiteral("name"), name.trimmed()},
                           {QStringLiteral("email"), address},
                           {QStringLiteral("password"), password},
                           {QStringLiteral("password_confirmation"), passwordConfirmation}};
    QPointer<AppProvider> self(this);
    m_stores.network().registerUser(
        body, keyQuery(*key),
        [self, navigator, loading](const ApiError &error) mutable {
            if (!self)
                return;
            logFailure("Registration", error);
            closeLoadingDialog(loading);
            showErrorDialog(navigator, kErrorLogin, error.message());
        },
        [self, navigator, loading, address, password](const ApiResponse &response) mutable {
            if (!self)
                return;
            closeLoadingDialog(loading);
            qCInfo(lcTavlion, "#hello");
            bool hasData = false;
            QString message;
            try {
                const ApiReply reply(response.body, "RegisterAnswer");
                hasData = reply.data().has_value();
                message = reply.message().value_or(QString());
            } catch (const DecodeError &e) {
                qCWarning(lcTavlion) << "Registration answer not readable:" << e.what();
            }
            if (hasData) {
                self->login(address, password, navigator);
                return;
            }
            // Accepted but not signed in (the server may want the address confirmed first):
            // say so instead of leaving the form as if nothing had happened.
            showErrorDialog(navigator, QStringLiteral("Register"), message);
        });
}

void AppProvider::logout(QWidget *context)
{
    QPointer<Navigator> navigator = Navigator::of(context);
    LoadingHandle dialog = showLogoutDialog(navigator);
    updateDeviceInfo();

    QPointer<AppProvider> self(this);
    // The member leaves whatever the server says: an unreachable server must not keep anyone
    // signed in on this computer.
    auto signOut = [self, navigator, dialog]() mutable {
        if (!self)
            return;
        closeLoadingDialog(dialog);
        self->m_prefs.removeValue();
        self->clearMemberState();
        AppRouter::navigateToAndRemoveUntil(navigator, kLogin);
    };

    const auto key = requestKey();
    if (!key) {
        signOut();
        return;
    }
    const QJsonObject body{{QStringLiteral("device_os"), kDeviceOs},
                           {QStringLiteral("device_name"), m_deviceName},
                           {QStringLiteral("device_id"), m_deviceId}};
    m_stores.network().logout(
        body, keyQuery(*key),
        [signOut](const ApiError &error) mutable {
            logFailure("Sign-out", error);
            signOut();
        },
        [signOut](const ApiResponse &) mutable { signOut(); });
}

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
    notifyListeners();
}

void AppProvider::changePasswrod(const QString &oldPassword, const QString &password,
                                 const QString &passwordConfirmation, QWidget *context)
{
    QPointer<Navigator> navigator = Navigator::of(context);
    LoadingHandle loading = showLoadingDialog(navigator);
    const auto key = requestKeyOrReport(navigator, loading);
    if (!key)
        return;
    const QJsonObject body{{QStringLiteral("old_password"), oldPassword},
                           {QStringLiteral("password"), password},
                           {QStringLiteral("password_confirmation"), passwordConfirmation}};
    QPointer<AppProvider> self(this);
    m_stores.network().changePassword(
        body, keyQuery(*key),
        [self, navigator, loading](const ApiError &error) mutable {
            if (!self)
                return;
            logFailure("Password change", error);
            closeLoadingDialog(loading);
            showErrorDialog(navigator, kErrorRegister, error.message());
        },
        [self, navigator, loading](const ApiResponse &) mutable {
            if (!self)
                return;
            closeLoadingDialog(loading);
            ErrorDialogOptions options;
            options.backScreen = true;
            showErrorDialog(navigator, kSuccessful, kPasswordChanged, options);
        });
}

void AppProvider::confirmEmail(const QString &email, QWidget *context, bool resend)
{
    const QString address = email.trimmed();
    if (address.isEmpty()) {
        showErrorDialog(context, QStringLiteral("Enter email"),
                        QStringLiteral("Please enter registered email to continue"));
        return;
    }
    QPointer<Navigator> navigator = Navigator::of(context);
    LoadingHandle loading = showLoadingDialog(navigator);
    const auto key = requestKeyOrReport(navigator, loading);
    if (!key)
        return;

    QPointer<AppProvider> self(this);
    auto moveOn = [self, navigator, loading, address, resend]() mutable {
        if (!self)
            return;
        closeLoadingDialog(loading);
        if (resend || !navigator)
            return;
        auto *page = new EnterOtp(self->m_stores, address);
        navigator->pushReplacement(page);
        slideInFromLeft(page);
    };
    m_stores.network().confirmEmail(
        QJsonObject{{QStringLiteral("email"), address}}, keyQuery(*key),
        [self, navigator, loading, moveOn](const ApiError &error) mutable {
            if (!self)
                return;
            logFailure("Recovery e-mail", error);
            if (!codeNotSent(error)) {
                moveOn();
                return;
            }
            closeLoadingDialog(loading);
            const QString message = error.message();
            showErrorDialog(navigator, kError, message.isEmpty() ? kCodeNotSent : message);
        },
        [moveOn](const ApiResponse &) mutable { moveOn(); });
}

void AppProvider::confirmOtp(const QString &email, const QString &code, QWidget *context)
{
    if (code.size() < 6) {
        showErrorDialog(context, QStringLiteral("Enter otp"),
                        QStringLiteral("Please enter 6 digits OTP"));
        return;
    }
    QPointer<Navigator> navigator = Navigator::of(context);
    LoadingHandle loading = showLoadingDialog(navigator);
    const auto key = requestKeyOrReport(navigator, loading);
    if (!key)
        return;
    const QJsonObject body{{QStringLiteral("email"), email.trimmed()},
                           {QStringLiteral("otp_code"), code}};
    QPointer<AppProvider> self(this);
    m_stores.network().confirmOtp(
        body, keyQuery(*key),
        [self, navigator, loading](const ApiError &error) mutable {
            if (!self)
                return;
            logFailure("Code check", error);
            closeLoadingDialog(loading);
            showErrorDialog(navigator, kError, error.message());
        },
        [self, navigator, loading](const ApiResponse &response) mutable {
            if (!self)
                return;
            closeLoadingDialog(loading);
            std::optional<QString> verifyToken;
            QString message;
            try {
                const ApiReply reply(response.body, "VerifyAnswer");
                if (const auto data = reply.data())
                    verifyToken = ApiReply::text(*data, "verify_token");
                message = reply.message().value_or(QString());
            } catch (const DecodeError &e) {
                qCWarning(lcTavlion) << "Code check answer not readable:" << e.what();
            }
            // Without the token the next step could only fail: stay here and say so.
            if (!verifyToken || verifyToken->isEmpty()) {
                showErrorDialog(navigator, kError, message);
                return;
            }
            if (!navigator)
                return;
            auto *page = new UpdatePassword(self->m_stores, *verifyToken);
            navigator->pushReplacement(page);
            slideInFromLeft(page);
        });
}

void AppProvider::resetPasswrod(const QString &verifyToken, const QString &password,
                                const QString &passwordConfirmation, QWidget *context)
{
    QPointer<Navigator> navigator = Navigator::of(context);
    LoadingHandle loading = showLoadingDialog(navigator);
    const auto key = requestKeyOrReport(navigator, loading);
    if (!key)
        return;
    const QJsonObject body{{QStringLiteral("verify_token"), verifyToken},
                           {QStringLiteral("password"), password},
                           {QStringLiteral("password_confirmation"), passwordConfirmation}};
    QPointer<AppProvider> self(this);
    m_stores.network().resetPassword(
        body, keyQuery(*key),
        [self, navigator, loading](const ApiError &error) mutable {
            if (!self)
                return;
            logFailure("Password reset", error);
            closeLoadingDialog(loading);
            showErrorDialog(navigator, kErrorRegister, error.message());
        },
        [self, navigator, loading](const ApiResponse &) mutable {
            if (!self)
                return;
            closeLoadingDialog(loading);
            showErrorDialog(navigator, kSuccessful, kPasswordChanged, {}, [navigator] {
                if (navigator)
                    AppRouter::navigateToReplacement(navigator, kLogin);
            });
        });
}
