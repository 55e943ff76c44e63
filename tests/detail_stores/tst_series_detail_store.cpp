/*
 * Tests SeriesDetailProvider against routes scripted on the fixture's fake server. It checks the
 * query fields and device reads of each request, which answers are kept or refused, that stale
 * replies are dropped, and when bookmark changes are sent. serveSeries shares one Service state
 * between the series GET and the bookmark POST and DELETE handlers. A bookmark change therefore
 * shows in the next series answer, and its delay can hold a reload in flight. Tests wait on the
 * fixture's request log and allRequestsDone instead of fixed sleeps. loadSeries clears that log,
 * so later assertions see only the requests that follow it.
 */
#include "test_main.h"

#include "detail_fixture.h"

#include "model/json_reader.h"
#include "provider/series_detail_provider.h"

#include <QtTest>

using namespace detailtest;

// The series pages' store against the fake API: the series, its suggestions, one episode with
// its subscription flag, and the member's bookmark of the series.
class TestSeriesDetailStore : public QObject
{
    Q_OBJECT

    Fixture m_fx;

    // The store instance held by the fixture until its next reset.
    SeriesDetailProvider &store() { return m_fx.stores().get<SeriesDetailProvider>(); }

    // State shared by the scripted handlers: bookmarked is set by POST and cleared by DELETE, and
    // seriesDelayMs delays only the series answers.
    struct Service
    {
        bool bookmarked = false;
        int seriesDelayMs = 0;
    };

    // The handlers capture the shared pointer, so the state lives as long as the routes; the
    // caller keeps it to change the flag or the delay between requests.
    std::shared_ptr<Service> serveSeries()
    {
        auto state = std::make_shared<Service>();
        m_fx.server().onPrefix("GET", QStringLiteral("/api/tv-shows/"), [state](const RecordedRequest &r) {
            // The id is the last path segment, e.g. "/api/tv-shows/5" gives 5; a non-numeric
            // segment gives 0.
            const qint64 id = r.path.section(QLatin1Char('/'), -1).toLongLong();
            // One season with id id * 10 + 1 (51 for id 5) holding one episode, 700.
            QJsonObject data{{"id", id},
                             {"title", QStringLiteral("Series %1").arg(id)},
                             {"is_bookmark", state->bookmarked ? 1 : 0},
                             {"seasons", QJsonArray{QJsonObject{{"id", id * 10 + 1}, {"season_number", 1},
                                                                {"episodes", QJsonArray{QJsonObject{{"id", 700}}}}}}}};
            // bookmark_id 42 appears only while bookmarked, the same id the POST answer returns.
            if (state->bookmarked)
                data.insert("bookmark_id", 42);
            ScriptedAnswer a = ScriptedAnswer::json(compact({{"success", true}, {"data", data}}));
            a.delayMs = state->seriesDelayMs;
            return a;
        });
        m_fx.server().on("POST", QStringLiteral("/api/bookmark"), [state](const RecordedRequest &) {
            state->bookmarked = true;
            return ScriptedAnswer::json(R"({"success":true,"data":{"id":42}})");
        });
        m_fx.server().onPrefix("DELETE", QStringLiteral("/api/bookmark/"), [state](const RecordedRequest &) {
            state->bookmarked = false;
            return ScriptedAnswer::json(R"({"success":true,"data":{"id":42}})");
        });
        return state;
    }

    // Waits for exactly one notification from the series load, then empties the request log so
    // later checks count only new requests.
    void loadSeries(const QString &id)
    {
        QSignalSpy changed(&store(), &Store::changed);
        store().getSeriesWithId(id);
        QTRY_COMPARE_WITH_TIMEOUT(changed.count(), 1, 15000);
        m_fx.server().clearLog();
    }

private Q_SLOTS:
    // Each test starts from a fresh fixture and mounts its own routes.
    void init() { m_fx.reset(); }

    // Suggestions never read the device; the first episode call reads it once, and the later
    // series and episode calls reuse that reading until getDevicesData reads again.
    void requestFieldsAndDeviceReads()
    {
        CountedDevice device;
        serveSeries();
        m_fx.server().onPrefix("GET", QStringLiteral("/api/tv-shows/episodes/"), [](const RecordedRequest &) {
            return ScriptedAnswer::json(R"({"data":{"id":700}})");
        });
        m_fx.server().onPrefix("GET", QStringLiteral("/api/you-may-also-like/tv-shows/"), [](const RecordedRequest &) {
            return ScriptedAnswer::json(R"({"data":[]})");
        });

        store().getSeriesYouMayLike("5");
        QCOMPARE(device.reads(), 0);
        store().getSeriesDetail("700");
        QCOMPARE(device.reads(), 1);
        store().getSeriesWithId("5");
        store().getSeriesDetail("701");
        QCOMPARE(device.reads(), 1);
        // Four requests in all: suggestions 5, episode 700, series 5, episode 701.
        QTRY_COMPARE_WITH_TIMEOUT(m_fx.apiRequests().size(), 4, 15000);

        // The query keys are compared in order, not as a set.
        const QStringList withDevice{"s_key", "device_os", "device_name", "device_id"};
        for (const RecordedRequest &r : m_fx.apiRequests()) {
            QVERIFY2(Fixture::validKey(r), qPrintable(r.path));
            if (r.path == QLatin1String("/api/you-may-also-like/tv-shows/5")) {
                // Suggestions carry is_adult "false" and the key and OS, but no device name or id.
                QCOMPARE(r.queryKeys(), (QStringList{"is_adult", "s_key", "device_os"}));
                QCOMPARE(r.queryValue("is_adult"), QStringLiteral("false"));
            } else {
                QVERIFY2(r.path == QLatin1String("/api/tv-shows/5") || r.path.startsWith(QLatin1String("/api/tv-shows/episodes/70")),
                         qPrintable(r.path));
                QCOMPARE(r.queryKeys(), withDevice);
                QCOMPARE(r.queryValue("device_id"), QStringLiteral("dev-1"));
            }
        }
        store().getDevicesData();
        QCOMPARE(device.reads(), 2);
    }

    // Empty, alphabetic, decimal and path-like ids; none may produce a request.
    void idsMustBeWholeNumbers_data()
    {
        QTest::addColumn<QString>("id");
        QTest::newRow("empty") << "";
        QTest::newRow("letters") << "abc";
        QTest::newRow("real") << "700.0";
        QTest::newRow("path") << "7/..";
    }
    void idsMustBeWholeNumbers()
    {
        QFETCH(QString, id);
        store().getSeriesWithId(id);
        store().getSeriesYouMayLike(id);
        store().getSeriesDetail(id);
        QTRY_VERIFY_WITH_TIMEOUT(m_fx.allRequestsDone(), 15000);
        // Zero logged requests after everything settles shows all three calls refused the id
        // locally.
        QCOMPARE(m_fx.apiRequests().size(), 0);
    }

    // An episode answer notifies twice: the episode first, then the subscription flag, which
    // is true when the answer does not say.
    void episodeAnswers_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<bool>("hasEpisode");
        QTest::addColumn<bool>("premiumExpired");
        QTest::addColumn<bool>("failed");
        // Columns: the episode is held, the final flag value, and whether the load counts as
        // failed; a missing or null flag becomes true.
        QTest::newRow("no premium_expired") << QByteArray(R"({"success":true,"data":{"id":700,"name":"Pilot"}})") << true << true << false;
        QTest::newRow("premium_expired null") << QByteArray(R"({"data":{"id":700},"premium_expired":null})") << true << true << false;
        QTest::newRow("premium_expired false") << QByteArray(R"({"data":{"id":700},"premium_expired":false})") << true << false << false;
        QTest::newRow("premium_expired true") << QByteArray(R"({"data":{"id":700},"premium_expired":true})") << true << true << false;
        // Without data there is no episode, the flag is still set (false here), and the load
        // counts as failed.
        QTest::newRow("no data") << QByteArray(R"({"success":true,"premium_expired":false})") << false << false << true;
        // "success" is not read: an expired premium sends the episode with "success" false.
        QTest::newRow("success false") << QByteArray(R"({"success":false,"data":{"id":700},"message":"Expired"})") << true << true << false;
    }
    void episodeAnswers()
    {
        QFETCH(QByteArray, body);
        QFETCH(bool, hasEpisode);
        QFETCH(bool, premiumExpired);
        QFETCH(bool, failed);

        m_fx.server().on("GET", QStringLiteral("/api/tv-shows/episodes/700"), ScriptedAnswer::json(body));
        // What the store held at each notification: episode present, flag present.
        QList<QPair<bool, bool>> seen;
        connect(&store(), &Store::changed, this, [&] {
            seen.append({store().episodeDetail().has_value(), store().premiumExpired().has_value()});
        });
        store().getSeriesDetail("700");
        // Exactly two notifications per answer, in the order checked below.
        QTRY_COMPARE_WITH_TIMEOUT(seen.size(), 2, 15000);
        // At the first notification the episode is set but the flag is not yet.
        QCOMPARE(seen.at(0), qMakePair(hasEpisode, false));
        QCOMPARE(seen.at(1), qMakePair(hasEpisode, true));
        QCOMPARE(*store().premiumExpired(), premiumExpired);
        QCOMPARE(store().episodeLoadFailed(), failed);
        if (hasEpisode)
            QCOMPARE(store().episodeDetail()->id, 700);

        // The season page clears the episode before opening the chooser; the flag stays.
        store().updateEpisodeData(std::nullopt);
        QVERIFY(!store().episodeLoadFailed());
        QCOMPARE(*store().premiumExpired(), premiumExpired);
        // Disconnecting stops the lambda, which captures locals by reference, from running after
        // this function returns.
        disconnect(&store(), &Store::changed, this, nullptr);
    }

    // An episode answer that cannot be used changes neither the episode nor the flag, and
    // counts as a failed load.
    void unusableEpisodeAnswers_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        // A wrong type in the episode, a text flag, a top-level array and a 503 status are all
        // refused.
        QTest::newRow("a wrong kind") << 200 << QByteArray(R"({"data":{"id":700,"episode_number":"1"}})");
        QTest::newRow("premium_expired a text") << 200 << QByteArray(R"({"data":{"id":700},"premium_expired":"no"})");
        QTest::newRow("not an object") << 200 << QByteArray(R"([1,2])");
        QTest::newRow("server error") << 503 << QByteArray(R"({"data":{"id":700}})");
    }
    void unusableEpisodeAnswers()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        // Presetting the flag to false makes it visible that a refused answer leaves it unchanged.
        store().updatePremium(false);
        m_fx.server().on("GET", QStringLiteral("/api/tv-shows/episodes/700"), ScriptedAnswer::json(body, status));
        QSignalSpy changed(&store(), &Store::changed);
        // A refused episode must log a warning matching "an episode"; QTest fails the row if that
        // warning never arrives.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("an episode")));
        store().getSeriesDetail("700");
        QTRY_VERIFY_WITH_TIMEOUT(m_fx.apiRequests().size() == 1 && m_fx.allRequestsDone(), 15000);
        // A refused answer still notifies once, so the page can show the failure.
        QCOMPARE(changed.count(), 1);
        QVERIFY(!store().episodeDetail());
        QCOMPARE(store().premiumExpired(), std::optional<bool>(false));
        QVERIFY(store().episodeLoadFailed());
        // Clearing the episode also resets the failed flag.
        store().updateEpisodeData(std::nullopt);
        QVERIFY(!store().episodeLoadFailed());
    }

    // The series answer is kept whole; one without a series is kept and says the load failed.
    // A request without a usable answer keeps what the store held and says the load failed.
    void seriesAnswers_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<bool>("applied");
        QTest::addColumn<bool>("failed");
        QTest::addColumn<QString>("message");
        QTest::newRow("a series") << 200 << QByteArray(R"({"success":true,"data":{"id":5,"seasons":[{"id":51,"episodes":[{"id":700}]}]}})") << true << false << "";
        // "success" false still keeps the series, and the load does not count as failed.
        QTest::newRow("success false") << 200 << QByteArray(R"({"success":false,"data":{"id":5},"message":"Gone"})") << true << false << "";
        // Without data the answer is kept but the load counts as failed, with an empty message.
        QTest::newRow("no data") << 200 << QByteArray(R"({"success":true})") << true << true << "";
        QTest::newRow("an episode of the wrong kind") << 200 << QByteArray(R"({"data":{"id":5,"seasons":[{"episodes":[{"id":"700"}]}]}})") << false << true << "";
        // Only the error answer with a message passes it through as the failure message.
        QTest::newRow("server error") << 500 << QByteArray(R"({"message":"Resting"})") << false << true << "Resting";
        QTest::newRow("not found") << 404 << QByteArray(R"({"success":false})") << false << true << "";
    }
    void seriesAnswers()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(bool, applied);
        QFETCH(bool, failed);
        QFETCH(QString, message);
        m_fx.server().on("GET", QStringLiteral("/api/tv-shows/5"), ScriptedAnswer::json(body, status));
        // Clearing first makes seriesDetail().has_value() reflect this answer alone.
        store().updateSerieDetail(std::nullopt);
        QSignalSpy changed(&store(), &Store::changed);
        // Only refused answers log the warning; expecting it on kept rows would fail them.
        if (!applied)
            QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("a series detail")));
        store().getSeriesWithId("5");
        QTRY_VERIFY_WITH_TIMEOUT(m_fx.apiRequests().size() == 1 && m_fx.allRequestsDone(), 15000);
        QCOMPARE(changed.count(), 1);
        QCOMPARE(store().seriesDetail().has_value(), applied);
        QCOMPARE(store().detailLoadFailed(), failed);
        QCOMPARE(store().detailFailureMessage(), message);
        store().updateSerieDetail(std::nullopt);
        QVERIFY(!store().detailLoadFailed());
    }

    // Only the reply for the id asked for last lands, and never one older than a reply
    // already applied.
    void staleRepliesAreDropped_data()
    {
        QTest::addColumn<int>("kind"); // 0: series, 1: suggestions, 2: episode
        QTest::addColumn<QString>("second");
        for (int kind : {0, 1, 2}) {
            const QByteArray name = QList<QByteArray>{"series", "suggestions", "episode"}.at(kind);
            QTest::newRow(name + " of another id") << kind << "6";
            QTest::newRow(name + " of the same id, older") << kind << "5";
        }
    }
    void staleRepliesAreDropped()
    {
        QFETCH(int, kind);
        QFETCH(QString, second);

        auto asked = std::make_shared<int>(0);
        // Numbers every request it answers; only the first is delayed by 2500 ms, so the second
        // request's answer arrives first.
        auto handler = [asked](const RecordedRequest &r) {
            const int n = ++*asked;
            const qint64 id = r.path.section(QLatin1Char('/'), -1).toLongLong();
            const QString name = QStringLiteral("answer %1").arg(n);
            QJsonObject body;
            // The path picks the answer's shape: "like" gives a suggestion list, "episodes" gives
            // an episode with its flag, and anything else gives a series.
            if (r.path.contains(QLatin1String("like")))
                body = {{"data", QJsonArray{QJsonObject{{"id", id}, {"title", name}}}}};
            else if (r.path.contains(QLatin1String("episodes")))
                body = {{"data", QJsonObject{{"id", id}, {"name", name}}}, {"premium_expired", false}};
            else
                body = {{"data", QJsonObject{{"id", id}, {"title", name}}}};
            ScriptedAnswer a = ScriptedAnswer::json(compact(body));
            a.delayMs = n == 1 ? 2500 : 0;
            return a;
        };
        m_fx.server().onPrefix("GET", QStringLiteral("/api/tv-shows/"), handler);
        m_fx.server().onPrefix("GET", QStringLiteral("/api/you-may-also-like/tv-shows/"), handler);

        auto ask = [&](const QString &id) {
            if (kind == 0)
                store().getSeriesWithId(id);
            else if (kind == 1)
                store().getSeriesYouMayLike(id);
            else
                store().getSeriesDetail(id);
        };
        auto shown = [&]() -> QString {
            if (kind == 0)
                return store().seriesDetail() ? *store().seriesDetail()->data->title : QString();
            if (kind == 1)
                return store().suggestedSeries().isEmpty() ? QString() : *store().suggestedSeries().constFirst().title;
            return store().episodeDetail() ? *store().episodeDetail()->name : QString();
        };
        // An episode answer notifies twice, and the others notify once.
        const int notificationsPerAnswer = kind == 2 ? 2 : 1;

        QSignalSpy changed(&store(), &Store::changed);
        ask("5");
        // The first request must be on the wire before the second is asked for, so the two are
        // really concurrent.
        QTRY_COMPARE_WITH_TIMEOUT(m_fx.apiRequests().size(), 1, 15000);
        ask(second);
        QTRY_COMPARE_WITH_TIMEOUT(changed.count(), notificationsPerAnswer, 15000);
        // The second answer lands first and is shown.
        QCOMPARE(shown(), QStringLiteral("answer 2"));
        QTRY_VERIFY_WITH_TIMEOUT(m_fx.apiRequests().size() == 2 && m_fx.allRequestsDone(), 15000);
        // After the delayed first answer also arrives, the count and the content are unchanged,
        // for both a different id and the same id.
        QCOMPARE(changed.count(), notificationsPerAnswer);
        QCOMPARE(shown(), QStringLiteral("answer 2"));
    }

    void suggestions_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QStringList>("titles");
        QTest::newRow("replaced") << QByteArray(R"({"data":[{"id":2,"title":"Two","type":"tv-show"}]})") << QStringList{"Two"};
        QTest::newRow("data null") << QByteArray(R"({"data":null})") << QStringList{"Kept"};
        QTest::newRow("not an object") << QByteArray(R"([{"id":2}])") << QStringList{"Kept"};
    }
    void suggestions()
    {
        QFETCH(QByteArray, body);
        QFETCH(QStringList, titles);
        // Preloads one suggestion titled "Kept" to show which answers replace the list and which
        // leave it.
        store().updateYouMakLikeSeries({JsonDocument::decode<MovieInfo>(R"({"id":1,"title":"Kept"})", "MovieInfo")});
        m_fx.server().on("GET", QStringLiteral("/api/you-may-also-like/tv-shows/5"), ScriptedAnswer::json(body));
        store().getSeriesYouMayLike("5");
        QTRY_VERIFY_WITH_TIMEOUT(m_fx.apiRequests().size() == 1 && m_fx.allRequestsDone(), 15000);
        QStringList held;
        for (const MovieInfo &m : store().suggestedSeries())
            held << m.title.value_or(QString());
        QCOMPARE(held, titles);
    }

    // A bookmark change of the series, then the series reloaded without being cleared first.
    void bookmarkChange_data()
    {
        QTest::addColumn<int>("isBookmark");
        QTest::addColumn<qint64>("bookmarkId");
        QTest::addColumn<QString>("change");
        // isBookmark 1 deletes by the given bookmark id; 0 and any other value add.
        QTest::newRow("delete bookmark 42") << 1 << qint64(42) << "DELETE /api/bookmark/42";
        QTest::newRow("add") << 0 << qint64(0) << "POST /api/bookmark";
        QTest::newRow("any other value adds") << -1 << qint64(42) << "POST /api/bookmark";
    }
    void bookmarkChange()
    {
        QFETCH(int, isBookmark);
        QFETCH(qint64, bookmarkId);
        QFETCH(QString, change);

        const auto service = serveSeries();
        // The service starts in the state the row claims, so the reload shows the flag flipped.
        service->bookmarked = isBookmark == 1;
        loadSeries("5");
        // Delaying the reload keeps the change pending long enough for the checks that follow.
        service->seriesDelayMs = 300;

        // What the page would draw at each notification.
        QList<std::optional<qint64>> seen;
        connect(&store(), &Store::changed, this, [&] {
            seen.append(store().seriesDetail() ? store().seriesDetail()->data->isBookmark : std::nullopt);
        });
        store().bookMark("77", "5", isBookmark, bookmarkId);
        // The change is marked pending as soon as it is asked for.
        QVERIFY(store().isBookmarkPending("5"));
        QTRY_VERIFY_WITH_TIMEOUT(m_fx.apiRequests().size() == 2 && m_fx.allRequestsDone(), 15000);
        disconnect(&store(), &Store::changed, this, nullptr);

        // The change is followed by one reload of the series, with no other requests.
        QCOMPARE(apiCalls(m_fx), (QStringList{change, "GET /api/tv-shows/5"}));
        const RecordedRequest sent = m_fx.apiRequests().at(0);
        // The change carries only the key in its query, and a JSON body with the member, the post
        // id and post_type "tv-show".
        QCOMPARE(sent.queryKeys(), QStringList{"s_key"});
        QVERIFY(Fixture::validKey(sent));
        QCOMPARE(bodyOf(sent), (QJsonObject{{"member_id", "77"}, {"post_id", "5"}, {"post_type", "tv-show"}}));
        QCOMPARE(m_fx.apiRequests().at(1).queryKeys(), (QStringList{"s_key", "device_os", "device_name", "device_id"}));

        // One notification, when the reloaded series replaced the shown one.
        QCOMPARE(seen, (QList<std::optional<qint64>>{isBookmark == 1 ? 0 : 1}));
        // The pending mark is cleared once the reload has landed.
        QVERIFY(!store().isBookmarkPending("5"));
    }

    void bookmarkNotSent_data()
    {
        // 0 holds no series, 1 holds an answer with success false and no data, and 2 holds series
        // 5.
        QTest::addColumn<int>("held"); // 0: no series, 1: an answer without a series, 2: a series
        QTest::addColumn<QString>("memberId");
        QTest::addColumn<QString>("postId");
        QTest::newRow("no series") << 0 << "77" << "5";
        QTest::newRow("an answer without a series") << 1 << "77" << "5";
        QTest::newRow("no member") << 2 << "" << "5";
        QTest::newRow("member id not a number") << 2 << "x7" << "5";
        QTest::newRow("no series id") << 2 << "77" << "";
    }
    void bookmarkNotSent()
    {
        QFETCH(int, held);
        QFETCH(QString, memberId);
        QFETCH(QString, postId);
        if (held > 0) {
            SeriesModel detail;
            detail.success = held == 2;
            if (held == 2)
                detail.data = Data{.id = 5};
            store().updateSerieDetail(detail);
        }
        // Both an add and a delete are tried for each row, and neither may reach the server.
        for (int isBookmark : {0, 1})
            store().bookMark(memberId, postId, isBookmark, 42);
        QTRY_VERIFY_WITH_TIMEOUT(m_fx.allRequestsDone(), 15000);
        QCOMPARE(m_fx.apiRequests().size(), 0);
    }

    void bookmarkWhileOneIsOnItsWay()
    {
        const auto service = serveSeries();
        loadSeries("5");
        // The 2500 ms delay keeps the reload after the POST in flight while the third call is
        // made.
        service->seriesDelayMs = 2500;
        store().bookMark("77", "5", 0, 0);
        // A second call while the first POST is pending sends nothing.
        store().bookMark("77", "5", 0, 0);
        QTRY_COMPARE_WITH_TIMEOUT(m_fx.server().count("GET", "/api/tv-shows/5"), 1, 15000);
        // A call made while the reload is still in flight also sends nothing, so the log holds one
        // POST and one GET.
        store().bookMark("77", "5", 0, 0);
        QTRY_VERIFY_WITH_TIMEOUT(m_fx.allRequestsDone(), 15000);
        QCOMPARE(apiCalls(m_fx), (QStringList{"POST /api/bookmark", "GET /api/tv-shows/5"}));

        // Once everything has settled, a delete with bookmark id 42 goes through.
        store().bookMark("77", "5", 1, 42);
        QTRY_COMPARE_WITH_TIMEOUT(m_fx.server().count("DELETE", "/api/bookmark/42"), 1, 15000);
    }
};

TAVLION_TEST_MAIN(TestSeriesDetailStore)
#include "tst_series_detail_store.moc"
