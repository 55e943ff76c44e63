/*
 * Decodes title, movie detail, series and episode answers. It checks each member's value, which
 * JSON kinds each member accepts, and where a DecodeError points when a value is refused. For the
 * page tests, titleMembers supplies one title's keys and values, and an order function rearranges
 * or trims them per title. objectOf and titlePage then write the JSON, and describeList decodes
 * the page and flattens each title through describe into one text. Comparing those texts checks
 * that key order, unknown keys, duplicates and decoding on two threads at once leave the decoded
 * titles unchanged.
 */
#include "test_main.h"

#include "decode_helpers.h"
#include "model/movie_detail_model.h"
#include "model/movie_info.h"
#include "model/series_model.h"

#include <QtTest>

#include <algorithm>
#include <atomic>
#include <functional>
#include <random>
#include <thread>

namespace {

// Every field of a title, nested lists included, as one text: two titles read alike when these match.
QString describe(const MovieInfo &t)
{
    QStringList out;
    // Each field becomes one name=value line, and an absent integer or text prints "-", so a
    // missing member and an empty text give different lines.
    const auto integer = [&](const char *name, const std::optional<qint64> &v) {
        out << QString::fromLatin1(name) + u'=' + (v ? QString::number(*v) : u"-"_qs);
    };
    const auto text = [&](const char *name, const Utf8Text &v) {
        out << QString::fromLatin1(name) + u'=' + v.value_or(u"-"_qs);
    };
    // A nested list: its length (or "-" when absent), then each item's fields.
    const auto list = [&](const char *label, const auto &items, const auto &each) {
        // An absent list prints "-" where the size would go and lists no items, while a present
        // empty list prints 0.
        out << QString::fromLatin1(label) + (items ? QString::number(items->size()) : u"-"_qs);
        if (items) {
            for (const auto &item : *items)
                each(item);
        }
    };
    integer("id", t.id);
    // Each of the sixteen text members is paired with its JSON key, so they all share one line
    // format.
    for (const auto &[name, value] : {std::pair{"title", &t.title}, {"year", &t.year}, {"poster_path", &t.posterPath},
                                      {"poster", &t.poster}, {"overview", &t.overview}, {"original_title", &t.originalTitle},
                                      {"tmdb_id", &t.tmdbId}, {"imdb_id", &t.imdbId}, {"release_date", &t.releaseDate},
                                      {"runtime", &t.runtime}, {"rating", &t.rating}, {"vote_count", &t.voteCount},
                                      {"resolution", &t.resolution}, {"backdrop_path", &t.backdropPath},
                                      {"tagline", &t.tagline}, {"type", &t.type}})
        text(name, *value);
    // directors is read directly rather than through an optional, so a title without directors
    // prints an empty value.
    out << u"directors="_qs + t.directors.join(u"|");
    integer("bookmark_id", t.bookmarkId);
    integer("is_bookmark", t.isBookmark);
    integer("recent_id", t.recentId);
    integer("views", t.views);
    integer("is_adult", t.isAdult);
    list("categories:", t.categories, [&](const Categories &c) {
        integer(" id", c.id);
        integer(" tmdb_genre_id", c.tmdbGenreId);
        text(" name", c.name);
    });
    list("tags:", t.tags, [&](const Tags &tag) {
        integer(" id", tag.id);
        text(" name", tag.name);
    });
    list("casts:", t.casts, [&](const Casts &c) {
        text(" name", c.name);
        text(" profile_path", c.profilePath);
    });
    list("links:", t.movieStreamingLinks, [&](const MovieStreamingLinks &l) {
        integer(" id", l.id);
        integer(" movie_id", l.movieId);
        integer(" streaming_link_id", l.streamingLinkId);
        integer(" quality_id", l.qualityId);
        integer(" resolution_id", l.resolutionId);
        for (const auto &[name, value] : {std::pair{" server_name", &l.serverName}, {" url", &l.url},
                                          {" quality", &l.quality}, {" resolution", &l.resolution},
                                          {" viewable", &l.viewable}})
            text(name, *value);
    });
    list("downloads:", t.movieDownloadLinks, [&](const MovieDownloadLinks &l) {
        integer(" id", l.id);
        integer(" server_name_id", l.serverNameId);
        text(" size", l.size);
        text(" url", l.url);
    });
    // Joining with newlines means every description starts with the "id=" line, which
    // duplicateKeysKeepTheFirstInAnyOrder relies on.
    return out.join(u'\n');
}

// The members of one title as the server may send them, each a key and its JSON value.
using Members = QList<std::pair<QByteArray, QByteArray>>;

Members titleMembers(int id)
{
    // n is woven into several values so that each title differs. For example, id 7 gives year
    // "2007", imdb_id "tt0000007", tmdb_id "77" and views 12037.
    const QByteArray n = QByteArray::number(id);
    // The null backdrop_path and the empty tagline set a present null against a present empty
    // text. type alternates with the id's parity, and recent_id and movie_download_links are never
    // sent, so those stay absent.
    return {{"id", n},
            {"title", "\"Title " + n + "\""},
            {"year", "\"20" + n.right(2).rightJustified(2, '0') + "\""},
            {"poster_path", "\"\\/p\\/" + n + ".jpg\""},
            {"poster", "\"https:\\/\\/img.example\\/p\\/" + n + ".jpg\""},
            {"overview", "\"The story of number " + n + ".\""},
            {"original_title", "\"Original " + n + "\""},
            {"tmdb_id", "\"" + n + "7\""},
            {"imdb_id", "\"tt" + n.rightJustified(7, '0') + "\""},
            {"release_date", "\"2021-11-05\""},
            {"runtime", "\"118\""},
            {"rating", "\"7.4\""},
            {"vote_count", "\"2210\""},
            {"resolution", "\"1080p\""},
            {"backdrop_path", "null"},
            {"directors", "[\"Ana Reyes\",\"Ben " + n + "\"]"},
            {"tagline", "\"\""},
            {"type", id % 2 ? "\"movie\"" : "\"tv-show\""},
            {"bookmark_id", "44"},
            {"is_bookmark", "1"},
            {"created_at", "\"2024-03-11T09:20:00.000000Z\""},
            {"categories", "[{\"name\":\"Drama\",\"id\":3,\"tmdb_genre_id\":18},{\"tmdb_genre_id\":35,\"id\":4}]"},
            {"tags", "[{\"id\":5,\"name\":\"Winter\"}]"},
            {"casts", "[{\"profile_path\":\"\\/c\\/1.jpg\",\"name\":\"Ivo Lind\"}]"},
            {"views", "1203" + n},
            {"is_adult", "0"},
            {"movie_streaming_links",
             "[{\"id\":1,\"url\":\"q8Zx+Lw\\/eA==\",\"server_name\":\"Main\",\"quality_id\":2,\"viewable\":\"yes\"}]"}};
}

QByteArray objectOf(const Members &members)
{
    QByteArray out = "{";
    for (const auto &[key, value] : members)
        out += (out.size() > 1 ? "," : "") + ('"' + key + "\":") + value;
    return out + '}';
}

// A list of `count` titles, the n-th one's keys in the order `order(n)` gives.
QByteArray titlePage(int count, const std::function<Members(int, Members)> &order)
{
    QByteArray out = "[";
    for (int n = 0; n < count; ++n)
        out += (n ? "," : "") + objectOf(order(n, titleMembers(n + 1)));
    return out + ']';
}

Members leaveSomeOut(int n, Members m)
{
    // Two members are removed: first the one at index n % size, then the one at (n * 7) % the
    // shorter size. For n = 5 with 27 members, this drops overview (index 5) and then runtime (35
    // % 26 = 9 after the shift); for n = 0, it drops id and then title.
    m.removeAt(n % m.size());
    m.removeAt((n * 7) % m.size());
    return m;
}

QStringList describeList(const QByteArray &json)
{
    // Each title is described while the document is still alive, so these texts do not rest on
    // records outliving it.
    const JsonDocument document(json, "body");
    QStringList out;
    for (const MovieInfo &t : MovieInfo::listFromJson(document.root()))
        out << describe(t);
    return out;
}

} // namespace

class TestTitleRecords : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void titleWithOnlyId()
    {
        const auto title = decodeBody<MovieInfo>(R"({"id":1})");
        // Only id is sent, so every optional field and nested list is absent, and directors, read
        // as a plain list, is empty.
        QCOMPARE(*title.id, 1);
        QVERIFY(title.directors.isEmpty());
        QVERIFY(!title.categories);
        QVERIFY(!title.tags);
        QVERIFY(!title.casts);
        QVERIFY(!title.movieStreamingLinks);
        QVERIFY(!title.movieDownloadLinks);
        QVERIFY(!title.title && !title.year && !title.type && !title.isAdult && !title.recentId);
    }

    void fullTitle()
    {
        // The poster value uses escaped slashes, which must decode to plain ones; every member is
        // sent once with a known value and checked below.
        const auto t = decodeBody<MovieInfo>(R"({
            "id": 812, "title": "The Long Night", "year": "2021", "poster_path": "/p/812.jpg",
            "poster": "https:\/\/img.example\/p\/812.jpg", "overview": "A city without power.",
            "original_title": "La Longue Nuit", "tmdb_id": "55120", "imdb_id": "tt0102938",
            "release_date": "2021-11-05", "runtime": "118", "rating": "7.4", "vote_count": "2210",
            "resolution": "1080p", "backdrop_path": "/b/812.jpg", "directors": ["Ana Reyes", "Ben Ota"],
            "tagline": "Keep the lights on", "type": "movie", "bookmark_id": 44, "is_bookmark": 1,
            "recent_id": 9001, "categories": [{"id": 3, "tmdb_genre_id": 18, "name": "Drama"}],
            "tags": [{"id": 5, "name": "Winter"}], "casts": [{"name": "Ivo Lind", "profile_path": "/c/1.jpg"}],
            "views": 120344, "is_adult": 0,
            "movie_streaming_links": [{"id": 1, "movie_id": 812, "streaming_link_id": 4, "server_name": "Main",
                "url": "q8Zx+Lw/eA==", "quality_id": 2, "quality": "HD", "resolution_id": 3,
                "resolution": "1080p", "viewable": "yes"}],
            "movie_download_links": [{"id": 9, "movie_id": 812, "server_name_id": 2, "server_name": "Files",
                "url": "dGVzdA==", "size": "1.4 GB", "quality_id": 2, "quality": "HD", "resolution_id": 3,
                "resolution": "1080p", "viewable": "no"}]
        })");
        QCOMPARE(*t.id, 812);
        QCOMPARE(*t.title, u"The Long Night"_qs);
        QCOMPARE(*t.year, u"2021"_qs);
        QCOMPARE(*t.posterPath, u"/p/812.jpg"_qs);
        QCOMPARE(*t.poster, u"https://img.example/p/812.jpg"_qs);
        QCOMPARE(*t.originalTitle, u"La Longue Nuit"_qs);
        QCOMPARE(*t.tmdbId, u"55120"_qs);
        QCOMPARE(*t.imdbId, u"tt0102938"_qs);
        QCOMPARE(*t.releaseDate, u"2021-11-05"_qs);
        QCOMPARE(*t.runtime, u"118"_qs);
        QCOMPARE(*t.rating, u"7.4"_qs);
        QCOMPARE(*t.voteCount, u"2210"_qs);
        QCOMPARE(*t.resolution, u"1080p"_qs);
        QCOMPARE(*t.backdropPath, u"/b/812.jpg"_qs);
        QCOMPARE(t.directors.toStringList(), (QStringList{u"Ana Reyes"_qs, u"Ben Ota"_qs}));
        QCOMPARE(*t.tagline, u"Keep the lights on"_qs);
        QCOMPARE(*t.type, u"movie"_qs);
        QCOMPARE(*t.bookmarkId, 44);
        QCOMPARE(*t.isBookmark, 1);
        QCOMPARE(*t.recentId, 9001);
        QCOMPARE(t.categories->size(), 1);
        QCOMPARE(*t.categories->at(0).tmdbGenreId, 18);
        QCOMPARE(*t.categories->at(0).name, u"Drama"_qs);
        QCOMPARE(*t.tags->at(0).id, 5);
        QCOMPARE(*t.casts->at(0).profilePath, u"/c/1.jpg"_qs);
        QCOMPARE(*t.views, 120344);
        QCOMPARE(*t.isAdult, 0);
        const MovieStreamingLinks &link = t.movieStreamingLinks->at(0);
        QCOMPARE(*link.streamingLinkId, 4);
        QCOMPARE(*link.serverName, u"Main"_qs);
        QCOMPARE(*link.url, u"q8Zx+Lw/eA=="_qs);
        QCOMPARE(*link.resolutionId, 3);
        QCOMPARE(*link.viewable, u"yes"_qs);
        const MovieDownloadLinks &download = t.movieDownloadLinks->at(0);
        QCOMPARE(*download.serverNameId, 2);
        QCOMPARE(*download.size, u"1.4 GB"_qs);
        QCOMPARE(*download.viewable, u"no"_qs);
    }

    void titleKinds_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QString>("failRecord");
        QTest::addColumn<QString>("failKey");
        // An empty record and key mark a row that must decode; otherwise the row names the record
        // type and key that the error must report.
        const QString ok;
        const QString title = u"MovieInfo"_qs;
        QTest::newRow("year as text") << QByteArray(R"({"year":"2020"})") << ok << ok;
        QTest::newRow("year as number") << QByteArray(R"({"year":2020})") << title << u"year"_qs;
        QTest::newRow("id integer") << QByteArray(R"({"id":12})") << ok << ok;
        // An integer member refuses a real even when its value is whole, and it refuses a numeric
        // string too.
        QTest::newRow("id real") << QByteArray(R"({"id":12.0})") << title << u"id"_qs;
        QTest::newRow("id text") << QByteArray(R"({"id":"12"})") << title << u"id"_qs;
        // runtime, rating, vote_count, tmdb_id and year are texts, so a JSON number for any of
        // them is a kind error.
        QTest::newRow("runtime number") << QByteArray(R"({"runtime":118})") << title << u"runtime"_qs;
        QTest::newRow("rating real") << QByteArray(R"({"rating":7.4})") << title << u"rating"_qs;
        QTest::newRow("vote_count number") << QByteArray(R"({"vote_count":10})") << title << u"vote_count"_qs;
        QTest::newRow("tmdb_id number") << QByteArray(R"({"tmdb_id":55120})") << title << u"tmdb_id"_qs;
        QTest::newRow("is_bookmark boolean") << QByteArray(R"({"is_bookmark":true})") << title << u"is_bookmark"_qs;
        QTest::newRow("is_adult text") << QByteArray(R"({"is_adult":"1"})") << title << u"is_adult"_qs;
        QTest::newRow("views real") << QByteArray(R"({"views":1e3})") << title << u"views"_qs;
        // A null directors list is accepted, but a string, or a list holding a number, is not.
        QTest::newRow("directors null") << QByteArray(R"({"directors":null})") << ok << ok;
        QTest::newRow("directors text") << QByteArray(R"({"directors":"Ana"})") << title << u"directors"_qs;
        QTest::newRow("director number") << QByteArray(R"({"directors":["Ana",3]})") << title << u"directors"_qs;
        QTest::newRow("categories object") << QByteArray(R"({"categories":{"id":1}})") << title << u"categories"_qs;
        QTest::newRow("categories text") << QByteArray(R"({"categories":"Drama"})") << title << u"categories"_qs;
        // An element that is not an object fails with the element's record type and no key.
        QTest::newRow("category not object") << QByteArray(R"({"categories":[{"id":1},"Drama"]})") << u"Categories"_qs << ok;
        QTest::newRow("category genre text") << QByteArray(R"({"categories":[{"tmdb_genre_id":"18"}]})") << u"Categories"_qs << u"tmdb_genre_id"_qs;
        QTest::newRow("tag id real") << QByteArray(R"({"tags":[{"id":1.0}]})") << u"Tags"_qs << u"id"_qs;
        QTest::newRow("cast name number") << QByteArray(R"({"casts":[{"name":1}]})") << u"Casts"_qs << u"name"_qs;
        QTest::newRow("link url not text") << QByteArray(R"({"movie_streaming_links":[{"url":{}}]})") << u"MovieStreamingLinks"_qs << u"url"_qs;
        QTest::newRow("link quality_id text") << QByteArray(R"({"movie_streaming_links":[{"quality_id":"2"}]})") << u"MovieStreamingLinks"_qs << u"quality_id"_qs;
        QTest::newRow("download size number") << QByteArray(R"({"movie_download_links":[{"size":700}]})") << u"MovieDownloadLinks"_qs << u"size"_qs;
        QTest::newRow("download links number") << QByteArray(R"({"movie_download_links":3})") << title << u"movie_download_links"_qs;
        // Only a key's first occurrence is read. A later duplicate of another kind passes, a wrong
        // first one fails, and a first null hides a later invalid value.
        QTest::newRow("duplicate: later of another kind") << QByteArray(R"({"year":"2020","year":2020})") << ok << ok;
        QTest::newRow("duplicate: first of another kind") << QByteArray(R"({"year":2020,"year":"2020"})") << title << u"year"_qs;
        QTest::newRow("duplicate: first null") << QByteArray(R"({"categories":null,"categories":5})") << ok << ok;
        QTest::newRow("unknown keys ignored") << QByteArray(R"({"id":1,"slug":5,"genres":{}})") << ok << ok;
    }
    void titleKinds()
    {
        QFETCH(QByteArray, json);
        QFETCH(QString, failRecord);
        QFETCH(QString, failKey);
        VERIFY_DECODE_OUTCOME(MovieInfo, json, failRecord, failKey);
    }

    void duplicateKeysKeepTheFirst()
    {
        // id and title are duplicated at the top level, id inside a tag, and directors with a
        // later empty list; each keeps its first value.
        const auto title = decodeBody<MovieInfo>(
            R"({"id":1,"title":"First","tags":[{"id":1,"id":2}],"title":"Second","id":3,"directors":["A"],"directors":[]})");
        QCOMPARE(*title.id, 1);
        QCOMPARE(*title.title, u"First"_qs);
        QCOMPARE(*title.tags->at(0).id, 1);
        QCOMPARE(title.directors.toStringList(), QStringList{u"A"_qs});
    }

    // Servers send a record's keys in an order of their own; the titles must read the same in any
    // order, and when the order changes from one title to the next within a page.
    void keyOrderDoesNotMatter_data()
    {
        using Order = std::function<Members(int, Members)>;
        // Each row gives a function that rearranges one title's members, given that title's
        // 0-based position.
        QTest::addColumn<Order>("order");
        QTest::newRow("reversed") << Order([](int, Members m) {
            std::reverse(m.begin(), m.end());
            return m;
        });
        QTest::newRow("alphabetical") << Order([](int, Members m) {
            std::sort(m.begin(), m.end());
            return m;
        });
        QTest::newRow("shuffled anew for each title") << Order([](int n, Members m) {
            // The shuffle is seeded with the position, so each title gets its own shuffle and
            // every run gets the same ones.
            std::mt19937 random{quint32(n)};
            std::shuffle(m.begin(), m.end(), random);
            return m;
        });
        // Odd positions are reversed and even ones left as they are, so the key order changes from
        // one title to the next.
        QTest::newRow("every other title reversed") << Order([](int n, Members m) {
            if (n % 2)
                std::reverse(m.begin(), m.end());
            return m;
        });
        QTest::newRow("some keys left out, the rest reversed") << Order([](int n, Members m) {
            m = leaveSomeOut(n, m);
            std::reverse(m.begin(), m.end());
            return m;
        });
        QTest::newRow("unknown keys between") << Order([](int n, Members m) {
            // This walks back from the end, inserting an extra_ member every 1 + n % 3 places; for
            // n = 0, an extra follows every member. Each value is an object with a text id, which
            // would be a kind error if it were ever read as the title's id.
            for (qsizetype i = m.size(); i > 0; i -= 1 + n % 3)
                m.insert(i, std::pair<QByteArray, QByteArray>("extra_" + QByteArray::number(i), "{\"id\":\"x\"}"));
            return m;
        });
    }
    void keyOrderDoesNotMatter()
    {
        QFETCH(std::function<Members(int, Members)>, order);
        // In the records' own order, without the keys the row leaves out.
        const auto sameKeys = [order](int n, const Members &m) {
            Members out;
            for (const auto &member : m) {
                if (order(n, m).contains(member) && !member.first.startsWith("extra_"))
                    out.append(member);
            }
            return out;
        };
        const QStringList expected = describeList(titlePage(40, sameKeys));
        QCOMPARE(expected.size(), 40);
        // The first title in plain order must decode one streaming link, which shows that nested
        // lists really take part in the comparison.
        QVERIFY(describeList(titlePage(40, [](int, Members m) { return m; })).at(0).contains(u"links:1"_qs));
        const QStringList got = describeList(titlePage(40, order));
        for (int n = 0; n < 40; ++n)
            QCOMPARE(got.at(n), expected.at(n));
        // and back: the order read last must not stay in the way
        QCOMPARE(describeList(titlePage(40, sameKeys)), expected);
    }

    // A later duplicate of a key read where the first one was expected is still passed over.
    void duplicateKeysKeepTheFirstInAnyOrder()
    {
        // From position 3 on (ids 4 to 6), the members are reversed and a second title and id 99
        // are appended; for id 6, a third title also directly follows the first one.
        const QByteArray page = titlePage(6, [](int n, Members m) {
            if (n >= 3) {
                std::reverse(m.begin(), m.end());
                m.append(std::pair<QByteArray, QByteArray>("title", "\"Second\""));
                m.append(std::pair<QByteArray, QByteArray>("id", "99"));
            }
            if (n == 5) // straight after the first one
                m.insert(m.indexOf(std::pair<QByteArray, QByteArray>("title", "\"Title 6\"")) + 1,
                         std::pair<QByteArray, QByteArray>("title", "\"Third\""));
            return m;
        });
        const QStringList got = describeList(page);
        for (int n = 0; n < 6; ++n) {
            QVERIFY2(got.at(n).contains(u"title=Title "_qs + QString::number(n + 1)), qPrintable(got.at(n)));
            // Matching up to the newline pins the id line exactly, so 99, or any longer number,
            // fails.
            QVERIFY2(got.at(n).startsWith(u"id="_qs + QString::number(n + 1) + u'\n'), qPrintable(got.at(n)));
        }
    }

    // Pages decode on more than one thread at once, each in its own key order.
    void threadsReadingOtherOrdersAgree()
    {
        // The same 30 titles are written in plain and in reversed order, and both pages must
        // decode alike.
        const QByteArray inOrder = titlePage(30, [](int, Members m) { return m; });
        const QByteArray reversed = titlePage(30, [](int, Members m) {
            std::reverse(m.begin(), m.end());
            return m;
        });
        const QStringList expected = describeList(inOrder);
        // Mismatches from both threads are counted in an atomic and checked once, after both
        // threads have joined.
        std::atomic<int> wrong = 0;
        const auto read = [&](const QByteArray &page) {
            for (int i = 0; i < 200; ++i) {
                if (describeList(page) != expected)
                    ++wrong;
            }
        };
        // Each thread decodes its page 200 times; std::thread copies the page argument, so each
        // thread holds its own QByteArray object.
        std::thread a(read, inOrder);
        std::thread b(read, reversed);
        a.join();
        b.join();
        QCOMPARE(wrong.load(), 0);
    }

    void nestedListsNullOrEmpty_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<int>("categories"); // -1: null
        QTest::newRow("absent") << QByteArray(R"({"id":1})") << -1;
        QTest::newRow("null") << QByteArray(R"({"categories":null})") << -1;
        // An empty array is present with 0 items, unlike null or a missing key, and an empty
        // object still counts as one category.
        QTest::newRow("empty") << QByteArray(R"({"categories":[]})") << 0;
        QTest::newRow("two") << QByteArray(R"({"categories":[{"id":1},{}]})") << 2;
    }
    void nestedListsNullOrEmpty()
    {
        QFETCH(QByteArray, json);
        QFETCH(int, categories);
        const auto title = decodeBody<MovieInfo>(json);
        QCOMPARE(title.categories ? int(title.categories->size()) : -1, categories);
        QVERIFY(title.directors.isEmpty());
    }

    void streamingLinksKeepOrderAndAddress()
    {
        const auto title = decodeBody<MovieInfo>(R"({"movie_streaming_links":[
            {"id":30,"url":"Zm9v+YmFy/Lw=="},{"id":10,"url":"c2Vjb25k\/cGFydA=="},{"id":20,"url":""}]})");
        // Links stay in the order sent rather than sorted by id, and the escaped slash in the
        // second url decodes to a plain one.
        QCOMPARE(title.movieStreamingLinks->size(), 3);
        QCOMPARE(*title.movieStreamingLinks->at(0).id, 30);
        QCOMPARE(*title.movieStreamingLinks->at(1).id, 10);
        QCOMPARE(*title.movieStreamingLinks->at(2).id, 20);
        QCOMPARE(*title.movieStreamingLinks->at(0).url, u"Zm9v+YmFy/Lw=="_qs);
        QCOMPARE(*title.movieStreamingLinks->at(1).url, u"c2Vjb25k/cGFydA=="_qs);
        // An empty url is present and reads as an empty string.
        QCOMPARE(*title.movieStreamingLinks->at(2).url, QString());
    }

    void titleList_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QList<qint64>>("ids");
        QTest::addColumn<bool>("fails");
        // Only a top-level array decodes. null, an object or a string holding brackets fails, and
        // one bad element, even the last, fails the whole list.
        QTest::newRow("empty") << QByteArray("[]") << QList<qint64>{} << false;
        QTest::newRow("in order") << QByteArray(R"([{"id":3},{"id":1},{"id":2}])") << QList<qint64>{3, 1, 2} << false;
        QTest::newRow("null") << QByteArray("null") << QList<qint64>{} << true;
        QTest::newRow("object") << QByteArray(R"({"id":1})") << QList<qint64>{} << true;
        QTest::newRow("text") << QByteArray(R"("[]")") << QList<qint64>{} << true;
        QTest::newRow("element not object") << QByteArray(R"([{"id":1},7])") << QList<qint64>{} << true;
        QTest::newRow("last element bad") << QByteArray(R"([{"id":1},{"id":2},{"id":"3"}])") << QList<qint64>{} << true;
    }
    void titleList()
    {
        QFETCH(QByteArray, json);
        QFETCH(QList<qint64>, ids);
        QFETCH(bool, fails);
        const JsonDocument document(json, "body");
        try {
            const QList<MovieInfo> titles = MovieInfo::listFromJson(document.root());
            // This is reached only when no exception was thrown, so a row that should fail stops
            // here.
            QVERIFY2(!fails, "decoded, but should have failed");
            QList<qint64> got;
            for (const MovieInfo &t : titles)
                got.append(*t.id);
            QCOMPARE(got, ids);
        } catch (const DecodeError &e) {
            // If a row that should decode throws, the exception message becomes the failure text.
            QVERIFY2(fails, e.what());
        }
    }

    void listErrorNamesTheElement()
    {
        const JsonDocument document(R"([{"id":1},{"id":2},{"year":2020}])", "body");
        try {
            MovieInfo::listFromJson(document.root());
            QFAIL("decoded");
        } catch (const DecodeError &e) {
            QCOMPARE(e.record(), u"MovieInfo"_qs);
            QCOMPARE(e.key(), u"year"_qs);
            // The path is the zero-based index of the failing element, so the third title gives
            // [2].
            QCOMPARE(e.path(), u"[2]"_qs);
        }
    }

    void movieDetail_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QString>("failRecord");
        QTest::addColumn<QString>("failKey");
        QTest::addColumn<bool>("hasData");
        QTest::addColumn<int>("premiumExpired"); // -1: null
        const QString ok;
        const QString detail = u"MovieDetailModel"_qs;
        QTest::newRow("without data") << QByteArray(R"({"success":true,"message":"ok"})") << ok << ok << false << -1;
        // A null data member decodes to no data; premium_expired false reads as 0, while a missing
        // key stays -1.
        QTest::newRow("data null") << QByteArray(R"({"data":null,"premium_expired":false})") << ok << ok << false << 0;
        QTest::newRow("with data") << QByteArray(R"({"success":true,"data":{"id":5},"premium_expired":true})") << ok << ok << true << 1;
        QTest::newRow("data array") << QByteArray(R"({"data":[{"id":5}]})") << detail << u"data"_qs << false << -1;
        QTest::newRow("success text") << QByteArray(R"({"success":"true"})") << detail << u"success"_qs << false << -1;
        QTest::newRow("premium_expired number") << QByteArray(R"({"premium_expired":1})") << detail << u"premium_expired"_qs << false << -1;
        QTest::newRow("message number") << QByteArray(R"({"message":404})") << detail << u"message"_qs << false << -1;
        // The first cast's null name is accepted, so the error comes from the second cast and
        // names the nested Casts record.
        QTest::newRow("title bad inside") << QByteArray(R"({"data":{"id":5,"casts":[{"name":null},{"name":2}]}})") << u"Casts"_qs << u"name"_qs << false << -1;
    }
    void movieDetail()
    {
        QFETCH(QByteArray, json);
        QFETCH(QString, failRecord);
        QFETCH(QString, failKey);
        QFETCH(bool, hasData);
        QFETCH(int, premiumExpired);
        VERIFY_DECODE_OUTCOME(MovieDetailModel, json, failRecord, failKey);
        // Failing rows end after the outcome check, so only decodable rows are read for their
        // values.
        if (!failRecord.isEmpty())
            return;
        const MovieDetailModel detail = MovieDetailModel::fromJson(json);
        QCOMPARE(detail.data.has_value(), hasData);
        QCOMPARE(detail.premiumExpired ? int(*detail.premiumExpired) : -1, premiumExpired);
    }

    void seriesWithOneSeason()
    {
        const SeriesModel series = SeriesModel::fromJson(
            QByteArray(R"({"success": true, "data": {"id": 7, "seasons": [{"id": 1, "episodes": []}]}})"));
        QCOMPARE(*series.success, true);
        QVERIFY(!series.message && !series.premiumExpired);
        QCOMPARE(*series.data->id, 7);
        // Unlike in MovieInfo, directors in the series Data is optional, so a missing key reads as
        // absent rather than as an empty list.
        QVERIFY(!series.data->directors);
        QCOMPARE(series.data->seasons->size(), 1);
        QCOMPARE(*series.data->seasons->at(0).id, 1);
        // An empty episodes array is present and empty, not absent.
        QVERIFY(series.data->seasons->at(0).episodes->isEmpty());
    }

    void fullSeries()
    {
        const SeriesModel series = SeriesModel::fromJson(QByteArray(R"({"success":true,"message":"","premium_expired":false,
            "data":{"id":70,"title":"Harbour","year":"2019","poster":"p.jpg","overview":"o","original_title":"Havn",
            "release_date":"2019-02-01","runtime":"45","rating":"8.1","vote_count":"340","backdrop_path":"b.jpg",
            "directors":["K. Berg"],"tagline":"t","tvshow_status":"Ended","tvshow_type":"Scripted","is_bookmark":1,
            "bookmark_id":31,"casts":[{"name":"N"}],"categories":[{"id":2,"tmdb_genre_id":80,"name":"Crime"}],
            "tags":[{"id":4,"name":"Nordic"}],"views":88,
            "seasons":[{"id":100,"tv_show_id":70,"tmdb_season_id":5001,"name":"Season 1","episode_count":2,
                "overview":"s","poster":"s1.jpg","season_number":1,"rating":"8.0","air_date":"2019-02-01",
                "episodes":[{"id":1000,"tv_show_id":70,"season_id":100,"season_number":1,"tmdb_episode_id":9,
                    "name":"Pilot","overview":"e","poster":"e1.jpg","episode_number":1,"runtime":"52","rating":"7.9",
                    "vote_count":"12","air_date":"2019-02-01","is_last_play":1,"next_episode_id":1001,
                    "previous_episode_id":null,
                    "tvshow_streaming_links":[{"id":1,"streaming_link_id":3,"url":"ZW5j","quality":"SD"}],
                    "tvshow_download_links":[]},
                    {"id":1001,"episode_number":2,"next_episode_id":null,"previous_episode_id":1000.0}]}]}})"));
        const Data &d = *series.data;
        QCOMPARE(*d.title, u"Harbour"_qs);
        QCOMPARE(*d.releaseDate, u"2019-02-01"_qs);
        QCOMPARE(*d.directors, QStringList{u"K. Berg"_qs});
        QCOMPARE(*d.tvshowStatus, u"Ended"_qs);
        QCOMPARE(*d.tvshowType, u"Scripted"_qs);
        QCOMPARE(*d.isBookmark, 1);
        QCOMPARE(*d.bookmarkId, 31);
        QCOMPARE(*d.categories->at(0).name, u"Crime"_qs);
        QCOMPARE(*d.tags->at(0).name, u"Nordic"_qs);
        QCOMPARE(*d.views, 88);
        const Seasons &s = d.seasons->at(0);
        QCOMPARE(*s.tmdbSeasonId, 5001);
        QCOMPARE(*s.episodeCount, 2);
        QCOMPARE(*s.seasonNumber, 1);
        QCOMPARE(*s.airDate, u"2019-02-01"_qs);
        QCOMPARE(s.episodes->size(), 2);
        const Episodes &e = s.episodes->at(0);
        QCOMPARE(*e.seasonId, 100);
        QCOMPARE(*e.tmdbEpisodeId, 9);
        QCOMPARE(*e.episodeNumber, 1);
        QCOMPARE(*e.runtime, u"52"_qs);
        QCOMPARE(*e.isLastPlay, 1);
        // Episode neighbour ids are doubles: 1001 arrives as an integer and 1000.0 as a real, and
        // both are accepted.
        QCOMPARE(*e.nextEpisodeId, 1001.0);
        QVERIFY(!e.previousEpisodeId);
        QCOMPARE(*e.tvshowStreamingLinks->at(0).url, u"ZW5j"_qs);
        // Episode streaming links decode as MovieStreamingLinks, so they have movie_id, which is
        // absent here because it was not sent.
        QVERIFY(!e.tvshowStreamingLinks->at(0).movieId);
        QVERIFY(e.tvshowDownloadLinks->isEmpty());
        const Episodes &last = s.episodes->at(1);
        QVERIFY(!last.nextEpisodeId);
        QCOMPARE(*last.previousEpisodeId, 1000.0);
        // The second episode sends no links, so its list is absent rather than empty.
        QVERIFY(!last.tvshowStreamingLinks);
    }

    void seriesKinds_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QString>("failRecord");
        // failPath is the chain of record members leading to the failing record, and it is empty
        // when the failure is in the top record itself.
        QTest::addColumn<QString>("failKey");
        QTest::addColumn<QString>("failPath");
        const QString ok;
        // The series runtime is a text, so a number fails inside Data.
        QTest::newRow("runtime text") << QByteArray(R"({"data":{"runtime":"90"}})") << ok << ok << ok;
        QTest::newRow("runtime number") << QByteArray(R"({"data":{"runtime":90}})") << u"Data"_qs << u"runtime"_qs << u"SeriesModel.data"_qs;
        QTest::newRow("data array") << QByteArray(R"({"data":[]})") << u"SeriesModel"_qs << u"data"_qs << ok;
        QTest::newRow("seasons object") << QByteArray(R"({"data":{"seasons":{}}})") << u"Data"_qs << u"seasons"_qs << u"SeriesModel.data"_qs;
        QTest::newRow("directors of numbers") << QByteArray(R"({"data":{"directors":[1]}})") << u"Data"_qs << u"directors"_qs << u"SeriesModel.data"_qs;
        QTest::newRow("season number real") << QByteArray(R"({"data":{"seasons":[{"season_number":1.0}]}})")
                                            << u"Seasons"_qs << u"season_number"_qs << u"SeriesModel.data > Data.seasons[0]"_qs;
        // Indexes are zero-based: the failure is in the second link of the second episode of the
        // second season.
        QTest::newRow("deep in an episode") << QByteArray(R"({"success":true,"data":{"id":7,"seasons":[
            {"id":1,"episodes":[{"id":10}]},
            {"id":2,"episodes":[{"id":20},{"id":21,"tvshow_streaming_links":[{"id":1},{"quality_id":"2"}]}]}]}})")
                                            << u"MovieStreamingLinks"_qs << u"quality_id"_qs
                                            << u"SeriesModel.data > Data.seasons[1] > Seasons.episodes[1] > Episodes.tvshow_streaming_links[1]"_qs;
        // A null element in an episode list fails as a non-object, naming Episodes with no key.
        QTest::newRow("episode not object") << QByteArray(R"({"data":{"seasons":[{"episodes":[null]}]}})")
                                            << u"Episodes"_qs << ok << u"SeriesModel.data > Data.seasons[0] > Seasons.episodes[0]"_qs;
    }
    void seriesKinds()
    {
        QFETCH(QByteArray, json);
        QFETCH(QString, failRecord);
        QFETCH(QString, failKey);
        QFETCH(QString, failPath);
        VERIFY_DECODE_OUTCOME(SeriesModel, json, failRecord, failKey);
        if (!failRecord.isEmpty())
            QCOMPARE(decodeFailure<SeriesModel>(json)->path(), failPath);
    }

    void episodeNeighbours_data()
    {
        QTest::addColumn<QByteArray>("value");
        QTest::addColumn<bool>("fails");
        QTest::addColumn<QVariant>("expected");
        // Both neighbour keys accept the integer, real and exponent forms as the double 12, and
        // null as no value; text and boolean fail.
        QTest::newRow("integer") << QByteArray("12") << false << QVariant(12.0);
        QTest::newRow("real") << QByteArray("12.0") << false << QVariant(12.0);
        QTest::newRow("exponent") << QByteArray("1.2e1") << false << QVariant(12.0);
        QTest::newRow("null") << QByteArray("null") << false << QVariant();
        QTest::newRow("text") << QByteArray(R"("12")") << true << QVariant();
        QTest::newRow("boolean") << QByteArray("true") << true << QVariant();
    }
    void episodeNeighbours()
    {
        QFETCH(QByteArray, value);
        QFETCH(bool, fails);
        QFETCH(QVariant, expected);
        for (const QByteArray &key : {QByteArray("next_episode_id"), QByteArray("previous_episode_id")}) {
            const QByteArray json = "{\"data\":{\"id\":3,\"" + key + "\":" + value + "}}";
            // decodeFailure holds a value only when decoding fails, and then the record and key
            // must name the neighbour member.
            const auto failure = decodeFailure<EpisodeDetailResponse>(json);
            QCOMPARE(failure.has_value(), fails);
            if (fails) {
                QCOMPARE(failure->record(), u"Episodes"_qs);
                QCOMPARE(failure->key(), QString::fromLatin1(key));
                continue;
            }
            const Episodes episode = *EpisodeDetailResponse::fromJson(json).data;
            // This reads back the field that matches the key being tried.
            const auto got = key.startsWith("next") ? episode.nextEpisodeId : episode.previousEpisodeId;
            QCOMPARE(got.has_value(), expected.isValid());
            if (got)
                QCOMPARE(*got, expected.toDouble());
        }
    }

    void episodeAnswer_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<bool>("hasData");
        QTest::addColumn<int>("premiumExpired"); // -1: null
        // premium_expired reads -1 when missing, 1 for true and 0 for false; data may be absent
        // while success and message are present.
        QTest::newRow("no premium_expired") << QByteArray(R"({"success":true,"data":{"id":3}})") << true << -1;
        QTest::newRow("premium expired") << QByteArray(R"({"data":{"id":3},"premium_expired":true})") << true << 1;
        QTest::newRow("no data") << QByteArray(R"({"success":false,"message":"Not found","premium_expired":false})") << false << 0;
    }
    void episodeAnswer()
    {
        QFETCH(QByteArray, json);
        QFETCH(bool, hasData);
        QFETCH(int, premiumExpired);
        const EpisodeDetailResponse answer = EpisodeDetailResponse::fromJson(json);
        QCOMPARE(answer.data.has_value(), hasData);
        QCOMPARE(answer.premiumExpired ? int(*answer.premiumExpired) : -1, premiumExpired);
    }

    void episodeLinksKeepMovieIdAsSent()
    {
        const auto answer = EpisodeDetailResponse::fromJson(QByteArray(
            R"({"data":{"tvshow_streaming_links":[{"id":1,"movie_id":77},{"id":2}],"tvshow_download_links":[{"id":5,"size":"300 MB"}]}})"));
        // movie_id is kept as sent on the first episode link and stays absent on the second, which
        // does not send it.
        QCOMPARE(*answer.data->tvshowStreamingLinks->at(0).movieId, 77);
        QVERIFY(!answer.data->tvshowStreamingLinks->at(1).movieId);
        QCOMPARE(*answer.data->tvshowDownloadLinks->at(0).size, u"300 MB"_qs);
    }
};

TAVLION_TEST_MAIN(TestTitleRecords)
#include "tst_title_records.moc"
