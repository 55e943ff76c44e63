#include "screens/gener/new_gener_list.h"

#include "app/app_stores.h"
#include "provider/app_provider.h"
#include "screens/focus_handover.h"

NewGenerList::NewGenerList(AppStores &stores, QWidget *parent)
    : PlaceholderPage(stores, QStringLiteral("Genre"), true, parent)
{
    setObjectName(QStringLiteral("NewGenerList"));
    new ControlPageFocus(this, stores.get<AppProvider>());
}
