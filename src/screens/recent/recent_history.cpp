#include "screens/recent/recent_history.h"

#include "app/app_stores.h"
#include "provider/app_provider.h"
#include "screens/focus_handover.h"

RecentHistory::RecentHistory(AppStores &stores, QWidget *parent)
    : PlaceholderPage(stores, QStringLiteral("Recent"), true, parent)
{
    setObjectName(QStringLiteral("RecentHistory"));
    // No rows yet: the page still takes part in the focus hand-over.
    new RowPageFocus(this, stores.get<AppProvider>(), {});
}
