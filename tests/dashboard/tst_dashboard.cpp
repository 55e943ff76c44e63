#include "test_main.h"

#include "dashboard_fixture.h"
#include "screenshot.h"

#include "model/json_reader.h"
#include "screens/dashboard/sidebar_controller.h"
#include "screens/live_tv/new_live_tv_dashboard.h"
#include "screens/movie/movies.h"
#include "screens/payment_form/select_package.h"
#include "screens/setting/setting_widget.h"
#include "utils/dialogs.h"
#include "utils/widgets/app_dialog.h"

#include <QAbstractButton>
#include <QKeyEvent>
#include <QPointer>
#include <QScrollArea>
#include <QtTest>

// The dashboard's side menu: entries and looks, its key handling, the page it shows, the
// go-premium check and the menu's scrolling.
class TestDashboard : public QObject
{
    Q_OBJECT

    static QString classOf(const QWidget *page)
    {
        return page ? QString::fromLatin1(page->metaObject()->className()) : QString();
    }

private Q_SLOTS:
    void freshDashboard_data()
    {
        QTest::addColumn<QSize>("size");
        QTest::newRow("900x600") << QSize(900, 600);
        QTest::newRow("1280x720") << QSize(1280, 720);
    }

    void freshDashboard()
    {
        QFETCH(QSize, size);
        DashboardFixture f(size);
        Dashboard *d = f.dashboard;

        QCOMPARE(f.menu()->labels(),
                 (QStringList{"Search", "Home", "Movies", "Series", "Live TV", "Bookmark",
                              "Recent ", "Buy VIP", "Profile", "Setting", "Genre", "Tags",
                              "Collections", "Contact"}));
        QCOMPARE(d->selectedIndex(), 1);
        QCOMPARE(d->sidebarController().selectedIndex(), 1);
        QCOMPARE(classOf(d->page()), QStringLiteral("NewHome"));
        QCOMPARE(d->page()->parentWidget()->objectName(), QStringLiteral("pageArea"));
        QCOMPARE(f.provider().scaffoldKey(), d);

        // Selected with the dash, and drawn focused (indented) as the menu holds the focus.
        for (int i = 0; i < DashboardEntries::kCount; ++i) {
            SideMenuEntry *entry = f.menu()->entry(i);
            QCOMPARE(entry->isSelected(), i == 1);
            QTRY_COMPARE(entry->isIndented(), i == 1);
        }
        QTRY_VERIFY(d->menuFocused());
        SideMenuEntry *home = f.menu()->entry(1);
        QCOMPARE(home->iconSize(), 20);
        QCOMPARE(home->labelPixelSize(), 16);
        QCOMPARE(home->iconColor(), QColor(Qt::white));
        QCOMPARE(f.menu()->entry(2)->iconSize(), 18);
        QCOMPARE(qRound(f.menu()->entry(2)->labelColor().alphaF() * 100), 50);
        QCOMPARE(qRound(f.menu()->entry(4)->iconColor().alphaF() * 100), 40);
        QCOMPARE(qRound(f.menu()->entry(5)->iconColor().alphaF() * 100), 70);
        QCOMPARE(f.menu()->width(), SideMenu::kWidth);
        QCOMPARE(f.menu()->mapTo(d, QPoint(0, 0)).x(), 8);

        // The side menu asks for the focus when it is first shown.
        QTRY_VERIFY(f.menuHasFocus());
        QCOMPARE(focusName(f.provider().focusType()), "SLIDER");
        QCOMPARE(focusName(f.provider().focusEnterType()), "SLIDER");

        QTRY_VERIFY_WITH_TIMEOUT(!f.menu()->isSlidingIn(), 5000);
        QVERIFY(!Screenshot::save(f.window.get(),
                                  QStringLiteral("dashboard_fresh_%1x%2")
                                      .arg(size.width())
                                      .arg(size.height()))
                     .isEmpty());
    }

    void focusedLookIndentsTheSelectedEntry()
    {
        DashboardFixture f;
        QTRY_VERIFY(f.menuHasFocus());
        QTRY_VERIFY_WITH_TIMEOUT(!f.menu()->isSlidingIn(), 5000);
        f.press(Qt::Key_Left);
        QVERIFY(f.dashboard->menuFocused());
        QVERIFY(f.menu()->entry(1)->isIndented());
        f.moveTo(7);
        // "Buy VIP" is never indented.
        QVERIFY(f.dashboard->menuFocused());
        QVERIFY(f.menu()->entry(7)->isSelected());
        QVERIFY(!f.menu()->entry(7)->isIndented());
        QVERIFY(!Screenshot::save(f.window.get(), QStringLiteral("dashboard_menu_on_buy_vip"))
                     .isEmpty());
        f.moveTo(8);
        QVERIFY(f.menu()->entry(8)->isIndented());
        QVERIFY(!f.menu()->entry(7)->isSelected());
        QVERIFY(!Screenshot::save(f.window.get(), QStringLiteral("dashboard_menu_focused_profile"))
                     .isEmpty());
    }

    // Key sequences on the side menu, from `start` (reached with the arrow keys first) with
    // leftIndex preset to 3: the entry, the focus values once the page has acted, the go-premium
    // calls the sequence made, the menu's look and where the keyboard focus is.
    void keySequences_data()
    {
        QTest::addColumn<int>("start");
        QTest::addColumn<bool>("premium");
        QTest::addColumn<QString>("keys");
        QTest::addColumn<int>("selected");
        QTest::addColumn<QString>("focusType");
        QTest::addColumn<QString>("focusEnterType");
        QTest::addColumn<int>("leftIndex");
        QTest::addColumn<int>("popups");
        QTest::addColumn<bool>("menuFocused");
        QTest::addColumn<bool>("menuHasFocus");
        QTest::addColumn<QString>("page");

        QTest::newRow("down moves and resets leftIndex")
            << 1 << false << "Down" << 2 << "SLIDER" << "SLIDER" << 0 << 0 << true << true
            << "Movies";
        QTest::newRow("down on the last entry keeps it and resets leftIndex")
            << 13 << false << "Down" << 13 << "SLIDER" << "SLIDER" << 0 << 0 << true << true
            << "ContactUs";
        QTest::newRow("up on the first entry keeps it and leftIndex")
            << 0 << false << "Up" << 0 << "SLIDER" << "SLIDER" << 3 << 0 << true << true
            << "WindowSearch";
        QTest::newRow("up moves and keeps leftIndex")
            << 3 << false << "Up" << 2 << "SLIDER" << "SLIDER" << 3 << 0 << true << true
            << "Movies";
        // Walking the menu opens no page's dialog: the go-premium notice waits for the member
        // to enter Live TV.
        QTest::newRow("down onto live without premium does not ask")
            << 3 << false << "Down" << 4 << "SLIDER" << "SLIDER" << 0 << 0 << true << true
            << "NewLiveTvDashboard";
        QTest::newRow("down onto live with premium does not ask")
            << 3 << true << "Down" << 4 << "SLIDER" << "SLIDER" << 0 << 0 << true << true
            << "NewLiveTvDashboard";
        QTest::newRow("up onto live does not ask")
            << 5 << false << "Up" << 4 << "SLIDER" << "SLIDER" << 3 << 0 << true << true
            << "NewLiveTvDashboard";
        QTest::newRow("down onto movies and series does not ask")
            << 1 << false << "Down Down" << 3 << "SLIDER" << "SLIDER" << 0 << 0 << true << true
            << "NewSeries";
        QTest::newRow("down past live does not ask")
            << 3 << false << "Down Down Up Down" << 5 << "SLIDER" << "SLIDER" << 0 << 0 << true
            << true << "Bookmarks";
        QTest::newRow("right into live without premium asks")
            << 4 << false << "Right" << 4 << "UI" << "SLIDER" << 3 << 1 << true << true
            << "NewLiveTvDashboard";
        // Enter is Select on the menu too.
        QTest::newRow("enter on a control page hands the focus over")
            << 10 << false << "Enter" << 10 << "UI" << "IDLE" << 3 << 0 << false << false
            << "NewGenerList";
        QTest::newRow("enter on search hands the focus to the query field")
            << 0 << false << "Enter" << 0 << "IDLE" << "IDLE" << 3 << 0 << false << false
            << "WindowSearch";
        QTest::newRow("left only shows the focused look")
            << 1 << false << "Left" << 1 << "SLIDER" << "SLIDER" << 3 << 0 << true << true
            << "NewHome";
        QTest::newRow("other keys take the menu's focus too")
            << 1 << false << "A" << 1 << "SLIDER" << "SLIDER" << 3 << 0 << true << true
            << "NewHome";
        // A row page without rows takes nothing: UI waits for its first rows.
        QTest::newRow("right on a row page")
            << 2 << false << "Right" << 2 << "UI" << "SLIDER" << 3 << 0 << true << true
            << "Movies";
        QTest::newRow("right on search hands the focus to the query field")
            << 0 << false << "Right" << 0 << "IDLE" << "IDLE" << 3 << 0 << false << false
            << "WindowSearch";
        // Right enters the page: a form that takes no focus on Right gets it on its first control.
        QTest::newRow("right on buy vip hands the focus to the form")
            << 7 << false << "Right" << 7 << "UI" << "SLIDER" << 3 << 0 << false << false
            << "SelectPackage";
        QTest::newRow("right then left from the empty query field goes back to the menu")
            << 0 << false << "Right Left" << 0 << "IDLE" << "IDLE" << 3 << 0 << true << true
            << "WindowSearch";
        QTest::newRow("select on search hands the focus to the query field")
            << 0 << false << "Select" << 0 << "IDLE" << "IDLE" << 3 << 0 << false << false
            << "WindowSearch";
        QTest::newRow("select on a control page hands the focus over")
            << 10 << false << "Select" << 10 << "UI" << "IDLE" << 3 << 0 << false << false
            << "NewGenerList";
        QTest::newRow("right on a control page leaves the focus on the menu")
            << 10 << false << "Right" << 10 << "UI" << "SLIDER" << 3 << 0 << true << true
            << "NewGenerList";
        QTest::newRow("right on the profile page hands the focus over")
            << 8 << false << "Right" << 8 << "IDLE" << "IDLE" << 3 << 0 << false << false
            << "ProfileScreen";
    }

    void keySequences()
    {
        QFETCH(int, start);
        QFETCH(bool, premium);
        QFETCH(QString, keys);
        QFETCH(int, selected);
        QFETCH(QString, focusType);
        QFETCH(QString, focusEnterType);
        QFETCH(int, leftIndex);
        QFETCH(int, popups);
        QFETCH(bool, menuFocused);
        QFETCH(bool, menuHasFocus);
        QFETCH(QString, page);

        DashboardFixture f;
        f.premium = premium;
        QTRY_VERIFY(f.menuHasFocus());
        f.moveTo(start);
        QCOMPARE(f.dashboard->selectedIndex(), start);
        f.popupCalls = 0;
        f.provider().updateFocus(FocusSelectType::SLIDER, 3);
        QCOMPARE(f.provider().leftIndex(), 3);

        for (int key : keysOf(keys))
            f.press(key);

        QCOMPARE(f.dashboard->selectedIndex(), selected);
        QCOMPARE(f.dashboard->sidebarController().selectedIndex(), selected);
        QCOMPARE(f.popupCalls, popups);
        QCOMPARE(f.dashboard->menuFocused(), menuFocused);
        QCOMPARE(classOf(f.dashboard->page()), page);
        QTRY_COMPARE(QString::fromLatin1(focusName(f.provider().focusType())), focusType);
        QTRY_COMPARE(QString::fromLatin1(focusName(f.provider().focusEnterType())),
                     focusEnterType);
        QCOMPARE(f.provider().leftIndex(), leftIndex);
        QTRY_COMPARE(f.menuHasFocus(), menuHasFocus);
        // The values settle: nothing changes once the frame has passed.
        QTest::qWait(50);
        QCOMPARE(QString::fromLatin1(focusName(f.provider().focusType())), focusType);
        QCOMPARE(f.menuHasFocus(), menuHasFocus);
        for (int i = 0; i < DashboardEntries::kCount; ++i)
            QCOMPARE(f.menu()->entry(i)->isSelected(), i == selected);
    }

    // Enter and Select on each entry end the same way: the same page, the same focus values and
    // the same control holding the keyboard focus (the menu or one inside the page).
    void enterActsAsSelectOnEveryEntry_data()
    {
        QTest::addColumn<int>("entry");
        for (int i = 0; i < DashboardEntries::kCount; ++i)
            QTest::newRow(qPrintable(QString::number(i))) << i;
    }

    void enterActsAsSelectOnEveryEntry()
    {
        QFETCH(int, entry);
        QStringList outcomes;
        for (int key : {int(Qt::Key_Select), int(Qt::Key_Return), int(Qt::Key_Enter)}) {
            DashboardFixture f;
            f.premium = true;
            QTRY_VERIFY(f.menuHasFocus());
            f.moveTo(entry);
            f.press(key);
            // Let the hand-over and the navigator's focus rule settle.
            QTRY_VERIFY(QApplication::focusWidget());
            QTest::qWait(60);
            QWidget *focused = QApplication::focusWidget();
            QVERIFY(focused);
            QVERIFY(f.dashboard->isAncestorOf(focused));
            const QString where = focused == f.menu()
                ? QStringLiteral("menu")
                : QStringLiteral("page:") + focused->metaObject()->className() + '/'
                    + focused->objectName();
            outcomes << classOf(f.dashboard->page()) + ' ' + focusName(f.provider().focusType())
                    + ' ' + focusName(f.provider().focusEnterType()) + ' ' + where;
        }
        QCOMPARE(outcomes.at(1), outcomes.at(0));
        QCOMPARE(outcomes.at(2), outcomes.at(0));
        // Select no longer leaves the side menu looking focused.
        QVERIFY(!outcomes.at(0).contains("SLIDER SLIDER"));
    }

    // Right on a page that takes no focus: the focused look goes with the press while the menu
    // keeps the keyboard; the release shows the look again, since the menu still holds the focus,
    // and the next press there sets SLIDER again.
    void rightOnAPageThatTakesNoFocus_data()
    {
        QTest::addColumn<int>("entry");
        // Buy VIP takes the focus on Right now (its form has controls); a listing without rows does not.
        QTest::newRow("movies without rows") << 2;
    }

    void rightOnAPageThatTakesNoFocus()
    {
        QFETCH(int, entry);
        DashboardFixture f;
        QTRY_VERIFY(f.menuHasFocus());
        f.moveTo(entry);
        QVERIFY(f.dashboard->menuFocused());

        QTest::keyPress(f.menu(), Qt::Key_Right);
        QVERIFY(!f.dashboard->menuFocused());
        QCOMPARE(focusName(f.provider().focusType()), "UI");
        QTest::qWait(50);
        QVERIFY(f.menuHasFocus());
        QCOMPARE(focusName(f.provider().focusType()), "UI");
        QTest::keyRelease(f.menu(), Qt::Key_Right);
        QVERIFY(f.dashboard->menuFocused());
        QCOMPARE(focusName(f.provider().focusType()), "UI");

        f.press(Qt::Key_Left);
        QCOMPARE(focusName(f.provider().focusType()), "SLIDER");
        QCOMPARE(focusName(f.provider().focusEnterType()), "SLIDER");
    }

    // A click on an entry: the page changes, focusType and focusEnterType become UI, and the
    // browsing entries ask for the go-premium notice when the member has no premium days.
    void tapOnEntry_data()
    {
        QTest::addColumn<int>("entry");
        QTest::addColumn<bool>("premium");
        QTest::addColumn<int>("popups");
        for (int i = 0; i < DashboardEntries::kCount; ++i) {
            const bool asks = i >= 1 && i <= 4;
            QTest::addRow("entry %d without premium", i) << i << false << (asks ? 1 : 0);
        }
        QTest::newRow("home with premium") << 1 << true << 0;
        QTest::newRow("live with premium") << 4 << true << 0;
    }

    void tapOnEntry()
    {
        QFETCH(int, entry);
        QFETCH(bool, premium);
        QFETCH(int, popups);

        // Small enough that the menu scrolls: the click must still reach the lower entries.
        DashboardFixture f(QSize(900, 600));
        f.premium = premium;
        QTRY_VERIFY(f.menuHasFocus());
        f.press(Qt::Key_Left); // focused look on
        QVERIFY(f.dashboard->menuFocused());

        QList<QString> seen;
        QObject probe;
        QObject::connect(&f.provider(), &Store::changed, &probe, [&] {
            seen << QString::fromLatin1(focusName(f.provider().focusType())) + "/"
                    + focusName(f.provider().focusEnterType());
        });
        SideMenuEntry *target = f.menu()->entry(entry);
        f.menu()->scrollArea()->ensureWidgetVisible(target, 0, 0);
        QTest::mouseClick(target, Qt::LeftButton, Qt::NoModifier, target->rect().center());

        QCOMPARE(f.dashboard->selectedIndex(), entry);
        QVERIFY(target->isSelected());
        QVERIFY(!f.dashboard->menuFocused());
        QVERIFY(!target->isIndented());
        QCOMPARE(f.popupCalls, popups);
        QVERIFY(seen.size() >= 2);
        QCOMPARE(seen.mid(0, 2), (QList<QString>{"UI/SLIDER", "UI/UI"}));
    }

    // Switching entries destroys the page shown; showing an entry again builds it afresh; a tap
    // on the entry already shown keeps its page.
    void switchDestroysThePreviousPage()
    {
        DashboardFixture f;
        QTRY_VERIFY(f.menuHasFocus());
        QPointer<QWidget> home = f.dashboard->page();
        QVERIFY(home);

        f.press(Qt::Key_Down);
        QVERIFY(!home); // gone at once, not at some later turn of the event loop
        QPointer<QWidget> movies = f.dashboard->page();
        QCOMPARE(classOf(movies), QStringLiteral("Movies"));
        QCOMPARE(f.dashboard->findChildren<Movies *>().size(), 1);

        f.press(Qt::Key_Up);
        QVERIFY(!movies);
        QPointer<QWidget> homeAgain = f.dashboard->page();
        QCOMPARE(classOf(homeAgain), QStringLiteral("NewHome"));
        QCOMPARE(f.dashboard->findChildren<QWidget *>(QStringLiteral("NewHome")).size(), 1);

        f.dashboard->tapEntry(1);
        QVERIFY(homeAgain);
        QCOMPARE(f.dashboard->page(), homeAgain.data());
    }

    // A held Down steps one entry per repeat, each step with a page of its own.
    void heldDownStepsThroughTheEntries()
    {
        DashboardFixture f;
        QTRY_VERIFY(f.menuHasFocus());
        QStringList pages;
        QList<QPointer<QWidget>> previous;
        for (int i = 0; i < 14; ++i) {
            previous << f.dashboard->page();
            QKeyEvent repeat(QEvent::KeyPress, Qt::Key_Down, Qt::NoModifier, QString(), i > 0);
            QApplication::sendEvent(f.menu(), &repeat);
            pages << classOf(f.dashboard->page());
        }
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_Down, Qt::NoModifier);
        QApplication::sendEvent(f.menu(), &release);

        QCOMPARE(pages, (QStringList{"Movies", "NewSeries", "NewLiveTvDashboard", "Bookmarks",
                                     "RecentHistory", "SelectPackage", "ProfileScreen",
                                     "SettingWidget", "NewGenerList", "NewTagsList",
                                     "NewCollectionsList", "ContactUs", "ContactUs",
                                     "ContactUs"}));
        // Every replaced page is gone; the last one stayed through the repeats on the last entry.
        for (int i = 0; i < 12; ++i)
            QVERIFY2(!previous.at(i), qPrintable(QString::number(i)));
        // Passing Live TV asks for nothing: the notice waits for the member to enter the page.
        QCOMPARE(f.popupCalls, 0);
        QCOMPARE(f.dashboard->selectedIndex(), 13);
        QCOMPARE(f.dashboard->pageIndex(), 13);
    }

    void pagesAreBuiltAsTheMenuShowsThem()
    {
        DashboardFixture f;
        f.moveTo(4);
        auto *live = qobject_cast<NewLiveTvDashboard *>(f.dashboard->page());
        QVERIFY(live);
        QVERIFY(!live->isFromHome());
        f.moveTo(7);
        auto *payment = qobject_cast<SelectPackage *>(f.dashboard->page());
        QVERIFY(payment);
        QVERIFY(!payment->showHeader());
        f.moveTo(9);
        auto *setting = qobject_cast<SettingWidget *>(f.dashboard->page());
        QVERIFY(setting);
        QVERIFY(!setting->flag());
    }

    // Down onto "Recent " and below scrolls the menu to its bottom, Up onto it and above to its
    // top; in a window too low for all fourteen entries.
    void menuScroll_data()
    {
        QTest::addColumn<int>("start");
        QTest::addColumn<QString>("keys");
        QTest::addColumn<bool>("atBottom");
        QTest::newRow("down to bookmark stays at the top") << 1 << "Down Down Down Down" << false;
        QTest::newRow("down from bookmark to recent scrolls down") << 5 << "Down" << true;
        QTest::newRow("down below recent stays at the bottom") << 5 << "Down Down Down" << true;
        QTest::newRow("up from buy vip to recent scrolls up") << 7 << "Up" << false;
        QTest::newRow("up on the first entry stays at the top") << 0 << "Up" << false;
        QTest::newRow("down on the last entry stays at the bottom") << 13 << "Down" << true;
    }

    void menuScroll()
    {
        QFETCH(int, start);
        QFETCH(QString, keys);
        QFETCH(bool, atBottom);

        DashboardFixture f(QSize(900, 420));
        QTRY_VERIFY(f.menuHasFocus());
        QVERIFY(f.menu()->scrollMaximum() > 100);
        f.moveTo(start);
        QTRY_VERIFY(!f.menu()->isScrolling());

        for (int key : keysOf(keys))
            f.press(key);
        const int expected = atBottom ? f.menu()->scrollMaximum() : 0;
        QTRY_COMPARE(f.menu()->scrollValue(), expected);
        QTRY_VERIFY(!f.menu()->isScrolling());
        QCOMPARE(f.menu()->scrollValue(), expected);
        // The selected entry is in view either way.
        SideMenuEntry *entry = f.menu()->entry(f.dashboard->selectedIndex());
        const QRect inView(entry->mapTo(f.menu(), QPoint(0, 0)), entry->size());
        QVERIFY(f.menu()->rect().contains(inView));
    }

    // The go-premium notice as the member sees it: the dialog opens above the dashboard, keeps
    // the keyboard while the account state changes beneath it, and hands it back to the menu.
    void goPremiumDialogKeepsTheKeyboard()
    {
        DashboardFixture f;
        f.dashboard->setSubscriptionPopup([&f](QWidget *context) {
            ++f.popupCalls;
            showToPaymentDialog(context, QStringLiteral("Your premium has ended."));
        });
        QTRY_VERIFY(f.menuHasFocus());
        QTRY_VERIFY_WITH_TIMEOUT(!f.menu()->isSlidingIn(), 5000);
        f.moveTo(4);
        QCOMPARE(f.popupCalls, 0);
        // Entering Live TV asks.
        f.press(Qt::Key_Right);
        QCOMPARE(f.popupCalls, 1);
        QCOMPARE(f.navigator->top()->objectName(), QStringLiteral("toPaymentDialog"));
        auto *premium = f.navigator->top()->findChild<QAbstractButton *>("premiumButton");
        QVERIFY(premium);
        QTRY_VERIFY(premium->hasFocus());

        f.provider().updateFocus(FocusSelectType::SLIDER);
        QVERIFY(premium->hasFocus());
        QVERIFY(!Screenshot::save(f.window.get(), QStringLiteral("dashboard_go_premium"))
                     .isEmpty());

        auto *dialog = qobject_cast<AppDialog *>(f.navigator->top());
        QVERIFY(dialog);
        f.navigator->remove(dialog);
        QTRY_VERIFY(f.menuHasFocus());
        QCOMPARE(f.dashboard->selectedIndex(), 4);
    }

    void premiumDays_data()
    {
        QTest::addColumn<QByteArray>("profile");
        QTest::addColumn<bool>("premium");
        QTest::newRow("no profile") << QByteArray() << false;
        QTest::newRow("premium_life absent") << QByteArray(R"({"id":1})") << false;
        QTest::newRow("premium_life null") << QByteArray(R"({"id":1,"premium_life":null})")
                                           << false;
        QTest::newRow("premium_life 0") << QByteArray(R"({"id":1,"premium_life":0})") << false;
        QTest::newRow("premium_life 0.0") << QByteArray(R"({"id":1,"premium_life":0.0})")
                                          << false;
        QTest::newRow("premium_life 1") << QByteArray(R"({"id":1,"premium_life":1})") << true;
        QTest::newRow("premium_life 12.5") << QByteArray(R"({"id":1,"premium_life":12.5})")
                                           << true;
    }

    void premiumDays()
    {
        QFETCH(QByteArray, profile);
        QFETCH(bool, premium);
        std::optional<ProfileData> data;
        if (!profile.isEmpty())
            data = JsonDocument::decode<ProfileData>(profile, "profile");
        QCOMPARE(hasPremiumDays(data), premium);
    }

    void defaultPremiumCheckReadsTheProfile()
    {
        // A fresh account state has no profile yet: no premium days, so the notice is asked for.
        AppStores stores{AppConfig{}};
        Dashboard dashboard(stores);
        int calls = 0;
        dashboard.setSubscriptionPopup([&](QWidget *context) {
            QCOMPARE(context, &dashboard);
            ++calls;
        });
        dashboard.tapEntry(2);
        QCOMPARE(calls, 1);
        dashboard.tapEntry(5);
        QCOMPARE(calls, 1);
    }
};

TAVLION_TEST_MAIN(TestDashboard)
#include "tst_dashboard.moc"
