#include "screens/home/new_home.h"

#include "app/app_stores.h"
#include "provider/app_provider.h"
#include "screens/focus_handover.h"

NewHome::NewHome(AppStores &stores, QWidget *parent)
    : PlaceholderPage(stores, QStringLiteral("Home"), true, parent)
{
    setObjectName(QStringLiteral("NewHome"));
    // No rows yet: the page still takes part in the focus hand-over.
    RowPageFocus::Options focus;
    focus.clearOnSlider = true;
    new RowPageFocus(this, stores.get<AppProvider>(), {}, focus);
}
