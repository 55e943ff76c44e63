#include "screens/contact/contact_us.h"

#include "app/app_stores.h"
#include "provider/app_provider.h"
#include "screens/focus_handover.h"

ContactUs::ContactUs(AppStores &stores, QWidget *parent)
    : PlaceholderPage(stores, QStringLiteral("Contact"), true, parent)
{
    setObjectName(QStringLiteral("ContactUs"));
    new ControlPageFocus(this, stores.get<AppProvider>());
}
