/*
 * Tests the SerieDeatail season page against a scripted fixture server. Each test first loads
 * series 42 into the SeriesDetailProvider store with serve(), then pushes a new page in a fresh
 * Window with open(), because the page builds its episode rows from what the store already holds.
 * Key presses and clicks move the selection or push a SeriesStreamLinkSelect chooser. Closing that
 * chooser makes the page ask for the series again, and later checks wait for that second answer
 * before they read the rows. cleanup() drops the window after every test, so no page or navigator
 * is shared between tests.
 */
#include "series_fixture.h"
#include "test_main.h"

#include "screens/series/serie_deatail.h"
#include "screens/series/series_stream_link_select.h"
#include "screens/title/title_buttons.h"

#include <QLabel>

using namespace seriestest;

class TestSeasonPage : public QObject
{
    Q_OBJECT

    Fixture m_fx;
    // Owns the window and its navigator; resetting it tears down every page pushed in the test.
    std::unique_ptr<Window> m_window;
    // The navigator takes the page, so a QPointer is kept here; it turns null instead of dangling
    // once the page is deleted.
    QPointer<SerieDeatail> m_page;

    SeriesDetailProvider &store() { return m_fx.stores().get<SeriesDetailProvider>(); }

    // Series 42 in the store, as the series page leaves it, and its episodes served.
    void serve(const QJsonObject &series = seriesJson())
    {
        // Resetting first clears the previous test's routes and recorded requests, so call counts
        // start from zero.
        m_fx.reset();
        m_fx.server().on("GET", "/api/tv-shows/42", ScriptedAnswer::json(seriesBody(series)));
        // The three episodes of season 1; id % 100 gives the episode number, so 42102 becomes
        // episode 2 of season 1 with no extra fields.
        for (const qint64 id : {42101, 42102, 42103})
            m_fx.server().on("GET", QStringLiteral("/api/tv-shows/episodes/%1").arg(id),
                             ScriptedAnswer::json(episodeBody(episodeDetail(id, 1, int(id % 100), QJsonValue(),
                                                                            QJsonValue(), QJsonArray()))));
        // The load goes through the store itself, and the wait ends only once the store holds the
        // parsed series, or fails after 15 s.
        store().getSeriesWithId(QStringLiteral("42"));
        QTRY_VERIFY_WITH_TIMEOUT(store().seriesDetail().has_value(), 15000);
    }

    void open(const QString &seasonId = QStringLiteral("421"), const QString &name = QStringLiteral("Season 1"),
              const QSize &size = QSize(900, 600))
    {
        // A new window each time at the asked size; assigning it destroys any window left from an
        // earlier open().
        m_window = std::make_unique<Window>(m_fx.stores(), size);
        m_page = new SerieDeatail(m_fx.stores(), seasonId, name);
        m_window->navigator().push(m_page);
        // Polled, so the checks that follow run only once the pushed page is actually shown.
        QTRY_VERIFY(m_page->isVisible());
    }

    // The texts of the page's rows, in row order.
    QStringList rowTexts() const
    {
        QStringList out;
        for (EpisodeRow *row : m_page->rows())
            out << row->text();
        return out;
    }

    // Each row's last-played flag, in the same order as rowTexts().
    QList<bool> marks() const
    {
        QList<bool> out;
        for (EpisodeRow *row : m_page->rows())
            out << row->isLastPlayed();
        return out;
    }

    // Null while any other page is on top, so the tests poll it with QTRY_VERIFY after asking for
    // a chooser.
    SeriesStreamLinkSelect *chooser() const
    {
        return qobject_cast<SeriesStreamLinkSelect *>(m_window->navigator().topPage());
    }

private Q_SLOTS:
    void cleanup() { m_window.reset(); }

    void rowsAndLastPlayedMark_data()
    {
        QTest::addColumn<QSize>("size");
        QTest::newRow("900x600") << QSize(900, 600);
        QTest::newRow("1280x720") << QSize(1280, 720);
    }
    void rowsAndLastPlayedMark()
    {
        QFETCH(QSize, size);
        serve();
        // Counted before the page exists, so any request the page sends on its own shows up as a
        // difference below.
        const int before = int(m_fx.apiRequests().size());
        open(QStringLiteral("421"), QStringLiteral("Season 1"), size);
        // Row text is "Episode-" plus the episode number, two spaces, then the episode title.
        QCOMPARE(rowTexts(), (QStringList{"Episode-1  Arrival", "Episode-2  Low Tide", "Episode-3  Fog"}));
        // With the default series data the last-played mark sits only on the second episode,
        // 42102.
        QCOMPARE(marks(), (QList<bool>{false, true, false}));
        for (EpisodeRow *row : m_page->rows())
            QCOMPARE(row->height(), EpisodeRow::kSlot);
        QCOMPARE(m_page->findChild<QLabel *>("titleText")->text(), QStringLiteral("Season 1"));
        QVERIFY(!m_page->findChild<QLabel *>("runtimeText"));
        // Row 0 holds the focus and is the one control drawn highlighted.
        QTRY_VERIFY(m_page->rows().first()->hasFocus());
        QTRY_COMPARE(m_page->window()->focusWidget(), m_page->rows().first());
        // The selection key of a row is its index as a string.
        QCOMPARE(m_page->selectionKey(), QStringLiteral("0"));
        // Every TitleControl on the page is checked, and a failure names the control by its object
        // name.
        for (TitleControl *c : m_page->findChildren<TitleControl *>())
            QVERIFY2(c->isHighlighted() == (c == m_page->rows().first()), qPrintable(c->objectName()));
        Screenshot::save(m_window->window(), QStringLiteral("season_page_%1x%2").arg(size.width()).arg(size.height()));
        // The page asks for nothing of its own, the season id as an episode least of all.
        QTest::qWait(200);
        QCOMPARE(int(m_fx.apiRequests().size()), before);
        QVERIFY(calls(m_fx, "GET", "/api/tv-shows/episodes/421").isEmpty());
    }

    // The first key marks what it reaches; Select and Enter open the row's episode.
    void firstKeys_data()
    {
        // "keys" are pressed in order; "key" is the selection key expected afterwards.
        QTest::addColumn<QList<int>>("keys");
        QTest::addColumn<QString>("key");
        QTest::addColumn<qint64>("opened"); // 0: nothing opened
        // Select and Return both open the row in focus, which is still row 0.
        QTest::newRow("Select at once") << QList<int>{Qt::Key_Select} << "0" << qint64(42101);
        QTest::newRow("Enter at once") << QList<int>{Qt::Key_Return} << "0" << qint64(42101);
        QTest::newRow("Down") << QList<int>{Qt::Key_Down} << "1" << qint64(0);
        // Key_Enter is the keypad key, distinct from Key_Return, and opens the third row here.
        QTest::newRow("Down, Down, keypad Enter") << QList<int>{Qt::Key_Down, Qt::Key_Down, Qt::Key_Enter} << "2"
                                                  << qint64(42103);
        // Up from the first row leaves the list for the back button and opens nothing.
        QTest::newRow("Up to the back button") << QList<int>{Qt::Key_Up} << "backbtn" << qint64(0);
    }
    void firstKeys()
    {
        QFETCH(QList<int>, keys);
        QFETCH(QString, key);
        QFETCH(qint64, opened);
        serve();
        open();
        // Waiting for row 0 to hold the focus makes sure the first key press reaches a row.
        QTRY_VERIFY(m_page->rows().first()->hasFocus());
        for (int k : keys)
            press(k);
        if (opened) {
            QTRY_VERIFY(chooser());
            // The chooser gets the row's episode id, with the season number passed as the string
            // "1".
            QCOMPARE(chooser()->episode().id, std::optional<qint64>(opened));
            QCOMPARE(chooser()->seasonNumber(), QStringLiteral("1"));
        } else {
            // A short wait gives a wrongly triggered push time to happen before checking that the
            // page is still on top.
            QTest::qWait(50);
            QCOMPARE(m_window->navigator().topPage(), m_page.data());
        }
        QCOMPARE(m_page->selectionKey(), key);
        if (key != QLatin1String("backbtn")) {
            QVERIFY(m_page->rows().at(key.toInt())->isHighlighted());
        } else {
            auto *back = m_page->findChild<RoundBackButton *>("backButton");
            QVERIFY(back->isHighlighted());
            // The highlighted back button is filled with exactly this color.
            QCOMPARE(back->fill(), QColor(0xFE, 0xF1, 0x02));
        }
    }

    void clickOpensTheEpisode()
    {
        serve();
        open();
        EpisodeRow *row = m_page->rows().at(1);
        // A click on the middle of row 1 opens episode 42102 and also moves the selection to that
        // row.
        QTest::mouseClick(row, Qt::LeftButton, Qt::NoModifier, row->rect().center());
        QTRY_VERIFY(chooser());
        QCOMPARE(chooser()->episode().id, std::optional<qint64>(42102));
        QCOMPARE(m_page->selectionKey(), QStringLiteral("1"));
    }

    // Closing the chooser asks for the series again; the mark follows the new answer.
    void chooserCloseMovesTheMark()
    {
        serve();
        open();
        QTRY_VERIFY(m_page->rows().first()->hasFocus());
        press(Qt::Key_Select);
        QTRY_VERIFY(chooser());
        // Waiting until the chooser shows its episode means its own load is over before the route
        // for series 42 changes.
        QTRY_VERIFY_WITH_TIMEOUT(chooser()->shownEpisode().has_value(), 15000);
        // From now on the series answer marks 42101 as last played, so the mark should move to the
        // first row.
        m_fx.server().on("GET", "/api/tv-shows/42", ScriptedAnswer::json(seriesBody(seriesJson(42, "Harbour Nights", 42101))));
        auto *back = chooser()->findChild<RoundBackButton *>("backButton");
        QTest::mouseClick(back, Qt::LeftButton, Qt::NoModifier, back->rect().center());
        QTRY_COMPARE(m_window->navigator().topPage(), m_page.data());
        // The second series request is the reload that closing the chooser triggers.
        QTRY_COMPARE_WITH_TIMEOUT(calls(m_fx, "GET", "/api/tv-shows/42").size(), 2, 15000);
        QTRY_COMPARE_WITH_TIMEOUT(marks(), (QList<bool>{true, false, false}), 15000);
        QCOMPARE(m_page->selectionKey(), QStringLiteral("0"));
        QTRY_VERIFY(m_page->rows().first()->hasFocus());
    }

    // Back from the episode's chooser (which reloads the series and rebuilds the rows), the
    // episode that was played holds the focus again and is the one row drawn highlighted.
    void backToTheEpisodePlayed_data()
    {
        QTest::addColumn<int>("row");
        QTest::newRow("first") << 0;
        QTest::newRow("third") << 2;
    }
    void backToTheEpisodePlayed()
    {
        QFETCH(int, row);
        serve();
        open();
        QTRY_VERIFY(m_page->rows().first()->hasFocus());
        for (int i = 0; i < row; ++i)
            press(Qt::Key_Down);
        QTRY_VERIFY(m_page->rows().at(row)->hasFocus());
        press(Qt::Key_Return);
        QTRY_VERIFY(chooser());
        // Series requests are counted while the chooser is open, so the reload after Escape shows
        // up as a larger count.
        const auto asked = calls(m_fx, "GET", "/api/tv-shows/42").size();
        press(Qt::Key_Escape);
        QTRY_COMPARE(m_window->navigator().topPage(), m_page.data());
        QTRY_VERIFY_WITH_TIMEOUT(calls(m_fx, "GET", "/api/tv-shows/42").size() > asked, 15000);
        // The rows are rebuilt from the reload, so focus is checked only once every request has
        // been answered.
        QTRY_VERIFY_WITH_TIMEOUT(m_fx.allRequestsDone(), 15000);
        // Requiring three rows keeps this check from passing on a half-built list.
        QTRY_VERIFY(m_page->rows().size() == 3 && m_page->rows().at(row)->hasFocus());
        QCOMPARE(m_page->selectionKey(), QString::number(row));
        for (EpisodeRow *r : m_page->rows())
            QCOMPARE(r->isHighlighted(), r == m_page->rows().at(row));
    }

    // A reload that no longer holds the season leaves the panel empty, the back button focused.
    void seasonMissingAfterTheReload()
    {
        serve();
        open();
        QTRY_VERIFY(m_page->rows().first()->hasFocus());
        press(Qt::Key_Select);
        QTRY_VERIFY(chooser());
        // The reloaded series drops its first season, 421, which is the one this page shows.
        QJsonObject without = seriesJson();
        QJsonArray seasons = without["seasons"].toArray();
        seasons.removeFirst();
        without["seasons"] = seasons;
        m_fx.server().on("GET", "/api/tv-shows/42", ScriptedAnswer::json(seriesBody(without)));
        // maybePop() returns true only if the chooser was actually popped.
        QVERIFY(m_window->navigator().maybePop());
        QTRY_COMPARE_WITH_TIMEOUT(calls(m_fx, "GET", "/api/tv-shows/42").size(), 2, 15000);
        QTRY_VERIFY_WITH_TIMEOUT(m_page->rows().isEmpty(), 15000);
        // The right panel remains, but no episode list is built inside it.
        QVERIFY(m_page->findChild<QWidget *>("rightPanel"));
        QVERIFY(!m_page->findChild<QWidget *>("episodeList"));
        QTRY_VERIFY(m_page->findChild<RoundBackButton *>("backButton")->hasFocus());
    }

    void seasonWithoutEpisodes()
    {
        serve();
        // Season 423 has no episodes in the fixture series, so no rows are built.
        open(QStringLiteral("423"), QStringLiteral("Extras"));
        QVERIFY(m_page->rows().isEmpty());
        QTRY_VERIFY(m_page->findChild<RoundBackButton *>("backButton")->hasFocus());
        press(Qt::Key_Escape);
        // Escape on the back button returns to the window's root page.
        QTRY_COMPARE(m_window->topName(), QStringLiteral("root"));
    }

    // Without the series the page waits with a spinner, or says the load failed; both can be left.
    void waitingAndFailed_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<int>("key");
        QTest::newRow("loading, Escape") << 0 << int(Qt::Key_Escape);
        QTest::newRow("loading, Select on back") << 0 << int(Qt::Key_Select);
        QTest::newRow("404, Back") << 404 << int(Qt::Key_Back);
        QTest::newRow("404, Enter on back") << 404 << int(Qt::Key_Return);
    }
    void waitingAndFailed()
    {
        QFETCH(int, status);
        QFETCH(int, key);
        // No serve() here: only the series route is scripted, and the episodes are never asked
        // for.
        m_fx.reset();
        ScriptedAnswer answer = ScriptedAnswer::json(R"({"success":false,"message":"Series not found."})", 404);
        // Status 0 stands for a load still on its way, so the 404 answer is held back and the page
        // stays loading.
        if (!status)
            answer.withhold = true;
        m_fx.server().on("GET", "/api/tv-shows/42", answer);
        // The store is emptied before open(), so the page starts with no series at all.
        store().updateSerieDetail(std::nullopt);
        open();
        // The load starts only after the page is shown, so the page goes from waiting to the
        // answer while it is open.
        store().getSeriesWithId(QStringLiteral("42"));
        if (status) {
            QTRY_VERIFY_WITH_TIMEOUT(m_page->showsError(), 15000);
            // The error label shows the message field of the failed answer.
            QCOMPARE(m_page->findChild<QLabel *>("errorText")->text(), QStringLiteral("Series not found."));
        } else {
            QVERIFY(m_page->isLoading());
            QVERIFY(m_page->findChild<QWidget *>("spinner"));
        }
        // The back button takes the focus in both the waiting and the failed state.
        QTRY_VERIFY(m_page->findChild<RoundBackButton *>("backButton")->hasFocus());
        press(key);
        QTRY_COMPARE(m_window->topName(), QStringLiteral("root"));
    }
};

// Q_OBJECT is declared in this .cpp, so its moc output has to be included after the test main.
TAVLION_TEST_MAIN(TestSeasonPage)
#include "tst_season_page.moc"
