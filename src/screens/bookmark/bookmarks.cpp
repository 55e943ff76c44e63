#include "screens/bookmark/bookmarks.h"

Bookmarks::Bookmarks(AppStores &stores, QWidget *parent)
    : PlaceholderPage(stores, QStringLiteral("Bookmark"), true, parent)
{
    setObjectName(QStringLiteral("Bookmarks"));
}
