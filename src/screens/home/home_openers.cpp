#include "screens/home/home_openers.h"

#include "screens/placeholder_page.h"

#include <QVariantMap>

namespace {

QWidget *page(AppStores &stores, const QString &name, const QString &title,
              const QVariantMap &arguments)
{
    auto *p = new PlaceholderPage(stores, title, true, nullptr);
    p->setObjectName(name);
    for (auto it = arguments.cbegin(); it != arguments.cend(); ++it)
        p->setProperty(it.key().toUtf8().constData(), it.value());
    return p;
}

} // namespace

namespace HomeOpeners {

QWidget *serieSelection(AppStores &stores, const QString &seriesId)
{
    return page(stores, QStringLiteral("SerieSelection"), QStringLiteral("Series"),
                {{QStringLiteral("seriesId"), seriesId}});
}

QWidget *liveTvByGroup(AppStores &stores, const QString &groupTitle, const QString &groupType)
{
    return page(stores, QStringLiteral("LiveTvByGroup"), groupTitle,
                {{QStringLiteral("groupTitle"), groupTitle}, {QStringLiteral("groupType"), groupType}});
}

QWidget *seeMore(AppStores &stores, const QString &rowType, const QString &keyword,
                 const QString &title)
{
    if (rowType == QLatin1String("movie"))
        return page(stores, QStringLiteral("MoviesAdvanceSearch"), QStringLiteral("Movies"),
                    {{QStringLiteral("keyword"), QString()}});
    if (rowType == QLatin1String("serie"))
        return page(stores, QStringLiteral("SeriesAdvanceSearch"), QStringLiteral("Series"),
                    {{QStringLiteral("keyword"), QString()}});
    static const QList<QPair<QString, QString>> listings{
        {QStringLiteral("movie-tag"), QStringLiteral("MoviesByTags")},
        {QStringLiteral("serie-tag"), QStringLiteral("SeriesByTags")},
        {QStringLiteral("movie-collection"), QStringLiteral("MoviesByCollections")},
        {QStringLiteral("serie-collection"), QStringLiteral("SeriesByCollections")},
    };
    for (const auto &[type, name] : listings) {
        if (rowType == type)
            return page(stores, name, title,
                        {{QStringLiteral("tag"), keyword}, {QStringLiteral("title"), title}});
    }
    return nullptr;
}

QWidget *liveTvDashboard(AppStores &stores, bool isFromHome)
{
    return page(stores, QStringLiteral("LiveTvDashboard"), QStringLiteral("Live TV"),
                {{QStringLiteral("isFromHome"), isFromHome}});
}

} // namespace HomeOpeners
