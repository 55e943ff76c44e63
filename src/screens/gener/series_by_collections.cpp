/*
 * Builds the series-by-collection listing a chip opens, as a placeholder page holding the chip's
 * arguments.
 */
#include "screens/gener/series_by_collections.h"

SeriesByCollections::SeriesByCollections(
    AppStores &stores, ArgumentMap argumentMap, QWidget *parent)
    : PlaceholderPage(stores, QStringLiteral("Series"), true, parent)
    , m_argumentMap(std::move(argumentMap))
{
    setObjectName(QStringLiteral("SeriesByCollections"));
}
