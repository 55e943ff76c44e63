/*
 * Drives BookMarkProvider against the fixture's scripted server, for the bookmark list and the
 * watch history. Each case scripts routes per path with ScriptedAnswer. It calls the store's load,
 * load-more or delete methods, then compares rows, the more flag, offsets and counts of
 * Store::changed with the requests the server logged. Paging follows the "offset" query value and
 * the reply's "next" flag. Some cases hold answers or delay them, then let them arrive out of
 * order, to show that a page from an earlier load never lands after a reload.
 */
#include "test_main.h"

#include "detail_fixture.h"

#include "provider/bookmark_provider.h"

#include <QtTest>

using namespace detailtest;

// The bookmark and watch-history lists page by page, and the deletion of history entries.
class TestBookmarkHistoryStore : public QObject
{
    Q_OBJECT

    Fixture m_fx;

    // Every case reaches the provider through this lookup into the fixture's stores instead of
    // keeping its own reference.
    BookMarkProvider &store() { return m_fx.stores().get<BookMarkProvider>(); }

    // Pages 0 to `last` of pageBody(), "next" true before the last.
    void servePages(const QString &path, int last, int delayForPage0 = 0)
    {
        // Example with last = 1: offset 0 gets pageBody(0, true) and offset 1 gets pageBody(1,
        // false). A missing or non-numeric offset reads as 0 through toInt().
        m_fx.server().on("GET", path, [last, delayForPage0](const RecordedRequest &r) {
            const int page = r.queryValue("offset").toInt();
            ScriptedAnswer a = ScriptedAnswer::json(pageBody(page, page < last));
            // Only page 0 is delayed, so an earlier load's first page can still be on its way when
            // a later request is answered at once.
            a.delayMs = page == 0 ? delayForPage0 : 0;
            return a;
        });
    }

    // Offsets of every logged GET on `path`, in arrival order, used to prove which pages were
    // asked and which were not.
    QList<int> offsetsAsked(const QString &path) const
    {
        QList<int> out;
        for (const RecordedRequest &r : m_fx.server().requests("GET", path))
            out << r.queryValue("offset").toInt();
        return out;
    }

private Q_SLOTS:
    // Qt runs init() before each function and each data row, so routes, the request log and the
    // store's lists start empty every time.
    void init() { m_fx.reset(); }

    // A reload while the first page is on its way: the older page, arriving first, is the
    // same page of the same list but of an earlier generation, and must not land.
    void olderReloadArrivingFirstIsDropped_data()
    {
        QTest::addColumn<bool>("history");
        QTest::newRow("bookmarks") << false;
        QTest::newRow("watch history") << true;
    }
    void olderReloadArrivingFirstIsDropped()
    {
        QFETCH(bool, history);
        const QString path = history ? QStringLiteral("/api/v2/recent-lists") : QStringLiteral("/api/v2/bookmark");
        // The counter sits behind a shared_ptr so the copied lambda can advance it: the first
        // request gets page 5 and the reload gets page 6, and both are held until released.
        auto asked = std::make_shared<int>(0);
        // The first load answers page 5's items, the reload page 6's; both wait.
        m_fx.server().on("GET", path, [asked](const RecordedRequest &) {
            ScriptedAnswer a = ScriptedAnswer::json(pageBody(5 + (*asked)++, false));
            a.hold = true;
            return a;
        });
        const auto list = history ? store().recentRows() : store().bookmarkRows();
        auto reload = [&] { history ? store().getRecentList() : store().getSavedList(); };
        QSignalSpy changed(&store(), &Store::changed);

        reload();
        QTRY_COMPARE_WITH_TIMEOUT(m_fx.server().heldCount(), 1, 15000);
        reload();
        QTRY_COMPARE_WITH_TIMEOUT(m_fx.server().heldCount(), 2, 15000);

        // Counting live ApiService children tells when a reply has been handled. One fewer after
        // the release means the older page has been processed, so the checks that follow see its
        // effect.
        const int older = int(m_fx.stores().networkAccessManager().findChildren<ApiService *>().size());
        int seen = 0;
        // The predicate is true only for the first held request, so only the older load's page 5
        // is answered here.
        QCOMPARE(m_fx.server().releaseHeld([&seen](const RecordedRequest &) { return seen++ == 0; }), 1);
        QTRY_COMPARE_WITH_TIMEOUT(int(m_fx.stores().networkAccessManager().findChildren<ApiService *>().size()),
                                  older - 1, 15000);
        // Still empty and loading with no notification: page 5 came from the older generation and
        // was discarded.
        QVERIFY(list->rows().isEmpty());
        QVERIFY(list->isLoading());
        QCOMPARE(changed.count(), 0);

        // Now the reload's page 6 is released; it alone fills the list and brings the single
        // change.
        QCOMPARE(m_fx.server().releaseHeld(), 1);
        QTRY_VERIFY_WITH_TIMEOUT(!list->isLoading(), 15000);
        QCOMPARE(idsOf(list->rows()), idsOfPages({6}));
        QCOMPARE(changed.count(), 1);
    }

    // Both lists page alike: page 0, then each next page while the last reply said so.
    void paging_data()
    {
        QTest::addColumn<bool>("history");
        QTest::newRow("bookmarks") << false;
        QTest::newRow("watch history") << true;
    }
    void paging()
    {
        QFETCH(bool, history);
        const QString path = history ? QStringLiteral("/api/v2/recent-lists") : QStringLiteral("/api/v2/bookmark");
        servePages(path, 1);
        const auto list = history ? store().recentRows() : store().bookmarkRows();
        auto reload = [&] { history ? store().getRecentList() : store().getSavedList(); };
        auto more = [&] { history ? store().loadMoreRecent() : store().loadMoreMovies(); };
        auto hasMore = [&] { return history ? store().hasMoreRecent() : store().hasMoreBookmarks(); };
        auto offset = [&] { return history ? store().recentOffset() : store().bookmarkOffset(); };

        QSignalSpy changed(&store(), &Store::changed);
        reload();
        // This must send nothing. The later offsetsAsked check of {0, 1} proves no second request
        // went out while page 0 was pending.
        more(); // page 0 is still on its way: nothing more is asked
        QTRY_COMPARE_WITH_TIMEOUT(changed.count(), 1, 15000);
        QCOMPARE(idsOf(list->rows()), idsOfPages({0}));
        QVERIFY(hasMore());

        more();
        QTRY_COMPARE_WITH_TIMEOUT(changed.count(), 2, 15000);
        QCOMPARE(idsOf(list->rows()), idsOfPages({0, 1}));
        QVERIFY(!hasMore());
        // The offset is the last page loaded, 1 after pages 0 and 1, not the number of pages.
        QCOMPARE(offset(), 1);

        more(); // after the last page
        QTRY_VERIFY_WITH_TIMEOUT(m_fx.allRequestsDone(), 15000);
        QCOMPARE(offsetsAsked(path), (QList<int>{0, 1}));
        for (const RecordedRequest &r : m_fx.apiRequests()) {
            // Each paging request carries exactly offset and s_key, in that order, with a valid
            // key.
            QCOMPARE(r.queryKeys(), (QStringList{"offset", "s_key"}));
            QVERIFY(Fixture::validKey(r));
        }

        // A reload asks page 0 again whatever the flag; the rows are emptied without a
        // notification and the same list is kept.
        reload();
        // The reload empties the rows at once, yet changed stays at 2 until the new page 0
        // arrives.
        QVERIFY(list->isEmpty());
        QCOMPARE(changed.count(), 2);
        QTRY_COMPARE_WITH_TIMEOUT(changed.count(), 3, 15000);
        QCOMPARE(idsOf(list->rows()), idsOfPages({0}));
        QVERIFY(hasMore());
        // The reload refills the same row object; the pointer comparison shows no new list was
        // handed out.
        QCOMPARE((history ? store().recentRows() : store().bookmarkRows()).get(), list.get());
    }

    // Page answers that cannot be applied change nothing.
    void pageAnswers_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<bool>("applied");
        QTest::addColumn<int>("rows");
        QTest::addColumn<bool>("hasMore");
        // An applied answer emits changed once. A refused one leaves zero rows and the more flag
        // at true, which then lets loadMoreMovies send a second request.
        QTest::newRow("no bookmarks") << QByteArray(R"({"data":[],"next":false})") << true << 0 << false;
        QTest::newRow("an empty row") << QByteArray(R"({"data":[[]],"next":true})") << true << 1 << true;
        QTest::newRow("next missing") << QByteArray(R"({"data":[[{"id":1}]]})") << false << 0 << true;
        QTest::newRow("next a text") << QByteArray(R"({"data":[[{"id":1}]],"next":"false"})") << false << 0 << true;
        QTest::newRow("rows of objects") << QByteArray(R"({"data":[{"id":1}],"next":false})") << false << 0 << true;
        // A string recent_id in a bookmark row makes the whole page refused.
        QTest::newRow("a wrong kind") << QByteArray(R"({"data":[[{"id":1,"recent_id":"3"}]],"next":false})") << false << 0 << true;
    }
    void pageAnswers()
    {
        QFETCH(QByteArray, body);
        QFETCH(bool, applied);
        QFETCH(int, rows);
        QFETCH(bool, hasMore);
        m_fx.server().on("GET", QStringLiteral("/api/v2/bookmark"), ScriptedAnswer::json(body));
        QSignalSpy changed(&store(), &Store::changed);
        store().getSavedList();
        // Waits for exactly one finished request so the checks see the applied or refused page and
        // nothing later.
        QTRY_VERIFY_WITH_TIMEOUT(m_fx.apiRequests().size() == 1 && m_fx.allRequestsDone(), 15000);
        QCOMPARE(changed.count(), applied ? 1 : 0);
        QCOMPARE(store().bookmarkRows()->rows().size(), rows);
        QCOMPARE(store().hasMoreBookmarks(), hasMore);

        store().loadMoreMovies();
        QTRY_VERIFY_WITH_TIMEOUT(m_fx.allRequestsDone(), 15000);
        QCOMPARE(m_fx.apiRequests().size(), hasMore ? 2 : 1);
    }

    // A reload drops the page of the earlier load that is still on its way.
    void reloadDropsTheEarlierPage()
    {
        // Page 0 is delayed 1200 ms. The route is swapped to page 3 once that request is logged,
        // so the reload's answer arrives first and the delayed one must be dropped.
        servePages(QStringLiteral("/api/v2/recent-lists"), 0, 1200);
        QSignalSpy changed(&store(), &Store::changed);
        store().getRecentList();
        QTRY_COMPARE_WITH_TIMEOUT(m_fx.apiRequests().size(), 1, 15000);
        m_fx.server().clearRoutes();
        m_fx.server().on("GET", QStringLiteral("/api/v2/recent-lists"), ScriptedAnswer::json(pageBody(3, false)));
        store().getRecentList();
        QTRY_VERIFY_WITH_TIMEOUT(m_fx.apiRequests().size() == 2 && m_fx.allRequestsDone(), 15000);
        QCOMPARE(changed.count(), 1);
        QCOMPARE(idsOf(store().recentRows()->rows()), idsOfPages({3}));
    }

    // Deleting one entry or all of them reloads the history from page 0; the bookmarks stay.
    void deletionReloadsTheHistory_data()
    {
        QTest::addColumn<QString>("id"); // empty: delete all
        QTest::addColumn<QString>("call");
        QTest::addColumn<QByteArray>("page0");
        QTest::addColumn<int>("rowsAfter");
        QTest::newRow("one entry") << "7" << "DELETE /api/recent-lists/7" << pageBody(5, false) << 2;
        QTest::newRow("all entries") << "" << "DELETE /api/delete-all-recent-lists" << QByteArray(R"({"data":[],"next":false})") << 0;
    }
    void deletionReloadsTheHistory()
    {
        QFETCH(QString, id);
        QFETCH(QString, call);
        QFETCH(QByteArray, page0);
        QFETCH(int, rowsAfter);

        // Setup: two history pages and one bookmark page, giving three changes (bookmarks, history
        // page 0, history page 1) and a history offset of 1.
        servePages(QStringLiteral("/api/v2/recent-lists"), 1);
        servePages(QStringLiteral("/api/v2/bookmark"), 0);
        QSignalSpy changed(&store(), &Store::changed);
        store().getSavedList();
        store().getRecentList();
        QTRY_COMPARE_WITH_TIMEOUT(changed.count(), 2, 15000);
        store().loadMoreRecent();
        QTRY_COMPARE_WITH_TIMEOUT(changed.count(), 3, 15000);
        QCOMPARE(store().recentOffset(), 1);

        auto deleted = std::make_shared<bool>(false);
        // Any DELETE under /api/ sets the flag. From then on the history route answers page0
        // whatever the offset, so the reload's result is known.
        m_fx.server().onPrefix("DELETE", QStringLiteral("/api/"), [deleted](const RecordedRequest &) {
            *deleted = true;
            return ScriptedAnswer::json(R"({"success":true,"data":null,"message":"Removed"})");
        });
        m_fx.server().on("GET", QStringLiteral("/api/v2/recent-lists"), [deleted, page0](const RecordedRequest &r) {
            return ScriptedAnswer::json(*deleted ? page0 : pageBody(r.queryValue("offset").toInt(), true));
        });
        // Clearing the log makes the deletion index 0 and the reload index 1 in apiRequests().
        m_fx.server().clearLog();

        if (id.isEmpty())
            store().deleteAllRecent();
        else
            store().deleteWithId(id);
        QTRY_COMPARE_WITH_TIMEOUT(changed.count(), 4, 15000);
        QTRY_VERIFY_WITH_TIMEOUT(m_fx.allRequestsDone(), 15000);
        // Exactly the deletion and one GET: the reload restarts at offset 0 and does not page on.
        QCOMPARE(apiCalls(m_fx), (QStringList{call, "GET /api/v2/recent-lists"}));
        const RecordedRequest deletion = m_fx.apiRequests().at(0);
        // The deletion carries only s_key and an empty body.
        QCOMPARE(deletion.queryKeys(), QStringList{"s_key"});
        QVERIFY(Fixture::validKey(deletion));
        QVERIFY(deletion.body.isEmpty());
        QCOMPARE(m_fx.apiRequests().at(1).queryValue("offset"), QStringLiteral("0"));
        QCOMPARE(store().recentRows()->rows().size(), rowsAfter);
        QCOMPARE(store().recentOffset(), 0);
        // The bookmarks keep their page 0, and only one change (the fourth) follows the deletion.
        QCOMPARE(idsOf(store().bookmarkRows()->rows()), idsOfPages({0}));
        QCOMPARE(changed.count(), 4);
    }

    // A deletion whose id is not a whole number sends nothing; one that fails, or whose
    // answer is not an object, reloads nothing.
    void deletionsThatDoNotReload_data()
    {
        QTest::addColumn<QString>("id");
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<bool>("sent");
        // Ids that are not whole numbers, including one with a path in it, send nothing. The other
        // rows send the DELETE but get an error status or a reply that is not a JSON object.
        QTest::newRow("empty id") << "" << 200 << QByteArray("{}") << false;
        QTest::newRow("id not a number") << "7a" << 200 << QByteArray("{}") << false;
        QTest::newRow("path in the id") << "7/../all" << 200 << QByteArray("{}") << false;
        QTest::newRow("not found") << "7" << 404 << QByteArray(R"({"message":"Not found"})") << true;
        QTest::newRow("server error") << "7" << 500 << QByteArray("{}") << true;
        QTest::newRow("answer not an object") << "7" << 200 << QByteArray("[]") << true;
        QTest::newRow("answer not JSON") << "7" << 200 << QByteArray("OK") << true;
    }
    void deletionsThatDoNotReload()
    {
        QFETCH(QString, id);
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(bool, sent);
        servePages(QStringLiteral("/api/v2/recent-lists"), 0);
        QSignalSpy changed(&store(), &Store::changed);
        store().getRecentList();
        QTRY_COMPARE_WITH_TIMEOUT(changed.count(), 1, 15000);
        m_fx.server().onPrefix("DELETE", QStringLiteral("/api/recent-lists"), [status, body](const RecordedRequest &) {
            return ScriptedAnswer::json(body, status);
        });
        m_fx.server().clearLog();

        store().deleteWithId(id);
        QTRY_VERIFY_WITH_TIMEOUT(m_fx.allRequestsDone(), 15000);
        // The expected call list is built from the id only when it was sent. In every row the
        // history keeps page 0 and no further change is emitted.
        QCOMPARE(apiCalls(m_fx), sent ? QStringList{QStringLiteral("DELETE /api/recent-lists/") + id} : QStringList{});
        QCOMPARE(idsOf(store().recentRows()->rows()), idsOfPages({0}));
        QCOMPARE(changed.count(), 1);
    }
};

TAVLION_TEST_MAIN(TestBookmarkHistoryStore)
#include "tst_bookmark_history_store.moc"
