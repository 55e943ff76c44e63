/*
 * Drives the real movie, series, bookmark, movie-watch and contact stores against the sample
 * service's routes. init() mounts these routes on the fixture's fake server, and cleanup() clears
 * them. Each test takes titles from the shared catalogue, triggers a store call and waits for the
 * store's changed signal through changes(). It then compares the decoded fields with the catalogue
 * entry. Streaming links arrive encrypted and are decrypted with a CryptoHelper built from the
 * stores' config. The bookmark and history tests change the service's state and read it back
 * through later list loads, so they depend on init() giving each test a fresh fixture and sample
 * context.
 */
#include "test_main.h"

#include "detail_fixture.h"

#include "../../tools/sample-service/catalogue_data.h"
#include "sample_routes_on_server.h"

#include "platform/browser.h"
#include "provider/bookmark_provider.h"
#include "provider/contact_us_provider.h"
#include "provider/mov_details_provider.h"
#include "screens/contact/contact_addresses.h"
#include "provider/movie_provider.h"
#include "provider/series_detail_provider.h"
#include "utils/encrypt_helper.h"

#include <QtTest>

using namespace detailtest;

// The sample service's title pages, bookmarks, history and contact answers, read by the real
// stores: everything decodes strictly, links open to the service's media, and bookmark and
// history changes show up in the next answers.
class TestSampleDetails : public QObject
{
    Q_OBJECT

    Fixture m_fx;
    // Context returned by serveSampleRoutes for the current test; it is released in cleanup() only
    // after the routes are cleared and the fixture is reset.
    std::unique_ptr<SampleContext> m_sample;

    // Forwards to the fixture's store registry, so helpers and test bodies in one test function
    // all work on the same store instances until the next reset.
    template <typename T>
    T &get() { return m_fx.stores().get<T>(); }

    // Scans the catalogue in order and returns the first non-adult title whose series flag
    // matches; the reference points into the catalogue singleton.
    const SampleTitle &firstTitle(bool series) const
    {
        for (const SampleTitle &t : SampleCatalogue::instance().titles) {
            if (t.series == series && !t.adult)
                return t;
        }
        // qFatal ends the process, so the function never falls off its end without a title.
        qFatal("no title");
    }

    // Waits for the next notification of `store` after `action`.
    template <typename Store, typename Action>
    bool changes(Store &store, Action action)
    {
        // The spy is created before the action, so a notification emitted synchronously inside the
        // action is still counted.
        QSignalSpy changed(&store, &Store::changed);
        action();
        // wait() only reports a signal arriving while it waits; if the action already emitted
        // synchronously, wait times out after 15 s and the count check still accepts the case.
        return changed.wait(15000) || changed.count() > 0;
    }

    // Copies the rows of a bookmark or recent list into a plain list; the pointer must be
    // non-null.
    QList<MovieInfo> itemsOf(const BookMarkProvider::RowListPtr &list)
    {
        QList<MovieInfo> out;
        for (const auto &row : list->rows())
            out << row;
        return out;
    }

private Q_SLOTS:
    // The fixture is reset first so the sample routes land on the fresh fixture's server.
    void init()
    {
        m_fx.reset();
        m_sample = serveSampleRoutes(m_fx.server(), kServerKey);
    }
    // Routes go before the fixture reset, and the sample context is dropped last.
    void cleanup()
    {
        m_fx.server().clearRoutes();
        m_fx.reset();
        m_sample.reset();
    }

    // Movie detail decoding, encrypted stream links and suggestions, then the failure path when a
    // series id is asked for as a movie.
    void movieDetailAndSuggestions()
    {
        const SampleTitle &movie = firstTitle(false);
        MovDetailsProvider &store = get<MovDetailsProvider>();
        QVERIFY(changes(store, [&] { store.getMovieDetail(QString::number(movie.id)); }));
        const MovieInfo &data = *store.movieDetail()->data;
        QCOMPARE(data.title, movie.title);
        QCOMPARE(data.type, QStringLiteral("movie"));
        QCOMPARE(store.movieDetail()->premiumExpired, false);
        QVERIFY(!data.casts->isEmpty());
        // The director list is the catalogue's directors joined with ", ", e.g. {"A","B"} gives
        // "A, B".
        QCOMPARE(store.getDirectorList(), movie.directors.join(", "));

        const RecordList<MovieStreamingLinks> links = *data.movieStreamingLinks;
        QCOMPARE(links.size(), 2);
        const CryptoHelper crypto(m_fx.stores().config());
        // The first link must decrypt to exactly origin + "/media/" + slug + ".mp4"; the second is
        // only checked to point under the media path.
        QCOMPARE(crypto.decryptAES(*links.at(0).url), m_fx.server().origin() + "/media/" + movie.slug + ".mp4");
        QVERIFY(crypto.decryptAES(*links.at(1).url).startsWith(m_fx.server().origin() + "/media/"));
        QCOMPARE(data.movieDownloadLinks->size(), 2);

        // Suggestions must leave out the title itself and contain only movies.
        QVERIFY(changes(store, [&] { store.getMoviesYouMayLike(QString::number(movie.id)); }));
        QVERIFY(!store.suggestedMovies().isEmpty());
        for (const MovieInfo &m : store.suggestedMovies()) {
            QVERIFY(m.id != movie.id);
            QCOMPARE(m.type, QStringLiteral("movie"));
        }

        // A series id on the movie path is not a movie: the load fails with the service's word.
        QSignalSpy changed(&store, &Store::changed);
        store.getMovieDetail(QString::number(firstTitle(true).id));
        // Waiting until nothing is in flight, rather than for one signal, lets the count prove the
        // failed load notified exactly once.
        QTRY_VERIFY_WITH_TIMEOUT(m_fx.allRequestsDone(), 15000);
        QCOMPARE(changed.count(), 1);
        QVERIFY(store.detailLoadFailed());
        QCOMPARE(store.detailFailureMessage(), QStringLiteral("Movie not found."));
    }

    // Series detail, then one episode with its neighbours and subscription flag, a wrong episode
    // id, and series suggestions.
    void seriesSeasonsAndEpisodes()
    {
        const SampleTitle &series = firstTitle(true);
        SeriesDetailProvider &store = get<SeriesDetailProvider>();
        QVERIFY(changes(store, [&] { store.getSeriesWithId(QString::number(series.id)); }));
        const Data &data = *store.seriesDetail()->data;
        QCOMPARE(data.title, series.title);
        QVERIFY(!data.seasons->isEmpty());
        const Seasons &season = data.seasons->constFirst();
        QVERIFY(season.episodes->size() >= 2);
        const Episodes &first = season.episodes->at(0);
        const Episodes &second = season.episodes->at(1);

        QSignalSpy changed(&store, &Store::changed);
        store.getSeriesDetail(QString::number(*first.id));
        // An episode load notifies twice, so two signals are awaited before reading the episode.
        QTRY_COMPARE_WITH_TIMEOUT(changed.count(), 2, 15000);
        QCOMPARE(store.episodeDetail()->id, first.id);
        QCOMPARE(store.episodeDetail()->nextEpisodeId, double(*second.id));
        // The first episode of the first season has no previous episode.
        QVERIFY(!store.episodeDetail()->previousEpisodeId);
        QCOMPARE(store.premiumExpired(), std::optional<bool>(false));
        const CryptoHelper crypto(m_fx.stores().config());
        QVERIFY(crypto.decryptAES(*store.episodeDetail()->tvshowStreamingLinks->at(0).url).endsWith("-s01e01.mp4"));

        // A season id names no episode.
        store.updateEpisodeData(std::nullopt);
        // Clearing the episode first means the later has_value check shows that the failed load
        // left nothing behind.
        store.getSeriesDetail(QString::number(*season.id));
        QTRY_VERIFY_WITH_TIMEOUT(store.episodeLoadFailed(), 15000);
        QVERIFY(!store.episodeDetail().has_value());
        QCOMPARE(store.episodeFailureMessage(), QStringLiteral("Episode not found."));

        QVERIFY(changes(store, [&] { store.getSeriesYouMayLike(QString::number(series.id)); }));
        QVERIFY(!store.suggestedSeries().isEmpty());
        QCOMPARE(store.suggestedSeries().constFirst().type, QStringLiteral("tv-show"));
    }

    // The catalogue holds what the series pages must cope with: a season announced without
    // its episodes, and a special without a runtime, in the series answer and the episode's.
    void seriesEdgeData()
    {
        // Picks the first non-adult series whose id is divisible by 3 but not by 4, e.g. id 6 (6 %
        // 3 = 0, 6 % 4 = 2) qualifies and id 12 does not.
        const SampleTitle *withExtras = nullptr;
        for (const SampleTitle &t : SampleCatalogue::instance().titles) {
            if (t.series && t.id % 3 == 0 && t.id % 4 >= 1 && !t.adult) {
                withExtras = &t;
                break;
            }
        }
        QVERIFY(withExtras);
        SeriesDetailProvider &store = get<SeriesDetailProvider>();
        QVERIFY(changes(store, [&] { store.getSeriesWithId(QString::number(withExtras->id)); }));
        const QList<Seasons> seasons = *store.seriesDetail()->data->seasons;
        // The last season is the "Extras" entry, which has no episodes array at all.
        QCOMPARE(seasons.constLast().name, QStringLiteral("Extras"));
        QVERIFY(!seasons.constLast().episodes.has_value());
        QVERIFY(seasons.size() >= 3);
        // In the season at index 1, the first episode lacks a runtime and the second has one, so
        // the check isolates the missing field.
        const Episodes special = seasons.at(1).episodes->constFirst();
        QVERIFY(!special.runtime.has_value());
        QVERIFY(seasons.at(1).episodes->at(1).runtime.has_value());

        QSignalSpy changed(&store, &Store::changed);
        // Loading the special through the episode path must keep the runtime absent there too.
        store.getSeriesDetail(QString::number(*special.id));
        QTRY_COMPARE_WITH_TIMEOUT(changed.count(), 2, 15000);
        QCOMPARE(store.episodeDetail()->id, special.id);
        QVERIFY(!store.episodeDetail()->runtime.has_value());
    }

    // A bookmark added on the movie page shows up in the detail and in the bookmark list, and
    // goes again when deleted.
    void bookmarksRoundTrip()
    {
        // The least watched movie: the service starts with the popular ones bookmarked.
        const SampleTitle *least = nullptr;
        // Strict < keeps the earliest movie on equal view counts; adult movies are included here.
        for (const SampleTitle &t : SampleCatalogue::instance().titles) {
            if (!t.series && (!least || t.views < least->views))
                least = &t;
        }
        const SampleTitle &movie = *least;
        const QString id = QString::number(movie.id);
        MovDetailsProvider &detail = get<MovDetailsProvider>();
        BookMarkProvider &lists = get<BookMarkProvider>();
        QVERIFY(changes(detail, [&] { detail.getMovieDetail(id); }));
        QCOMPARE(detail.movieDetail()->data->isBookmark, 0);

        // Re-reads the bookmark rows each time it is called, so it reflects the last
        // getSavedList().
        auto bookmarkedIds = [&] {
            QList<qint64> ids;
            for (const MovieInfo &m : itemsOf(lists.bookmarkRows()))
                ids << *m.id;
            return ids;
        };
        QVERIFY(changes(lists, [&] { lists.getSavedList(); }));
        const int before = int(bookmarkedIds().size());
        QVERIFY(before > 0);
        QVERIFY(!bookmarkedIds().contains(movie.id));

        // Passing 0 with bookmark id 0 adds the bookmark; the detail reloads with isBookmark 1 and
        // the new bookmark id.
        QVERIFY(changes(detail, [&] { detail.bookMark("77", id, "movie", 0, 0); }));
        QCOMPARE(detail.movieDetail()->data->isBookmark, 1);
        const qint64 bookmarkId = *detail.movieDetail()->data->bookmarkId;
        QVERIFY(changes(lists, [&] { lists.getSavedList(); }));
        // A newly added bookmark comes first in the list.
        QCOMPARE(bookmarkedIds().constFirst(), movie.id);

        // Passing 1 with the id read back from the detail deletes that bookmark, and the list
        // returns to its starting size.
        QVERIFY(changes(detail, [&] { detail.bookMark("77", id, "movie", 1, bookmarkId); }));
        QCOMPARE(detail.movieDetail()->data->isBookmark, 0);
        QVERIFY(changes(lists, [&] { lists.getSavedList(); }));
        QCOMPARE(bookmarkedIds().size(), before);

        // The series page's bookmark lands in the same list.
        const SampleTitle &series = firstTitle(true);
        SeriesDetailProvider &seriesStore = get<SeriesDetailProvider>();
        QVERIFY(changes(seriesStore, [&] { seriesStore.getSeriesWithId(QString::number(series.id)); }));
        // An absent flag counts as 0; passing the current flag and id to bookMark toggles it, e.g.
        // 1 becomes 0.
        const int seriesBookmarked = int(seriesStore.seriesDetail()->data->isBookmark.value_or(0));
        QVERIFY(changes(seriesStore, [&] {
            seriesStore.bookMark("77", QString::number(series.id), seriesBookmarked,
                                 seriesStore.seriesDetail()->data->bookmarkId.value_or(0));
        }));
        QCOMPARE(seriesStore.seriesDetail()->data->isBookmark, seriesBookmarked == 1 ? 0 : 1);
    }

    // Watching puts the title on top of the history; entries go one by one or all at once.
    void historyRoundTrip()
    {
        BookMarkProvider &lists = get<BookMarkProvider>();
        // Every entry on the first history page carries a recent id, which deletion needs.
        QVERIFY(changes(lists, [&] { lists.getRecentList(); }));
        QList<MovieInfo> entries = itemsOf(lists.recentRows());
        QVERIFY(entries.size() > 2);
        for (const MovieInfo &m : entries)
            QVERIFY(m.recentId.has_value());
        // The history runs over more than one page; its oldest entry has no id to delete it by.
        QVERIFY(lists.hasMoreRecent());
        // loadMoreRecent appends the next page to the same rows.
        QVERIFY(changes(lists, [&] { lists.loadMoreRecent(); }));
        const QList<MovieInfo> both = itemsOf(lists.recentRows());
        QVERIFY(both.size() > entries.size());
        QVERIFY(!both.constLast().recentId.has_value());

        // Playing the first link of a movie reports it watched.
        const SampleTitle &movie = SampleCatalogue::instance().titles.at(3);
        get<MovieProvider>().addWatchMovie(QString::number(movie.id * 10 + 1));
        QTRY_COMPARE_WITH_TIMEOUT(m_fx.server().count("POST", "/api/watch/movies"), 1, 15000);
        QVERIFY(changes(lists, [&] { lists.getRecentList(); }));
        entries = itemsOf(lists.recentRows());
        QCOMPARE(entries.constFirst().id, movie.id);

        // Deletes the second entry by its recent id.
        const qint64 removed = *entries.at(1).recentId;
        QVERIFY(changes(lists, [&] { lists.deleteWithId(QString::number(removed)); }));
        // The first page closes up: the entry is gone and the next one moves up from page 1.
        const QList<MovieInfo> after = itemsOf(lists.recentRows());
        // The size stays the same; e.g. with 10 rows, old row 2 moves to index 1, old row 9 moves
        // to index 8, and index 9 comes from the next page.
        QCOMPARE(after.size(), entries.size());
        for (const MovieInfo &m : after)
            QVERIFY(m.recentId != removed);
        QCOMPARE(after.at(1).recentId, entries.at(2).recentId);
        QCOMPARE(after.at(after.size() - 2).recentId, entries.constLast().recentId);

        // Clearing everything also ends paging.
        QVERIFY(changes(lists, [&] { lists.deleteAllRecent(); }));
        QVERIFY(lists.recentRows()->isEmpty());
        QVERIFY(!lists.hasMoreRecent());
    }

    void contactInformation()
    {
        ContactUsProvider &store = get<ContactUsProvider>();
        QVERIFY(changes(store, [&] { store.getContactInfo(); }));
        // Each listed key must hold a non-empty string.
        for (const char *key : {"website", "viber", "telegram", "facebook_page", "facebook_group", "email", "tiktok"})
            QVERIFY2(!store.contactInfo().value(QLatin1String(key)).toString().isEmpty(), key);
        // What the contact rows open: pages of the service, and a number the messenger takes.
        for (const char *key : {"website", "facebook_page", "facebook_group", "tiktok"})
            QVERIFY2(Browser::isOpenable(store.contactInfo().value(QLatin1String(key)).toString()), key);
        // The viber value must produce an address the messenger accepts.
        QVERIFY(ContactAddresses::viberAddress(store.contactInfo().value(QLatin1String("viber")).toString()));
    }
};

TAVLION_TEST_MAIN(TestSampleDetails)
#include "tst_sample_details.moc"
