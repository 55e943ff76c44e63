/*
 * Tests of the live TV store against the fake API server over TLS. Before each test and data row,
 * init resets the fixture; the test then scripts server routes, calls the store's request methods
 * and waits, up to 15 seconds, on the store's changed signal, the server's request log or the
 * fixture's count of requests in flight. A reply body is often kept in a shared pointer so a test
 * can change it between two calls to the same route. Held answers let a test release replies in an
 * order it chooses and look at the store while a request is still under way.
 */
#include "test_main.h"

#include "stores_fixture.h"

#include "provider/live_tv_provider.h"

#include <QtTest>

using namespace storetest;

// The live store's own replies: the groups, the home strip and one channel's detail.
class TestLiveTvProvider : public QObject
{
    Q_OBJECT

    Fixture m_fx;

    // init replaces the AppStores before every test, so this reference is only good within one
    // test function or data row.
    LiveTvProvider &store() { return m_fx.stores().get<LiveTvProvider>(); }

    // Gives the group titles in the store's own order, so the data rows can check ordering and the
    // dropping of duplicate titles.
    static QStringList titlesOf(const QList<LiveGroup> &groups)
    {
        QStringList titles;
        for (const LiveGroup &g : groups)
            titles << g.title;
        return titles;
    }

    // Answers every GET below /api/live/ with a channel whose id and title come from the last path
    // segment, for example "/api/live/6" gives id 6 and "Channel 6". Only channel 5 waits
    // delayForFirst milliseconds, which lets a test make 5's reply arrive after a request made
    // later.
    void answerDetails(int delayForFirst = 0)
    {
        m_fx.server().onPrefix("GET", QStringLiteral("/api/live/"), [delayForFirst](const RecordedRequest &r) {
            const QString id = r.path.section(QLatin1Char('/'), -1);
            ScriptedAnswer a = ScriptedAnswer::json(
                QStringLiteral(R"({"success":true,"data":{"id":%1,"title":"Channel %1","type":"channel"},"next":false})")
                    .arg(id)
                    .toUtf8());
            a.delayMs = id == QLatin1String("5") ? delayForFirst : 0;
            return a;
        });
    }

private Q_SLOTS:
    // Runs before each test function and each data row: fresh preferences holding the server key,
    // fresh stores, and an empty route table and request log.
    void init() { m_fx.reset(); }

    // Groups keep the reply's order; of two members with one title the first wins.
    void liveGroups_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<bool>("applied");
        QTest::addColumn<QStringList>("titles");
        QTest::addColumn<QString>("typeOfB");
        // The titles expected here are in reply order, not sorted. An empty typeOfB skips the
        // lookup of group "B".
        QTest::newRow("reply order") << QByteArray(R"({"data":{"Zeta":{"type":"channel","data":[]},"Alpha":{"type":"sport","data":[{"id":1}]},"Mid":{"type":"channel"}}})")
                                     << true << QStringList{"Zeta", "Alpha", "Mid"} << QString();
        // The JSON repeats the keys A and B. The expected titles have no repeats, and B's type
        // must be b1, taken from its first occurrence.
        QTest::newRow("first duplicate wins") << QByteArray(R"({"data":{"A":{"type":"a1"},"B":{"type":"b1"},"A":{"type":"a2"},"C":{},"B":{"type":"b2"}}})")
                                              << true << QStringList{"A", "B", "C"} << "b1";
        QTest::newRow("no data empties") << QByteArray(R"({"success":true})") << true << QStringList{} << QString();
        QTest::newRow("null data empties") << QByteArray(R"({"data":null})") << true << QStringList{} << QString();
        // Rows with applied false expect the whole reply to be rejected, so the "Kept" group from
        // the first reply must stay.
        QTest::newRow("data an array") << QByteArray(R"({"data":[{"type":"x"}]})") << false << QStringList{"Kept"} << QString();
        // The item's id is a string here, and the row expects that one wrong field to reject the
        // whole reply.
        QTest::newRow("a channel of the wrong kind") << QByteArray(R"({"data":{"A":{"data":[{"id":"1"}]}}})") << false << QStringList{"Kept"} << QString();
        QTest::newRow("a group that is not an object") << QByteArray(R"({"data":{"A":[1,2]}})") << false << QStringList{"Kept"} << QString();
        QTest::newRow("not JSON") << QByteArray("Bad Gateway") << false << QStringList{"Kept"} << QString();
    }
    void liveGroups()
    {
        QFETCH(QByteArray, body);
        QFETCH(bool, applied);
        QFETCH(QStringList, titles);
        QFETCH(QString, typeOfB);

        // The first reply puts one group, "Kept", in the store with one channel, "Nine". The row's
        // body is then swapped in for the second request.
        auto answer = std::make_shared<QByteArray>(R"({"data":{"Kept":{"type":"channel","data":[{"id":9,"title":"Nine"}]}}})");
        m_fx.server().on("GET", QStringLiteral("/api/v2/live/group"), [answer](const RecordedRequest &) {
            return ScriptedAnswer::json(*answer);
        });
        QSignalSpy changed(&store(), &Store::changed);
        store().getLiveTvDashApi();
        QTRY_COMPARE_WITH_TIMEOUT(changed.count(), 1, 15000);
        QCOMPARE(store().liveGroups().constFirst().data.constFirst().title, QStringLiteral("Nine"));

        *answer = body;
        store().getLiveTvDashApi();
        // A rejected reply sends no signal to wait for. The test waits instead until the server
        // has seen the second request and no ApiService is left, and only then checks that changed
        // was heard just once.
        if (applied) {
            QTRY_COMPARE_WITH_TIMEOUT(changed.count(), 2, 15000);
        } else {
            QTRY_COMPARE_WITH_TIMEOUT(m_fx.server().count("GET", "/api/v2/live/group"), 2, 15000);
            QTRY_VERIFY_WITH_TIMEOUT(m_fx.allRequestsDone(), 15000);
            QCOMPARE(changed.count(), 1);
        }
        QCOMPARE(titlesOf(store().liveGroups()), titles);
        if (!typeOfB.isEmpty())
            QCOMPARE(store().liveGroup("B")->type.value_or(QString()), typeOfB);
    }

    // The list-two and dashboard routes both fill the same home list, and each reply replaces it
    // whole rather than appending.
    void homeLiveListIsReplacedWhole()
    {
        auto body = std::make_shared<QByteArray>(R"({"data":[{"id":1,"title":"One"},{"id":2,"title":"Two","type":"sport","home_title":"Reds","away_title":"Blues"}]})");
        m_fx.server().on("GET", QStringLiteral("/api/live/group/list-two"), [body](const RecordedRequest &) { return ScriptedAnswer::json(*body); });
        m_fx.server().on("GET", QStringLiteral("/api/live/dashboard"), ScriptedAnswer::json(R"({"data":[{"id":3}]})"));
        QSignalSpy changed(&store(), &Store::changed);

        store().getLiveTvsListGroup();
        QTRY_COMPARE_WITH_TIMEOUT(changed.count(), 1, 15000);
        QCOMPARE(store().homeLiveList().size(), 2);
        QCOMPARE(store().homeLiveList().at(1).homeTitle, QStringLiteral("Reds"));

        store().getLiveTvsListDashboard();
        QTRY_COMPARE_WITH_TIMEOUT(changed.count(), 2, 15000);
        QCOMPARE(store().homeLiveList().size(), 1);
        QCOMPARE(store().homeLiveList().constFirst().id, 3);

        *body = R"({"data":[{"id":1,"is_show_premium_btn":"yes"}]})"; // does not decode: kept
        store().getLiveTvsListGroup();
        // Both conditions are needed: the server must have answered, and the store must have
        // finished the reply, before the test can conclude that no signal was sent.
        QTRY_VERIFY_WITH_TIMEOUT(m_fx.server().count("GET", "/api/live/group/list-two") == 2 && m_fx.allRequestsDone(), 15000);
        QCOMPARE(changed.count(), 2);
        QCOMPARE(store().homeLiveList().size(), 1);
    }

    // A detail asked for channel 5, then channel 6: 5's late reply is dropped.
    void detailOfAnotherChannelIsDropped()
    {
        // Channel 5's answer waits 800 ms, so channel 6's reply arrives first. Only the reply for
        // the channel asked for last may reach the store.
        answerDetails(800);
        QSignalSpy changed(&store(), &Store::changed);
        store().getLiveTvDetail("5", "channel");
        store().getLiveTvDetail("6", "channel");
        QTRY_COMPARE_WITH_TIMEOUT(changed.count(), 1, 15000);
        QCOMPARE(store().liveTvDetail()->id, 6);
        // Waits until 5's late reply has been handled, then checks that it neither signalled nor
        // replaced channel 6.
        QTRY_VERIFY_WITH_TIMEOUT(m_fx.server().count("GET", "/api/live/5") == 1 && m_fx.allRequestsDone(), 15000);
        QCOMPARE(changed.count(), 1);
        QCOMPARE(store().liveTvDetail()->id, 6);
    }

    // The channel detail leaves the group page's paging alone, even when its "next" is false.
    void detailLeavesTheGroupPagingAlone()
    {
        // Answers the page numbered by the offset query value, always with "next" true. For
        // example, offset=1 gives ids 100, 101, 110 and 111.
        m_fx.server().on("GET", QStringLiteral("/api/v2/live/all"), [](const RecordedRequest &r) {
            return ScriptedAnswer::json(pageBody(r.queryValue("offset").toInt(), true));
        });
        answerDetails();
        const auto group = store().getLiveByName("Sports", "sport");
        QTRY_VERIFY_WITH_TIMEOUT(!group->isLoading(), 15000);

        // answerDetails replies with "next" false, yet hasMoreChannels must stay true and the next
        // group page must still load.
        store().clearLiveTvDetail();
        store().getLiveTvDetail("7", "sport");
        QTRY_VERIFY_WITH_TIMEOUT(store().liveTvDetail().has_value(), 15000);
        QVERIFY(store().hasMoreChannels());

        store().loadMoreLives("Sports", "sport", group);
        QTRY_VERIFY_WITH_TIMEOUT(!group->isLoading(), 15000);
        // Pages 0 and 1 in order: ids 0, 1, 10, 11, 100, 101, 110, 111.
        QCOMPARE(idsOf(group->rows()), idsOfPages({0, 1}));
    }

    // An answer without a channel, one that cannot be read, and one about another channel (or
    // about a channel without an id) are failed requests: the store says so (the page then
    // offers its way back); all but the first leave the channel shown before as it was.
    void detailReplies_data()
    {
        // hasDetail: a detail exists after the second reply. keptBefore: that detail is still
        // titled "Before". failed: liveTvDetailFailed("7") reports the second request as failed.
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<bool>("hasDetail");
        QTest::addColumn<bool>("keptBefore");
        QTest::addColumn<bool>("failed");
        QTest::newRow("channel") << QByteArray(R"({"success":true,"data":{"id":7,"title":"Seven","streaming_links":[{"id":1,"url":"abc","type":"drm","drm_keys_list":{"k":"v"}}]},"next":true,"premium_expired":false})") << true << false << false;
        QTest::newRow("without next") << QByteArray(R"({"data":{"id":7}})") << true << false << false;
        // Only this failing row clears the detail that was shown before.
        QTest::newRow("without data: no detail") << QByteArray(R"({"success":false,"message":"Not found"})") << false << false << true;
        QTest::newRow("a link of the wrong kind") << QByteArray(R"({"data":{"id":7,"streaming_links":[{"id":"1"}]}})") << true << true << true;
        QTest::newRow("data not an object") << QByteArray(R"({"data":[{"id":7}]})") << true << true << true;
        QTest::newRow("not JSON") << QByteArray("<html>Bad gateway</html>") << true << true << true;
        // The request was for channel 7, so a reply about channel 8 counts as a failure.
        QTest::newRow("another channel") << QByteArray(R"({"data":{"id":8,"title":"Eight"}})") << true << true << true;
        QTest::newRow("a channel without an id") << QByteArray(R"({"data":{"title":"Nobody"}})") << true << true << true;
    }
    void detailReplies()
    {
        QFETCH(QByteArray, body);
        QFETCH(bool, hasDetail);
        QFETCH(bool, keptBefore);
        QFETCH(bool, failed);
        auto answer = std::make_shared<QByteArray>(R"({"data":{"id":7,"title":"Before"}})");
        m_fx.server().on("GET", QStringLiteral("/api/live/7"), [answer](const RecordedRequest &) { return ScriptedAnswer::json(*answer); });
        QSignalSpy changed(&store(), &Store::changed);
        store().getLiveTvDetail("7", "channel");
        QTRY_COMPARE_WITH_TIMEOUT(changed.count(), 1, 15000);
        QVERIFY(!store().liveTvDetailFailed("7"));

        *answer = body;
        store().getLiveTvDetail("7", "channel");
        // Every row, failures included, expects a second changed signal once the request is done.
        QTRY_VERIFY_WITH_TIMEOUT(m_fx.server().count("GET", "/api/live/7") == 2 && m_fx.allRequestsDone(), 15000);
        QTRY_COMPARE_WITH_TIMEOUT(changed.count(), 2, 15000);
        QCOMPARE(store().liveTvDetailFailed("7"), failed);
        QCOMPARE(store().liveTvDetail().has_value(), hasDetail);
        if (hasDetail)
            QCOMPARE(store().liveTvDetail()->title.value_or(QString()) == QLatin1String("Before"), keptBefore);
    }

    // The channel asked for again after its request failed (a 500, an answer about another
    // channel) is loading, not failed, while the new request is under way: a good answer gives
    // the channel, a second failure marks it again.
    void askedAgainAfterAFailure_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::newRow("500") << 500 << QByteArray(R"({"message":"down"})");
        QTest::newRow("another channel's id") << 200 << QByteArray(R"({"data":{"id":8,"title":"Eight"}})");
    }
    void askedAgainAfterAFailure()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        // While failing is set, each answer uses the row's status and body. Otherwise the good
        // answer is held, so the test can look at the store while that request is under way.
        auto failing = std::make_shared<bool>(true);
        m_fx.server().on("GET", QStringLiteral("/api/live/7"), [failing, status, body](const RecordedRequest &) {
            if (*failing)
                return ScriptedAnswer::json(body, status);
            ScriptedAnswer a = ScriptedAnswer::json(R"({"data":{"id":7,"title":"Seven"}})");
            a.hold = true;
            return a;
        });
        QSignalSpy changed(&store(), &Store::changed);
        store().getLiveTvDetail("7", "channel");
        QTRY_VERIFY_WITH_TIMEOUT(store().liveTvDetailFailed("7"), 15000);
        // heard counts the signals so far, so the next check can demand exactly one more.
        const int heard = changed.count();

        *failing = false;
        store().getLiveTvDetail("7", "channel");
        // Right after the call returns, before any reply, the failure mark is already gone and one
        // changed signal has been sent.
        QVERIFY(!store().liveTvDetailFailed("7"));
        QCOMPARE(changed.count(), heard + 1); // a page showing the failure hears of it at once
        QTRY_COMPARE_WITH_TIMEOUT(m_fx.server().heldCount(), 1, 15000);
        QVERIFY(!store().liveTvDetailFailed("7"));
        // releaseHeld returns how many held answers it let go, here just the good one.
        QCOMPARE(m_fx.server().releaseHeld(), 1);
        QTRY_VERIFY_WITH_TIMEOUT(store().liveTvDetail().has_value(), 15000);
        QCOMPARE(store().liveTvDetail()->id, 7);
        QVERIFY(!store().liveTvDetailFailed("7"));

        *failing = true;
        store().getLiveTvDetail("7", "channel");
        QTRY_VERIFY_WITH_TIMEOUT(store().liveTvDetailFailed("7"), 15000);
        // A new failure marks the channel again but keeps the detail shown before, "Seven".
        QCOMPARE(store().liveTvDetail()->title, std::optional<QString>(QStringLiteral("Seven")));
    }

    // The channel asked for twice: the first request failing while the second is under way
    // changes nothing (the second's answer decides).
    void failureOfAReplacedRequestChangesNothing_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::newRow("500") << 500 << QByteArray(R"({"message":"down"})");
        QTest::newRow("another channel's id") << 200 << QByteArray(R"({"data":{"id":8,"title":"Eight"}})");
        QTest::newRow("no channel") << 200 << QByteArray(R"({"success":false})");
    }
    void failureOfAReplacedRequestChangesNothing()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        // asked counts requests. The first gets the row's failing answer and later ones get
        // "Seven". All answers are held until the test releases them.
        auto asked = std::make_shared<int>(0);
        m_fx.server().on("GET", QStringLiteral("/api/live/7"), [asked, status, body](const RecordedRequest &) {
            ScriptedAnswer a = ++*asked == 1 ? ScriptedAnswer::json(body, status)
                                             : ScriptedAnswer::json(R"({"data":{"id":7,"title":"Seven"}})");
            a.hold = true;
            return a;
        });
        QSignalSpy changed(&store(), &Store::changed);
        store().getLiveTvDetail("7", "channel");
        // Both requests must be held at the server before either is released, so the first fails
        // while the second is still under way.
        QTRY_COMPARE_WITH_TIMEOUT(m_fx.server().heldCount(), 1, 15000);
        store().getLiveTvDetail("7", "channel");
        QTRY_COMPARE_WITH_TIMEOUT(m_fx.server().heldCount(), 2, 15000);

        const QString firstKey = m_fx.server().requests("GET", "/api/live/7").first().queryValue("s_key");
        // Only the held request whose s_key equals the first request's is released. The expected
        // count of 1 relies on the two requests carrying different keys.
        QCOMPARE(m_fx.server().releaseHeld([firstKey](const RecordedRequest &r) { return r.queryValue("s_key") == firstKey; }), 1);
        // One request left means the first one's reply has reached the client.
        QTRY_COMPARE_WITH_TIMEOUT(m_fx.requestsInFlight(), 1, 15000);
        QTest::qWait(200); // what the store does with a failure runs once the request has gone
        QVERIFY(!store().liveTvDetailFailed("7"));
        // The replaced request's failure neither marked the channel as failed nor sent a signal.
        QCOMPARE(changed.count(), 0);

        QCOMPARE(m_fx.server().releaseHeld(), 1);
        QTRY_VERIFY_WITH_TIMEOUT(store().liveTvDetail().has_value(), 15000);
        QVERIFY(!store().liveTvDetailFailed("7"));
        // Only the second answer, which is the one that counts, sends a signal.
        QCOMPARE(changed.count(), 1);
    }

    void clearingTheDetailNotifiesNobody()
    {
        answerDetails();
        QSignalSpy changed(&store(), &Store::changed);
        store().getLiveTvDetail("8", "channel");
        QTRY_COMPARE_WITH_TIMEOUT(changed.count(), 1, 15000);
        // The detail is cleared at once, with no reply and no signal.
        store().clearLiveTvDetail();
        QVERIFY(!store().liveTvDetail());
        QCOMPARE(changed.count(), 1);
    }

    // A channel page that does not decode whole changes nothing, "next" included.
    void channelPageIsValidatedWhole()
    {
        // The first reply is page 0 with "next" true, so the group has more to load.
        auto body = std::make_shared<QByteArray>(pageBody(0, true));
        m_fx.server().on("GET", QStringLiteral("/api/v2/live/all"), [body](const RecordedRequest &) { return ScriptedAnswer::json(*body); });
        const auto group = store().getLiveByName("News", "channel");
        QTRY_VERIFY_WITH_TIMEOUT(!group->isLoading() && !group->isEmpty(), 15000);

        *body = R"({"data":[[{"id":1}]]})"; // no "next"
        store().loadMoreLives("News", "channel", group);
        QTRY_VERIFY_WITH_TIMEOUT(!group->isLoading(), 15000);
        // The bad page changed nothing: the rows are still page 0, "next" stays true and the page
        // index is not advanced.
        QCOMPARE(idsOf(group->rows()), idsOfPages({0}));
        QVERIFY(group->hasMore());
        QCOMPARE(group->pageIndex(), 0);
    }
};

TAVLION_TEST_MAIN(TestLiveTvProvider)
#include "tst_live_tv_provider.moc"
