/*
 * Checks the route table and the navigator stack that AppRouter drives, each case on a fresh
 * ShellFixture whose stack starts with the splash screen. Routes are opened by name through
 * navigateTo, navigateToReplacement and navigateToAndRemoveUntil, and results are read back as the
 * entry names f.stack() lists. QPointer guards show when replaced or closed screens are actually
 * deleted. Dialogs opened by the utils helpers sit on the same stack as screens, so clearing the
 * stack also closes them and answers their callbacks. QTRY_ checks cover closes and deletions that
 * land after the triggering call returns.
 */
#include "test_main.h"

#include "shell_fixture.h"

#include "routes/app_router.h"
#include "app/route_table.h"
#include "screens/movie/movie_detail.h"
#include "screens/version_check/version_check.h"
#include "utils/dialogs.h"
#include "utils/widgets/app_dialog.h"

#include <QAbstractButton>
#include <QtTest>

class TestNavigator : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // The order of mainRoutes() is checked, not just the set, so a reordered table fails here even
    // if every name still resolves.
    void routeTableHasTheThirteenNamesInOrder()
    {
        QStringList names;
        for (const Route &route : mainRoutes())
            names << route.name;
        QCOMPARE(names, (QStringList{"/login", "/home", "/movies", "/series", "/movieDetail",
                                     "/setting", "/dashboard", "/profile", "/versionCheck",
                                     "/search", "/contact", "/register", "/changePassword"}));
    }

    // Pairs each route name with the metaObject class name its screen must report; the rows mirror
    // the thirteen names checked above.
    void eachNameBuildsItsScreen_data()
    {
        QTest::addColumn<QString>("route");
        QTest::addColumn<QString>("className");
        QTest::newRow("login") << "/login" << "LoginScreen";
        QTest::newRow("home") << "/home" << "Home";
        QTest::newRow("movies") << "/movies" << "Movies";
        QTest::newRow("series") << "/series" << "NewSeries";
        QTest::newRow("movieDetail") << "/movieDetail" << "MovieDetail";
        QTest::newRow("setting") << "/setting" << "SettingWidget";
        QTest::newRow("dashboard") << "/dashboard" << "Dashboard";
        QTest::newRow("profile") << "/profile" << "ProfileScreen";
        QTest::newRow("versionCheck") << "/versionCheck" << "VersionCheck";
        QTest::newRow("search") << "/search" << "Search";
        QTest::newRow("contact") << "/contact" << "ContactUs";
        QTest::newRow("register") << "/register" << "RegisterScreen";
        QTest::newRow("changePassword") << "/changePassword" << "ChangePassword";
    }

    void eachNameBuildsItsScreen()
    {
        QFETCH(QString, route);
        QFETCH(QString, className);
        ShellFixture f;
        AppRouter::navigateTo(f.navigator, route);
        // Exactly one entry over the splash screen shows that navigateTo pushes rather than
        // replacing.
        QCOMPARE(f.stack(), (QStringList{"SplashScreen", className}));
        QCOMPARE(QString::fromLatin1(f.navigator->top()->metaObject()->className()), className);
        // A second opening builds a new screen.
        QWidget *first = f.navigator->top();
        AppRouter::navigateTo(f.navigator, route);
        // The pointer comparison shows a new widget for the second opening, not a reused instance
        // of the same screen.
        QVERIFY(f.navigator->top() != first);
    }

    // Routes opened by name carry no arguments, so screens whose data is optional must come up
    // with that data empty.
    void namedScreensOpenWithoutArguments()
    {
        ShellFixture f;
        AppRouter::navigateTo(f.navigator, "/versionCheck");
        auto *version = qobject_cast<VersionCheck *>(f.navigator->top());
        QVERIFY(version);
        QVERIFY(!version->message().has_value());
        AppRouter::navigateTo(f.navigator, "/movieDetail");
        auto *movie = qobject_cast<MovieDetail *>(f.navigator->top());
        QVERIFY(movie);
        QVERIFY(!movie->movieId().has_value());
    }

    // The callback given to navigateTo must run once, when the pushed page closes; covering the
    // splash must not trigger it, and no second call may follow.
    void pushThenBackReturnsAndReportsTheClose()
    {
        ShellFixture f;
        int closed = 0;
        // A page with a back control of its own.
        AppRouter::navigateTo(f.navigator, "/selectPackage", [&] { ++closed; });
        QPointer<QWidget> movies = f.navigator->top();
        QVERIFY(movies->isVisible());
        QVERIFY(!f.navigator->entries().first()->isVisible()); // covered, kept
        QCOMPARE(closed, 0);

        auto *back = f.find<QAbstractButton>("backButton");
        QVERIFY(back);
        QTest::mouseClick(back, Qt::LeftButton);
        QCOMPARE(f.stack(), QStringList{"SplashScreen"});
        QVERIFY(f.navigator->top()->isVisible());
        // QTRY_ because the close report and the deletion may land after the click returns; the
        // later wait catches a second report.
        QTRY_COMPARE(closed, 1);
        QTRY_VERIFY(movies.isNull());
        QTest::qWait(20);
        QCOMPARE(closed, 1);
    }

    void backOnTheOnlyScreenDoesNothing()
    {
        ShellFixture f;
        // With a single entry, canPop and maybePop both report false.
        QVERIFY(!f.navigator->canPop());
        QVERIFY(!f.navigator->maybePop());
        // The splash screen has no controls: a screen with a back control stands alone instead.
        AppRouter::navigateToAndRemoveUntil(f.navigator, "/selectPackage");
        QCOMPARE(f.stack(), QStringList{"SelectPackage"});
        auto *back = f.find<QAbstractButton>("backButton");
        QVERIFY(back);
        QTest::mouseClick(back, Qt::LeftButton);
        // A back control on a lone screen leaves the stack as it was.
        QCOMPARE(f.stack(), QStringList{"SelectPackage"});
    }

    void replacementDestroysTheReplacedScreen()
    {
        ShellFixture f;
        QPointer<QWidget> splash = f.navigator->top();
        // Replacement leaves only Dashboard, with nothing to pop, and the null QPointer shows the
        // splash widget itself is deleted.
        AppRouter::navigateToReplacement(f.navigator, "/dashboard");
        QCOMPARE(f.stack(), QStringList{"Dashboard"});
        QVERIFY(!f.navigator->canPop());
        QTRY_VERIFY(splash.isNull());
    }

    void removeUntilLeavesOneScreenAndNoDialog()
    {
        ShellFixture f;
        AppRouter::navigateTo(f.navigator, "/dashboard");
        AppRouter::navigateTo(f.navigator, "/profile");
        // Both dialogs count as stack entries above ProfileScreen, so removing down to one screen
        // must close them too.
        QPointer<AppDialog> error = showErrorDialog(f.navigator->top(), "Error", "Something");
        int optionalCalls = 0;
        // Seeded with a non-empty value so the has_value check below proves the callback really
        // received an empty optional.
        std::optional<QString> optionalResult = QStringLiteral("unset");
        QPointer<AppDialog> optional = showOptionalDialog(f.navigator->top(), [&](auto result) {
            ++optionalCalls;
            optionalResult = result;
        });
        QCOMPARE(f.stack(), (QStringList{"SplashScreen", "Dashboard", "ProfileScreen",
                                         "errorDialog", "optionalDialog"}));

        AppRouter::navigateToAndRemoveUntil(f.navigator, "/login");
        QCOMPARE(f.stack(), QStringList{"LoginScreen"});
        QVERIFY(f.navigator->top()->isVisible());
        QVERIFY(!f.navigator->maybePop());
        QTRY_VERIFY(error.isNull() && optional.isNull());
        // The delete dialog went without an answer.
        QTRY_COMPARE(optionalCalls, 1);
        QVERIFY(!optionalResult.has_value());
    }

    // Values 0, 1 and 2 select navigateTo, navigateToReplacement and navigateToAndRemoveUntil in
    // the test below.
    void unknownNameChangesNothing_data()
    {
        QTest::addColumn<int>("way");
        QTest::newRow("navigateTo") << 0;
        QTest::newRow("navigateToReplacement") << 1;
        QTest::newRow("navigateToAndRemoveUntil") << 2;
    }

    void unknownNameChangesNothing()
    {
        QFETCH(int, way);
        ShellFixture f;
        AppRouter::navigateTo(f.navigator, "/movies");
        const QStringList before = f.stack();
        QWidget *top = f.navigator->top();
        // ignoreMessage both silences the warning and requires it; the test fails if no matching
        // warning is logged.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("No route named /nowhere"));
        if (way == 0)
            AppRouter::navigateTo(f.navigator, "/nowhere");
        else if (way == 1)
            AppRouter::navigateToReplacement(f.navigator, "/nowhere");
        else
            AppRouter::navigateToAndRemoveUntil(f.navigator, "/nowhere");
        // Compared with the captured list and the top pointer, so neither the order nor the top
        // widget may change.
        QCOMPARE(f.stack(), before);
        QCOMPARE(f.navigator->top(), top);
    }

    // Navigator::of falls back to the global instance for a null widget, and navigateTo with a
    // null navigator still reaches the fixture's stack.
    void contextFindsItsNavigatorOrTheGlobalOne()
    {
        ShellFixture f;
        QCOMPARE(Navigator::instance(), f.navigator);
        QCOMPARE(Navigator::of(f.navigator->top()), f.navigator);
        QCOMPARE(Navigator::of(nullptr), f.navigator);
        AppRouter::navigateTo(nullptr, "/contact");
        QCOMPARE(f.stack(), (QStringList{"SplashScreen", "ContactUs"}));
    }

    void focusReturnsToWhereItWasWhenTheScreenAboveGoes()
    {
        ShellFixture f;
        AppRouter::navigateTo(f.navigator, "/selectPackage");
        // The page's packages are asked first; their answer settles its own focus.
        QTRY_VERIFY(f.stores.networkAccessManager().findChildren<QNetworkReply *>().isEmpty());
        // An extra wait lets the page settle its own focus, so that choice cannot overwrite the
        // setFocus below.
        QTest::qWait(50);
        auto *moviesBack = f.find<QWidget>("backButton");
        moviesBack->setFocus();
        QVERIFY(moviesBack->hasFocus());

        AppRouter::navigateTo(f.navigator, "/profile");
        QVERIFY(!moviesBack->hasFocus());
        // Focus must land on or inside the new top screen, not merely leave the covered page.
        QVERIFY(f.navigator->top()->isAncestorOf(QApplication::focusWidget())
                || f.navigator->top() == QApplication::focusWidget());
        f.navigator->maybePop();
        // Checked without QTRY_: maybePop puts focus back on the exact widget that held it, before
        // returning.
        QVERIFY(moviesBack->hasFocus());

        // A dialog takes the focus too, on its primary button, so no key reaches the screen
        // beneath it and Return answers it.
        QPointer<AppDialog> dialog = showErrorDialog(f.navigator->top(), "Title", "Message");
        QVERIFY(!moviesBack->hasFocus());
        QCOMPARE(QApplication::focusWidget(), dialog->findChild<QWidget *>("okButton"));
        // Return on the focused OK button closes the dialog, and focus goes back to the saved back
        // button.
        pressKey(Qt::Key_Return);
        QCOMPARE(f.stack(), (QStringList{"SplashScreen", "SelectPackage"}));
        QVERIFY(moviesBack->hasFocus());
    }

    // Deleting a covered entry outside the navigator must drop it from the stack while the top
    // stays shown.
    void aScreenDeletedDirectlyLeavesTheStack()
    {
        ShellFixture f;
        AppRouter::navigateTo(f.navigator, "/movies");
        AppRouter::navigateTo(f.navigator, "/series");
        // Index 1 is the Movies page between the splash and the series screen.
        delete f.navigator->entries().at(1);
        QCOMPARE(f.stack(), (QStringList{"SplashScreen", "NewSeries"}));
        QVERIFY(f.navigator->top()->isVisible());
    }

    void pagesFollowTheWindowSize()
    {
        ShellFixture f;
        AppRouter::navigateTo(f.navigator, "/movies");
        // The dialog is parented to the navigator itself, so the geometry check below includes it.
        showErrorDialog(f.navigator, "Title", "Message");
        f.window->resize(1280, 720);
        // QTRY_ because the navigator picks up the window's new size through later events.
        QTRY_COMPARE(f.navigator->size(), QSize(1280, 720));
        for (QWidget *entry : f.navigator->entries())
            QCOMPARE(entry->geometry(), f.navigator->rect());
    }
};

TAVLION_TEST_MAIN(TestNavigator)
#include "tst_navigator.moc"
