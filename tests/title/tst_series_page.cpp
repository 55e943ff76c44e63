/*
 * Tests the SerieSelection series page through the shared TitlePageTest base. The constructor
 * gives the base the detail path, series id "42", a key and the screenshot prefix, and the
 * serveTitles() and makePage() overrides supply the routes and the page. serve() scripts series 42
 * and 517, the suggestions each one lists, a bookmark POST and a profile. The base's open() then
 * shows the page, and the tests drive it with activate, press and raw key events. They check
 * loading, error and expired-premium states, header sizes, fixed scroll steps, the details panel,
 * and where season, category, cast, tag and suggestion controls lead, including the reload of the
 * series after a page pushed above is closed.
 */
#include "series_fixture.h"
#include "title_page_fixture.h"
#include "test_main.h"
#include "action_box_check.h"
#include "paint_record.h"

#include "screens/gener/series_by_tags.h"
#include "screens/series/serie_deatail.h"
#include "screens/series/serie_selection.h"
#include "screens/series/serie_selection_parts.h"
#include "screens/series/series_by_casts.h"
#include "screens/series/series_tag_by_cate.h"
#include "screens/title/details_panel.h"
#include "utils/widgets/remote_focus_container.h"

#include <QLabel>
#include <QScrollArea>
#include <QScrollBar>

using namespace seriestest;

class TestSeriesPage : public TitlePageTest<SerieSelection>
{
    Q_OBJECT

public:
    TestSeriesPage() : TitlePageTest(QStringLiteral("/api/tv-shows/"), QStringLiteral("42"), Qt::Key_Shift, QStringLiteral("series_page")) {}

private:
    // Fresh stores and routes: series 42 suggesting 517 and 518, series 517 suggesting 42.
    void serve(const QJsonObject &series42 = seriesJson())
    {
        m_fx.reset();
        m_fx.server().on("GET", "/api/tv-shows/42", ScriptedAnswer::json(seriesBody(series42)));
        m_fx.server().on("GET", "/api/tv-shows/517", ScriptedAnswer::json(seriesBody(seriesJson(517, "Salt Roads"))));
        // Suggestion 518 has no detail route of its own; only 517 can be loaded in place.
        m_fx.server().on("GET", "/api/you-may-also-like/tv-shows/42", ScriptedAnswer::json(suggestionsBody({517, 518})));
        m_fx.server().on("GET", "/api/you-may-also-like/tv-shows/517", ScriptedAnswer::json(suggestionsBody({42})));
        m_fx.server().on("POST", "/api/bookmark", ScriptedAnswer::json(R"({"success":true})"));
        m_fx.server().on("GET", "/api/profile",
                         ScriptedAnswer::json(R"({"data":{"id":1000,"name":"Ann","premium_life":1,"devicesList":[]}})"));
    }

    // The base's virtual hooks: its routes are the ones from serve(), and its page is a
    // SerieSelection on series 42.
    void serveTitles() override { serve(); }

    SerieSelection *makePage() override { return new SerieSelection(m_fx.stores(), QStringLiteral("42")); }

    // Closing a page above the series page empties it and brings the series back.
    void expectReloadAfterClosing(int callsBefore)
    {
        // maybePop() must succeed; afterwards exactly one more detail request for 42 is expected,
        // the page must finish loading, and the focus must end up inside the page.
        QVERIFY(m_window->navigator().maybePop());
        QTRY_COMPARE_WITH_TIMEOUT(detailCalls("42"), callsBefore + 1, 15000);
        QTRY_VERIFY_WITH_TIMEOUT(!m_page->isLoading(), 15000);
        QTRY_VERIFY(focusInside(m_page));
    }

    // The panel is returned through a QPointer, so the caller can see it turn null when the panel
    // is deleted.
    void openPanel(const QJsonObject &series, QPointer<DetailsPanel> &panel)
    {
        serve(series);
        open();
        activate(QStringLiteral("review_detail"), QStringLiteral("Select"));
        // The assignment inside the condition keeps polling until the page reports a details
        // panel.
        QTRY_VERIFY_WITH_TIMEOUT((panel = m_page->detailsPanel()) != nullptr, 5000);
        QTRY_VERIFY(panel->hasFocus());
    }

private Q_SLOTS:
    void cleanup() { m_window.reset(); }

    // A spinner first, then the content with the first season chip focused and highlighted.
    void spinnerThenFirstSeasonFocused_data()
    {
        QTest::addColumn<QSize>("size");
        QTest::newRow("900x600") << QSize(900, 600);
        QTest::newRow("1280x720") << QSize(1280, 720);
    }
    void spinnerThenFirstSeasonFocused()
    {
        QFETCH(QSize, size);
        serve();
        // This replaces the series-42 route from serve() with one that waits 600 ms, long enough
        // for the loading view to be checked.
        ScriptedAnswer slow = ScriptedAnswer::json(seriesBody(seriesJson()));
        slow.delayMs = 600;
        m_fx.server().on("GET", "/api/tv-shows/42", slow);
        open(size, false);
        QVERIFY(m_page->isLoading());
        QVERIFY(child("spinner"));
        // While the page is loading, the back button holds the focus.
        QTRY_VERIFY(child<TitleControl>("backButton")->hasFocus());
        QTRY_VERIFY_WITH_TIMEOUT(!m_page->isLoading(), 15000);
        QTRY_VERIFY_WITH_TIMEOUT(!m_page->findChildren<SuggestionCard *>().isEmpty(), 15000);
        // One detail request and one suggestions request, both for series 42.
        QCOMPARE(detailCalls("42"), 1);
        QCOMPARE(calls(m_fx, "GET", "/api/you-may-also-like/tv-shows/42").size(), 1);
        QCOMPARE(titleText(), QStringLiteral("Harbour Nights"));
        QCOMPARE(child<QLabel>("yearText")->text(), QStringLiteral("2021"));
        QVERIFY(!child("runtimeText"));
        QVERIFY(!child("resolutionBadge"));
        QStringList seasons;
        for (SeasonChip *chip : m_page->findChildren<SeasonChip *>())
            seasons << chip->label();
        // Each season chip label starts with a space.
        QCOMPARE(seasons, (QStringList{" Season 1", " Season 2", " Extras"}));
        // With the default fixture series there are two category chip boxes and three cast boxes.
        QCOMPARE(m_page->findChildren<QWidget *>("chipBox").size(), 2);
        QCOMPARE(m_page->findChildren<QWidget *>("castBox").size(), 3);
        auto *first = m_page->findChildren<SeasonChip *>().first();
        QTRY_VERIFY(first->hasFocus());
        QVERIFY(first->isDrawnHighlighted());
        // The season that holds the focus is the one control drawn highlighted.
        QCOMPARE(m_page->selectionKey(), QStringLiteral("s421"));
        for (TitleControl *c : m_page->findChildren<TitleControl *>())
            QVERIFY2(c->isHighlighted() == (c == first), qPrintable(c->objectName()));
        QTRY_COMPARE(m_page->window()->focusWidget(), first);
        Screenshot::save(m_window->window(), QStringLiteral("series_page_%1x%2").arg(size.width()).arg(size.height()));
        // Enter on Reviews opens the details panel, which takes the focus.
        activate(QStringLiteral("review_detail"), QStringLiteral("Enter"));
        QTRY_VERIFY(m_page->detailsPanel() && m_page->detailsPanel()->hasFocus());
        Screenshot::save(m_window->window(),
                         QStringLiteral("series_page_details_panel_%1x%2").arg(size.width()).arg(size.height()));
    }

    void headerAndSections_data()
    {
        QTest::addColumn<QSize>("size");
        QTest::addColumn<bool>("withCasts");
        // Four rows: each of the two sizes, with three casts and with an empty cast list.
        for (const QSize &size : {QSize(900, 600), QSize(1280, 720)}) {
            QTest::addRow("three casts %dx%d", size.width(), size.height()) << size << true;
            QTest::addRow("an empty cast list %dx%d", size.width(), size.height()) << size << false;
        }
    }

    // The header poster 0.14 w wide and 0.2 w high; Reviews and Bookmark 0.16 w wide each; the
    // "Casts" heading and its row 130 high stand also without a cast; "You may also like" always.
    void headerAndSections()
    {
        QFETCH(QSize, size);
        QFETCH(bool, withCasts);
        QJsonObject series = seriesJson();
        if (!withCasts)
            series["casts"] = QJsonArray();
        serve(series);
        open(size);
        const int w = size.width();
        QTRY_COMPARE(m_page->width(), w);
        auto *poster = child("headerPoster");
        QVERIFY(poster);
        // At 900 wide the poster is 126 by 180 and each button 144 wide; at 1280 they are 179 by
        // 256 and 205 (qRound of 204.8).
        QCOMPARE(poster->size(), QSize(qRound(w * 0.14), qRound(w * 0.2)));
        QCOMPARE(child("reviewsButton")->width(), qRound(w * 0.16));
        QCOMPARE(child("bookmarkButton")->width(), qRound(w * 0.16));
        QStringList texts;
        for (QLabel *l : m_page->findChildren<QLabel *>())
            texts << l->text();
        QVERIFY(texts.contains(QStringLiteral("Casts")));
        QVERIFY(texts.contains(QStringLiteral("You may also like")));
        QVERIFY(child("castsSection"));
        QCOMPARE(child("castsRow")->height(), 130 + 16); // 130 and room for its scroll bar
        QCOMPARE(m_page->findChildren<QWidget *>("castBox").size(), withCasts ? 3 : 0);
        Screenshot::save(m_window->window(), QStringLiteral("series_page_sections_%1").arg(QString::fromLatin1(QTest::currentDataTag()).replace(' ', '_')));
    }

    // Fixed scroll steps: 100 down, 70 up, never past either end; some on the press, some on
    // the release of the key.
    void scrollSteps_data()
    {
        // "key" is the selection key of the control that gets the focus before each arrow;
        // "onRelease" picks a key release over a key press.
        QTest::addColumn<QString>("key");
        QTest::addColumn<bool>("onRelease");
        QTest::addColumn<QString>("arrows"); // d: Down, u: Up
        // The page's scroll target expected after each arrow, in order.
        QTest::addColumn<QList<int>>("targets");
        QTest::newRow("back button Down") << "backbtn" << false << "d" << QList<int>{100};
        QTest::newRow("back button Up") << "backbtn" << false << "u" << QList<int>{0};
        // From 0, Down sets 100, Up takes 70 off to 30, and a second Up stops at 0 instead of
        // going to -40.
        QTest::newRow("Reviews Down, Up, Up") << "review_detail" << false << "duu" << QList<int>{100, 30, 0};
        // Reviews moves the page on the press only, while Bookmark and the season chip move it on
        // the release only.
        QTest::newRow("Reviews release") << "review_detail" << true << "d" << QList<int>{0};
        QTest::newRow("Bookmark release Down, Up") << "bookmark" << true << "du" << QList<int>{100, 30};
        QTest::newRow("Bookmark press") << "bookmark" << false << "d" << QList<int>{0};
        QTest::newRow("season chip release Down, Down") << "s421" << true << "dd" << QList<int>{100, 200};
        QTest::newRow("season chip press") << "s422" << false << "d" << QList<int>{0};
    }
    void scrollSteps()
    {
        QFETCH(QString, key);
        QFETCH(bool, onRelease);
        QFETCH(QString, arrows);
        QFETCH(QList<int>, targets);
        serve();
        open();
        auto *scroll = child<QScrollArea>("pageScroll");
        // The page has to be able to scroll past 250, so the 100 and 200 targets are never cut
        // short by the end.
        QVERIFY2(scroll->verticalScrollBar()->maximum() > 250, qPrintable(QString::number(scroll->verticalScrollBar()->maximum())));
        scroll->verticalScrollBar()->setValue(0);
        for (int i = 0; i < arrows.size(); ++i) {
            QWidget *control = withKey(key);
            QVERIFY(control);
            // The focus is set again before every arrow, because an arrow may move it to another
            // control.
            control->setFocus(Qt::OtherFocusReason);
            QTRY_VERIFY(control->hasFocus());
            const Qt::Key arrow = arrows.at(i) == 'd' ? Qt::Key_Down : Qt::Key_Up;
            if (onRelease)
                QTest::keyRelease(control, arrow);
            else
                QTest::keyPress(control, arrow);
            // The target is set at once; the offset moves there over time, so it is polled only
            // when the target differs from the previous one, or from 0 for the first arrow.
            QCOMPARE(m_page->pageScrollTarget(), targets.at(i));
            if (targets.at(i) != (i ? targets.at(i - 1) : 0))
                QTRY_COMPARE(m_page->pageScrollOffset(), targets.at(i));
        }
    }

    // Left on Reviews goes over to Bookmark, on its right.
    void leftOnReviewsFocusesBookmark()
    {
        serve();
        open();
        focusOn(QStringLiteral("review_detail"));
        press(Qt::Key_Left);
        QTRY_VERIFY(child("bookmarkButton")->hasFocus());
        QCOMPARE(m_page->selectionKey(), QStringLiteral("bookmark"));
        QVERIFY(child<TitleControl>("bookmarkButton")->isHighlighted());
    }

    // The base's rows, each giving the "how" column that says how a control is activated.
    void seasonChipOpensTheSeason_data() { howRows(); }
    void seasonChipOpensTheSeason()
    {
        QFETCH(QString, how);
        serve();
        open();
        // openWith returns the pushed page as a SerieDeatail, or null; on failure the message
        // shows the name of the top page.
        auto *season = openWith<SerieDeatail>(QStringLiteral("s422"), how);
        QVERIFY2(season, qPrintable(m_window->topName()));
        QCOMPARE(season->seasonId(), QStringLiteral("422"));
        QCOMPARE(season->seasonName(), QStringLiteral("Season 2"));
        expectClearedAndReloadedAfterClosing(seriesBody(seriesJson()), 500);
        // The season that was opened has the focus again.
        QTRY_COMPARE(focusedKeyIn(m_page), QStringLiteral("s422"));
    }

    void seasonWithoutEpisodesOpensNothing_data() { seasonChipOpensTheSeason_data(); }
    void seasonWithoutEpisodesOpensNothing()
    {
        QFETCH(QString, how);
        serve();
        open();
        // Season 423 has no episodes: nothing is pushed, the selection stays on its chip, and the
        // series is not asked for again.
        activate(QStringLiteral("s423"), how);
        QTest::qWait(100);
        QCOMPARE(m_window->topName(), QStringLiteral("SerieSelection"));
        QCOMPARE(m_page->selectionKey(), QStringLiteral("s423"));
        QCOMPARE(detailCalls("42"), 1);
    }

    void categoryChip_data() { seasonChipOpensTheSeason_data(); }
    void categoryChip()
    {
        QFETCH(QString, how);
        // The category chip "7cat" opens the listing with the category id "7" and its name as the
        // title.
        QCOMPARE(openedListingArguments<SeriesTagByCate>(QStringLiteral("7cat"), how),
                 (ArgumentMap{{"title", QString("Drama")}, {"category", QString("7")}}));
        // One detail request before the listing was opened, so one more is expected after it
        // closes.
        expectReloadAfterClosing(1);
    }

    // Each row also carries a cast "index" and the cast "name" that the listing should get.
    void castTile_data() { castRows({"click", "Select", "Enter"}); }
    void castTile()
    {
        QFETCH(QString, how);
        QFETCH(int, index);
        QFETCH(QString, name);
        // Cast tiles have the selection key "cast:" followed by their index.
        QCOMPARE(openedListingArguments<SeriesByCasts>(QStringLiteral("cast:%1").arg(index), how),
                 (ArgumentMap{{"castName", name}}));
        expectReloadAfterClosing(1);
    }

    // Down moves 90 while a full step fits, else to the end; past the end the tag chips.
    void detailsPanelScrolls()
    {
        QJsonObject series = seriesJson();
        // A very long overview, so the panel can scroll well past 250.
        series["overview"] = QString(QStringLiteral("A long overview. ").repeated(90));
        QPointer<DetailsPanel> panel;
        openPanel(series, panel);
        QVERIFY(panel);
        QTRY_VERIFY(panel->maximumScroll() > 250);
        const int max = panel->maximumScroll();
        int expected = 0;
        while (expected < max) {
            QTest::keyClick(panel, Qt::Key_Down);
            // A step of 90 is taken only while 100 more still fits; with a maximum of 275 the
            // offsets are 90, 180, then 275 because 280 would overshoot.
            expected = expected + 100 <= max ? expected + 90 : max;
            QTRY_COMPARE(panel->scrollOffset(), expected);
        }
        QTest::keyClick(panel, Qt::Key_Up);
        // Up moves back by 100.
        QTRY_COMPARE(panel->scrollOffset(), max - 100);
        // A full step still fits, so the step is 90; then only the last 10 are left.
        QTest::keyClick(panel, Qt::Key_Down);
        QTRY_COMPARE(panel->scrollOffset(), max - 10);
        QTest::keyClick(panel, Qt::Key_Down);
        QTRY_COMPARE(panel->scrollOffset(), max);
        // At the end Down reaches the tags, Right the next one, Up the text again.
        press(Qt::Key_Down);
        QTRY_COMPARE(m_page->selectionKey(), QStringLiteral("tag:3"));
        press(Qt::Key_Right);
        QTRY_COMPARE(m_page->selectionKey(), QStringLiteral("tag:4"));
        press(Qt::Key_Up);
        QTRY_VERIFY(panel->hasFocus());
    }

    void detailsPanelCloses_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<QString>("focus");
        // Left and Escape return the focus to Reviews, and Right moves it to Bookmark.
        QTest::newRow("Left") << int(Qt::Key_Left) << "review_detail";
        QTest::newRow("Right") << int(Qt::Key_Right) << "bookmark";
        QTest::newRow("Escape") << int(Qt::Key_Escape) << "review_detail";
    }
    void detailsPanelCloses()
    {
        QFETCH(int, key);
        QFETCH(QString, focus);
        QPointer<DetailsPanel> panel;
        openPanel(seriesJson(), panel);
        QVERIFY(panel);
        // The director line and the "Tags :" label come from the fixture series.
        QCOMPARE(panel->findChild<QLabel *>("directorText")->text(), QStringLiteral("Director : Mara Quell"));
        QCOMPARE(panel->findChild<QLabel *>("tagsText")->text(), QStringLiteral("Tags :"));
        QTest::keyClick(panel, Qt::Key(key));
        // The QPointer turns null once the panel is deleted.
        QTRY_VERIFY(!panel);
        QCOMPARE(m_window->topName(), QStringLiteral("SerieSelection"));
        QTRY_COMPARE(focusedKeyIn(m_page), focus);
    }

    // A tag chip opens the tag's series above the panel, which stays open.
    void tagChipOpensTheTag_data() { seasonChipOpensTheSeason_data(); }
    void tagChipOpensTheTag()
    {
        QFETCH(QString, how);
        QPointer<DetailsPanel> panel;
        openPanel(seriesJson(), panel);
        QVERIFY(panel);
        QWidget *chip = withKey(QStringLiteral("tag:4"), panel);
        QVERIFY(chip);
        if (how == QLatin1String("click")) {
            QTest::mouseClick(chip, Qt::LeftButton, Qt::NoModifier, chip->rect().center());
        } else {
            chip->setFocus(Qt::OtherFocusReason);
            QTRY_VERIFY(chip->hasFocus());
            QTest::keyRelease(chip, Qt::Key_Shift);
            QCOMPARE(m_page->selectionKey(), QStringLiteral("tag:4"));
            press(how == QLatin1String("Select") ? Qt::Key_Select : Qt::Key_Return);
        }
        QTRY_COMPARE(m_window->topName(), QStringLiteral("SeriesByTags"));
        auto *listing = qobject_cast<SeriesByTags *>(m_window->navigator().topPage());
        // The tag chip opens the tag listing with its tag as the only argument.
        QCOMPARE(listing->argumentMap(), (ArgumentMap{{"tag", QString("port")}}));
        QVERIFY(panel);
        // The panel stays in the navigator under the listing, and the series is not reloaded
        // meanwhile.
        QVERIFY(m_window->navigator().entries().contains(panel));
        QCOMPARE(detailCalls("42"), 1);
        QVERIFY(m_window->navigator().maybePop());
        // Popping the listing gives the focus back to the panel.
        QTRY_VERIFY(focusInside(panel));
    }

    // A suggestion loaded in place becomes the page's series, for its suggestions and reloads.
    void suggestionBecomesTheSeries()
    {
        serve();
        open();
        // A suggestion card's selection key is the series id followed by "sug".
        activate(QStringLiteral("517sug"), QStringLiteral("Enter"));
        QTRY_VERIFY(m_page->isLoading());
        QTRY_COMPARE_WITH_TIMEOUT(titleText(), QStringLiteral("Salt Roads"), 15000);
        // The page's series is now 517, so its suggestions and any later reload use that id.
        QCOMPARE(m_page->currentId(), QStringLiteral("517"));
        QTRY_COMPARE_WITH_TIMEOUT(calls(m_fx, "GET", "/api/you-may-also-like/tv-shows/517").size(), 1, 15000);
        QVERIFY2(openWith<SerieDeatail>(QStringLiteral("s421"), QStringLiteral("Select")), qPrintable(m_window->topName()));
        QVERIFY(m_window->navigator().maybePop());
        // After the season of 517 is closed, the reload asks for 517, and series 42 stays at its
        // single request.
        QTRY_COMPARE_WITH_TIMEOUT(detailCalls("517"), 2, 15000);
        QCOMPARE(detailCalls("42"), 1);
        QTRY_COMPARE_WITH_TIMEOUT(titleText(), QStringLiteral("Salt Roads"), 15000);
    }

    // The second press while the first change is on its way sends nothing.
    void bookmarkPressedTwice_data()
    {
        QTest::addColumn<QString>("how");
        QTest::newRow("Select") << "Select";
        QTest::newRow("click") << "click";
    }
    void bookmarkPressedTwice()
    {
        QFETCH(QString, how);
        serve();
        ScriptedAnswer slow = ScriptedAnswer::json(R"({"success":true})");
        // A 1500 ms delay keeps the first bookmark change pending while the second activation
        // arrives.
        slow.delayMs = 1500;
        m_fx.server().on("POST", "/api/bookmark", slow);
        signIn();
        open();
        activate(QStringLiteral("bookmark"), how);
        activate(QStringLiteral("bookmark"), how);
        // Exactly one POST is expected, sent with the type "tv-show".
        expectOneBookmarkChange("POST", QStringLiteral("/api/bookmark"), QStringLiteral("tv-show"));
    }

    void failedLoads_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("text");
        // The error text is the answer's message, or a fixed fallback when a 200 answer has no
        // data.
        QTest::newRow("404") << 404 << QByteArray(R"({"success":false,"message":"Series not found."})") << "Series not found.";
        QTest::newRow("500") << 500 << QByteArray(R"({"message":"The server is resting."})") << "The server is resting.";
        QTest::newRow("no data") << 200 << QByteArray(R"({"success":true})") << "This series could not be loaded.";
    }
    // The base reads the status, body and text columns of the current row.
    void failedLoads() { expectFailedLoad(); }

    // A member whose premium has expired gets the series with "success" false: the page shows
    // it with its seasons, and the first season chip takes the focus as usual.
    void expiredPremiumStillShowsTheSeries_data()
    {
        QTest::addColumn<bool>("success");
        QTest::newRow("success false") << false;
        QTest::newRow("success true") << true;
    }
    void expiredPremiumStillShowsTheSeries()
    {
        QFETCH(bool, success);
        serve();
        // Both rows carry the data and the expired-premium flag; only "success" differs between
        // them.
        m_fx.server().on("GET", "/api/tv-shows/42",
                         ScriptedAnswer::json(compact({{"success", success},
                                                       {"data", seriesJson()},
                                                       {"message", "Your premium has expired."},
                                                       {"premium_expired", true}})));
        open();
        QVERIFY(!m_page->showsError());
        QVERIFY(!m_page->isLoading());
        QVERIFY(!child("errorText"));
        QCOMPARE(titleText(), QStringLiteral("Harbour Nights"));
        QCOMPARE(m_page->findChildren<SeasonChip *>().size(), 3);
        auto *first = m_page->findChildren<SeasonChip *>().first();
        QTRY_VERIFY(first->hasFocus());
        QVERIFY(child("bookmarkButton"));
        if (!success)
            Screenshot::save(m_window->window(), QStringLiteral("series_page_premium_expired"));
        // Its seasons open as for any member: the season page lists the episodes.
        press(Qt::Key_Return);
        QTRY_COMPARE(m_window->topName(), QStringLiteral("SerieDeatail"));
        auto *season = qobject_cast<SerieDeatail *>(m_window->navigator().topPage());
        QVERIFY(season);
        QTRY_COMPARE_WITH_TIMEOUT(season->rows().size(), 3, 15000);
        QVERIFY(!season->showsError());
        QTRY_VERIFY(focusInside(season));
    }

    // The base's rows of keys used to leave the loading view.
    void loadingViewCanBeLeft_data() { leavingKeyRows(); }
    void loadingViewCanBeLeft() { expectLoadingViewLeft(); }

    // Another series left in the store is not shown: the page empties it when it starts.
    void anotherSeriesInTheStoreIsNotShown()
    {
        serve();
        // A different series, id 9, is put in the store before the page starts.
        SeriesModel other;
        other.success = true;
        other.data = Data();
        other.data->id = 9;
        other.data->title = QStringLiteral("Someone Else");
        m_fx.stores().get<SeriesDetailProvider>().updateSerieDetail(other);
        // The answer for 42 is held back, so the page stays loading and the store can be checked
        // while it is still empty.
        m_fx.server().on("GET", "/api/tv-shows/42", withheld());
        open(QSize(900, 600), false);
        QVERIFY(!m_fx.stores().get<SeriesDetailProvider>().seriesDetail());
        QVERIFY(m_page->isLoading());
        QVERIFY(!child("titleText"));
    }

    void actionBoxes_data()
    {
        QTest::addColumn<QSize>("size");
        QTest::newRow("900x600") << QSize(900, 600);
        QTest::newRow("1280x720") << QSize(1280, 720);
    }

    // The action buttons' boxes: 60 high at rest, 1.1 times (66) in the accent while highlighted.
    void actionBoxes()
    {
        QFETCH(QSize, size);
        serve();
        open(size);
        // Each pair is a selection key and the object name of the button's widget; the lambdas let
        // the check focus a key and look a widget up by name.
        titletest::checkActionBoxes({{QStringLiteral("review_detail"), QStringLiteral("reviewsButton")}, {QStringLiteral("bookmark"), QStringLiteral("bookmarkButton")}},
                                    [this](const QString &key) { focusOn(key); },
                                    [this](const QString &name) { return child(name); });
    }
};

// Q_OBJECT is declared in this .cpp, so its moc output has to be included after the test main.
TAVLION_TEST_MAIN(TestSeriesPage)
#include "tst_series_page.moc"
