#include "screens/movie/movies_tags_by_detail_cate.h"

MoviesTagsByDetailCate::MoviesTagsByDetailCate(AppStores &stores, ArgumentMap argumentMap, QWidget *parent)
    : PlaceholderPage(stores, argumentMap.value(QStringLiteral("title")).value_or(QString()), true, parent)
    , m_argumentMap(std::move(argumentMap))
{
    setObjectName(QStringLiteral("MoviesTagsByDetailCate"));
}
