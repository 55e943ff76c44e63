/*
 * Runs each request-sending operation of the movie, genre and live stores against a fixture server
 * and checks the one request it records: method, decoded path, the exact order of query fields,
 * the values the case fixes, and the fixture's key check. The operations() table drives the
 * data-driven test, and its rows are handed to QTest as pointers into that static table. The other
 * tests reuse the same stores to check the watch bodies, how the stored "lugi" value turns into
 * is_adult, that request keys never repeat, that nothing goes out without "tlLoginCred", and when
 * the device fields get filled. Before each test, init resets the fixture and then adds catch-all
 * answers for GET and POST under /api/.
 */
#include "test_main.h"

#include "stores_fixture.h"

#include "platform/device_info.h"
#include "provider/live_tv_provider.h"
#include "provider/movie_genre_provider.h"
#include "provider/movie_provider.h"

#include <QSet>
#include <QtTest>

using namespace storetest;

namespace {

using Operation = std::function<void(AppStores &)>;

// Shorthands the case lambdas use to reach each provider through the stores.
MovieProvider &movies(AppStores &s) { return s.get<MovieProvider>(); }
MovieGenreProvider &genres(AppStores &s) { return s.get<MovieGenreProvider>(); }
LiveTvProvider &live(AppStores &s) { return s.get<LiveTvProvider>(); }

// One table row. name becomes the QTest row tag and call triggers the request. keys is the full
// ordered list of query field names. values holds only the fields whose value is checked, so a
// field listed in keys but not in values (s_key, for one) is checked only for being present.
struct OperationCase
{
    const char *name;
    Operation call;
    QByteArray method;
    QString path; // decoded, below /api
    QStringList keys;
    QList<QPair<QString, QString>> values; // the fields whose value the case fixes
};

// Shared field lists. They are compared as whole QStringLists, so their order is part of what the
// test expects. kAllTitles adds device_os after s_key for the two full listings. kSearch places
// keyword between is_adult and s_key.
const QStringList kTitles{"offset", "is_adult", "s_key"};
const QStringList kAllTitles{"offset", "is_adult", "s_key", "device_os"};
const QStringList kSearch{"offset", "is_adult", "keyword", "s_key"};
const QStringList kLiveDevice{"s_key", "link_type", "device_os", "device_name", "device_id"};
// The first page with the adult flag off, which is what an unset "lugi" value sends (see the
// "absent" row further down).
const QList<QPair<QString, QString>> kPage0{{"offset", "0"}, {"is_adult", "false"}};
// Live requests carry link_type and device_os but no adult flag.
const QList<QPair<QString, QString>> kLive{{"link_type", "drm"}, {"device_os", "window"}};

// Every operation of the catalogue, genre and live stores that sends a request.
const QList<OperationCase> &operations()
{
    // Static so that the row pointers stored by addOperationRows stay valid for the whole run.
    // Paths are compared decoded, so "Time Travel" keeps its space. The search cases expect the
    // keyword lower-cased but otherwise untouched: "The Last HARBOR: Part 2" becomes "the last
    // harbor: part 2", and "  Moon & Sea  " keeps its outer spaces and the ampersand.
    static const QList<OperationCase> cases{
        {"getAllMovies", [](AppStores &s) { movies(s).getAllMovies(); }, "GET", "/v2/movies", kAllTitles,
         {{"offset", "0"}, {"is_adult", "false"}, {"device_os", "window"}}},
        {"getAllSeries", [](AppStores &s) { movies(s).getAllSeries(); }, "GET", "/v2/tv-shows", kAllTitles,
         {{"offset", "0"}, {"is_adult", "false"}, {"device_os", "window"}}},
        {"getMoviesByTag", [](AppStores &s) { movies(s).getMoviesByTag("Time Travel", {.isInitCall = true}); }, "GET",
         "/v2/tags/movies/Time Travel", kTitles, kPage0},
        {"getMoviesByCategoryId", [](AppStores &s) { movies(s).getMoviesByCategoryId("28", {.isInitCall = true}); },
         "GET", "/v2/movies-by-category/28", kTitles, kPage0},
        {"getSeriesByTag", [](AppStores &s) { movies(s).getSeriesByTag("Time Travel", {.isInitCall = true}); }, "GET",
         "/v2/tags/tv-shows/Time Travel", kTitles, kPage0},
        {"getSeriesByCategoryId", [](AppStores &s) { movies(s).getSeriesByCategoryId("35", {.isInitCall = true}); },
         "GET", "/v2/tv-shows-by-category/35", kTitles, kPage0},
        {"getMoviesByCollections", [](AppStores &s) { movies(s).getMoviesByCollections("Heist Nights", "Heist Nights"); }, "GET",
         "/v2/collections/movies/Heist Nights", kTitles, kPage0},
        {"getSeriesByCollections", [](AppStores &s) { movies(s).getSeriesByCollections("Heist Nights", "Heist Nights"); }, "GET",
         "/v2/collections/tv-shows/Heist Nights", kTitles, kPage0},
        {"searchMovies", [](AppStores &s) { movies(s).searchMovies("The Last HARBOR: Part 2", {.isInitCall = true}); },
         "GET", "/v2/movies", kSearch, {{"offset", "0"}, {"is_adult", "false"}, {"keyword", "the last harbor: part 2"}}},
        {"searchSeries", [](AppStores &s) { movies(s).searchSeries("Ünder Glass", {.isInitCall = true}); }, "GET",
         "/search/tv-shows", kSearch, {{"offset", "0"}, {"keyword", "ünder glass"}}},
        {"searchByJusKeyword", [](AppStores &s) { movies(s).searchByJusKeyword("  Moon & Sea  ", {.isInitCall = true}); },
         "GET", "/v2/search-desktop/", kSearch, {{"offset", "0"}, {"keyword", "  moon & sea  "}}},
        {"getCategories", [](AppStores &s) { movies(s).getCategories(); }, "GET", "/movie-categories", {"s_key"}, {}},
        {"getSeriesCategories", [](AppStores &s) { movies(s).getSeriesCategories(); }, "GET", "/tv-show-categories",
         {"s_key"}, {}},
        {"getAllTags", [](AppStores &s) { movies(s).getAllTags(); }, "GET", "/tags/", {"is_adult", "s_key"},
         {{"is_adult", "false"}}},
        {"getMovieCollections", [](AppStores &s) { movies(s).getMovieCollections(); }, "GET", "/collections/movies",
         {"is_adult", "s_key"}, {}},
        {"getSeriesCollections", [](AppStores &s) { movies(s).getSeriesCollections(); }, "GET",
         "/collections/tv-shows", {"is_adult", "s_key"}, {}},
        {"getHomeNewestMovies", [](AppStores &s) { movies(s).getHomeNewestMovies(); }, "GET", "/home-3",
         {"is_adult", "s_key", "device_os", "device_name", "device_id"},
         {{"device_os", "window"}, {"device_name", DeviceInfo::computerName()}, {"device_id", DeviceInfo::deviceId()}}},
        {"addWatchMovie", [](AppStores &s) { movies(s).addWatchMovie("4411"); }, "POST", "/watch/movies", {"s_key"}, {}},
        {"addWatchSeries", [](AppStores &s) { movies(s).addWatchSeries("9052"); }, "POST", "/watch/tv-shows",
         {"s_key"}, {}},
        {"genre getMoviesByTag", [](AppStores &s) { genres(s).getMoviesByTag("Feel Good"); }, "GET",
         "/v2/tags/movies/Feel Good", kTitles, kPage0},
        {"genre getMoviesByCategoryId", [](AppStores &s) { genres(s).getMoviesByCategoryId("18"); }, "GET",
         "/v2/movies-by-category/18", kTitles, kPage0},
        {"genre getSeriesByTag", [](AppStores &s) { genres(s).getSeriesByTag("Feel Good", {.isInitCall = true}); },
         "GET", "/v2/tags/tv-shows/Feel Good", kTitles, kPage0},
        {"genre getSeriesByCategoryId", [](AppStores &s) { genres(s).getSeriesByCategoryId("18", {.isInitCall = true}); },
         "GET", "/v2/tv-shows-by-category/18", kTitles, kPage0},
        {"getMoviesByCasts", [](AppStores &s) { genres(s).getMoviesByCasts("Maya Okafor", {.isInitCall = true}); },
         "GET", "/v2/casts/movies/Maya Okafor", kTitles, kPage0},
        {"getSeriesByCasts", [](AppStores &s) { genres(s).getSeriesByCasts("Maya Okafor", {.isInitCall = true}); },
         "GET", "/v2/casts/tv-shows/Maya Okafor", kTitles, kPage0},
        // The home strips send the device as it stands: nothing has read it yet.
        {"getLiveTvsListGroup", [](AppStores &s) { live(s).getLiveTvsListGroup(); }, "GET", "/live/group/list-two",
         kLiveDevice, {{"link_type", "drm"}, {"device_os", "window"}, {"device_name", ""}, {"device_id", ""}}},
        {"getLiveTvsListDashboard", [](AppStores &s) { live(s).getLiveTvsListDashboard(); }, "GET", "/live/dashboard",
         kLiveDevice, {{"link_type", "drm"}, {"device_os", "window"}, {"device_name", ""}, {"device_id", ""}}},
        {"getLiveTvDashApi", [](AppStores &s) { live(s).getLiveTvDashApi(); }, "GET", "/v2/live/group",
         {"s_key", "link_type", "device_os"}, kLive},
        {"getLiveByName", [](AppStores &s) { live(s).getLiveByName("Sports & Matches", "sport"); }, "GET",
         "/v2/live/all", {"offset", "type", "group", "s_key", "link_type", "device_os"},
         {{"offset", "0"}, {"type", "sport"}, {"group", "Sports & Matches"}, {"link_type", "drm"}, {"device_os", "window"}}},
        {"getLiveTvDetail", [](AppStores &s) { live(s).getLiveTvDetail("31", "channel"); }, "GET", "/live/31",
         {"type", "s_key", "link_type", "device_os", "device_name", "device_id"},
         {{"type", "channel"}, {"link_type", "drm"}, {"device_name", DeviceInfo::computerName()},
          {"device_id", DeviceInfo::deviceId()}}},
    };
    return cases;
}

} // namespace

// Lets a QTest data column hold a pointer to a table entry, so no std::function has to be copied
// into a QVariant.
Q_DECLARE_METATYPE(const OperationCase *)

// What every store request carries: its path, its fields in their order and their values,
// the adult switch, and a request key of its own.
class TestRequestFields : public QObject
{
    Q_OBJECT

    Fixture m_fx;

    // One prefix route per method, answering every /api/ request with a body that holds only a
    // success flag. The tests here judge the requests sent, not what the stores make of the
    // answers.
    void answerEverything()
    {
        // POST is needed because the watch reports use it.
        for (const QByteArray &method : {QByteArray("GET"), QByteArray("POST")}) {
            m_fx.server().onPrefix(method, QStringLiteral("/api/"), [](const RecordedRequest &) {
                return ScriptedAnswer::json(R"({"success":true})");
            });
        }
    }

    // The row tag is the case name, and the row value is the address of the entry in the static
    // table.
    static void addOperationRows()
    {
        QTest::addColumn<const OperationCase *>("operation");
        for (const OperationCase &c : operations())
            QTest::newRow(c.name) << &c;
    }

private Q_SLOTS:
    // Runs before every test function: the fixture is reset first, and the catch-all answers are
    // added after it.
    void init()
    {
        m_fx.reset();
        answerEverything();
    }

    void everyOperationSendsItsPathAndFields_data() { addOperationRows(); }
    // Triggers one operation and waits up to 15 s until exactly one /api request has been
    // recorded.
    void everyOperationSendsItsPathAndFields()
    {
        QFETCH(const OperationCase *, operation);
        operation->call(m_fx.stores());
        QTRY_COMPARE_WITH_TIMEOUT(m_fx.apiRequests().size(), 1, 15000);

        const RecordedRequest request = m_fx.apiRequests().constFirst();
        QCOMPARE(request.method, operation->method);
        // The recorded path carries no query, so it must equal "/api" plus the case path, e.g.
        // "/api/v2/tags/movies/Time Travel".
        QCOMPARE(request.path, QStringLiteral("/api") + operation->path);
        // An extra, missing or reordered query field fails here.
        QCOMPARE(request.queryKeys(), operation->keys);
        // Only the fixed pairs are compared. The s_key value differs per request and is left to
        // Fixture::validKey.
        for (const auto &[key, value] : operation->values)
            QCOMPARE(request.queryValue(key), value);
        QVERIFY(Fixture::validKey(request));
    }

    // Sends both watch reports and waits for both requests and for every request to finish. The
    // JSON bodies must each carry the stream id as a string, and the store must not emit changed.
    void watchReportsSendTheStreamIdInTheBody()
    {
        MovieProvider &store = movies(m_fx.stores());
        QSignalSpy changed(&store, &Store::changed);
        store.addWatchMovie("4411");
        store.addWatchSeries("9052");
        QTRY_COMPARE_WITH_TIMEOUT(m_fx.apiRequests().size(), 2, 15000);
        QTRY_VERIFY_WITH_TIMEOUT(m_fx.allRequestsDone(), 15000);
        // Bodies are keyed by path because the two requests may be recorded in either order.
        QHash<QString, QJsonObject> bodies;
        for (const RecordedRequest &r : m_fx.apiRequests())
            bodies.insert(r.path, QJsonDocument::fromJson(r.body).object());
        QCOMPARE(bodies.value("/api/watch/movies"), QJsonObject({{"stream_id", "4411"}}));
        QCOMPARE(bodies.value("/api/watch/tv-shows"), QJsonObject({{"stream_id", "9052"}}));
        QCOMPARE(changed.count(), 0);
    }

    // "is_adult" follows the stored switch at the moment the request is built; a stored value
    // that is not a flag sends nothing.
    void adultFlagFollowsTheStoredSwitch_data()
    {
        QTest::addColumn<QVariant>("stored");
        QTest::addColumn<QString>("sent"); // empty: nothing is sent
        // With nothing stored the flag goes out as "false". The text "true" and the number 1 are
        // not flags, so for those rows no request is sent at all (an empty expected value).
        QTest::newRow("absent") << QVariant() << "false";
        QTest::newRow("true") << QVariant(true) << "true";
        QTest::newRow("false") << QVariant(false) << "false";
        QTest::newRow("a text") << QVariant(QStringLiteral("true")) << "";
        QTest::newRow("a number") << QVariant(qint64(1)) << "";
    }
    void adultFlagFollowsTheStoredSwitch()
    {
        QFETCH(QVariant, stored);
        QFETCH(QString, sent);
        // The absent row stores nothing, so the preference stays unset.
        if (stored.isValid())
            SharedPreferencesUtil::instance().setValue(QStringLiteral("lugi"), stored);

        // Five operations that each send is_adult when they send anything.
        const QList<Operation> calls{
            [](AppStores &s) { movies(s).getAllMovies(); },
            [](AppStores &s) { movies(s).searchByJusKeyword("moon", {.isInitCall = true}); },
            [](AppStores &s) { movies(s).getAllTags(); },
            [](AppStores &s) { movies(s).getHomeNewestMovies(); },
            [](AppStores &s) { genres(s).getMoviesByCasts("Maya Okafor", {.isInitCall = true}); },
        };
        for (const Operation &call : calls)
            call(m_fx.stores());
        // This request goes out in every row, so the empty-expectation rows still have one request
        // to wait for.
        live(m_fx.stores()).getLiveTvDashApi(); // sends no adult flag, whatever is stored

        // Waits for the live request, then for every request to finish so any late store request
        // would show up, and then confirms that the live group request is the only one.
        if (sent.isEmpty()) {
            QTRY_COMPARE_WITH_TIMEOUT(m_fx.apiRequests().size(), 1, 15000);
            QTRY_VERIFY_WITH_TIMEOUT(m_fx.allRequestsDone(), 15000);
            QCOMPARE(m_fx.apiRequests().size(), 1);
            QCOMPARE(m_fx.apiRequests().constFirst().path, QStringLiteral("/api/v2/live/group"));
            QVERIFY(!movies(m_fx.stores()).movieRows()->isLoading()); // free for the next trigger
            return;
        }
        // Otherwise all five calls and the live request are awaited, and every request but the
        // live group must carry the expected value.
        QTRY_COMPARE_WITH_TIMEOUT(m_fx.apiRequests().size(), int(calls.size()) + 1, 15000);
        for (const RecordedRequest &r : m_fx.apiRequests()) {
            if (r.path == QLatin1String("/api/v2/live/group"))
                QVERIFY(!r.queryKeys().contains("is_adult"));
            else
                QCOMPARE(r.queryValue("is_adult"), sent);
        }
    }

    // Fires all 30 cases plus a second getAllMovies, awaits 31 requests within 20 s, and collects
    // their s_key values.
    void noTwoRequestsShareARequestKey()
    {
        for (const OperationCase &c : operations())
            c.call(m_fx.stores());
        movies(m_fx.stores()).getAllMovies(); // the same operation twice
        QTRY_COMPARE_WITH_TIMEOUT(m_fx.apiRequests().size(), int(operations().size()) + 1, 20000);
        QSet<QString> keys;
        for (const RecordedRequest &r : m_fx.apiRequests()) {
            QVERIFY(Fixture::validKey(r));
            keys.insert(r.queryValue("s_key"));
        }
        // A repeated key would collapse into one set entry and make the set smaller than the
        // request count.
        QCOMPARE(keys.size(), m_fx.apiRequests().size());
    }

    // Without a stored server key no request key can be made: nothing is sent, and the
    // listing asks again once a key is there.
    void withoutARequestKeyNothingIsSent()
    {
        // Removing this preference takes away the stored server key named in the comment above.
        SharedPreferencesUtil::instance().remove(QStringLiteral("tlLoginCred"));
        MovieProvider &store = movies(m_fx.stores());
        const auto list = store.getAllMovies();
        store.getCategories();
        live(m_fx.stores()).getLiveTvDetail("31", "channel");
        // The refused listing must not be left marked as loading.
        QVERIFY(!list->isLoading());
        // Three different operations, and none of them reaches the server.
        QTRY_VERIFY_WITH_TIMEOUT(m_fx.allRequestsDone(), 15000);
        QCOMPARE(m_fx.apiRequests().size(), 0);

        // Gives the movies listing a real page to answer with before the retry.
        m_fx.server().on("GET", QStringLiteral("/api/v2/movies"), ScriptedAnswer::json(pageBody(0, true)));
        // Bringing the preferences back restores the key, so the next attempt can be sent.
        m_fx.resetPreferences();
        store.loadMoreMovies(list);
        QTRY_VERIFY_WITH_TIMEOUT(!list->isLoading() && !list->isEmpty(), 15000);
        // The retry asks from offset 0, because the refused first attempt did not advance the
        // listing.
        QCOMPARE(m_fx.apiRequests().constFirst().queryValue("offset"), QStringLiteral("0"));
    }

    // The device is read by the operations that need it filled, once; the others send it as
    // it stands.
    void deviceFieldsAreReadWhereNeeded()
    {
        LiveTvProvider &store = live(m_fx.stores());
        // Both device fields start empty, so the first group request sends device_name empty.
        QVERIFY(store.deviceName().isEmpty() && store.deviceId().isEmpty());
        store.getLiveTvsListGroup();
        QTRY_COMPARE_WITH_TIMEOUT(m_fx.apiRequests().size(), 1, 15000);
        QCOMPARE(m_fx.apiRequests().at(0).queryValue("device_name"), QString());

        // getDevicesData fills both fields at once; they are compared right after, with no wait.
        store.getDevicesData();
        QCOMPARE(store.deviceName(), DeviceInfo::computerName());
        QCOMPARE(store.deviceId(), DeviceInfo::deviceId());
        QVERIFY(!store.deviceId().isEmpty());
        // The next dashboard request carries the values that were just filled.
        store.getLiveTvsListDashboard();
        QTRY_COMPARE_WITH_TIMEOUT(m_fx.apiRequests().size(), 2, 15000);
        QCOMPARE(m_fx.apiRequests().at(1).queryValue("device_name"), DeviceInfo::computerName());
        QCOMPARE(m_fx.apiRequests().at(1).queryValue("device_id"), DeviceInfo::deviceId());

        // The movie store keeps its own copy, read by its home request.
        MovieProvider &movieStore = movies(m_fx.stores());
        // The movie store's copy is still empty even though the live store has been filled.
        QVERIFY(movieStore.deviceId().isEmpty());
        movieStore.getHomeNewestMovies();
        // The home request fills the movie store's device id itself, before returning, and leaves
        // its OS field at "window".
        QCOMPARE(movieStore.deviceId(), DeviceInfo::deviceId());
        QCOMPARE(movieStore.deviceOs(), QStringLiteral("window"));
    }
};

TAVLION_TEST_MAIN(TestRequestFields)
#include "tst_request_fields.moc"
