#include "screens/gener/new_gener_list.h"

NewGenerList::NewGenerList(AppStores &stores, QWidget *parent)
    : PlaceholderPage(stores, QStringLiteral("Genre"), true, parent)
{
    setObjectName(QStringLiteral("NewGenerList"));
}
