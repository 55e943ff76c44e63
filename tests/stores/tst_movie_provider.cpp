/*
 * Drives MovieProvider, and in two places MovieGenreProvider, against the fixture's scripted fake
 * server, and checks what each operation leaves in the store: the five index lists, the home rows,
 * the keyword-search rows, and a few operations that only notify or clear. Each test scripts
 * replies with server().on and triggers a store call. It then waits with QTRY either on a spy of
 * Store::changed or on the server's request count and allRequestsDone(), and compares the store's
 * lists. Because init() resets the fixture before every test function, routes and spies are set up
 * anew inside each test.
 */
#include "test_main.h"

#include "stores_fixture.h"

#include "provider/movie_genre_provider.h"
#include "provider/movie_provider.h"

#include <QtTest>

using namespace storetest;

// The movie store beyond paging: index lists, home rows, keyword search as the search pages
// use it, and the small operations.
class TestMovieProvider : public QObject
{
    Q_OBJECT

    Fixture m_fx;

    // Looked up through the fixture on each call instead of kept in a member, so every test
    // reaches the store the fixture holds after its reset.
    MovieProvider &store() { return m_fx.stores().get<MovieProvider>(); }

    // Turns a list into its names for one-line comparisons. A category without a name contributes
    // an empty string, so the result keeps one entry per category and unnamed entries still count.
    static QStringList namesOf(const QList<MovieCategory> &list)
    {
        QStringList names;
        for (const MovieCategory &c : list)
            names << c.name.value_or(QString());
        return names;
    }

private Q_SLOTS:
    // QtTest runs this before each test function, so no test sees routes, requests or spies left
    // by another.
    void init() { m_fx.reset(); }

    // Each index list is replaced whole by a reply that carries its list; any other reply
    // leaves it and notifies nobody.
    void indexLists_data()
    {
        // path is the route the store asks and which picks both the call and the accessor in
        // indexLists(). second is the body served on the second request, and names is the list
        // expected after it.
        QTest::addColumn<QString>("path");
        QTest::addColumn<int>("which");
        QTest::addColumn<QByteArray>("second");
        QTest::addColumn<QStringList>("names");
        // Two well-formed categories: the list becomes exactly Drama, Comedy and replaces the
        // Action served first.
        const QByteArray replaced = R"({"success":true,"data":[{"id":2,"name":"Drama"},{"id":3,"name":"Comedy"}],"next":false})";
        // A successful reply with an empty data array still counts as a list: the expected names
        // are empty and the change notifies.
        const QByteArray empty = R"({"success":true,"data":[],"next":false})";
        // A failed reply carries no list, so the Action from the first reply must stay.
        const QByteArray absent = R"({"success":false,"message":"Try again"})";
        // An id given as a string instead of a number makes the whole reply unusable; the list
        // keeps Action and no notification follows.
        const QByteArray wrongKind = R"({"success":true,"data":[{"id":"2","name":"Drama"}]})";
        // The index of each pair must match the order of the calls[] and lists[] arrays in
        // indexLists(), or a row would call one list and check another.
        const QList<QPair<QString, int>> lists{{"/api/movie-categories", 0}, {"/api/tv-show-categories", 1},
                                               {"/api/tags/", 2}, {"/api/collections/movies", 3},
                                               {"/api/collections/tv-shows", 4}};
        for (const auto &[path, which] : lists) {
            // Row names are prefixed with the path so that the 20 rows (5 lists × 4 replies) stay
            // unique.
            const QByteArray name = path.toLatin1();
            QTest::newRow(name + " replaced") << path << which << replaced << QStringList{"Drama", "Comedy"};
            QTest::newRow(name + " emptied") << path << which << empty << QStringList{};
            QTest::newRow(name + " no data") << path << which << absent << QStringList{"Action"};
            QTest::newRow(name + " wrong kind") << path << which << wrongKind << QStringList{"Action"};
        }
    }
    void indexLists()
    {
        QFETCH(QString, path);
        QFETCH(int, which);
        QFETCH(QByteArray, second);
        QFETCH(QStringList, names);

        // The body is held through a shared_ptr that the route lambda captures. Writing to *body
        // later changes what the same route serves, without registering the route again.
        auto body = std::make_shared<QByteArray>(R"({"success":true,"data":[{"id":1,"tmdb_genre_id":28,"name":"Action"}]})");
        m_fx.server().on("GET", path, [body](const RecordedRequest &) { return ScriptedAnswer::json(*body); });
        // Indexed by which. The order has to match lists[] below and the pairs in
        // indexLists_data().
        const std::function<void()> calls[] = {[this] { store().getCategories(); }, [this] { store().getSeriesCategories(); },
                                               [this] { store().getAllTags(); }, [this] { store().getMovieCollections(); },
                                               [this] { store().getSeriesCollections(); }};
        const std::function<const QList<MovieCategory> &()> lists[] = {
            [this]() -> const QList<MovieCategory> & { return store().movieCategories(); },
            [this]() -> const QList<MovieCategory> & { return store().seriesCategories(); },
            [this]() -> const QList<MovieCategory> & { return store().tags(); },
            [this]() -> const QList<MovieCategory> & { return store().movieCollections(); },
            [this]() -> const QList<MovieCategory> & { return store().seriesCollections(); }};

        QSignalSpy changed(&store(), &Store::changed);
        calls[which]();
        // The first reply always carries one Action category, so every row starts from the same
        // one-entry list and one notification.
        QTRY_COMPARE_WITH_TIMEOUT(changed.count(), 1, 15000);
        QCOMPARE(namesOf(lists[which]()), QStringList{"Action"});

        *body = second;
        calls[which]();
        // Waits on the request count and the end of all requests instead of the spy, because a
        // rejected reply emits nothing to wait for.
        QTRY_VERIFY_WITH_TIMEOUT(m_fx.server().count("GET", path) == 2 && m_fx.allRequestsDone(), 15000);
        QCOMPARE(namesOf(lists[which]()), names);
        // A reply that keeps the list (no data, wrong kind) adds no notification and the count
        // stays 1. A replacement, even to an empty list, adds one and the count becomes 2.
        QCOMPARE(changed.count(), names == QStringList{"Action"} ? 1 : 2);
        // Each reply may fill only its own list; the other four, never asked in this test, must
        // still be empty.
        for (int other = 0; other < 5; ++other) {
            if (other != which)
                QVERIFY(lists[other]().isEmpty());
        }
    }

    void homeRows()
    {
        // The second row has an empty data array and must still be kept as a row, so the expected
        // size is 2, not 1.
        auto body = std::make_shared<QByteArray>(
            R"({"data":[{"title":"Trending","type":"movie","keyword":"trending","data":[{"id":1,"title":"A"},{"id":2,"title":"B"}]},)"
            R"({"title":"New Series","type":"tv-show","keyword":"new","data":[]}]})");
        m_fx.server().on("GET", QStringLiteral("/api/home-3"), [body](const RecordedRequest &) { return ScriptedAnswer::json(*body); });
        QSignalSpy changed(&store(), &Store::changed);
        store().getHomeNewestMovies();
        QTRY_COMPARE_WITH_TIMEOUT(changed.count(), 1, 15000);
        QCOMPARE(store().homeRows().size(), 2);
        QCOMPARE(store().homeRows().at(0).title, QStringLiteral("Trending"));
        // data is reached through ->, so each row holds its items behind a pointer; the Trending
        // row holds both items.
        QCOMPARE(store().homeRows().at(0).data->size(), 2);
        QCOMPARE(store().homeRows().at(1).keyword, QStringLiteral("new"));

        // Two unusable bodies: one with no data key, and one with a title given as a number. Each
        // must leave both rows and the single notification as they were.
        for (const QByteArray &bad : {QByteArray(R"({"message":"busy"})"), QByteArray(R"({"data":[{"title":5}]})")}) {
            *body = bad;
            // The count is taken before the call so the wait is for exactly one more request, not
            // just any.
            const int before = m_fx.server().count("GET", "/api/home-3");
            store().getHomeNewestMovies();
            QTRY_VERIFY_WITH_TIMEOUT(m_fx.server().count("GET", "/api/home-3") == before + 1 && m_fx.allRequestsDone(), 15000);
            QCOMPARE(changed.count(), 1);
            QCOMPARE(store().homeRows().size(), 2);
        }
    }

    // The search pages start a new search at each change of the text; only the newest
    // search's rows are shown, whatever order the replies come in.
    void typingAheadShowsTheNewestSearchOnly()
    {
        // Answers with the page numbered by the keyword's length: "M" gives page 1, "Mo" page 2,
        // "Moo" page 3.
        m_fx.server().on("GET", QStringLiteral("/api/v2/search-desktop/"), [](const RecordedRequest &r) {
            const QString keyword = r.queryValue("keyword");
            ScriptedAnswer a = ScriptedAnswer::json(pageBody(keyword.size(), true));
            // "M" waits 900 ms, "Mo" 600 ms and "Moo" 300 ms. The newest search is answered first,
            // and the older replies arrive after it.
            a.delayMs = (4 - int(keyword.size())) * 300; // older texts answer last
            return a;
        });
        QSignalSpy changed(&store(), &Store::changed);
        MovieProvider::RowListPtr shown;
        // Each initial call hands back a new list that is empty at once. After the loop, shown
        // holds the list of "Moo".
        for (const QString &text : {QStringLiteral("M"), QStringLiteral("Mo"), QStringLiteral("Moo")}) {
            shown = store().searchByJusKeyword(text, {.isInitCall = true});
            QVERIFY(shown->isEmpty());
        }
        QCOMPARE(changed.count(), 3); // each new search shows its emptied results at once
        // The store's keyword rows are the list of the last search, so pages shown elsewhere
        // follow the newest text.
        QCOMPARE(store().keywordSearchRows(), shown);
        QTRY_VERIFY_WITH_TIMEOUT(m_fx.server().count("GET", "/api/v2/search-desktop/") == 3 && m_fx.allRequestsDone(), 15000);
        // Only page 3 is held: the later replies for "M" and "Mo" land in nothing that is shown.
        // The count reaches 4, three emptyings plus one for the "Moo" page.
        QCOMPARE(idsOf(shown->rows()), idsOfPages({3}));
        QCOMPARE(changed.count(), 4);

        // A load-more naming another text than the list's asks nothing.
        store().loadMoreKeywordSearch("Mood", shown);
        QVERIFY(!shown->isLoading());
        QCOMPARE(m_fx.server().count("GET", "/api/v2/search-desktop/"), 3);
    }

    void clearMovieListEmptiesTheKeywordRows()
    {
        m_fx.server().on("GET", QStringLiteral("/api/v2/search-desktop/"), [](const RecordedRequest &r) {
            // Each page is numbered by its requested offset and always says more pages follow.
            return ScriptedAnswer::json(pageBody(r.queryValue("offset").toInt(), true));
        });
        const auto list = store().searchByJusKeyword("moon", {.isInitCall = true});
        // The first page must be held before clearing, so that the clear visibly removes rows.
        QTRY_VERIFY_WITH_TIMEOUT(!list->isLoading() && !list->isEmpty(), 15000);
        QSignalSpy changed(&store(), &Store::changed);
        // The clear notifies once, synchronously, and empties the same list object in place; the
        // store still points at it.
        store().clearMovieList();
        QCOMPARE(changed.count(), 1);
        QVERIFY(list->isEmpty());
        QCOMPARE(store().keywordSearchRows(), list);
    }

    // The series of a collection have a list of their own; the series listings' stays.
    void seriesOfACollectionKeepTheirOwnList()
    {
        // The series listing says more pages follow, while the collection's single page 9 says
        // none. The flags differ so that a mix-up between the two lists would show.
        m_fx.server().on("GET", QStringLiteral("/api/v2/tv-shows"), ScriptedAnswer::json(pageBody(0, true)));
        m_fx.server().on("GET", QStringLiteral("/api/v2/collections/tv-shows/Cozy Crimes"), ScriptedAnswer::json(pageBody(9, false)));
        const auto series = store().getAllSeries();
        QTRY_VERIFY_WITH_TIMEOUT(!series->isLoading(), 15000);
        // Name and title are passed equal here; the title decides where later pages come from.
        const auto collection = store().getSeriesByCollections("Cozy Crimes", "Cozy Crimes");
        QTRY_VERIFY_WITH_TIMEOUT(!collection->isLoading(), 15000);
        QCOMPARE(store().seriesCollectionRows(), collection);
        QCOMPARE(store().seriesRows(), series);
        QCOMPARE(idsOf(series->rows()), idsOfPages({0}));
        QVERIFY(store().hasMoreSeries());
        QCOMPARE(idsOf(collection->rows()), idsOfPages({9}));
        QVERIFY(!collection->hasMore());
    }

    // Later pages of a series collection ask the tag of its name and land in its own list; the
    // series listings' list, flag and page index stay as they were.
    void laterPagesOfASeriesCollectionStayInItsList()
    {
        // The series listing says no more pages, so a collection page landing in it would turn its
        // flag or index.
        m_fx.server().on("GET", QStringLiteral("/api/v2/tv-shows"), ScriptedAnswer::json(pageBody(0, false)));
        m_fx.server().on("GET", QStringLiteral("/api/v2/collections/tv-shows/Cozy Crimes"), ScriptedAnswer::json(pageBody(20, true)));
        m_fx.server().on("GET", QStringLiteral("/api/v2/tags/tv-shows/Cozy Crimes"), [](const RecordedRequest &r) {
            const int page = r.queryValue("offset").toInt();
            // The tag route serves page 20 + offset, with more pages only for offset 0. Collection
            // page 20 says next, so the follow-up at pageIndex()+1 = 1 fetches page 21, which ends
            // the collection.
            return ScriptedAnswer::json(pageBody(20 + page, page < 1));
        });
        const auto series = store().getAllSeries();
        QTRY_VERIFY_WITH_TIMEOUT(!series->isLoading(), 15000);
        const auto collection = store().getSeriesByCollections("Cozy Crimes", "Cozy Crimes");
        QTRY_VERIFY_WITH_TIMEOUT(!collection->isLoading(), 15000);
        // The follow-up names the collection's list explicitly, so the page goes there and not to
        // the store's series rows.
        store().getSeriesByTag("Cozy Crimes", {.offset = collection->pageIndex() + 1, .list = collection});
        QTRY_VERIFY_WITH_TIMEOUT(!collection->isLoading(), 15000);
        QCOMPARE(idsOf(collection->rows()), idsOfPages({20, 21}));
        QVERIFY(!collection->hasMore());
        QCOMPARE(store().seriesRows(), series);
        QCOMPARE(idsOf(series->rows()), idsOfPages({0}));
        QVERIFY(!store().hasMoreSeries());
        // The series listing's page index stays at its first page, 0.
        QCOMPARE(store().seriesOffset(), 0);
    }

    // A category id that is not a whole number sends nothing and leaves the listing free.
    void aCategoryIdThatIsNotANumberSendsNothing()
    {
        // An id containing slashes and dots is not a whole number. No request may be sent for it,
        // and the list must not be left loading.
        const auto list = store().getMoviesByCategoryId("12/../../profile", {.isInitCall = true});
        // Waits for the fake server to settle before the request count is read, so no late request
        // slips past the check.
        QTRY_VERIFY_WITH_TIMEOUT(m_fx.allRequestsDone(), 15000);
        QVERIFY(!list->isLoading());
        QCOMPARE(m_fx.apiRequests().size(), 0);
        // An empty id on the genre store must likewise leave its list free at once, checked
        // without any wait.
        const auto genreList = m_fx.stores().get<MovieGenreProvider>().getMoviesByCategoryId("");
        QVERIFY(!genreList->isLoading());
    }

    void updateSerieDetailNotifies()
    {
        QSignalSpy changed(&store(), &Store::changed);
        // The notification is synchronous: it is counted without waiting.
        store().updateSerieDetail();
        QCOMPARE(changed.count(), 1);
    }

    void resetCastDataGivesNewEmptyLists()
    {
        MovieGenreProvider &genres = m_fx.stores().get<MovieGenreProvider>();
        const auto before = genres.castMovieRows();
        QSignalSpy changed(&genres, &Store::changed);
        // Replaces both cast lists with new empty ones and notifies once; the old pointer no
        // longer matches.
        genres.resetCastData();
        QCOMPARE(changed.count(), 1);
        QVERIFY(genres.castMovieRows() != before);
        QVERIFY(genres.castMovieRows()->isEmpty() && genres.castSeriesRows()->isEmpty());
        // Nothing to page on until a cast listing opens.
        genres.loadMoreGetMovieByCast("Maya Okafor");
        QVERIFY(!genres.castMovieRows()->isLoading());
    }
};

// The moc output included after it is needed because the Q_OBJECT class is declared in this source
// file.
TAVLION_TEST_MAIN(TestMovieProvider)
#include "tst_movie_provider.moc"
