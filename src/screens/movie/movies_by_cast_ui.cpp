#include "screens/movie/movies_by_cast_ui.h"

MoviesByCastUI::MoviesByCastUI(AppStores &stores, ArgumentMap argumentMap, QWidget *parent)
    : PlaceholderPage(stores, argumentMap.value(QStringLiteral("castName")).value_or(QString()), true, parent)
    , m_argumentMap(std::move(argumentMap))
{
    setObjectName(QStringLiteral("MoviesByCastUI"));
}
