#include "screens/series/series_by_casts.h"

SeriesByCasts::SeriesByCasts(AppStores &stores, ArgumentMap argumentMap, QWidget *parent)
    : PlaceholderPage(stores, argumentMap.value(QStringLiteral("castName")).value_or(QString()), true, parent)
    , m_argumentMap(std::move(argumentMap))
{
    setObjectName(QStringLiteral("SeriesByCasts"));
}
