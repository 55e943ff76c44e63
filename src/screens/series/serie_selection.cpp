#include "screens/series/serie_selection.h"

SerieSelection::SerieSelection(AppStores &stores, std::optional<QString> seriesId, QWidget *parent)
    : PlaceholderPage(stores, QStringLiteral("Series"), true, parent)
    , m_seriesId(std::move(seriesId))
{
    setObjectName(QStringLiteral("SerieSelection"));
}
