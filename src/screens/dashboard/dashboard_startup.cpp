/*
 * Runs a dashboard's start-up work in a fixed sequence and returns the deep-link dispatcher it
 * creates. The two-argument run() delegates to the three-argument form with the platform's shared
 * link source.
 */
#include "screens/dashboard/dashboard_startup.h"

#include "provider/app_stores.h"
#include "platform/deep_link_source.h"
#include "platform/storage_permission.h"
#include "provider/app_provider.h"
#include "screens/dashboard/deep_link_dispatcher.h"

namespace DashboardStartUp {

void checkStoragePermission()
{
    // The dashboard works the same either way; a refusal changes nothing.
    if (StoragePermission::status() != StoragePermission::Status::Granted)
        StoragePermission::request({});
}

DeepLinkDispatcher *run(QWidget *dashboard, AppStores &stores)
{
    return run(dashboard, stores, DeepLinkSource::instance());
}

DeepLinkDispatcher *run(QWidget *dashboard, AppStores &stores, DeepLinkSource *source)
{
    checkStoragePermission();
    AppProvider &provider = stores.get<AppProvider>();
    // The profile and subscription requests are only started here, and run() returns without their
    // results.
    provider.getProfileFromDashboard(dashboard);
    provider.getSubscriptionInfo();
    // The dispatcher's constructor makes the dashboard its QObject parent, so it is deleted
    // together with the dashboard.
    auto *appLinks = new DeepLinkDispatcher(dashboard, stores, source);
    appLinks->initDeepLinks();
    return appLinks;
}

} // namespace DashboardStartUp
