// The sample service's keyword search, read by the real store page after page: what
// `scripts/run.sh` shows when a person types into the search pages.

#include "../stores/stores_fixture.h"
#include "test_main.h"

#include "../../tools/sample-service/catalogue_data.h"
#include "sample_routes_on_server.h"

#include "provider/movie_provider.h"

using namespace storetest;

class TestSampleSearch : public QObject
{
    Q_OBJECT

    Fixture m_fx;
    std::unique_ptr<SampleContext> m_sample;

    // The catalogue's titles (adult ones left out, as the member has not asked for them) whose
    // title holds `keyword`, whatever the case.
    static QSet<qint64> titlesHolding(const QString &keyword)
    {
        QSet<qint64> ids;
        for (const SampleTitle &t : SampleCatalogue::instance().titles) {
            if (!t.adult && t.title.contains(keyword, Qt::CaseInsensitive))
                ids.insert(t.id);
        }
        return ids;
    }

    static const SampleTitle *titleById(qint64 id)
    {
        for (const SampleTitle &t : SampleCatalogue::instance().titles) {
            if (t.id == id)
                return &t;
        }
        return nullptr;
    }

    // Every page of the search for `typed`, as the pages ask for them.
    MovieProvider::RowListPtr searchAll(const QString &typed)
    {
        MovieProvider &store = m_fx.stores().get<MovieProvider>();
        MovieProvider::RowListPtr list = store.searchByJusKeyword(typed, {.isInitCall = true});
        for (int pages = 1; pages < 50; ++pages) {
            if (!QTest::qWaitFor([&] { return list->pagesLoaded() == pages; }, 15000))
                return nullptr;
            if (!list->hasMore())
                break;
            store.loadMoreKeywordSearch(list->key(), list);
        }
        return list;
    }

private Q_SLOTS:
    void init()
    {
        m_fx.reset();
        m_sample = serveSampleRoutes(m_fx.server(), kServerKey);
    }

    void findsTitles_data()
    {
        // A word of a catalogue title, to type in capitals.
        const SampleTitle &first = SampleCatalogue::instance().titles.constFirst();
        const QString word = first.title.section(QLatin1Char(' '), 0, 0);

        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("severalPages");
        QTest::newRow("one letter finds many titles, page after page") << "e" << true;
        QTest::newRow("a title's word typed in capitals") << word.toUpper() << false;
        QTest::newRow("a word of nothing finds nothing") << "qqzzxqq" << false;
    }

    void findsTitles()
    {
        QFETCH(QString, typed);
        QFETCH(bool, severalPages);

        MovieProvider::RowListPtr list = searchAll(typed);
        QVERIFY(list);
        QVERIFY(!list->hasMore());
        QSet<qint64> found;
        for (const QList<MovieInfo> &row : list->rows()) {
            QVERIFY(!row.isEmpty());
            QVERIFY(row.size() <= 7);
            for (const MovieInfo &item : row) {
                QVERIFY(item.id && item.title && item.type);
                const SampleTitle *t = titleById(*item.id);
                QVERIFY(t);
                QVERIFY(!t->adult);
                QCOMPARE(*item.type, t->series ? QStringLiteral("tv-show") : QStringLiteral("movie"));
                found.insert(*item.id);
            }
        }
        // Every title holding the word is there, once.
        const QSet<qint64> expected = titlesHolding(typed);
        QVERIFY(found.contains(expected));
        QCOMPARE(qsizetype(found.size()), [&] {
            qsizetype n = 0;
            for (const auto &row : list->rows())
                n += row.size();
            return n;
        }());
        QCOMPARE(list->pagesLoaded() > 1, severalPages);
        if (severalPages) {
            // Full rows of seven, four to a page, except at the very end.
            for (int r = 0; r + 1 < list->rows().size(); ++r)
                QCOMPARE(list->rows().at(r).size(), 7);
        }
        // Movies and series come together.
        if (severalPages) {
            bool movie = false, series = false;
            for (qint64 id : found) {
                (titleById(id)->series ? series : movie) = true;
            }
            QVERIFY(movie && series);
        }
    }
};

TAVLION_TEST_MAIN(TestSampleSearch)
#include "tst_sample_search.moc"
