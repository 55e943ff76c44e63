#include "screens/app_maintainence/app_maintainence.h"

AppMaintainence::AppMaintainence(AppStores &stores, QWidget *parent)
    : PlaceholderPage(stores, QStringLiteral("App Maintenance"), true, parent)
{
    setObjectName(QStringLiteral("AppMaintainence"));
}
