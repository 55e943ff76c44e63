#include "screens/gener/new_collections_list.h"

#include "app/app_stores.h"
#include "provider/app_provider.h"
#include "screens/focus_handover.h"

NewCollectionsList::NewCollectionsList(AppStores &stores, QWidget *parent)
    : PlaceholderPage(stores, QStringLiteral("Collections"), true, parent)
{
    setObjectName(QStringLiteral("NewCollectionsList"));
    new ControlPageFocus(this, stores.get<AppProvider>());
}
