// The pushed listings of one tag, category, collection or cast member, as their openers build
// them: what each asks the fake API for (and by which key, page after page), what its header
// says, how it keeps its own rows under a listing of the same kind, and how it answers keys
// and clicks.

#include "listing_fixture.h"
#include "screenshot.h"
#include "test_main.h"

#include "provider/movie_genre_provider.h"
#include "screens/catalogue/pushed_header.h"
#include "screens/home/home_widgets.h"
#include "utils/widgets/remote_focus_container.h"

#include <QLabel>
#include <QScrollArea>
#include <QScrollBar>

using namespace listingtest;

// Qt test object for the pushed listings: each test function builds a fresh window with window(),
// sets the fake catalogue's fields, opens one listing with open(), then waits for its first three
// rows before it asks, scrolls, presses or clicks. Most rows of screens_data() are run by several
// test functions.
class TestCatalogueListings : public QObject
{
    Q_OBJECT

    std::unique_ptr<Window> m_win;
    // window() replaces this object on every call, so tests set pages, failOnce, delayed, delayMs
    // and bases only after calling window(). serve() was handed this same shared object, so fields
    // set later are the ones it holds.
    std::shared_ptr<Catalogue> m_catalogue;

    // Builds a new window and a new catalogue, shows the window at `size`, then hands both to
    // serve(). The default of 900x600 is also the first size that screenshots_data() uses.
    Window &window(const QSize &size = QSize(900, 600))
    {
        m_win = std::make_unique<Window>();
        m_catalogue = std::make_shared<Catalogue>();
        m_win->show(size);
        // Called after show(), so the catalogue is attached to a window that is already on screen
        // before any listing is opened.
        serve(*m_win, m_catalogue);
        return *m_win;
    }

    // Builds the named screen from the window's stores and the parsed argument string, and pushes
    // it only if one was built. A null page is returned without being pushed; openers() checks for
    // it with QVERIFY.
    PosterRowBrowser *open(const QString &screen, const QString &arguments)
    {
        // Arguments are written as key=value pairs joined by '|', as in the data tables, for
        // example "title=Drama|category=12". The "<null>" value is used in the rows named "without
        // title" or "without keyword".
        PosterRowBrowser *page = makeListing(screen, m_win->stores(), argumentsOf(arguments));
        if (page)
            m_win->navigator()->push(page);
        return page;
    }

    // The tests count 12 ids and 3 rows for each page served (see own.size() == pagesHeld * 12 and
    // rowCount() == pages * 3). So rowsShown(page, 3) means page 0 is laid out and its first row
    // is visible.
    static bool rowsShown(PosterRowBrowser *page, int rows)
    {
        return page->rowCount() >= rows && page->row(0) && page->row(0)->isVisible();
    }

    // Every screen with the arguments of one of its usual openers, the path it asks and how
    // its cards are clicked.
    static void screens_data()
    {
        // Shared by paging, clickSelection and backButtonByKeys, each of which reads only the
        // columns it needs.
        QTest::addColumn<QString>("screen");
        QTest::addColumn<QString>("arguments");
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("click"); // full, key, none
        QTest::addColumn<QString>("laterPath"); // where pages 1, 2, ... are asked; empty: at `path`
        // Paths in these rows are written with plain spaces, unlike the percent-encoded rawPath
        // column of openers_data. They are matched through offsetsAsked and listingRequests, never
        // compared raw.
        QTest::newRow("MoviesByTags") << "MoviesByTags" << "tag=Heist" << "/api/v2/tags/movies/Heist" << "none" << "";
        // When given both a tag and a category, the series tag listing asks by the category. The
        // tag "Crime" appears in no path here.
        QTest::newRow("SeriesByTags") << "SeriesByTags" << "tag=Crime|category=22" << "/api/v2/tv-shows-by-category/22"
                                      << "none" << "";
        // A collection serves page 0 only; the tag named like the title serves the rest.
        QTest::newRow("MoviesByCollections") << "MoviesByCollections" << "tag=Heist Nights|title=Heist Nights"
                                             << "/api/v2/collections/movies/Heist Nights" << "none"
                                             << "/api/v2/tags/movies/Heist Nights";
        // The two collection rows differ in the click column: the movie collection's click selects
        // nothing ("none"), while the series collection's click selects the clicked card ("full").
        QTest::newRow("SeriesByCollections") << "SeriesByCollections" << "tag=Cozy Crimes|title=Cozy Crimes"
                                             << "/api/v2/collections/tv-shows/Cozy Crimes" << "full"
                                             << "/api/v2/tags/tv-shows/Cozy Crimes";
        // The movie cast and movie page category listings select on key only ("key"). Both of
        // their paths take the name or number as the last segment.
        QTest::newRow("MoviesByCastUI") << "MoviesByCastUI" << "castName=Ada Stone" << "/api/v2/casts/movies/Ada Stone"
                                        << "key" << "";
        QTest::newRow("SeriesByCasts") << "SeriesByCasts" << "castName=Ada Stone" << "/api/v2/casts/tv-shows/Ada Stone"
                                       << "full" << "";
        QTest::newRow("MoviesTagsByDetailCate") << "MoviesTagsByDetailCate" << "title=Drama|category=18"
                                                << "/api/v2/movies-by-category/18" << "key" << "";
        QTest::newRow("SeriesTagByCate") << "SeriesTagByCate" << "title=Crime|category=22"
                                         << "/api/v2/tv-shows-by-category/22" << "full" << "";
    }

    // The offsets a listing asked, page 0 at `path` and the later pages at `laterPath` when it
    // has one of its own, in the order they were asked.
    static QList<int> listingOffsets(const FakeApiServer &server, const QString &path, const QString &laterPath)
    {
        // Page 0's path comes first and laterPath second, so the list shows ask order only when
        // `path` served page 0 alone. For a collection in paging this gives {0} + {1, 1, 2} = {0,
        // 1, 1, 2}.
        QList<int> out = offsetsAsked(server, path);
        // An empty laterPath means every page was asked at `path`, so `path` alone holds all the
        // offsets.
        if (!laterPath.isEmpty())
            out += offsetsAsked(server, laterPath);
        return out;
    }

private Q_SLOTS:
    // Runs after each test function and each data row. The window is destroyed first, and the
    // Navigator instance is cleared after it, so the next window() starts with none. m_catalogue
    // is left alone because the next window() replaces it.
    void cleanup()
    {
        m_win.reset();
        Navigator::setInstance(nullptr);
    }

    // rawPath is compared byte for byte with the first request's raw path, so these rows also fix
    // the percent-encoding: a space becomes %20, and '/', '?', '=' and '#' inside a name become
    // %2F, %3F, %3D and %23, all within one segment.
    void openers_data()
    {
        QTest::addColumn<QString>("screen");
        QTest::addColumn<QString>("arguments");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QByteArray>("rawPath"); // empty: nothing is sent

        // Genre chips.
        QTest::newRow("genre chip, movie category") << "MoviesByTags" << "title=Drama|category=12" << "Drama"
                                                    << QByteArray("/api/v2/movies-by-category/12");
        // With both tag and category, the series listing is titled by the tag but asks by the
        // category.
        QTest::newRow("genre chip, series category") << "SeriesByTags" << "tag=Crime|category=22" << "Crime"
                                                     << QByteArray("/api/v2/tv-shows-by-category/22");
        // Tag chips and the series page's details dialog.
        QTest::newRow("tag chip, movies") << "MoviesByTags" << "tag=Time Travel" << "Time Travel"
                                          << QByteArray("/api/v2/tags/movies/Time%20Travel");
        QTest::newRow("tag chip, series") << "SeriesByTags" << "tag=Time Travel" << "Time Travel"
                                          << QByteArray("/api/v2/tags/tv-shows/Time%20Travel");
        QTest::newRow("details-dialog tag") << "SeriesByTags" << "tag=Space" << "Space"
                                            << QByteArray("/api/v2/tags/tv-shows/Space");
        // Collection chips.
        QTest::newRow("collection chip, movies") << "MoviesByCollections" << "tag=Heist Nights|title=Heist Nights"
                                                 << "Heist Nights" << QByteArray("/api/v2/collections/movies/Heist%20Nights");
        QTest::newRow("collection chip, series") << "SeriesByCollections" << "tag=Cozy Crimes|title=Cozy Crimes"
                                                 << "Cozy Crimes" << QByteArray("/api/v2/collections/tv-shows/Cozy%20Crimes");
        // Home See More: the keyword asks, the row title heads.
        QTest::newRow("See More, movie-tag") << "MoviesByTags" << "tag=Time Travel|title=Trips in Time"
                                             << "Trips in Time" << QByteArray("/api/v2/tags/movies/Time%20Travel");
        QTest::newRow("See More, serie-tag") << "SeriesByTags" << "tag=Feel Good|title=Feel Good Series"
                                             << "Feel Good Series" << QByteArray("/api/v2/tags/tv-shows/Feel%20Good");
        QTest::newRow("See More, movie-collection") << "MoviesByCollections" << "tag=heist-nights|title=Heist Nights"
                                                    << "Heist Nights" << QByteArray("/api/v2/collections/movies/heist-nights");
        QTest::newRow("See More, serie-collection") << "SeriesByCollections" << "tag=cozy|title=Cozy Crimes"
                                                    << "Cozy Crimes" << QByteArray("/api/v2/collections/tv-shows/cozy");
        // Deep links.
        QTest::newRow("deep link, movie-tag") << "MoviesByTags" << "tag=Action|title=Best Action" << "Best Action"
                                              << QByteArray("/api/v2/tags/movies/Action");
        QTest::newRow("deep link, movie category") << "MoviesByTags" << "title=Drama|category=7" << "Drama"
                                                   << QByteArray("/api/v2/movies-by-category/7");
        // With a category and a "<null>" title, the two kinds differ: the series tag listing shows
        // an empty title, while the movie one (next row) shows the category number "3".
        QTest::newRow("deep link, series category without title") << "SeriesByTags" << "title=<null>|category=3" << ""
                                                                  << QByteArray("/api/v2/tv-shows-by-category/3");
        QTest::newRow("deep link, movie category without title") << "MoviesByTags" << "title=<null>|category=3" << "3"
                                                                 << QByteArray("/api/v2/movies-by-category/3");
        // Rows whose keyword is "<null>" or missing send nothing. The header still shows the title
        // when one was given.
        QTest::newRow("deep link, tag without keyword") << "MoviesByTags" << "tag=<null>|title=<null>" << "" << QByteArray();
        QTest::newRow("deep link, series tag without keyword") << "SeriesByTags" << "tag=<null>|title=Crime" << "Crime"
                                                               << QByteArray();
        QTest::newRow("deep link, collection without keyword") << "MoviesByCollections" << "tag=<null>|title=Heroes"
                                                               << "Heroes" << QByteArray();
        QTest::newRow("deep link, series collection without keyword") << "SeriesByCollections" << "title=Korean"
                                                                      << "Korean" << QByteArray();
        // A collection with a "<null>" title takes its header text from the tag, and it still asks
        // by the tag.
        QTest::newRow("deep link, collection without title") << "MoviesByCollections" << "tag=Heist Nights|title=<null>"
                                                             << "Heist Nights" << QByteArray("/api/v2/collections/movies/Heist%20Nights");
        // A category that is not a whole number ("12x", or "-3" below) sends no request. For
        // movies, the raw text "12x" becomes the title when no title is given.
        QTest::newRow("deep link, category not a whole number") << "MoviesByTags" << "category=12x" << "12x" << QByteArray();
        QTest::newRow("deep link, series category not a whole number") << "SeriesByTags" << "title=Odd|category=-3"
                                                                        << "Odd" << QByteArray();
        QTest::newRow("no arguments") << "MoviesByTags" << "" << "" << QByteArray();
        QTest::newRow("no arguments, series") << "SeriesByTags" << "" << "" << QByteArray();
        // Path-like and query-like characters stay inside the single tag segment, percent-encoded,
        // so the path is not resolved and no query is added.
        QTest::newRow("tricky tag, one segment") << "MoviesByTags" << "tag=a/../b?x=1#y" << "a/../b?x=1#y"
                                                 << QByteArray("/api/v2/tags/movies/a%2F..%2Fb%3Fx%3D1%23y");
        // Category chips of the title pages.
        QTest::newRow("movie page category chip") << "MoviesTagsByDetailCate" << "title=Drama|category=18" << "Drama"
                                                  << QByteArray("/api/v2/movies-by-category/18");
        // Without a name, the movie page category listing shows the category number. The series
        // page one (row 165) shows an empty title but still asks.
        QTest::newRow("movie page category chip without name") << "MoviesTagsByDetailCate" << "title=<null>|category=12"
                                                               << "12" << QByteArray("/api/v2/movies-by-category/12");
        QTest::newRow("movie page listing of a tag") << "MoviesTagsByDetailCate" << "tag=Space" << "Space"
                                                     << QByteArray("/api/v2/tags/movies/Space");
        QTest::newRow("movie page listing, null tag") << "MoviesTagsByDetailCate" << "tag=<null>" << "" << QByteArray();
        QTest::newRow("series page category chip") << "SeriesTagByCate" << "title=Crime|category=22" << "Crime"
                                                   << QByteArray("/api/v2/tv-shows-by-category/22");
        QTest::newRow("series page category chip without name") << "SeriesTagByCate" << "title=<null>|category=22"
                                                                << "" << QByteArray("/api/v2/tv-shows-by-category/22");
        QTest::newRow("series page listing of a tag") << "SeriesTagByCate" << "tag=Space" << "Space"
                                                      << QByteArray("/api/v2/tags/tv-shows/Space");
        QTest::newRow("series page listing without title and tag") << "SeriesTagByCate" << "category=12x" << ""
                                                                   << QByteArray();
        // Cast tiles.
        QTest::newRow("movie page cast tile") << "MoviesByCastUI" << "castName=Ada Stone" << "Ada Stone"
                                              << QByteArray("/api/v2/casts/movies/Ada%20Stone");
        // The series cast listing shows an empty title even though it was given a cast name. The
        // movie cast listing (row 172) shows the name.
        QTest::newRow("series page cast tile") << "SeriesByCasts" << "castName=Ada Stone" << ""
                                               << QByteArray("/api/v2/casts/tv-shows/Ada%20Stone");
        QTest::newRow("cast name with a slash") << "MoviesByCastUI" << "castName=A/B" << "A/B"
                                                << QByteArray("/api/v2/casts/movies/A%2FB");
        // An empty cast name sends nothing, the same as a missing keyword.
        QTest::newRow("cast entry without a name") << "MoviesByCastUI" << "castName=" << "" << QByteArray();
    }

    // The argumentMap an opener builds gives the header title and the exact first request.
    void openers()
    {
        QFETCH(QString, screen);
        QFETCH(QString, arguments);
        QFETCH(QString, title);
        QFETCH(QByteArray, rawPath);
        Window &w = window();
        // Two pages are served here. Only the first request is checked below, whatever a listing
        // asks next.
        m_catalogue->pages = 2;
        PosterRowBrowser *page = open(screen, arguments);
        QVERIFY(page);
        // The object name is the screen name. clickSelection also relies on object names to
        // recognise the pushed title page.
        QCOMPARE(page->objectName(), screen);
        QVERIFY(page->header());
        // Checked right after open with no wait, so the header text must come from the arguments
        // alone, before any answer arrives.
        QCOMPARE(page->header()->titleLabel()->text(), title);

        if (rawPath.isEmpty()) {
            // Gives a late first request time to go out before the request count below is read.
            QTest::qWait(300);
            QTRY_VERIFY_WITH_TIMEOUT(w.fx().allRequestsDone(), 15000);
            QCOMPARE(listingRequests(w.server()).size(), 0);
            QCOMPARE(page->rowCount(), 0);
            QVERIFY(page->header()->isVisible());
            // The header holds the focus (the invisible stop above it where the page has one);
            // the back button is one Down away at most and leaves the page.
            QTRY_VERIFY(focusIn(page->header()));
            // A page may put an invisible focus stop above its header. When focus is there, one
            // Down reaches the back button; otherwise focus is already on it.
            if (page->header()->topFocusStop() && focusIn(page->header()->topFocusStop()))
                press(Qt::Key_Down);
            QTRY_VERIFY(focusIn(page->header()->backButton()));
            press(Qt::Key_Return);
            QTRY_VERIFY(w.navigator()->topPage() != page);
            // After the pop, some widget in the window must hold the focus, so keys keep working
            // on the page underneath.
            QTRY_VERIFY(w.window()->focusWidget() != nullptr);
            return;
        }
        QTRY_VERIFY_WITH_TIMEOUT(rowsShown(page, 3), 15000);
        const QList<RecordedRequest> asked = listingRequests(w.server());
        QVERIFY(!asked.isEmpty());
        QCOMPARE(asked.first().method, QByteArray("GET"));
        QCOMPARE(asked.first().rawPath, rawPath);
        // Offsets count pages, not items: page 0 is asked at 0, and later pages at 1, 2, and so
        // on.
        QCOMPARE(asked.first().queryValue(QStringLiteral("offset")), QStringLiteral("0"));
        // Only the presence of the s_key query key is checked, not its value.
        QVERIFY(asked.first().queryKeys().contains(QStringLiteral("s_key")));
        // Once rows arrive, focus moves from the header to the first row.
        QTRY_COMPARE(page->window()->focusWidget(), static_cast<QWidget *>(page->row(0)));
    }

    void paging_data()
    {
        // Runs over the same screens and arguments as clickSelection and backButtonByKeys.
        screens_data();
    }

    // Later pages by the same key (a collection's by the tag of its title) at offsets 1, 2, ...;
    // one page in flight; a failed page asked again by the next trigger; nothing after "next"
    // false.
    void paging()
    {
        QFETCH(QString, screen);
        QFETCH(QString, arguments);
        QFETCH(QString, path);
        QFETCH(QString, laterPath);
        // Collects offsets from path and then from laterPath, so a collection's list reads as page
        // 0 followed by the tag pages.
        const auto asked = [&](const FakeApiServer &server) { return listingOffsets(server, path, laterPath); };
        Window &w = window();
        // Three pages are served. Page 1 fails on its first ask only, and the answer for page 2 is
        // held back for 700 ms, long enough for the extra triggers below to arrive while it is
        // pending.
        m_catalogue->pages = 3;
        m_catalogue->failOnce = {1};
        m_catalogue->delayed = {2};
        m_catalogue->delayMs = 700;
        PosterRowBrowser *page = open(screen, arguments);
        QTRY_VERIFY_WITH_TIMEOUT(rowsShown(page, 3), 15000);
        QTRY_COMPARE(page->window()->focusWidget(), static_cast<QWidget *>(page->row(0)));
        // Waits until nothing is pending so that the ask counts below are stable.
        QTRY_VERIFY_WITH_TIMEOUT(w.fx().allRequestsDone(), 15000);

        // The tag and category movie listing asks page 1 as soon as page 0 is there; the others
        // wait for the end of the list.
        if (screen != QLatin1String("MoviesByTags"))
            scrollToEnd(page);
        // Page 1 is asked exactly once before the failure. The failure itself adds no offset, so
        // the list is {0, 1}, not {0, 1, 1}.
        QTRY_COMPARE_WITH_TIMEOUT(asked(w.server()), QList<int>({0, 1}), 15000);
        QTRY_VERIFY_WITH_TIMEOUT(w.fx().allRequestsDone(), 15000);
        // The failed page added no rows, and the listing does not retry it by itself.
        QCOMPARE(page->rowCount(), 3); // page 1 failed

        scrollToEnd(page); // page 1 again
        QTRY_COMPARE_WITH_TIMEOUT(page->rowCount(), 6, 15000);
        // The retry uses the same offset 1 and the same path as the failed ask.
        QCOMPARE(asked(w.server()), QList<int>({0, 1, 1}));

        // Page 2 is slow: the triggers meanwhile ask nothing more.
        scrollToEnd(page);
        // Size 4 means page 2 has been asked once. The two scrollToEnd calls that follow fall
        // inside its 700 ms delay, and the check at the end confirms they added no fifth ask.
        QTRY_COMPARE_WITH_TIMEOUT(asked(w.server()).size(), 4, 15000);
        scrollToEnd(page);
        scrollToEnd(page);
        // Nine rows means page 2 landed once, after the delay.
        QTRY_COMPARE_WITH_TIMEOUT(page->rowCount(), 9, 15000);
        QTRY_VERIFY_WITH_TIMEOUT(w.fx().allRequestsDone(), 15000);

        // Page 2 said "next" false.
        scrollToEnd(page);
        // After the last page, neither reaching the end again nor pressing Down past the last row
        // asks anything.
        press(Qt::Key_Down);
        // Leaves time for a request that would wrongly follow, so the counts below would catch it.
        QTest::qWait(200);
        QTRY_VERIFY_WITH_TIMEOUT(w.fx().allRequestsDone(), 15000);
        QCOMPARE(asked(w.server()), QList<int>({0, 1, 1, 2}));
        // Every page by the same key: nothing else was asked.
        QCOMPARE(listingRequests(w.server()).size(), 4);
        // Page p, item i is expected as id 1 + p*100 + i: page 0 gives 1..12, page 1 gives
        // 101..112 and page 2 gives 201..212. This order shows that the retried page 1 was added
        // once and in its place.
        QList<int> expected;
        for (int p = 0; p < 3; ++p)
            for (int i = 0; i < 12; ++i)
                expected << 1 + p * 100 + i;
        QCOMPARE(ids(page), expected);
    }

    // A home tag row whose keyword is not its title: every page goes by the keyword.
    void laterPagesByTheKeyword_data()
    {
        QTest::addColumn<QString>("screen");
        QTest::addColumn<QString>("path");
        QTest::newRow("MoviesByTags") << "MoviesByTags" << "/api/v2/tags/movies/kw";
        QTest::newRow("SeriesByTags") << "SeriesByTags" << "/api/v2/tags/tv-shows/kw";
    }
    void laterPagesByTheKeyword()
    {
        QFETCH(QString, screen);
        QFETCH(QString, path);
        Window &w = window();
        // The keyword "kw" is what is asked, and "Row Title" is only the header text.
        PosterRowBrowser *page = open(screen, QStringLiteral("tag=kw|title=Row Title"));
        QTRY_VERIFY_WITH_TIMEOUT(rowsShown(page, 3), 15000);
        QTRY_COMPARE(page->window()->focusWidget(), static_cast<QWidget *>(page->row(0)));
        // The movie tag listing asks page 1 by itself once page 0 is in. Scrolling happens only
        // while fewer than `asked` offsets were sent, so no screen triggers an extra ask.
        for (int asked = 2; asked <= 3; ++asked) {
            QTRY_VERIFY_WITH_TIMEOUT(w.fx().allRequestsDone(), 15000);
            if (offsetsAsked(w.server(), path).size() < asked)
                scrollToEnd(page);
            QTRY_COMPARE_WITH_TIMEOUT(offsetsAsked(w.server(), path).size(), asked, 15000);
        }
        QTRY_COMPARE_WITH_TIMEOUT(page->rowCount(), 9, 15000);
        QCOMPARE(offsetsAsked(w.server(), path), QList<int>({0, 1, 2}));
        // Three requests in all means none went to a path built from "Row Title".
        QCOMPARE(listingRequests(w.server()).size(), 3);
        // The header keeps the title through all three pages.
        QCOMPARE(page->header()->titleLabel()->text(), QStringLiteral("Row Title"));
    }

    // A collection opened by a keyword that is not its title (a home row, a deep link): page 0
    // from the collection by the keyword, pages 1 and 2 from the tag whose name is the title,
    // all into the one listing; the collection is never asked for a later page.
    void collectionLaterPagesByTheTitle_data()
    {
        QTest::addColumn<QString>("screen");
        QTest::addColumn<QString>("collection");
        QTest::addColumn<QString>("tag");
        QTest::addColumn<QByteArray>("rawTag");
        QTest::newRow("MoviesByCollections") << "MoviesByCollections" << "/api/v2/collections/movies/kw"
                                             << "/api/v2/tags/movies/Row Title"
                                             << QByteArray("/api/v2/tags/movies/Row%20Title");
        QTest::newRow("SeriesByCollections") << "SeriesByCollections" << "/api/v2/collections/tv-shows/kw"
                                             << "/api/v2/tags/tv-shows/Row Title"
                                             << QByteArray("/api/v2/tags/tv-shows/Row%20Title");
    }
    void collectionLaterPagesByTheTitle()
    {
        QFETCH(QString, screen);
        QFETCH(QString, collection);
        QFETCH(QString, tag);
        QFETCH(QByteArray, rawTag);
        Window &w = window();
        // Both the collection path and the tag path number their ids from 1. Pages from either
        // path then continue one sequence (1.., 101.., 201..), so the id check below shows the
        // pages merged in order.
        m_catalogue->bases = {{collection, 1}, {tag, 1}};
        PosterRowBrowser *page = open(screen, QStringLiteral("tag=kw|title=Row Title"));
        QTRY_VERIFY_WITH_TIMEOUT(rowsShown(page, 3), 15000);
        QTRY_COMPARE(page->window()->focusWidget(), static_cast<QWidget *>(page->row(0)));
        QTRY_VERIFY_WITH_TIMEOUT(w.fx().allRequestsDone(), 15000);
        // Each pass scrolls once and waits for three more rows: six after page 1 and nine after
        // page 2.
        for (int pages = 2; pages <= 3; ++pages) {
            scrollToEnd(page);
            QTRY_COMPARE_WITH_TIMEOUT(page->rowCount(), pages * 3, 15000);
            QTRY_VERIFY_WITH_TIMEOUT(w.fx().allRequestsDone(), 15000);
        }
        QCOMPARE(offsetsAsked(w.server(), collection), QList<int>({0}));
        QCOMPARE(offsetsAsked(w.server(), tag), QList<int>({1, 2}));
        const QList<RecordedRequest> asked = listingRequests(w.server());
        QCOMPARE(asked.size(), 3);
        // The second request, page 1, goes to the tag named by the title, percent-encoded as one
        // segment.
        QCOMPARE(asked.at(1).rawPath, rawTag);
        // The tag request carries s_key too, the same as the first request.
        QVERIFY(asked.at(1).queryKeys().contains(QStringLiteral("s_key")));
        QList<int> expected;
        for (int p = 0; p < 3; ++p)
            for (int i = 0; i < 12; ++i)
                expected << 1 + p * 100 + i;
        QCOMPARE(ids(page), expected);
        QCOMPARE(page->header()->titleLabel()->text(), QStringLiteral("Row Title"));
        // The focus is still inside the listing after both tag pages were added.
        QVERIFY(focusIn(page));
    }

    // The first page says there is no other: the tag listing asks no second one.
    void noSecondPageAfterALastFirstPage()
    {
        Window &w = window();
        // The single served page says there is no next one.
        m_catalogue->pages = 1;
        PosterRowBrowser *page = open(QStringLiteral("MoviesByTags"), QStringLiteral("title=Drama|category=12"));
        QTRY_VERIFY_WITH_TIMEOUT(rowsShown(page, 3), 15000);
        QTRY_COMPARE(page->window()->focusWidget(), static_cast<QWidget *>(page->row(0)));
        // Reaching the end is the trigger that would ask for a page 1 if one were expected.
        scrollToEnd(page);
        // Leaves time for a request that should not come before the asks are counted.
        QTest::qWait(200);
        QTRY_VERIFY_WITH_TIMEOUT(w.fx().allRequestsDone(), 15000);
        QCOMPARE(offsetsAsked(w.server(), QStringLiteral("/api/v2/movies-by-category/12")), QList<int>({0}));
    }

    // Opening a movie collection leaves the search page's results as they are.
    void searchResultsSurviveACollection()
    {
        Window &w = window();
        // The search path answers one row holding one title, id 900, with "next" false.
        w.server().on("GET", QStringLiteral("/api/v2/search-desktop/"), [](const RecordedRequest &) {
            return ScriptedAnswer::json(R"({"data":[[{"id":900,"title":"Moon"}]],"next":false})");
        });
        MovieProvider &movies = w.movies();
        // isInitCall marks this as the start of a new search rather than a later page.
        const auto results = movies.searchByJusKeyword(QStringLiteral("moon"), {.isInitCall = true});
        QTRY_VERIFY_WITH_TIMEOUT(!results->isEmpty(), 15000);
        PosterRowBrowser *page = open(QStringLiteral("MoviesByCollections"), QStringLiteral("tag=Heist Nights|title=Heist Nights"));
        QTRY_VERIFY_WITH_TIMEOUT(rowsShown(page, 3), 15000);
        QTRY_COMPARE(page->window()->focusWidget(), static_cast<QWidget *>(page->row(0)));
        // After the collection has loaded, the provider still hands out what the search returned.
        // The next two lines check that it still holds the single row with title 900.
        QCOMPARE(movies.keywordSearchRows(), results);
        QCOMPARE(results->rows().size(), 1);
        QCOMPARE(results->rows().first().first().id, std::optional<qint64>(900));
    }

    void stackedListingsKeepTheirRows_data()
    {
        QTest::addColumn<QString>("screen");
        QTest::addColumn<QString>("lower");
        QTest::addColumn<QString>("upper");
        QTest::addColumn<QString>("lowerPath");
        QTest::addColumn<QString>("upperPath");
        QTest::addColumn<QString>("lowerTitle");
        QTest::addColumn<QString>("lowerLaterPath"); // the lower listing's later pages; empty: lowerPath
        QTest::newRow("movie cast") << "MoviesByCastUI" << "castName=Ada Stone" << "castName=Ben Ruiz"
                                    << "/api/v2/casts/movies/Ada Stone" << "/api/v2/casts/movies/Ben Ruiz" << "Ada Stone" << "";
        QTest::newRow("series cast") << "SeriesByCasts" << "castName=Ada Stone" << "castName=Ben Ruiz"
                                     << "/api/v2/casts/tv-shows/Ada Stone" << "/api/v2/casts/tv-shows/Ben Ruiz" << "" << "";
        QTest::newRow("movie tag") << "MoviesByTags" << "tag=Heist" << "title=Drama|category=12"
                                   << "/api/v2/tags/movies/Heist" << "/api/v2/movies-by-category/12" << "Heist" << "";
        QTest::newRow("series tag") << "SeriesByTags" << "tag=Heist" << "tag=Space"
                                    << "/api/v2/tags/tv-shows/Heist" << "/api/v2/tags/tv-shows/Space" << "Heist" << "";
        QTest::newRow("movie page category") << "MoviesTagsByDetailCate" << "title=Drama|category=18"
                                             << "title=Crime|category=80" << "/api/v2/movies-by-category/18"
                                             << "/api/v2/movies-by-category/80" << "Drama" << "";
        QTest::newRow("series page category") << "SeriesTagByCate" << "title=Crime|category=22"
                                              << "title=Kids|category=25" << "/api/v2/tv-shows-by-category/22"
                                              << "/api/v2/tv-shows-by-category/25" << "Crime" << "";
        // The lower collection's later pages come from the tag of its title, so lowerLaterPath
        // names that tag path.
        QTest::newRow("series collection") << "SeriesByCollections" << "tag=Cozy|title=Cozy" << "tag=Epic|title=Epic"
                                           << "/api/v2/collections/tv-shows/Cozy" << "/api/v2/collections/tv-shows/Epic"
                                           << "Cozy" << "/api/v2/tags/tv-shows/Cozy";
    }

    // A listing below a later listing of the same kind keeps its own rows and title, and pages
    // on by its own key once it is on top again.
    void stackedListingsKeepTheirRows()
    {
        QFETCH(QString, screen);
        QFETCH(QString, lower);
        QFETCH(QString, upper);
        QFETCH(QString, lowerPath);
        QFETCH(QString, upperPath);
        QFETCH(QString, lowerTitle);
        QFETCH(QString, lowerLaterPath);
        // The lambda reads m_win only when called, which happens after window() below, so it sees
        // the new window's server.
        const auto lowerAsked = [&] { return listingOffsets(m_win->server(), lowerPath, lowerLaterPath); };
        Window &w = window();
        // The lower listing's ids start at 1000 and the upper one's at 5000, so each listing's
        // rows show which path filled them.
        m_catalogue->bases = {{lowerPath, 1000}, {upperPath, 5000}};
        // The lower collection's tag pages are numbered from 1000 too, so ids stay in one sequence
        // across both paths.
        if (!lowerLaterPath.isEmpty())
            m_catalogue->bases.insert(lowerLaterPath, 1000);
        // Four pages are served, so at least one page is still unasked when the lower listing
        // comes back on top.
        m_catalogue->pages = 4;
        PosterRowBrowser *first = open(screen, lower);
        QTRY_VERIFY_WITH_TIMEOUT(rowsShown(first, 3), 15000);
        QTRY_COMPARE(first->window()->focusWidget(), static_cast<QWidget *>(first->row(0)));
        QTRY_VERIFY_WITH_TIMEOUT(w.fx().allRequestsDone(), 15000);
        const QList<int> own = ids(first);
        QCOMPARE(own.first(), 1000);

        // Opened with the same screen name as the lower listing, so both listings of one kind are
        // on the stack together.
        PosterRowBrowser *second = open(screen, upper);
        QTRY_VERIFY_WITH_TIMEOUT(rowsShown(second, 3), 15000);
        QTRY_COMPARE(second->window()->focusWidget(), static_cast<QWidget *>(second->row(0)));
        QCOMPARE(ids(second).first(), 5000);
        QTRY_VERIFY_WITH_TIMEOUT(w.fx().allRequestsDone(), 15000);

        // Escape pops the upper listing and returns to the lower one.
        press(Qt::Key_Escape);
        QTRY_COMPARE(w.navigator()->topPage(), static_cast<QWidget *>(first));
        QTRY_VERIFY(focusIn(first));
        // The rows the lower listing held before are still its first rows, unchanged by the upper
        // listing's load.
        QCOMPARE(ids(first).mid(0, own.size()), own);
        QCOMPARE(first->header()->titleLabel()->text(), lowerTitle);
        // This may be one or two pages, depending on whether the listing already asked page 1 by
        // itself. The checks below derive everything from this count.
        const int pagesHeld = lowerAsked().size();
        QCOMPARE(own.size(), pagesHeld * 12);
        scrollToEnd(first);
        // The next ask comes from the lower listing's own path. For example, with pagesHeld = 1 it
        // asks offset 1, rows grow to 6, and the id at index 12 is 1000 + 1*100 = 1100.
        QTRY_COMPARE_WITH_TIMEOUT(lowerAsked().size(), pagesHeld + 1, 15000);
        QTRY_COMPARE_WITH_TIMEOUT(first->rowCount(), (pagesHeld + 1) * 3, 15000);
        QCOMPARE(ids(first).at(own.size()), 1000 + pagesHeld * 100);
        QCOMPARE(lowerAsked().last(), pagesHeld);
    }

    void clickSelection_data()
    {
        screens_data();
    }

    // What a click selects decides which card is highlighted once the opened title page closes:
    // the clicked one (full), or the row's first (key only, none).
    void clickSelection()
    {
        QFETCH(QString, screen);
        QFETCH(QString, arguments);
        QFETCH(QString, click);
        Window &w = window();
        PosterRowBrowser *page = open(screen, arguments);
        QTRY_VERIFY_WITH_TIMEOUT(rowsShown(page, 3), 15000);
        QTRY_COMPARE(page->window()->focusWidget(), static_cast<QWidget *>(page->row(0)));
        // When loaded, the first card of the first row is selected.
        QTRY_COMPARE(page->strip(0)->selectedColumn(), 0);

        PosterStrip *strip = page->strip(0);
        // The centre of the third card (column 2) in the first strip.
        const QPoint at = strip->cardBox(2).center().toPoint();
        // The pointer is moved onto the card before the click, the same way a mouse user would
        // reach it.
        QTest::mouseMove(strip, at);
        QTest::mouseClick(strip, Qt::LeftButton, {}, at);
        QTRY_VERIFY(w.navigator()->topPage() != page);
        // Series listings open "SerieSelection"; every other listing opens "MovieDetail".
        const bool series = screen.startsWith(QLatin1String("Series"));
        QCOMPARE(w.navigator()->topPage()->objectName(), series ? QStringLiteral("SerieSelection") : QStringLiteral("MovieDetail"));
        // Moves the pointer out of the window so no card sits under it when the listing returns.
        QTest::mouseMove(w.window(), QPoint(-10, -10));

        // maybePop() reports true when it closed the title page.
        QVERIFY(w.navigator()->maybePop());
        QTRY_COMPARE(w.navigator()->topPage(), static_cast<QWidget *>(page));
        QTRY_COMPARE(page->window()->focusWidget(), static_cast<QWidget *>(page->row(0)));
        // Only "full" keeps column 2 selected after returning. "key" and "none" return to column
        // 0.
        const int expected = click == QLatin1String("full") ? 2 : 0;
        QTRY_COMPARE(page->strip(0)->selectedColumn(), expected);
        // Exactly one card is highlighted, whichever column is selected.
        QCOMPARE(highlighted(page), 1);
    }

    void backButtonByKeys_data()
    {
        screens_data();
    }

    // Up from the first row highlights the back button alone; Down brings the first card back.
    void backButtonByKeys()
    {
        QFETCH(QString, screen);
        QFETCH(QString, arguments);
        window();
        PosterRowBrowser *page = open(screen, arguments);
        QTRY_VERIFY_WITH_TIMEOUT(rowsShown(page, 3), 15000);
        QTRY_COMPARE(page->window()->focusWidget(), static_cast<QWidget *>(page->row(0)));
        // Moves to column 1 so that the check after Down shows the column going back to 0 rather
        // than being restored.
        press(Qt::Key_Right);
        QTRY_COMPARE(page->strip(0)->selectedColumn(), 1);

        press(Qt::Key_Up);
        QTRY_VERIFY(focusIn(page->header()->backButton()));
        QTRY_VERIFY(page->header()->isBackSelected());
        // While the back button is selected, no card stays highlighted.
        QCOMPARE(highlighted(page), 0);

        // Down leaves the back button for the first card of the first row, not for the column
        // selected before Up.
        press(Qt::Key_Down);
        QTRY_COMPARE(page->window()->focusWidget(), static_cast<QWidget *>(page->row(0)));
        QTRY_COMPARE(page->strip(0)->selectedColumn(), 0);
        QVERIFY(!page->header()->isBackSelected());
        QCOMPARE(highlighted(page), 1);

        // Enter on the back button closes the page, as Select does.
        press(Qt::Key_Up);
        QTRY_VERIFY(focusIn(page->header()->backButton()));
        // The pop may delete the page, so a QPointer is used to test it afterwards.
        const QPointer<PosterRowBrowser> guard(page);
        press(Qt::Key_Return);
        // Passes if the page is gone, or if it still exists but is no longer on top.
        QTRY_VERIFY(!guard || m_win->navigator()->topPage() != guard);
        QTRY_VERIFY(m_win->window()->focusWidget() != nullptr);
    }

    void screenshots_data()
    {
        QTest::addColumn<QString>("screen");
        QTest::addColumn<QString>("arguments");
        QTest::addColumn<QSize>("size");
        // Each size adds one collection row and one cast row, named for example "collection
        // 900x600".
        for (const QSize size : {QSize(900, 600), QSize(1280, 720)}) {
            const QByteArray s = QByteArray::number(size.width()) + "x" + QByteArray::number(size.height());
            QTest::newRow(("collection " + s).constData()) << "MoviesByCollections" << "tag=Heist Nights|title=Heist Nights" << size;
            QTest::newRow(("cast " + s).constData()) << "MoviesByCastUI" << "castName=Ada Stone" << size;
        }
    }
    void screenshots()
    {
        QFETCH(QString, screen);
        QFETCH(QString, arguments);
        QFETCH(QSize, size);
        // The window is built at the row's size, which sets the picture's size.
        window(size);
        PosterRowBrowser *page = open(screen, arguments);
        QTRY_VERIFY_WITH_TIMEOUT(rowsShown(page, 3), 15000);
        QTRY_COMPARE(page->window()->focusWidget(), static_cast<QWidget *>(page->row(0)));
        // Moves to the second card so the picture shows a selected card other than the first.
        press(Qt::Key_Right);
        QTRY_COMPARE(page->strip(0)->selectedColumn(), 1);
        // Let the posters arrive and the row settle before the picture.
        QTest::qWait(800);
        // The file name carries the screen name and the size, for example
        // "catalogue_listing_MoviesByCastUI_1280x720". An empty return fails the test.
        QVERIFY(!Screenshot::save(m_win->window(), QStringLiteral("catalogue_listing_%1_%2x%3")
                                                      .arg(screen).arg(size.width()).arg(size.height()))
                     .isEmpty());
    }
};

TAVLION_TEST_MAIN(TestCatalogueListings)
#include "tst_catalogue_listings.moc"
