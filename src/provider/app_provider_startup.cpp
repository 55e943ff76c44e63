// The start-up decision: where the user goes while the splash screen is shown.
#include "provider/app_provider.h"

#include "provider/app_stores.h"
#include "model/json_reader.h"
#include "network/network_call_controller.h"
#include "platform/hosted_backend_client.h"
#include "platform/start_trace.h"
#include "routes/app_router.h"
#include "routes/navigator.h"
#include "utils/connecitivity_helper.h"
#include "utils/crash_guard.h"
#include "utils/log.h"
#include "utils/share_preference_util.h"

#include <QJsonValue>
#include <QTimer>

namespace {
// kDayMs comes to 86,400,000 ms.
constexpr qint64 kMinuteMs = 60 * 1000;
constexpr qint64 kDayMs = 24 * 60 * kMinuteMs;

const QString kLogin = QStringLiteral("/login");

// The status, never the error text: that names the address, and with it the request key.
QString describe(const ApiError &error)
{
    // Example: a 503 reply reads "status 503"; a request with no reply at all gives the kind's
    // integer value instead.
    return error.statusCode > 0 ? QStringLiteral("status %1").arg(error.statusCode)
                                : QStringLiteral("no answer (kind %1)").arg(int(error.kind));
}
const QString kDashboard = QStringLiteral("/dashboard");
} // namespace

void AppProvider::setConnectivity(const ConnectivityHelper &connectivity)
{
    // The helper is copied into an owned object. initSplashLogic dereferences it, so this must be
    // called before that.
    m_connectivity = std::make_unique<ConnectivityHelper>(connectivity);
}

void AppProvider::setHostedBackendClient(HostedBackendClient *client)
{
    // When this is null, startHandShake falls back to HostedBackendClient::instance().
    m_hostedBackend = client;
}

Navigator *AppProvider::startUpNavigator(QWidget *context)
{
    // The splash screen goes with the first navigation, so later steps pass the navigator it
    // stood on; a context that has gone (null) must not fall back to some other navigator.
    if (!context)
        return m_startNavigator;
    // m_startNavigator is the one initSplashLogic recorded for the current start.
    return Navigator::of(context);
}

void AppProvider::replaceStartRoute(QWidget *context, const QString &route)
{
    // Once maintenance is shown, every later start-up step leaves the user on that screen, so a
    // late answer cannot navigate them away.
    if (m_heldOnMaintenance) {
        qCInfo(lcTavlion).noquote()
            << "Start-up stays on the maintenance screen, not opening" << route;
        return;
    }
    if (Navigator *navigator = startUpNavigator(context))
        AppRouter::navigateToReplacement(navigator, route);
}

void AppProvider::showMaintenance(QWidget *context)
{
    // A second request is ignored, so the handshake and the version check may both ask for
    // maintenance.
    if (m_heldOnMaintenance)
        return;
    Navigator *navigator = startUpNavigator(context);
    if (!navigator)
        return;
    // The flag is set only when a navigator exists; with none, later steps may still navigate.
    m_heldOnMaintenance = true;
    AppRouter::navigateToReplacement(navigator, QStringLiteral("/appMaintainence"));
}

void AppProvider::initSplashLogic(QWidget *context)
{
    // When the decision is disabled, nothing on the splash screen moves on by itself.
    if (!m_startUpDecisionEnabled)
        return;
    QPointer<Navigator> navigator = Navigator::of(context);
    m_startNavigator = navigator;
    // Reset on each start, so a new splash screen may navigate even if an earlier one was held.
    m_heldOnMaintenance = false;

    QPointer<AppProvider> self(this);
    m_connectivity->isNetworkUnConnected([self, navigator](bool unconnected) {
        if (!self || !navigator)
            return;
        guarded("AppProvider::initSplashLogic", [&] {
            if (unconnected) {
                // The connection dialog closes the application, so nothing else runs.
                showConnectionError(navigator);
                return;
            }
            const QString lastCheck = self->getLastServerCheckDate();
            // Adult content starts switched off on every start.
            self->m_prefs.setValue(QStringLiteral("lugi"), false);

            // A date we cannot read, or one in the future (a clock that was wrong once), says
            // nothing about when the table was read: read it again rather than miss a
            // maintenance flag.
            const QDateTime checked = SharedPreferencesUtil::parseDateText(lastCheck);
            const qint64 elapsedMs = checked.isValid() ? checked.msecsTo(self->now()) : -1;
            // Recent means under one whole minute. Example: 59,999 ms / 60,000 = 0 counts as
            // recent, while 60,000 ms gives 1 and does not. The handshake also runs when no base
            // URL is stored yet, because the handshake is where that URL comes from.
            const bool checkedRecently = elapsedMs >= 0 && elapsedMs / kMinuteMs < 1;
            if (checkedRecently && !self->getBaseUrl().isEmpty())
                self->checkVersion(navigator);
            else
                self->startHandShake(navigator);
        });
    });
}

// Reads the first row of the app_configs table, stores its app_domain as the base URL and may show
// maintenance. It then records the check time and always moves on to the version check while the
// navigator exists.
void AppProvider::startHandShake(QWidget *context)
{
    QPointer<Navigator> navigator = startUpNavigator(context);
    QPointer<AppProvider> self(this);
    auto done = [self, navigator](const HostedBackendClient::Result &result) {
        if (!self)
            return;
        guarded("AppProvider::startHandShake", [&] {
            QString failure;
            if (!result.ok) {
                failure = result.error;
            } else if (result.rows.isEmpty()) {
                failure = QStringLiteral("the table has no row");
            } else {
                const QJsonObject &row = result.rows.first();
                const QJsonValue domain = row.value(QStringLiteral("app_domain"));
                if (!domain.isString()) {
                    failure = QStringLiteral("\"app_domain\" is missing or not a text");
                } else {
                    // The base URL is stored before checkVersion, which then uses it for its
                    // request.
                    self->setBaseUrl(domain.toString());
                    // Only the text "1": the number 1 is not how the table says it.
                    if (row.value(QStringLiteral("maintenance_status"))
                        == QJsonValue(QStringLiteral("1")))
                        self->showMaintenance(navigator);
                }
            }
            // A failed read is only logged. Start-up goes on with whatever base URL was stored
            // before.
            if (!failure.isEmpty())
                qCWarning(lcTavlion).noquote() << "Configuration table not read:" << failure;
            // The time is recorded even after a failure, so a start within the next minute with a
            // stored URL skips the handshake.
            self->setLastServerCheckDate(SharedPreferencesUtil::dateText(self->now()));
            if (navigator)
                self->checkVersion(navigator);
        });
    };

    HostedBackendClient *client
        = m_hostedBackend ? m_hostedBackend.data() : HostedBackendClient::instance();
    if (!client) {
        // The failure is delivered after a zero-delay timer, so callers see the same asynchronous
        // order as with a real client. Because the timer is bound to this provider, it is dropped
        // if the provider goes first.
        QTimer::singleShot(0, this, [done] {
            HostedBackendClient::Result result;
            result.error = QStringLiteral("no hosted backend client");
            done(result);
        });
        return;
    }
    client->selectAll(QStringLiteral("app_configs"), done);
}

void AppProvider::checkVersion(QWidget *context)
{
    QPointer<Navigator> navigator = startUpNavigator(context);
    QPointer<AppProvider> self(this);
    m_stores.network().checkVersion(
        [self, navigator](const ApiError &error) {
            if (!self || !navigator)
                return;
            qCWarning(lcTavlion).noquote() << "Version check failed:" << describe(error);
            // Any failed version check sends the user to the login screen.
            self->replaceStartRoute(navigator, kLogin);
        },
        [self, navigator](const ApiResponse &response) {
            if (!self || !navigator)
                return;
            self->onVersionAnswer(navigator, response.body);
        });
}

// Stores the server key and the casts flag first, so they are kept even when maintenance then
// holds the start. The answer then decides between maintenance, the token check and the update
// page.
void AppProvider::onVersionAnswer(QWidget *context, const QByteArray &body)
{
    try {
        const JsonDocument document(body, "VersionAnswer");
        JsonObject answer(document.root(), "VersionAnswer");
        const auto data = answer.object("data");
        if (!data)
            answer.failRequired("data");
        QString message;
        // A message that cannot be read leaves the message empty and the start goes on.
        try {
            message = answer.text("message").value_or(QString());
        } catch (const DecodeError &) {
            // The message is only shown; an odd one must not stop the start.
        }
        const VersionCheckModel model = VersionCheckModel::fromJson(*data);

        if (model.sKey)
            setServerKey(*model.sKey);
        else
            qCWarning(lcTavlion) << "The version answer carries no server key";
        // A missing flag counts as 0.
        setCasts(int(model.isShowCasts.value_or(0)));

        if (m_heldOnMaintenance)
            return;
        if (model.isMaintenance == 1) {
            showMaintenance(context);
            return;
        }
        if (!model.apiVersion)
            answer.failRequired("data.api_version");
        // Example: with m_versionCode 12, an api_version of 12 goes to the token check, while 13
        // opens the update page with the server's message.
        if (*model.apiVersion <= m_versionCode)
            initialzeChekToken(context);
        else
            navigateToVCheck(context, message);
    } catch (const DecodeError &e) {
        // Any DecodeError not caught earlier in parsing ends up here.
        onVersionUnreadable(context, QString::fromUtf8(e.what()));
    }
}

void AppProvider::onVersionUnreadable(QWidget *context, const QString &why)
{
    qCWarning(lcTavlion).noquote() << "Version answer not understood:" << why;
    // While maintenance is shown, the error is only logged.
    if (m_heldOnMaintenance)
        return;
    Navigator *navigator = startUpNavigator(context);
    if (!navigator)
        return;
    // The login screen first, so the dialog stays above it where the user can read it.
    replaceStartRoute(navigator, kLogin);
    showServerError(navigator);
}

void AppProvider::initialzeChekToken(QWidget *context)
{
    QPointer<Navigator> navigator = startUpNavigator(context);
    // The age is taken now, the token read after the wait.
    const QDateTime saved = SharedPreferencesUtil::parseDateText(getLastSaveDate());
    // An unreadable save date gives no age, and a token that exists is then refreshed.
    const std::optional<qint64> ageMs
        = saved.isValid() ? std::optional<qint64>(saved.msecsTo(now())) : std::nullopt;

    // Precise: a coarse timer may fire up to 5 % early.
    StartTrace::mark("token wait begins");
    // The timer is bound to this provider, so it does not fire after the provider is gone. The
    // navigator is checked separately because it may go during the wait.
    QTimer::singleShot(kTokenDecisionDelayMs, Qt::PreciseTimer, this, [this, navigator, ageMs] {
        StartTrace::mark("token wait ends");
        if (!navigator)
            return;
        // Example: an age of 47 hours is 1 whole day and goes to the dashboard; 48 hours is 2 days
        // and triggers a refresh.
        guarded("AppProvider::initialzeChekToken", [&] {
            if (getToken().isEmpty()) {
                replaceStartRoute(navigator, kLogin);
                return;
            }
            // Whole days, truncated towards zero. A date we cannot read cannot vouch for the
            // token, so it is refreshed; nor can one in the future (a clock that was wrong once),
            // which would otherwise keep the token from ever being refreshed again.
            if (ageMs && *ageMs >= 0 && *ageMs / kDayMs <= 1)
                replaceStartRoute(navigator, kDashboard);
            else
                refreshToken(navigator);
        });
    });
}

void AppProvider::refreshToken(QWidget *context)
{
    QPointer<Navigator> navigator = startUpNavigator(context);
    // Without a key no request is sent, and the user goes to the login screen through the failure
    // path.
    const std::optional<QString> key = requestKey();
    if (!key) {
        onRefreshFailed(navigator, QStringLiteral("no request key"));
        return;
    }
    QPointer<AppProvider> self(this);
    m_stores.network().refreshToken(
        {{QStringLiteral("s_key"), *key}},
        [self, navigator](const ApiError &error) {
            if (self && navigator)
                self->onRefreshFailed(navigator, describe(error));
        },
        [self, navigator](const ApiResponse &response) {
            if (!self || !navigator)
                return;
            QString token;
            try {
                const JsonDocument document(response.body, "RefreshAnswer");
                JsonObject answer(document.root(), "RefreshAnswer");
                // A missing data object leaves the token empty, which is handled below as a
                // failure.
                if (const auto data = answer.object("data")) {
                    JsonObject fields(*data, "RefreshData");
                    token = fields.text("access_token").value_or(QString());
                }
            } catch (const DecodeError &e) {
                self->onRefreshFailed(navigator, QString::fromUtf8(e.what()));
                return;
            }
            if (token.isEmpty()) {
                self->onRefreshFailed(navigator,
                                      QStringLiteral("the answer holds no access token"));
                return;
            }
            // The token and its save date are stored before listeners hear of it, and navigation
            // comes last; navigateDashboard reads the stored token again.
            self->setToken(token);
            self->setLastSaveDate(SharedPreferencesUtil::dateText(self->now()));
            self->notifyListeners();
            self->navigateDashboard(navigator);
        });
}

void AppProvider::onRefreshFailed(QWidget *context, const QString &why)
{
    qCWarning(lcTavlion).noquote() << "Token refresh failed:" << why;
    if (m_heldOnMaintenance)
        return;
    if (Navigator *navigator = startUpNavigator(context))
        AppRouter::navigateToAndRemoveUntil(navigator, kLogin);
}

void AppProvider::navigateDashboard(QWidget *context)
{
    replaceStartRoute(context, getToken().isEmpty() ? kLogin : kDashboard);
}

void AppProvider::navigateToVCheck(QWidget *context, const QString &message)
{
    QPointer<Navigator> navigator = startUpNavigator(context);
    QTimer::singleShot(kUpdatePageDelayMs, Qt::PreciseTimer, this, [this, navigator, message] {
        // Maintenance may be shown during the delay; the update page is then not opened.
        if (!navigator || m_heldOnMaintenance)
            return;
        AppRouter::navigateToReplacement(navigator, QStringLiteral("/versionCheck"),
                                         {{QStringLiteral("message"), message}});
    });
}
