#include "screens/series/series_tag_by_cate.h"

SeriesTagByCate::SeriesTagByCate(AppStores &stores, ArgumentMap argumentMap, QWidget *parent)
    : PlaceholderPage(stores, argumentMap.value(QStringLiteral("title")).value_or(QString()), true, parent)
    , m_argumentMap(std::move(argumentMap))
{
    setObjectName(QStringLiteral("SeriesTagByCate"));
}
