// The Movies and Series tabs as a member meets them: the dashboard with its side menu on a
// navigator, the fake API answering the catalogue pages over HTTPS, real key events.

#include "browser_fixture.h"
#include "screenshot.h"
#include "test_main.h"

#include "provider/app_provider.h"
#include "screens/catalogue/poster_strip.h"
#include "screens/dashboard/dashboard.h"
#include "screens/dashboard/side_menu.h"
#include "screens/home/home_widgets.h"
#include "screens/movie/movies.h"
#include "screens/movie/movies_advanc_search.h"
#include "screens/series/new_series.h"
#include "screens/series/series_advance_search.h"
#include "utils/widgets/pull_to_refresh.h"

#include <QElapsedTimer>
#include <QScrollArea>
#include <QScrollBar>

using namespace browsertest;

namespace {

const QString kMovies = QStringLiteral("/api/v2/movies");
const QString kSeries = QStringLiteral("/api/v2/tv-shows");

// A key held a little, as a keyboard sends it: what the page does "after the frame" happens
// before the release, which goes to whatever holds the focus by then.
void hold(int key)
{
    QTest::keyPress(static_cast<QWidget *>(nullptr), Qt::Key(key));
    QTest::qWait(5);
    QTest::keyRelease(static_cast<QWidget *>(nullptr), Qt::Key(key));
}

} // namespace

class TestCatalogueTabs : public QObject
{
    Q_OBJECT

    std::unique_ptr<Window> m_win;
    QPointer<Dashboard> m_dashboard;

    AppProvider &app() { return m_win->stores().get<AppProvider>(); }

    Window &window(const QSize &size = QSize(900, 600))
    {
        m_win = std::make_unique<Window>();
        m_win->show(size);
        return *m_win;
    }

    // The dashboard above the window's base page, its side menu holding the focus.
    void openDashboard()
    {
        m_dashboard = new Dashboard(m_win->stores());
        m_dashboard->setPremiumCheck([] { return true; });
        m_dashboard->setSubscriptionPopup([](QWidget *) {});
        m_win->navigator()->push(m_dashboard);
        QTRY_VERIFY(QApplication::focusWidget() == m_dashboard->menu());
    }

    // Moves the menu to the tab's entry (which shows the tab) and, with `select`, hands the
    // focus over with Select.
    PosterRowBrowser *openTab(int entry, bool select = true)
    {
        openDashboard();
        while (m_dashboard->selectedIndex() < entry)
            hold(Qt::Key_Down);
        auto *tab = qobject_cast<PosterRowBrowser *>(m_dashboard->page());
        if (!tab)
            return nullptr;
        if (select)
            hold(Qt::Key_Select);
        return tab;
    }

    void tabs_data()
    {
        QTest::addColumn<int>("entry");
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("refreshMs");
        QTest::addColumn<bool>("clickRemembered");
        QTest::newRow("movies") << 2 << kMovies << "Movies" << 2000 << true;
        QTest::newRow("series") << 3 << kSeries << "NewSeries" << 1000 << false;
    }

private Q_SLOTS:
    void cleanup()
    {
        m_win.reset();
        Navigator::setInstance(nullptr);
    }

    void handOver_data()
    {
        QTest::addColumn<int>("entry");
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("refreshMs");
        QTest::addColumn<bool>("clickRemembered");
        QTest::addColumn<QSize>("size");
        // Both tabs at both window sizes.
        const QList<QSize> sizes{QSize(900, 600), QSize(1280, 720)};
        for (int i = 0; i < 2; ++i) {
            const bool movies = i == 0;
            for (const QSize &s : sizes) {
                QTest::addRow("%s %dx%d", movies ? "movies" : "series", s.width(), s.height())
                    << (movies ? 2 : 3) << (movies ? kMovies : kSeries) << (movies ? "Movies" : "NewSeries")
                    << (movies ? 2000 : 1000) << movies << s;
            }
        }
    }

    // The tab asks page 0 when it is shown; Select on the menu gives its first row the focus once
    // rows exist; Left on a first card goes back to the menu with the row, Right comes back.
    void handOver()
    {
        QFETCH(int, entry);
        QFETCH(QString, path);
        QFETCH(QString, name);
        QFETCH(QSize, size);
        Window &w = window(size);
        w.serve(path, pages(2, 3, 9, 1), {0}, 800);
        openDashboard();
        while (m_dashboard->selectedIndex() < entry)
            hold(Qt::Key_Down);
        auto *tab = qobject_cast<PosterRowBrowser *>(m_dashboard->page());
        QVERIFY(tab);
        QCOMPARE(tab->objectName(), name);
        QTRY_COMPARE(offsetsAsked(w.server(), path), QList<int>{0});
        QVERIFY(m_dashboard->menu()->hasFocus());

        // Select before the rows are there: the menu lets go, the tab takes over once they come.
        hold(Qt::Key_Select);
        QTRY_VERIFY_WITH_TIMEOUT(rowsShown(tab, 3), 10000);
        QTRY_VERIFY(tab->row(0)->hasFocus());
        QTRY_COMPARE(int(app().focusType()), int(FocusSelectType::IDLE));
        QCOMPARE(tab->controller().selectionKey(), QStringLiteral("0:1"));
        QCOMPARE(tab->strip(0)->selectedColumn(), 0);
        QCOMPARE(highlighted(tab), 1);
        QVERIFY(!tab->header());
        QTRY_VERIFY(tab->strip(0)->item(0));
        QTest::qWait(300); // posters
        Screenshot::save(w.window(), QStringLiteral("tab_%1_%2x%3").arg(name).arg(size.width()).arg(size.height()));

        hold(Qt::Key_Down);
        QTRY_VERIFY(tab->row(1)->hasFocus());
        QCOMPARE(tab->controller().selectionKey(), QStringLiteral("1:10"));
        hold(Qt::Key_Left);
        QTRY_VERIFY(m_dashboard->menu()->hasFocus());
        QCOMPARE(int(app().focusType()), int(FocusSelectType::SLIDER));
        QCOMPARE(app().leftIndex(), 1);

        hold(Qt::Key_Right);
        QTRY_VERIFY(tab->row(1)->hasFocus());
        QTRY_COMPARE(int(app().focusType()), int(FocusSelectType::IDLE));
        QCOMPARE(tab->controller().selectionKey(), QStringLiteral("1:10"));
        QCOMPARE(tab->strip(1)->selectedColumn(), 0);
        QCOMPARE(highlighted(tab), 1);
    }

    void routes_data()
    {
        QTest::addColumn<QString>("route");
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("firstRowTakesFocus");
        QTest::newRow("/movies") << "/movies" << kMovies << "Movies" << true;
        // The page itself would hold the focus and show nothing: its first row takes it.
        QTest::newRow("/series") << "/series" << kSeries << "NewSeries" << true;
    }

    // Opened by its route the tab asks page 0 too, and its first row takes the focus (a page
    // holding the focus itself would show no highlight).
    void routes()
    {
        QFETCH(QString, route);
        QFETCH(QString, path);
        QFETCH(QString, name);
        QFETCH(bool, firstRowTakesFocus);
        Window &w = window();
        w.serve(path, pages(1, 2, 5));
        QWidget *page = w.navigator()->buildRoute(route);
        auto *tab = qobject_cast<PosterRowBrowser *>(page);
        QVERIFY(tab);
        QCOMPARE(tab->objectName(), name);
        w.navigator()->push(page);
        QTRY_COMPARE(offsetsAsked(w.server(), path), QList<int>{0});
        QTRY_VERIFY(rowsShown(tab, 2));
        QTest::qWait(50);
        QTRY_VERIFY(focusInside(tab));
        QCOMPARE(tab->row(0)->hasFocus(), firstRowTakesFocus);
        if (!firstRowTakesFocus) {
            hold(Qt::Key_Down);
            QTRY_VERIFY(tab->row(0)->hasFocus());
        }
        QCOMPARE(tab->controller().selectionKey(), QStringLiteral("0:1"));
    }

    void clickThenBack_data() { tabs_data(); }

    // A click opens the title; when its page closes the Movies tab highlights the clicked card
    // again, the Series tab the first card of that row.
    void clickThenBack()
    {
        QFETCH(int, entry);
        QFETCH(QString, path);
        QFETCH(bool, clickRemembered);
        Window &w = window();
        w.serve(path, pages(1, 3, 6));
        PosterRowBrowser *tab = openTab(entry);
        QVERIFY(tab);
        QTRY_VERIFY(rowsShown(tab, 3));
        QTRY_VERIFY(tab->row(0)->hasFocus());
        hold(Qt::Key_Down);
        QTRY_VERIFY(tab->row(1)->hasFocus());

        PosterStrip *strip = tab->strip(1);
        const QPoint at = strip->cardBox(2).center().toPoint();
        QTest::mouseMove(strip, at);
        QTest::mouseClick(strip, Qt::LeftButton, {}, at);
        const QString opened = entry == 2 ? QStringLiteral("MovieDetail") : QStringLiteral("SerieSelection");
        QTRY_COMPARE(w.navigator()->topPage()->objectName(), opened);
        QCOMPARE(app().tapEnter(), clickRemembered);
        // The pointer leaves the cards before the page closes, as it would over the title page.
        QTest::mouseMove(w.window(), QPoint(-10, -10));
        QVERIFY(w.navigator()->back());
        QTRY_VERIFY(w.navigator()->topPage() == m_dashboard);
        QTRY_VERIFY(focusInside(m_dashboard));
        QTRY_VERIFY(tab->row(1)->hasFocus());
        const int column = clickRemembered ? 2 : 0;
        QTRY_COMPARE(tab->strip(1)->selectedColumn(), column);
        QCOMPARE(tab->controller().selectionKey(), QStringLiteral("1:%1").arg(7 + column));
        QCOMPARE(highlighted(tab), 1);
    }

    void refreshOnUp_data() { tabs_data(); }

    // Up on the first row waits the tab's delay, then asks page 0, and page 1 only once page 0's
    // late answer is in; the first row keeps the focus all along.
    void refreshOnUp()
    {
        QFETCH(int, entry);
        QFETCH(QString, path);
        QFETCH(int, refreshMs);
        Window &w = window();
        const Window::Pages all = pages(3, 2, 4);
        w.serve(path, all);
        PosterRowBrowser *tab = openTab(entry);
        QVERIFY(tab);
        QTRY_VERIFY(rowsShown(tab, 2));
        QTRY_VERIFY(tab->row(0)->hasFocus());
        QTRY_VERIFY(w.fx().allRequestsDone());
        w.server().clearLog();

        w.serve(path, all, {0}, 1500);
        QElapsedTimer clock;
        clock.start();
        hold(Qt::Key_Up);
        QVERIFY(tab->pullToRefresh()->indicatorVisible());
        QTest::qWait(refreshMs / 2);
        QCOMPARE(offsetsAsked(w.server(), path), QList<int>{}); // still waiting
        QTRY_COMPARE_WITH_TIMEOUT(offsetsAsked(w.server(), path), QList<int>{0}, 10000);
        // A coarse timer may fire up to 5 % early.
        QVERIFY2(clock.elapsed() >= refreshMs * 9 / 10, qPrintable(QString::number(clock.elapsed())));
        QTest::qWait(500);
        QCOMPARE(offsetsAsked(w.server(), path), QList<int>{0}); // page 1 waits for page 0
        QTRY_COMPARE_WITH_TIMEOUT(offsetsAsked(w.server(), path), (QList<int>{0, 1}), 10000);
        QTRY_COMPARE_WITH_TIMEOUT(tab->rowCount(), 4, 10000);
        QCOMPARE(tab->strip(0)->keys().first(), QStringLiteral("0:1"));
        QVERIFY(tab->row(0)->hasFocus());
    }

    void stopsAfterLastPage_data() { tabs_data(); }

    // Once an answer says "next" false nothing more is asked, however far the list scrolls.
    void stopsAfterLastPage()
    {
        QFETCH(int, entry);
        QFETCH(QString, path);
        Window &w = window();
        w.serve(path, pages(2, 4, 3));
        PosterRowBrowser *tab = openTab(entry);
        QVERIFY(tab);
        QTRY_VERIFY(rowsShown(tab, 4));
        QTRY_VERIFY(tab->row(0)->hasFocus());
        for (int i = 0; i < 12; ++i) {
            hold(Qt::Key_Down);
            QScrollBar *bar = tab->listArea()->verticalScrollBar();
            bar->setValue(bar->maximum()); // the end trigger, again and again
        }
        QTRY_COMPARE_WITH_TIMEOUT(tab->rowCount(), 8, 10000);
        for (int i = 0; i < 6; ++i) {
            hold(Qt::Key_Down);
            QScrollBar *bar = tab->listArea()->verticalScrollBar();
            bar->setValue(0);
            bar->setValue(bar->maximum());
        }
        QTest::qWait(300);
        QTRY_VERIFY(w.fx().allRequestsDone());
        QCOMPARE(offsetsAsked(w.server(), path), (QList<int>{0, 1}));
        QVERIFY(tab->row(7)->hasFocus());
    }

    void keepsItsRows_data()
    {
        QTest::addColumn<int>("entry");
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("above");
        QTest::newRow("movies under a tag listing") << 2 << kMovies << "tag";
        QTest::newRow("movies under all movies") << 2 << kMovies << "whole";
        QTest::newRow("series under a tag listing") << 3 << kSeries << "tag";
        QTest::newRow("series under all series") << 3 << kSeries << "whole";
    }

    // A listing of the same store pushed above the tab and closed leaves the tab's rows and its
    // scroll position; the tab's next page continues its own listing.
    void keepsItsRows()
    {
        QFETCH(int, entry);
        QFETCH(QString, path);
        QFETCH(QString, above);
        Window &w = window();
        w.serve(path, pages(3, 4, 4, 1));
        PosterRowBrowser *tab = openTab(entry);
        QVERIFY(tab);
        QTRY_VERIFY(rowsShown(tab, 4));
        QTRY_VERIFY(tab->row(0)->hasFocus());
        hold(Qt::Key_Down);
        QTRY_VERIFY(tab->row(1)->hasFocus());
        QTRY_VERIFY(w.fx().allRequestsDone());
        QTest::qWait(400); // the follow-scroll settles
        const QStringList keys = tab->strip(0)->keys();
        const int rows = tab->rowCount();
        const int offset = tab->listArea()->verticalScrollBar()->value();
        QCOMPARE(offsetsAsked(w.server(), path), QList<int>{0});

        // The listing above gets other titles from the same endpoints.
        const bool movies = entry == 2;
        const QString tagPath = movies ? QStringLiteral("/api/v2/tags/movies/drama") : QStringLiteral("/api/v2/tags/tv-shows/drama");
        w.serve(above == "tag" ? tagPath : path, pages(3, 2, 5, 900));
        MovieProvider &store = w.movies();
        QWidget *upper = nullptr;
        if (above == "tag") {
            PosterRowSource source;
            source.store = &store;
            source.firstPage = [&store, movies] {
                return movies ? store.getMoviesByTag("drama", {.isInitCall = true})
                              : store.getSeriesByTag("drama", {.isInitCall = true});
            };
            upper = new PosterRowBrowser(w.stores(), source,
                                         PosterRowBrowserOptions::pushed("Drama", PosterCardKind::Movie, TitleOpener::Movie));
        } else if (movies) {
            upper = new MoviesAdvanceSearch(w.stores(), {{"keyword", QString()}});
        } else {
            upper = new SeriesAdvanceSearch(w.stores(), {{"keyword", QString()}});
        }
        w.navigator()->push(upper);
        auto *listing = qobject_cast<PosterRowBrowser *>(upper);
        QTRY_VERIFY_WITH_TIMEOUT(rowsShown(listing, 2), 10000);
        QTRY_VERIFY(focusInside(listing));
        QCOMPARE(listing->strip(0)->keys().first(), QStringLiteral("0:900"));
        QCOMPARE(tab->strip(0)->keys(), keys);

        hold(Qt::Key_Escape);
        QTRY_VERIFY(w.navigator()->topPage() == m_dashboard);
        QTRY_VERIFY(tab->row(1)->hasFocus());
        QCOMPARE(tab->rowCount(), rows);
        QCOMPARE(tab->strip(0)->keys(), keys);
        QCOMPARE(tab->listArea()->verticalScrollBar()->value(), offset);

        // The tab's next page is page 1 of its own listing, appended to its own rows.
        w.serve(path, pages(3, 4, 4, 1));
        QTRY_VERIFY(w.fx().allRequestsDone());
        w.server().clearLog();
        QScrollBar *bar = tab->listArea()->verticalScrollBar();
        bar->setValue(bar->maximum());
        QTRY_COMPARE(offsetsAsked(w.server(), path), QList<int>{1});
        QTRY_COMPARE_WITH_TIMEOUT(tab->rowCount(), rows + 4, 10000);
        QCOMPARE(tab->strip(0)->keys(), keys);
    }

    void releasesRowsWhenGone_data() { tabs_data(); }

    // Choosing another entry discards the tab and its rows; choosing it again starts afresh.
    void releasesRowsWhenGone()
    {
        QFETCH(int, entry);
        QFETCH(QString, path);
        Window &w = window();
        w.serve(path, pages(1, 3, 4));
        PosterRowBrowser *first = openTab(entry);
        QVERIFY(first);
        QTRY_VERIFY(rowsShown(first, 3));
        QTRY_VERIFY(first->row(0)->hasFocus());
        QPointer<HomeSection> row = first->row(0);
        QPointer<PosterRowBrowser> gone = first;
        hold(Qt::Key_Left);
        QTRY_VERIFY(m_dashboard->menu()->hasFocus());
        hold(Qt::Key_Down);
        QTRY_VERIFY(!gone);
        QVERIFY(!row);
        QVERIFY(m_dashboard->menu()->hasFocus());
        hold(Qt::Key_Up);
        auto *again = qobject_cast<PosterRowBrowser *>(m_dashboard->page());
        QVERIFY(again);
        QTRY_COMPARE(offsetsAsked(w.server(), path), (QList<int>{0, 0}));
        QTRY_VERIFY(rowsShown(again, 3));
        QVERIFY(m_dashboard->menu()->hasFocus());
    }
};

TAVLION_TEST_MAIN(TestCatalogueTabs)
#include "tst_catalogue_tabs.moc"
