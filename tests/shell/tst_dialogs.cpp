/*
 * Exercises the shared dialogs inside a live application root. Each test builds a ShellFixture and
 * pushes screens with AppRouter, then opens a dialog through open() or a show function and drives
 * it with real key presses and clicks. It checks the navigator's stack, the dialog's focused and
 * selected button, and the completion callback. Stack checks run right after the input, while
 * callback counts use QTRY because completion can arrive later. The preference store is pointed at
 * a temporary directory once for the class, and the app closer is reset after every test.
 */
#include "test_main.h"

#include "shell_fixture.h"

#include "network/forced_logout.h"
#include "routes/app_router.h"
#include "screenshot.h"
#include "screens/payment_form/select_package.h"
#include "utils/dialogs.h"
#include "utils/share_preference_util.h"
#include "utils/widgets/app_dialog.h"

#include <QAbstractButton>
#include <QLabel>
#include <QScrollArea>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QtTest>

#include <stdexcept>

namespace {
// The four shared dialogs open() can show; the data tables carry them as a column, which the
// metatype declaration below allows.
enum class Kind { Error, Payment, Optional, ForceLogout };

// Opens one of the shared dialogs; `closed` counts its completions, `result` keeps the answer
// of the delete dialog.
AppDialog *open(Kind kind, Navigator *navigator, int &closed, std::optional<QString> &result)
{
    // Each dialog is opened over whatever screen is on top, so the tests choose the covered page
    // by navigating first.
    QWidget *context = navigator->top();
    switch (kind) {
    case Kind::Error:
        return showErrorDialog(context, "Login Failed", "Invalid email or password", {},
                               [&closed] { ++closed; });
    case Kind::Payment:
        return showToPaymentDialog(context, "Your premium has expired.", [&closed] { ++closed; });
    case Kind::Optional:
        // Only the deletion question reports an answer; it writes it into `result`, which the
        // tests compare with an expected optional.
        return showOptionalDialog(context, [&closed, &result](std::optional<QString> r) {
            ++closed;
            result = r;
        });
    case Kind::ForceLogout:
        return showForceLogout(context, [&closed] { ++closed; });
    }
    // Reached only for a value outside the four enumerators.
    return nullptr;
}
// A server message far taller than any window.
QString longMessage()
{
    QString message;
    // Each line has 33 characters for indices 0 to 9 and 34 after, so 10 × 33 + 70 × 34 = 2710
    // characters with no line break; its height comes from wrapping alone.
    for (int i = 0; i < 80; ++i)
        message += QStringLiteral("Line %1 of a long server message. ").arg(i);
    return message;
}
} // namespace

// Needed for QTest::addColumn<Kind> and QFETCH to store a Kind in the data table; it sits outside
// the anonymous namespace, at global scope.
Q_DECLARE_METATYPE(Kind)

class TestDialogs : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(m_prefsDir.isValid());
        // Every test shares these two files because the directory lives as long as the test
        // object; the token and the "lugi" value written by the forced-logout tests land here.
        SharedPreferencesUtil::instance().init(m_prefsDir.filePath("prefs.json"), m_prefsDir.filePath("data"));
    }

    // Lambdas given to setAppCloser capture a fixture that dies with its test, so the closer is
    // emptied before the next test can call it.
    void cleanup() { setAppCloser({}); }

    void errorDialogOptions_data()
    {
        QTest::addColumn<bool>("backScreen");
        QTest::addColumn<bool>("closeApp");
        QTest::addColumn<QStringList>("stackAfter");
        QTest::addColumn<QStringList>("closerSaw");
        // Four screens: the splash screen plus the three routes pushed in the test.
        const QStringList below{"SplashScreen", "Dashboard", "SelectPackage", "ProfileScreen"};
        QTest::newRow("neither") << false << false << below << QStringList{};
        QTest::newRow("backScreen") << true << false << QStringList{"Dashboard"} << QStringList{};
        // The closer sees the whole stack untouched, joined as
        // "SplashScreen,Dashboard,SelectPackage,ProfileScreen".
        QTest::newRow("closeApp") << false << true << below << QStringList{below.join(',')};
        // Both: the dashboard first, then the end.
        QTest::newRow("both") << true << true << QStringList{"Dashboard"}
                              << QStringList{"Dashboard"};
    }

    void errorDialogOptions()
    {
        QFETCH(bool, backScreen);
        QFETCH(bool, closeApp);
        QFETCH(QStringList, stackAfter);
        QFETCH(QStringList, closerSaw);
        ShellFixture f;
        QStringList seenByCloser;
        // Records the stack at the moment the closer runs, which shows whether back navigation
        // happened before it.
        setAppCloser([&] { seenByCloser << f.stack().join(','); });
        for (const char *route : {"/dashboard", "/selectPackage", "/profile"})
            AppRouter::navigateTo(f.navigator, route);
        int closed = 0;
        showErrorDialog(f.navigator->top(), "Success", "Password changed",
                        {.backScreen = backScreen, .closeApp = closeApp}, [&] { ++closed; });
        // With the dialog on top, find() searches it first, so this is the dialog's own OK and not
        // a page button.
        QTest::mouseClick(f.find<QAbstractButton>("okButton"), Qt::LeftButton);
        QCOMPARE(f.stack(), stackAfter);
        QCOMPARE(seenByCloser, closerSaw);
        // The stack is already settled at this point; only the completion callback is allowed to
        // arrive later.
        QTRY_COMPARE(closed, 1);
    }

    void activationClosesExactlyOnce_data()
    {
        QTest::addColumn<Kind>("kind");
        QTest::addColumn<QString>("button");
        QTest::addColumn<int>("tabs"); // Tab presses from the opened dialog to the button
        QTest::addColumn<QString>("how");
        QTest::addColumn<std::optional<QString>>("expectedResult");
        const std::optional<QString> none;
        // Four ways × five rows gives twenty rows, each name ending with the way used.
        for (const char *how : {"select", "enter", "return", "click"}) {
            const QByteArray h(how);
            QTest::newRow("error OK " + h) << Kind::Error << "okButton" << 0 << how << none;
            QTest::newRow("force logout OK " + h)
                << Kind::ForceLogout << "okButton" << 0 << how << none;
            // The payment dialog opens on its premium button, so OK is one Tab away.
            QTest::newRow("payment OK " + h) << Kind::Payment << "okButton" << 1 << how << none;
            // The deletion question opens on Cancel: OK is one Tab away.
            QTest::newRow("optional OK " + h)
                << Kind::Optional << "okButton" << 1 << how << std::optional<QString>("ok");
            QTest::newRow("optional Cancel " + h) << Kind::Optional << "cancelButton" << 0 << how
                                                  << std::optional<QString>("cancel");
        }
    }

    void activationClosesExactlyOnce()
    {
        QFETCH(Kind, kind);
        QFETCH(QString, button);
        QFETCH(int, tabs);
        QFETCH(QString, how);
        QFETCH(std::optional<QString>, expectedResult);
        ShellFixture f;
        AppRouter::navigateTo(f.navigator, "/selectPackage");
        int closed = 0;
        std::optional<QString> result;
        // A guarded pointer, so the test can see the dialog delete itself instead of holding a
        // dangling pointer.
        QPointer<AppDialog> dialog = open(kind, f.navigator, closed, result);
        auto *target = dialog->findChild<QAbstractButton *>(button);
        QVERIFY(target);

        if (how == "click") {
            QTest::mouseClick(target, Qt::LeftButton);
        } else {
            for (int i = 0; i < tabs; ++i)
                pressKey(Qt::Key_Tab);
            // Confirms the Tabs reached the target before the key press, so a failure points at
            // focus and not at activation.
            QVERIFY(target->hasFocus());
            // Select, keypad Enter and Return must each activate it.
            pressKey(how == "select" ? Qt::Key_Select
                                     : how == "enter" ? Qt::Key_Enter : Qt::Key_Return);
        }
        // Removal from the navigator happens at once, before the callback and the deletion the
        // next two checks wait for.
        QVERIFY(!f.navigator->entries().contains(dialog.data()));
        QTRY_COMPARE(closed, 1);
        QTRY_VERIFY(dialog.isNull());
        QCOMPARE(result, expectedResult);
        // Only the forced logout replaces the whole stack; the others leave the page that was
        // under them.
        if (kind == Kind::ForceLogout)
            QCOMPARE(f.stack(), QStringList{"LoginScreen"});
        else
            QCOMPARE(f.stack(), (QStringList{"SplashScreen", "SelectPackage"}));
        // The next key goes to the screen, not to a second activation.
        pressKey(Qt::Key_Return);
        // Gives a second, queued activation time to arrive before the count is checked again.
        QTest::qWait(20);
        QCOMPARE(closed, 1);
    }

    // No route is pushed, so the dialog covers the splash screen.
    void selectionFollowsTheFocus()
    {
        ShellFixture f;
        int closed = 0;
        std::optional<QString> result;
        AppDialog *dialog = open(Kind::Optional, f.navigator, closed, result);
        auto *ok = dialog->findChild<DialogButton *>("okButton");
        auto *cancel = dialog->findChild<DialogButton *>("cancelButton");
        // It opens on its primary button, selected: for a deletion, Cancel.
        QVERIFY(cancel->hasFocus());
        QCOMPARE(dialog->selectionKey(), QString("cancel"));
        QVERIFY(!ok->isSelected() && cancel->isSelected());
        // Left moves the focus to OK, and the selection key follows it to "ok".
        pressKey(Qt::Key_Left);
        QCOMPARE(dialog->selectionKey(), QString("ok"));
        QVERIFY(ok->isSelected() && !cancel->isSelected());
        pressKey(Qt::Key_Tab); // the focus stays inside the dialog
        QCOMPARE(dialog->selectionKey(), QString("cancel"));
        QVERIFY(!ok->isSelected() && cancel->isSelected());
        QVERIFY(cancel->hasFocus());
        // Right moves the focus back to OK; the selection is not checked here, only the focus.
        pressKey(Qt::Key_Right);
        QVERIFY(ok->hasFocus());
        // Moving between buttons never answers the dialog.
        QCOMPARE(closed, 0);
    }

    void premiumButtonOpensThePaymentForm_data()
    {
        QTest::addColumn<QString>("how");
        QTest::newRow("enter") << "enter";
        QTest::newRow("select") << "select";
        QTest::newRow("click") << "click";
    }

    void premiumButtonOpensThePaymentForm()
    {
        QFETCH(QString, how);
        ShellFixture f;
        AppRouter::navigateTo(f.navigator, "/dashboard");
        int closed = 0;
        std::optional<QString> result;
        // Opened over the dashboard so the payment form is pushed onto it and its back button has
        // a screen to return to.
        QPointer<AppDialog> dialog = open(Kind::Payment, f.navigator, closed, result);
        auto *premium = dialog->findChild<DialogButton *>("premiumButton");
        QVERIFY(premium->hasFocus());
        QVERIFY(premium->isSelected());
        QCOMPARE(dialog->selectionKey(), QString("subscribe"));
        // The label mixes a Latin word and an escaped code point with other script.
        QCOMPARE(premium->text(), QString::fromUtf8("Premium \u1040ယ်ယူရန်"));
        // "Premium " is eight characters (indices 0 to 7), so index 8 is the first one after the
        // space; it must be the escaped code point, kept as a single character.
        QCOMPARE(premium->text().at(8), QChar(0x1040));

        if (how == "click")
            QTest::mouseClick(premium, Qt::LeftButton);
        else
            pressKey(how == "enter" ? Qt::Key_Enter : Qt::Key_Select);
        // The form is pushed above the dashboard and the dialog is already gone from the stack.
        QCOMPARE(f.stack(), (QStringList{"SplashScreen", "Dashboard", "SelectPackage"}));
        auto *form = qobject_cast<SelectPackage *>(f.navigator->top());
        // The form was opened with its header, which holds the back button used below.
        QVERIFY(form->showHeader());
        QTRY_COMPARE(closed, 1);
        // Its header leads back to the screen below.
        QTest::mouseClick(f.find<QAbstractButton>("backButton"), Qt::LeftButton);
        QCOMPARE(f.stack(), (QStringList{"SplashScreen", "Dashboard"}));
    }

    void premiumSelectionStaysUntilAnotherButtonReports()
    {
        ShellFixture f;
        int closed = 0;
        std::optional<QString> result;
        AppDialog *dialog = open(Kind::Payment, f.navigator, closed, result);
        auto *premium = dialog->findChild<DialogButton *>("premiumButton");
        auto *ok = dialog->findChild<DialogButton *>("okButton");
        // From the premium button one Tab reaches OK, and the selection moves with it.
        pressKey(Qt::Key_Tab);
        QVERIFY(ok->hasFocus());
        QCOMPARE(dialog->selectionKey(), QString("ok"));
        QVERIFY(ok->isSelected() && !premium->isSelected());
        ok->clearFocus(); // leaving OK does not clear the selection
        QCOMPARE(dialog->selectionKey(), QString("ok"));
    }

    void anErrorInThePremiumActionIsSwallowed()
    {
        ShellFixture f;
        int closed = 0;
        std::optional<QString> result;
        QPointer<AppDialog> dialog = open(Kind::Payment, f.navigator, closed, result);
        // Makes the push of the payment form throw, standing in for a failing premium action.
        connect(f.navigator, &Navigator::pushed, this,
                [] { throw std::runtime_error("payment form failed"); });
        // QtTest also fails the test if this warning never comes, so it proves the exception was
        // caught and logged.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("payment form failed"));
        // Return activates the premium button, which opens with the focus.
        pressKey(Qt::Key_Return);
        QVERIFY(!f.navigator->entries().contains(dialog.data()));
        QTRY_COMPARE(closed, 1);
        // Removed before the next navigation, which would otherwise throw from the same slot.
        disconnect(f.navigator, &Navigator::pushed, this, nullptr);
        // The application carries on.
        AppRouter::navigateTo(f.navigator, "/contact");
        // The navigator still pushes normally after the exception.
        QCOMPARE(f.navigator->top()->objectName(), QString("ContactUs"));
    }

    // Every shared dialog opens with its primary button focused and selected, so Return answers
    // it at once; Escape answers it as its dismiss (or only) button would.
    void opensOnItsPrimaryButton_data()
    {
        QTest::addColumn<Kind>("kind");
        QTest::addColumn<QString>("focused");
        QTest::addColumn<QString>("selection");
        QTest::addColumn<std::optional<QString>>("escapeResult");
        QTest::addColumn<QStringList>("stackAfterEscape");
        // Every dialog is opened over SelectPackage, so Escape leaves the splash screen and that
        // page.
        const QStringList below{"SplashScreen", "SelectPackage"};
        const std::optional<QString> none;
        QTest::newRow("error") << Kind::Error << "okButton" << "ok" << none << below;
        QTest::newRow("payment") << Kind::Payment << "premiumButton" << "subscribe" << none
                                 << below;
        QTest::newRow("optional") << Kind::Optional << "cancelButton" << "cancel"
                                  << std::optional<QString>("cancel") << below;
        // Escape on the forced logout behaves like its OK and leads to the login screen.
        QTest::newRow("force logout") << Kind::ForceLogout << "okButton" << "ok" << none
                                      << QStringList{"LoginScreen"};
    }

    void opensOnItsPrimaryButton()
    {
        QFETCH(Kind, kind);
        QFETCH(QString, focused);
        QFETCH(QString, selection);
        QFETCH(std::optional<QString>, escapeResult);
        QFETCH(QStringList, stackAfterEscape);
        ShellFixture f;
        AppRouter::navigateTo(f.navigator, "/selectPackage");
        int closed = 0;
        std::optional<QString> result;
        QPointer<AppDialog> dialog = open(kind, f.navigator, closed, result);
        // Guards the dereference on the next line.
        QVERIFY(QApplication::focusWidget());
        QCOMPARE(QApplication::focusWidget()->objectName(), focused);
        // Confirms the focused widget belongs to the dialog, not to a widget with the same name on
        // the covered page.
        QVERIFY(dialog->isAncestorOf(QApplication::focusWidget()));
        QCOMPARE(dialog->selectionKey(), selection);

        pressKey(Qt::Key_Escape);
        QVERIFY(!f.navigator->entries().contains(dialog.data()));
        QTRY_COMPARE(closed, 1);
        QCOMPARE(result, escapeResult);
        QCOMPARE(f.stack(), stackAfterEscape);
        // The screen left on top holds the focus.
        QTRY_VERIFY(QApplication::focusWidget()
                    && f.navigator->top()->isAncestorOf(QApplication::focusWidget()));
    }

    void aClickOutsideChangesNothing_data()
    {
        QTest::addColumn<Kind>("kind");
        QTest::newRow("error") << Kind::Error;
        QTest::newRow("payment") << Kind::Payment;
        QTest::newRow("optional") << Kind::Optional;
        QTest::newRow("force logout") << Kind::ForceLogout;
    }

    void aClickOutsideChangesNothing()
    {
        QFETCH(Kind, kind);
        ShellFixture f;
        AppRouter::navigateTo(f.navigator, "/selectPackage");
        auto *pageBack = f.find<QAbstractButton>("backButton");
        // The point is handed to the dialog unchanged below, so it lands over the back button only
        // if the dialog covers the navigator from the same origin.
        const QPoint pageBackCentre = pageBack->mapTo(f.navigator, pageBack->rect().center());
        int closed = 0;
        std::optional<QString> result;
        QPointer<AppDialog> dialog = open(kind, f.navigator, closed, result);
        const QStringList before = f.stack();
        const QString selection = dialog->selectionKey();

        // Near the top-left and bottom-right corners of the 900 by 600 window.
        QTest::mouseClick(dialog, Qt::LeftButton, {}, QPoint(10, 10));
        QTest::mouseClick(dialog, Qt::LeftButton, {}, QPoint(890, 590));
        // Right above the covered page's own back control.
        QTest::mouseClick(dialog, Qt::LeftButton, {}, pageBackCentre);
        // Lets any queued reaction to the clicks run before the checks.
        QTest::qWait(20);
        QCOMPARE(f.stack(), before);
        QVERIFY(dialog && dialog->isVisible());
        // Clicks outside the buttons do not move the selection either.
        QCOMPARE(dialog->selectionKey(), selection);
        QCOMPARE(closed, 0);
    }

    void aButtonClosesItsOwnDialogNotTheTopmost()
    {
        ShellFixture f;
        int lowerClosed = 0;
        // Both dialogs are opened on the navigator itself, so they stack in order over the splash
        // screen.
        QPointer<AppDialog> lower = showErrorDialog(f.navigator, "Loading", "Please wait", {},
                                                    [&] { ++lowerClosed; });
        // The upper dialog has no callback; only the lower one's completion is counted.
        QPointer<AppDialog> upper = showErrorDialog(f.navigator, "Error", "Server error");
        // Clicked directly, because the focus sits in the upper dialog.
        lower->findChild<QAbstractButton *>("okButton")->click();
        // The one "errorDialog" left is the upper one; the lower dialog was removed from below it.
        QCOMPARE(f.stack(), (QStringList{"SplashScreen", "errorDialog"}));
        QCOMPARE(f.navigator->top(), upper.data());
        QTRY_COMPARE(lowerClosed, 1);
    }

    void longMessagesScrollInsideTheDialog()
    {
        ShellFixture f;
        AppDialog *dialog = showErrorDialog(f.navigator, "Notice", longMessage());
        // Waits for the first layout; before it the card has no height to check.
        QTRY_VERIFY(dialog->card()->height() > 0);
        // The card keeps 24 pixels clear of the 600-pixel window at top and bottom.
        QVERIFY(dialog->card()->geometry().top() >= 24);
        QVERIFY(dialog->card()->geometry().bottom() <= 600 - 24);
        // A maximum above zero means the text scrolls inside the content area instead of
        // stretching the card.
        QTRY_VERIFY(dialog->contentArea()->verticalScrollBar()->maximum() > 0);
        QVERIFY(dialog->findChild<QAbstractButton *>("okButton")->isVisible());

        // An empty message still shows its title and OK.
        AppDialog *empty = showErrorDialog(f.navigator, "Empty", QString());
        QVERIFY(empty->findChild<QLabel *>("dialogTitle")->isVisible());
        QVERIFY(empty->findChild<QAbstractButton *>("okButton")->isVisible());
    }

    // The buttons hold the focus, so the content's own lines are read with Up and Down: they
    // scroll it to each end before they move between the buttons.
    void upAndDownReadALongMessage()
    {
        ShellFixture f;
        AppDialog *dialog = showErrorDialog(f.navigator, "Notice", longMessage());
        QScrollBar *bar = dialog->contentArea()->verticalScrollBar();
        QTRY_VERIFY(bar->maximum() > 0);
        auto *ok = dialog->findChild<DialogButton *>("okButton");
        QTRY_VERIFY(ok->hasFocus());
        QCOMPARE(bar->value(), 0);

        int presses = 0;
        // Presses Down until one press no longer moves the bar, capped at 100; that last, idle
        // press is also counted in `presses`.
        for (int last = -1; bar->value() != last && presses < 100; ++presses) {
            last = bar->value();
            pressKey(Qt::Key_Down);
            QVERIFY(ok->hasFocus());
        }
        QCOMPARE(bar->value(), bar->maximum());
        // At least two presses moved the bar, so one press scrolls by less than the whole content.
        QVERIFY2(presses > 2, "a step is a part of what shows, not the whole content");
        pressKey(Qt::Key_Up);
        QVERIFY(bar->value() < bar->maximum());
        // `presses` is one more than the moving steps, so this many Ups always reach the top
        // again.
        for (int i = 0; i < presses; ++i)
            pressKey(Qt::Key_Up);
        QCOMPARE(bar->value(), 0);
        QVERIFY(ok->hasFocus());
        QVERIFY(dialog->isVisible());

        // A content that shows whole leaves Up and Down to the buttons.
        int closed = 0;
        std::optional<QString> result;
        AppDialog *optional = open(Kind::Optional, f.navigator, closed, result);
        auto *cancel = optional->findChild<DialogButton *>("cancelButton");
        QTRY_VERIFY(cancel->hasFocus());
        // A maximum of zero means the short question fits and there is nothing to scroll.
        QCOMPARE(optional->contentArea()->verticalScrollBar()->maximum(), 0);
        pressKey(Qt::Key_Down);
        QVERIFY(optional->findChild<DialogButton *>("okButton")->hasFocus());
        pressKey(Qt::Key_Up);
        QVERIFY(cancel->hasFocus());
    }

    void forcedLogoutRemovesTheTokenAndLeadsToLogin()
    {
        ShellFixture f;
        auto &prefs = SharedPreferencesUtil::instance();
        // Seeds the state a rejected member would have, so the test can see it removed.
        prefs.setValue("token", "rejected-token");
        prefs.setValue("lugi", true);
        AppRouter::navigateTo(f.navigator, "/dashboard");
        AppRouter::navigateTo(f.navigator, "/profile");

        ForcedLogout::trigger();
        // The stack below shows only one dialog entry after two triggers.
        ForcedLogout::trigger(); // a second refusal while it shows adds nothing
        QCOMPARE(f.stack(), (QStringList{"SplashScreen", "Dashboard", "ProfileScreen",
                                         "forceLogoutDialog"}));
        auto *dialog = qobject_cast<AppDialog *>(f.navigator->top());
        // The text comes from the forced-logout code, not from the caller.
        QCOMPARE(dialog->findChild<QLabel *>("dialogTitle")->text(), QString("Invalid Credential"));
        QCOMPARE(dialog->findChild<QLabel *>("dialogMessage")->text(),
                 QString("Please logout and login again!"));
        QVERIFY(ForcedLogout::isShowing());

        // Tab, then Return answers the dialog.
        pressKey(Qt::Key_Tab);
        pressKey(Qt::Key_Return);
        QCOMPARE(f.stack(), QStringList{"LoginScreen"});
        // A removed key reads back as an invalid QVariant.
        QVERIFY(!prefs.getValue("token").isValid());
        // The rejected member's state goes with the token: the adult switch included.
        QCOMPARE(prefs.getBool("lugi"), false);
        QVERIFY(!ForcedLogout::isShowing());
        ForcedLogout::trigger(); // a later refusal shows it again
        QCOMPARE(f.stack(), (QStringList{"LoginScreen", "forceLogoutDialog"}));
    }

    void forcedLogoutRemovedAnotherWayCanShowAgain()
    {
        ShellFixture f;
        ForcedLogout::trigger();
        QVERIFY(ForcedLogout::isShowing());
        // Clears the stack down to the dashboard, which removes the dialog without answering it.
        AppRouter::navigateToAndRemoveUntil(f.navigator, "/dashboard");
        // The flag clears when the removed dialog goes away, which may take an event-loop turn.
        QTRY_VERIFY(!ForcedLogout::isShowing());
        ForcedLogout::trigger();
        // The second trigger pushes the dialog again on top of the dashboard.
        QCOMPARE(f.stack(), (QStringList{"Dashboard", "forceLogoutDialog"}));
    }

    void screenshots_data()
    {
        QTest::addColumn<Kind>("kind");
        QTest::addColumn<int>("tabs");
        QTest::addColumn<QString>("name");
        // `tabs` moves the focus before the capture: one Tab on the error dialog, two on the
        // deletion question.
        QTest::newRow("error") << Kind::Error << 1 << "dialog_error";
        QTest::newRow("payment") << Kind::Payment << 0 << "dialog_to_payment";
        QTest::newRow("optional") << Kind::Optional << 2 << "dialog_optional";
        QTest::newRow("force logout") << Kind::ForceLogout << 0 << "dialog_force_logout";
    }

    void screenshots()
    {
        QFETCH(Kind, kind);
        QFETCH(int, tabs);
        QFETCH(QString, name);
        ShellFixture f;
        AppRouter::navigateTo(f.navigator, "/selectPackage");
        int closed = 0;
        std::optional<QString> result;
        open(kind, f.navigator, closed, result);
        for (int i = 0; i < tabs; ++i)
            pressKey(Qt::Key_Tab);
        // Lets the focus change finish painting before the capture.
        QTest::qWait(50);
        // An empty return fails the test.
        QVERIFY(!Screenshot::save(f.window.get(), name).isEmpty());
    }

private:
    QTemporaryDir m_prefsDir;
};

TAVLION_TEST_MAIN(TestDialogs)
#include "tst_dialogs.moc"
