#include "screens/movie/movie_detail.h"

MovieDetail::MovieDetail(AppStores &stores, std::optional<QString> movieId, QWidget *parent)
    : PlaceholderPage(stores, QStringLiteral("Movie"), true, parent)
    , m_movieId(std::move(movieId))
{
    setObjectName(QStringLiteral("MovieDetail"));
}
