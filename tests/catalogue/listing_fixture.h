#pragma once
// The listing pages' tests: a scripted catalogue of pages below /api/v2/ and ways to read and
// move a listing.
#include "browser_fixture.h"

#include "screens/movie/movies_by_cast_ui.h"
#include "screens/movie/movies_by_collections.h"
#include "screens/movie/movies_by_tags.h"
#include "screens/movie/movies_tags_by_detail_cate.h"
#include "screens/series/series_by_casts.h"
#include "screens/series/series_by_collections.h"
#include "screens/series/series_by_tags.h"
#include "screens/series/series_tag_by_cate.h"

#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QScrollArea>
#include <QScrollBar>
#include <QSet>

#include <memory>

namespace listingtest {

using namespace browsertest;

inline const QString kApi = QStringLiteral("/api/v2/");

// "title=Drama|category=12|tag=<null>": a key with the value <null> is present with no value.
inline ArgumentMap argumentsOf(const QString &spec)
{
    ArgumentMap map;
    for (const QString &part : spec.split(QLatin1Char('|'), Qt::SkipEmptyParts)) {
        const qsizetype eq = part.indexOf(QLatin1Char('='));
        const QString key = part.left(eq);
        const QString value = part.mid(eq + 1);
        map.insert(key, value == QLatin1String("<null>") ? std::nullopt : std::optional<QString>(value));
    }
    return map;
}

inline PosterRowBrowser *makeListing(const QString &screen, AppStores &stores, const ArgumentMap &arguments)
{
    if (screen == QLatin1String("MoviesByTags"))
        return new MoviesByTags(stores, arguments);
    if (screen == QLatin1String("SeriesByTags"))
        return new SeriesByTags(stores, arguments);
    if (screen == QLatin1String("MoviesByCollections"))
        return new MoviesByCollections(stores, arguments);
    if (screen == QLatin1String("SeriesByCollections"))
        return new SeriesByCollections(stores, arguments);
    if (screen == QLatin1String("MoviesByCastUI"))
        return new MoviesByCastUI(stores, arguments);
    if (screen == QLatin1String("SeriesByCasts"))
        return new SeriesByCasts(stores, arguments);
    if (screen == QLatin1String("MoviesTagsByDetailCate"))
        return new MoviesTagsByDetailCate(stores, arguments);
    if (screen == QLatin1String("SeriesTagByCate"))
        return new SeriesTagByCate(stores, arguments);
    return nullptr;
}

// Pages of every listing below /api/v2/, by "offset": `rows` rows of `columns` titles, ids
// from the path's base on (so two listings never share a title), "next" until the last page.
struct Catalogue
{
    int pages = 3;
    int rows = 3;
    int columns = 4;
    QSet<int> failOnce;     // answer 500 the first time these pages are asked
    QSet<int> delayed;      // answer these pages after delayMs
    int delayMs = 0;
    QHash<QString, qint64> bases;
    QHash<int, int> attempts;

    qint64 baseOf(const QString &path) const { return bases.value(path, 1); }
};

inline void serve(Window &w, const std::shared_ptr<Catalogue> &catalogue)
{
    w.serve(QStringLiteral("/api/unused"), {}); // the generated posters
    const QString origin = w.server().origin();
    w.server().onPrefix("GET", kApi, [catalogue, origin](const RecordedRequest &r) {
        const int page = r.queryValue(QStringLiteral("offset")).toInt();
        if (catalogue->failOnce.contains(page) && catalogue->attempts[page]++ == 0)
            return ScriptedAnswer::json(R"({"message":"Server Error"})", 500);
        QJsonArray data;
        if (page < catalogue->pages) {
            const qint64 base = catalogue->baseOf(r.path) + page * 100;
            for (const QList<Title> &row : grid(catalogue->rows, catalogue->columns, base)) {
                QJsonArray items;
                for (const Title &t : row)
                    items.append(titleJson(t, origin));
                data.append(items);
            }
        }
        ScriptedAnswer a = ScriptedAnswer::json(
            QJsonDocument(QJsonObject{{"data", data}, {"next", page + 1 < catalogue->pages}})
                .toJson(QJsonDocument::Compact));
        if (catalogue->delayed.contains(page))
            a.delayMs = catalogue->delayMs;
        return a;
    });
}

// The listing requests, in order.
inline QList<RecordedRequest> listingRequests(const FakeApiServer &server)
{
    QList<RecordedRequest> out;
    for (const RecordedRequest &r : server.requests()) {
        if (r.path.startsWith(kApi))
            out << r;
    }
    return out;
}

inline QList<int> ids(PosterRowBrowser *page)
{
    QList<int> out;
    for (const QList<MovieInfo> &row : page->controller().rows()) {
        for (const MovieInfo &item : row)
            out << int(item.id.value_or(-1));
    }
    return out;
}

inline bool focusIn(const QWidget *w)
{
    const QWidget *f = w->window()->focusWidget();
    return f && (f == w || w->isAncestorOf(f));
}

// The end trigger: the list moved to within 100 pixels of its end.
inline void scrollToEnd(PosterRowBrowser *page)
{
    QScrollBar *bar = page->listArea()->verticalScrollBar();
    const int max = bar->maximum();
    bar->setValue(bar->value() == max ? max - 1 : max);
}

} // namespace listingtest
