// The catalogue and live endpoints: listings page by page, searches, categories, tags,
// collections, casts, the home rows, watch reports, the live groups and channels.
#include "catalogue_data.h"
#include "sample_routes.h"

#include <QJsonArray>
#include <QJsonObject>

#include <functional>

namespace {

// Row width and row count for title listings, handed to page() together with the request's offset
// by titlePage and the collection route.
constexpr int kTitlesPerRow = 8;
constexpr int kTitleRowsPerPage = 4;
// Row width and row count for the channel pages of /api/v2/live/all.
constexpr int kChannelsPerRow = 6;
constexpr int kChannelRowsPerPage = 3;

using Titles = QList<const SampleTitle *>;
using Handler = FakeApiServer::Handler;

using SampleAnswers::failure;
using SampleAnswers::json;
using SampleAnswers::offsetOf;
using SampleAnswers::page;

// Only the exact lowercase string "true" opens adult titles: "is_adult=1" or "is_adult=True" keeps
// them hidden.
bool adultAllowed(const RecordedRequest &r)
{
    return r.queryValue(QStringLiteral("is_adult")) == QLatin1String("true");
}

// The catalogue's titles that `keep` accepts, adult ones only when the member asked for them.
Titles titlesWhere(const RecordedRequest &r, const std::function<bool(const SampleTitle &)> &keep)
{
    // Holds pointers into the singleton catalogue's list, in catalogue order, so they stay valid
    // only while that list is left unchanged.
    Titles out;
    const bool adult = adultAllowed(r);
    for (const SampleTitle &t : SampleCatalogue::instance().titles) {
        // The adult test comes first, so `keep` is never called for an adult title when is_adult
        // is not "true".
        if ((adult || !t.adult) && keep(t))
            out << &t;
    }
    return out;
}

ScriptedAnswer titlePage(const Titles &titles, const RecordedRequest &r, const QString &origin)
{
    // The lambda holds origin by reference, so it is only good while this call runs.
    return page(titles, offsetOf(r), kTitlesPerRow, kTitleRowsPerPage,
                [&origin](const SampleTitle *t) { return SampleCatalogue::titleJson(*t, origin); });
}

ScriptedAnswer categoryList(const QList<SampleCategory> &categories)
{
    QJsonArray data;
    for (const SampleCategory &c : categories)
        data.append(SampleCatalogue::categoryJson(c));
    // "next" is always false because every entry goes out in this one answer; these lists are not
    // paged.
    return json({{QStringLiteral("success"), true}, {QStringLiteral("data"), data}, {QStringLiteral("next"), false},
                 {QStringLiteral("message"), QStringLiteral("Success")}});
}

// The last path segment after `prefix`, as the client encoded it (the server sees it decoded).
QString argumentOf(const RecordedRequest &r, const QString &prefix)
{
    // Everything after the prefix, further slashes included: "/api/v2/movies-by-category/12" with
    // prefix "/api/v2/movies-by-category/" gives "12".
    return r.path.mid(prefix.size());
}

bool matches(const SampleTitle &t, const QString &keyword)
{
    // An empty keyword lets every title through, so a listing request without a keyword gets the
    // full listing; otherwise the match is a case-insensitive substring of the title.
    return keyword.isEmpty() || t.title.contains(keyword, Qt::CaseInsensitive);
}

} // namespace

TAVLION_SAMPLE_ROUTES(catalogueRoutes)
{
    // Handlers keep this pointer and read validRequestKey and origin through it when a request
    // arrives, after this function has returned.
    const SampleContext *context = &ctx;
    // A copy, so lambdas capturing origin by value own their string.
    const QString origin = ctx.origin;
    // Refers to the object instance() returns, so lambdas capturing &catalogue reach that object
    // and not a local of this function.
    const SampleCatalogue &catalogue = SampleCatalogue::instance();

    // Every catalogue request must carry a request key the server can open.
    auto keyed = [context](Handler handler) -> Handler {
        // The key check runs before the handler: a request that fails it gets 400 and the wrapped
        // handler is never called.
        return [context, handler](const RecordedRequest &r) {
            if (!context->validRequestKey(r))
                return failure(QStringLiteral("The request could not be verified."), 400);
            return handler(r);
        };
    };
    // get and getPrefix are only used while registering; each wraps its handler with keyed before
    // handing it to the server.
    auto get = [&](const QString &path, Handler handler) { ctx.server.on("GET", path, keyed(std::move(handler))); };
    auto getPrefix = [&](const QString &prefix, Handler handler) {
        ctx.server.onPrefix("GET", prefix, keyed(std::move(handler)));
    };

    // Listings and searches. "/v2/movies" with a "keyword" is the movie search.
    get(QStringLiteral("/api/v2/movies"), [origin](const RecordedRequest &r) {
        const QString keyword = r.queryValue(QStringLiteral("keyword"));
        // The same listing as the movie list when keyword is empty, since matches then accepts
        // every non-series title.
        return titlePage(titlesWhere(r, [&](const SampleTitle &t) { return !t.series && matches(t, keyword); }), r, origin);
    });
    get(QStringLiteral("/api/v2/tv-shows"), [origin](const RecordedRequest &r) {
        // No keyword filter here; the search form of series titles is the next route.
        return titlePage(titlesWhere(r, [](const SampleTitle &t) { return t.series; }), r, origin);
    });
    get(QStringLiteral("/api/search/tv-shows"), [origin](const RecordedRequest &r) {
        const QString keyword = r.queryValue(QStringLiteral("keyword"));
        return titlePage(titlesWhere(r, [&](const SampleTitle &t) { return t.series && matches(t, keyword); }), r, origin);
    });
    // The search pages' keyword search is served by routes_search.cpp.

    // Titles of a tag, a category, a collection, a cast member.
    for (const bool series : {false, true}) {
        // Each route family below is registered twice, once for movies and once for series; [=]
        // copies `series` and the prefixes into each handler.
        const QString kind = series ? QStringLiteral("tv-shows") : QStringLiteral("movies");

        // The service tags every title of a collection with the collection's name, so the tag of
        // that name pages through the collection (its own endpoint serves the first page only).
        const QString tagPrefix = QStringLiteral("/api/v2/tags/%1/").arg(kind);
        getPrefix(tagPrefix, [=](const RecordedRequest &r) {
            const QString name = argumentOf(r, tagPrefix);
            const SampleTag *tag = SampleCatalogue::instance().tag(name);
            const SampleCollection *collection = SampleCatalogue::instance().collection(name, series);
            // A name that is not a tag gives -1, as does a name that is not a collection. A title
            // qualifies when it carries the tag or belongs to the collection, so a name that is
            // both yields the union of the two.
            const int id = tag ? tag->id : -1;
            const int collectionId = collection ? collection->id : -1;
            return titlePage(titlesWhere(r, [&](const SampleTitle &t) {
                                 return t.series == series && (t.tagIds.contains(id) || t.collectionId == collectionId);
                             }),
                             r, origin);
        });

        const QString categoryPrefix = series ? QStringLiteral("/api/v2/tv-shows-by-category/")
                                              : QStringLiteral("/api/v2/movies-by-category/");
        getPrefix(categoryPrefix, [=](const RecordedRequest &r) {
            // QString::toInt gives 0 for a non-numeric segment, so such a request lists titles
            // filed under category 0.
            const int id = argumentOf(r, categoryPrefix).toInt();
            return titlePage(titlesWhere(r, [&](const SampleTitle &t) { return t.series == series && t.categoryIds.contains(id); }),
                             r, origin);
        });

        // A collection has no later-page form: whatever "offset" says, its first page comes back
        // ("next" tells whether the tag of its name holds more).
        const QString collectionPrefix = QStringLiteral("/api/v2/collections/%1/").arg(kind);
        getPrefix(collectionPrefix, [=](const RecordedRequest &r) {
            // `series` enters only through this lookup; the title filter below compares collection
            // ids alone.
            const SampleCollection *c = SampleCatalogue::instance().collection(argumentOf(r, collectionPrefix), series);
            const int id = c ? c->id : -1;
            return page(titlesWhere(r, [&](const SampleTitle &t) { return t.collectionId == id; }), 0, kTitlesPerRow,
                        kTitleRowsPerPage,
                        [&origin](const SampleTitle *t) { return SampleCatalogue::titleJson(*t, origin); });
        });

        const QString castPrefix = QStringLiteral("/api/v2/casts/%1/").arg(kind);
        getPrefix(castPrefix, [=](const RecordedRequest &r) {
            const QString name = argumentOf(r, castPrefix);
            return titlePage(titlesWhere(r, [&](const SampleTitle &t) {
                                 // QStringList::contains compares whole entries, ignoring case, so
                                 // part of a cast name does not match.
                                 return t.series == series && t.casts.contains(name, Qt::CaseInsensitive);
                             }),
                             r, origin);
        });
    }

    // Index lists.
    get(QStringLiteral("/api/movie-categories"), [&catalogue](const RecordedRequest &) {
        return categoryList(catalogue.movieCategories);
    });
    get(QStringLiteral("/api/tv-show-categories"), [&catalogue](const RecordedRequest &) {
        return categoryList(catalogue.seriesCategories);
    });
    get(QStringLiteral("/api/tags/"), [&catalogue](const RecordedRequest &) {
        // Tags are recast as SampleCategory entries, with 0 in the middle field, so categoryList
        // renders tags, categories and collections alike.
        QList<SampleCategory> list;
        for (const SampleTag &t : catalogue.tags)
            list.append({t.id, 0, t.name});
        return categoryList(list);
    });
    for (const bool series : {false, true}) {
        get(series ? QStringLiteral("/api/collections/tv-shows") : QStringLiteral("/api/collections/movies"),
            [&catalogue, series](const RecordedRequest &) {
                // Only the collections of the kind this route serves.
                QList<SampleCategory> list;
                for (const SampleCollection &c : catalogue.collections) {
                    if (c.series == series)
                        list.append({c.id, 0, c.name});
                }
                return categoryList(list);
            });
    }

    // Home rows.
    get(QStringLiteral("/api/home-3"), [origin, &catalogue](const RecordedRequest &r) {
        // Each row is filtered on its own: ids the catalogue does not know and adult titles
        // without is_adult=true are dropped silently.
        const bool adult = adultAllowed(r);
        QJsonArray rows;
        for (const SampleHomeRow &row : catalogue.homeRows) {
            QJsonArray items;
            for (qint64 id : row.titleIds) {
                const SampleTitle *t = catalogue.title(id);
                if (t && (adult || !t->adult))
                    items.append(SampleCatalogue::titleJson(*t, origin));
            }
            // The row ends with a See More tile (no id, no title), as the service composes its
            // rows: the keyboard reaches the row's whole listing from the strip itself.
            items.append(QJsonObject{{QStringLiteral("poster"),
                                      SampleCatalogue::imageUrl(origin, SampleCatalogue::slugOf(row.title))}});
            // The See More tile is appended even when filtering left the row empty; "keyword" is
            // only sent for rows that have one.
            QJsonObject o{{QStringLiteral("title"), row.title}, {QStringLiteral("data"), items}, {QStringLiteral("type"), row.type}};
            if (!row.keyword.isEmpty())
                o.insert(QStringLiteral("keyword"), row.keyword);
            rows.append(o);
        }
        return json({{QStringLiteral("success"), true}, {QStringLiteral("data"), rows}});
    });

    // Watch reports.
    for (const QString &path : {QStringLiteral("/api/watch/movies"), QStringLiteral("/api/watch/tv-shows")}) {
        ctx.server.on("POST", path, keyed([](const RecordedRequest &r) {
            // A body that is not a JSON object parses to an empty object, so it fails the
            // stream_id test below with 422, as does a numeric stream_id.
            const QJsonObject body = QJsonDocument::fromJson(r.body).object();
            if (!body.value(QStringLiteral("stream_id")).isString())
                return failure(QStringLiteral("The stream id field is required."), 422);
            return json({{QStringLiteral("success"), true}, {QStringLiteral("message"), QStringLiteral("Watch history updated.")}});
        }));
    }

    // Live: the home strips, the groups, a group's channels page by page, one channel.
    auto homeLiveList = [origin, &catalogue](const RecordedRequest &) {
        // Shared by the two home-strip paths below: the first six channels of the Sports group,
        // then one tile for each group whose type is not "sport".
        QJsonArray data;
        const SampleLiveGroup *sports = catalogue.liveGroup(QStringLiteral("Sports"));
        for (qint64 id : sports->channelIds.mid(0, 6))
            data.append(SampleCatalogue::channelJson(*catalogue.channel(id), origin));
        // Tile ids restart at 901 on every request and count only the tiles written: with groups
        // Sports, News and Kids, News gets 901 and Kids 902.
        qint64 tileId = 901;
        for (const SampleLiveGroup &g : catalogue.liveGroups) {
            if (g.type == QLatin1String("sport"))
                continue;
            data.append(QJsonObject{{QStringLiteral("id"), tileId++},
                                    {QStringLiteral("title"), g.title},
                                    {QStringLiteral("logo"), SampleCatalogue::imageUrl(origin, SampleCatalogue::slugOf(g.title), 256, 256)},
                                    {QStringLiteral("type"), g.type}});
        }
        return json({{QStringLiteral("success"), true}, {QStringLiteral("data"), data}});
    };
    get(QStringLiteral("/api/live/group/list-two"), homeLiveList);
    get(QStringLiteral("/api/live/dashboard"), homeLiveList);

    get(QStringLiteral("/api/v2/live/group"), [origin, &catalogue](const RecordedRequest &) {
        QJsonObject groups;
        for (const SampleLiveGroup &g : catalogue.liveGroups) {
            QJsonArray channels;
            // At most the first twelve channels of each group; mid returns all of them when there
            // are fewer.
            for (qint64 id : g.channelIds.mid(0, 12))
                channels.append(SampleCatalogue::channelJson(*catalogue.channel(id), origin));
            groups.insert(g.title, QJsonObject{{QStringLiteral("type"), g.type}, {QStringLiteral("data"), channels}});
        }
        // QJsonObject sorts its keys; the live pages show the groups in the order sent, so the
        // object is written out in the catalogue's order by hand.
        QByteArray body = R"({"success":true,"data":{)";
        bool first = true;
        // Walks liveGroups again so the groups appear in catalogue order, looking each one up by
        // title in `groups`; two groups with the same title would both be written with the later
        // one's entry.
        for (const SampleLiveGroup &g : catalogue.liveGroups) {
            if (!first)
                body += ',';
            first = false;
            // Turns the title into a quoted, escaped JSON string by serialising a one-element
            // array and cutting the brackets: ["News"] becomes "News".
            body += QJsonDocument(QJsonArray{g.title}).toJson(QJsonDocument::Compact).mid(1).chopped(1);
            body += ':';
            body += QJsonDocument(groups.value(g.title).toObject()).toJson(QJsonDocument::Compact);
        }
        // The two braces close the "data" object and the outer object opened above.
        return ScriptedAnswer::json(body + "}}");
    });

    get(QStringLiteral("/api/v2/live/all"), [origin, &catalogue](const RecordedRequest &r) {
        QList<const SampleChannel *> channels;
        // Channels are listed only when the group exists and its type equals the "type" query
        // value; group=Sports with type=news pages through an empty list.
        const SampleLiveGroup *group = catalogue.liveGroup(r.queryValue(QStringLiteral("group")));
        if (group && group->type == r.queryValue(QStringLiteral("type"))) {
            for (qint64 id : group->channelIds)
                channels << catalogue.channel(id);
        }
        return page(channels, offsetOf(r), kChannelsPerRow, kChannelRowsPerPage,
                    [&origin](const SampleChannel *c) { return SampleCatalogue::channelJson(*c, origin); });
    });

    getPrefix(QStringLiteral("/api/live/"), [context, &catalogue](const RecordedRequest &r) {
        bool ok = false;
        // A segment that is not a whole number leaves ok false and ends in the 404 below.
        const qint64 id = argumentOf(r, QStringLiteral("/api/live/")).toLongLong(&ok);
        const SampleChannel *channel = ok ? catalogue.channel(id) : nullptr;
        if (!channel)
            return failure(QStringLiteral("Channel not found."), 404);
        // Uses the detail form of channelJson (the true flag) with the context's AES key and IV.
        return json({{QStringLiteral("success"), true},
                     {QStringLiteral("data"), SampleCatalogue::channelJson(*channel, context->origin, true,
                                                                           context->aesKey, context->aesIv)},
                     {QStringLiteral("next"), false},
                     {QStringLiteral("message"), QStringLiteral("Success")},
                     {QStringLiteral("premium_expired"), false}});
    });
}
