#include "screens/gener/new_tags_list.h"

#include "app/app_stores.h"
#include "provider/app_provider.h"
#include "screens/focus_handover.h"

NewTagsList::NewTagsList(AppStores &stores, QWidget *parent)
    : PlaceholderPage(stores, QStringLiteral("Tags"), true, parent)
{
    setObjectName(QStringLiteral("NewTagsList"));
    new ControlPageFocus(this, stores.get<AppProvider>());
}
