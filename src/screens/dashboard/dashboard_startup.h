#pragma once

class AppStores;
class DeepLinkDispatcher;
class DeepLinkSource;
class QWidget;

// What a dashboard starts when it is made, in this order: the storage permission check (not
// waited for), the member's profile and subscription information (not waited for), and the
// deep links. Returns the dashboard's link dispatcher, owned by the dashboard.
namespace DashboardStartUp {

DeepLinkDispatcher *run(QWidget *dashboard, AppStores &stores);
// The same with a given link source (tests); null means the dashboard receives no links.
DeepLinkDispatcher *run(QWidget *dashboard, AppStores &stores, DeepLinkSource *source);

void checkStoragePermission();

} // namespace DashboardStartUp
