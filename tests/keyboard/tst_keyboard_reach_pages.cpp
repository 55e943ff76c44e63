#include "test_main.h"

#include "keyboard_walk.h"
#include "screenshot.h"

#include "provider/movie_provider.h"
#include "screens/catalogue/poster_row_browser.h"
#include "screens/catalogue/pushed_header.h"
#include "screens/catalogue/row_strip.h"
#include "screens/dashboard/back_twice_guard.h"
#include "screens/dashboard/dashboard_entries.h"
#include "screens/focus_handover.h"
#include "screens/gener/chip_section.h"
#include "screens/home/home_widgets.h"
#include "screens/movie/movie_detail.h"
#include "screens/series/serie_selection.h"
#include "utils/widgets/remote_focus_container.h"
#include "utils/widgets/toast.h"

#include <QtTest>

using namespace keyboardtest;

// The dashboard's pages as a keyboard user walks them in the whole client on the sample
// service: in and out of every menu entry, the menu from top to bottom, the listings pushed
// above the dashboard and Home's return from them.
class TestKeyboardReachPages : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void cleanup() { Toast::cancel(); }

    // Every side-menu entry as a keyboard user meets it: entered by Return and by Right, a move
    // inside, the arrow toward the menu back to the menu, and Escape on the page back to the menu
    // without the back-twice notice, which only Escape on the menu starts. After every step one
    // control is drawn focused and it is in view. A page's own dialog (the payment notice, the
    // go-premium popup) may open on entering; Escape closes it and the page holds the focus.
    void everyEntryInAndOut_data()
    {
        QTest::addColumn<int>("entry");
        QTest::addColumn<int>("enterKey");
        for (int key : {int(Qt::Key_Return), int(Qt::Key_Right)}) {
            for (int i = 0; i < DashboardEntries::kCount; ++i) {
                QTest::newRow(qPrintable(DashboardEntries::all()[size_t(i)].label.trimmed()
                                         + (key == Qt::Key_Return ? QStringLiteral(" by Return")
                                                                   : QStringLiteral(" by Right"))))
                    << i << key;
            }
        }
    }

    void everyEntryInAndOut()
    {
        QFETCH(int, entry);
        QFETCH(int, enterKey);
        Fixture f;
        Dashboard *dashboard = openDashboard(f);
        QVERIFY(dashboard);
        VERIFY_ONE_FOCUS_LOOK(f);

        const int from = dashboard->selectedIndex();
        for (int i = from; i < entry; ++i)
            press(Qt::Key_Down);
        for (int i = from; i > entry; --i)
            press(Qt::Key_Up);
        QTRY_COMPARE(dashboard->selectedIndex(), entry);
        QTRY_COMPARE(f.navigator->top(), dashboard);
        QVERIFY(dashboard->menu()->hasFocus());
        VERIFY_ONE_FOCUS_LOOK(f);
        // Let the page fill in (rows, forms) before the member comes in.
        QTRY_VERIFY_WITH_TIMEOUT(ControlPageFocus::firstFocusableIn(dashboard->page()), 20000);

        const auto enter = [&] {
            press(enterKey);
            QTRY_VERIFY_WITH_TIMEOUT(focusInPage(dashboard) || f.navigator->top() != dashboard, 10000);
            QTRY_VERIFY_WITH_TIMEOUT(requestsAnswered(f), 15000);
            if (f.navigator->top() != dashboard) {
                // The page's own dialog, opened because the member came in.
                QVERIFY(settles(f));
                VERIFY_ONE_FOCUS_LOOK(f);
                press(Qt::Key_Escape);
                QTRY_COMPARE(f.navigator->top(), dashboard);
                QTRY_VERIFY(focusInPage(dashboard) || dashboard->menu()->hasFocus());
                if (!focusInPage(dashboard)) {
                    press(enterKey);
                    QTRY_VERIFY(focusInPage(dashboard));
                }
            }
            QCOMPARE(f.navigator->top(), dashboard);
            VERIFY_ONE_FOCUS_LOOK(f);
        };
        enter();
        if (QTest::currentTestFailed())
            return;
        QVERIFY(!Screenshot::save(f.window.get(), QStringLiteral("keyboard_reach_entry_%1_%2")
                                                      .arg(entry)
                                                      .arg(enterKey == Qt::Key_Return ? "return" : "right"))
                     .isEmpty());

        // A move inside stays inside.
        press(Qt::Key_Down);
        QVERIFY(focusInPage(dashboard) || f.navigator->top() != dashboard);
        QCOMPARE(f.navigator->top(), dashboard);
        VERIFY_ONE_FOCUS_LOOK(f);

        // The arrow toward the menu reaches it from wherever the move left the focus.
        for (int i = 0; i < 12 && !dashboard->menu()->hasFocus(); ++i) {
            press(Qt::Key_Left);
            QCOMPARE(f.navigator->top(), dashboard);
            VERIFY_ONE_FOCUS_LOOK(f);
        }
        QTRY_VERIFY2(dashboard->menu()->hasFocus(), qPrintable(f.focusDescription()));
        QCOMPARE(dashboard->selectedIndex(), entry);
        VERIFY_ONE_FOCUS_LOOK(f);

        // Escape on the page returns to the menu first; only Escape on the menu starts the guard.
        Toast::cancel();
        enter();
        if (QTest::currentTestFailed())
            return;
        press(Qt::Key_Escape);
        QTRY_VERIFY2(dashboard->menu()->hasFocus(), qPrintable(f.focusDescription()));
        QVERIFY(!Toast::current());
        QCOMPARE(f.stack(), QStringList{"Dashboard"});
        VERIFY_ONE_FOCUS_LOOK(f);
        press(Qt::Key_Escape);
        QTRY_VERIFY(Toast::current());
        QCOMPARE(Toast::current()->text(), BackTwiceGuard::toastText(1));
        QCOMPARE(f.stack(), QStringList{"Dashboard"});
        QVERIFY(dashboard->menu()->hasFocus());
        VERIFY_ONE_FOCUS_LOOK(f);
    }

    // Down walks the whole menu from top to bottom: no page's dialog opens on the way, the menu
    // keeps the focus and is the one control drawn focused.
    void menuWalksTopToBottom()
    {
        Fixture f;
        Dashboard *dashboard = openDashboard(f);
        QVERIFY(dashboard);
        press(Qt::Key_Up);
        QTRY_COMPARE(dashboard->selectedIndex(), int(DashboardEntries::kSearch));
        for (int i = 1; i < DashboardEntries::kCount; ++i) {
            press(Qt::Key_Down);
            QTRY_COMPARE(dashboard->selectedIndex(), i);
            // What the page asks for on being built has its time to arrive.
            QTRY_VERIFY_WITH_TIMEOUT(ControlPageFocus::firstFocusableIn(dashboard->page()), 20000);
            QTRY_VERIFY_WITH_TIMEOUT(requestsAnswered(f), 15000);
            QCOMPARE(f.stack(), QStringList{"Dashboard"});
            QVERIFY2(dashboard->menu()->hasFocus(), qPrintable(f.focusDescription()));
            VERIFY_ONE_FOCUS_LOOK(f);
        }
        QCOMPARE(dashboard->selectedIndex(), DashboardEntries::kCount - 1);
    }

    // Back from a row's See More listing, the highlighted tile is the one Return opens, and so
    // is every card the arrows highlight after it.
    void returnAfterSeeMoreOpensTheHighlightedCard_data()
    {
        QTest::addColumn<int>("stepsBack");
        QTest::newRow("the See More tile") << 0;
        QTest::newRow("the card before it") << 1;
        QTest::newRow("three cards back") << 3;
    }

    void returnAfterSeeMoreOpensTheHighlightedCard()
    {
        QFETCH(int, stepsBack);
        Fixture f;
        Dashboard *dashboard = openDashboard(f);
        QVERIFY(dashboard);
        auto *home = qobject_cast<NewHome *>(dashboard->page());
        const HomeMovieDataResponse &data = f.stores->get<MovieProvider>().homeRows().at(0);
        const QList<MovieInfo> cards = data.data.value_or(QList<MovieInfo>());
        QVERIFY(cards.size() > stepsBack + 1);
        const QString title = data.title.value_or(QStringLiteral("null"));

        press(Qt::Key_Right);
        QTRY_COMPARE(home->currentRow(), 1);
        press(Qt::Key_Down);
        press(Qt::Key_Down);
        QTRY_COMPARE(home->currentRow(), 3);
        for (qsizetype i = 0; i + 1 < cards.size(); ++i)
            press(Qt::Key_Right);
        const QString seeMore = title + QStringLiteral("null");
        QCOMPARE(home->selectedKey(), seeMore);

        press(Qt::Key_Return);
        QTRY_COMPARE(f.stack().size(), 2);
        QVERIFY(settles(f));
        press(Qt::Key_Escape);
        QTRY_COMPARE(f.stack(), QStringList{"Dashboard"});
        QVERIFY(settles(f));
        QTRY_COMPARE(home->selectedKey(), seeMore);
        VERIFY_ONE_FOCUS_LOOK(f);

        for (int i = 0; i < stepsBack; ++i)
            press(Qt::Key_Left);
        const MovieInfo &card = cards.at(cards.size() - 1 - stepsBack);
        const QString id = card.id ? QString::number(*card.id) : QStringLiteral("null");
        QTRY_COMPARE(home->selectedKey(), title + id);
        VERIFY_ONE_FOCUS_LOOK(f);

        press(Qt::Key_Return);
        QTRY_COMPARE(f.stack().size(), 2);
        QWidget *opened = f.navigator->top();
        if (stepsBack == 0) {
            QVERIFY2(!qobject_cast<MovieDetail *>(opened) && !qobject_cast<SerieSelection *>(opened),
                     qPrintable(opened->objectName()));
        } else if (auto *movie = qobject_cast<MovieDetail *>(opened)) {
            QCOMPARE(movie->currentId(), id);
        } else if (auto *series = qobject_cast<SerieSelection *>(opened)) {
            QCOMPARE(series->currentId(), id);
        } else {
            QFAIL(qPrintable(QStringLiteral("opened %1").arg(opened->objectName())));
        }
        QVERIFY(settles(f));
        VERIFY_ONE_FOCUS_LOOK(f);
    }

    // A See More round trip and the listing opened again from Home: Return there opens the card
    // the listing draws highlighted (Right, Down, Down, Right to the See More tile, Return,
    // Escape, Return, Return).
    void returnInTheListingOpenedAgainOpensItsHighlightedCard()
    {
        Fixture f;
        Dashboard *dashboard = openDashboard(f);
        QVERIFY(dashboard);
        auto *home = qobject_cast<NewHome *>(dashboard->page());
        const qsizetype cards = f.stores->get<MovieProvider>().homeRows().at(0).data.value_or(QList<MovieInfo>()).size();
        press(Qt::Key_Right);
        QTRY_COMPARE(home->currentRow(), 1);
        press(Qt::Key_Down);
        press(Qt::Key_Down);
        QTRY_COMPARE(home->currentRow(), 3);
        for (qsizetype i = 0; i + 1 < cards; ++i)
            press(Qt::Key_Right);
        press(Qt::Key_Return);
        QTRY_COMPARE(f.stack().size(), 2);
        QVERIFY(settles(f));
        press(Qt::Key_Escape);
        QTRY_COMPARE(f.stack(), QStringList{"Dashboard"});
        QVERIFY(settles(f));
        VERIFY_ONE_FOCUS_LOOK(f);

        press(Qt::Key_Return);
        QTRY_COMPARE(f.stack().size(), 2);
        auto *listing = qobject_cast<PosterRowBrowser *>(f.navigator->top());
        QVERIFY2(listing, qPrintable(f.navigator->top()->objectName()));
        QTRY_VERIFY_WITH_TIMEOUT(listing->rowCount() > 0, 20000);
        QVERIFY(settles(f));
        VERIFY_ONE_FOCUS_LOOK(f);
        const QList<QWidget *> drawn = FocusProbe::drawnFocused(listing);
        QCOMPARE(drawn.size(), 1);
        auto *strip = qobject_cast<RowStrip *>(drawn.first());
        if (!strip) {
            // The back button is what the listing shows focused: Return goes back.
            QCOMPARE(drawn.first(), static_cast<QWidget *>(listing->header()->backButton()));
            // No card beside it is drawn selected.
            for (RowStrip *s : listing->findChildren<RowStrip *>())
                QCOMPARE(s->selectedColumn(), -1);
            press(Qt::Key_Return);
            QTRY_COMPARE(f.stack(), QStringList{"Dashboard"});
            return;
        }
        const QString shown = strip->keys().value(strip->selectedColumn());
        QVERIFY(!shown.isEmpty());

        press(Qt::Key_Return);
        QTRY_COMPARE(f.stack().size(), 3);
        QWidget *opened = f.navigator->top();
        QString id;
        if (auto *movie = qobject_cast<MovieDetail *>(opened))
            id = movie->currentId();
        else if (auto *series = qobject_cast<SerieSelection *>(opened))
            id = series->currentId();
        QVERIFY2(!id.isEmpty(), qPrintable(opened->objectName()));
        QCOMPARE(shown.section(QLatin1Char(':'), -1), id);
    }

    // A listing pushed above the dashboard (a row's See More, a genre's, a tag's or a
    // collection's titles): from its back button the first Down lands on the first row with its
    // first card drawn highlighted, the only highlight of the page.
    void firstDownFromAListingsBackButton_data()
    {
        QTest::addColumn<int>("entry"); // the menu entry whose first chip opens it; Home: See More
        QTest::newRow("see more") << int(DashboardEntries::kHome);
        QTest::newRow("genre") << 10;
        QTest::newRow("tag") << 11;
        QTest::newRow("collection") << 12;
    }

    void firstDownFromAListingsBackButton()
    {
        QFETCH(int, entry);
        Fixture f;
        Dashboard *dashboard = openDashboard(f);
        QVERIFY(dashboard);
        if (entry == DashboardEntries::kHome) {
            auto *home = qobject_cast<NewHome *>(dashboard->page());
            const qsizetype cards = f.stores->get<MovieProvider>().homeRows().at(0).data.value_or(QList<MovieInfo>()).size();
            press(Qt::Key_Right);
            QTRY_COMPARE(home->currentRow(), 1);
            press(Qt::Key_Down);
            press(Qt::Key_Down);
            QTRY_COMPARE(home->currentRow(), 3);
            for (qsizetype i = 0; i + 1 < cards; ++i)
                press(Qt::Key_Right);
        } else {
            for (int i = dashboard->selectedIndex(); i < entry; ++i)
                press(Qt::Key_Down);
            QTRY_COMPARE(dashboard->selectedIndex(), entry);
            QTRY_VERIFY_WITH_TIMEOUT(dashboard->page()->findChild<ChipWidget *>(), 20000);
            press(Qt::Key_Return);
            QTRY_VERIFY(qobject_cast<ChipWidget *>(QApplication::focusWidget()));
        }
        press(Qt::Key_Return);
        QTRY_COMPARE(f.stack().size(), 2);
        auto *listing = qobject_cast<PosterRowBrowser *>(f.navigator->top());
        QVERIFY2(listing, qPrintable(f.navigator->top()->objectName()));
        QTRY_VERIFY_WITH_TIMEOUT(listing->rowCount() > 0 && listing->row(0)
                                     && listing->row(0)->findChild<RowStrip *>()
                                     && listing->row(0)->findChild<RowStrip *>()->count() > 0,
                                 20000);
        QVERIFY(settles(f));
        QVERIFY(listing->header());
        RemoteFocusContainer *back = listing->header()->backButton();
        for (int i = 0; i < 4 && !back->hasFocus(); ++i)
            press(Qt::Key_Up);
        // Up may pass the back button for the stop above it; Down comes back.
        if (RemoteFocusContainer *stop = listing->header()->topFocusStop(); stop && stop->hasFocus())
            press(Qt::Key_Down);
        QTRY_VERIFY2(back->hasFocus(), qPrintable(f.focusDescription()));
        VERIFY_ONE_FOCUS_LOOK(f);

        press(Qt::Key_Down);
        QTRY_VERIFY2(listing->row(0)->hasFocus(), qPrintable(f.focusDescription()));
        RowStrip *strip = listing->row(0)->findChild<RowStrip *>();
        QTRY_COMPARE(strip->selectedColumn(), 0);
        VERIFY_ONE_FOCUS_LOOK(f);
        QCOMPARE(FocusProbe::drawnFocused(listing), QList<QWidget *>{strip});
        QVERIFY(Screenshot::save(f.window.get(), QStringLiteral("keyboard_reach_listing_first_down_%1").arg(entry)).size() > 0);
    }
};

TAVLION_TEST_MAIN(TestKeyboardReachPages)
#include "tst_keyboard_reach_pages.moc"
