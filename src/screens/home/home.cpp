#include "screens/home/home.h"

Home::Home(AppStores &stores, QWidget *parent)
    : PlaceholderPage(stores, QStringLiteral("Home"), true, parent)
{
    setObjectName(QStringLiteral("Home"));
}
