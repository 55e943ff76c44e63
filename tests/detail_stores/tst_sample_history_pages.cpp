// The Bookmark and Recent pages over the sample service's own data, as `scripts/run.sh` shows
// them: a title bookmarked as its page does appears first under Bookmark; a played title appears
// first under Recent, and its Delete there removes it.

#include "../history/history_fixture.h"
#include "screenshot.h"
#include "test_main.h"

#include "../../tools/sample-service/catalogue_data.h"
#include "sample_routes_on_server.h"

#include "provider/bookmark_provider.h"
#include "provider/mov_details_provider.h"
#include "provider/movie_provider.h"
#include "screens/bookmark/bookmarks.h"
#include "screens/catalogue/poster_strip.h"
#include "screens/home/home_widgets.h"
#include "screens/recent/recent_history.h"
#include "utils/widgets/app_dialog.h"

using namespace historytest;

namespace {

// The non-adult movie with the fewest views, earliest on ties; the result is dereferenced, so the
// catalogue must hold one.
const SampleTitle &leastWatchedMovie()
{
    const SampleTitle *least = nullptr;
    for (const SampleTitle &t : SampleCatalogue::instance().titles) {
        if (!t.series && !t.adult && (!least || t.views < least->views))
            least = &t;
    }
    return *least;
}

// Id of the first card in the first row, or -1 when there are no rows, the first row is empty, or
// the card has no id.
qint64 firstId(PosterRowBrowser *page)
{
    const auto &rows = page->controller().rows();
    return rows.isEmpty() || rows.first().isEmpty() ? -1 : rows.first().first().id.value_or(-1);
}

} // namespace

class TestSampleHistoryPages : public QObject
{
    Q_OBJECT

    std::unique_ptr<DashboardWindow> m_dw;
    // Sample routes context for the current test, dropped in cleanup() after the window.
    std::unique_ptr<SampleContext> m_sample;

    // Opens a dashboard entry and presses Select, then waits up to 15 s for more than one row with
    // row 0 focused; it returns null on either failure so callers can QVERIFY it.
    template <typename Page>
    Page *openFocused(int entry)
    {
        auto *page = m_dw->openEntry<Page>(entry);
        if (!page)
            return nullptr;
        hold(Qt::Key_Select);
        if (!QTest::qWaitFor([&] { return page->rowCount() > 1 && page->row(0) && page->row(0)->hasFocus(); }, 15000))
            return nullptr;
        return page;
    }

private Q_SLOTS:
    void init()
    {
        m_dw = std::make_unique<DashboardWindow>(QSize(1280, 720));
        FakeApiServer &server = m_dw->w().server();
        // The routes go on the window's own server, with the server key from the store tests.
        m_sample = serveSampleRoutes(server, storetest::kServerKey);
    }
    void cleanup()
    {
        // Routes are cleared while the window and its server still exist.
        m_dw->w().server().clearRoutes();
        m_dw.reset();
        m_sample.reset();
    }

    void bookmarkedTitleShows()
    {
        const SampleTitle &movie = leastWatchedMovie();
        MovDetailsProvider &detail = m_dw->w().stores().get<MovDetailsProvider>();
        QSignalSpy loaded(&detail, &Store::changed);
        detail.getMovieDetail(QString::number(movie.id));
        QTRY_VERIFY_WITH_TIMEOUT(detail.movieDetail(), 15000);
        QCOMPARE(detail.movieDetail()->data->isBookmark, 0);
        // Adds the bookmark from the movie's store before the page opens, so the page's first load
        // already holds it.
        detail.bookMark("77", QString::number(movie.id), "movie", 0, 0);
        QTRY_COMPARE_WITH_TIMEOUT(detail.movieDetail()->data->isBookmark, 1, 15000);

        auto *page = openFocused<Bookmarks>(5);
        QVERIFY(page);
        QCOMPARE(firstId(page), movie.id);
        // The selection must sit on card 0 of row 0, keyed by the movie's id.
        QCOMPARE(page->controller().selectionKey(), PosterRowController::cardKey(0, MovieInfo{.id = movie.id}));
        // The sample service holds more bookmarks than one page.
        QVERIFY(m_dw->w().stores().get<BookMarkProvider>().hasMoreBookmarks());
        QTRY_VERIFY(page->strip(0)->item(0));
        QTest::qWait(300);
        Screenshot::save(m_dw->w().window(), QStringLiteral("sample_bookmarks"));
    }

    void playedTitleShowsAndGoes()
    {
        const SampleTitle &movie = leastWatchedMovie();
        MovieProvider &movies = m_dw->w().stores().get<MovieProvider>();
        // id * 10 + 1 reports the movie's first link as played; the POST count below confirms it
        // reached the server.
        movies.addWatchMovie(QString::number(movie.id * 10 + 1));
        QTRY_COMPARE_WITH_TIMEOUT(m_dw->w().server().count("POST", "/api/watch/movies"), 1, 15000);

        auto *page = openFocused<RecentHistory>(6);
        QVERIFY(page);
        QCOMPARE(firstId(page), movie.id);
        QTRY_VERIFY(page->strip(0)->item(0));
        QTest::qWait(300);
        Screenshot::save(m_dw->w().window(), QStringLiteral("sample_history"));

        // Return on the focused card opens the choice dialog; Right moves to its second button and
        // Return presses it, which sends the delete.
        hold(Qt::Key_Return);
        AppDialog *dialog = nullptr;
        QTRY_VERIFY((dialog = m_dw->w().window()->findChild<AppDialog *>(QStringLiteral("choiceDialog"))));
        hold(Qt::Key_Right);
        hold(Qt::Key_Return);
        // Counts DELETE requests under the recent-list path in the server log.
        const auto deleted = [this] {
            int n = 0;
            for (const RecordedRequest &r : m_dw->w().server().requests())
                n += r.method == "DELETE" && r.path.startsWith(QLatin1String("/api/recent-lists/")) ? 1 : 0;
            return n;
        };
        QTRY_COMPARE_WITH_TIMEOUT(deleted(), 1, 15000);
        // After the delete the page reloads, and the top card must no longer be the deleted movie.
        QTRY_VERIFY_WITH_TIMEOUT(page->rowCount() > 0 && firstId(page) != movie.id, 15000);
        // Focus must stay inside the page after its rows are replaced.
        QTRY_VERIFY(focusInside(page));
    }
};

TAVLION_TEST_MAIN(TestSampleHistoryPages)
#include "tst_sample_history_pages.moc"
