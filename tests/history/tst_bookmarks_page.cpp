// The Bookmark page as a member meets it: the dashboard with its side menu on a navigator, the
// fake API answering the bookmark pages over HTTPS, real key and pointer events.

#include "history_fixture.h"
#include "row_page_looks.h"
#include "screenshot.h"
#include "test_main.h"

#include "provider/mov_details_provider.h"
#include "screens/bookmark/bookmarks.h"
#include "screens/catalogue/poster_strip.h"
#include "screens/home/home_widgets.h"
#include "screens/movie/movie_detail.h"
#include "utils/widgets/pull_to_refresh.h"

#include <QScrollArea>
#include <QScrollBar>

using namespace historytest;
using browsertest::highlighted;
using browsertest::offsetsAsked;

namespace {

constexpr int kEntry = 5;

} // namespace

class TestBookmarksPage : public QObject
{
    Q_OBJECT

    std::unique_ptr<DashboardWindow> m_dw;

    DashboardWindow &window(const QSize &size = QSize(900, 600))
    {
        m_dw = std::make_unique<DashboardWindow>(size);
        return *m_dw;
    }

    // The page on the dashboard with its rows, the first row holding the focus.
    Bookmarks *openFocused(DashboardWindow &dw, int rows) { return dw.openFocused<Bookmarks>(kEntry, rows); }

private Q_SLOTS:
    void cleanup() { m_dw.reset(); }

    // No bookmarks: the background alone, no refresh indicator and no row; the menu lets go
    // on Select and the focus stays inside the dashboard.
    void empty()
    {
        DashboardWindow &dw = window();
        serve(dw.w(), kBookmarks, {});
        auto *page = dw.openEntry<Bookmarks>(kEntry);
        QVERIFY(page);
        QCOMPARE(page->objectName(), QStringLiteral("Bookmarks"));
        QTRY_COMPARE(offsetsAsked(dw.w().server(), kBookmarks), QList<int>{0});
        QTRY_VERIFY(dw.w().fx().allRequestsDone());
        hold(Qt::Key_Select);
        QTest::qWait(100);
        QCOMPARE(page->rowCount(), 0);
        QVERIFY(!page->row(0));
        QVERIFY(!page->pullToRefresh()->indicatorVisible());
        QVERIFY(!page->header());
        // No row takes the hand-over; the focus stays with the dashboard and nothing is asked.
        QVERIFY(focusInside(dw.dashboard()));
        QCOMPARE(int(dw.app().focusType()), int(FocusSelectType::UI));
        QCOMPARE(offsetsAsked(dw.w().server(), kBookmarks), QList<int>{0});
        Screenshot::save(dw.w().window(), QStringLiteral("bookmarks_empty_900x600"));
    }

    void firstHighlightAndHandOver_data()
    {
        QTest::addColumn<QSize>("size");
        QTest::newRow("900x600") << QSize(900, 600);
        QTest::newRow("1600x900") << QSize(1600, 900);
    }

    // The first card is the selection as soon as row 0 arrives; it is drawn highlighted once the
    // page has the focus (the menu, holding it before, is the one thing drawn focused). Left at
    // column 0 gives the menu the focus with the row, Right brings it back to that row.
    void firstHighlightAndHandOver()
    {
        QFETCH(QSize, size);
        DashboardWindow &dw = window(size);
        serve(dw.w(), kBookmarks, pagesOf(1, 3, 9));
        auto *page = dw.openEntry<Bookmarks>(kEntry);
        QVERIFY(page);
        QTRY_VERIFY_WITH_TIMEOUT(rowsShown(page, 3), 10000);
        QCOMPARE(page->controller().selectionKey(), key(0, 1));
        QVERIFY(dw.dashboard()->menu()->hasFocus());
        QCOMPARE(highlighted(page), 0);
        QCOMPARE(page->cardWidth(), (page->windowWidth() - 90) / 7.5);

        hold(Qt::Key_Select);
        QTRY_VERIFY(page->row(0)->hasFocus());
        QTRY_COMPARE(int(dw.app().focusType()), int(FocusSelectType::IDLE));
        QCOMPARE(page->controller().selectionKey(), key(0, 1));
        QTRY_COMPARE(page->strip(0)->selectedColumn(), 0);
        QCOMPARE(highlighted(page), 1);
        QTRY_VERIFY(page->strip(0)->item(0));
        QTest::qWait(300); // posters
        Screenshot::save(dw.w().window(), QStringLiteral("bookmarks_%1x%2").arg(size.width()).arg(size.height()));

        hold(Qt::Key_Down);
        QTRY_VERIFY(page->row(1)->hasFocus());
        hold(Qt::Key_Right);
        QCOMPARE(page->controller().selectionKey(), key(1, 11));
        hold(Qt::Key_Left);
        hold(Qt::Key_Left);
        QTRY_VERIFY(dw.dashboard()->menu()->hasFocus());
        QCOMPARE(int(dw.app().focusType()), int(FocusSelectType::SLIDER));
        QCOMPARE(dw.app().leftIndex(), 1);

        hold(Qt::Key_Right);
        QTRY_VERIFY(page->row(1)->hasFocus());
        QTRY_COMPARE(int(dw.app().focusType()), int(FocusSelectType::IDLE));
        QCOMPARE(page->controller().selectionKey(), key(1, 10));
        QCOMPARE(page->strip(1)->selectedColumn(), 0);
        QCOMPARE(highlighted(page), 1);
    }

    // Up on row 0 asks page 0 again (and no further page with it) and highlights the card at
    // the column; the row keeps the focus.
    void upOnFirstRowRefreshes()
    {
        DashboardWindow &dw = window();
        serve(dw.w(), kBookmarks, pagesOf(2, 2, 6));
        Bookmarks *page = openFocused(dw, 2);
        QVERIFY(page);
        QTRY_VERIFY(dw.w().fx().allRequestsDone());
        hold(Qt::Key_Right);
        hold(Qt::Key_Right);
        hold(Qt::Key_Up);
        QTRY_COMPARE(offsetsAsked(dw.w().server(), kBookmarks), (QList<int>{0, 0}));
        QCOMPARE(page->controller().selectionKey(), key(0, 3));
        QCOMPARE(page->controller().rememberedKey(), key(0, 3));
        QTRY_VERIFY(dw.w().fx().allRequestsDone());
        QTRY_VERIFY(rowsShown(page, 2));
        QTest::qWait(200);
        QCOMPARE(offsetsAsked(dw.w().server(), kBookmarks), (QList<int>{0, 0}));
        QCOMPARE(page->rowCount(), 2);
        QVERIFY(page->row(0)->hasFocus());
        QCOMPARE(page->strip(0)->selectedColumn(), 2);
    }

    void downOnLastRow_data()
    {
        QTest::addColumn<int>("rows");
        QTest::addColumn<bool>("pages");
        QTest::newRow("one row") << 1 << false;
        QTest::newRow("two rows") << 2 << false;
        QTest::newRow("three rows") << 3 << true;
        QTest::newRow("five rows") << 5 << true;
    }

    // Down on the last row asks for the next page only past half the rows (never with one or
    // two); it keeps the highlight meanwhile, and the focus moves into the first new row by
    // itself once the page is in.
    void downOnLastRow()
    {
        QFETCH(int, rows);
        QFETCH(bool, pages);
        DashboardWindow &dw = window();
        serve(dw.w(), kBookmarks, pagesOf(2, rows, 4), {.held = {1}});
        Bookmarks *page = openFocused(dw, rows);
        QVERIFY(page);
        for (int r = 1; r < rows; ++r) {
            hold(Qt::Key_Down);
            QTRY_VERIFY(page->row(r)->hasFocus());
        }
        hold(Qt::Key_Down);
        QCOMPARE(page->controller().selectionKey(), key(rows - 1, (rows - 1) * 4 + 1));
        QVERIFY(page->row(rows - 1)->hasFocus());
        QTest::qWait(300);
        if (pages) {
            QTRY_COMPARE(dw.w().server().heldCount(), 1);
            QCOMPARE(offsetsAsked(dw.w().server(), kBookmarks), (QList<int>{0, 1}));
            QCOMPARE(dw.w().server().releaseHeld(), 1);
            QTRY_COMPARE(page->rowCount(), 2 * rows);
            QTRY_VERIFY(page->row(rows) && page->row(rows)->hasFocus());
        } else {
            QCOMPARE(dw.w().server().heldCount(), 0);
            QCOMPARE(offsetsAsked(dw.w().server(), kBookmarks), QList<int>{0});
            QCOMPARE(page->rowCount(), rows);
            QVERIFY(page->row(rows - 1)->hasFocus());
        }
    }

    // The end listener asks once while a page is on its way, and again once it has landed.
    void endListenerAsksOnce()
    {
        DashboardWindow &dw = window();
        serve(dw.w(), kBookmarks, pagesOf(3, 4, 4), {.held = {1}});
        Bookmarks *page = openFocused(dw, 4);
        QVERIFY(page);
        QScrollBar *bar = page->listArea()->verticalScrollBar();
        QTRY_VERIFY(bar->maximum() > 0);
        for (int i = 0; i < 5; ++i) {
            bar->setValue(0);
            bar->setValue(bar->maximum());
        }
        QTRY_COMPARE(dw.w().server().heldCount(), 1);
        QTest::qWait(200);
        QCOMPARE(offsetsAsked(dw.w().server(), kBookmarks), (QList<int>{0, 1}));
        QCOMPARE(dw.w().server().releaseHeld(), 1);
        QTRY_COMPARE(page->rowCount(), 8);
        bar->setValue(bar->maximum());
        QTRY_COMPARE(offsetsAsked(dw.w().server(), kBookmarks), (QList<int>{0, 1, 2}));
        QVERIFY(focusInside(page));
    }

    // A hovered card is highlighted, but Enter opens the focused row's card at the column.
    void hoverThenEnter()
    {
        DashboardWindow &dw = window();
        serve(dw.w(), kBookmarks, pagesOf(1, 2, 5));
        Bookmarks *page = openFocused(dw, 2);
        QVERIFY(page);
        hold(Qt::Key_Right); // row 0, column 1: id 2
        PosterStrip *strip = page->strip(1);
        QTest::mouseMove(strip, strip->cardBox(3).center().toPoint());
        QTRY_COMPARE(page->controller().selectionKey(), key(1, 9));
        QCOMPARE(page->controller().currentRow(), 1);
        hold(Qt::Key_Return);
        QTRY_VERIFY(dw.navigator()->topPage() != dw.dashboard());
        QCOMPARE(opened(dw.navigator()), qMakePair(QStringLiteral("MovieDetail"), QStringLiteral("2")));
        QVERIFY(dw.app().tapEnter());
        QTRY_VERIFY(focusInside(dw.navigator()->topPage()));
    }

    void tap_data()
    {
        QTest::addColumn<int>("column");
        QTest::addColumn<QString>("kind");
        QTest::newRow("movie") << 1 << "MovieDetail";
        QTest::newRow("series") << 2 << "SerieSelection";
    }

    // A tap clears the movie detail before either page opens, and changes neither key nor
    // the tap-enter flag.
    void tap()
    {
        QFETCH(int, column);
        QFETCH(QString, kind);
        DashboardWindow &dw = window();
        serve(dw.w(), kBookmarks, pagesOf(1, 2, 5));
        Bookmarks *page = openFocused(dw, 2);
        QVERIFY(page);
        MovDetailsProvider &details = dw.w().stores().get<MovDetailsProvider>();
        MovieDetailModel shown;
        shown.data = MovieInfo{.id = 77};
        details.updateMovieDetail(shown);
        QVERIFY(details.movieDetail());
        QSignalSpy cleared(&details, &Store::changed);

        // A card of the focused row: the click moves no focus between rows.
        PosterStrip *strip = page->strip(0);
        const QPoint at = strip->cardBox(column).center().toPoint();
        QTest::mouseMove(strip, at);
        const QString remembered = page->controller().rememberedKey();
        QTest::mouseClick(strip, Qt::LeftButton, {}, at);
        QTRY_VERIFY(dw.navigator()->topPage() != dw.dashboard());
        QVERIFY(cleared.count() >= 1);
        QCOMPARE(opened(dw.navigator()), qMakePair(kind, QString::number(column + 1)));
        if (kind == QLatin1String("SerieSelection"))
            QVERIFY(!details.movieDetail());
        QCOMPARE(page->controller().rememberedKey(), remembered);
        // The page above takes the focus from the row, whose change handler (without the
        // tap-enter flag) selects the row's first card again.
        QCOMPARE(page->controller().selectionKey(), key(0, 1));
        QVERIFY(!dw.app().tapEnter());
        QTRY_VERIFY(focusInside(dw.navigator()->topPage()));
    }

    void openedCardHighlightedOnReturn_data()
    {
        QTest::addColumn<int>("activation");
        QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
        QTest::addColumn<QString>("kind");
        QTest::newRow("Select on a series") << int(Qt::Key_Select) << Qt::KeyboardModifiers() << "SerieSelection";
        QTest::newRow("Return on a series") << int(Qt::Key_Return) << Qt::KeyboardModifiers() << "SerieSelection";
        QTest::newRow("keypad Enter on a series") << int(Qt::Key_Enter) << Qt::KeyboardModifiers(Qt::KeypadModifier) << "SerieSelection";
    }

    // Select, Return and the keypad's Enter open the focused card; when its page closes the
    // row takes the focus back with that card highlighted.
    void openedCardHighlightedOnReturn()
    {
        QFETCH(int, activation);
        QFETCH(Qt::KeyboardModifiers, modifiers);
        QFETCH(QString, kind);
        DashboardWindow &dw = window();
        serve(dw.w(), kBookmarks, pagesOf(1, 3, 6));
        Bookmarks *page = openFocused(dw, 3);
        QVERIFY(page);
        hold(Qt::Key_Down);
        QTRY_VERIFY(page->row(1)->hasFocus());
        hold(Qt::Key_Right);
        hold(Qt::Key_Right); // row 1, column 2: id 9, a series
        hold(activation, modifiers);
        QTRY_VERIFY(dw.navigator()->topPage() != dw.dashboard());
        QCOMPARE(opened(dw.navigator()), qMakePair(kind, QStringLiteral("9")));
        QTRY_VERIFY(focusInside(dw.navigator()->topPage()));
        dw.backToDashboard();
        QTRY_VERIFY(page->row(1)->hasFocus());
        QTRY_COMPARE(page->strip(1)->selectedColumn(), 2);
        QCOMPARE(page->controller().selectionKey(), key(1, 9));
        QCOMPARE(highlighted(page), 1);
    }

    // Keys carry a separator: row 1's title 23 and row 12's title 3 are never both highlighted.
    void cardKeysKeepRowsApart()
    {
        DashboardWindow &dw = window();
        Page rows = mixed(13, 3, 100);
        rows[1][0].id = 23;
        rows[12][0].id = 3;
        serve(dw.w(), kBookmarks, {rows});
        Bookmarks *page = openFocused(dw, 13);
        QVERIFY(page);
        QVERIFY(key(1, 23) != key(12, 3));
        hold(Qt::Key_Down);
        QTRY_VERIFY(page->row(1)->hasFocus());
        QCOMPARE(page->controller().selectionKey(), key(1, 23));
        QCOMPARE(page->controller().columnOf(12, page->controller().selectionKey()), -1);
        QCOMPARE(highlighted(page), 1);
    }

    void looks_data()
    {
        QTest::addColumn<QSize>("size");
        QTest::newRow("900x600") << QSize(900, 600);
        QTest::newRow("1280x720") << QSize(1280, 720);
    }

    // What a member sees at two window widths w: rows and cards as every poster-row page draws
    // them at this page's card width (w - 90) / 7.5, the first bookmark highlighted, the page on
    // its background and nothing above the rows (no header, no title).
    void looks()
    {
        QFETCH(QSize, size);
        DashboardWindow &dw = window(size);
        serve(dw.w(), kBookmarks, pagesOf(1, 3, 9));
        Bookmarks *page = openFocused(dw, 3);
        QVERIFY(page);
        const qreal w = size.width();
        const QStringList faults = rowPageLookFaults(page, (w - 90) / 7.5);
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QStringLiteral("; "))));
        QVERIFY(!page->header());
        QVERIFY(!page->emptyLabel() || !page->emptyLabel()->isVisible());
    }
};

TAVLION_TEST_MAIN(TestBookmarksPage)
#include "tst_bookmarks_page.moc"
