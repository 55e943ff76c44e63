// The poster-row browser as a person meets it: a small listing page bound to the catalogue
// store, the fake API answering over HTTPS with generated posters, real key events. What its
// cards look like is tst_poster_row_browser_screen_looks.cpp.

#include "browser_screen_fixture.h"
#include "test_main.h"

using namespace browserscreen;

class TestPosterRowBrowserScreen : public QObject, protected BrowserScreenFixture
{
    Q_OBJECT

private Q_SLOTS:
    void cleanup() { m_win.reset(); }

    // Row 1's title 23 and row 12's title 3 have different keys: one card lights up.
    void oneHighlightAcrossRows()
    {
        Window &w = window();
        QList<QList<Title>> rows = grid(14, 4, 100);
        rows[1][2].id = 23;
        rows[12][0].id = 3;
        w.serve(kMovies, {rows});
        PosterRowBrowser *page = w.openTab(PosterRowBrowserOptions::moviesTab());
        QTRY_VERIFY(rowsShown(page, 14));
        QTRY_VERIFY(page->row(0)->hasFocus()); // row-0 autofocus

        // Down to row 12 (so it is made), then back up to row 1 and right onto title 23.
        for (int i = 0; i < 12; ++i)
            press(Qt::Key_Down);
        QTRY_VERIFY(page->row(12) && page->row(12)->hasFocus());
        QCOMPARE(page->controller().selectionKey(), QStringLiteral("12:3"));
        for (int i = 0; i < 11; ++i)
            press(Qt::Key_Up);
        QTRY_VERIFY(page->row(1)->hasFocus());
        press(Qt::Key_Right);
        press(Qt::Key_Right);
        QCOMPARE(page->controller().selectionKey(), QStringLiteral("1:23"));
        QCOMPARE(page->strip(1)->selectedColumn(), 2);
        QCOMPARE(page->strip(12)->selectedColumn(), -1);
        QCOMPARE(highlighted(page), 1);
    }

    // The strip follows the highlight: Right to column 12 brings that card into view.
    void stripFollowsHighlight()
    {
        Window &w = window(QSize(1000, 700));
        w.serve(kMovies, {grid(3, 20)});
        PosterRowBrowser *page = w.openTab(PosterRowBrowserOptions::moviesTab());
        QTRY_VERIFY(rowsShown(page, 3));
        QTRY_VERIFY(page->row(0)->hasFocus());
        QCOMPARE(page->row(0)->scrollBar()->value(), 0);
        // The row keeps the card in sight for the width and scroll range it has when the key
        // comes; both settle with the layout after the rows are shown (the list's scroll bar
        // narrows the rows), so the keys wait for it.
        QTRY_VERIFY(stripLaidOut(page, 0));
        for (int i = 0; i < 12; ++i)
            press(Qt::Key_Right);
        QCOMPARE(page->controller().currentColumn(), 12);
        HomeSection *row = page->row(0);
        const QRectF box = page->strip(0)->cardBox(12);
        QTRY_VERIFY(row->scrollBar()->value() > 0);
        QTRY_VERIFY2(box.left() >= row->scrollBar()->value() - 1
                         && box.right() <= row->scrollBar()->value() + row->width() + 1,
                     qPrintable(QStringLiteral("card %1..%2, strip at %3 of %4 heading for %5, row %6 wide")
                                    .arg(box.left()).arg(box.right()).arg(row->scrollBar()->value())
                                    .arg(row->maximumOffset()).arg(row->targetOffset()).arg(row->width())));
        Screenshot::save(w.window(), QStringLiteral("browser_strip_column12"));
    }

    // A card draws its selected look once: ahead of the key that selects it (Right to the next
    // card, Down to the first card of the next row), and not again while its row grows to the
    // current row's height under it.
    void selectedLookIsDrawnAhead_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("row");
        QTest::addColumn<int>("column");
        QTest::newRow("Right") << int(Qt::Key_Right) << 0 << 2;
        QTest::newRow("Down") << int(Qt::Key_Down) << 1 << 0;
    }

    void selectedLookIsDrawnAhead()
    {
        QFETCH(int, key);
        QFETCH(int, row);
        QFETCH(int, column);
        Window &w = window(QSize(1280, 720));
        w.serve(kMovies, {grid(3, 10)});
        PosterRowBrowser *page = w.openTab(PosterRowBrowserOptions::moviesTab());
        QTRY_VERIFY(rowsShown(page, 3));
        QTRY_VERIFY(page->row(0)->hasFocus());
        QTRY_VERIFY(stripLaidOut(page, 0));
        press(Qt::Key_Right);
        QCOMPARE(page->controller().currentColumn(), 1);
        // Its picture first: a picture that comes draws the card again, as it should.
        QTRY_VERIFY(page->strip(row)->hasPicture(column));
        QTRY_VERIFY(page->strip(row)->cache(column) && page->strip(row)->cache(column)->hasLook(true));
        const int before = page->strip(row)->cache(column)->renders();

        press(key);
        QTRY_VERIFY(page->row(row)->hasFocus());
        QCOMPARE(page->strip(row)->selectedColumn(), column);
        QTRY_VERIFY(stripLaidOut(page, row));
        QCOMPARE(page->row(row)->height(), page->rowTargetHeight(row));
        QCOMPARE(page->strip(row)->cache(column)->renders(), before);
    }

    // A key's own frame repaints only the cards whose look it changed, and each frame of the
    // easing only the cards from the first one on its way: what the window shows after each of
    // these frames is what painting the whole window at that moment draws (no card left half in
    // its old look, no neighbour's edge lost).
    void keyFrameIsWhole_data()
    {
        QTest::addColumn<QList<int>>("keys");
        QTest::newRow("Right") << QList<int>{Qt::Key_Right};
        QTest::newRow("Left") << QList<int>{Qt::Key_Right, Qt::Key_Left};
        QTest::newRow("Down") << QList<int>{Qt::Key_Down};
        QTest::newRow("Up") << QList<int>{Qt::Key_Down, Qt::Key_Up};
    }

    void keyFrameIsWhole()
    {
        QFETCH(QList<int>, keys);
        Window &w = window(QSize(1280, 720));
        w.serve(kMovies, {grid(3, 10)});
        PosterRowBrowser *page = w.openTab(PosterRowBrowserOptions::moviesTab());
        QTRY_VERIFY(rowsShown(page, 3));
        QTRY_VERIFY(page->row(0)->hasFocus());
        press(Qt::Key_Right);
        const auto still = [page] {
            for (int r = 0; r < 2; ++r) {
                PosterStrip *strip = page->strip(r);
                if (!strip || !stripLaidOut(page, r) || page->row(r)->scrollBar()->value() != page->row(r)->targetOffset())
                    return false;
                for (int c = 0; c < 8; ++c) {
                    if (!strip->hasPicture(c) || strip->shownCardBox(c) != strip->cardBox(c))
                        return false;
                }
            }
            return true;
        };
        for (int key : keys) {
            QTRY_VERIFY(still());
            // Settled: the window is what a whole paint draws.
            QWidget *top = w.window();
            QTRY_COMPARE(top->screen()->grabWindow(top->winId()).toImage().convertToFormat(QImage::Format_RGB32),
                         top->grab().toImage().convertToFormat(QImage::Format_RGB32));
            const QString before = page->controller().selectionKey();
            press(key);
            QVERIFY(page->controller().selectionKey() != before);
            // The key's frame alone: no timer runs, so nothing of the easing has moved yet.
            QCoreApplication::sendPostedEvents(nullptr, QEvent::UpdateRequest);
            const QImage shown = top->screen()->grabWindow(top->winId()).toImage().convertToFormat(QImage::Format_RGB32);
            const QImage whole = top->grab().toImage().convertToFormat(QImage::Format_RGB32);
            QCOMPARE(shown.size(), whole.size());
            QVERIFY2(shown == whole, qPrintable(QStringLiteral("after key %1 the screen differs from a whole paint")
                                                    .arg(QKeySequence(key).toString())));
            // Then frame by frame until the easings are over: the timers run between the frames
            // only, and what a frame asked for (layouts, paints) is done before it is compared.
            QDeadlineTimer deadline(10000);
            int frames = 0;
            while (!still() && !deadline.hasExpired()) {
                QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
                QCoreApplication::sendPostedEvents();
                QCoreApplication::sendPostedEvents();
                const QImage frame = top->screen()->grabWindow(top->winId()).toImage().convertToFormat(QImage::Format_RGB32);
                const QImage drawn = top->grab().toImage().convertToFormat(QImage::Format_RGB32);
                ++frames;
                QVERIFY2(frame == drawn, qPrintable(QStringLiteral("frame %1 of the easing after key %2 differs from a whole paint")
                                                        .arg(frames).arg(QKeySequence(key).toString())));
            }
            QVERIFY(still());
        }
    }

    // A refresh clears the rows and asks for page 0; page 1 only once page 0 is there.
    void refreshWaitsForPageZero()
    {
        Window &w = window();
        const QList<QList<Title>> page0 = grid(2, 4, 1);
        const QList<QList<Title>> page1 = grid(2, 4, 101);
        w.serve(kMovies, {page0, page1}, {0}, 0);
        PosterRowBrowserOptions o = PosterRowBrowserOptions::moviesTab();
        o.refreshDelayMs = 100;
        PosterRowBrowser *page = w.openTab(o);
        QTRY_VERIFY(rowsShown(page, 2));
        QTRY_VERIFY(page->row(0)->hasFocus());
        QTRY_VERIFY(w.fx().allRequestsDone());
        w.server().clearLog();

        // Page 0 of the refresh takes its time now.
        w.serve(kMovies, {page0, page1}, {0}, 1500);
        press(Qt::Key_Up);
        QVERIFY(page->pullToRefresh()->indicatorVisible());
        QTRY_COMPARE(offsetsAsked(w.server(), kMovies), QList<int>{0});
        QCOMPARE(page->rowCount(), 0); // cleared at once
        QVERIFY(page->row(0)->hasFocus()); // the row keeps the focus while it waits
        QTest::qWait(600);
        QCOMPARE(offsetsAsked(w.server(), kMovies), QList<int>{0}); // page 1 held back
        QTRY_COMPARE_WITH_TIMEOUT(offsetsAsked(w.server(), kMovies), (QList<int>{0, 1}), 10000);
        QTRY_COMPARE_WITH_TIMEOUT(page->rowCount(), 4, 10000);
        QVERIFY(page->row(0)->hasFocus());
    }

    // Before its rows arrive the focus stays in the page (its back button): Down has no row to
    // go to; once the rows are there, a page the member has already keyed on keeps the focus
    // where it is, and Down reaches the first row.
    void emptyListingHoldsFocus()
    {
        Window &w = window();
        w.serve(tagPath("drama"), {grid(2, 4)}, {0}, 1500);
        PosterRowBrowser *page = w.openTag(QStringLiteral("drama"), pushedOptions());
        QTRY_VERIFY(QApplication::focusWidget() && (QApplication::focusWidget() == page
                                                    || page->isAncestorOf(QApplication::focusWidget())));
        QCOMPARE(page->rowCount(), 0);
        press(Qt::Key_Up);
        QVERIFY(page->header()->backButton()->hasFocus());
        press(Qt::Key_Down); // no rows yet
        QVERIFY(page->header()->backButton()->hasFocus());
        QTRY_VERIFY_WITH_TIMEOUT(rowsShown(page, 2), 10000);
        QTest::qWait(50);
        QVERIFY(page->header()->backButton()->hasFocus());
        press(Qt::Key_Down);
        QVERIFY(page->row(0)->hasFocus());
        QCOMPARE(page->controller().selectionKey(), QStringLiteral("0:1"));
    }

    // Two listings of one store: the one pushed above never changes the rows below it.
    void pushedListingKeepsLowerRows()
    {
        Window &w = window();
        w.serve(tagPath("drama"), {grid(3, 4, 1)});
        w.serve(tagPath("comedy"), {grid(2, 5, 500)});
        PosterRowBrowser *lower = w.openTag(QStringLiteral("drama"), pushedOptions());
        QTRY_VERIFY(rowsShown(lower, 3));
        QTRY_VERIFY(lower->row(0)->hasFocus());
        const QStringList lowerKeys = lower->strip(0)->keys();
        QCOMPARE(lowerKeys.first(), QStringLiteral("0:1"));

        PosterRowBrowser *upper = w.openTag(QStringLiteral("comedy"), pushedOptions(QStringLiteral("Comedy")));
        QTRY_VERIFY(rowsShown(upper, 2));
        QTRY_VERIFY(upper->row(0)->hasFocus());
        QCOMPARE(upper->strip(0)->keys().first(), QStringLiteral("0:500"));
        QCOMPARE(lower->rowCount(), 3);
        QCOMPARE(lower->strip(0)->keys(), lowerKeys);

        w.navigator()->maybePop();
        QTRY_VERIFY(lower->isVisible());
        QCOMPARE(lower->rowCount(), 3);
        QCOMPARE(lower->strip(0)->keys(), lowerKeys);
        QTRY_VERIFY(lower->row(0)->hasFocus());
    }

    // Up from the first row reaches the back button, which then is the page's selection.
    void upReachesBackButton()
    {
        Window &w = window();
        w.serve(tagPath("drama"), {grid(2, 4)});
        PosterRowBrowserOptions o = pushedOptions();
        o.topFocusStop = true;
        PosterRowBrowser *page = w.openTag(QStringLiteral("drama"), o);
        QTRY_VERIFY(rowsShown(page, 2));
        QTRY_VERIFY(page->row(0)->hasFocus());
        QCOMPARE(page->controller().selectionKey(), QStringLiteral("0:1")); // first-card preselect
        press(Qt::Key_Up);
        QVERIFY(page->header()->backButton()->hasFocus());
        QCOMPARE(page->controller().selectionKey(), QStringLiteral("backbtn"));
        QVERIFY(page->header()->isBackSelected());
        QCOMPARE(highlighted(page), 0);
        // The back button is the top control: Up keeps the focus there, never on the stop
        // above it, which draws nothing.
        press(Qt::Key_Up);
        QVERIFY(page->header()->backButton()->hasFocus());
        QVERIFY(page->header()->isBackSelected());
        press(Qt::Key_Down);
        QVERIFY(page->row(0)->hasFocus());
        QCOMPARE(page->controller().selectionKey(), QStringLiteral("0:1"));
        Screenshot::save(w.window(), QStringLiteral("browser_pushed_first_row"));
    }

    void backButtonCloses_data()
    {
        QTest::addColumn<bool>("onBackButton");
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<QString>("line");
        QTest::newRow("Select on the back button") << true << int(Qt::Key_Select) << int(Qt::NoModifier) << "dpadbb";
        QTest::newRow("Return on the back button") << true << int(Qt::Key_Return) << int(Qt::NoModifier) << "dpadbb";
        QTest::newRow("keypad Enter on the back button")
            << true << int(Qt::Key_Enter) << int(Qt::KeypadModifier) << "dpadbb";
        QTest::newRow("Escape on a row") << false << int(Qt::Key_Escape) << int(Qt::NoModifier) << "";
        QTest::newRow("Escape on the back button") << true << int(Qt::Key_Escape) << int(Qt::NoModifier) << "";
    }

    // The back button closes the page on Select and on Enter alike, Escape anywhere; the focus
    // goes back to the page below.
    void backButtonCloses()
    {
        QFETCH(bool, onBackButton);
        QFETCH(int, key);
        QFETCH(int, modifiers);
        QFETCH(QString, line);
        Window &w = window();
        w.serve(tagPath("drama"), {grid(2, 4)});
        PosterRowBrowserOptions o = pushedOptions();
        o.backSelectLine = line;
        QPointer<PosterRowBrowser> page = w.openTag(QStringLiteral("drama"), o);
        QTRY_VERIFY(rowsShown(page, 2));
        QTRY_VERIFY(page->row(0)->hasFocus());
        if (onBackButton) {
            press(Qt::Key_Up);
            QVERIFY(page->header()->backButton()->hasFocus());
        }
        const int depth = w.navigator()->depth();
        if (!line.isEmpty())
            QTest::ignoreMessage(QtInfoMsg, qPrintable(line));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key(key), Qt::KeyboardModifiers(modifiers));
        QTRY_COMPARE(w.navigator()->depth(), depth - 1);
        QTRY_VERIFY(!page);
        QTRY_COMPARE(QApplication::focusWidget(), w.navigator()->top());
    }

    // Enter on a card opens its title; closing that page brings the same card back highlighted.
    void enterOpensAndComesBack()
    {
        Window &w = window();
        w.serve(kMovies, {grid(3, 5)});
        w.server().onPrefix("GET", QStringLiteral("/api/movies/"), [](const RecordedRequest &) {
            return ScriptedAnswer::json("{\"success\":true,\"data\":{\"id\":8,\"title\":\"Title 8\"}}");
        });
        w.server().onPrefix("GET", QStringLiteral("/api/you-may-also-like/"), [](const RecordedRequest &) {
            return ScriptedAnswer::json("{\"data\":[]}");
        });
        PosterRowBrowser *page = w.openTab(PosterRowBrowserOptions::moviesTab());
        QTRY_VERIFY(rowsShown(page, 3));
        QTRY_VERIFY(page->row(0)->hasFocus());
        press(Qt::Key_Down);
        QTRY_VERIFY(page->row(1)->hasFocus());
        press(Qt::Key_Right);
        press(Qt::Key_Right);
        QCOMPARE(page->controller().selectionKey(), QStringLiteral("1:8"));
        const int depth = w.navigator()->depth();
        press(Qt::Key_Return);
        QTRY_COMPARE(w.navigator()->depth(), depth + 1);
        QCOMPARE(w.navigator()->top()->objectName(), QStringLiteral("MovieDetail"));
        QVERIFY(app().tapEnter());
        w.navigator()->maybePop();
        QTRY_VERIFY(page->row(1)->hasFocus());
        QCOMPARE(page->controller().selectionKey(), QStringLiteral("1:8"));
        QCOMPARE(page->strip(1)->selectedColumn(), 2);
        press(Qt::Key_Left); // the first key clears the flag
        QVERIFY(!app().tapEnter());
        QCOMPARE(page->controller().selectionKey(), QStringLiteral("1:7"));
    }

    void clicks_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<QString>("afterReturn");
        QTest::newRow("full: the clicked card again") << int(ClickSelection::Full) << "1:8";
        QTest::newRow("key only: the row's first card") << int(ClickSelection::KeyOnly) << "1:6";
        QTest::newRow("none: the row's first card") << int(ClickSelection::None) << "1:6";
    }

    // The pointer highlights the card under it; a click opens the title, and what is highlighted
    // when the opened page closes follows the page's click selection.
    void clicks()
    {
        QFETCH(int, mode);
        QFETCH(QString, afterReturn);
        Window &w = window();
        w.serve(kMovies, {grid(3, 5)});
        PosterRowBrowserOptions o = PosterRowBrowserOptions::moviesTab();
        o.clickSelection = ClickSelection(mode);
        PosterRowBrowser *page = w.openTab(o);
        QTRY_VERIFY(rowsShown(page, 3));
        QTRY_VERIFY(page->row(0)->hasFocus());
        press(Qt::Key_Down);
        QTRY_VERIFY(page->row(1)->hasFocus());

        PosterStrip *strip = page->strip(1);
        const QPoint card = strip->cardBox(2).center().toPoint();
        QTest::mouseMove(strip, card);
        QTRY_COMPARE(page->controller().selectionKey(), QStringLiteral("1:8"));
        const int depth = w.navigator()->depth();
        QTest::mouseClick(strip, Qt::LeftButton, Qt::NoModifier, card);
        QTRY_COMPARE(w.navigator()->depth(), depth + 1);
        QCOMPARE(w.navigator()->top()->objectName(), QStringLiteral("MovieDetail"));
        QTest::mouseMove(w.window(), QPoint(-10, -10));
        w.navigator()->back();
        QTRY_VERIFY(page->row(1)->hasFocus());
        QCOMPARE(page->controller().selectionKey(), afterReturn);
        QCOMPARE(highlighted(page), 1);
    }
};

TAVLION_TEST_MAIN(TestPosterRowBrowserScreen)
#include "tst_poster_row_browser_screen.moc"
