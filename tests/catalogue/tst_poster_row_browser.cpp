// The poster-row browser's rules, driven directly: keys, the row-change handler, the hand-back
// from the side menu, the follow-scroll, paging and end triggers, and click selection. The
// account store is the real one; the host records what the rules ask of the page.

#include "../stores/stores_fixture.h"
#include "test_main.h"

#include "provider/app_provider.h"
#include "screens/catalogue/poster_row_controller.h"
#include "poster_row_host.h"

namespace {

using Rows = PosterRowController::Rows;
using Key = PosterRowController::Key;
using rowertest::RecordingHost;

// "3x4": three rows of four titles, ids row * 100 + column + 1.
Rows rowsOf(const QString &shape)
{
    // The shape reads as rows, then titles per row: "3x4" splits into "3" and "4" and gives
    // rowertest::rowsOf(3, 4); "0x0" gives no rows at all, which handBack uses to start with an
    // empty page.
    const QStringList parts = shape.split(QLatin1Char('x'));
    return rowertest::rowsOf(parts.value(0).toInt(), parts.value(1).toInt());
}

// The selection key the tests expect for a card: row, a colon, then the title id row * 100 +
// column + 1. For example, card(1, 2) is "1:103" and card(2, 0) is "2:201".
QString card(int row, int column)
{
    return QStringLiteral("%1:%2").arg(row).arg(row * 100 + column + 1);
}

// PushedNoHold is Pushed with holdOnLastRow switched off, so the Down key can be checked both with
// and without the hold on the last row.
enum class Page { MoviesTab, SeriesTab, Pushed, PushedNoHold };

// Each page kind maps to the options the browser is built with; the two tabs use their ready-made
// presets, and the pushed pages use a Movies listing that opens movie titles.
PosterRowBrowserOptions optionsFor(Page page)
{
    switch (page) {
    case Page::MoviesTab:
        return PosterRowBrowserOptions::moviesTab();
    case Page::SeriesTab:
        return PosterRowBrowserOptions::seriesTab();
    case Page::Pushed:
        return PosterRowBrowserOptions::pushed(QStringLiteral("Movies"), PosterCardKind::Movie, TitleOpener::Movie);
    case Page::PushedNoHold: {
        PosterRowBrowserOptions o =
            PosterRowBrowserOptions::pushed(QStringLiteral("Movies"), PosterCardKind::Movie, TitleOpener::Movie);
        o.holdOnLastRow = false;
        return o;
    }
    }
    // Every Page value returns inside the switch, so this line is reached only for a value outside
    // the enum.
    return {};
}

} // namespace

// QTest::addColumn<Page> and QFETCH(Page, ...) need Page registered as a metatype, or the
// data-driven tests do not compile.
Q_DECLARE_METATYPE(Page)

class TestPosterRowBrowser : public QObject
{
    Q_OBJECT

    storetest::Fixture m_fx;
    // Records what the rules ask of the page: opened cards, refreshes, next-page requests, rows
    // asked for the focus, scroll targets. It also supplies the scroll offset and maximum the
    // rules read, and failOpening makes opening a title fail.
    RecordingHost m_host;
    // Rebuilt by make and by the tests that need their own options, then dropped in cleanup, so no
    // test row sees a controller left over from another.
    std::unique_ptr<PosterRowController> m_rules;

    // The real account store; the focus type, leftIndex and tap-enter flag the rules read and
    // change live here, so the tests set and check them through it.
    AppProvider &app() { return m_fx.stores().get<AppProvider>(); }

    // The order matters: the fixture is reset first so store state from the previous row is gone;
    // then the host is emptied, the controller is built, and it is given the rows and whether more
    // pages exist.
    PosterRowController &make(Page page, const QString &shape, bool hasMore = true)
    {
        m_fx.reset();
        // The host is reset by assignment, not replaced, so it stays the same object the new
        // controller is handed on the next line.
        m_host = RecordingHost{};
        m_rules = std::make_unique<PosterRowController>(app(), m_host, optionsFor(page));
        m_rules->setRows(rowsOf(shape), hasMore);
        return *m_rules;
    }

    // The focus on `row` (as the default movement gives it), then Right to `column`.
    void stand(int row, int column)
    {
        // The focus arrives as the default movement gives it, and then each Right must be handled.
        // For example, stand(1, 2) presses Right twice and ends at column 2. Clearing the host
        // afterwards keeps these setup effects out of the checks that follow.
        m_rules->rowFocusChanged(row);
        for (int c = 0; c < column; ++c)
            QVERIFY(m_rules->keyPress(row, Key::Right));
        QCOMPARE(m_rules->currentColumn(), column);
        m_host.clear();
    }

private Q_SLOTS:
    // Runs after every test function and data row, so the controller is destroyed before the next
    // make builds a fresh one.
    void cleanup()
    {
        m_rules.reset();
    }

    // Each row places the focus with stand(row, column), presses qtKey, and then checks the return
    // value, the selection and remembered keys, the new column and the effects. For example, Left
    // at (1, 2) gives selection card(1, 1) = "1:102", while the remembered key stays the row's
    // first card "1:101".
    void keys_data()
    {
        QTest::addColumn<Page>("page");
        QTest::addColumn<QString>("shape");
        QTest::addColumn<bool>("hasMore");
        QTest::addColumn<int>("row");
        QTest::addColumn<int>("column");
        QTest::addColumn<int>("qtKey");
        QTest::addColumn<bool>("handled");
        QTest::addColumn<QString>("selection");
        QTest::addColumn<QString>("remembered");
        QTest::addColumn<int>("column2");
        QTest::addColumn<QString>("effects");

        // effects: o = a title opened at the column, r = refresh shown, n = next page asked,
        // f<N> = row N asked for the focus, s = side menu (SLIDER, leftIndex = row), t = tap-enter.
        QTest::newRow("Left moves one card back") << Page::MoviesTab << "3x4" << true << 1 << 2 << int(Qt::Key_Left)
                                                 << true << card(1, 1) << card(1, 0) << 1 << "";
        // On a tab, Left in column 0 clears the selection, leaves the text "1" as the remembered
        // key, sets the focus type to SLIDER and sets leftIndex to the row (effect s).
        QTest::newRow("Left in the first column hands over to the side menu")
            << Page::MoviesTab << "3x4" << true << 1 << 0 << int(Qt::Key_Left) << true << "" << "1" << 0 << "s";
        // A pushed page has no side menu to hand over to, so Left in column 0 is still handled and
        // puts the remembered card(1, 0) back as the selection.
        QTest::newRow("Left in the first column without hand-over puts the remembered key back")
            << Page::Pushed << "3x4" << true << 1 << 0 << int(Qt::Key_Left) << true << card(1, 0) << card(1, 0) << 0
            << "";
        QTest::newRow("Right moves one card on") << Page::MoviesTab << "3x4" << true << 0 << 1 << int(Qt::Key_Right)
                                                << true << card(0, 2) << card(0, 0) << 2 << "";
        // The column wraps: with four cards, Right from column 3 goes to column 0, so the
        // selection becomes "2:201".
        QTest::newRow("Right on the last card wraps to the first")
            << Page::MoviesTab << "3x4" << true << 2 << 3 << int(Qt::Key_Right) << true << card(2, 0) << card(2, 0)
            << 0 << "";
        // Select, Return and keypad Enter each open the card at the current column, make it the
        // remembered key and set tap-enter (effects o and t).
        QTest::newRow("Select opens the card") << Page::SeriesTab << "3x4" << true << 1 << 2 << int(Qt::Key_Select)
                                              << true << card(1, 2) << card(1, 2) << 2 << "ot";
        QTest::newRow("Return opens the card") << Page::MoviesTab << "3x4" << true << 1 << 2 << int(Qt::Key_Return)
                                              << true << card(1, 2) << card(1, 2) << 2 << "ot";
        QTest::newRow("keypad Enter opens the card") << Page::Pushed << "3x4" << true << 0 << 3 << int(Qt::Key_Enter)
                                                    << true << card(0, 3) << card(0, 3) << 3 << "ot";
        // Only a tab refreshes on Up in row 0; the pushed-page row below returns false for the
        // same key.
        QTest::newRow("Up on the first row refreshes") << Page::MoviesTab << "3x4" << true << 0 << 2 << int(Qt::Key_Up)
                                                      << true << card(0, 2) << card(0, 2) << 2 << "r";
        // A key that falls through returns false and leaves the row's index as the selection
        // ("0"), while the remembered key stays the first card.
        QTest::newRow("Up on the first row of a pushed page falls through")
            << Page::Pushed << "3x4" << true << 0 << 2 << int(Qt::Key_Up) << false << "0" << card(0, 0) << 2 << "";
        QTest::newRow("Up below the first row falls through")
            << Page::MoviesTab << "3x4" << true << 1 << 1 << int(Qt::Key_Up) << false << "1" << card(1, 0) << 1 << "";
        // Down on the last of three rows is held: the focus is asked for row 3, one past the last,
        // and a next page is asked because hasMore is true (effects f3 and n).
        QTest::newRow("Down on the last row holds and asks") << Page::Pushed << "3x4" << true << 2 << 1
                                                            << int(Qt::Key_Down) << true << card(2, 1) << card(2, 1)
                                                            << 1 << "f3n";
        // With hasMore false the hold still asks for the focus on row 2, one past the last of two
        // rows, but asks for no next page.
        QTest::newRow("Down on the last row holds, nothing more to ask")
            << Page::Pushed << "2x4" << false << 1 << 1 << int(Qt::Key_Down) << true << card(1, 1) << card(1, 1) << 1
            << "f2";
        QTest::newRow("Down on the last row without hold falls through")
            << Page::PushedNoHold << "3x4" << true << 2 << 1 << int(Qt::Key_Down) << false << "2" << card(2, 0) << 1
            << "";
        QTest::newRow("Down above the last row falls through")
            << Page::Pushed << "3x4" << true << 0 << 1 << int(Qt::Key_Down) << false << "0" << card(0, 0) << 1 << "";
        // A key the rules do not know returns false and leaves only the row key "1" selected.
        QTest::newRow("another key leaves only the row key") << Page::MoviesTab << "3x4" << true << 1 << 1
                                                            << int(Qt::Key_A) << false << "1" << card(1, 0) << 1 << "";
    }

    // Setting the focus to IDLE with leftIndex 7 and clearing tap-enter after stand means the s
    // and t checks see only what the tested key did. No row here is 7, so any change to leftIndex
    // shows.
    void keys()
    {
        QFETCH(Page, page);
        QFETCH(QString, shape);
        QFETCH(bool, hasMore);
        QFETCH(int, row);
        QFETCH(int, column);
        QFETCH(int, qtKey);
        QFETCH(bool, handled);
        QFETCH(QString, selection);
        QFETCH(QString, remembered);
        QFETCH(int, column2);
        QFETCH(QString, effects);

        PosterRowController &rules = make(page, shape, hasMore);
        stand(row, column);
        app().updateFocus(FocusSelectType::IDLE, 7);
        app().updateTapEnter(false);

        // keyOf turns the Qt key code from the data into the controller's own Key value.
        QCOMPARE(rules.keyPress(row, PosterRowController::keyOf(qtKey)), handled);
        QCOMPARE(rules.selectionKey(), selection);
        QCOMPARE(rules.rememberedKey(), remembered);
        QCOMPARE(rules.currentColumn(), column2);
        QCOMPARE(rules.currentRow(), row);

        QCOMPARE(m_host.opened.isEmpty(), !effects.contains('o'));
        if (effects.contains('o'))
            QCOMPARE(m_host.opened.first(), qMakePair(row, column2));
        QCOMPARE(app().tapEnter(), effects.contains('t'));
        QCOMPARE(m_host.refreshes, effects.contains('r') ? 1 : 0);
        QCOMPARE(m_host.nextPages > 0, effects.contains('n'));
        // Only one digit after f is read: "f3n" finds f at 0, and mid(1, 1) is "3", giving {3}.
        // The row asked for must therefore stay below 10.
        const qsizetype f = effects.indexOf('f');
        QCOMPARE(m_host.focused, f >= 0 ? QList<int>{effects.mid(f + 1, 1).toInt()} : QList<int>{});
        QCOMPARE(app().focusType() == FocusSelectType::SLIDER, effects.contains('s'));
        // leftIndex moves to the row only on a hand-over to the side menu; otherwise it keeps the
        // 7 set above.
        QCOMPARE(app().leftIndex(), effects.contains('s') ? row : 7);
    }

    // The key press clears the tap-enter flag, whatever the key.
    void keyClearsTapEnter()
    {
        // tap-enter is set after stand so that only the Right press can clear it.
        PosterRowController &rules = make(Page::MoviesTab, "2x3");
        stand(0, 1);
        app().updateTapEnter(true);
        rules.keyPress(0, Key::Right);
        QVERIFY(!app().tapEnter());
    }

    void keyErrors_data()
    {
        QTest::addColumn<Page>("page");
        QTest::addColumn<bool>("logged");
        QTest::newRow("with the key-error log") << Page::MoviesTab << true;
        QTest::newRow("without it") << Page::SeriesTab << false;
    }

    // A failure inside the handler is caught there: the key counts as not handled.
    void keyErrors()
    {
        QFETCH(Page, page);
        QFETCH(bool, logged);
        PosterRowController &rules = make(page, "2x3");
        stand(0, 1);
        // The host fails to open the title, so the failure happens inside the key handler.
        m_host.failOpening = true;
        // QTest::ignoreMessage also fails the test if that exact info message never comes. The
        // movies tab must therefore log it, and the series tab, which has no ignore set, must not
        // print it.
        if (logged)
            QTest::ignoreMessage(QtInfoMsg, "poster-row key handler error: no page for that title");
        // A Select that fails inside the handler returns false, and the host records no opened
        // card.
        QVERIFY(!rules.keyPress(0, Key::Select));
        QVERIFY(m_host.opened.isEmpty());
    }

    void rowChange_data()
    {
        QTest::addColumn<bool>("tapEnter");
        QTest::addColumn<QString>("selection");
        QTest::addColumn<int>("currentRow");
        QTest::addColumn<int>("scrolls");

        // Without tap-enter, the focus moving from row 0 to row 2 selects "2:201" and asks for one
        // follow-scroll. With tap-enter set, the earlier card "0:3" stays selected, the current
        // row stays 0 and no scroll is asked.
        QTest::newRow("without tap-enter: the row's first card") << false << card(2, 0) << 2 << 1;
        QTest::newRow("with tap-enter: the remembered card") << true << card(0, 2) << 0 << 0;
    }

    void rowChange()
    {
        QFETCH(bool, tapEnter);
        QFETCH(QString, selection);
        QFETCH(int, currentRow);
        QFETCH(int, scrolls);

        PosterRowController &rules = make(Page::Pushed, "4x4");
        stand(0, 2);
        // Select is used here because, as in the keys rows with effects "ot", it stores the
        // remembered card and sets tap-enter.
        QVERIFY(rules.keyPress(0, Key::Select)); // remembers card (0, 2), sets tap-enter
        m_host.clear();
        if (!tapEnter)
            app().updateTapEnter(false);
        QCOMPARE(app().tapEnter(), tapEnter);

        rules.rowFocusChanged(0); // row 0 loses the focus...
        rules.rowFocusChanged(2); // ...row 2 gains it
        QCOMPARE(rules.selectionKey(), selection);
        QCOMPARE(rules.currentRow(), currentRow);
        QCOMPARE(m_host.scrolls.size(), scrolls);
        // Only without tap-enter does the row change move the remembered key and the column to the
        // new row's first card.
        if (!tapEnter) {
            QCOMPARE(rules.rememberedKey(), card(2, 0));
            QCOMPARE(rules.currentColumn(), 0);
        }
    }

    // The hand-back from the side menu: pending while there are no rows, row 0 with nothing
    // selected, row leftIndex with a remembered key; IDLE only after the frame.
    void handBack_data()
    {
        QTest::addColumn<bool>("remembered");
        QTest::addColumn<int>("leftIndex");
        QTest::addColumn<int>("focusedRow");
        QTest::addColumn<QString>("selection");

        QTest::newRow("nothing selected: row 0") << false << 0 << 0 << "";
        QTest::newRow("a remembered key: row leftIndex") << true << 2 << 2 << card(2, 0);
    }

    // In the remembered case, the first Left moves to column 0 and the second hands over to the
    // side menu with card(leftIndex, 0) remembered. Both cases then set UI and build. The focus is
    // asked for at once only when a key is remembered, and IDLE comes only after the next frame.
    void handBack()
    {
        QFETCH(bool, remembered);
        QFETCH(int, leftIndex);
        QFETCH(int, focusedRow);
        QFETCH(QString, selection);

        PosterRowController &rules = make(Page::MoviesTab, "0x0");
        if (remembered) {
            rules.setRows(rowsOf("3x4"), true);
            stand(leftIndex, 1);
            QVERIFY(rules.keyPress(leftIndex, Key::Left));
            QVERIFY(rules.keyPress(leftIndex, Key::Left)); // column 0: to the side menu
            rules.rowFocusChanged(leftIndex);              // the row loses the focus
            QCOMPARE(app().focusType(), FocusSelectType::SLIDER);
            QCOMPARE(rules.rememberedKey(), card(leftIndex, 0));
            m_host.clear();
        }
        app().updateFocus(FocusSelectType::UI);
        rules.build();
        if (!remembered) {
            // No rows yet: nothing to focus, the request stays pending.
            QCoreApplication::processEvents();
            QVERIFY(m_host.focused.isEmpty());
            QCOMPARE(app().focusType(), FocusSelectType::UI);
            rules.setRows(rowsOf("3x4"), true);
            rules.build();
            // Even once rows exist, the request for row 0 waits for the frame and is not made
            // inside build.
            QVERIFY(m_host.focused.isEmpty()); // after the frame, not at once
        } else {
            QCOMPARE(m_host.focused, QList<int>{focusedRow});
            QCOMPARE(rules.selectionKey(), selection);
            QCOMPARE(app().focusType(), FocusSelectType::UI); // IDLE after the frame
        }
        // QTRY_COMPARE runs the event loop until the frame has passed and the focus type has
        // become IDLE, or until its timeout.
        QTRY_COMPARE(app().focusType(), FocusSelectType::IDLE);
        QCOMPARE(m_host.focused, QList<int>{focusedRow});
        // Once the state is IDLE, another build asks for nothing, so the focus is asked for
        // exactly once.
        rules.build(); // IDLE: nothing more happens
        QCOMPARE(m_host.focused.size(), 1);
    }

    // A selection made by the pointer alone, with nothing remembered: the page leaves UI as is.
    void handBackIgnoresPointerSelection()
    {
        PosterRowController &rules = make(Page::MoviesTab, "3x4");
        // Hovering sets the selection but not the remembered key, so the hand-back below finds
        // nothing to return to.
        rules.pointerEntered(1, 2);
        app().updateFocus(FocusSelectType::UI);
        rules.build();
        QCoreApplication::processEvents();
        QVERIFY(m_host.focused.isEmpty());
        QCOMPARE(app().focusType(), FocusSelectType::UI);
    }

    // Each row gives the offset before the move and the target expected. Moving from 1 to 2 at
    // offset 40 gives 160. Moving from 4 to 5 at 1950 would give 2070, so it is capped at 2000.
    // Moving from 4 to 3 at 500 gives 400. Moving from 1 to 0 at 60 would give -40, so it is
    // floored at 0.
    void followScroll_data()
    {
        QTest::addColumn<int>("from");
        QTest::addColumn<int>("to");
        QTest::addColumn<int>("offset");
        QTest::addColumn<int>("maximum");
        QTest::addColumn<QList<int>>("scrolls");

        QTest::newRow("down onto row 1: none") << 0 << 1 << 0 << 2000 << QList<int>{};
        QTest::newRow("down onto row 2: +120") << 1 << 2 << 40 << 2000 << QList<int>{160};
        QTest::newRow("down near the end: capped") << 4 << 5 << 1950 << 2000 << QList<int>{2000};
        QTest::newRow("up onto row 1: the top") << 2 << 1 << 500 << 2000 << QList<int>{0};
        QTest::newRow("up onto row 3: -100") << 4 << 3 << 500 << 2000 << QList<int>{400};
        QTest::newRow("up onto row 0: floored at 0") << 1 << 0 << 60 << 2000 << QList<int>{0};
        QTest::newRow("same row: none") << 3 << 3 << 500 << 2000 << QList<int>{};
    }

    void followScroll()
    {
        QFETCH(int, from);
        QFETCH(int, to);
        QFETCH(int, offset);
        QFETCH(int, maximum);
        QFETCH(QList<int>, scrolls);

        // tap-enter is cleared because, as rowChange shows, a row change with it set keeps the old
        // selection and asks for no scroll.
        PosterRowController &rules = make(Page::Pushed, "8x3", false);
        app().updateTapEnter(false);
        m_host.offset = 0;
        m_host.maximum = maximum;
        // The first move only sets previousRow at offset 0; clearing the host drops its scroll, so
        // only the second move's scroll is compared.
        rules.rowFocusChanged(from);
        QCOMPARE(rules.previousRow(), from);
        m_host.clear();
        m_host.offset = offset;
        rules.rowFocusChanged(to);
        QCOMPARE(m_host.scrolls, scrolls);
        QCOMPARE(rules.previousRow(), to);
    }

    void paging_data()
    {
        QTest::addColumn<Page>("page");
        QTest::addColumn<int>("rowCount");
        QTest::addColumn<int>("row");
        QTest::addColumn<bool>("asks");

        // These cases pin down when a row change asks for the next page: of 10 rows, row 6 and the
        // last row ask, while rows 5 and 0 do not.
        QTest::newRow("10 rows, row 6 asks") << Page::Pushed << 10 << 6 << true;
        QTest::newRow("10 rows, row 5 does not") << Page::Pushed << 10 << 5 << false;
        QTest::newRow("row 0 never asks") << Page::Pushed << 10 << 0 << false;
        QTest::newRow("the last of 10 rows asks") << Page::MoviesTab << 10 << 9 << true;
        QTest::newRow("series tab, row 6 of 10 asks") << Page::SeriesTab << 10 << 6 << true;
    }

    void paging()
    {
        QFETCH(Page, page);
        QFETCH(int, rowCount);
        QFETCH(int, row);
        QFETCH(bool, asks);

        PosterRowController &rules = make(page, QStringLiteral("%1x3").arg(rowCount));
        app().updateTapEnter(false);
        rules.rowFocusChanged(row);
        QCOMPARE(m_host.nextPages > 0, asks);
    }

    // The listings whose next page follows every follow-scroll, whatever the row.
    void pagingEveryFollowScroll()
    {
        // Built by hand because make cannot change options. With EveryFollowScroll, each row
        // change asks for one page, including row 0, which never asks under the trigger used in
        // paging_data.
        m_fx.reset();
        PosterRowBrowserOptions o = optionsFor(Page::Pushed);
        o.paging = PagingTrigger::EveryFollowScroll;
        m_host = RecordingHost{};
        m_rules = std::make_unique<PosterRowController>(app(), m_host, o);
        m_rules->setRows(rowsOf("10x3"), true);
        m_rules->rowFocusChanged(0);
        QCOMPARE(m_host.nextPages, 1);
        m_rules->rowFocusChanged(1);
        QCOMPARE(m_host.nextPages, 2);
    }

    void endTrigger_data()
    {
        QTest::addColumn<int>("offset");
        QTest::addColumn<int>("maximum");
        QTest::addColumn<bool>("asks");

        // The rows mark where the request starts, at offset 900 of maximum 1000: 899 asks for
        // nothing and 900 asks. An area with maximum 0 and offset 0 also asks.
        QTest::newRow("far from the end") << 100 << 1000 << false;
        QTest::newRow("just outside the last 100") << 899 << 1000 << false;
        QTest::newRow("at maximum - 100") << 900 << 1000 << true;
        QTest::newRow("at the end") << 1000 << 1000 << true;
        QTest::newRow("a list shorter than its area") << 0 << 0 << true;
    }

    void endTrigger()
    {
        QFETCH(int, offset);
        QFETCH(int, maximum);
        QFETCH(bool, asks);
        PosterRowController &rules = make(Page::Pushed, "3x3");
        rules.offsetChanged(offset, maximum);
        QCOMPARE(m_host.nextPages, asks ? 1 : 0);
    }

    // Hold on last row asks whenever the list has more, whatever row count ÷ row gives.
    void downOnLastRow_data()
    {
        QTest::addColumn<QString>("shape");
        QTest::addColumn<bool>("hasMore");
        QTest::addColumn<bool>("asks");

        QTest::newRow("1 row, more to come") << "1x3" << true << true;
        QTest::newRow("2 rows, more to come") << "2x3" << true << true;
        QTest::newRow("2 rows, no more") << "2x3" << false << false;
    }

    void downOnLastRow()
    {
        QFETCH(QString, shape);
        QFETCH(bool, hasMore);
        QFETCH(bool, asks);
        PosterRowController &rules = make(Page::Pushed, shape, hasMore);
        // For "1x3", last is 0: Down is handled, the focus is asked for row 1, and the selection
        // stays card(0, 1) = "0:2".
        const int last = rules.rowCount() - 1;
        stand(last, 1);
        QVERIFY(rules.keyPress(last, Key::Down));
        QCOMPARE(m_host.nextPages > 0, asks);
        QCOMPARE(m_host.focused, QList<int>{last + 1});
        QCOMPARE(rules.selectionKey(), card(last, 1));
    }

    void clickSelection_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<QString>("selectionAfterClick");
        QTest::addColumn<bool>("tapEnter");
        QTest::addColumn<QString>("selectionAfterReturn");

        // Full selects the clicked card "1:104", sets tap-enter and keeps that card after the
        // return. KeyOnly selects it without tap-enter, so the return goes back to "1:101". None
        // leaves "1:101" selected throughout.
        QTest::newRow("full") << int(ClickSelection::Full) << card(1, 3) << true << card(1, 3);
        QTest::newRow("key only") << int(ClickSelection::KeyOnly) << card(1, 3) << false << card(1, 0);
        QTest::newRow("none") << int(ClickSelection::None) << card(1, 0) << false << card(1, 0);
    }

    // A click selects as the option says and opens the title; when the opened page closes,
    // the row that held the focus gets it back.
    void clickSelection()
    {
        QFETCH(int, mode);
        QFETCH(QString, selectionAfterClick);
        QFETCH(bool, tapEnter);
        QFETCH(QString, selectionAfterReturn);

        // Built by hand so that clickSelection can be set before the controller is made.
        m_fx.reset();
        PosterRowBrowserOptions o = optionsFor(Page::MoviesTab);
        o.clickSelection = ClickSelection(mode);
        m_host = RecordingHost{};
        m_rules = std::make_unique<PosterRowController>(app(), m_host, o);
        m_rules->setRows(rowsOf("3x5"), true);
        app().updateTapEnter(false);
        m_rules->rowFocusChanged(1);
        m_host.clear();

        m_rules->clicked(1, 3);
        QCOMPARE(m_host.opened, (QList<QPair<int, int>>{{1, 3}}));
        QCOMPARE(m_rules->selectionKey(), selectionAfterClick);
        QCOMPARE(app().tapEnter(), tapEnter);
        // The click selects by key only; currentColumn stays 0, so a later arrow key moves from
        // column 0.
        QCOMPARE(m_rules->currentColumn(), 0); // a click leaves the column

        m_rules->rowFocusChanged(1); // the opened page covers the row...
        m_rules->rowFocusChanged(1); // ...and gives the focus back when it closes
        QCOMPARE(m_rules->selectionKey(), selectionAfterReturn);
    }

    // The pointer moves the highlight, not the column: the next key acts on the focused row.
    void hoverThenKey()
    {
        // Hovering at (2, 4) shows "2:205" and currentRow reads 2, but the column stays 2. A Right
        // press on focused row 0 then goes from column 2 to 3, giving "0:4".
        PosterRowController &rules = make(Page::MoviesTab, "3x5");
        stand(0, 2);
        rules.pointerEntered(2, 4);
        QCOMPARE(rules.selectionKey(), card(2, 4));
        QCOMPARE(rules.currentRow(), 2);
        QCOMPARE(rules.currentColumn(), 2);
        QVERIFY(rules.keyPress(0, Key::Right));
        QCOMPARE(rules.currentRow(), 0);
        QCOMPARE(rules.selectionKey(), card(0, 3));
    }

    void cardKeys_data()
    {
        QTest::addColumn<int>("rowA");
        QTest::addColumn<qint64>("idA");
        QTest::addColumn<int>("rowB");
        QTest::addColumn<qint64>("idB");

        // Each pair gives the same digits when row and id are written side by side: 1 with 23 and
        // 12 with 3 both read "123", and 2 with 517 and 25 with 17 both read "2517".
        QTest::newRow("row 1 id 23, row 12 id 3") << 1 << qint64(23) << 12 << qint64(3);
        QTest::newRow("row 2 id 517, row 25 id 17") << 2 << qint64(517) << 25 << qint64(17);
    }

    // Card keys never collide across rows: exactly one card is named by a key.
    void cardKeys()
    {
        QFETCH(int, rowA);
        QFETCH(qint64, idA);
        QFETCH(int, rowB);
        QFETCH(qint64, idB);
        MovieInfo a;
        a.id = idA;
        MovieInfo b;
        b.id = idB;
        QVERIFY(PosterRowController::cardKey(rowA, a) != PosterRowController::cardKey(rowB, b));
        // A card key must also differ from the key of its own row.
        QVERIFY(PosterRowController::cardKey(rowA, a) != PosterRowController::rowKey(rowA));
    }

    void firstCardPreselect_data()
    {
        QTest::addColumn<Page>("page");
        QTest::addColumn<bool>("tapEnter");
        QTest::addColumn<QString>("afterBuild");
        QTest::addColumn<QString>("afterFocus");

        // A pushed page selects "0:1" as soon as its first row is built, while a tab waits for the
        // focus. With tap-enter still set, the focus on row 0 leaves the selection empty. No case
        // asks for a scroll.
        QTest::newRow("pushed: the first card") << Page::Pushed << false << card(0, 0) << card(0, 0);
        QTest::newRow("tab: nothing until the focus") << Page::MoviesTab << false << "" << card(0, 0);
        // Opened with Enter from a page that left tap-enter set: the empty remembered key wins.
        QTest::newRow("pushed with tap-enter still set") << Page::Pushed << true << card(0, 0) << "";
    }

    void firstCardPreselect()
    {
        QFETCH(Page, page);
        QFETCH(bool, tapEnter);
        QFETCH(QString, afterBuild);
        QFETCH(QString, afterFocus);
        PosterRowController &rules = make(page, "2x3");
        app().updateTapEnter(tapEnter);
        rules.firstRowBuilt();
        QCOMPARE(rules.selectionKey(), afterBuild);
        rules.rowFocusChanged(0);
        QCOMPARE(rules.selectionKey(), afterFocus);
        QCOMPARE(m_host.scrolls, QList<int>{});
    }

    void backButtonKey()
    {
        PosterRowController &rules = make(Page::Pushed, "2x3");
        stand(0, 1);
        // Releasing the back button's key selects "backbtn", whatever card was selected before.
        rules.backButtonKeyReleased();
        QCOMPARE(rules.selectionKey(), QStringLiteral("backbtn"));
    }
};

TAVLION_TEST_MAIN(TestPosterRowBrowser)
#include "tst_poster_row_browser.moc"
