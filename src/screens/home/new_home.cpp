#include "screens/home/new_home.h"

NewHome::NewHome(AppStores &stores, QWidget *parent)
    : PlaceholderPage(stores, QStringLiteral("Home"), true, parent)
{
    setObjectName(QStringLiteral("NewHome"));
}
