/*
 * Walks the client by keyboard against the sample service, each data row in a fresh Fixture with
 * its own client, server and preferences. Every named route and every kind of dialog is opened
 * from three starting contexts that prepare builds, and each must put a focused control on top,
 * show exactly one focus look, and be left with Escape with the stack back as before. Each home
 * row's closing See More tile is reached with the arrows and opened with Return. webPlayerDialog
 * reuses everyDialog's body over a table of its own.
 */
#include "test_main.h"

#include "keyboard_walk.h"
#include "screenshot.h"

#include "network/api_service.h"
#include "provider/app_provider.h"
#include "provider/loading_dialog.h"
#include "provider/payment_subscribe_dialog.h"
#include "routes/app_router.h"
#include "app/route_table.h"
#include "provider/live_tv_provider.h"
#include "provider/movie_provider.h"
#include "screens/dashboard/back_twice_guard.h"
#include "screens/catalogue/poster_row_browser.h"
#include "screens/catalogue/pushed_header.h"
#include "screens/catalogue/row_strip.h"
#include "screens/dashboard/dashboard.h"
#include "screens/dashboard/dashboard_entries.h"
#include "screens/dashboard/side_menu.h"
#include "screens/focus_handover.h"
#include "screens/live_tv/live_channel_views.h"
#include "screens/gener/chip_section.h"
#include "screens/recent/choice_dialog.h"
#include "screens/title/details_panel.h"
#include "player/resume_prompt.h"
#include "screens/home/new_home.h"
#include "screens/movie/movie_detail.h"
#include "screens/series/serie_selection.h"
#include "utils/dialogs.h"
#include "utils/widgets/app_dialog.h"
#include "utils/widgets/keyboard_sheet.h"
#include "utils/widgets/remote_focus_container.h"
#include "utils/widgets/toast.h"

#include <QLineEdit>
#include <QtTest>

using namespace keyboardtest;

namespace {

// Where the walk starts from: a fresh start, just after a page was left with Escape, or just
// after deep links opened pages above the dashboard and Escape left the last of them.
enum class Context { Fresh, AfterPop, AfterDeepLink };

// Gives the row-name prefix for each context; the return after the switch covers values outside
// the enum.
const char *contextName(Context c)
{
    switch (c) {
    case Context::Fresh: return "fresh";
    case Context::AfterPop: return "after a pop";
    case Context::AfterDeepLink: return "after a deep link";
    }
    return "?";
}

// QVERIFY and QTRY_COMPARE here return only from this helper, so every caller checks
// QTest::currentTestFailed before going on.
void prepare(Fixture &f, Context context)
{
    switch (context) {
    case Context::Fresh:
        break;
    case Context::AfterPop:
        // Search opened on the splash screen and left with Escape leaves the splash screen alone
        // on the stack.
        AppRouter::navigateTo(f.navigator, QStringLiteral("/search"));
        QVERIFY(settles(f));
        press(Qt::Key_Escape);
        QTRY_COMPARE(f.stack(), QStringList{"SplashScreen"});
        QVERIFY(settles(f));
        break;
    case Context::AfterDeepLink:
        AppRouter::navigateTo(f.navigator, QStringLiteral("/dashboard"));
        QVERIFY(settles(f));
        // The movie link pushes its detail above the dashboard: splash, dashboard, detail make
        // three entries.
        f.links.deliver(QStringLiteral("tlapp://x/movies?type=details&id=1"));
        QTRY_COMPARE(f.stack().size(), 3);
        QVERIFY(settles(f));
        // A second link while the first page is open: it replaces that page.
        f.links.deliver(QStringLiteral("tlapp://x/series?type=details&id=1"));
        QTRY_COMPARE(f.stack().last(), QStringLiteral("SerieSelection"));
        QCOMPARE(f.stack().size(), 3);
        QVERIFY(settles(f));
        press(Qt::Key_Escape);
        // Escape from the series page leaves just the splash screen and the dashboard.
        QTRY_COMPARE(f.stack(), (QStringList{"SplashScreen", "Dashboard"}));
        QVERIFY(settles(f));
        break;
    }
}

// One value per way everyDialog opens a dialog; LiveWebPlayer appears only in webPlayerDialog's
// table.
enum class DialogKind {
    Error,
    ToPayment,
    Optional,
    ForceLogout,
    Loading,
    PaymentSubscribe,
    KeyboardSheet,
    Resume,
    HistoryChoice,
    Details,
    LiveWebPlayer
};

} // namespace

Q_DECLARE_METATYPE(Context)
Q_DECLARE_METATYPE(DialogKind)

class TestKeyboardReach : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // Cancels any toast left showing, such as the dashboard's back-twice notice, so it cannot
    // carry into the next test.
    void cleanup() { Toast::cancel(); }

    // Every named screen opens with a control focused and Escape leaves it (the dashboard, the
    // root after sign-in, answers with its back-twice notice instead).
    void everyRoute_data()
    {
        QTest::addColumn<Context>("context");
        QTest::addColumn<QString>("route");
        for (Context context : {Context::Fresh, Context::AfterPop, Context::AfterDeepLink}) {
            for (const Route &route : mainRoutes()) {
                QTest::newRow(qPrintable(QString::fromLatin1(contextName(context))
                                         + QLatin1Char(' ') + route.name))
                    << context << route.name;
            }
        }
    }

    void everyRoute()
    {
        QFETCH(Context, context);
        QFETCH(QString, route);
        // A fresh fixture per row, so no route sees the stack or the stores left by another.
        Fixture f;
        prepare(f, context);
        // A failed check inside prepare returns only from prepare, so the row stops here.
        if (QTest::currentTestFailed())
            return;
        const QStringList before = f.stack();

        AppRouter::navigateTo(f.navigator, route);
        // Navigating pushes exactly one entry.
        QCOMPARE(f.stack().size(), before.size() + 1);
        // QPointer lets the Escape check below see whether the page was deleted.
        QPointer<QWidget> page = f.navigator->top();
        QVERIFY(settles(f));
        if (context == Context::Fresh) {
            // Screenshots are taken only in the fresh context, with the route's slashes turned
            // into underscores for the name.
            QVERIFY(!Screenshot::save(f.window.get(), QStringLiteral("keyboard_reach")
                                                          + QString(route).replace('/', '_'))
                         .isEmpty());
        }

        press(Qt::Key_Escape);
        // The dashboard answers Escape with the first back-twice notice and stays on top.
        if (route == QLatin1String("/dashboard")) {
            QTRY_VERIFY(Toast::current());
            QCOMPARE(Toast::current()->text(), BackTwiceGuard::toastText(1));
            QCOMPARE(f.navigator->top(), page.data());
        } else {
            QTRY_COMPARE(f.stack(), before);
            // The page must be deleted, not only removed from the stack.
            QTRY_VERIFY(page.isNull());
        }
        QVERIFY(settles(f));
    }

    // Every kind of dialog opens with a control of its own focused; Escape closes it (a waiting
    // dialog stays: only its operation closes it) and the page beneath holds the focus again.
    void everyDialog_data()
    {
        QTest::addColumn<Context>("context");
        QTest::addColumn<DialogKind>("kind");
        QTest::addColumn<QString>("focused");
        QTest::addColumn<bool>("closesOnEscape");
        // focused names the control expected to hold the focus (empty means only the settle and
        // focus-look checks apply); closes is false only for the waiting dialog.
        struct Kind
        {
            const char *name;
            DialogKind kind;
            const char *focused;
            bool closes;
        };
        const Kind kinds[] = {
            {"error", DialogKind::Error, "okButton", true},
            {"to payment", DialogKind::ToPayment, "premiumButton", true},
            {"delete", DialogKind::Optional, "cancelButton", true},
            {"forced logout", DialogKind::ForceLogout, "okButton", true},
            {"waiting", DialogKind::Loading, "", false},
            {"payment subscribe", DialogKind::PaymentSubscribe, "okButton", true},
            {"keyboard sheet", DialogKind::KeyboardSheet, "", true},
            {"resume prompt", DialogKind::Resume, "", true},
            {"history choice", DialogKind::HistoryChoice, "", true},
            {"details panel", DialogKind::Details, "", true},
        };
        for (Context context : {Context::Fresh, Context::AfterPop, Context::AfterDeepLink}) {
            for (const Kind &k : kinds) {
                QTest::newRow(qPrintable(QString::fromLatin1(contextName(context))
                                         + QLatin1Char(' ') + QString::fromLatin1(k.name)))
                    << context << k.kind << QString::fromLatin1(k.focused) << k.closes;
            }
        }
    }

    void everyDialog()
    {
        QFETCH(Context, context);
        QFETCH(DialogKind, kind);
        QFETCH(QString, focused);
        QFETCH(bool, closesOnEscape);
        Fixture f;
        prepare(f, context);
        if (QTest::currentTestFailed())
            return;
        // A page with a text field beneath the dialog (the keyboard sheet types into it).
        AppRouter::navigateTo(f.navigator, QStringLiteral("/login"));
        QVERIFY(settles(f));
        // The dialogs below are opened above this login page.
        QWidget *page = f.navigator->top();
        auto *field = page->findChild<QLineEdit *>(QStringLiteral("emailField"));
        QVERIFY(field);
        const QStringList before = f.stack();

        QPointer<QWidget> dialog;
        switch (kind) {
        case DialogKind::Error:
            dialog = showErrorDialog(page, "Error login", "Please enter both fields");
            break;
        case DialogKind::ToPayment:
            dialog = showToPaymentDialog(page, "Your premium has expired.");
            break;
        case DialogKind::Optional:
            dialog = showOptionalDialog(page);
            break;
        case DialogKind::ForceLogout:
            dialog = showForceLogout(page, [] {});
            break;
        case DialogKind::Loading:
            // These two factories only build the dialog, so it is put on the navigator here.
            dialog = makeLoadingDialog("Loading");
            f.navigator->showDialog(dialog);
            break;
        case DialogKind::PaymentSubscribe:
            dialog = makePaymentSubscribeDialog("Subscribed", 120);
            f.navigator->showDialog(dialog);
            break;
        case DialogKind::KeyboardSheet:
            dialog = KeyboardSheet::open(page, field, [](bool) {});
            break;
        case DialogKind::Resume:
            dialog = showResumePrompt(page, [](std::optional<ResumeChoice>) {});
            break;
        case DialogKind::HistoryChoice:
            dialog = showChoiceDialog(page, [](std::optional<QString>) {});
            break;
        case DialogKind::Details: {
            auto *panel = new DetailsPanel(QStringLiteral("A quiet story."), QStringLiteral("A. Director"),
                                           QStringLiteral("Drama, Calm"));
            // The close callback removes the panel from the navigator, guarded by a QPointer in
            // case the navigator is already gone.
            panel->setOnClose([nav = QPointer<Navigator>(f.navigator), panel](DetailsPanel::ClosedBy) {
                if (nav)
                    nav->remove(panel);
            });
            f.navigator->showDialog(panel);
            // The panel gets the focus directly once it is shown.
            panel->setFocus(Qt::OtherFocusReason);
            dialog = panel;
            break;
        }
        case DialogKind::LiveWebPlayer: {
            // An address nothing serves: the dialog and its back button are what is checked.
            auto *player = new LiveWebPlayerDialog(f.server().origin() + QStringLiteral("/none.mpd"), JsonMap(),
                                                   QString(), QString(), QString());
            // Makes the back button the control the navigator focuses when the player comes on
            // top.
            Navigator::setDefaultFocus(player, player->backButton());
            f.navigator->showDialog(player);
            dialog = player;
            break;
        }
        }
        QVERIFY(dialog);
        QVERIFY(settles(f));
        if (kind == DialogKind::LiveWebPlayer && f.navigator->top() != dialog.data()) {
            // The web view could not start here: its error dialog says so above the player.
            VERIFY_ONE_FOCUS_LOOK(f);
            press(Qt::Key_Escape);
            // Escape closes the error dialog, after which the player itself must be on top.
            QTRY_COMPARE(f.navigator->top(), dialog.data());
            QVERIFY(settles(f));
        }
        QCOMPARE(f.navigator->top(), dialog.data());
        // Only named controls are compared; for the others the focus-look check is what counts.
        if (!focused.isEmpty())
            QCOMPARE(QApplication::focusWidget()->objectName(), focused);
        VERIFY_ONE_FOCUS_LOOK(f);

        press(Qt::Key_Escape);
        // The waiting dialog ignores Escape: after 30 ms it is still on top, and it is then closed
        // through AppProvider's loading handle, the same way an operation would close it.
        if (!closesOnEscape) {
            QTest::qWait(30);
            QCOMPARE(f.navigator->top(), dialog.data());
            AppProvider::LoadingHandle handle(qobject_cast<AppDialog *>(dialog.data()));
            AppProvider::closeLoadingDialog(handle);
        }
        // The dialog counts as closed once it is either deleted or off the navigator's stack.
        QTRY_VERIFY(dialog.isNull() || !f.navigator->entries().contains(dialog.data()));
        // Closing the forced-logout dialog leaves the login screen alone on the stack; every other
        // kind leaves the stack as it was.
        if (kind == DialogKind::ForceLogout)
            QTRY_COMPARE(f.stack(), QStringList{"LoginScreen"});
        else
            QCOMPARE(f.stack(), before);
        QVERIFY(settles(f));
        VERIFY_ONE_FOCUS_LOOK(f);
    }


    // Each home row of the sample service ends with a See More tile that the arrow keys reach
    // and Enter opens: the row's whole listing is reachable by keyboard.
    void seeMoreTilesOpenEveryListing_data()
    {
        QTest::addColumn<int>("row");
        // The sample service composes eight rows.
        for (int i = 0; i < 8; ++i)
            QTest::newRow(qPrintable(QStringLiteral("row %1").arg(i))) << i;
    }

    void seeMoreTilesOpenEveryListing()
    {
        QFETCH(int, row);
        Fixture f;
        AppRouter::navigateToAndRemoveUntil(f.navigator, QStringLiteral("/dashboard"));
        auto *dashboard = qobject_cast<Dashboard *>(f.navigator->top());
        QVERIFY(dashboard);
        auto *home = qobject_cast<NewHome *>(dashboard->page());
        QVERIFY(home);
        MovieProvider &movies = f.stores->get<MovieProvider>();
        // Waits for all eight rows and a non-empty live strip, so the Downs below pass through the
        // live strip rather than over it.
        QTRY_VERIFY_WITH_TIMEOUT(home->rowSectionCount() == 8, 20000);
        QTRY_VERIFY_WITH_TIMEOUT(!f.stores->get<LiveTvProvider>().homeLiveList().isEmpty(), 20000);
        const HomeMovieDataResponse &data = movies.homeRows().at(row);
        QVERIFY(data.data && !data.data->isEmpty());
        const MovieInfo &last = data.data->last();
        // A See More tile has neither id nor title, and each row must end with one.
        QVERIFY2(!last.id && !last.title, "the row does not end with a See More tile");
        QVERIFY(settles(f));

        press(Qt::Key_Right); // from the side menu into the page: the banners
        QTRY_COMPARE(home->currentRow(), 1);
        for (int i = 0; i < row + 2; ++i) // the live strip, then the rows
            press(Qt::Key_Down);
        // Sections are 1 banners, 2 live strip, then the rows, so row n is section n + 3.
        QTRY_COMPARE(home->currentRow(), row + 3);
        // size − 1 Rights from column 0 reach the last tile.
        for (qsizetype i = 0; i + 1 < data.data->size(); ++i)
            press(Qt::Key_Right);
        // The selection key is the row title, or "null" when it has none, followed by "null".
        QCOMPARE(home->selectedKey(), data.title.value_or(QStringLiteral("null"))
                                          + QStringLiteral("null"));

        press(Qt::Key_Return);
        // Return pushes the listing above the dashboard, the only entry left after
        // navigateToAndRemoveUntil.
        QTRY_COMPARE(f.stack().size(), 2);
        QVERIFY(f.navigator->top() != dashboard);
        QVERIFY(settles(f));
        press(Qt::Key_Escape);
        QTRY_COMPARE(f.stack(), QStringList{"Dashboard"});
        QVERIFY(settles(f));
    }


    // The subscription notice after a start link: dismissed, the page the link opened holds the
    // focus again.
    void premiumPopupAfterAStartLink()
    {
        Fixture f;
        // Set before the dashboard opens, so opening the dashboard also opens the movie detail
        // above it.
        f.links.setInitialLink(QStringLiteral("tlapp://x/movies?type=details&id=1"));
        AppRouter::navigateTo(f.navigator, QStringLiteral("/dashboard"));
        QTRY_COMPARE(f.stack().last(), QStringLiteral("MovieDetail"));
        QVERIFY(settles(f));
        // The notice is raised over the detail page the start link opened.
        QPointer<AppDialog> popup = showToPaymentDialog(f.navigator->top(), "Go premium");
        QVERIFY(settles(f));
        QCOMPARE(QApplication::focusWidget()->objectName(), QStringLiteral("premiumButton"));
        press(Qt::Key_Escape);
        QTRY_VERIFY(popup.isNull());
        QCOMPARE(f.stack().last(), QStringLiteral("MovieDetail"));
        QVERIFY(settles(f));
    }

    // The live web-player dialog as every other dialog above. Last of all: where the web view
    // cannot start it must say so in a dialog of its own, and a fault there would end the whole
    // program rather than one row.
    void webPlayerDialog_data()
    {
        QTest::addColumn<Context>("context");
        QTest::addColumn<DialogKind>("kind");
        QTest::addColumn<QString>("focused");
        QTest::addColumn<bool>("closesOnEscape");
        // One row per context; the player's back button is the control expected to hold the focus.
        for (Context context : {Context::Fresh, Context::AfterPop, Context::AfterDeepLink}) {
            QTest::newRow(qPrintable(QString::fromLatin1(contextName(context)) + QStringLiteral(" live web player")))
                << context << DialogKind::LiveWebPlayer << QStringLiteral("webPlayerBack") << true;
        }
    }

    // The columns match everyDialog_data, so everyDialog's QFETCH calls read these rows.
    void webPlayerDialog() { everyDialog(); }
};

TAVLION_TEST_MAIN(TestKeyboardReach)
#include "tst_keyboard_reach.moc"
