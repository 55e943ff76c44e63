#include "screens/series/new_series.h"

#include "app/app_stores.h"
#include "provider/app_provider.h"
#include "screens/focus_handover.h"

NewSeries::NewSeries(AppStores &stores, QWidget *parent)
    : PlaceholderPage(stores, QStringLiteral("Series"), true, parent)
{
    setObjectName(QStringLiteral("NewSeries"));
    // No rows yet: the page still takes part in the focus hand-over.
    new RowPageFocus(this, stores.get<AppProvider>(), {});
}
