/*
 * Builds the series-by-tag listing a chip opens, as a placeholder page holding the chip's
 * arguments.
 */
#include "screens/gener/series_by_tags.h"

SeriesByTags::SeriesByTags(AppStores &stores, ArgumentMap argumentMap, QWidget *parent)
    : PlaceholderPage(stores, QStringLiteral("Series"), true, parent)
    , m_argumentMap(std::move(argumentMap))
{
    setObjectName(QStringLiteral("SeriesByTags"));
}
