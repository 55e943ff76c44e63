// Back requests on the dashboard with a clock the test moves: which go on, which are refused,
// the toasts they show, and that a request on a page above the dashboard is not the dashboard's.

#include "deeplinks_fixture.h"
#include "screenshot.h"
#include "test_main.h"

#include "screens/dashboard/back_twice_guard.h"
#include "screens/movie/movie_detail.h"
#include "utils/dialogs.h"
#include "utils/widgets/toast.h"

#include <QPushButton>
#include <QtTest>

#include <chrono>

using deeplinktest::Fixture;
using namespace std::chrono_literals;

namespace {

// A dashboard stand-in with one focusable control, as the side menu is.
QWidget *dashboardWithMenu()
{
    auto *dashboard = deeplinktest::entry(QStringLiteral("Dashboard"));
    auto *menu = new QPushButton(QStringLiteral("Home"), dashboard);
    menu->setObjectName(QStringLiteral("menu"));
    menu->setGeometry(10, 10, 120, 40);
    return dashboard;
}

struct Press
{
    std::chrono::microseconds at;
    bool goesOn;
    int count; // in the toast
};

} // namespace

Q_DECLARE_METATYPE(QList<Press>)

class TestBackTwice : public QObject
{
    Q_OBJECT

    int m_closed = 0;

private Q_SLOTS:
    void init()
    {
        m_closed = 0;
        setAppCloser([this] { ++m_closed; });
    }
    void cleanup()
    {
        Toast::cancel();
        setAppCloser({});
    }

    void backPresses_data()
    {
        QTest::addColumn<QList<Press>>("presses");
        QTest::newRow("again after 1.5 s goes on")
            << QList<Press>{{0us, false, 1}, {1500ms, true, 2}};
        QTest::newRow("again after 2.5 s is refused")
            << QList<Press>{{0us, false, 1}, {2500ms, false, 1}};
        QTest::newRow("exactly 2 s still counts") << QList<Press>{{0us, false, 1}, {2s, true, 2}};
        QTest::newRow("2 s and a microsecond do not")
            << QList<Press>{{0us, false, 1}, {2s + 1us, false, 1}};
        QTest::newRow("three within 2 s")
            << QList<Press>{{0us, false, 1}, {500ms, true, 2}, {1s, true, 3}};
        // The window runs from the first request; the second does not move it.
        QTest::newRow("third after the window of the first") << QList<Press>{
            {0us, false, 1}, {1500ms, true, 2}, {2500ms, false, 1}, {3500ms, true, 2}};
    }
    void backPresses()
    {
        QFETCH(QList<Press>, presses);
        QWidget *dashboard = dashboardWithMenu();
        Fixture f(dashboard);
        std::chrono::microseconds now = 1000s; // any monotonic origin
        int menuLooksCleared = 0;
        auto *guard = new BackTwiceGuard(
            dashboard, [&] { ++menuLooksCleared; }, [&] { return now; });
        dashboard->findChild<QPushButton *>(QStringLiteral("menu"))->setFocus();

        int goneOn = 0;
        for (int i = 0; i < presses.size(); ++i) {
            const Press &press = presses.at(i);
            now = 1000s + press.at;
            // The remote control's Back for odd presses, Escape for even ones.
            QTest::keyClick(QApplication::focusWidget(), i % 2 ? Qt::Key_Back : Qt::Key_Escape);
            goneOn += press.goesOn ? 1 : 0;
            QCOMPARE(guard->backPressCount(), press.count);
            QVERIFY(Toast::current());
            QCOMPARE(Toast::current()->text(),
                QStringLiteral("Press back twice to exit (%1)").arg(press.count));
            // A request that goes on leaves the only screen: the application ends (here the
            // closer only counts, so the dashboard stays for the next press).
            QCOMPARE(m_closed, goneOn);
            QCOMPARE(menuLooksCleared, i + 1);
        }
        QCOMPARE(f.stack(), QStringList({"Dashboard"}));
    }

    void toastSitsAtTheBottomInTheAccentAndGoes()
    {
        QWidget *dashboard = dashboardWithMenu();
        Fixture f(dashboard);
        BackTwiceGuard guard(dashboard);
        QVERIFY(!guard.onBackRequest());
        Toast *toast = Toast::current();
        QVERIFY(toast);
        QCOMPARE(toast->window(), f.window.get());
        QVERIFY(toast->isVisible());
        QCOMPARE(toast->geometry().bottom() + 1, f.window->height() - Toast::kBottomMargin);
        QVERIFY(qAbs(toast->geometry().center().x() - f.window->width() / 2) <= 1);
        QCOMPARE(toast->palette().color(QPalette::Window), QColor(0xFE, 0xF1, 0x02));
        QCOMPARE(toast->palette().color(QPalette::WindowText), QColor(0x37, 0x39, 0x3F));
        QCOMPARE(toast->font(), QApplication::font());
        QVERIFY(toast->testAttribute(Qt::WA_TransparentForMouseEvents));
        Screenshot::save(f.window.get(), QStringLiteral("back_twice_toast"));

        // One toast at a time.
        QPointer<Toast> first = toast;
        QVERIFY(guard.onBackRequest());
        QVERIFY(Toast::current() != toast);
        QTRY_VERIFY(!first);
        QCOMPARE(Toast::current()->text(), QStringLiteral("Press back twice to exit (2)"));
        QTRY_VERIFY_WITH_TIMEOUT(!Toast::current(), Toast::kShortMs + 3000);
        QCOMPARE(f.window->findChildren<Toast *>().size(), 0);
    }

    void backOnAPageAboveTheDashboardIsNotTheDashboards()
    {
        QWidget *dashboard = dashboardWithMenu();
        Fixture f(dashboard);
        BackTwiceGuard guard(dashboard);
        f.navigator->push(new MovieDetail(*f.stores, QStringLiteral("5")));
        QTRY_VERIFY(f.navigator->top()->isAncestorOf(QApplication::focusWidget())
            || f.navigator->top() == QApplication::focusWidget());
        // The page takes the back request (it closes); the dashboard's guard sees nothing of it.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        QTRY_COMPARE(f.navigator->top(), dashboard);
        QCOMPARE(guard.backPressCount(), 0);
        QVERIFY(!Toast::current());
        QCOMPARE(m_closed, 0);
    }

    void goingOnWithAScreenBelowLeavesTheDashboard()
    {
        Fixture f(deeplinktest::entry(QStringLiteral("LoginScreen")));
        QWidget *dashboard = dashboardWithMenu();
        f.navigator->push(dashboard);
        BackTwiceGuard *guard = new BackTwiceGuard(dashboard);
        dashboard->findChild<QPushButton *>(QStringLiteral("menu"))->setFocus();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        Q_UNUSED(guard);
        QCOMPARE(f.stack(), QStringList({"LoginScreen"}));
        QCOMPARE(m_closed, 0);
    }
};

TAVLION_TEST_MAIN(TestBackTwice)
#include "tst_back_twice.moc"
