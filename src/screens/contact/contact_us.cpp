#include "screens/contact/contact_us.h"

ContactUs::ContactUs(AppStores &stores, QWidget *parent)
    : PlaceholderPage(stores, QStringLiteral("Contact"), true, parent)
{
    setObjectName(QStringLiteral("ContactUs"));
}
