/*
 * Tests the movie detail store against the fixture's scripted fake server: detail loads,
 * suggestions, bookmark changes and the director line. serveCatalogue installs handlers that share
 * one Catalogue state, so a bookmark POST or DELETE changes what later movie GETs report.
 * loadMovie loads a title and then clears the server log, so later assertions count only the
 * requests that follow. The tests watch the store's changed signal and the recorded requests. Held
 * or delayed answers let them decide the order in which replies arrive.
 */
#include "test_main.h"

#include "detail_fixture.h"

#include "provider/mov_details_provider.h"

#include <QtTest>

using namespace detailtest;

// The movie page's store against the fake API: detail and suggestion requests, which replies
// land, bookmark changes and the director line.
class TestMovieDetailStore : public QObject
{
    Q_OBJECT

    Fixture m_fx;

    // Not cached: each call reads from the fixture's current stores.
    MovDetailsProvider &store() { return m_fx.stores().get<MovDetailsProvider>(); }

    // Movie details whose bookmark state follows the bookmark routes: bookmark 42 of the
    // member exists while `bookmarked` is true.
    struct Catalogue
    {
        // Set by the POST handler and cleared by the DELETE handler. While it is true, movie
        // answers report is_bookmark 1 and bookmark_id 42; otherwise they report 0 and no
        // bookmark_id.
        bool bookmarked = false;
        // Applies to every movie answer served after it is set, which lets a test keep a reload in
        // flight.
        int movieDelayMs = 0;
    };

    // Returns the state the handlers capture, so a test can change it between calls and the next
    // answer follows.
    std::shared_ptr<Catalogue> serveCatalogue()
    {
        auto state = std::make_shared<Catalogue>();
        m_fx.server().onPrefix("GET", QStringLiteral("/api/movies/"), [state](const RecordedRequest &r) {
            // The id comes from the last path segment, for example "/api/movies/12" gives 12. A
            // segment that is not a number gives 0.
            const qint64 id = r.path.section(QLatin1Char('/'), -1).toLongLong();
            QJsonObject data{{"id", id}, {"title", QStringLiteral("Movie %1").arg(id)}, {"type", "movie"},
                             {"is_bookmark", state->bookmarked ? 1 : 0}};
            if (state->bookmarked)
                data.insert("bookmark_id", 42);
            ScriptedAnswer a = ScriptedAnswer::json(compact({{"success", true}, {"data", data}}));
            a.delayMs = state->movieDelayMs;
            return a;
        });
        // Series answers carry no shared state and always report is_bookmark 1.
        m_fx.server().onPrefix("GET", QStringLiteral("/api/tv-shows/"), [](const RecordedRequest &r) {
            const qint64 id = r.path.section(QLatin1Char('/'), -1).toLongLong();
            return ScriptedAnswer::json(compact({{"success", true},
                                                 {"data", QJsonObject{{"id", id}, {"title", "A Series"}, {"is_bookmark", 1}}}}));
        });
        m_fx.server().on("POST", QStringLiteral("/api/bookmark"), [state](const RecordedRequest &) {
            state->bookmarked = true;
            return ScriptedAnswer::json(R"({"success":true,"data":{"id":42},"message":"Added"})");
        });
        m_fx.server().onPrefix("DELETE", QStringLiteral("/api/bookmark/"), [state](const RecordedRequest &) {
            state->bookmarked = false;
            return ScriptedAnswer::json(R"({"success":true,"data":{"id":42},"message":"Removed"})");
        });
        return state;
    }

    // Loads movie `id` through the store and waits for it.
    void loadMovie(const QString &id)
    {
        // The spy is attached before the request so this load's signal is counted.
        QSignalSpy changed(&store(), &Store::changed);
        store().getMovieDetail(id);
        QTRY_COMPARE_WITH_TIMEOUT(changed.count(), 1, 15000);
        QCOMPARE(store().movieDetail()->data->id, id.toLongLong());
        // From here on, m_fx.apiRequests() holds only later requests. bookmarkChange relies on
        // this when it expects exactly the change and the reload.
        m_fx.server().clearLog();
    }

    // A movie held without asking the server.
    static MovieDetailModel heldMovie(qint64 id)
    {
        // Built locally: no request is sent and no device read happens.
        MovieDetailModel detail;
        detail.success = true;
        detail.data = MovieInfo();
        detail.data->id = id;
        return detail;
    }

private Q_SLOTS:
    void init() { m_fx.reset(); }

    // The member opens one movie, goes back and opens another before the first answer came:
    // the first answer, arriving first, is for an id no longer asked for and must not show.
    void replyForAnEarlierMovieArrivingFirstIsDropped()
    {
        // Every movie answer is held until the test releases it, so the test decides which reply
        // arrives first.
        m_fx.server().onPrefix("GET", QStringLiteral("/api/movies/"), [](const RecordedRequest &r) {
            const qint64 id = r.path.section(QLatin1Char('/'), -1).toLongLong();
            ScriptedAnswer a = ScriptedAnswer::json(
                compact({{"success", true}, {"data", QJsonObject{{"id", id}, {"title", QStringLiteral("Movie %1").arg(id)}}}}));
            a.hold = true;
            return a;
        });
        QSignalSpy changed(&store(), &Store::changed);
        store().getMovieDetail("12");
        store().getMovieDetail("13");
        // Both requests must reach the server, so asking for 13 did not stop the request for 12
        // from being sent.
        QTRY_COMPARE_WITH_TIMEOUT(m_fx.server().heldCount(), 2, 15000);
        // Counts the ApiService children under the network access manager. When the count drops
        // from 2 to 1, the reply for 12 has been handled.
        const auto inFlight = [this] {
            return int(m_fx.stores().networkAccessManager().findChildren<ApiService *>().size());
        };

        // Releases only the answer for 12; exactly one matches.
        QCOMPARE(m_fx.server().releaseHeld([](const RecordedRequest &r) { return r.path.endsWith(QLatin1String("/12")); }), 1);
        QTRY_COMPARE_WITH_TIMEOUT(inFlight(), 1, 15000);
        // The last id asked for is 13, so the reply for 12 is dropped: nothing is stored and no
        // signal fires.
        QVERIFY(!store().movieDetail());
        QCOMPARE(changed.count(), 0);

        // The remaining held answer, for 13, is released and applied.
        QCOMPARE(m_fx.server().releaseHeld(), 1);
        QTRY_COMPARE_WITH_TIMEOUT(changed.count(), 1, 15000);
        QCOMPARE(store().movieDetail()->data->id, std::optional<qint64>(13));
    }

    // Each request carries exactly its fields; the device is read by the first detail request
    // only, never by the suggestions.
    void requestFieldsAndDeviceReads()
    {
        // The test checks its reads() count against each store call while this object lives.
        CountedDevice device;
        serveCatalogue();
        m_fx.server().onPrefix("GET", QStringLiteral("/api/you-may-also-like/movies/"), [](const RecordedRequest &) {
            return ScriptedAnswer::json(R"({"data":[]})");
        });
        // With this preference set, suggestion requests send is_adult=true, as checked below.
        SharedPreferencesUtil::instance().setValue(QStringLiteral("lugi"), true);

        store().getMoviesYouMayLike("12");
        // A suggestion request does not read the device.
        QCOMPARE(device.reads(), 0);
        store().getMovieDetail("12");
        // The first detail request reads the device once; the second one reuses what was read, so
        // the count stays 1.
        QCOMPARE(device.reads(), 1);
        store().getMovieDetail("13");
        QCOMPARE(device.reads(), 1);
        // Three requests in all: one for suggestions and two for details.
        QTRY_COMPARE_WITH_TIMEOUT(m_fx.apiRequests().size(), 3, 15000);

        for (const RecordedRequest &r : m_fx.apiRequests()) {
            QVERIFY2(Fixture::validKey(r), qPrintable(r.path));
            if (r.path.startsWith(QLatin1String("/api/you-may-also-like/"))) {
                QCOMPARE(r.path, QStringLiteral("/api/you-may-also-like/movies/12"));
                // The key list is compared in order, so the order of the query fields matters as
                // well as their presence.
                QCOMPARE(r.queryKeys(), (QStringList{"is_adult", "s_key", "device_os"}));
                QCOMPARE(r.queryValue("is_adult"), QStringLiteral("true"));
                QCOMPARE(r.queryValue("device_os"), QStringLiteral("window"));
            } else {
                QVERIFY(r.path == QLatin1String("/api/movies/12") || r.path == QLatin1String("/api/movies/13"));
                // Detail requests carry the device fields and no is_adult.
                QCOMPARE(r.queryKeys(), (QStringList{"s_key", "device_os", "device_name", "device_id"}));
                QCOMPARE(r.queryValue("device_name"), QStringLiteral("Den PC"));
                QCOMPARE(r.queryValue("device_id"), QStringLiteral("dev-1"));
            }
        }
        QCOMPARE(store().deviceId(), QStringLiteral("dev-1"));

        // The page's own device read happens whatever the fields hold.
        store().getDevicesData();
        // The count reaching 2 and deviceId changing to the new value show that this call reads
        // the device again instead of reusing the held id.
        QCOMPARE(device.reads(), 2);
        QCOMPARE(store().deviceId(), QStringLiteral("dev-2"));
    }

    // Ids in paths are whole numbers, or nothing at all is sent.
    void idsMustBeWholeNumbers_data()
    {
        QTest::addColumn<QString>("id");
        // None of these is a plain run of digits. " 12" shows that spaces are not trimmed, and
        // "12/../3" that a value containing slashes is never put into a path.
        QTest::newRow("empty") << "";
        QTest::newRow("letters") << "12a";
        QTest::newRow("negative") << "-1";
        QTest::newRow("real") << "1.5";
        QTest::newRow("blank") << " 12";
        QTest::newRow("path") << "12/../3";
    }
    void idsMustBeWholeNumbers()
    {
        QFETCH(QString, id);
        CountedDevice device;
        // Both calls must refuse the id before any request is sent or the device is read.
        store().getMovieDetail(id);
        store().getMoviesYouMayLike(id);
        // Waiting for every request to finish means a request sent by mistake would already be
        // recorded before the count is checked.
        QTRY_VERIFY_WITH_TIMEOUT(m_fx.allRequestsDone(), 15000);
        QCOMPARE(m_fx.apiRequests().size(), 0);
        QCOMPARE(device.reads(), 0);
    }

    // A detail answer is kept whole; one without a movie is kept too, and says the load failed.
    // A request that brings no usable answer keeps what the store held and says so as well,
    // with the server's message when its answer had one.
    void detailAnswers_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<bool>("applied");
        QTest::addColumn<bool>("hasMovie");
        QTest::addColumn<bool>("failed");
        QTest::addColumn<QString>("message");
        // applied: the store keeps a detail model. hasMovie: that model has data. failed and
        // message: the store's failure flag and failure text.
        QTest::newRow("a movie") << 200 << QByteArray(R"({"success":true,"data":{"id":12,"title":"Twelve"},"premium_expired":false})")
                                 << true << true << false << "";
        // Status 201 and a missing success flag are both accepted.
        QTest::newRow("no success flag") << 201 << QByteArray(R"({"data":{"id":12}})") << true << true << false << "";
        // "success" is not read: an expired premium sends the movie with "success" false.
        QTest::newRow("success false") << 200 << QByteArray(R"({"success":false,"data":{"id":12},"message":"Not available"})")
                                       << true << true << false << "";
        // The model is kept with no movie, marked as failed, and the body's message is passed on.
        QTest::newRow("data missing") << 200 << QByteArray(R"({"success":true,"message":"Removed"})") << true << false << true
                                      << "Removed";
        QTest::newRow("data null") << 200 << QByteArray(R"({"success":true,"data":null})") << true << false << true << "";
        // An id sent as text makes the whole answer unusable: nothing is kept and a warning is
        // logged.
        QTest::newRow("a wrong kind") << 200 << QByteArray(R"({"success":true,"data":{"id":"12"}})") << false << false << true
                                      << "";
        QTest::newRow("not JSON") << 200 << QByteArray("<html>busy</html>") << false << false << true << "";
        QTest::newRow("server error") << 500 << QByteArray(R"({"success":true,"data":{"id":12}})") << false << false << true
                                      << "";
        // Even with an error status, the body's message is still reported.
        QTest::newRow("server error with a message") << 503 << QByteArray(R"({"message":"Down for repairs"})") << false
                                                     << false << true << "Down for repairs";
        // Without a message in the body, the failure text stays empty.
        QTest::newRow("not found") << 404 << QByteArray(R"({"success":false})") << false << false << true << "";
    }
    void detailAnswers()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(bool, applied);
        QFETCH(bool, hasMovie);
        QFETCH(bool, failed);
        QFETCH(QString, message);

        m_fx.server().on("GET", QStringLiteral("/api/movies/12"), ScriptedAnswer::json(body, status));
        // Clears any held detail so that has_value() below reflects only this answer.
        store().updateMovieDetail(std::nullopt);
        QSignalSpy changed(&store(), &Store::changed);
        // Rejected answers log a warning matching "a movie detail". ignoreMessage also makes the
        // test fail if that warning does not appear.
        if (!applied)
            QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("a movie detail")));
        store().getMovieDetail("12");
        // Exactly one changed signal fires even when the answer is rejected, so the page can show
        // the failure.
        QTRY_COMPARE_WITH_TIMEOUT(changed.count(), 1, 15000);
        QCOMPARE(store().movieDetail().has_value(), applied);
        if (applied)
            QCOMPARE(store().movieDetail()->data.has_value(), hasMovie);
        QCOMPARE(store().detailLoadFailed(), failed);
        QCOMPARE(store().detailFailureMessage(), message);
        // The last id asked for is recorded whatever the answer was.
        QCOMPARE(store().detailAskedId(), QStringLiteral("12"));

        // Opening the page again starts from its loading state.
        store().updateMovieDetail(std::nullopt);
        QVERIFY(!store().detailLoadFailed());
        QVERIFY(store().detailFailureMessage().isEmpty());
    }

    // A failed reload leaves the movie shown in place; the next answer clears the failure.
    void failedReloadKeepsTheMovie()
    {
        m_fx.server().on("GET", QStringLiteral("/api/movies/12"),
                         ScriptedAnswer::json(R"({"success":true,"data":{"id":12,"title":"Twelve"}})"));
        store().updateMovieDetail(std::nullopt);
        store().getMovieDetail("12");
        QTRY_VERIFY_WITH_TIMEOUT(store().movieDetail().has_value(), 15000);
        // The 502 is rejected with a warning, and the title stored from the earlier answer must
        // stay.
        m_fx.server().on("GET", QStringLiteral("/api/movies/12"), ScriptedAnswer::json(R"({})", 502));
        QSignalSpy changed(&store(), &Store::changed);
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("a movie detail")));
        store().getMovieDetail("12");
        QTRY_COMPARE_WITH_TIMEOUT(changed.count(), 1, 15000);
        QVERIFY(store().detailLoadFailed());
        QCOMPARE(store().movieDetail()->data->title, QStringLiteral("Twelve"));
        m_fx.server().on("GET", QStringLiteral("/api/movies/12"),
                         ScriptedAnswer::json(R"({"success":true,"data":{"id":12,"title":"Twelve again"}})"));
        store().getMovieDetail("12");
        // The successful answer is applied and clears the failure flag.
        QTRY_COMPARE_WITH_TIMEOUT(changed.count(), 2, 15000);
        QVERIFY(!store().detailLoadFailed());
    }

    // Only the reply for the id asked for last lands, and never one older than a reply
    // already applied.
    void staleRepliesAreDropped_data()
    {
        QTest::addColumn<bool>("suggestions");
        // The second id to ask for: 6 is a different title, 5 repeats the first.
        QTest::addColumn<QString>("second");
        QTest::newRow("detail of another movie") << false << "6";
        QTest::newRow("detail of the same movie, older") << false << "5";
        QTest::newRow("suggestions of another movie") << true << "6";
        QTest::newRow("suggestions of the same movie, older") << true << "5";
    }
    void staleRepliesAreDropped()
    {
        QFETCH(bool, suggestions);
        QFETCH(QString, second);

        // The first request of each kind is answered late, and names what it answered.
        auto asked = std::make_shared<int>(0);
        // Numbers each request as it arrives. The first is answered 2500 ms late, so the second
        // request's answer lands first, and each title names which request it answered.
        auto handler = [asked](const RecordedRequest &r) {
            const int n = ++*asked;
            const QString id = r.path.section(QLatin1Char('/'), -1);
            const QJsonObject item{{"id", id.toLongLong()}, {"title", QStringLiteral("answer %1").arg(n)}};
            ScriptedAnswer a = ScriptedAnswer::json(
                r.path.contains(QLatin1String("like")) ? compact({{"data", QJsonArray{item}}}) : compact({{"data", item}}));
            a.delayMs = n == 1 ? 2500 : 0;
            return a;
        };
        m_fx.server().onPrefix("GET", QStringLiteral("/api/movies/"), handler);
        m_fx.server().onPrefix("GET", QStringLiteral("/api/you-may-also-like/movies/"), handler);

        QSignalSpy changed(&store(), &Store::changed);
        auto ask = [&](const QString &id) {
            if (suggestions)
                store().getMoviesYouMayLike(id);
            else
                store().getMovieDetail(id);
        };
        auto shown = [&]() -> QString {
            if (suggestions)
                return store().suggestedMovies().isEmpty() ? QString() : *store().suggestedMovies().constFirst().title;
            return store().movieDetail() ? *store().movieDetail()->data->title : QString();
        };
        ask("5");
        // Waiting here makes sure request 5 is counted first and is therefore the delayed one.
        QTRY_COMPARE_WITH_TIMEOUT(m_fx.apiRequests().size(), 1, 15000);
        ask(second);
        // The undelayed second answer lands first and is applied.
        QTRY_COMPARE_WITH_TIMEOUT(changed.count(), 1, 15000);
        QCOMPARE(shown(), QStringLiteral("answer 2"));
        // Once the late first reply has arrived, it must not replace what is shown. For a
        // different id it is stale; for the same id it is older than the reply already applied.
        QTRY_VERIFY_WITH_TIMEOUT(m_fx.apiRequests().size() == 2 && m_fx.allRequestsDone(), 15000);
        QCOMPARE(changed.count(), 1);
        QCOMPARE(shown(), QStringLiteral("answer 2"));
    }

    // Suggestions replace the list whole; an answer without a list leaves it.
    void suggestions_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QStringList>("titles");
        QTest::newRow("replaced") << QByteArray(R"({"data":[{"id":2,"title":"Two"},{"id":3,"title":"Three"}]})") << QStringList{"Two", "Three"};
        QTest::newRow("emptied") << QByteArray(R"({"data":[]})") << QStringList{};
        QTest::newRow("data null") << QByteArray(R"({"data":null})") << QStringList{"Kept"};
        QTest::newRow("data missing") << QByteArray(R"({"success":false})") << QStringList{"Kept"};
        QTest::newRow("data an object") << QByteArray(R"({"data":{"id":2}})") << QStringList{"Kept"};
        // The list is rejected whole rather than filtered, so "Kept" stays.
        QTest::newRow("an item of the wrong kind") << QByteArray(R"({"data":[{"id":2},{"id":3,"year":2020}]})") << QStringList{"Kept"};
    }
    void suggestions()
    {
        QFETCH(QByteArray, body);
        QFETCH(QStringList, titles);
        // Seeds the list with one "Kept" title. The shared bytes let the row's body be served to
        // the second request.
        auto answer = std::make_shared<QByteArray>(R"({"data":[{"id":1,"title":"Kept"}]})");
        m_fx.server().on("GET", QStringLiteral("/api/you-may-also-like/movies/12"),
                         [answer](const RecordedRequest &) { return ScriptedAnswer::json(*answer); });
        QSignalSpy changed(&store(), &Store::changed);
        store().getMoviesYouMayLike("12");
        QTRY_COMPARE_WITH_TIMEOUT(changed.count(), 1, 15000);

        *answer = body;
        store().getMoviesYouMayLike("12");
        QTRY_VERIFY_WITH_TIMEOUT(m_fx.apiRequests().size() == 2 && m_fx.allRequestsDone(), 15000);
        QStringList held;
        for (const MovieInfo &m : store().suggestedMovies())
            held << m.title.value_or(QString());
        QCOMPARE(held, titles);
        // A rejected answer fires no signal, so the count stays at the seed's 1.
        QCOMPARE(changed.count(), titles == QStringList{"Kept"} ? 1 : 2);
    }

    // A bookmark change: DELETE of the bookmark for 1, POST otherwise, then the title reloaded.
    void bookmarkChange_data()
    {
        // isBookmark and bookmarkId are passed to bookMark; bookmarkId forms the DELETE path.
        QTest::addColumn<int>("isBookmark");
        QTest::addColumn<qint64>("bookmarkId");
        QTest::addColumn<QString>("postType");
        QTest::addColumn<QString>("change");
        QTest::addColumn<QString>("reload");
        QTest::newRow("delete bookmark 42") << 1 << qint64(42) << "movie" << "DELETE /api/bookmark/42" << "GET /api/movies/12";
        QTest::newRow("add") << 0 << qint64(0) << "movie" << "POST /api/bookmark" << "GET /api/movies/12";
        // Only a value of exactly 1 deletes; 2 sends a POST.
        QTest::newRow("any other value adds") << 2 << qint64(42) << "movie" << "POST /api/bookmark" << "GET /api/movies/12";
        QTest::newRow("a series, added") << 0 << qint64(0) << "tv-show" << "POST /api/bookmark" << "GET /api/tv-shows/12";
        QTest::newRow("a series, deleted") << 1 << qint64(7) << "tv-show" << "DELETE /api/bookmark/7" << "GET /api/tv-shows/12";
    }
    void bookmarkChange()
    {
        QFETCH(int, isBookmark);
        QFETCH(qint64, bookmarkId);
        QFETCH(QString, postType);
        QFETCH(QString, change);
        QFETCH(QString, reload);

        const auto catalogue = serveCatalogue();
        // The server's bookmark state is set to match the flag the press passes.
        catalogue->bookmarked = isBookmark == 1;
        loadMovie("12");
        const bool series = postType == QLatin1String("tv-show");
        // Recorded so the series rows can show that the movie kept its value.
        const int bookmarkBefore = int(store().movieDetail()->data->isBookmark.value_or(-1));

        QSignalSpy changed(&store(), &Store::changed);
        // The title is marked pending as soon as the call returns, before any reply.
        store().bookMark("77", "12", postType, isBookmark, bookmarkId);
        QVERIFY(store().isBookmarkPending(postType, "12"));
        QTRY_VERIFY_WITH_TIMEOUT(m_fx.apiRequests().size() == 2 && m_fx.allRequestsDone(), 15000);
        // The change comes first and the reload second, and no other requests are sent.
        QCOMPARE(apiCalls(m_fx), (QStringList{change, reload}));
        QVERIFY(!store().isBookmarkPending(postType, "12"));

        const RecordedRequest sent = m_fx.apiRequests().at(0);
        QCOMPARE(sent.queryKeys(), QStringList{"s_key"});
        QVERIFY(Fixture::validKey(sent));
        // Only the first 16 bytes are compared, so a charset suffix is allowed.
        QCOMPARE(sent.header("Content-Type").left(16), QByteArray("application/json"));
        // The body holds exactly these three fields, with the ids as text.
        QCOMPARE(bodyOf(sent), (QJsonObject{{"member_id", "77"}, {"post_id", "12"}, {"post_type", postType}}));

        const RecordedRequest reloaded = m_fx.apiRequests().at(1);
        // A movie reload carries the device fields; a series reload carries only s_key.
        QCOMPARE(reloaded.queryKeys(), series ? QStringList{"s_key"}
                                              : (QStringList{"s_key", "device_os", "device_name", "device_id"}));
        if (series) {
            // The series is fetched and not kept: the movie page keeps its movie.
            QCOMPARE(changed.count(), 0);
            QCOMPARE(int(store().movieDetail()->data->isBookmark.value_or(-1)), bookmarkBefore);
        } else {
            QCOMPARE(changed.count(), 1);
            // A flag of 1 makes the server delete the bookmark, so the reload shows 0 and no
            // bookmark_id. Any other flag adds one, so the reload shows 1 with bookmark_id 42.
            QCOMPARE(int(store().movieDetail()->data->isBookmark.value_or(-1)), isBookmark == 1 ? 0 : 1);
            QCOMPARE(store().movieDetail()->data->bookmarkId.has_value(), isBookmark != 1);
        }
    }

    // No bookmark request without a movie shown or a signed-in member's id, nor for a title
    // id that is not a whole number.
    void bookmarkNotSent_data()
    {
        QTest::addColumn<int>("held"); // 0: no detail, 1: a detail without a movie, 2: a movie
        QTest::addColumn<QString>("memberId");
        QTest::addColumn<QString>("postId");
        QTest::newRow("no detail") << 0 << "77" << "12";
        QTest::newRow("a detail without a movie") << 1 << "77" << "12";
        QTest::newRow("no member") << 2 << "" << "12";
        QTest::newRow("member id not a number") << 2 << "guest" << "12";
        QTest::newRow("no title id") << 2 << "77" << "";
        QTest::newRow("title id not a number") << 2 << "77" << "12/../3";
    }
    void bookmarkNotSent()
    {
        QFETCH(int, held);
        QFETCH(QString, memberId);
        QFETCH(QString, postId);
        serveCatalogue();
        // A detail whose success is false and whose data is empty.
        if (held == 1)
            store().updateMovieDetail(MovieDetailModel{.success = false, .data = {}, .message = {}, .premiumExpired = {}});
        else if (held == 2)
            store().updateMovieDetail(heldMovie(12));
        // Both the delete path and the add path must send nothing.
        for (int isBookmark : {0, 1})
            store().bookMark(memberId, postId, "movie", isBookmark, 42);
        QTRY_VERIFY_WITH_TIMEOUT(m_fx.allRequestsDone(), 15000);
        QCOMPARE(m_fx.apiRequests().size(), 0);
    }

    // A second press while the first change, or the reload after it, is on its way sends
    // nothing; once the reloaded movie has landed the next press goes out.
    void bookmarkWhileOneIsOnItsWay()
    {
        const auto catalogue = serveCatalogue();
        loadMovie("12");
        // Delays the reload so a third press can be made while it is on its way.
        catalogue->movieDelayMs = 2500;

        store().bookMark("77", "12", "movie", 0, 0);
        // Pressed while the first POST is on its way, so nothing is sent.
        store().bookMark("77", "12", "movie", 0, 0);
        QTRY_COMPARE_WITH_TIMEOUT(m_fx.server().count("GET", "/api/movies/12"), 1, 15000);
        store().bookMark("77", "12", "movie", 0, 0); // the reload is still on its way
        QVERIFY(store().isBookmarkPending("movie", "12"));

        // Another title is not held up by this one.
        store().bookMark("77", "13", "tv-show", 0, 0);
        // The press for title 13 goes out, so there are two POSTs, one for each title.
        QTRY_COMPARE_WITH_TIMEOUT(m_fx.server().count("POST", "/api/bookmark"), 2, 15000);

        QTRY_VERIFY_WITH_TIMEOUT(m_fx.allRequestsDone(), 15000);
        // Still two once everything is done: the press made during the reload sent nothing.
        QCOMPARE(m_fx.server().count("POST", "/api/bookmark"), 2);
        QVERIFY(!store().isBookmarkPending("movie", "12"));
        // The reloaded movie shows the added bookmark.
        QCOMPARE(store().movieDetail()->data->isBookmark.value_or(-1), qint64(1));

        catalogue->movieDelayMs = 0;
        // With no delay and the movie landed, the delete goes out.
        store().bookMark("77", "12", "movie", 1, 42);
        QTRY_COMPARE_WITH_TIMEOUT(m_fx.server().count("DELETE", "/api/bookmark/42"), 1, 15000);
    }

    // A change that fails reloads nothing and frees the title for the next press.
    void failedBookmarkChange()
    {
        serveCatalogue();
        loadMovie("12");
        // Replaces the catalogue's POST handler with one that fails.
        m_fx.server().on("POST", QStringLiteral("/api/bookmark"), ScriptedAnswer::json(R"({"message":"Try later"})", 500));
        QSignalSpy changed(&store(), &Store::changed);
        store().bookMark("77", "12", "movie", 0, 0);
        // Only the POST is sent; the failure triggers no reload.
        QTRY_VERIFY_WITH_TIMEOUT(m_fx.apiRequests().size() == 1 && m_fx.allRequestsDone(), 15000);
        QCOMPARE(changed.count(), 0);
        QVERIFY(!store().isBookmarkPending("movie", "12"));

        store().bookMark("77", "12", "movie", 0, 0);
        QTRY_COMPARE_WITH_TIMEOUT(m_fx.server().count("POST", "/api/bookmark"), 2, 15000);
        // The title was freed, so the second press sends another POST.
        QCOMPARE(apiCalls(m_fx), (QStringList{"POST /api/bookmark", "POST /api/bookmark"}));
    }

    // Each row's JSON is parsed into the model directly; an empty row means no detail is held.
    void directorList_data()
    {
        QTest::addColumn<QByteArray>("detail"); // empty: no detail held
        QTest::addColumn<bool>("isNull");
        QTest::addColumn<QString>("line");
        // Names are joined with ", ".
        QTest::newRow("two names") << QByteArray(R"({"data":{"id":1,"directors":["Ada Stone","Ben Ruiz"]}})") << false << "Ada Stone, Ben Ruiz";
        QTest::newRow("one name") << QByteArray(R"({"data":{"id":1,"directors":["Ada Stone"]}})") << false << "Ada Stone";
        QTest::newRow("none") << QByteArray(R"({"data":{"id":1,"directors":[]}})") << false << "";
        // A missing or empty list gives an empty line, not nullopt.
        QTest::newRow("absent") << QByteArray(R"({"data":{"id":1}})") << false << "";
        // A detail without a movie, like no detail at all, gives nullopt.
        QTest::newRow("no movie") << QByteArray(R"({"success":false})") << true << "";
        QTest::newRow("no detail") << QByteArray() << true << "";
    }
    void directorList()
    {
        QFETCH(QByteArray, detail);
        QFETCH(bool, isNull);
        QFETCH(QString, line);
        store().updateMovieDetail(detail.isEmpty() ? std::nullopt : std::optional(MovieDetailModel::fromJson(detail)));
        const std::optional<QString> directors = store().getDirectorList();
        QCOMPARE(!directors.has_value(), isNull);
        if (directors)
            QCOMPARE(*directors, line);
    }

    // Every update emits changed, including clearing the detail.
    void updateMovieDetailNotifies()
    {
        QSignalSpy changed(&store(), &Store::changed);
        store().updateMovieDetail(heldMovie(3));
        store().updateMovieDetail(std::nullopt);
        QCOMPARE(changed.count(), 2);
        QVERIFY(!store().movieDetail());
        // After a reset the device OS is "window" and the lugi preference reads false.
        QCOMPARE(store().deviceOs(), QStringLiteral("window"));
        QVERIFY(!store().getLugi());
    }
};

TAVLION_TEST_MAIN(TestMovieDetailStore)
#include "tst_movie_detail_store.moc"
