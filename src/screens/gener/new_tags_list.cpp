#include "screens/gener/new_tags_list.h"

NewTagsList::NewTagsList(AppStores &stores, QWidget *parent)
    : PlaceholderPage(stores, QStringLiteral("Tags"), true, parent)
{
    setObjectName(QStringLiteral("NewTagsList"));
}
