#include "screens/search/search.h"

Search::Search(AppStores &stores, QWidget *parent)
    : PlaceholderPage(stores, QStringLiteral("Search"), true, parent)
{
    setObjectName(QStringLiteral("Search"));
}
