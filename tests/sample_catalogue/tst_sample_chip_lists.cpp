/*
 * Runs the sample service's routes on the fixture's fake server and drives the real MovieProvider
 * against them. init resets the fixture and registers the routes before each test function, and
 * cleanup clears the routes, resets the fixture and drops the sample context. indexLists picks a
 * load-and-read pair by its data row's key, loads it, checks that the chosen name is present or
 * absent, and checks that every entry carries an id. listingsOfEncodedNames loads one listing for
 * a name that holds a slash and an ampersand, then inspects the single GET the server recorded for
 * it.
 */
#include "test_main.h"

#include "../stores/stores_fixture.h"

#include "../../tools/sample-service/catalogue_data.h"
#include "sample_routes_on_server.h"

#include "provider/movie_provider.h"

#include <QtTest>

#include <functional>

using namespace storetest;

namespace {

// Both names hold a slash and an ampersand, the characters that must be escaped for the name to
// stay within one path segment.
const QString kTag = QStringLiteral("Cats & Dogs / Pets");
const QString kCollection = QStringLiteral("Rock & Roll / Blues");

// An entry without a name adds an empty string, so the output has one entry per input; an empty
// list gives an empty list.
QStringList namesOf(const QList<MovieCategory> &list)
{
    QStringList out;
    for (const MovieCategory &c : list)
        out << c.name.value_or(QString());
    return out;
}

} // namespace

// The sample service's tag and collection lists as the chip pages load them, and the listings
// of a name that holds a slash and an ampersand: the name travels as one encoded path segment
// and the service finds its titles.
class TestSampleChipLists : public QObject
{
    Q_OBJECT

    Fixture m_fx;
    // Created by serveSampleRoutes in init and released in cleanup, so each data row gets a fresh
    // route table.
    std::unique_ptr<SampleContext> m_sample;

    MovieProvider &movies() { return m_fx.stores().get<MovieProvider>(); }

    // The spy is attached before action runs, so a signal emitted inside action is still caught.
    // If that signal fired synchronously, wait finds no further one and returns false after 15 s;
    // the count check then still passes.
    bool changes(const std::function<void()> &action)
    {
        QSignalSpy changed(&movies(), &Store::changed);
        action();
        return changed.wait(15000) || changed.count() > 0;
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

    void indexLists_data()
    {
        QTest::addColumn<QString>("list");
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("present");
        QTest::newRow("tags") << "tags" << kTag << true;
        QTest::newRow("movie collections") << "movieCollections" << kCollection << true;
        // The same collection name is expected in the movie collections but not in the series
        // collections, so the two lists are told apart.
        QTest::newRow("series collections") << "seriesCollections" << kCollection << false;
        QTest::newRow("movie categories") << "movieCategories" << "Action" << true;
        QTest::newRow("series categories") << "seriesCategories" << "Sci-Fi & Fantasy" << true;
    }

    void indexLists()
    {
        QFETCH(QString, list);
        QFETCH(QString, name);
        QFETCH(bool, present);
        MovieProvider &store = movies();
        // Each key maps to a pair: the first lambda starts the store's load, the second reads back
        // the list that load fills. The lambdas capture store by reference, so they are only used
        // within this call.
        const QHash<QString, std::pair<std::function<void()>, std::function<const QList<MovieCategory> &()>>> lists{
            {"tags", {[&] { store.getAllTags(); }, [&]() -> const QList<MovieCategory> & { return store.tags(); }}},
            {"movieCollections",
             {[&] { store.getMovieCollections(); },
              [&]() -> const QList<MovieCategory> & { return store.movieCollections(); }}},
            {"seriesCollections",
             {[&] { store.getSeriesCollections(); },
              [&]() -> const QList<MovieCategory> & { return store.seriesCollections(); }}},
            {"movieCategories",
             {[&] { store.getCategories(); }, [&]() -> const QList<MovieCategory> & { return store.movieCategories(); }}},
            {"seriesCategories",
             {[&] { store.getSeriesCategories(); },
              [&]() -> const QList<MovieCategory> & { return store.seriesCategories(); }}},
        };
        // The key comes from the row's list column and has to be one of the five keys above.
        const auto &[load, read] = lists.value(list);
        QVERIFY(changes(load));
        const QStringList names = namesOf(read());
        // A non-empty list is required first, so an empty answer cannot pass the
        // series-collections row where the name must be absent.
        QVERIFY(!names.isEmpty());
        QCOMPARE(names.contains(name), present);
        for (const MovieCategory &c : read())
            QVERIFY(c.id.has_value());
    }

    void listingsOfEncodedNames_data()
    {
        QTest::addColumn<QString>("listing");
        QTest::addColumn<QString>("path");
        QTest::addColumn<QByteArray>("rawSegment");
        // path holds the unescaped name and is used to look up the request log; rawSegment is the
        // percent-encoded form expected at the end of the raw path.
        QTest::newRow("movies of the tag") << "moviesByTag" << "/api/v2/tags/movies/" + kTag
                                           << QByteArray("Cats%20%26%20Dogs%20%2F%20Pets");
        QTest::newRow("series of the tag") << "seriesByTag" << "/api/v2/tags/tv-shows/" + kTag
                                           << QByteArray("Cats%20%26%20Dogs%20%2F%20Pets");
        QTest::newRow("movies of the collection") << "moviesByCollection" << "/api/v2/collections/movies/" + kCollection
                                                  << QByteArray("Rock%20%26%20Roll%20%2F%20Blues");
    }

    void listingsOfEncodedNames()
    {
        QFETCH(QString, listing);
        QFETCH(QString, path);
        QFETCH(QByteArray, rawSegment);
        MovieProvider &store = movies();
        MovieProvider::RowListPtr rows;
        // The listing column picks the getter, and the collection getter takes kCollection for
        // both of its arguments. rows is the list pointer the store returns at once; its rows
        // arrive later.
        QVERIFY(changes([&] {
            if (listing == QLatin1String("moviesByTag"))
                rows = store.getMoviesByTag(kTag, {.isInitCall = true});
            else if (listing == QLatin1String("seriesByTag"))
                rows = store.getSeriesByTag(kTag, {.isInitCall = true});
            else
                rows = store.getMoviesByCollections(kCollection, kCollection);
        }));
        // A changed signal does not prove the rows are in, so this polls up to 15 s for them.
        QTRY_VERIFY_WITH_TIMEOUT(!rows->rows().isEmpty(), 15000);

        const QList<RecordedRequest> asked = m_fx.server().requests("GET", path);
        // Exactly one GET must have been recorded for the path; a retry or no request at all fails
        // the test.
        QCOMPARE(asked.size(), 1);
        // The raw path must end in a slash followed by the encoded segment. This means the name's
        // own slash went out escaped rather than as a separator. On failure the raw path is
        // printed.
        QVERIFY2(asked.first().rawPath.endsWith("/" + rawSegment), asked.first().rawPath.constData());
    }
};

TAVLION_TEST_MAIN(TestSampleChipLists)
#include "tst_sample_chip_lists.moc"
