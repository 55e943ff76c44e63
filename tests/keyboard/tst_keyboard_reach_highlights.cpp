#include "test_main.h"

#include "keyboard_walk.h"
#include "screenshot.h"

#include "screens/catalogue/poster_row_browser.h"
#include "screens/catalogue/pushed_header.h"
#include "screens/catalogue/row_strip.h"
#include "screens/dashboard/dashboard_entries.h"
#include "screens/focus_handover.h"
#include "screens/gener/chip_section.h"
#include "screens/home/home_widgets.h"
#include "screens/live_tv/live_tv_by_group.h"
#include "screens/live_tv/live_tile.h"
#include "screens/live_tv/new_live_tv_dashboard.h"
#include "screens/movie/movie_detail.h"
#include "screens/series/serie_selection.h"
#include "screens/title/key_selection.h"
#include "utils/app_colors.h"
#include "utils/widgets/app_dialog.h"
#include "utils/widgets/pull_to_refresh.h"
#include "utils/widgets/toast.h"

#include <QtTest>

using namespace keyboardtest;

namespace {

constexpr int kMovies = 2;
constexpr int kSeries = 3;
constexpr int kBookmark = 5;
constexpr int kGenre = 10;
constexpr int kTags = 11;
constexpr int kCollections = 12;

// The window sizes the walks run at.
const QList<QSize> kSizes{QSize(900, 600), QSize(1280, 720)};

QString sizeName(const QSize &size)
{
    return QStringLiteral(" at %1x%2").arg(size.width()).arg(size.height());
}

// The id of the title a title page shows, empty for any other page.
QString openedId(QWidget *page)
{
    if (auto *movie = qobject_cast<MovieDetail *>(page))
        return movie->currentId();
    if (auto *series = qobject_cast<SerieSelection *>(page))
        return series->currentId();
    return {};
}

bool titleShown(QWidget *page)
{
    if (auto *movie = qobject_cast<MovieDetail *>(page))
        return !movie->isLoading() && movie->findChild<QWidget *>(QStringLiteral("actions"));
    if (auto *series = qobject_cast<SerieSelection *>(page))
        return !series->isLoading() && series->findChild<QWidget *>(QStringLiteral("actions"));
    return false;
}

// The selection key of the title page's element that holds the focus.
QString focusedTitleKey(QWidget *page)
{
    return page ? KeySelection::focusedKey(page) : QString();
}

// The menu walked to `entry`, the page entered by Right once it has something to focus. A
// dialog the page opens for a member who comes in (the go-premium popup) is closed by Escape.
void enter(Fixture &f, Dashboard *dashboard, int entry)
{
    for (int i = dashboard->selectedIndex(); i < entry; ++i)
        press(Qt::Key_Down);
    QTRY_COMPARE(dashboard->selectedIndex(), entry);
    QTRY_VERIFY_WITH_TIMEOUT(ControlPageFocus::firstFocusableIn(dashboard->page()), 20000);
    press(Qt::Key_Right);
    QTRY_VERIFY_WITH_TIMEOUT(focusInPage(dashboard) || f.navigator->top() != dashboard, 10000);
    QTRY_VERIFY_WITH_TIMEOUT(requestsAnswered(f), 15000);
    if (f.navigator->top() != dashboard) {
        QVERIFY(settles(f));
        press(Qt::Key_Escape);
        QTRY_COMPARE(f.navigator->top(), dashboard);
        QTRY_VERIFY(focusInPage(dashboard) || dashboard->menu()->hasFocus());
        if (!focusInPage(dashboard)) {
            press(Qt::Key_Right);
            QTRY_VERIFY(focusInPage(dashboard));
        }
    }
    QVERIFY(settles(f));
}

// Whether a cast tile shows the accent frame at the left edge of its picture.
bool frameShown(QWidget *tile)
{
    const QImage image = tile->grab().toImage();
    const QColor at = image.pixelColor(int(1 * image.devicePixelRatio()), image.height() / 3);
    const QColor accent = AppColors::accent;
    return qAbs(at.red() - accent.red()) < 40 && qAbs(at.green() - accent.green()) < 40
        && qAbs(at.blue() - accent.blue()) < 40;
}

bool lastRowFocused(PosterRowBrowser *listing)
{
    HomeSection *last = listing->row(listing->rowCount() - 1);
    return last && last->hasFocus();
}

// Return held while the page it opens comes up: the release lands on whatever holds the focus
// there, as it does when a member lets go of the key after the page is shown.
// The window at `size`, the signed-in dashboard and its `entry` entered from the menu: the
// dashboard, or null once a step has failed (the failure is reported).
Dashboard *dashboardInEntry(Fixture &f, const QSize &size, int entry)
{
    f.window->resize(size);
    Dashboard *dashboard = openDashboard(f);
    if (!dashboard) {
        QTest::qFail("the signed-in dashboard did not open", __FILE__, __LINE__);
        return nullptr;
    }
    enter(f, dashboard, entry);
    return QTest::currentTestFailed() ? nullptr : dashboard;
}

void openByReturn(Fixture &f)
{
    const qsizetype depth = f.stack().size();
    QTest::keyPress(QApplication::focusWidget(), Qt::Key_Return);
    QTRY_VERIFY(f.stack().size() > depth);
    QVERIFY(settles(f));
    QTest::keyRelease(QApplication::focusWidget(), Qt::Key_Return);
}

// The listing's one highlighted card: its strip and the title id it names.
QString highlightedCardId(QWidget *top, RowStrip **stripOut = nullptr)
{
    const QList<QWidget *> drawn = FocusProbe::drawnFocused(top);
    auto *strip = drawn.size() == 1 ? qobject_cast<RowStrip *>(drawn.first()) : nullptr;
    if (stripOut)
        *stripOut = strip;
    if (!strip)
        return {};
    return strip->keys().value(strip->selectedColumn()).section(QLatin1Char(':'), -1);
}

// Return on the listing on top opens the title of the card drawn highlighted (through the
// history's Detail / Delete choice where the listing asks it).
void returnOpensTheHighlightedCard(Fixture &f)
{
    QWidget *listing = f.navigator->top();
    const QString id = highlightedCardId(listing);
    QVERIFY2(!id.isEmpty(), qPrintable(FocusProbe::describe(FocusProbe::drawnFocused(listing))));
    const int depth = int(f.stack().size());
    press(Qt::Key_Return);
    QTRY_VERIFY(f.stack().size() > depth);
    if (f.navigator->top()->objectName() == QLatin1String("choiceDialog")) {
        QVERIFY(settles(f));
        press(Qt::Key_Return);
        QTRY_VERIFY(!openedId(f.navigator->top()).isEmpty());
    }
    QTRY_COMPARE(openedId(f.navigator->top()), id);
    QVERIFY(settles(f));
    VERIFY_ONE_FOCUS_LOOK(f);
}

} // namespace

// One highlight, where the focus is and in view, at the edges of the pages a keyboard user meets
// in the whole client on the sample service: a title page opened from a catalogue tab and what
// it leads to, the tabs' last rows, the history after a deletion, the bookmarks after a refresh,
// a live group's page and the chip pages.
class TestKeyboardReachHighlights : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void cleanup() { Toast::cancel(); }

    // A title page opened by Return on a tab's first card: as it opens (the back button beside
    // Watch or the first season), walked down to its cast row, after a suggestion opened in its
    // place and Escape, and on a listing opened from one of its chips.
    void titlePageFromATab_data()
    {
        QTest::addColumn<int>("tab");
        QTest::addColumn<QString>("step");
        QTest::addColumn<QSize>("size");
        for (const QSize &size : kSizes) {
            for (int tab : {kMovies, kSeries}) {
                const QString name = tab == kMovies ? QStringLiteral("movie") : QStringLiteral("series");
                for (const char *step : {"opened", "cast row", "suggestion then Escape", "chip listing"})
                    QTest::newRow(qPrintable(name + QStringLiteral(": ") + QLatin1String(step) + sizeName(size)))
                        << tab << QString::fromLatin1(step) << size;
            }
        }
    }

    void titlePageFromATab()
    {
        QFETCH(int, tab);
        QFETCH(QString, step);
        QFETCH(QSize, size);
        Fixture f;
        Dashboard *dashboard = dashboardInEntry(f, size, tab);
        if (!dashboard)
            return;
        auto *listing = qobject_cast<PosterRowBrowser *>(dashboard->page());
        QVERIFY(listing);
        const QString firstId = highlightedCardId(listing);
        QVERIFY(!firstId.isEmpty());

        openByReturn(f);
        QTRY_COMPARE(f.stack().size(), 2);
        QWidget *page = f.navigator->top();
        QCOMPARE(openedId(page), firstId);
        QTRY_VERIFY_WITH_TIMEOUT(titleShown(page), 20000);
        QVERIFY(settles(f));
        VERIFY_ONE_FOCUS_LOOK(f);
        const QString opening = focusedTitleKey(page);
        QVERIFY2(opening != QLatin1String("backbtn"), qPrintable(opening));

        if (step == QLatin1String("cast row")) {
            for (int i = 0; i < 8 && !focusedTitleKey(page).startsWith(QLatin1String("cast:")); ++i) {
                press(Qt::Key_Down);
                VERIFY_ONE_FOCUS_LOOK(f);
            }
            QCOMPARE(focusedTitleKey(page), QStringLiteral("cast:0"));
            VERIFY_ONE_FOCUS_LOOK(f);
            press(Qt::Key_Right);
            QTRY_COMPARE(focusedTitleKey(page), QStringLiteral("cast:1"));
            VERIFY_ONE_FOCUS_LOOK(f);
            // The highlighted tile's frame shows beside its picture; the others have none.
            const QList<QWidget *> tiles = page->findChildren<QWidget *>(QStringLiteral("castTile"));
            QVERIFY(tiles.size() > 1);
            for (QWidget *tile : tiles) {
                const bool focused = tile->parentWidget()->hasFocus();
                QTRY_COMPARE(frameShown(tile), focused);
            }
            QVERIFY(!Screenshot::save(f.window.get(), QStringLiteral("keyboard_highlight_cast_%1_%2").arg(tab).arg(size.width())).isEmpty());
            // Return opens the highlighted member's titles.
            press(Qt::Key_Return);
            QTRY_COMPARE(f.stack().size(), 3);
            QVERIFY(settles(f));
            VERIFY_ONE_FOCUS_LOOK(f);
        } else if (step == QLatin1String("suggestion then Escape")) {
            for (int i = 0; i < 10 && !focusedTitleKey(page).endsWith(QLatin1String("sug")); ++i)
                press(Qt::Key_Down);
            QVERIFY2(focusedTitleKey(page).endsWith(QLatin1String("sug")), qPrintable(focusedTitleKey(page)));
            VERIFY_ONE_FOCUS_LOOK(f);
            const QString suggested = focusedTitleKey(page).chopped(3);
            press(Qt::Key_Return);
            QTRY_COMPARE(openedId(page), suggested);
            QTRY_VERIFY_WITH_TIMEOUT(titleShown(page) && requestsAnswered(f), 20000);
            QVERIFY(settles(f));
            VERIFY_ONE_FOCUS_LOOK(f);
            press(Qt::Key_Escape);
            QTRY_COMPARE(f.stack(), QStringList{"Dashboard"});
            QVERIFY(settles(f));
            VERIFY_ONE_FOCUS_LOOK(f);
            QCOMPARE(highlightedCardId(listing), firstId);
            returnOpensTheHighlightedCard(f);
        } else if (step == QLatin1String("chip listing")) {
            for (int i = 0; i < 4 && !focusedTitleKey(page).endsWith(QLatin1String("cat"))
                            && !focusedTitleKey(page).endsWith(QLatin1String("tag"));
                 ++i) {
                press(Qt::Key_Up);
            }
            // Up from Watch reaches the back button; the chips are to its right.
            if (focusedTitleKey(page) == QLatin1String("backbtn"))
                press(Qt::Key_Right);
            const QString chip = focusedTitleKey(page);
            QVERIFY2(chip.endsWith(QLatin1String("cat")) || chip.endsWith(QLatin1String("tag")), qPrintable(chip));
            VERIFY_ONE_FOCUS_LOOK(f);
            openByReturn(f);
            QTRY_COMPARE(f.stack().size(), 3);
            auto *chipListing = qobject_cast<PosterRowBrowser *>(f.navigator->top());
            QVERIFY2(chipListing, qPrintable(f.navigator->top()->objectName()));
            QTRY_VERIFY_WITH_TIMEOUT(chipListing->rowCount() > 0 && requestsAnswered(f), 20000);
            QVERIFY(settles(f));
            // Before any arrow key: one card drawn highlighted where the focus is.
            VERIFY_ONE_FOCUS_LOOK(f);
            QVERIFY(!Screenshot::save(f.window.get(), QStringLiteral("keyboard_highlight_chip_%1_%2").arg(tab).arg(size.width())).isEmpty());
            returnOpensTheHighlightedCard(f);
        } else {
            QVERIFY(!Screenshot::save(f.window.get(), QStringLiteral("keyboard_highlight_title_%1_%2").arg(tab).arg(size.width())).isEmpty());
        }
    }

    // The edges where a listing of the dashboard lost its highlight: Down on a tab's last row,
    // a deletion on the history, a refresh of the bookmarks. The focused row draws one card
    // highlighted, and Return opens that card.
    void listingEdges_data()
    {
        QTest::addColumn<int>("entry");
        QTest::addColumn<QString>("step");
        QTest::addColumn<QSize>("size");
        for (const QSize &size : kSizes) {
            const QString at = sizeName(size);
            QTest::newRow(qPrintable("Movies: Down on the last row" + at)) << kMovies << "down past the last row" << size;
            QTest::newRow(qPrintable("TV Shows: Down on the last row" + at)) << kSeries << "down past the last row" << size;
            QTest::newRow(qPrintable("Recent: a deletion" + at)) << int(DashboardEntries::kRecent) << "delete" << size;
            QTest::newRow(qPrintable("Bookmark: a refresh" + at)) << kBookmark << "refresh" << size;
        }
    }

    void listingEdges()
    {
        QFETCH(int, entry);
        QFETCH(QString, step);
        QFETCH(QSize, size);
        Fixture f;
        Dashboard *dashboard = dashboardInEntry(f, size, entry);
        if (!dashboard)
            return;
        auto *listing = qobject_cast<PosterRowBrowser *>(dashboard->page());
        QVERIFY(listing);
        QTRY_VERIFY_WITH_TIMEOUT(listing->rowCount() > 0, 20000);
        VERIFY_ONE_FOCUS_LOOK(f);

        if (step == QLatin1String("down past the last row")) {
            // Down to the last row, the pages after the first included.
            for (int i = 0; i < 40; ++i) {
                QTRY_VERIFY_WITH_TIMEOUT(requestsAnswered(f), 15000);
                if (lastRowFocused(listing) && !listing->controller().hasMore())
                    break;
                press(Qt::Key_Down);
                VERIFY_ONE_FOCUS_LOOK(f);
            }
            QVERIFY(lastRowFocused(listing));
            press(Qt::Key_Right);
            VERIFY_ONE_FOCUS_LOOK(f);
            press(Qt::Key_Down);
            QTRY_VERIFY_WITH_TIMEOUT(requestsAnswered(f), 15000);
            QVERIFY(lastRowFocused(listing));
            VERIFY_ONE_FOCUS_LOOK(f);
            press(Qt::Key_Down);
            VERIFY_ONE_FOCUS_LOOK(f);
        } else if (step == QLatin1String("delete")) {
            QVERIFY(listing->rowCount() > 0 && listing->rowStrip(0)->count() > 1);
            press(Qt::Key_Right);
            VERIFY_ONE_FOCUS_LOOK(f);
            const QString deleted = highlightedCardId(listing);
            press(Qt::Key_Return);
            QTRY_COMPARE(f.navigator->top()->objectName(), QStringLiteral("choiceDialog"));
            QVERIFY(settles(f));
            press(Qt::Key_Right);
            press(Qt::Key_Return);
            QTRY_COMPARE(f.stack(), QStringList{"Dashboard"});
            QTRY_VERIFY_WITH_TIMEOUT(requestsAnswered(f) && listing->rowCount() > 0, 15000);
            QTRY_VERIFY(!listing->rowStrip(0)->keys().contains(QStringLiteral("0:") + deleted));
            QVERIFY(settles(f));
            QVERIFY(focusInPage(dashboard));
        } else if (step == QLatin1String("refresh")) {
            press(Qt::Key_Right);
            VERIFY_ONE_FOCUS_LOOK(f);
            press(Qt::Key_Up);
            QTRY_VERIFY_WITH_TIMEOUT(requestsAnswered(f), 15000);
            QTRY_VERIFY(!listing->pullToRefresh() || !listing->pullToRefresh()->isRefreshing());
            QTRY_VERIFY_WITH_TIMEOUT(listing->rowCount() > 0, 15000);
            QVERIFY(settles(f));
        }
        VERIFY_ONE_FOCUS_LOOK(f);
        QVERIFY(!Screenshot::save(f.window.get(), QStringLiteral("keyboard_highlight_edge_%1_%2").arg(entry).arg(size.width())).isEmpty());
        returnOpensTheHighlightedCard(f);
    }

    // A live group's page opened from the live dashboard: one highlight as it opens, and after
    // moves among its tiles and up to the back button.
    void liveGroupPage_data()
    {
        QTest::addColumn<QSize>("size");
        for (const QSize &size : kSizes)
            QTest::newRow(qPrintable(sizeName(size).trimmed())) << size;
    }

    void liveGroupPage()
    {
        QFETCH(QSize, size);
        Fixture f;
        Dashboard *dashboard = dashboardInEntry(f, size, DashboardEntries::kLiveTv);
        if (!dashboard)
            return;
        VERIFY_ONE_FOCUS_LOOK(f);
        // The row's last tile opens its group.
        auto *live = qobject_cast<NewLiveTvDashboard *>(dashboard->page());
        QVERIFY(live);
        QTRY_VERIFY(live->row(0) && live->row(0)->hasFocus());
        for (int i = 1; i < live->strip(0)->count(); ++i) {
            press(Qt::Key_Right);
            VERIFY_ONE_FOCUS_LOOK(f);
        }
        openByReturn(f);
        QTRY_COMPARE(f.stack().size(), 2);
        auto *group = qobject_cast<LiveTvByGroup *>(f.navigator->top());
        QVERIFY2(group, qPrintable(f.navigator->top()->objectName()));
        QTRY_VERIFY_WITH_TIMEOUT(group->rowCount() > 0 && requestsAnswered(f), 20000);
        QVERIFY(settles(f));
        VERIFY_ONE_FOCUS_LOOK(f);
        QVERIFY(!Screenshot::save(f.window.get(), QStringLiteral("keyboard_highlight_live_group_%1").arg(size.width())).isEmpty());
        for (int key : {Qt::Key_Right, Qt::Key_Down, Qt::Key_Up, Qt::Key_Up, Qt::Key_Down, Qt::Key_Right}) {
            press(key);
            VERIFY_ONE_FOCUS_LOOK(f);
        }
    }

    // The genre, tag and collection pages: one chip drawn highlighted after every move.
    void chipPagesMoves_data()
    {
        QTest::addColumn<int>("entry");
        QTest::addColumn<QSize>("size");
        for (const QSize &size : kSizes) {
            QTest::newRow(qPrintable("genre" + sizeName(size))) << kGenre << size;
            QTest::newRow(qPrintable("tag" + sizeName(size))) << kTags << size;
            QTest::newRow(qPrintable("collection" + sizeName(size))) << kCollections << size;
        }
    }

    void chipPagesMoves()
    {
        QFETCH(int, entry);
        QFETCH(QSize, size);
        Fixture f;
        f.window->resize(size);
        Dashboard *dashboard = openDashboard(f);
        QVERIFY(dashboard);
        for (int i = dashboard->selectedIndex(); i < entry; ++i)
            press(Qt::Key_Down);
        QTRY_COMPARE(dashboard->selectedIndex(), entry);
        QTRY_VERIFY_WITH_TIMEOUT(dashboard->page()->findChild<ChipWidget *>(), 20000);
        QTRY_VERIFY_WITH_TIMEOUT(requestsAnswered(f), 15000);
        press(Qt::Key_Right);
        QTRY_VERIFY(qobject_cast<ChipWidget *>(QApplication::focusWidget()));
        VERIFY_ONE_FOCUS_LOOK(f);
        for (int key : {Qt::Key_Right, Qt::Key_Right, Qt::Key_Down, Qt::Key_Left, Qt::Key_Down, Qt::Key_Up,
                        Qt::Key_Right}) {
            // The highlight moves with the focus as the key goes down, not when it comes up (a
            // held arrow sends no release until it is let go).
            QWidget *from = QApplication::focusWidget();
            QTest::keyPress(from, Qt::Key(key));
            VERIFY_ONE_FOCUS_LOOK(f);
            QTest::keyRelease(QApplication::focusWidget(), Qt::Key(key));
            VERIFY_ONE_FOCUS_LOOK(f);
        }
        QVERIFY(!Screenshot::save(f.window.get(), QStringLiteral("keyboard_highlight_chips_%1_%2").arg(entry).arg(size.width())).isEmpty());
        // The listing the chip opens, walked the same way, and back.
        auto *chip = qobject_cast<ChipWidget *>(QApplication::focusWidget());
        QVERIFY(chip);
        press(Qt::Key_Return);
        QTRY_COMPARE(f.stack().size(), 2);
        auto *listing = qobject_cast<PosterRowBrowser *>(f.navigator->top());
        QVERIFY2(listing, qPrintable(f.navigator->top()->objectName()));
        QTRY_VERIFY_WITH_TIMEOUT(listing->rowCount() > 0 && requestsAnswered(f), 20000);
        QVERIFY(settles(f));
        VERIFY_ONE_FOCUS_LOOK(f);
        for (int key : {Qt::Key_Down, Qt::Key_Right, Qt::Key_Right, Qt::Key_Down, Qt::Key_Up, Qt::Key_Left}) {
            press(key);
            VERIFY_ONE_FOCUS_LOOK(f);
        }
        press(Qt::Key_Escape);
        QTRY_COMPARE(f.stack(), QStringList{"Dashboard"});
        QVERIFY(settles(f));
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(chip));
        VERIFY_ONE_FOCUS_LOOK(f);
        press(Qt::Key_Down);
        VERIFY_ONE_FOCUS_LOOK(f);
    }
};

TAVLION_TEST_MAIN(TestKeyboardReachHighlights)
#include "tst_keyboard_reach_highlights.moc"
