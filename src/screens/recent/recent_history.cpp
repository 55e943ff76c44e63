#include "screens/recent/recent_history.h"

RecentHistory::RecentHistory(AppStores &stores, QWidget *parent)
    : PlaceholderPage(stores, QStringLiteral("Recent"), true, parent)
{
    setObjectName(QStringLiteral("RecentHistory"));
}
