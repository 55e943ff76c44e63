#include "screens/bookmark/bookmarks.h"

#include "app/app_stores.h"
#include "provider/app_provider.h"
#include "screens/focus_handover.h"

Bookmarks::Bookmarks(AppStores &stores, QWidget *parent)
    : PlaceholderPage(stores, QStringLiteral("Bookmark"), true, parent)
{
    setObjectName(QStringLiteral("Bookmarks"));
    // No rows yet: the page still takes part in the focus hand-over.
    new RowPageFocus(this, stores.get<AppProvider>(), {});
}
