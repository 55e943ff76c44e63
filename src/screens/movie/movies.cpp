#include "screens/movie/movies.h"

#include "app/app_stores.h"
#include "provider/app_provider.h"
#include "screens/focus_handover.h"

Movies::Movies(AppStores &stores, QWidget *parent)
    : PlaceholderPage(stores, QStringLiteral("Movies"), true, parent)
{
    setObjectName(QStringLiteral("Movies"));
    // No rows yet: the page still takes part in the focus hand-over.
    new RowPageFocus(this, stores.get<AppProvider>(), {});
}
