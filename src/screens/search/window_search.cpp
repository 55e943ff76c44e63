#include "screens/search/window_search.h"

WindowSearch::WindowSearch(AppStores &stores, QWidget *parent)
    : PlaceholderPage(stores, QStringLiteral("Search"), true, parent)
{
    setObjectName(QStringLiteral("WindowSearch"));
}
