// The dashboard's own start-up work, on the real dashboard: the profile and subscription
// requests, the start link and the link stream, and the back-twice exit from its side menu.

#include "deeplinks_fixture.h"
#include "test_main.h"

#include "platform/deep_link_source.h"
#include "provider/app_provider.h"
#include "screens/dashboard/back_twice_guard.h"
#include "screens/dashboard/dashboard.h"
#include "screens/dashboard/side_menu.h"
#include "screens/movie/movie_detail.h"
#include "utils/dialogs.h"
#include "utils/widgets/toast.h"

#include <QtTest>

#include <chrono>

using deeplinktest::Fixture;
using namespace std::chrono_literals;

class TestDashboardStartUp : public QObject
{
    Q_OBJECT

    static void withhold(Fixture &f, const char *path)
    {
        ScriptedAnswer never;
        never.withhold = true;
        f.server().on("GET", QString::fromLatin1(path), never);
    }

private Q_SLOTS:
    void cleanup()
    {
        DeepLinkSource::setInstance(nullptr);
        Toast::cancel();
        setAppCloser({});
    }

    void asksForProfileAndSubscriptionOnce()
    {
        Fixture f;
        withhold(f, "/api/profile");
        withhold(f, "/api/subscription/info");
        f.navigator->push(new Dashboard(*f.stores));
        QTRY_COMPARE(f.requests(QStringLiteral("/profile")).size(), 1);
        QTRY_COMPARE(f.requests(QStringLiteral("/subscription/info")).size(), 1);
        QTest::qWait(100);
        QCOMPARE(f.requests(QStringLiteral("/profile")).size(), 1);
        QCOMPARE(f.requests(QStringLiteral("/subscription/info")).size(), 1);
    }

    void opensTheStartLinkAndLaterLinksAboveItself()
    {
        DeepLinkSource source;
        DeepLinkSource::setInstance(&source);
        source.setInitialLink(QStringLiteral("tlapp://x/movies?type=details&id=5"));
        // The sign-in screen is up: a link sent now is not opened, then or later.
        Fixture f(deeplinktest::entry(QStringLiteral("LoginScreen")));
        withhold(f, "/api/profile");
        withhold(f, "/api/subscription/info");
        source.deliver(QStringLiteral("tlapp://x/series?type=details&id=1"));

        f.navigator->pushAndRemoveAll(new Dashboard(*f.stores));
        QTRY_COMPARE(f.stack(), QStringList({"Dashboard", "MovieDetail"}));
        QCOMPARE(qobject_cast<MovieDetail *>(f.navigator->top())->movieId(), QStringLiteral("5"));

        source.deliver(QStringLiteral("tlapp://x/live?type=details&id=42&live=sport"));
        QCOMPARE(f.stack(), QStringList({"Dashboard", "PlayerSelection"}));

        // Signing in again makes a new dashboard: it asks for the start link, which has been
        // opened already, so it stays on its own.
        f.navigator->pushAndRemoveAll(new Dashboard(*f.stores));
        QTest::qWait(100);
        QCOMPARE(f.stack(), QStringList({"Dashboard"}));
        source.deliver(QStringLiteral("tlapp://x/live?title=News"));
        QCOMPARE(f.stack(), QStringList({"Dashboard", "LiveTvByGroup"}));
    }

    void backTwiceFromTheSideMenu()
    {
        int closed = 0;
        setAppCloser([&] { ++closed; });
        Fixture f;
        withhold(f, "/api/profile");
        withhold(f, "/api/subscription/info");
        auto *dashboard = new Dashboard(*f.stores);
        f.navigator->push(dashboard);
        auto *guard = dashboard->findChild<BackTwiceGuard *>();
        QVERIFY(guard);
        std::chrono::microseconds now = 50s;
        guard->setClock([&] { return now; });
        dashboard->menu()->setFocus();
        QTest::keyClick(dashboard->menu(), Qt::Key_Down);
        QVERIFY(dashboard->menuFocused());

        // The menu keeps the focus, and with it its focused look, through the notice.
        QTest::keyClick(dashboard->menu(), Qt::Key_Escape);
        QVERIFY(dashboard->menuFocused());
        QCOMPARE(Toast::current()->text(), QStringLiteral("Press back twice to exit (1)"));
        QCOMPARE(closed, 0);

        now += 1500ms;
        QTest::keyClick(dashboard->menu(), Qt::Key_Escape);
        QCOMPARE(Toast::current()->text(), QStringLiteral("Press back twice to exit (2)"));
        QCOMPARE(closed, 1);
    }
};

TAVLION_TEST_MAIN(TestDashboardStartUp)
#include "tst_dashboard_startup.moc"
