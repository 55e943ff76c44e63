#include "screens/movie/movies.h"

Movies::Movies(AppStores &stores, QWidget *parent)
    : PlaceholderPage(stores, QStringLiteral("Movies"), true, parent)
{
    setObjectName(QStringLiteral("Movies"));
}
