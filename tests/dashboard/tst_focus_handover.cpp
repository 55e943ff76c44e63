#include "test_main.h"

#include "dashboard_fixture.h"
#include "row_test_page.h"
#include "screenshot.h"

#include "screens/focus_handover.h"

#include <QPointer>
#include <QtTest>

// The keyboard-focus hand-over between the side menu and the dashboard's pages, driven with real
// keys. "Bookmark" and "Live TV" show pages of card rows built on the shared row hand-over (the
// plain pages have no rows yet); the control and profile pages are the plain ones.
class TestFocusHandover : public QObject
{
    Q_OBJECT

    static constexpr int kRows = 5;
    static constexpr int kCards = 6;

    static Dashboard::PageBuilder rowPages()
    {
        return [](AppStores &stores, int index) -> QWidget * {
            if (index == 5)
                return new RowTestPage(stores, kRows, kCards);
            if (index == DashboardEntries::kHome) {
                // As the home page numbers its sections: from 1.
                RowPageFocus::Options options;
                options.clearOnSlider = true;
                options.firstRowNumber = 1;
                return new RowTestPage(stores, kRows, kCards, options);
            }
            if (index == DashboardEntries::kLiveTv) {
                RowPageFocus::Options options;
                options.clearOnSlider = true;
                return new RowTestPage(stores, kRows, kCards, options);
            }
            return DashboardEntries::buildPage(stores, index);
        };
    }

    static QString focusedName()
    {
        QWidget *focus = QApplication::focusWidget();
        return focus ? focus->objectName() : QStringLiteral("<none>");
    }

    static QString type(FocusSelectType t) { return QString::fromLatin1(focusName(t)); }

private Q_SLOTS:
    // From the side menu on "Bookmark": who holds the focus once everything has settled, what the
    // page highlights and remembers, and the hand-over values.
    void rowPage_data()
    {
        QTest::addColumn<QString>("keys");
        QTest::addColumn<QString>("focused");
        QTest::addColumn<QString>("selection");
        QTest::addColumn<QString>("remembered");
        QTest::addColumn<QString>("focusType");
        QTest::addColumn<QString>("focusEnterType");
        QTest::addColumn<int>("leftIndex");
        QTest::addColumn<bool>("samePage");

        QTest::newRow("right takes the first row")
            << "Right" << "row0" << "r0c0" << "" << "IDLE" << "SLIDER" << 0 << true;
        QTest::newRow("select takes the first row")
            << "Select" << "row0" << "r0c0" << "" << "IDLE" << "ONLYENTER" << 0 << true;
        QTest::newRow("enter takes the first row like select")
            << "Enter" << "row0" << "r0c0" << "" << "IDLE" << "ONLYENTER" << 0 << true;
        QTest::newRow("rows and cards move inside the page")
            << "Right Down Down Right Right" << "row2" << "r2c2" << "" << "IDLE" << "SLIDER" << 0
            << true;
        QTest::newRow("left inside a row moves the card")
            << "Right Down Right Right Left" << "row1" << "r1c1" << "" << "IDLE" << "SLIDER" << 0
            << true;
        QTest::newRow("left at column 0 hands the focus back with the row")
            << "Right Down Down Down Left" << "sideMenu" << "" << "r3c0" << "SLIDER" << "SLIDER"
            << 3 << true;
        QTest::newRow("left back to column 0 and once more hands back")
            << "Right Down Right Left Left" << "sideMenu" << "" << "r1c0" << "SLIDER" << "SLIDER"
            << 1 << true;
        QTest::newRow("right restores the same row and card")
            << "Right Down Down Down Left Right" << "row3" << "r3c0" << "r3c0" << "IDLE"
            << "SLIDER" << 3 << true;
        QTest::newRow("select restores the same row and card")
            << "Right Down Down Left Select" << "row2" << "r2c0" << "r2c0" << "IDLE"
            << "ONLYENTER" << 2 << true;
        QTest::newRow("left on the menu keeps what the page remembers")
            << "Right Down Left Left Right" << "row1" << "r1c0" << "r1c0" << "IDLE" << "SLIDER"
            << 1 << true;
        // Tab enters the page as Right does and then goes round its rows, never onto the menu
        // (which the arrows and Escape reach, handing the focus over); Shift+Tab on the menu stays.
        QTest::newRow("tab takes the first row like right")
            << "Tab" << "row0" << "r0c0" << "" << "IDLE" << "SLIDER" << 0 << true;
        QTest::newRow("tab moves down the rows")
            << "Right Tab Tab" << "row2" << "r2c0" << "" << "IDLE" << "SLIDER" << 0 << true;
        QTest::newRow("tab on the last row goes round to the first")
            << "Right Tab Tab Tab Tab Tab" << "row0" << "r0c0" << "" << "IDLE" << "SLIDER" << 0 << true;
        QTest::newRow("shift tab on the first row goes round to the last")
            << "Right Backtab" << "row4" << "r4c0" << "" << "IDLE" << "SLIDER" << 0 << true;
        QTest::newRow("shift tab on the menu stays")
            << "Backtab" << "sideMenu" << "" << "" << "SLIDER" << "SLIDER" << 0 << true;
        QTest::newRow("down and up on the menu make a new page")
            << "Right Down Down Down Left Down Up Right" << "row0" << "r0c0" << "" << "IDLE"
            << "SLIDER" << 0 << false;
    }

    void rowPage()
    {
        QFETCH(QString, keys);
        QFETCH(QString, focused);
        QFETCH(QString, selection);
        QFETCH(QString, remembered);
        QFETCH(QString, focusType);
        QFETCH(QString, focusEnterType);
        QFETCH(int, leftIndex);
        QFETCH(bool, samePage);

        DashboardFixture f(QSize(900, 600), rowPages());
        QTRY_VERIFY(f.menuHasFocus());
        f.moveTo(5);
        QPointer<QWidget> start = f.dashboard->page();
        QCOMPARE(start->objectName(), QStringLiteral("RowTestPage"));

        for (int key : keysOf(keys)) {
            f.press(key);
            // A person is slower than a frame: the page acts on each value before the next key.
            QTRY_VERIFY(f.provider().focusType() != FocusSelectType::UI);
        }

        QTRY_COMPARE(focusedName(), focused);
        QCOMPARE(f.dashboard->page() == start.data(), samePage);
        auto *page = qobject_cast<RowTestPage *>(f.dashboard->page());
        QVERIFY(page);
        QTRY_COMPARE(type(f.provider().focusType()), focusType);
        QCOMPARE(type(f.provider().focusEnterType()), focusEnterType);
        QCOMPARE(f.provider().leftIndex(), leftIndex);
        QCOMPARE(page->focus().selectionKey(), selection);
        QCOMPARE(page->focus().rememberedKey(), remembered);
        QVERIFY(!f.provider().tapEnter());
        // The side menu's look follows who holds the keyboard.
        QCOMPARE(f.dashboard->menuFocused(), focused == QLatin1String("sideMenu"));
    }

    // A page that numbers its rows from 1 hands back and restores by that number.
    void rowsNumberedFromOne()
    {
        DashboardFixture f(QSize(900, 600), rowPages());
        QTRY_VERIFY(f.menuHasFocus());
        auto *page = qobject_cast<RowTestPage *>(f.dashboard->page());
        QVERIFY(page);
        for (int key : keysOf("Right Down Down")) {
            f.press(key);
            QTRY_VERIFY(f.provider().focusType() != FocusSelectType::UI);
        }
        QTRY_COMPARE(focusedName(), QStringLiteral("row2"));
        f.press(Qt::Key_Left);
        QVERIFY(f.menuHasFocus());
        QCOMPARE(f.provider().leftIndex(), 3);
        f.press(Qt::Key_Right);
        QTRY_COMPARE(focusedName(), QStringLiteral("row2"));
        QCOMPARE(page->focus().selectionKey(), QStringLiteral("r2c0"));
        QCOMPARE(f.dashboard->page(), page);
    }

    void screenshotsOfTheHandOver()
    {
        DashboardFixture f(QSize(900, 600), rowPages());
        QTRY_VERIFY(f.menuHasFocus());
        QTRY_VERIFY_WITH_TIMEOUT(!f.menu()->isSlidingIn(), 5000);
        f.moveTo(5);
        for (int key : keysOf("Right Down Down Down"))
            f.press(key);
        QTRY_COMPARE(focusedName(), QStringLiteral("row3"));
        QVERIFY(!Screenshot::save(f.window.get(), "handover_page_row3").isEmpty());
        f.press(Qt::Key_Left);
        QTRY_VERIFY(f.menuHasFocus());
        QVERIFY(!Screenshot::save(f.window.get(), "handover_back_on_menu").isEmpty());
    }

    // Opening a card and coming back: the same card is highlighted again, however it was opened;
    // the next key on the row ends the tapEnter state.
    void openingAndComingBack_data()
    {
        QTest::addColumn<QString>("how");
        QTest::newRow("enter") << "Enter";
        QTest::newRow("select") << "Select";
        QTest::newRow("click") << "click";
    }

    void openingAndComingBack()
    {
        QFETCH(QString, how);
        DashboardFixture f(QSize(900, 600), rowPages());
        QTRY_VERIFY(f.menuHasFocus());
        f.moveTo(5);
        for (int key : keysOf("Right Down Down Right")) {
            f.press(key);
            QTRY_VERIFY(f.provider().focusType() != FocusSelectType::UI);
        }
        auto *page = qobject_cast<RowTestPage *>(f.dashboard->page());
        QVERIFY(page);
        QTRY_COMPARE(focusedName(), QStringLiteral("row2"));
        QCOMPARE(page->focus().selectionKey(), QStringLiteral("r2c1"));

        if (how == QLatin1String("click")) {
            CardRow *row = page->cardRow(2);
            QTest::mouseClick(row, Qt::LeftButton, Qt::NoModifier, row->cardCentre(1));
        } else {
            f.press(keysOf(how).constFirst());
        }
        QCOMPARE(f.navigator->top()->objectName(), QStringLiteral("TitlePage"));
        QVERIFY(f.provider().tapEnter());
        QCOMPARE(page->focus().rememberedKey(), QStringLiteral("r2c1"));
        QCOMPARE(page->focus().selectionKey(), QStringLiteral("r2c1"));

        // Account changes while the title page is up leave the dashboard's focus alone.
        f.provider().updateFocus(FocusSelectType::SLIDER);
        QCOMPARE(f.navigator->entryOf(QApplication::focusWidget()), f.navigator->top());
        f.provider().updateFocus(FocusSelectType::IDLE);

        QVERIFY(f.navigator->maybePop());
        QTRY_COMPARE(focusedName(), QStringLiteral("row2"));
        QCOMPARE(f.dashboard->page(), page);
        QCOMPARE(page->focus().selectionKey(), QStringLiteral("r2c1"));
        QVERIFY(f.provider().tapEnter());

        f.press(Qt::Key_Right);
        QVERIFY(!f.provider().tapEnter());
        QCOMPARE(page->focus().selectionKey(), QStringLiteral("r2c2"));
    }

    // Pages that ask for it drop their highlight whenever focusType turns to SLIDER and go back
    // to their top before their first row takes the focus; others keep what they show.
    void clearOnSlider_data()
    {
        QTest::addColumn<int>("entry");
        QTest::addColumn<QString>("selectionAfterSlider");
        QTest::addColumn<int>("returnedToTop");
        QTest::newRow("live TV clears") << int(DashboardEntries::kLiveTv) << "" << 1;
        QTest::newRow("bookmark keeps") << 5 << "r0c1" << 1;
    }

    void clearOnSlider()
    {
        QFETCH(int, entry);
        QFETCH(QString, selectionAfterSlider);
        QFETCH(int, returnedToTop);
        DashboardFixture f(QSize(900, 600), rowPages());
        f.premium = true;
        QTRY_VERIFY(f.menuHasFocus());
        f.moveTo(entry);
        auto *page = qobject_cast<RowTestPage *>(f.dashboard->page());
        QVERIFY(page);
        f.press(Qt::Key_Right);
        QTRY_COMPARE(focusedName(), QStringLiteral("row0"));
        f.press(Qt::Key_Right);
        f.press(Qt::Key_Return);
        QCOMPARE(f.navigator->top()->objectName(), QStringLiteral("TitlePage"));
        QCOMPARE(page->focus().selectionKey(), QStringLiteral("r0c1"));

        // Signing out from elsewhere, say: SLIDER while the page is covered.
        f.provider().updateFocus(FocusSelectType::SLIDER, 0);
        QCOMPARE(page->focus().selectionKey(), selectionAfterSlider);
        QCOMPARE(page->returnedToTop, returnedToTop);
    }

    // Control pages follow focusEnterType only; the profile page follows both values.
    void controlPages_data()
    {
        QTest::addColumn<int>("entry");
        QTest::addColumn<QString>("keys");
        QTest::addColumn<bool>("pageHasFocus");
        QTest::addColumn<QString>("focusType");
        QTest::addColumn<QString>("focusEnterType");

        // Right enters the page too: a page with a control gives it the focus (the settings
        // page); the chip and contact pages, whose lists this fixture does not serve, have none
        // to give and the menu keeps it.
        const QList<int> controls{9, 10, 11, 12, 13};
        for (int entry : controls) {
            const QString label = DashboardEntries::all()[size_t(entry)].label;
            QTest::addRow("%s: select", qPrintable(label))
                << entry << "Select" << true << "UI" << "IDLE";
            QTest::addRow("%s: right", qPrintable(label))
                << entry << "Right" << (entry == 9) << "UI" << "SLIDER";
            QTest::addRow("%s: enter", qPrintable(label))
                << entry << "Enter" << true << "UI" << "IDLE";
        }
        QTest::newRow("Profile: select") << 8 << "Select" << true << "IDLE" << "IDLE";
        QTest::newRow("Profile: right") << 8 << "Right" << true << "IDLE" << "IDLE";
        QTest::newRow("Profile: enter") << 8 << "Enter" << true << "IDLE" << "IDLE";
    }

    void controlPages()
    {
        QFETCH(int, entry);
        QFETCH(QString, keys);
        QFETCH(bool, pageHasFocus);
        QFETCH(QString, focusType);
        QFETCH(QString, focusEnterType);

        DashboardFixture f;
        QTRY_VERIFY(f.menuHasFocus());
        f.moveTo(entry);
        QWidget *page = f.dashboard->page();
        // A page whose controls are still loading (the contact page) holds the focus itself.
        QWidget *first = ControlPageFocus::firstFocusableIn(page);
        if (!first && page->focusPolicy() != Qt::NoFocus)
            first = page;
        QVERIFY(first);
        for (int key : keysOf(keys))
            f.press(key);

        QTRY_COMPARE(type(f.provider().focusEnterType()), focusEnterType);
        QTRY_COMPARE(type(f.provider().focusType()), focusType);
        if (pageHasFocus)
            QTRY_COMPARE(QApplication::focusWidget(), first);
        else
            QTRY_VERIFY(f.menuHasFocus());
        QTest::qWait(50);
        QCOMPARE(type(f.provider().focusEnterType()), focusEnterType);
        QCOMPARE(f.menuHasFocus(), !pageHasFocus);
    }

    // A tap chooses the page but hands no focus to a control page.
    void tapOnGenreFocusesNoControl()
    {
        DashboardFixture f;
        QTRY_VERIFY(f.menuHasFocus());
        SideMenuEntry *genre = f.menu()->entry(10);
        QTest::mouseClick(genre, Qt::LeftButton, Qt::NoModifier, genre->rect().center());
        QCOMPARE(f.dashboard->page()->objectName(), QStringLiteral("NewGenerList"));
        QCOMPARE(type(f.provider().focusType()), QStringLiteral("UI"));
        QCOMPARE(type(f.provider().focusEnterType()), QStringLiteral("UI"));
        QTest::qWait(50);
        QVERIFY(f.menuHasFocus());
        QCOMPARE(type(f.provider().focusEnterType()), QStringLiteral("UI"));
    }

    // A tap on a row page's entry hands it the focus like Right does.
    void tapOnARowPageTakesTheFirstRow()
    {
        DashboardFixture f(QSize(900, 600), rowPages());
        QTRY_VERIFY(f.menuHasFocus());
        SideMenuEntry *bookmark = f.menu()->entry(5);
        QTest::mouseClick(bookmark, Qt::LeftButton, Qt::NoModifier, bookmark->rect().center());
        QTRY_COMPARE(focusedName(), QStringLiteral("row0"));
        QTRY_COMPARE(type(f.provider().focusType()), QStringLiteral("IDLE"));
        QCOMPARE(type(f.provider().focusEnterType()), QStringLiteral("UI"));
        auto *page = qobject_cast<RowTestPage *>(f.dashboard->page());
        QCOMPARE(page->focus().selectionKey(), QStringLiteral("r0c0"));
    }

    // Control pages never hand the focus back: Left from their first control reaches the side
    // menu by the geometric focus movement, and no value changes until a key press there.
    void leftFromAControlPageReachesTheMenu()
    {
        DashboardFixture f;
        QTRY_VERIFY(f.menuHasFocus());
        f.moveTo(10);
        f.press(Qt::Key_Select);
        QWidget *page = f.dashboard->page();
        // A page whose controls are still loading (no server here) holds the focus itself.
        QWidget *first = ControlPageFocus::firstFocusableIn(page);
        if (!first && page->focusPolicy() != Qt::NoFocus)
            first = page;
        QVERIFY(first);
        QTRY_COMPARE(QApplication::focusWidget(), first);
        QCOMPARE(type(f.provider().focusEnterType()), QStringLiteral("IDLE"));

        f.press(Qt::Key_Left);
        QVERIFY(f.menuHasFocus());
        QCOMPARE(type(f.provider().focusType()), QStringLiteral("UI"));
        QCOMPARE(type(f.provider().focusEnterType()), QStringLiteral("IDLE"));
        // The key's release reached the menu and shows its focused look.
        QVERIFY(f.dashboard->menuFocused());

        f.press(Qt::Key_Up);
        QCOMPARE(f.dashboard->selectedIndex(), 9);
        QCOMPARE(type(f.provider().focusType()), QStringLiteral("SLIDER"));
        QCOMPARE(type(f.provider().focusEnterType()), QStringLiteral("SLIDER"));
        QVERIFY(f.dashboard->menuFocused());
    }

    // The helpers on their own, without a dashboard: a page built while UI is pending takes the
    // focus once; several notifications of the same value are one hand-over.
    void eachValueIsActedOnOnce()
    {
        AppStores stores{AppConfig{}};
        AppProvider &provider = stores.get<AppProvider>();
        QWidget window;
        window.resize(600, 400);
        int idle = 0;
        QObject probe;
        QObject::connect(&provider, &Store::changed, &probe, [&] {
            if (provider.focusType() == FocusSelectType::IDLE)
                ++idle;
        });
        provider.updateFocus(FocusSelectType::UI);
        auto *page = new RowTestPage(stores, 3, 3);
        page->setParent(&window);
        // More news of the same value before the frame.
        provider.updateFocusEnter(FocusSelectType::ONLYENTER);
        provider.updateTapEnter(false);
        provider.updateFocus(FocusSelectType::UI);
        QCOMPARE(idle, 0);
        QVERIFY(showActive(&window));
        QTRY_COMPARE(idle, 1);
        QTRY_COMPARE(focusedName(), QStringLiteral("row0"));
        QTest::qWait(50);
        QCOMPARE(idle, 1);
        QCOMPARE(page->returnedToTop, 1);
    }

private:
    static bool showActive(QWidget *window)
    {
        window->show();
        window->activateWindow();
        QApplication::setActiveWindow(window);
        return QTest::qWaitForWindowActive(window);
    }
};

TAVLION_TEST_MAIN(TestFocusHandover)
#include "tst_focus_handover.moc"
