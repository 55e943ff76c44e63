/*
 * Builds the movie listing a chip opens, as a placeholder page holding the chip's arguments.
 */
#include "screens/gener/movies_by_tags.h"

MoviesByTags::MoviesByTags(AppStores &stores, ArgumentMap argumentMap, QWidget *parent)
    : PlaceholderPage(stores, QStringLiteral("Movies"), true, parent)
    , m_argumentMap(std::move(argumentMap))
{
    setObjectName(QStringLiteral("MoviesByTags"));
}
