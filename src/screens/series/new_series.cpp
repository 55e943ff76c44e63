#include "screens/series/new_series.h"

NewSeries::NewSeries(AppStores &stores, QWidget *parent)
    : PlaceholderPage(stores, QStringLiteral("Series"), true, parent)
{
    setObjectName(QStringLiteral("NewSeries"));
}
