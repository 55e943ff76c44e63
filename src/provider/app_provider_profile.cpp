// The member's profile and devices, the go-premium notice, the subscription texts, the home
// banners and the adult-mode right.
#include "provider/app_provider.h"

#include "app/app_stores.h"
#include "network/network_call_controller.h"
#include "provider/api_reply.h"
#include "routes/navigator.h"
#include "utils/dialogs.h"
#include "utils/log.h"

namespace {

const QString kDeviceOs = QStringLiteral("window");

QueryMap keyQuery(const QString &key)
{
    return {{QStringLiteral("s_key"), key}};
}

// Loads that report nothing to the member still leave a trace for whoever reads the log.
ApiFailure dropped(const char *operation)
{
    return [operation](const ApiError &error) {
        qCInfo(lcTavlion).noquote() << operation << "failed:" << failureSummary(error);
    };
}

void logUnreadable(const char *operation, const DecodeError &e)
{
    qCWarning(lcTavlion).noquote() << operation << "answer not readable:" << e.what();
}

// The profile in the answer's "data"; throws DecodeError when it is absent or malformed.
ProfileData decodeProfile(const QByteArray &body)
{
    const ApiReply reply(body, "ProfileAnswer");
    const auto data = reply.data();
    if (!data)
        throw DecodeError("ProfileAnswer", "data", QStringLiteral("missing"));
    return ProfileData::fromJson(*data);
}

} // namespace

void AppProvider::getProfile(QWidget *context)
{
    if (m_deviceName.isEmpty() || m_deviceId.isEmpty())
        updateDeviceInfo();
    QPointer<Navigator> navigator = Navigator::of(context);
    const auto reportFailure = [navigator] {
        showErrorDialog(navigator, QStringLiteral("Error"), QStringLiteral("Get profile error"));
    };
    const auto key = requestKey();
    if (!key) {
        reportFailure();
        return;
    }
    const QueryMap query{{QStringLiteral("s_key"), *key},
                         {QStringLiteral("device_os"), kDeviceOs},
                         {QStringLiteral("device_name"), m_deviceName},
                         {QStringLiteral("device_id"), m_deviceId}};
    QPointer<AppProvider> self(this);
    m_stores.network().profile(
        query,
        [self, reportFailure](const ApiError &error) {
            if (!self)
                return;
            qCWarning(lcTavlion).noquote() << "Profile failed:" << failureSummary(error);
            reportFailure();
        },
        [self, reportFailure](const ApiResponse &response) {
            if (!self)
                return;
            try {
                self->m_profileData = decodeProfile(response.body);
            } catch (const DecodeError &e) {
                logUnreadable("Profile", e);
                reportFailure();
                return;
            }
            self->notifyListeners();
        });
}

void AppProvider::getProfileFromDashboard(QWidget *context)
{
    qCInfo(lcTavlion, "#apiCall profileinfo");
    const auto key = requestKey();
    if (!key)
        return;
    QPointer<Navigator> navigator = Navigator::of(context);
    QPointer<AppProvider> self(this);
    m_stores.network().profile(
        keyQuery(*key), dropped("Profile"), [self, navigator](const ApiResponse &response) {
            if (!self)
                return;
            try {
                self->m_profileData = decodeProfile(response.body);
            } catch (const DecodeError &e) {
                logUnreadable("Profile", e);
                return;
            }
            self->notifyListeners();
            // 0 and 0.0 alike: the server sends either.
            const std::optional<double> premiumLife = self->m_profileData->premiumLife;
            if (!premiumLife || *premiumLife == 0)
                self->getSubscriptionPopup(navigator);
        });
}

void AppProvider::deleteDevice(QWidget *context, const QString &id)
{
    const auto key = requestKey();
    if (!key)
        return;
    QPointer<Navigator> navigator = Navigator::of(context);
    QPointer<AppProvider> self(this);
    m_stores.network().deleteDevice(id, keyQuery(*key), dropped("Device removal"),
                                    [self, navigator](const ApiResponse &) {
                                        if (self)
                                            self->getProfile(navigator);
                                    });
}

void AppProvider::getSubscriptionPopup(QWidget *context)
{
    const auto key = requestKey();
    if (!key)
        return;
    QPointer<Navigator> navigator = Navigator::of(context);
    QPointer<AppProvider> self(this);
    m_stores.network().getSubscriptionPopupInfo(
        keyQuery(*key), [self, navigator](const ApiResponse &response) {
            if (!self)
                return;
            std::optional<QString> message;
            try {
                const ApiReply reply(response.body, "SubscriptionPopupAnswer");
                if (const auto data = reply.data())
                    message = ApiReply::text(*data, "message");
            } catch (const DecodeError &e) {
                logUnreadable("Subscription notice", e);
            }
            if (message)
                showToPaymentDialog(navigator, *message);
        });
}

void AppProvider::getSubscriptionInfo()
{
    qCInfo(lcTavlion, "#apiCall subscriptionInfo");
    const auto key = requestKey();
    if (!key)
        return;
    QPointer<AppProvider> self(this);
    m_stores.network().getSubscriptionInfo(
        keyQuery(*key), dropped("Subscription info"), [self](const ApiResponse &response) {
            if (!self)
                return;
            std::optional<QString> message;
            std::optional<QString> landingUrl;
            try {
                const ApiReply reply(response.body, "SubscriptionInfoAnswer");
                if (const auto data = reply.data()) {
                    message = ApiReply::text(*data, "message");
                    landingUrl = ApiReply::text(*data, "landing_url");
                }
            } catch (const DecodeError &e) {
                logUnreadable("Subscription info", e);
            }
            // Both or neither: a notice must not point at the previous answer's address.
            if (!message || !landingUrl)
                return;
            self->m_subscriptionMessage = *message;
            self->m_landingUrl = *landingUrl;
            self->notifyListeners();
        });
}

void AppProvider::getBanner()
{
    const auto key = requestKey();
    if (!key)
        return;
    QPointer<AppProvider> self(this);
    m_stores.network().banner(
        keyQuery(*key), dropped("Banners"), [self](const ApiResponse &response) {
            if (!self)
                return;
            try {
                const ApiReply reply(response.body, "BannerAnswer");
                if (const auto data = reply.data())
                    self->m_banners = BannerPict::listFromJson(*data);
            } catch (const DecodeError &e) {
                logUnreadable("Banners", e);
                return;
            }
            self->notifyListeners();
        });
}

void AppProvider::getAdultStatus()
{
    const auto key = requestKey();
    if (!key)
        return;
    const QueryMap query{{QStringLiteral("s_key"), *key}, {QStringLiteral("device_os"), kDeviceOs}};
    QPointer<AppProvider> self(this);
    m_stores.network().getAdultStatus(
        query, dropped("Adult status"), [self](const ApiResponse &response) {
            if (!self)
                return;
            bool adult = false;
            try {
                const ApiReply reply(response.body, "AdultStatusAnswer");
                const auto data = reply.data();
                // Only the integer 1: the text "1" is not how the server grants it.
                adult = data && ApiReply::isInteger(*data, "adult_mode_status", 1);
            } catch (const DecodeError &e) {
                logUnreadable("Adult status", e);
                return;
            }
            self->m_isAdultMode = adult;
            self->notifyListeners();
        });
}
