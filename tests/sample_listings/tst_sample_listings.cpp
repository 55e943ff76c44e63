/*
 * Pages eight long listings through the real MovieProvider and MovieGenreProvider against the
 * sample service's routes on the fixture's server. cases() maps each data-row name to two
 * functions: a First that starts the listing and returns its shared list, and a Next that asks for
 * the following page of that same list. longListings calls First, then calls Next until the list
 * reports no more pages or ten pages are loaded, waiting for loading to end after each call. It
 * then demands at least three pages, an exhausted list and no repeated id across all rows.
 */
#include "test_main.h"

#include "../stores/stores_fixture.h"

#include "../../tools/sample-service/catalogue_data.h"
#include "sample_routes_on_server.h"

#include "provider/movie_genre_provider.h"
#include "provider/movie_provider.h"

#include <QSet>
#include <QtTest>

using namespace storetest;

// The sample service's long listings, paged by the real stores as the listing pages page them:
// a tag, a category and a collection of each kind and a cast member run to three pages and more,
// and every page brings titles the listing has not shown yet.
class TestSampleListings : public QObject
{
    Q_OBJECT

    Fixture m_fx;
    // Created in init and released in cleanup, so each data row starts from a fresh route table.
    std::unique_ptr<SampleContext> m_sample;

    using List = MovieProvider::RowListPtr;
    using First = std::function<List(AppStores &)>;
    using Next = std::function<void(AppStores &, const List &)>;

    // Only titles that are neither series nor adult are counted. The strict comparison keeps the
    // first key met on a tie, and QHash iteration order is not fixed: with counts {A:3, B:5, C:5},
    // either B or C may win. An empty catalogue gives an empty string.
    static QString castName()
    {
        // The cast member the service gives long listings: the one with the most movies.
        QHash<QString, int> counts;
        for (const SampleTitle &t : SampleCatalogue::instance().titles) {
            if (!t.series && !t.adult)
                for (const QString &c : t.casts)
                    ++counts[c];
        }
        QString best;
        for (auto it = counts.cbegin(); it != counts.cend(); ++it) {
            if (best.isEmpty() || it.value() > counts.value(best))
                best = it.key();
        }
        return best;
    }

    // first starts page 0 and returns the list. next requests one more page into the list it is
    // given and returns nothing; the page lands in that same list.
    struct Case
    {
        First first;
        Next next;
    };

    static QHash<QString, Case> cases()
    {
        auto movies = [](AppStores &s) -> MovieProvider & { return s.get<MovieProvider>(); };
        auto genres = [](AppStores &s) -> MovieGenreProvider & { return s.get<MovieGenreProvider>(); };
        // Builds the next page's Call with an offset one past the list's current pageIndex and
        // list set to l, so the page is appended to l. If pageIndex is 0 after the first page, the
        // offset is 1.
        auto follow = [](const List &l) { return MovieProvider::Call{.offset = l->pageIndex() + 1, .list = l}; };
        // These are the category entries at positions 6 and 3, turned into id strings. at() needs
        // the lists to hold at least seven and four entries.
        const QString drama = QString::number(SampleCatalogue::instance().movieCategories.at(6).id);
        const QString crime = QString::number(SampleCatalogue::instance().seriesCategories.at(3).id);
        const QString cast = castName();
        // Every lambda captures by value, including movies, genres, follow and the ids, so the
        // functions stay valid after cases() returns. The cast cases page through loadMore calls
        // that take the list itself instead of a Call.
        return {
            {"movie tag", {[=](AppStores &s) { return movies(s).getMoviesByTag("Time Travel", {.isInitCall = true}); },
                           [=](AppStores &s, const List &l) { movies(s).getMoviesByTag("Time Travel", follow(l)); }}},
            {"series tag", {[=](AppStores &s) { return movies(s).getSeriesByTag("Feel Good", {.isInitCall = true}); },
                            [=](AppStores &s, const List &l) { movies(s).getSeriesByTag("Feel Good", follow(l)); }}},
            {"movie category", {[=](AppStores &s) { return movies(s).getMoviesByCategoryId(drama, {.isInitCall = true}); },
                                [=](AppStores &s, const List &l) { movies(s).getMoviesByCategoryId(drama, follow(l)); }}},
            {"series category", {[=](AppStores &s) { return genres(s).getSeriesByCategoryId(crime, {.isInitCall = true}); },
                                 [=](AppStores &s, const List &l) { genres(s).getSeriesByCategoryId(crime, follow(l)); }}},
            // A collection: page 0 from the collection, the later pages from the tag of its name.
            {"movie collection", {[=](AppStores &s) { return movies(s).getMoviesByCollections("Heist Nights", "Heist Nights"); },
                                  [=](AppStores &s, const List &l) { movies(s).getMoviesByTag("Heist Nights", follow(l)); }}},
            {"series collection", {[=](AppStores &s) { return movies(s).getSeriesByCollections("Cozy Crimes", "Cozy Crimes"); },
                                   [=](AppStores &s, const List &l) { movies(s).getSeriesByTag("Cozy Crimes", follow(l)); }}},
            {"cast movies", {[=](AppStores &s) { return genres(s).getMoviesByCasts(cast, {.isInitCall = true}); },
                             [=](AppStores &s, const List &l) { genres(s).loadMoreGetMovieByCast(cast, l); }}},
            {"cast series", {[=](AppStores &s) { return genres(s).getSeriesByCasts(cast, {.isInitCall = true}); },
                             [=](AppStores &s, const List &l) { genres(s).loadMoreGetSeriesByCast(cast, l); }}},
        };
    }

private Q_SLOTS:
    void init()
    {
        m_fx.reset();
        m_sample = serveSampleRoutes(m_fx.server(), kServerKey);
    }
    void cleanup()
    {
        m_fx.server().clearRoutes();
        m_fx.reset();
        m_sample.reset();
    }

    void longListings_data()
    {
        QTest::addColumn<QString>("listing");
        // Row names must match the keys of cases() exactly; longListings verifies this before
        // using them.
        for (const char *name : {"movie tag", "series tag", "movie category", "series category", "movie collection",
                                 "series collection", "cast movies", "cast series"})
            QTest::newRow(name) << QString::fromLatin1(name);
    }
    void longListings()
    {
        QFETCH(QString, listing);
        const QHash<QString, Case> all = cases();
        QVERIFY(all.contains(listing));
        const First first = all.value(listing).first;
        const Next next = all.value(listing).next;
        const List list = first(m_fx.stores());
        QTRY_VERIFY_WITH_TIMEOUT(!list->isLoading(), 15000);
        // The first call must bring exactly one page.
        QVERIFY(list->pagesLoaded() == 1);
        // The ten-page cap ends the loop even if a listing never reports its end. Reaching ten
        // pages with hasMore still true then fails the check below.
        while (list->hasMore() && list->pagesLoaded() < 10) {
            const int pages = list->pagesLoaded();
            next(m_fx.stores(), list);
            QTRY_VERIFY_WITH_TIMEOUT(!list->isLoading(), 15000);
            // Each Next call must add exactly one page, so a call that loads nothing, or more than
            // one page, fails here.
            QCOMPARE(list->pagesLoaded(), pages + 1);
        }
        QVERIFY2(list->pagesLoaded() >= 3, qPrintable(QString::number(list->pagesLoaded())));
        QVERIFY(!list->hasMore());
        QSet<qint64> seen;
        int count = 0;
        for (const auto &row : list->rows()) {
            for (const MovieInfo &item : row) {
                // An item without an id counts as -1, so two such items would collide and fail the
                // comparison below.
                seen.insert(item.id.value_or(-1));
                ++count;
            }
        }
        // The set is as large as the item count only if no id repeats anywhere across the pages.
        QCOMPARE(seen.size(), count);
    }
};

TAVLION_TEST_MAIN(TestSampleListings)
#include "tst_sample_listings.moc"
