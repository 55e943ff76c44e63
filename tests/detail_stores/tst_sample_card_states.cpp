#include "test_main.h"

#include "../../tools/sample-service/catalogue_data.h"

#include <QtTest>

// The sample catalogue's first pages show every state of a poster card, so a person running the
// client sees them all: titles without a resolution or a rating (the keys are then absent, as the
// API sends them), adult titles and titles too long for one line.
class TestSampleCardStates : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void earlyTitles_data()
    {
        QTest::addColumn<bool>("series");
        QTest::newRow("movies") << false;
        QTest::newRow("series") << true;
    }

    void earlyTitles()
    {
        QFETCH(bool, series);
        // The first 32 titles of a kind fill page 0 of its listing (8 per row, 4 rows).
        int seen = 0;
        int noResolution = 0;
        int noRating = 0;
        int adult = 0;
        int longTitles = 0;
        for (const SampleTitle &t : SampleCatalogue::instance().titles) {
            if (t.series != series || seen == 32)
                continue;
            ++seen;
            const QJsonObject json = SampleCatalogue::titleJson(t, QStringLiteral("https://127.0.0.1:1"));
            if (t.resolution.isEmpty()) {
                ++noResolution;
                QVERIFY(!json.contains(QStringLiteral("resolution")));
            }
            if (t.rating.isEmpty()) {
                ++noRating;
                QVERIFY(!json.contains(QStringLiteral("rating")));
            }
            adult += t.adult ? 1 : 0;
            longTitles += t.title.size() > 40 ? 1 : 0;
        }
        QCOMPARE(seen, 32);
        QVERIFY(noResolution > 0);
        QVERIFY(noRating > 0);
        QVERIFY(adult > 0);
        QVERIFY(longTitles > 0);
        // Most cards still carry everything.
        QVERIFY(noResolution + noRating < seen / 2);
    }
};

TAVLION_TEST_MAIN(TestSampleCardStates)
#include "tst_sample_card_states.moc"
