// The whole-catalogue listings pushed by a home row's See More: opened from both home pages,
// paged from the fake API over HTTPS, driven with real key events and clicks.

#include "browser_fixture.h"
#include "screenshot.h"
#include "test_main.h"

#include "provider/app_provider.h"
#include "screens/catalogue/poster_strip.h"
#include "screens/catalogue/pushed_header.h"
#include "screens/home/home.h"
#include "screens/home/home_widgets.h"
#include "screens/home/new_home.h"
#include "screens/home/scaled_tile.h"
#include "screens/movie/movies_advanc_search.h"
#include "screens/series/series_advance_search.h"
#include "utils/widgets/remote_focus_container.h"

#include <QLabel>
#include <QScrollArea>
#include <QScrollBar>

using namespace browsertest;

namespace {

// Each listing pages through one of these two paths; kinds_data pairs them with the movies flag
// that picks the listing class.
const QString kMovies = QStringLiteral("/api/v2/movies");
const QString kSeries = QStringLiteral("/api/v2/tv-shows");

// Home rows of the given types, three titles each; `marker` ends each with the newer home
// page's See More entry.
QByteArray homeBody(const QStringList &types, bool marker)
{
    // Row r holds ids r * 100 to r * 100 + 2, so row 1 carries ids 100, 101, 102 titled "Title
    // 100" and on, and each row gets keyword "kw<r>"; a "serie" row's items are typed "tv-show",
    // any other row's "movie".
    QJsonArray data;
    for (int r = 0; r < types.size(); ++r) {
        QJsonArray items;
        for (int i = 0; i < 3; ++i)
            items.append(QJsonObject{{"id", r * 100 + i}, {"title", QString("Title %1").arg(r * 100 + i)},
                                     {"year", "2021"}, {"type", types.at(r) == "serie" ? "tv-show" : "movie"}});
        // The marker is an empty object, with no id or title.
        if (marker)
            items.append(QJsonObject{});
        data.append(QJsonObject{{"title", QString("Row %1").arg(r)}, {"type", types.at(r)},
                                {"keyword", QString("kw%1").arg(r)}, {"data", items}});
    }
    // The rows sit under "data" with no paging fields.
    return QJsonDocument(QJsonObject{{"data", data}}).toJson(QJsonDocument::Compact);
}

// Informational lines written while it lives.
class ConsoleLines
{
public:
    // Starting clears lines from any earlier capture, so a test sees only what was logged after
    // this point.
    ConsoleLines()
    {
        s_lines.clear();
        // The Qt handler is a plain function pointer with no object, so the earlier handler is
        // also kept in the static s_previous, where handle can reach it.
        m_previous = qInstallMessageHandler(&ConsoleLines::handle);
        s_previous = m_previous;
    }
    // Puts back the handler that was in place at construction.
    ~ConsoleLines() { qInstallMessageHandler(m_previous); }
    static const QStringList &lines() { return s_lines; }

private:
    // Every message is recorded, but info messages stop here and never reach the earlier handler,
    // so they stay off the console; other kinds are forwarded as before.
    static void handle(QtMsgType type, const QMessageLogContext &context, const QString &message)
    {
        s_lines << message;
        if (s_previous && type != QtInfoMsg)
            s_previous(type, context, message);
    }
    // Only the destructor uses this copy; the forwarding goes through the static one.
    QtMessageHandler m_previous = nullptr;
    static inline QtMessageHandler s_previous = nullptr;
    static inline QStringList s_lines;
};

} // namespace

// Each data row runs both listing classes against the same fake API, so one set of checks covers
// movies and series.
class TestAdvanceSearchListings : public QObject
{
    Q_OBJECT

    std::unique_ptr<Window> m_win;

    // Each call builds a fresh window, and the assignment destroys any earlier one, so every test
    // starts with its own server and navigator.
    Window &window(const QSize &size = QSize(900, 600))
    {
        // Building the new Window before the old one is released means both exist briefly.
        m_win = std::make_unique<Window>();
        m_win->show(size);
        return *m_win;
    }

    // Both listings get {"keyword": ""}, the same arguments a See More push carries, so the whole
    // catalogue is asked.
    PosterRowBrowser *openListing(bool movies)
    {
        // The static_cast gives the conditional one common type; qobject_cast then returns null if
        // the pushed page is not a PosterRowBrowser.
        QWidget *page = movies ? static_cast<QWidget *>(new MoviesAdvanceSearch(m_win->stores(), {{"keyword", QString()}}))
                               : new SeriesAdvanceSearch(m_win->stores(), {{"keyword", QString()}});
        m_win->navigator()->push(page);
        return qobject_cast<PosterRowBrowser *>(page);
    }

    // Keys go through browsertest::press to whatever holds the focus, not to a chosen widget.
    static void press(int key) { browsertest::press(key); }

    // It is declared outside private Q_SLOTS, so QtTest never runs it on its own; the *_data slots
    // below call it.
    void kinds_data()
    {
        QTest::addColumn<bool>("movies");
        QTest::addColumn<QString>("path");
        QTest::newRow("MoviesAdvanceSearch") << true << kMovies;
        QTest::newRow("SeriesAdvanceSearch") << false << kSeries;
    }

private Q_SLOTS:
    // Runs after each test function: dropping the window and the navigator instance keeps one
    // test's pages from leaking into the next.
    void cleanup()
    {
        m_win.reset();
        Navigator::setInstance(nullptr);
    }

    // Row 0 is the movie row and row 1 the serie row, matching the types homeBody is given in
    // seeMore.
    void seeMore_data()
    {
        QTest::addColumn<bool>("newHome");
        QTest::addColumn<int>("row");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("title");
        // Each row runs against both home pages, giving four cases.
        for (const bool newer : {false, true}) {
            const char *home = newer ? "newer home" : "older home";
            QTest::addRow("%s, movie row", home) << newer << 0 << "MoviesAdvanceSearch" << kMovies << "Movies";
            QTest::addRow("%s, serie row", home) << newer << 1 << "SeriesAdvanceSearch" << kSeries << "Series";
        }
    }

    // A home row's See More pushes the real listing with {"keyword": ""}, which asks page 0 of
    // the whole catalogue and takes the focus.
    void seeMore()
    {
        QFETCH(bool, newHome);
        QFETCH(int, row);
        QFETCH(QString, name);
        QFETCH(QString, path);
        QFETCH(QString, title);
        // Empty banner and live answers let the home page load with only the scripted rows.
        Window &w = window();
        w.server().on("GET", "/api/banner-2", ScriptedAnswer::json("{\"data\":[]}"));
        w.server().on("GET", "/api/live/group/list-two", ScriptedAnswer::json("{\"data\":[]}"));
        w.server().on("GET", "/api/home-3", ScriptedAnswer::json(homeBody({"movie", "serie"}, newHome)));
        w.serve(path, pages(2, 2, 4));
        // The older home comes from the navigator's "/home" route; the newer one is built
        // directly.
        QWidget *home = newHome ? static_cast<QWidget *>(new NewHome(w.stores())) : w.navigator()->buildRoute("/home");
        QVERIFY(home);
        w.navigator()->push(home);

        QWidget *tile = nullptr;
        // The lambda is called at once inside the retry macro, so the search repeats until the
        // tile appears or 15 seconds pass.
        QTRY_VERIFY_WITH_TIMEOUT(([&] {
                                     QList<QWidget *> rows = home->findChildren<QWidget *>("homeRow");
                                     for (QWidget *r : rows) {
                                         // Only the visible row whose rowIndex matches is
                                         // searched; if several match, the last one found wins.
                                         if (r->property("rowIndex").toInt() != row || !r->isVisible())
                                             continue;
                                         // The newer home looks up its seeMoreTile by name, while
                                         // the older home takes every ScaledTile in the row.
                                         QList<QWidget *> tiles;
                                         if (newHome)
                                             tiles = {r->findChild<HomeTile *>("seeMoreTile")};
                                         else
                                             for (ScaledTile *t : r->findChildren<ScaledTile *>())
                                                 tiles << t;
                                         // Sorted by on-screen x, the last tile is the rightmost,
                                         // which is the one clicked below.
                                         std::sort(tiles.begin(), tiles.end(), [](QWidget *a, QWidget *b) {
                                             return a && b && a->mapToGlobal(QPoint()).x() < b->mapToGlobal(QPoint()).x();
                                         });
                                         tile = tiles.isEmpty() ? nullptr : tiles.last();
                                     }
                                     // A tile that is hidden or has an empty size is not yet
                                     // clickable, so the wait goes on.
                                     return tile && tile->isVisible() && !tile->size().isEmpty();
                                 }()),
                                 15000);
        // Every enclosing scroll area brings the tile into view with no margin, so the click lands
        // on it; the 50 ms wait lets the scrolling settle.
        for (QWidget *p = tile->parentWidget(); p; p = p->parentWidget()) {
            if (auto *area = qobject_cast<QScrollArea *>(p))
                area->ensureWidgetVisible(tile, 0, 0);
        }
        QTest::qWait(50);
        QTest::mouseClick(tile, Qt::LeftButton, {}, tile->rect().center());

        QTRY_COMPARE(w.navigator()->topPage()->objectName(), name);
        auto *listing = qobject_cast<PosterRowBrowser *>(w.navigator()->topPage());
        QVERIFY(listing);
        // The keyword is an empty string that is present, not a missing value.
        const ArgumentMap expected{{QStringLiteral("keyword"), QString()}};
        if (name == "MoviesAdvanceSearch") {
            auto *m = qobject_cast<MoviesAdvanceSearch *>(listing);
            QVERIFY(m);
            QCOMPARE(m->argumentMap(), expected);
            QCOMPARE(m->keyword(), QString());
        } else {
            auto *s = qobject_cast<SeriesAdvanceSearch *>(listing);
            QVERIFY(s);
            QCOMPARE(s->argumentMap(), expected);
        }
        QCOMPARE(listing->property("keyword").toString(), QString());
        QCOMPARE(listing->header()->titleLabel()->text(), title);
        // Exactly one request, for offset 0; a second page is not asked just by opening.
        QTRY_COMPARE(offsetsAsked(w.server(), path), QList<int>{0});
        QTRY_VERIFY(rowsShown(listing, 2));
        QTRY_VERIFY(focusInside(listing));
    }

    void looks_data()
    {
        QTest::addColumn<bool>("movies");
        QTest::addColumn<QString>("path");
        QTest::addColumn<QSize>("size");
        // Two window sizes per kind make four screenshots.
        for (const bool movies : {true, false}) {
            for (const QSize s : {QSize(900, 600), QSize(1280, 720)})
                QTest::addRow("%s %dx%d", movies ? "movies" : "series", s.width(), s.height())
                    << movies << (movies ? kMovies : kSeries) << s;
        }
    }

    // The first row takes the focus with its first card highlighted; cards are w / 7.2 wide.
    void looks()
    {
        QFETCH(bool, movies);
        QFETCH(QString, path);
        QFETCH(QSize, size);
        Window &w = window(size);
        w.serve(path, pages(1, 4, 9));
        PosterRowBrowser *page = openListing(movies);
        QTRY_VERIFY(rowsShown(page, 4));
        QTRY_VERIFY(page->row(0)->hasFocus());
        // The selection key is read from the controller, not from the strip widget.
        QCOMPARE(page->controller().selectionKey(), QStringLiteral("0:1"));
        QCOMPARE(page->strip(0)->selectedColumn(), 0);
        QCOMPARE(page->header()->titleLabel()->text(), movies ? QStringLiteral("Movies") : QStringLiteral("Series"));
        // These listings have no top focus stop and no pull-to-refresh.
        QVERIFY(!page->header()->topFocusStop());
        QVERIFY(!page->pullToRefresh());
        // The card width follows the window: 900 / 7.2 = 125 and 1280 / 7.2 ≈ 177.78, within 0.01.
        QVERIFY(qAbs(page->cardWidth() - size.width() / 7.2) < 0.01);
        QTRY_VERIFY(page->strip(0)->item(0));
        QTest::qWait(300); // posters
        // Named, for example, "listing_MoviesAdvanceSearch_900x600".
        Screenshot::save(w.window(), QStringLiteral("listing_%1_%2x%3")
                                         .arg(movies ? "MoviesAdvanceSearch" : "SeriesAdvanceSearch")
                                         .arg(size.width())
                                         .arg(size.height()));
    }

    void paging_data() { kinds_data(); }

    // Page 0, then one next page at a time however often the end trigger fires, and nothing
    // once an answer says "next" false.
    void paging()
    {
        QFETCH(bool, movies);
        QFETCH(QString, path);
        Window &w = window();
        // This serve call also passes pages {1, 2} and 1200 ms.
        w.serve(path, pages(3, 3, 4), {1, 2}, 1200);
        PosterRowBrowser *page = openListing(movies);
        QTRY_VERIFY(rowsShown(page, 3));
        QTRY_VERIFY(page->row(0)->hasFocus());
        QCOMPARE(offsetsAsked(w.server(), path), QList<int>{0});
        QScrollBar *bar = page->listArea()->verticalScrollBar();
        // Dropping to 0 and then jumping to the maximum crosses the end trigger again on each
        // pass, five times in a row.
        for (int i = 0; i < 5; ++i) {
            bar->setValue(0);
            bar->setValue(bar->maximum());
            QTest::qWait(20);
        }
        // Five triggers still gave only one new request while page 1 was unanswered.
        QCOMPARE(offsetsAsked(w.server(), path), (QList<int>{0, 1})); // one in flight
        // Each page adds three rows: 3, then 6, then 9.
        QTRY_COMPARE_WITH_TIMEOUT(page->rowCount(), 6, 10000);
        for (int i = 0; i < 5; ++i) {
            bar->setValue(0);
            bar->setValue(bar->maximum());
            QTest::qWait(20);
        }
        QCOMPARE(offsetsAsked(w.server(), path), (QList<int>{0, 1, 2}));
        QTRY_COMPARE_WITH_TIMEOUT(page->rowCount(), 9, 10000);
        // The third page is the last, so these eight triggers must ask nothing more.
        for (int i = 0; i < 8; ++i) {
            bar->setValue(0);
            bar->setValue(bar->maximum());
            QTest::qWait(20);
        }
        QTRY_VERIFY(w.fx().allRequestsDone());
        QCOMPARE(offsetsAsked(w.server(), path), (QList<int>{0, 1, 2}));
        // Paging never moves the focus off the first row.
        QVERIFY(page->row(0)->hasFocus());
    }

    void pastHalf_data()
    {
        QTest::addColumn<bool>("movies");
        QTest::addColumn<QString>("path");
        QTest::addColumn<int>("downs");
        QTest::addColumn<bool>("asks");
        for (const bool movies : {true, false}) {
            const char *name = movies ? "movies" : "series";
            // Five Downs focus row index 5, six Downs row index 6.
            QTest::addRow("%s, row 5 of 10", name) << movies << (movies ? kMovies : kSeries) << 5 << false;
            QTest::addRow("%s, row 6 of 10", name) << movies << (movies ? kMovies : kSeries) << 6 << true;
        }
    }

    // With 10 rows the next page is asked on reaching row 6, not row 5.
    void pastHalf()
    {
        QFETCH(bool, movies);
        QFETCH(QString, path);
        QFETCH(int, downs);
        QFETCH(bool, asks);
        Window &w = window(QSize(1280, 720));
        w.serve(path, pages(2, 10, 3));
        PosterRowBrowser *page = openListing(movies);
        QTRY_VERIFY(rowsShown(page, 10));
        QTRY_VERIFY(page->row(0)->hasFocus());
        // Waiting for every request to finish first means a late or stray request would show up in
        // the comparison.
        QTRY_VERIFY(w.fx().allRequestsDone());
        QCOMPARE(offsetsAsked(w.server(), path), QList<int>{0});
        for (int i = 0; i < downs; ++i) {
            press(Qt::Key_Down);
            QTest::qWait(50);
        }
        QTRY_VERIFY(page->row(downs)->hasFocus());
        // After the focus moves the list scrolls to follow it; the wait lets that finish so any
        // request it sets off is counted.
        QTest::qWait(400); // the follow-scroll settles
        QTRY_VERIFY(w.fx().allRequestsDone());
        QCOMPARE(offsetsAsked(w.server(), path), asks ? (QList<int>{0, 1}) : QList<int>{0});
    }

    void header_data()
    {
        QTest::addColumn<bool>("movies");
        QTest::addColumn<QString>("how");
        QTest::addColumn<bool>("line");
        for (const bool movies : {true, false}) {
            const char *name = movies ? "movies" : "series";
            // The key cases expect the line and the click case does not.
            QTest::addRow("%s, Select", name) << movies << "Select" << true;
            QTest::addRow("%s, Enter", name) << movies << "Enter" << true;
            QTest::addRow("%s, keypad Enter", name) << movies << "keypad Enter" << true;
            QTest::addRow("%s, click", name) << movies << "click" << false;
        }
    }

    // Up from the first row reaches the back button and stays there; Select and Enter write
    // "dpadbb" and close the page, a click closes it without the line.
    void header()
    {
        QFETCH(bool, movies);
        QFETCH(QString, how);
        QFETCH(bool, line);
        Window &w = window();
        w.serve(movies ? kMovies : kSeries, pages(1, 2, 4));
        // A QPointer turns null once the page is deleted, which the check after closing relies on.
        QPointer<PosterRowBrowser> page = openListing(movies);
        QTRY_VERIFY(rowsShown(page, 2));
        QTRY_VERIFY(page->row(0)->hasFocus());
        RemoteFocusContainer *back = page->header()->backButton();
        press(Qt::Key_Up);
        QVERIFY(back->hasFocus());
        QCOMPARE(page->controller().selectionKey(), QStringLiteral("backbtn"));
        // A second Up must not leave the back button, since nothing sits above it.
        press(Qt::Key_Up);
        QVERIFY(back->hasFocus());

        const int depth = w.navigator()->depth();
        // Capture starts only now, so lines logged during setup are not counted.
        ConsoleLines console;
        if (how == "click") {
            // The pointer meets the button's face, drawn inside it.
            QWidget *face = back->childAt(back->rect().center());
            // If nothing is drawn at the center, the click goes to the button itself; mapFrom
            // turns the button's center into the target's own coordinates.
            QWidget *target = face ? face : back;
            QTest::mouseClick(target, Qt::LeftButton, {}, target->mapFrom(back, back->rect().center()));
        }
        else if (how == "Select")
            QTest::keyClick(back, Qt::Key_Select);
        else if (how == "Enter")
            QTest::keyClick(back, Qt::Key_Return);
        else
            QTest::keyClick(back, Qt::Key_Enter, Qt::KeypadModifier);
        // Closing pops exactly one page off the navigator.
        QTRY_COMPARE(w.navigator()->depth(), depth - 1);
        QTRY_VERIFY(!page);
        // The line is written exactly once for a key and never for a click.
        QCOMPARE(console.lines().count(QStringLiteral("dpadbb")), line ? 1 : 0);
        // The page left on top of the navigator gets the focus back.
        QTRY_COMPARE(QApplication::focusWidget(), w.navigator()->top());
    }

    void downOnLastRow_data() { kinds_data(); }

    // Down on the last row keeps the card the keys act on highlighted.
    void downOnLastRow()
    {
        QFETCH(bool, movies);
        QFETCH(QString, path);
        Window &w = window();
        w.serve(path, pages(1, 3, 4));
        PosterRowBrowser *page = openListing(movies);
        QTRY_VERIFY(rowsShown(page, 3));
        QTRY_VERIFY(page->row(0)->hasFocus());
        // Two Downs reach the last of three rows.
        press(Qt::Key_Down);
        press(Qt::Key_Down);
        QTRY_VERIFY(page->row(2)->hasFocus());
        QCOMPARE(highlighted(page), 1);
        // A third Down finds no row below, so the focus stays on row 2.
        press(Qt::Key_Down);
        QVERIFY(page->row(2)->hasFocus());
        // The key drops to the bare row "2" while column 0 stays selected.
        QCOMPARE(page->controller().selectionKey(), QStringLiteral("2"));
        QCOMPARE(highlighted(page), 1);
        QCOMPARE(page->strip(2)->selectedColumn(), 0);
        // Right moves within the row, and still exactly one card is highlighted.
        press(Qt::Key_Right);
        QCOMPARE(highlighted(page), 1);
        QCOMPARE(page->controller().selectionKey(), QStringLiteral("2:10"));
    }
};

// The test class declares Q_OBJECT inside this .cpp, so its moc output is included right after.
TAVLION_TEST_MAIN(TestAdvanceSearchListings)
#include "tst_advance_search_listings.moc"
