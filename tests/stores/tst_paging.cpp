/*
 * Checks every paging variant of the movie, genre and live stores against the fixture's fake API.
 * A table of Drivers maps a listing name to its route and to its initial, follow-up and load-more
 * calls. servePages scripts offset-numbered pages with a next flag per page and one failure per
 * chosen page, and run() plays a space-separated script of init, more and follow steps over one
 * driver. After each step run() waits until the list stops loading, then compares the offsets
 * asked, the pages held, hasMore, pageIndex and the number of Store::changed signals with the data
 * row. The remaining tests cover undecodable bodies, the one-page-in-flight rule, stale replies,
 * clears during a request, and listings that stay open under each other.
 */
#include "test_main.h"

#include "stores_fixture.h"

#include "provider/live_tv_provider.h"
#include "provider/movie_genre_provider.h"
#include "provider/movie_provider.h"

#include <QSet>
#include <QtTest>

using namespace storetest;

namespace {

// How a test drives one listing of a store: where its pages are asked, its initial call and,
// where the listing has them, its follow-up and load-more forms.
template <typename Item>
struct Driver
{
    using List = std::shared_ptr<PagedRowList<Item>>;
    // Route of the first page. When laterPath is empty, every page is asked here.
    QString path;
    // Starts the listing and returns the list it fills.
    std::function<List(AppStores &)> initial;
    // nullptr for listings without an explicit-offset form. run() then fails the row through
    // QVERIFY2 if the script says follow.
    std::function<void(AppStores &, const List &, int offset)> followUp;
    // nullptr for listings without a load-more form. A "more" step then fails the row in run().
    std::function<void(AppStores &, const List &)> loadMore;
    // Where the later pages are asked, when not at `path` (a collection's: the tag of its name).
    QString laterPath = {};
};

using MovieDriver = Driver<MovieInfo>;
using LiveDriver = Driver<LiveTvModel>;

// Short accessors so that each driver lambda fits on one line.
MovieProvider &movies(AppStores &s) { return s.get<MovieProvider>(); }
MovieGenreProvider &genres(AppStores &s) { return s.get<MovieGenreProvider>(); }
LiveTvProvider &live(AppStores &s) { return s.get<LiveTvProvider>(); }

// Built once, on the first call, as a function-local static. The keys are the names used in the
// data rows' driver column, and runMovies() chooses the store by the key's prefix. A new key must
// start with "genre" or "cast" exactly when its operations belong to MovieGenreProvider.
const QHash<QString, MovieDriver> &movieDrivers()
{
    static const QHash<QString, MovieDriver> drivers{
        {"all movies",
         {"/api/v2/movies", [](AppStores &s) { return movies(s).getAllMovies(); }, nullptr,
          [](AppStores &s, const auto &l) { movies(s).loadMoreMovies(l); }}},
        {"all series",
         {"/api/v2/tv-shows", [](AppStores &s) { return movies(s).getAllSeries(); }, nullptr,
          [](AppStores &s, const auto &l) { movies(s).loadMoreSeries(l); }}},
        {"movies of a tag",
         {"/api/v2/tags/movies/action", [](AppStores &s) { return movies(s).getMoviesByTag("action", {.isInitCall = true}); },
          [](AppStores &s, const auto &l, int o) { movies(s).getMoviesByTag("action", {.offset = o, .list = l}); }, nullptr}},
        {"series of a category",
         {"/api/v2/tv-shows-by-category/7", [](AppStores &s) { return movies(s).getSeriesByCategoryId("7", {.isInitCall = true}); },
          [](AppStores &s, const auto &l, int o) { movies(s).getSeriesByCategoryId("7", {.offset = o, .list = l}); }, nullptr}},
        {"genre series of a tag",
         {"/api/v2/tags/tv-shows/drama", [](AppStores &s) { return genres(s).getSeriesByTag("drama", {.isInitCall = true}); },
          [](AppStores &s, const auto &l, int o) { genres(s).getSeriesByTag("drama", {.offset = o, .list = l}); }, nullptr}},
        {"movie search",
         {"/api/v2/movies", [](AppStores &s) { return movies(s).searchMovies("Space", {.isInitCall = true}); },
          [](AppStores &s, const auto &l, int o) { movies(s).searchMovies("Space", {.offset = o, .list = l}); },
          [](AppStores &s, const auto &l) { movies(s).loadMoreSearchMovies("Space", l); }}},
        {"series search",
         {"/api/search/tv-shows", [](AppStores &s) { return movies(s).searchSeries("Space", {.isInitCall = true}); },
          [](AppStores &s, const auto &l, int o) { movies(s).searchSeries("Space", {.offset = o, .list = l}); },
          [](AppStores &s, const auto &l) { movies(s).loadMoreSearchSeries("Space", l); }}},
        {"cast movies",
         {"/api/v2/casts/movies/Ada Stone", [](AppStores &s) { return genres(s).getMoviesByCasts("Ada Stone", {.isInitCall = true}); },
          [](AppStores &s, const auto &l, int o) { genres(s).getMoviesByCasts("Ada Stone", {.offset = o, .list = l}); },
          [](AppStores &s, const auto &l) { genres(s).loadMoreGetMovieByCast("Ada Stone", l); }}},
        {"cast series",
         {"/api/v2/casts/tv-shows/Ada Stone", [](AppStores &s) { return genres(s).getSeriesByCasts("Ada Stone", {.isInitCall = true}); },
          [](AppStores &s, const auto &l, int o) { genres(s).getSeriesByCasts("Ada Stone", {.offset = o, .list = l}); },
          [](AppStores &s, const auto &l) { genres(s).loadMoreGetSeriesByCast("Ada Stone", l); }}},
        {"movies of a collection",
         {"/api/v2/collections/movies/Heist Nights",
          [](AppStores &s) { return movies(s).getMoviesByCollections("Heist Nights", "Heist Nights"); },
          [](AppStores &s, const auto &l, int o) { movies(s).getMoviesByTag("Heist Nights", {.offset = o, .list = l}); },
          nullptr, "/api/v2/tags/movies/Heist Nights"}},
        {"series of a collection",
         {"/api/v2/collections/tv-shows/Heist Nights",
          [](AppStores &s) { return movies(s).getSeriesByCollections("Heist Nights", "Heist Nights"); },
          [](AppStores &s, const auto &l, int o) { movies(s).getSeriesByTag("Heist Nights", {.offset = o, .list = l}); },
          nullptr, "/api/v2/tags/tv-shows/Heist Nights"}},
        {"movies of an untitled collection",
         {"/api/v2/collections/movies/Heist Nights", [](AppStores &s) { return movies(s).getMoviesByCollections("Heist Nights", ""); },
          [](AppStores &s, const auto &l, int o) { movies(s).getMoviesByTag("", {.offset = o, .list = l}); },
          nullptr, "/api/v2/tags/movies/"}},
        {"genre movies of a category",
         {"/api/v2/movies-by-category/12", [](AppStores &s) { return genres(s).getMoviesByCategoryId("12"); },
          [](AppStores &s, const auto &l, int o) { genres(s).getMoviesByCategoryId("12", {.offset = o, .list = l}); }, nullptr}},
        {"genre movies of a tag",
         {"/api/v2/tags/movies/noir", [](AppStores &s) { return genres(s).getMoviesByTag("noir", {.isInitCall = true}); },
          [](AppStores &s, const auto &l, int o) { genres(s).getMoviesByTag("noir", {.offset = o, .list = l}); }, nullptr}},
        {"keyword search",
         {"/api/v2/search-desktop/", [](AppStores &s) { return movies(s).searchByJusKeyword("Moon", {.isInitCall = true}); },
          [](AppStores &s, const auto &l, int o) { movies(s).searchByJusKeyword("Moon", {.offset = o, .list = l}); },
          [](AppStores &s, const auto &l) { movies(s).loadMoreKeywordSearch("Moon", l); }}},
    };
    // Returned by reference to the static, so each Driver's std::function members are built only
    // once for the whole run.
    return drivers;
}

// The only live listing. It has no follow-up form, and it is run directly rather than looked up by
// name, so the "channels" label in its rows is never read.
const LiveDriver &liveDriver()
{
    static const LiveDriver driver{
        "/api/v2/live/all", [](AppStores &s) { return live(s).getLiveByName("Sports", "sport"); }, nullptr,
        [](AppStores &s, const auto &l) { live(s).loadMoreLives("Sports", "sport", l); }};
    return driver;
}

} // namespace

// The paging variants, each through the listings that follow it, against the fake API: which
// pages are asked, which rows are held, the more-pages flag, the page index, the notifications.
class TestPaging : public QObject
{
    Q_OBJECT

    Fixture m_fx;

    // Pages answer by their "offset": "next" from `nexts` ('t' or 'f', one per page); the
    // first request of each page in `failing` answers 500.
    void servePages(const QString &path, const QString &nexts, const QList<int> &failing)
    {
        // Counts requests per page across calls. The lambda copies the pointer, so all its calls
        // share one hash. With failing {1}: the first offset=1 finds 0, answers 500 and stores 1;
        // the second finds 1 and gets a normal page.
        auto attempts = std::make_shared<QHash<int, int>>();
        m_fx.server().on("GET", path, [=](const RecordedRequest &r) {
            const int page = r.queryValue(QStringLiteral("offset")).toInt();
            if (failing.contains(page) && (*attempts)[page]++ == 0)
                return ScriptedAnswer::json(R"({"message":"Server Error"})", 500);
            // Pages past the end of nexts say no more pages. With "tf", page 0 says next, while
            // page 1 and page 5 both say none.
            const bool next = page < nexts.size() && nexts.at(page) == QLatin1Char('t');
            return ScriptedAnswer::json(pageBody(page, next));
        });
    }

    // Offsets in the order the server recorded the requests, repeats included, so a retried page
    // appears twice.
    QList<int> askedOffsets(const QString &path) const
    {
        QList<int> offsets;
        for (const RecordedRequest &r : m_fx.server().requests("GET", path))
            offsets << r.queryValue(QStringLiteral("offset")).toInt();
        return offsets;
    }

    // asked, held and failing are comma-separated page numbers read by intList. asked lists the
    // offsets in request order, held lists the pages whose rows the list must contain, and
    // notifications is the expected count of changed signals.
    static void addColumns()
    {
        QTest::addColumn<QString>("driver");
        QTest::addColumn<QString>("script"); // init | more | follow (page index + 1) | follow:N
        QTest::addColumn<QString>("nexts");
        QTest::addColumn<QString>("failing");
        QTest::addColumn<QString>("asked");
        QTest::addColumn<QString>("held");
        QTest::addColumn<bool>("hasMore");
        QTest::addColumn<int>("pageIndex");
        QTest::addColumn<int>("notifications");
    }

    // Templated over the item type so the movie and live drivers share one runner. StoreT is the
    // store whose changed signal is counted.
    template <typename Item, typename StoreT>
    void run(const Driver<Item> &driver, StoreT &store)
    {
        QFETCH(QString, script);
        QFETCH(QString, nexts);
        QFETCH(QString, failing);
        QFETCH(QString, asked);
        QFETCH(QString, held);
        QFETCH(bool, hasMore);
        QFETCH(int, pageIndex);
        QFETCH(int, notifications);

        // The later route gets the same nexts and failures, so one nexts string indexes pages
        // across both routes. For a collection with "ttf", page 0 comes from the collection route
        // and pages 1 and 2 from the tag route.
        servePages(driver.path, nexts, intList(failing));
        if (!driver.laterPath.isEmpty())
            servePages(driver.laterPath, nexts, intList(failing));
        // The spy is made before the first step, so the initial call's notifications count too.
        QSignalSpy changed(&store, &Store::changed);
        typename Driver<Item>::List list;
        for (const QString &step : script.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
            if (step == QLatin1String("init")) {
                list = driver.initial(m_fx.stores());
            } else if (step == QLatin1String("more")) {
                QVERIFY2(driver.loadMore, "the listing has no load-more");
                driver.loadMore(m_fx.stores(), list);
            } else if (step.startsWith(QLatin1String("follow"))) {
                QVERIFY2(driver.followUp, "the listing has no follow-up form");
                // Plain "follow" asks pageIndex()+1. "follow:N" asks N as given, so follow:5 after
                // page 0 tests a gap.
                const int offset = step.contains(QLatin1Char(':')) ? step.section(QLatin1Char(':'), 1).toInt()
                                                                    : list->pageIndex() + 1;
                driver.followUp(m_fx.stores(), list, offset);
            }
            // Fails the row if no list exists yet, for example when the script did not start with
            // init, instead of calling isLoading() on a null pointer.
            QVERIFY(list);
            // Waiting after every step means each step begins with no page in flight. The
            // in-flight guard is tested only in onePageInFlightPerList.
            QTRY_VERIFY_WITH_TIMEOUT(!list->isLoading(), 15000);
        }

        // Page 0 is asked first, so a listing of two paths asks in this order.
        QCOMPARE(askedOffsets(driver.path) + (driver.laterPath.isEmpty() ? QList<int>() : askedOffsets(driver.laterPath)),
                 intList(asked));
        // Rows are compared by ids, so both which pages are held and their order matter.
        QCOMPARE(idsOf(list->rows()), idsOfPages(intList(held)));
        QCOMPARE(list->hasMore(), hasMore);
        QCOMPARE(list->pageIndex(), pageIndex);
        QCOMPARE(changed.count(), notifications);
    }

    void runMovies()
    {
        QFETCH(QString, driver);
        // Checked first because operator[] on a const QHash returns a default Driver for a missing
        // key, whose empty functions would fail later and less clearly.
        QVERIFY(movieDrivers().contains(driver));
        // The store is the one whose operation the driver calls.
        const MovieDriver &d = movieDrivers()[driver];
        // The prefix rule that ties keys to stores: "genre" and "cast" listings belong to
        // MovieGenreProvider, all others to MovieProvider.
        if (driver.startsWith(QLatin1String("genre")) || driver.startsWith(QLatin1String("cast")))
            run(d, genres(m_fx.stores()));
        else
            run(d, movies(m_fx.stores()));
    }

private Q_SLOTS:
    // Each data row runs as its own test call, so the fixture is reset before each row as well.
    void init() { m_fx.reset(); }

    void plainPaging_data()
    {
        addColumns();
        QTest::newRow("initial") << "all movies" << "init" << "tt" << "" << "0" << "0" << true << 0 << 1;
        // With "ttt", each step gets a page saying more follow: pages 0 and 1 are held, the index
        // is 1, and there are two notifications.
        QTest::newRow("load-more, next true") << "all movies" << "init more" << "ttt" << "" << "0,1" << "0,1" << true << 1 << 2;
        // Page 1 says no more, so the second load-more asks nothing: offsets 0,1 only, hasMore
        // false, and still two notifications.
        QTest::newRow("load-more after next false") << "all movies" << "init more more" << "tf" << "" << "0,1" << "0,1" << false << 1 << 2;
        QTest::newRow("first reply next false") << "all movies" << "init more" << "f" << "" << "0" << "0" << false << 0 << 1;
        // Page 1 fails once. The list keeps page 0 without a notification, and the next load-more
        // asks page 1 again: 0,1,1 asked, but only two signals.
        QTest::newRow("failed page asked again") << "all movies" << "init more more" << "ttt" << "1" << "0,1,1" << "0,1" << true << 1 << 2;
        // The initial page fails, yet load-more asks page 0 again rather than 1, and it lands as
        // the first page with one notification.
        QTest::newRow("failed first page asked by load-more") << "all movies" << "init more" << "tt" << "0" << "0,0" << "0" << true << 0 << 1;
        // The second init drops the paged rows: it asks page 0 again, holds only page 0 and resets
        // the index to 0, with all three replies notifying.
        QTest::newRow("initial call starts a new list") << "all movies" << "init more init" << "tt" << "" << "0,1,0" << "0" << true << 0 << 3;
        QTest::newRow("all series") << "all series" << "init more more" << "tf" << "" << "0,1" << "0,1" << false << 1 << 2;
    }
    void plainPaging() { runMovies(); }

    // Listings paged only through the explicit-offset form, which checks the asked offset against
    // what the list holds.
    void guardedPaging_data()
    {
        addColumns();
        QTest::newRow("initial") << "movies of a tag" << "init" << "tt" << "" << "0" << "0" << true << 0 << 1;
        QTest::newRow("follow-up, next true") << "movies of a tag" << "init follow" << "ttt" << "" << "0,1" << "0,1" << true << 1 << 2;
        QTest::newRow("follow-up after next false") << "movies of a tag" << "init follow follow" << "tf" << "" << "0,1" << "0,1" << false << 1 << 2;
        QTest::newRow("first reply next false") << "movies of a tag" << "init follow" << "f" << "" << "0" << "0" << false << 0 << 1;
        // An offset for a page already held asks nothing and notifies nobody.
        QTest::newRow("follow-up for a page held") << "movies of a tag" << "init follow:0" << "tt" << "" << "0" << "0" << true << 0 << 1;
        // An offset past a gap asks the page after the last one held (1), not the page named (5).
        QTest::newRow("follow-up past a gap asks the missing page") << "movies of a tag" << "init follow:5" << "ttt" << "" << "0,1" << "0,1" << true << 1 << 2;
        QTest::newRow("failed follow-up asked again") << "movies of a tag" << "init follow follow" << "ttt" << "1" << "0,1,1" << "0,1" << true << 1 << 2;
        QTest::newRow("series of a category") << "series of a category" << "init follow follow" << "tf" << "" << "0,1" << "0,1" << false << 1 << 2;
        QTest::newRow("genre series of a tag") << "genre series of a tag" << "init follow follow" << "ttf" << "" << "0,1,2" << "0,1,2" << false << 2 << 3;
        // Collections: page 0 from the collection, the later pages from the tag of their name,
        // into their own list.
        QTest::newRow("movies of a collection") << "movies of a collection" << "init follow follow follow" << "ttf" << "" << "0,1,2" << "0,1,2" << false << 2 << 3;
        // The failure is on the tag route, since page 1 is the first page asked there; the retry
        // goes to the same route.
        QTest::newRow("movies of a collection, failed page") << "movies of a collection" << "init follow follow" << "tt" << "1" << "0,1,1" << "0,1" << true << 1 << 2;
        QTest::newRow("series of a collection") << "series of a collection" << "init follow follow" << "tf" << "" << "0,1" << "0,1" << false << 1 << 2;
        QTest::newRow("genre movies of a category") << "genre movies of a category" << "init follow follow" << "ttt" << "" << "0,1,2" << "0,1,2" << true << 2 << 3;
        QTest::newRow("genre movies of a category, next false") << "genre movies of a category" << "init follow" << "f" << "" << "0" << "0" << false << 0 << 1;
        QTest::newRow("genre movies of a tag") << "genre movies of a tag" << "init follow follow" << "tf" << "" << "0,1" << "0,1" << false << 1 << 2;
    }
    void guardedPaging() { runMovies(); }

    // Listings with both forms; a follow-up and a load-more reach the same pages.
    void openPaging_data()
    {
        addColumns();
        QTest::newRow("initial") << "movie search" << "init" << "tt" << "" << "0" << "0" << true << 0 << 1;
        QTest::newRow("load-more, next true") << "movie search" << "init more" << "ttt" << "" << "0,1" << "0,1" << true << 1 << 2;
        QTest::newRow("follow-up") << "movie search" << "init follow" << "ttt" << "" << "0,1" << "0,1" << true << 1 << 2;
        QTest::newRow("load-more after next false") << "movie search" << "init more more" << "tf" << "" << "0,1" << "0,1" << false << 1 << 2;
        QTest::newRow("failed page asked again") << "movie search" << "init more more" << "ttt" << "1" << "0,1,1" << "0,1" << true << 1 << 2;
        // With "ttf", three pages are held, index 2, and three notifications.
        QTest::newRow("series search") << "series search" << "init more more" << "ttf" << "" << "0,1,2" << "0,1,2" << false << 2 << 3;
        QTest::newRow("cast movies stop after next false") << "cast movies" << "init more more" << "tf" << "" << "0,1" << "0,1" << false << 1 << 2;
        QTest::newRow("cast movies follow-up") << "cast movies" << "init follow" << "ttt" << "" << "0,1" << "0,1" << true << 1 << 2;
        QTest::newRow("cast series") << "cast series" << "init more more more" << "ttf" << "" << "0,1,2" << "0,1,2" << false << 2 << 3;
    }
    void openPaging() { runMovies(); }

    // Collection and category listings driven only by their initial call; hasMore still mirrors
    // the first page's next flag.
    void singlePageListing_data()
    {
        addColumns();
        QTest::newRow("reply next true") << "movies of a collection" << "init" << "tt" << "" << "0" << "0" << true << 0 << 1;
        QTest::newRow("reply next false") << "movies of a collection" << "init" << "f" << "" << "0" << "0" << false << 0 << 1;
        // A second initial call asks page 0 again and notifies again, but holds that page only
        // once.
        QTest::newRow("initial again starts a new list") << "movies of a collection" << "init init" << "tt" << "" << "0,0" << "0" << true << 0 << 2;
        QTest::newRow("series of a collection") << "series of a collection" << "init" << "f" << "" << "0" << "0" << false << 0 << 1;
        // Without a title there is no tag to take the later pages from.
        QTest::newRow("untitled collection: follow-up asks nothing") << "movies of an untitled collection" << "init follow"
                                                                     << "tt" << "" << "0" << "0" << true << 0 << 1;
        QTest::newRow("genre movies of a category") << "genre movies of a category" << "init" << "tt" << "" << "0" << "0" << true << 0 << 1;
    }
    void singlePageListing() { runMovies(); }

    void keywordPaging_data()
    {
        addColumns();
        // The initial call notifies at once (emptied results), then once per page.
        QTest::newRow("initial") << "keyword search" << "init" << "tt" << "" << "0" << "0" << true << 0 << 2;
        // The emptying on init plus one notification per page: 1 + 3 = 4.
        QTest::newRow("three pages keep all rows") << "keyword search" << "init more more" << "ttf" << "" << "0,1,2" << "0,1,2" << false << 2 << 4;
        QTest::newRow("first reply next false") << "keyword search" << "init more" << "f" << "" << "0" << "0" << false << 0 << 2;
        // The follow-up fetches page 1 into the same list: 1 + 2 = 3 notifications.
        QTest::newRow("follow-up") << "keyword search" << "init follow" << "tt" << "" << "0,1" << "0,1" << true << 1 << 3;
        QTest::newRow("load-more after next false") << "keyword search" << "init more more" << "tf" << "" << "0,1" << "0,1" << false << 1 << 3;
        // The failed page 1 adds nothing: emptying, page 0 and the retried page 1 make 3.
        QTest::newRow("failed page asked again") << "keyword search" << "init more more" << "ttt" << "1" << "0,1,1" << "0,1" << true << 1 << 3;
    }
    void keywordPaging() { runMovies(); }

    void liveChannelPaging_data()
    {
        addColumns();
        // A live group keeps every page it loaded; the next one is added after them.
        QTest::newRow("initial") << "channels" << "init" << "tt" << "" << "0" << "0" << true << 0 << 1;
        QTest::newRow("load-more appends the rows") << "channels" << "init more" << "ttt" << "" << "0,1" << "0,1" << true << 1 << 2;
        QTest::newRow("three pages") << "channels" << "init more more" << "ttf" << "" << "0,1,2" << "0,1,2" << false << 2 << 3;
        QTest::newRow("load-more after next false") << "channels" << "init more more" << "tf" << "" << "0,1" << "0,1" << false << 1 << 2;
        QTest::newRow("failed page asked again") << "channels" << "init more more" << "ttt" << "1" << "0,1,1" << "0,1" << true << 1 << 2;
    }
    // The live store is passed directly; it is the one whose changed signal is counted.
    void liveChannelPaging() { run(liveDriver(), live(m_fx.stores())); }

    // A page whose body is not a whole page changes nothing, notifies nobody, and the next
    // trigger asks the same page again.
    void undecodablePageChangesNothing_data()
    {
        // Each body is served for page 1 only. The rows show the shape a page must have: an object
        // whose next is a boolean and whose data is an array of rows, each row an array of objects
        // with a numeric id.
        QTest::addColumn<QByteArray>("body");
        QTest::newRow("not JSON") << QByteArray("<html>busy</html>");
        QTest::newRow("not an object") << QByteArray("[[]]");
        QTest::newRow("no next") << QByteArray(R"({"data":[[{"id":5}]]})");
        QTest::newRow("next not a flag") << QByteArray(R"({"data":[[{"id":5}]],"next":"true"})");
        QTest::newRow("no data") << QByteArray(R"({"next":true})");
        QTest::newRow("a row that is not an array") << QByteArray(R"({"data":[{"id":5}],"next":true})");
        QTest::newRow("an item of the wrong kind") << QByteArray(R"({"data":[[{"id":5}],[{"id":"6"}]],"next":true})");
        QTest::newRow("an item that is not an object") << QByteArray(R"({"data":[[{"id":5}, 6]],"next":true})");
    }
    void undecodablePageChangesNothing()
    {
        QFETCH(QByteArray, body);
        const QString path = QStringLiteral("/api/v2/movies");
        // Pages other than 1 are normal pages saying more follow, so page 0 loads cleanly before
        // the bad page.
        m_fx.server().on("GET", path, [body](const RecordedRequest &r) {
            const int page = r.queryValue(QStringLiteral("offset")).toInt();
            return page == 1 ? ScriptedAnswer::json(body) : ScriptedAnswer::json(pageBody(page, true));
        });
        MovieProvider &store = movies(m_fx.stores());
        const auto list = store.getAllMovies();
        QTRY_VERIFY_WITH_TIMEOUT(!list->isLoading(), 15000);
        // The spy starts after page 0 has landed, so it counts only what the bad page does.
        QSignalSpy changed(&store, &Store::changed);

        store.loadMoreMovies(list);
        QTRY_VERIFY_WITH_TIMEOUT(!list->isLoading(), 15000);
        QCOMPARE(idsOf(list->rows()), idsOfPages({0}));
        QCOMPARE(list->pageIndex(), 0);
        QVERIFY(list->hasMore());
        // The bad page leaves page 0 alone, the index at 0, hasMore true, and no notification.
        QCOMPARE(changed.count(), 0);

        // The index is still 0, so this load-more asks page 1 again, which the offsets 0,1,1
        // confirm.
        store.loadMoreMovies(list);
        QTRY_COMPARE_WITH_TIMEOUT(m_fx.server().count("GET", path), 3, 15000);
        QCOMPARE(askedOffsets(path), QList<int>({0, 1, 1}));
    }

    void onePageInFlightPerList()
    {
        const QString path = QStringLiteral("/api/v2/movies");
        m_fx.server().on("GET", path, [](const RecordedRequest &r) {
            const int page = r.queryValue(QStringLiteral("offset")).toInt();
            ScriptedAnswer a = ScriptedAnswer::json(pageBody(page, true));
            // Only page 1 is slow, so the later load-mores are sure to come while it is still on
            // its way.
            a.delayMs = page == 1 ? 1500 : 0;
            return a;
        });
        MovieProvider &store = movies(m_fx.stores());
        const auto list = store.getAllMovies();
        // Called right after the initial call, with page 0 not yet answered. The final offsets 0,1
        // show that it asked nothing.
        store.loadMoreMovies(list); // page 0 still on its way: nothing more is asked
        QTRY_VERIFY_WITH_TIMEOUT(!list->isLoading(), 15000);
        store.loadMoreMovies(list);
        QVERIFY(list->isLoading());
        // The list records which page it is waiting for: page 1.
        QCOMPARE(list->pageInFlight(), 1);
        // Both calls come while page 1 is in flight and must ask nothing more.
        store.loadMoreMovies(list);
        store.loadMoreMovies(list);
        QTRY_VERIFY_WITH_TIMEOUT(!list->isLoading(), 15000);
        QCOMPARE(askedOffsets(path), QList<int>({0, 1}));
        QCOMPARE(idsOf(list->rows()), idsOfPages({0, 1}));
    }

    // A reply that arrives after a new initial call lands only in the list it was asked for:
    // the new listing (and the store's newest list) stay as they are.
    void staleReplyAfterNewInitialCall()
    {
        // The slow tag answers after 800 ms with page 7. The fast tag answers at once with page 3,
        // saying no more.
        m_fx.server().on("GET", QStringLiteral("/api/v2/tags/movies/slow"), [](const RecordedRequest &) {
            ScriptedAnswer a = ScriptedAnswer::json(pageBody(7, true));
            a.delayMs = 800;
            return a;
        });
        m_fx.server().on("GET", QStringLiteral("/api/v2/tags/movies/fast"), ScriptedAnswer::json(pageBody(3, false)));
        MovieProvider &store = movies(m_fx.stores());

        // Only a weak_ptr is kept, so the test itself holds no reference. Its expiry after the
        // second initial call shows that neither the store nor the request still on its way keeps
        // the first list alive.
        std::weak_ptr<MovieProvider::RowList> closed = store.getMoviesByTag("slow", {.isInitCall = true});
        const auto fresh = store.getMoviesByTag("fast", {.isInitCall = true});
        QCOMPARE(store.movieRows(), fresh);
        QVERIFY(closed.expired()); // nobody shows the first listing any more
        QTRY_VERIFY_WITH_TIMEOUT(!fresh->isLoading(), 15000);
        // The spy starts once the new listing has loaded, so only the late reply could add to it.
        QSignalSpy changed(&store, &Store::changed);

        QTRY_COMPARE_WITH_TIMEOUT(m_fx.server().count("GET", QStringLiteral("/api/v2/tags/movies/slow")), 1, 15000);
        // Once the slow reply has been answered, the new listing must still hold page 3 alone, say
        // no more pages, stay the store's list, and have notified nobody.
        QTRY_VERIFY_WITH_TIMEOUT(m_fx.allRequestsDone(), 15000); // the late reply has come and gone
        QCOMPARE(idsOf(fresh->rows()), idsOfPages({3}));
        QVERIFY(!fresh->hasMore());
        QCOMPARE(store.movieRows(), fresh);
        QCOMPARE(changed.count(), 0);
    }

    // Clearing the keyword results drops the page on its way; the list is free for the next.
    void clearDropsThePageInFlight()
    {
        m_fx.server().on("GET", QStringLiteral("/api/v2/search-desktop/"), [](const RecordedRequest &r) {
            ScriptedAnswer a = ScriptedAnswer::json(pageBody(r.queryValue("offset").toInt(), true));
            // The delay keeps the first page on its way while the clear runs.
            a.delayMs = 500;
            return a;
        });
        MovieProvider &store = movies(m_fx.stores());
        const auto list = store.searchByJusKeyword("Moon", {.isInitCall = true});
        // The list's generation is read before the clear. The clear must raise it and end the
        // loading at once, without waiting for the reply.
        const quint64 generation = list->generation();
        store.clearMovieList();
        QVERIFY(list->generation() > generation);
        QVERIFY(!list->isLoading());
        QSignalSpy changed(&store, &Store::changed);
        QTRY_COMPARE_WITH_TIMEOUT(m_fx.server().count("GET", QStringLiteral("/api/v2/search-desktop/")), 1, 15000);
        QTRY_VERIFY_WITH_TIMEOUT(m_fx.allRequestsDone(), 15000);
        QVERIFY(list->rows().isEmpty());
        // The reply that arrives later adds no rows and no notification.
        QCOMPARE(changed.count(), 0);
    }

    // The Movies tab under a tag listing opened from a title page: each keeps its own rows.
    void listingsStackedOnEachOtherKeepTheirRows()
    {
        // The Movies tab pages through /api/v2/movies with pages 0 to 2 saying more follow.
        servePages(QStringLiteral("/api/v2/movies"), QStringLiteral("ttt"), {});
        // The tag pages are numbered 50 + offset, so their rows cannot be mistaken for the tab's.
        m_fx.server().on("GET", QStringLiteral("/api/v2/tags/movies/noir"), [](const RecordedRequest &r) {
            return ScriptedAnswer::json(pageBody(50 + r.queryValue("offset").toInt(), true));
        });
        MovieProvider &store = movies(m_fx.stores());

        const auto tab = store.getAllMovies();
        QTRY_VERIFY_WITH_TIMEOUT(!tab->isLoading(), 15000);
        const auto tag = store.getMoviesByTag("noir", {.isInitCall = true});
        QTRY_VERIFY_WITH_TIMEOUT(!tag->isLoading(), 15000);
        // The store's newest movie list is the tag listing opened over the tab.
        QCOMPARE(store.movieRows(), tag);
        QCOMPARE(idsOf(tab->rows()), idsOfPages({0}));
        QCOMPARE(idsOf(tag->rows()), idsOfPages({50}));

        // The lower page pages on through its own list; the store's newest is another listing,
        // so a load-more without a list asks nothing.
        store.loadMoreMovies(tab);
        QTRY_VERIFY_WITH_TIMEOUT(!tab->isLoading(), 15000);
        store.loadMoreMovies();
        // The tag listing pages through the explicit list it names and gets page 51.
        store.getMoviesByTag("noir", {.offset = tag->pageIndex() + 1, .list = tag});
        QTRY_VERIFY_WITH_TIMEOUT(!tag->isLoading(), 15000);

        QCOMPARE(idsOf(tab->rows()), idsOfPages({0, 1}));
        QCOMPARE(idsOf(tag->rows()), idsOfPages({50, 51}));
        // The tab asked only pages 0 and 1; the list-less load-more asked nothing.
        QCOMPARE(askedOffsets(QStringLiteral("/api/v2/movies")), QList<int>({0, 1}));
    }

    void castListingsStackedOnEachOtherKeepTheirRows()
    {
        for (const QString &name : {QStringLiteral("Ada Stone"), QStringLiteral("Ben Ruiz")}) {
            // Ada's pages start at 10 and Ben's at 20, so the rows show which cast each page came
            // from.
            const int base = name.startsWith(QLatin1Char('A')) ? 10 : 20;
            m_fx.server().on("GET", QStringLiteral("/api/v2/casts/movies/") + name, [base](const RecordedRequest &r) {
                return ScriptedAnswer::json(pageBody(base + r.queryValue("offset").toInt(), true));
            });
        }
        MovieGenreProvider &store = genres(m_fx.stores());
        // Every cast listing here is opened the way a cast page opens, by resetting the cast data
        // first.
        store.resetCastData();
        const auto ada = store.getMoviesByCasts("Ada Stone", {.isInitCall = true});
        QTRY_VERIFY_WITH_TIMEOUT(!ada->isLoading(), 15000);
        store.resetCastData(); // the second cast page opens
        const auto ben = store.getMoviesByCasts("Ben Ruiz", {.isInitCall = true});
        QTRY_VERIFY_WITH_TIMEOUT(!ben->isLoading(), 15000);
        QCOMPARE(idsOf(ada->rows()), idsOfPages({10}));

        // Paging Ada's list through the explicit argument works even though the store's cast list
        // is now Ben's.
        store.loadMoreGetMovieByCast("Ada Stone", ada);
        QTRY_VERIFY_WITH_TIMEOUT(!ada->isLoading(), 15000);
        QCOMPARE(idsOf(ada->rows()), idsOfPages({10, 11}));
        QCOMPARE(idsOf(ben->rows()), idsOfPages({20}));
        // The store still points at Ben's list after Ada's page lands.
        QCOMPARE(store.castMovieRows(), ben);
    }
};

// As in the other suite, the moc output is included because the Q_OBJECT class is declared in this
// source file.
TAVLION_TEST_MAIN(TestPaging)
#include "tst_paging.moc"
