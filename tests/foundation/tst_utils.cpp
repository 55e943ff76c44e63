/*
 * Checks the utility helpers through Qt Test data tables: joining string lists with commas,
 * turning timestamps into day-month-year text, the ordered movie-type table, the platform flags,
 * and the connectivity helper fed with scripted connection kinds. Each *_data slot fills the rows
 * that its namesake reads with QFETCH. The connectivity test expects its answer only after the
 * call returns, so it waits for it on the event loop.
 */
#include "test_main.h"

#include "utils/connecitivity_helper.h"
#include "utils/extension.h"

#include <QSignalSpy>
#include <QtTest>

#include <stdexcept>

// Registering std::optional<QStringList> lets it serve as a QTest column type in
// connectivity_data, where an empty optional stands for a platform error.
Q_DECLARE_METATYPE(std::optional<QStringList>)

class TestUtils : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void formatWithComma_data()
    {
        QTest::addColumn<QStringList>("items");
        QTest::addColumn<QString>("expected");
        QTest::newRow("empty") << QStringList{} << QString();
        QTest::newRow("one") << QStringList{QStringLiteral("Drama")} << QStringLiteral("Drama");
        QTest::newRow("three") << QStringList{QStringLiteral("A"), QStringLiteral("B C"), QStringLiteral("D")}
                               << QStringLiteral("A, B C, D");
    }
    void formatWithComma()
    {
        QFETCH(QStringList, items);
        QFETCH(QString, expected);
        const auto out = StringList::formatWithComma(items);
        QVERIFY(out.has_value());
        QCOMPARE(*out, expected);
    }
    // formatWithComma takes an optional list: no list gives no result, while an empty list gives
    // an empty string (the "empty" row above).
    void formatWithCommaOfNothingIsNothing() { QVERIFY(!StringList::formatWithComma(std::nullopt)); }

    void getDDMMYY_data()
    {
        QTest::addColumn<QString>("input");
        QTest::addColumn<QString>("expected");
        QTest::newRow("blank separator") << "2024-11-05 10:20:00" << "05-Nov-2024";
        QTest::newRow("date only") << "2024-01-31" << "31-Jan-2024";
        QTest::newRow("T and Z") << "2024-11-05T10:20:00Z" << "05-Nov-2024";
        QTest::newRow("fraction") << "2024-12-25T23:59:59.123456" << "25-Dec-2024";
        // The offset is moved back to UTC before formatting: 01:00 on the 5th minus five hours is
        // 20:00 on the 4th.
        QTest::newRow("offset moves to UTC") << "2024-11-05T01:00:00+05:00" << "04-Nov-2024";
    }
    void getDDMMYY()
    {
        QFETCH(QString, input);
        QFETCH(QString, expected);
        QCOMPARE(DatChangeString::getDDMMYY(input), expected);
    }

    void getDDMMYYRejectsNonDates_data()
    {
        QTest::addColumn<QString>("input");
        QTest::newRow("empty") << "";
        QTest::newRow("words") << "last tuesday";
        // February 30 fits the pattern but is no real day, so it must throw too.
        QTest::newRow("bad day") << "2024-02-30";
        QTest::newRow("dd-mm-yyyy") << "05-11-2024";
    }
    void getDDMMYYRejectsNonDates()
    {
        QFETCH(QString, input);
        QVERIFY_THROWS_EXCEPTION(std::invalid_argument, DatChangeString::getDDMMYY(input));
    }

    void resMovieTypeKeepsItsOrder()
    {
        const auto &map = resMovieType();
        QCOMPARE(map.size(), 8);
        // Entry 6 must keep both its key and its value, so the table's order is part of what is
        // checked.
        QCOMPARE(map.at(6).first, QStringLiteral("movie-cate"));
        QCOMPARE(map.at(6).second, QStringLiteral("movie-categories"));
        QCOMPARE(resMovieTypeValue(QStringLiteral("serie-cate")), QStringLiteral("serie-categories"));
        QCOMPARE(resMovieTypeValue(QStringLiteral("movie-tag")), QStringLiteral("movie-tag"));
    }

    void platformChecks()
    {
        // These checks pass only when the test runs as a desktop environment.
        QVERIFY(CheckPlatform::isDesktopEnv());
        QVERIFY(!CheckPlatform::isTVEnv());
    }

    void connectivity_data()
    {
        QTest::addColumn<std::optional<QStringList>>("kinds");
        QTest::addColumn<bool>("unconnected");
        QTest::addColumn<QString>("line");
        // A list holding "none" counts as unconnected, even next to "wifi"; each row also names
        // the info line the helper must log.
        QTest::newRow("none only") << std::optional<QStringList>(QStringList{QStringLiteral("none")}) << true
                                   << "#ssss [none]";
        QTest::newRow("wifi and none") << std::optional<QStringList>(QStringList{QStringLiteral("wifi"), QStringLiteral("none")})
                                       << true << "#ssss [wifi, none]";
        QTest::newRow("ethernet") << std::optional<QStringList>(QStringList{QStringLiteral("ethernet")}) << false
                                  << "#ssss [ethernet]";
        // An empty optional answers connected (false) and logs the error line in place of the
        // kinds.
        QTest::newRow("platform error") << std::optional<QStringList>() << false
                                        << "Couldn't check connectivity status";
    }
    void connectivity()
    {
        QFETCH(std::optional<QStringList>, kinds);
        QFETCH(bool, unconnected);
        QFETCH(QString, line);
        // The lambda replaces the platform query, so each row's kinds reach the helper directly.
        ConnectivityHelper helper([kinds] { return kinds; });
        // The test fails if this exact info line is never logged, and the line is kept out of the
        // test output.
        QTest::ignoreMessage(QtInfoMsg, qPrintable(line));
        std::optional<bool> result;
        helper.isNetworkUnConnected([&](bool r) { result = r; });
        QVERIFY(!result); // answered later, never inside the call
        // QTRY_VERIFY spins the event loop up to its default timeout so that the deferred callback
        // can run.
        QTRY_VERIFY(result.has_value());
        QCOMPARE(*result, unconnected);
    }

    void realPlatformQueryAnswers()
    {
        // Whatever this machine has, the real query gives a list (or a platform error).
        const auto kinds = ConnectivityHelper::platformConnectionKinds();
        // An empty optional is a platform error and is allowed; a list that is present must hold
        // at least one kind.
        if (kinds)
            QVERIFY(!kinds->isEmpty());
    }
};

TAVLION_TEST_MAIN(TestUtils)
#include "tst_utils.moc"
