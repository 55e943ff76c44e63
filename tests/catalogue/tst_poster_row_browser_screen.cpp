// The poster-row browser as a person meets it: a small listing page bound to the catalogue
// store, the fake API answering over HTTPS with generated posters, real key events.

#include "browser_fixture.h"
#include "screenshot.h"
#include "test_main.h"

#include "provider/app_provider.h"
#include "screens/catalogue/poster_strip.h"
#include "screens/catalogue/pushed_header.h"
#include "screens/home/home_widgets.h"
#include "utils/widgets/pull_to_refresh.h"
#include "utils/widgets/remote_focus_container.h"

#include <QDeadlineTimer>
#include <QKeySequence>
#include <QScreen>
#include <QScrollArea>
#include <QtMath>
#include <QScrollBar>

using namespace browsertest;

namespace {

const QString kMovies = QStringLiteral("/api/v2/movies");

QString tagPath(const QString &tag)
{
    return QStringLiteral("/api/v2/tags/movies/") + tag;
}

PosterRowBrowserOptions pushedOptions(const QString &title = QStringLiteral("Drama"))
{
    return PosterRowBrowserOptions::pushed(title, PosterCardKind::Movie, TitleOpener::Movie);
}

bool near(const QColor &a, const QColor &b, int tolerance = 6)
{
    return qAbs(a.red() - b.red()) <= tolerance && qAbs(a.green() - b.green()) <= tolerance
           && qAbs(a.blue() - b.blue()) <= tolerance;
}

} // namespace

class TestPosterRowBrowserScreen : public QObject
{
    Q_OBJECT

    std::unique_ptr<Window> m_win;

    AppProvider &app() { return m_win->stores().get<AppProvider>(); }

    Window &window(const QSize &size = QSize(1000, 700))
    {
        m_win = std::make_unique<Window>();
        m_win->show(size);
        return *m_win;
    }

    static bool rowsShown(PosterRowBrowser *page, int rows)
    {
        return page->rowCount() >= rows && page->row(0) && page->row(0)->isVisible();
    }

    // The list has taken in its rows (their heights eased, its scroll range, and with it its
    // scroll bar and the rows' width, fit its content) and row `index` can scroll its strip to
    // the strip's last card.
    static bool stripLaidOut(PosterRowBrowser *page, int index)
    {
        HomeSection *row = page->row(index);
        PosterStrip *strip = page->strip(index);
        if (!row || !strip || strip->count() == 0)
            return false;
        // The rows' heights have eased to where they go: the current row grows as it takes
        // the highlight, and the list may need its scroll bar only then.
        for (int i = 0; i < page->rowCount(); ++i) {
            if (page->row(i) && page->row(i)->height() != page->rowTargetHeight(i))
                return false;
        }
        QScrollArea *list = page->listArea();
        const QWidget *content = list->widget();
        const QWidget *viewport = list->viewport();
        if (list->verticalScrollBar()->maximum() != qMax(0, content->height() - viewport->height())
            || row->geometry().right() + 1 != viewport->width())
            return false;
        const qreal end = strip->cardBox(strip->count() - 1).right();
        return end <= row->width() || row->maximumOffset() >= qFloor(end) - row->width();
    }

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
        press(Qt::Key_Up);
        QVERIFY(page->header()->topFocusStop()->hasFocus());
        press(Qt::Key_Up); // nothing above the stop
        QVERIFY(page->header()->topFocusStop()->hasFocus());
        press(Qt::Key_Down);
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

    void sizes_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<bool>("pushed");
        QTest::addColumn<double>("cardWidth");

        QTest::newRow("tab at 1000") << 1000 << false << 121.33;
        QTest::newRow("tab at 1280") << 1280 << false << 158.67;
        QTest::newRow("pushed at 1000") << 1000 << true << 138.89;
        QTest::newRow("pushed at 1280") << 1280 << true << 177.78;
    }

    // Card widths by the page's rule, the selected card 14 wider, the current row taller.
    void sizes()
    {
        QFETCH(int, width);
        QFETCH(bool, pushed);
        QFETCH(double, cardWidth);
        Window &w = window(QSize(width, 720));
        w.serve(kMovies, {grid(3, 8)});
        PosterRowBrowserOptions o = PosterRowBrowserOptions::moviesTab();
        if (pushed) {
            o = pushedOptions(QStringLiteral("Movies"));
            o.holdOnLastRow = false;
        }
        PosterRowBrowser *page = w.openTab(o);
        QTRY_VERIFY(rowsShown(page, 3));
        QTRY_VERIFY(page->row(0)->hasFocus());
        press(Qt::Key_Right);
        QCOMPARE(qRound(page->cardWidth() * 100) / 100.0, cardWidth);
        PosterStrip *strip = page->strip(0);
        QCOMPARE(strip->selectedColumn(), 1);
        QVERIFY(qAbs(strip->cardBox(1).width() - strip->cardBox(0).width() - 14) < 0.01);
        QVERIFY(qAbs(strip->cardBox(2).left() - strip->cardBox(1).right()) < 0.01);
        const double current = width / 6.0 * 1.6;
        const double other = width / 6.9 * 1.7;
        QTRY_COMPARE(page->row(0)->height(), qRound(current));
        QTRY_COMPARE(page->row(1)->height(), qRound(other));
        if (width == 1000) {
            QCOMPARE(qRound(current * 10) / 10.0, 266.7);
            QCOMPARE(qRound(other * 10) / 10.0, 246.4);
            // Title and year at 11 px.
            QFont eleven = Themes::current().textTheme.displaySmall.font;
            eleven.setPixelSize(11);
            QCOMPARE(strip->geometry(1).title.height(), QFontMetricsF(eleven).height());
        }
        Screenshot::save(w.window(), QStringLiteral("browser_%1_%2").arg(pushed ? "pushed" : "tab").arg(width));
    }

    void badges_data()
    {
        QTest::addColumn<QString>("resolution");
        QTest::addColumn<QJsonValue>("adult");
        QTest::addColumn<QString>("rating");
        QTest::addColumn<bool>("resolutionBadge");
        QTest::addColumn<bool>("adultBadge");

        QTest::newRow("HD, adult 1, rated") << "HD" << QJsonValue(1) << "8.1" << true << true;
        QTest::newRow("no resolution, adult 0") << "" << QJsonValue(0) << "6.0" << false << false;
        QTest::newRow("4K, adult absent, no rating") << "4K" << QJsonValue(QJsonValue::Undefined) << "" << true << false;
        QTest::newRow("adult 2 is no adult badge") << "HD" << QJsonValue(2) << "5.5" << true << false;
    }

    // The badges follow the title's fields; without a rating the chip shows the star alone.
    void badges()
    {
        QFETCH(QString, resolution);
        QFETCH(QJsonValue, adult);
        QFETCH(QString, rating);
        QFETCH(bool, resolutionBadge);
        QFETCH(bool, adultBadge);

        Window &w = window();
        QList<QList<Title>> rows = grid(1, 3);
        Title &t = rows[0][0];
        t.resolution = resolution;
        t.adult = adult;
        t.rating = rating;
        t.poster = QString();
        w.serve(tagPath("drama"), {rows});
        PosterRowBrowser *page = w.openTag(QStringLiteral("drama"), pushedOptions());
        QTRY_VERIFY(rowsShown(page, 1));
        QTRY_VERIFY(page->row(0)->hasFocus());
        PosterStrip *strip = page->strip(0);
        QTRY_VERIFY(strip->item(0));
        const PosterCardGeometry g = strip->geometry(0);
        QCOMPARE(!g.resolutionBadge.isEmpty(), resolutionBadge);
        QCOMPARE(!g.adultBadge.isEmpty(), adultBadge);
        QCOMPARE(strip->item(0)->rating, rating);

        // The selected card is drawn at 1.01: the chip shows the star in the accent colour.
        QCOMPARE(strip->selectedColumn(), 0);
        QTest::qWait(300); // the card's easing
        const QImage shot = strip->grab().toImage();
        const QRect chip = g.ratingChip.toAlignedRect().adjusted(-2, -2, 2, 2);
        bool star = false;
        for (int y = chip.top(); y <= chip.bottom() && !star; ++y) {
            for (int x = chip.left(); x <= chip.left() + 14 && !star; ++x)
                star = near(shot.pixelColor(x, y), QColor(0xFE, 0xF1, 0x02), 60);
        }
        QVERIFY(star);
        Screenshot::save(page, QStringLiteral("browser_badges_%1").arg(QTest::currentDataTag()).replace(' ', '_'));
    }

    void posterAddresses_data()
    {
        QTest::addColumn<QString>("poster");
        QTest::addColumn<bool>("picture");
        QTest::newRow("a file address leaves the fill") << "file:///etc/hostname" << false;
        QTest::newRow("no poster leaves the fill") << "" << false;
        QTest::newRow("a web picture is drawn") << "img" << true;
    }

    void posterAddresses()
    {
        QFETCH(QString, poster);
        QFETCH(bool, picture);
        Window &w = window();
        QList<QList<Title>> rows = grid(1, 3);
        rows[0][1].poster = poster;
        w.serve(tagPath("drama"), {rows});
        PosterRowBrowser *page = w.openTag(QStringLiteral("drama"), pushedOptions());
        QTRY_VERIFY(rowsShown(page, 1));
        PosterStrip *strip = page->strip(0);
        QTRY_VERIFY(strip->hasPicture(0)); // a neighbour's picture has come, so this one had time
        QTRY_COMPARE(strip->hasPicture(1), picture);
        const PosterCardGeometry g = strip->geometry(1);
        // The rest look scales the card about its box's centre.
        const QPointF c = strip->cardBox(1).center();
        const QPointF p = g.poster.center();
        const QPoint at(qRound(c.x() + (p.x() - c.x()) * 0.96), qRound(c.y() + (p.y() - c.y()) * 0.84));
        const QColor shown = strip->grab().toImage().pixelColor(at);
        QCOMPARE(near(shown, QColor(0x26, 0x27, 0x30)), !picture);
    }

    void cardLooks_data()
    {
        QTest::addColumn<QSize>("size");
        QTest::addColumn<int>("kind");
        QTest::addColumn<double>("titleBelowPoster"); // the gap plus the title's own top inset
        for (const QSize &size : {QSize(900, 600), QSize(1280, 720)}) {
            QTest::addRow("movie card %dx%d", size.width(), size.height()) << size << int(PosterCardKind::Movie) << 8.0;
            QTest::addRow("series card %dx%d", size.width(), size.height()) << size << int(PosterCardKind::Series) << 5.0;
        }
    }

    // What a card shows, as its painter lays it out: the selected card's year in the accent
    // colour and the others' in the soft grey, the poster area's sizes, the title's place under
    // the poster (a gap of 8 on the movie card, none and a top inset of 5 on the series card)
    // and its insets of 5, the badges' sizes.
    void cardLooks()
    {
        QFETCH(QSize, size);
        QFETCH(int, kind);
        QFETCH(double, titleBelowPoster);
        Window &w = window(size);
        w.serve(kMovies, {grid(3, 8)});
        PosterRowBrowserOptions o = PosterRowBrowserOptions::moviesTab();
        o.cardKind = PosterCardKind(kind);
        PosterRowBrowser *page = w.openTab(o);
        QTRY_VERIFY(rowsShown(page, 3));
        QTRY_VERIFY(page->row(0)->hasFocus());
        press(Qt::Key_Right);
        PosterStrip *strip = page->strip(0);
        QCOMPARE(strip->selectedColumn(), 1);
        QVERIFY(strip->isWidened());

        const qreal ww = size.width();
        const qreal cw = (ww - 90) / 7.5;
        QCOMPARE(page->windowWidth(), ww);
        const auto same = [](qreal a, qreal b) { return qAbs(a - b) < 0.01; };
        const PosterCardGeometry selected = strip->geometry(1);
        const PosterCardGeometry rest = strip->geometry(0);
        const PosterCardGeometry otherRow = page->strip(1)->geometry(1);

        const QColor accent(0xFE, 0xF1, 0x02);
        QColor grey(0xD8, 0xD8, 0xD8);
        grey.setAlphaF(0.8f);
        QCOMPARE(selected.yearColor.rgba(), accent.rgba());
        QCOMPARE(rest.yearColor.rgba(), grey.rgba());
        QCOMPARE(otherRow.yearColor.rgba(), grey.rgba());

        QVERIFY2(same(selected.poster.width(), cw + 14), qPrintable(QString::number(selected.poster.width())));
        QVERIFY(same(selected.poster.height(), ww / 6.8 * 1.3));
        QVERIFY(same(rest.poster.width(), cw));
        QVERIFY(same(rest.poster.height(), ww / 7 * 1.3));
        QVERIFY(same(selected.surface.width(), cw));
        QVERIFY(same(rest.surface.width(), cw));

        QFont titleFont = Themes::current().textTheme.displaySmall.font;
        titleFont.setPixelSize(qRound(ww * 0.011));
        for (const PosterCardGeometry &g : {selected, rest, otherRow}) {
            QVERIFY2(same(g.title.top() - g.poster.bottom(), titleBelowPoster),
                     qPrintable(QString::number(g.title.top() - g.poster.bottom())));
            QVERIFY(same(g.title.left() - g.box.left(), 5));
            QVERIFY(same(g.surface.right() - g.title.right(), 5));
            QVERIFY(same(g.year.left() - g.box.left(), 5));
            QVERIFY(same(g.year.top(), g.title.bottom()));
            QCOMPARE(g.title.height(), QFontMetricsF(titleFont).height());
            // The resolution badge 15 high, 5 from the poster's left and 2 from its top; the
            // rating chip 40 x 15 at the bottom right, 2 from the right.
            QVERIFY(same(g.resolutionBadge.height(), 15));
            QVERIFY(same(g.resolutionBadge.left() - g.poster.left(), 5));
            QVERIFY(same(g.resolutionBadge.top() - g.poster.top(), 2));
            QVERIFY(same(g.ratingChip.width(), 40));
            QVERIFY(same(g.ratingChip.height(), 15));
            QVERIFY(same(g.poster.right() - g.ratingChip.right(), 2));
            QVERIFY(same(g.ratingChip.bottom(), g.poster.bottom()));
        }
        Screenshot::save(w.window(), QStringLiteral("browser_card_%1").arg(QString::fromLatin1(QTest::currentDataTag()).replace(' ', '_')));
    }

    // Widths where the screenshots are looked at.
    void screenshots_data()
    {
        QTest::addColumn<QSize>("size");
        QTest::addColumn<bool>("pushed");
        QTest::newRow("tab 900x600") << QSize(900, 600) << false;
        QTest::newRow("tab 1280x720") << QSize(1280, 720) << false;
        QTest::newRow("pushed 900x600") << QSize(900, 600) << true;
        QTest::newRow("pushed 1280x720") << QSize(1280, 720) << true;
    }

    void screenshots()
    {
        QFETCH(QSize, size);
        QFETCH(bool, pushed);
        Window &w = window(size);
        QList<QList<Title>> rows = grid(6, 12);
        rows[0][1].resolution = QString();
        rows[0][1].rating = QString();
        rows[0][2].adult = 1;
        rows[0][3].title = QStringLiteral("A Very Long Title That Goes On Well Past The Edge Of Its Card");
        rows[1][0].poster = QString();
        w.serve(kMovies, {rows});
        PosterRowBrowserOptions o = pushed ? pushedOptions(QStringLiteral("Movies")) : PosterRowBrowserOptions::moviesTab();
        PosterRowBrowser *page = w.openTab(o);
        QTRY_VERIFY(rowsShown(page, 6));
        QTRY_VERIFY(page->row(0)->hasFocus());
        QTRY_VERIFY(page->strip(0)->hasPicture(0) && page->strip(0)->hasPicture(4));
        press(Qt::Key_Right);
        QTest::qWait(350);
        Screenshot::save(w.window(), QStringLiteral("browser_%1_%2x%3")
                                         .arg(pushed ? "pushed" : "tab")
                                         .arg(size.width())
                                         .arg(size.height()));
        QVERIFY(page->row(0)->hasFocus());
    }
};

TAVLION_TEST_MAIN(TestPosterRowBrowserScreen)
#include "tst_poster_row_browser_screen.moc"
