#include "screens/gener/new_collections_list.h"

NewCollectionsList::NewCollectionsList(AppStores &stores, QWidget *parent)
    : PlaceholderPage(stores, QStringLiteral("Collections"), true, parent)
{
    setObjectName(QStringLiteral("NewCollectionsList"));
}
