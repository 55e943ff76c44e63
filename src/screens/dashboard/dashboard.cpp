#include "screens/dashboard/dashboard.h"

Dashboard::Dashboard(AppStores &stores, QWidget *parent)
    : PlaceholderPage(stores, QStringLiteral("Dashboard"), true, parent)
{
    setObjectName(QStringLiteral("Dashboard"));
}
