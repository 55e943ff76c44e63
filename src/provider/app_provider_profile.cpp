// The member's profile and devices, the go-premium notice, the subscription texts, the home
// banners and the adult-mode right.
#include "provider/app_provider.h"
#include "provider/adult_status.h"

#include "provider/app_stores.h"
#include "network/network_call_controller.h"
#include "provider/api_reply.h"
#include "routes/navigator.h"
#include "utils/dialogs.h"
#include "utils/log.h"

namespace {

// The device_os value that the profile request and the adult-status load send.
const QString kDeviceOs = QStringLiteral("window");

// The profile in the answer's "data"; throws DecodeError when it is absent or malformed.
ProfileData profileFrom(const ApiReply &reply)
{
    // Throws before anything is built, so callers keep their previous profile when "data" is
    // absent.
    const auto data = reply.data();
    if (!data)
        throw DecodeError("ProfileAnswer", "data", QStringLiteral("missing"));
    return ProfileData::fromJson(*data);
}

} // namespace

void AppProvider::getProfile(QWidget *context)
{
    // Device info is refreshed only when one value is empty, while login and logout always refresh
    // it.
    if (m_deviceName.isEmpty() || m_deviceId.isEmpty())
        updateDeviceInfo();
    const auto reportFailure = [](Navigator *navigator) {
        showErrorDialog(navigator, QStringLiteral("Error"), QStringLiteral("Get profile error"));
    };
    // The device values go in as .fields; the endpoint itself carries no body.
    sendAccountRequest({.operation = "Profile", .context = context,
        .fields = {{QStringLiteral("device_os"), kDeviceOs},
                   {QStringLiteral("device_name"), m_deviceName},
                   {QStringLiteral("device_id"), m_deviceId}},
        .endpoint = endpoint(&NetworkCallController::profile),
        .onNoKey = reportFailure,
        .onFailure = [reportFailure](Navigator *navigator, const ApiError &) { reportFailure(navigator); },
        .answer = "ProfileAnswer",
        .onAnswer =
            [this](Navigator *, const ApiReply &reply) {
                // profileFrom throws before this assignment, so a bad answer keeps the old
                // profile.
                m_profileData = profileFrom(reply);
                notifyListeners();
            },
        .onUnreadable = reportFailure,
    });
}

void AppProvider::getProfileFromDashboard(QWidget *context)
{
    qCInfo(lcTavlion, "#apiCall profileinfo");
    load("Profile", "ProfileAnswer", endpoint(&NetworkCallController::profile),
         [this](Navigator *navigator, const ApiReply &reply) {
             m_profileData = profileFrom(reply);
             notifyListeners();
             // 0 and 0.0 alike: the server sends either.
             const std::optional<double> premiumLife = m_profileData->premiumLife;
             // For example, a premiumLife of 0 or 0.0, or none at all, asks for the subscription
             // notice, while 12 does not.
             if (!premiumLife || *premiumLife == 0)
                 getSubscriptionPopup(navigator);
         },
         context);
}

void AppProvider::deleteDevice(QWidget *context, const QString &id)
{
    // Any reply reloads the profile through getProfile; no failure handler is given here.
    sendAccountRequest({.operation = "Device removal", .context = context,
        .endpoint = endpoint(&NetworkCallController::deleteDevice, id),
        .onReply = [this](Navigator *navigator, const ApiResponse &) { getProfile(navigator); },
    });
}

void AppProvider::getSubscriptionPopup(QWidget *context)
{
    load("Subscription notice", "SubscriptionPopupAnswer", endpoint(&NetworkCallController::getSubscriptionPopupInfo),
         [](Navigator *navigator, const ApiReply &reply) {
             const auto data = reply.data();
             const std::optional<QString> message = data ? ApiReply::text(*data, "message") : std::nullopt;
             // An answer without a message text shows no dialog.
             if (message)
                 showToPaymentDialog(navigator, *message);
         },
         context);
}

void AppProvider::getSubscriptionInfo()
{
    qCInfo(lcTavlion, "#apiCall subscriptionInfo");
    load("Subscription info", "SubscriptionInfoAnswer", endpoint(&NetworkCallController::getSubscriptionInfo),
         [this](Navigator *, const ApiReply &reply) {
             const auto data = reply.data();
             if (!data)
                 return;
             const std::optional<QString> message = ApiReply::text(*data, "message");
             const std::optional<QString> landingUrl = ApiReply::text(*data, "landing_url");
             // Both or neither: a notice must not point at the previous answer's address.
             if (!message || !landingUrl)
                 return;
             m_subscriptionMessage = *message;
             m_landingUrl = *landingUrl;
             notifyListeners();
         });
}

void AppProvider::getBanner()
{
    load("Banners", "BannerAnswer", endpoint(&NetworkCallController::banner),
         [this](Navigator *, const ApiReply &reply) {
             // Without data the banners stay as they were, but listeners are still notified.
             if (const auto data = reply.data())
                 m_banners = BannerPict::listFromJson(*data);
             notifyListeners();
         });
}

void AppProvider::getAdultStatus()
{
    load("Adult status", "AdultStatusAnswer", endpoint(&NetworkCallController::getAdultStatus),
         [this](Navigator *, const ApiReply &reply) {
             const auto data = reply.data();
             // Only the integer 1: the text "1" is not how the server grants it.
             m_isAdultMode = data && ApiReply::isInteger(*data, "adult_mode_status", 1);
             // Counted after m_isAdultMode is set, once for each answer this handler processes.
             AdultStatus::noteAnswer(*this);
             notifyListeners();
         },
         nullptr, {{QStringLiteral("device_os"), kDeviceOs}});
}

namespace AdultStatus {

namespace {
constexpr const char *kAnswersProperty = "adultStatusAnswers";
}

int answers(const AppProvider &provider)
{
    // A provider that has never been counted has no such property, and toInt turns that into 0.
    return provider.property(kAnswersProperty).toInt();
}

void noteAnswer(AppProvider &provider)
{
    // Reads the current count and writes it back one higher.
    provider.setProperty(kAnswersProperty, answers(provider) + 1);
}

} // namespace AdultStatus
