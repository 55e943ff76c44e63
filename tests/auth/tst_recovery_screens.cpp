/*
 * Drives the password-recovery flow through the navigator: the e-mail step (ConfirmEmail), the
 * code step (EnterOtp) and the new-password step (UpdatePassword), each shown above a fresh
 * LoginScreen by overLogin. A new AuthFixture is built before every test function and data row and
 * dropped after it, so each one starts with its own window, stores and scripted server.
 * serveRecovery scripts the send-code and verify endpoints, and requests counts what reached them.
 * Keys and text go in through the included helpers, and the checks read the focused name, the top
 * page, dialogs and recorded request bodies. ManualClock swaps the countdown clock so countdown
 * texts and expiry can be stepped exactly.
 */
#include "auth_fixture.h"
#include "screenshot.h"
#include "test_main.h"

#include "screens/auth/form/form_controls.h"
#include "screens/auth/form/form_text_field.h"
#include "screens/auth/login_screen.h"
#include "screens/reset_password/confirm_email.h"
#include "screens/reset_password/countdown_timer.h"
#include "screens/reset_password/enter_otp.h"
#include "screens/reset_password/recovery_top_bar.h"
#include "screens/reset_password/update_password.h"
#include "utils/app_colors.h"
#include "utils/widgets/keyboard_sheet.h"
#include "utils/widgets/pin_code_field.h"
#include "utils/widgets/remote_focus_container.h"

#include <QLineEdit>
#include <QScrollArea>
#include <QScrollBar>

namespace {
// The tests that type this address pad it with blanks, then expect it back trimmed in request
// bodies and screen state.
const QString kEmail = QStringLiteral("ann@tavlion.example");

// Time as the countdowns see it, moved on by the test.
struct ManualClock
{
    // The installed lambda captures this, so the object must stay where it was made for as long as
    // any countdown reads it; tests build it before the screen so the screen's countdown reads the
    // manual time.
    ManualClock()
    {
        CountdownTimer::setClock([this] { return nowMs; });
    }
    // Passing an empty function drops the lambda that points into this object, so no countdown
    // made afterwards reads it once it is gone.
    ~ManualClock() { CountdownTimer::setClock({}); }
    // The start value is arbitrary: only differences matter, since tests add to it or, as
    // countdownTexts does, set it to start plus an offset.
    qint64 nowMs = 1'000'000;
};
} // namespace

// Each private slot is one test function; a slot with a _data twin runs once per data row, with
// init and cleanup around every run.
class TestRecoveryScreens : public QObject
{
    Q_OBJECT

    std::unique_ptr<AuthFixture> m_fx;

    // Searches only the navigator's top page, so a widget on a page beneath is not found; returns
    // null when no page is on top or no child has that name.
    template<typename T = QWidget> T *child(const QString &name) const
    {
        QWidget *top = m_fx->navigator->topPage();
        return top ? top->findChild<T *>(name) : nullptr;
    }
    QLineEdit *field(const QString &name) const { return child<QLineEdit>(name); }
    // Error texts live on the FormTextField that wraps the QLineEdit, so it is reached through the
    // edit's parent; null if the edit is missing or its parent is another type.
    FormTextField *textFieldOf(const QString &editName) const
    {
        QLineEdit *edit = field(editName);
        return edit ? qobject_cast<FormTextField *>(edit->parentWidget()) : nullptr;
    }
    // Does not trust setFocus alone: it waits until the fixture reports that name as focused, and
    // the widget's name is the failure message if it is absent.
    void focus(const QString &name)
    {
        QWidget *w = child(name);
        QVERIFY2(w, qPrintable(name));
        w->setFocus();
        QTRY_COMPARE(m_fx->focusName(), name);
    }
    // The login with a recovery screen above it, as the member gets there.
    template<typename Page> Page *overLogin(Page *page, bool waitOnTop = true)
    {
        // pushAndRemoveAll clears whatever an earlier test step left, so the stack is the login
        // alone before the page is shown above it.
        m_fx->navigator->pushAndRemoveAll(new LoginScreen(*m_fx->stores));
        m_fx->show(page);
        // QTRY_COMPARE returns on failure, which a function returning a pointer cannot do, so the
        // wait sits in a void lambda called at once. waitOnTop is false where something other than
        // the page is expected on top.
        if (waitOnTop)
            [&] { QTRY_COMPARE(m_fx->topName(), page->objectName()); }();
        return page;
    }
    // With forgetStatus other than 200 the send-code endpoint answers with that status and the
    // message the error dialog must show. The verify endpoint accepts only the code 123456,
    // answering it with the token vt-777; any other code gets 422 and the message the
    // rejected-code test expects.
    void serveRecovery(int forgetStatus = 200)
    {
        m_fx->server.on(
            "POST", QStringLiteral("/api/forget-password"),
            ScriptedAnswer::json(forgetStatus == 200
                                     ? QByteArrayLiteral("{\"message\":\"Code sent\"}")
                                     : QByteArrayLiteral("{\"message\":\"Mail server down\"}"),
                                 forgetStatus));
        m_fx->server.on(
            "POST", QStringLiteral("/api/verify-forget-password"), [](const RecordedRequest &r) {
                const QString code = jsonBody(r).value(QStringLiteral("otp_code")).toString();
                if (code == QLatin1String("123456"))
                    return ScriptedAnswer::json(
                        QByteArrayLiteral("{\"data\":{\"verify_token\":\"vt-777\"}}"));
                return ScriptedAnswer::json(
                    QByteArrayLiteral("{\"message\":\"The code is not valid\"}"), 422);
            });
    }
    // Counts POSTs recorded for the path, so a test can tell how often each endpoint was hit.
    int requests(const char *path) const
    {
        return m_fx->server.count("POST", QString::fromLatin1(path));
    }

private Q_SLOTS:
    void init() { m_fx = std::make_unique<AuthFixture>(); }
    void cleanup() { m_fx.reset(); }

    // ---- e-mail step ----

    void confirmEmailSendsTheTrimmedAddress_data()
    {
        // Three ways to submit the address; each must send exactly one request with the trimmed
        // address.
        QTest::addColumn<QString>("how");
        QTest::newRow("Enter in the field, then Enter") << "enter";
        QTest::newRow("Select on Submit") << "select";
        QTest::newRow("click on Submit") << "click";
    }
    void confirmEmailSendsTheTrimmedAddress()
    {
        QFETCH(QString, how);
        serveRecovery();
        overLogin(new ConfirmEmail(*m_fx->stores));
        QTRY_COMPARE(m_fx->focusName(), QStringLiteral("emailField"));
        // Two leading blanks and one trailing around kEmail; the body check below expects them
        // gone.
        typeText(QStringLiteral("  ") + kEmail + QStringLiteral(" "));
        if (how == QLatin1String("enter")) {
            // The first Enter only completes the field and moves the focus to Submit; the next
            // check confirms nothing was sent yet.
            press(Qt::Key_Return);
            QTRY_COMPARE(m_fx->focusName(), QStringLiteral("submitButton"));
            QCOMPARE(requests("/api/forget-password"), 0); // completing the field sends nothing
            // A scale of 1.1 is the look Submit takes while it holds the focus.
            QCOMPARE(child<OutlinedFormButton>(QStringLiteral("submitButton"))->look().scale, 1.1);
            // A non-empty result from save is taken as the picture having been written.
            QVERIFY(!Screenshot::save(m_fx->window.get(), QStringLiteral("auth_confirm_email"))
                         .isEmpty());
            press(Qt::Key_Return);
        } else if (how == QLatin1String("select")) {
            focus(QStringLiteral("submitButton"));
            press(Qt::Key_Select);
        } else {
            auto *submit = child<OutlinedFormButton>(QStringLiteral("submitButton"));
            // bodyRect is in floating-point coordinates, hence toPoint before clicking its centre.
            QTest::mouseClick(submit, Qt::LeftButton, {}, submit->bodyRect().center().toPoint());
        }
        QTRY_COMPARE(m_fx->topPageName(), QStringLiteral("EnterOtp"));
        QCOMPARE(requests("/api/forget-password"), 1);
        // The send-code POST is the first recorded request, since nothing else is served before it
        // in this test.
        QCOMPARE(
            jsonBody(m_fx->server.requests().first()).value(QStringLiteral("email")).toString(),
            kEmail);
        QCOMPARE(qobject_cast<EnterOtp *>(m_fx->navigator->topPage())->email(), kEmail);
        // The code step took the e-mail step's place: the login lies beneath.
        QCOMPARE(m_fx->navigator->entries().at(m_fx->navigator->depth() - 2)->objectName(),
                 QStringLiteral("LoginScreen"));
    }

    // Blanks alone trim to nothing: the dialog asks for an address, the page stays, and no request
    // of any path is recorded.
    void blankAddressIsRefused()
    {
        serveRecovery();
        overLogin(new ConfirmEmail(*m_fx->stores));
        typeText(QStringLiteral("    "));
        focus(QStringLiteral("submitButton"));
        press(Qt::Key_Return);
        QTRY_COMPARE(m_fx->dialogTitle(), QStringLiteral("Enter email"));
        QCOMPARE(m_fx->dialogMessage(),
                 QStringLiteral("Please enter registered email to continue"));
        QCOMPARE(m_fx->topPageName(), QStringLiteral("ConfirmEmail"));
        QCOMPARE(m_fx->server.requests().size(), 0);
    }

    void onScreenKeyboardOpensOnceByItself()
    {
        // With the kboard preference false the screen opens the keyboard sheet by itself;
        // waitOnTop is false because the sheet, not the screen, ends on top.
        AuthFixture::prefs().setValue(QStringLiteral("kboard"), false);
        auto *screen = overLogin(new ConfirmEmail(*m_fx->stores), false);
        QTRY_COMPARE(m_fx->topName(), QStringLiteral("keyboardSheet"));
        // The scroll target is kSheetScroll capped at the scroll bar's maximum, so a page shorter
        // than that is not asked to scroll past its end.
        QTRY_COMPARE(
            screen->scrollTarget(),
            qMin(ConfirmEmail::kSheetScroll, screen->scrollArea()->verticalScrollBar()->maximum()));
        auto *sheet = qobject_cast<KeyboardSheet *>(m_fx->top());
        // Tapping the sheet's a key types one letter; with the two letters typed later the field
        // must read exactly the compared text.
        QTest::mouseClick(sheet->findChild<QWidget *>(QStringLiteral("key_a")), Qt::LeftButton);
        press(Qt::Key_Escape);
        QTRY_COMPARE(m_fx->topName(), QStringLiteral("ConfirmEmail"));
        QTRY_COMPARE(m_fx->focusName(), QStringLiteral("emailField"));
        // The physical keyboard still types, and the sheet stays closed.
        typeText(QStringLiteral("nn"));
        QCOMPARE(field(QStringLiteral("emailField"))->text(), QStringLiteral("ann"));
        press(Qt::Key_Return);
        QTRY_COMPARE(m_fx->focusName(), QStringLiteral("submitButton"));
        // The pause gives the sheet time to reopen if it would; the screen must still be on top.
        QTest::qWait(50);
        QCOMPARE(m_fx->topName(), QStringLiteral("ConfirmEmail"));
    }

    void loginAndTopBarReturnToTheLogin_data()
    {
        QTest::addColumn<QString>("control");
        QTest::addColumn<int>("key");
        QTest::newRow("Login, Select") << "loginButton" << int(Qt::Key_Select);
        QTest::newRow("Login, Enter") << "loginButton" << int(Qt::Key_Return);
        QTest::newRow("top bar, Enter") << "topBar" << int(Qt::Key_Return);
    }
    void loginAndTopBarReturnToTheLogin()
    {
        QFETCH(QString, control);
        QFETCH(int, key);
        // The uName preference holds kEmail, which the login must show again on return.
        AuthFixture::prefs().setValue(QStringLiteral("uName"), kEmail);
        overLogin(new ConfirmEmail(*m_fx->stores));
        focus(control);
        if (control == QLatin1String("topBar"))
            QCOMPARE(child<RecoveryTopBar>(control)->color(), AppColors::accent);
        press(Qt::Key(key));
        QTRY_COMPARE(m_fx->topPageName(), QStringLiteral("LoginScreen"));
        // Depth one means the recovery page was removed, not just covered.
        QCOMPARE(m_fx->navigator->depth(), 1);
        QCOMPARE(field(QStringLiteral("emailField"))->text(), kEmail);
    }

    // ---- code step ----

    // Each step opens with a control focused; Escape and its own back arrow leave it, and the
    // screen beneath holds the focus again.
    void eachStepIsReachedAndLeftByKeyboard_data()
    {
        QTest::addColumn<QString>("step");
        QTest::addColumn<QString>("how");
        QTest::addColumn<QString>("focused");
        // For each way out, one row per step; focused is the control the step must focus on
        // arrival.
        for (const char *how : {"escape", "back arrow"}) {
            const QByteArray h(how);
            QTest::newRow("e-mail step, " + h) << "ConfirmEmail" << how << "emailField";
            QTest::newRow("code step, " + h) << "EnterOtp" << how << "codeField";
            QTest::newRow("new password step, " + h)
                << "UpdatePassword" << how << "passwordField";
        }
    }
    void eachStepIsReachedAndLeftByKeyboard()
    {
        QFETCH(QString, step);
        QFETCH(QString, how);
        QFETCH(QString, focused);
        QWidget *page = nullptr;
        if (step == QLatin1String("ConfirmEmail"))
            page = overLogin(new ConfirmEmail(*m_fx->stores));
        else if (step == QLatin1String("EnterOtp"))
            page = overLogin(new EnterOtp(*m_fx->stores, kEmail));
        else
            page = overLogin(new UpdatePassword(*m_fx->stores, QStringLiteral("vt-1")));
        QTRY_COMPARE(m_fx->focusName(), focused);
        // A QPointer turns null when the page is deleted, which proves leaving destroyed it rather
        // than hiding it.
        QPointer<QWidget> gone(page);
        if (how == QLatin1String("escape")) {
            press(Qt::Key_Escape);
        } else {
            focus(QStringLiteral("topBar"));
            press(Qt::Key_Return);
        }
        QTRY_COMPARE(m_fx->topName(), QStringLiteral("LoginScreen"));
        QTRY_VERIFY(gone.isNull());
        // The focus must land inside the login page, never on nothing or on a widget elsewhere.
        QTRY_VERIFY(QApplication::focusWidget()
                    && m_fx->top()->isAncestorOf(QApplication::focusWidget()));
        // The keyboard goes on working there: Down moves between the login's controls.
        const QString before = m_fx->focusName();
        press(before == QLatin1String("emailField") ? Qt::Key_Down : Qt::Key_Up);
        QTRY_VERIFY(m_fx->focusName() != before);
    }

    void codeGoesOutAtTheSixthDigit()
    {
        serveRecovery();
        // Collects log output for the whole test so the lines can be searched afterwards.
        ConsoleCapture console;
        overLogin(new EnterOtp(*m_fx->stores, kEmail));
        // The code takes the focus on arrival: digits typed at once are not lost.
        QTRY_COMPARE(m_fx->focusName(), QStringLiteral("codeField"));
        // Five digits alone send nothing even after 100 ms; the sixth triggers the verify POST at
        // once.
        typeText(QStringLiteral("12345"));
        QTest::qWait(100);
        QCOMPARE(requests("/api/verify-forget-password"), 0);
        QCOMPARE(m_fx->topName(), QStringLiteral("EnterOtp"));
        typeText(QStringLiteral("6"));
        QTRY_COMPARE(m_fx->topPageName(), QStringLiteral("UpdatePassword"));
        QCOMPARE(requests("/api/verify-forget-password"), 1);
        const QJsonObject body = jsonBody(
            m_fx->server.requests("POST", QStringLiteral("/api/verify-forget-password")).first());
        QCOMPARE(body.value(QStringLiteral("email")).toString(), kEmail);
        QCOMPARE(body.value(QStringLiteral("otp_code")).toString(), QStringLiteral("123456"));
        QCOMPARE(qobject_cast<UpdatePassword *>(m_fx->navigator->topPage())->verifyToken(),
                 QStringLiteral("vt-777"));

        // The log may report how many digits there are, but no line may carry the code or the
        // token.
        QVERIFY(console.contains(QStringLiteral("onChanged: 5 digits")));
        for (const QString &line : console.lines()) {
            QVERIFY2(!line.contains(QLatin1String("12345"))
                         && !line.contains(QLatin1String("vt-777")),
                     qPrintable(line));
        }
    }

    void rejectedCodeStaysAndCanBeSentAgain()
    {
        serveRecovery();
        overLogin(new EnterOtp(*m_fx->stores, kEmail));
        focus(QStringLiteral("codeField"));
        // 654321 is not the accepted code, so the scripted server answers 422 with the message
        // shown in the dialog.
        typeText(QStringLiteral("654321"));
        QTRY_COMPARE(m_fx->dialogTitle(), QStringLiteral("Error"));
        QCOMPARE(m_fx->dialogMessage(), QStringLiteral("The code is not valid"));
        m_fx->pressOk();
        QTRY_COMPARE(m_fx->topName(), QStringLiteral("EnterOtp"));
        auto *code = child<PinCodeField>(QStringLiteral("codeField"));
        QCOMPARE(code->text(), QStringLiteral("654321"));
        // The dialog gone, the focus is back on the screen's code, never nowhere.
        QTRY_VERIFY(code->hasFocus());
        // A changed last digit fills the field again and goes out again.
        focus(QStringLiteral("codeField"));
        // Backspace and one new digit make six again and send again; the new code is rejected too,
        // but only the count of two matters here.
        press(Qt::Key_Backspace);
        typeText(QStringLiteral("0"));
        QTRY_COMPARE(requests("/api/verify-forget-password"), 2);
    }

    void resendStartsTheCountdownOnlyWhenAccepted_data()
    {
        // 200 is an accepted resend; 500 and 503 are failures, where no countdown may start.
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("how");
        QTest::addColumn<bool>("counting");
        QTest::newRow("accepted, click") << 200 << "click" << true;
        QTest::newRow("accepted, Select") << 200 << "select" << true;
        QTest::newRow("accepted, Enter") << 200 << "enter" << true;
        QTest::newRow("server failed, Enter") << 500 << "enter" << false;
        QTest::newRow("server failed, click") << 503 << "click" << false;
    }
    void resendStartsTheCountdownOnlyWhenAccepted()
    {
        QFETCH(int, status);
        QFETCH(QString, how);
        QFETCH(bool, counting);
        // Made before the screen, so its countdown reads the manual time from the start.
        ManualClock clock;
        serveRecovery(status);
        auto *screen = overLogin(new EnterOtp(*m_fx->stores, kEmail));
        auto *link = child<FormLink>(QStringLiteral("resendLink"));
        QVERIFY(link->isVisible());
        QVERIFY(!screen->showCountdown());
        if (how == QLatin1String("click")) {
            QTest::mouseClick(link, Qt::LeftButton);
        } else {
            focus(QStringLiteral("resendLink"));
            // The focused link is drawn in the accent colour.
            QCOMPARE(link->textColor(), AppColors::accent);
            press(how == QLatin1String("select") ? Qt::Key_Select : Qt::Key_Return);
        }
        QTRY_COMPARE(requests("/api/forget-password"), 1);
        QCOMPARE(
            jsonBody(m_fx->server.requests().first()).value(QStringLiteral("email")).toString(),
            kEmail);
        if (counting) {
            QTRY_VERIFY(screen->showCountdown());
            QVERIFY(!link->isVisible());
            auto *countdown = child<CountdownTimer>(QStringLiteral("countdown"));
            QVERIFY(countdown);
            // The full run of five minutes, shown as minutes and seconds in brackets.
            QCOMPARE(countdown->text(), QStringLiteral("(5:00)"));
            QVERIFY(child(QStringLiteral("tryAgain"))->isVisible());
            QCOMPARE(m_fx->topPageName(), QStringLiteral("EnterOtp"));
            if (how == QLatin1String("enter")) {
                // Thirteen seconds in, the tick redraws to 300 minus 13, 287 s, shown (4:47),
                // before the screenshot.
                clock.nowMs += 13'000;
                countdown->tick();
                QVERIFY(!Screenshot::save(m_fx->window.get(),
                                          QStringLiteral("auth_enter_otp_countdown"))
                             .isEmpty());
            }
            // When it has run out the link comes back.
            clock.nowMs += 301'000;
            // A further 301 s puts the elapsed time past the end, so this tick ends the countdown
            // and the link returns.
            countdown->tick();
            QTRY_VERIFY(!screen->showCountdown());
            QTRY_VERIFY(link->isVisible());
            QTRY_VERIFY(!child<CountdownTimer>(QStringLiteral("countdown")));
        } else {
            QTRY_COMPARE(m_fx->dialogTitle(), QStringLiteral("Error"));
            QCOMPARE(m_fx->dialogMessage(), QStringLiteral("Mail server down"));
            m_fx->pressOk();
            QTRY_COMPARE(m_fx->topName(), QStringLiteral("EnterOtp"));
            // The pause gives a late countdown a chance to appear before checking that none did.
            QTest::qWait(50);
            QVERIFY(!screen->showCountdown());
            // isResending false means the failed request released the busy state, so the next
            // click is accepted and sends a second request.
            QVERIFY(!screen->isResending());
            QVERIFY(link->isVisible());
            QVERIFY(!child<CountdownTimer>(QStringLiteral("countdown")));
            // And the member can try again.
            QTest::mouseClick(link, Qt::LeftButton);
            QTRY_COMPARE(requests("/api/forget-password"), 2);
        }
    }

    // The text shows remaining time rounded up to whole seconds: at 999 ms elapsed 299.001 s
    // remain and it still reads (5:00); at 241,500 ms, 58.5 s remain and it reads (0:59).
    void countdownTexts()
    {
        ManualClock clock;
        int ended = 0;
        QList<bool> values;
        CountdownTimer countdown(EnterOtp::kCountdownSeconds, [&](bool v) {
            ++ended;
            values << v;
        });
        const qint64 start = clock.nowMs;
        const QList<QPair<qint64, QString>> steps{
            {0, QStringLiteral("(5:00)")},       {999, QStringLiteral("(5:00)")},
            {1'000, QStringLiteral("(4:59)")},   {61'000, QStringLiteral("(3:59)")},
            {240'000, QStringLiteral("(1:00)")}, {241'500, QStringLiteral("(0:59)")},
            {291'000, QStringLiteral("(0:09)")}, {300'000, QStringLiteral("(0:00)")},
            {300'999, QStringLiteral("(0:00)")},
        };
        // Up to 300,999 ms it reads (0:00) yet keeps running and has not called back.
        for (const auto &[at, text] : steps) {
            clock.nowMs = start + at;
            countdown.tick();
            QCOMPARE(countdown.text(), text);
            QCOMPARE(ended, 0);
            QVERIFY(countdown.isRunning());
        }
        clock.nowMs = start + 301'000;
        // Only at 301,000 ms does it end, calling back once with true.
        countdown.tick();
        QCOMPARE(ended, 1);
        QCOMPARE(values, QList<bool>{true});
        QVERIFY(!countdown.isRunning());
        clock.nowMs += 10'000;
        // A tick after the end calls back no more.
        countdown.tick();
        QCOMPARE(ended, 1);
    }

    void countdownRunsOnItsOwnTimer()
    {
        // The steady clock and the real timer: a two-second countdown ends by itself.
        int ended = 0;
        // No ManualClock here, so the real clock and timer run; the timeouts leave wide room over
        // the two seconds.
        CountdownTimer countdown(2, [&](bool) { ++ended; });
        QCOMPARE(countdown.text(), QStringLiteral("(0:02)"));
        QTRY_COMPARE_WITH_TIMEOUT(countdown.text(), QStringLiteral("(0:01)"), 5000);
        QTRY_COMPARE_WITH_TIMEOUT(ended, 1, 8000);
    }

    void closingTheScreenCancelsTheCountdown()
    {
        ManualClock clock;
        serveRecovery();
        auto *screen = overLogin(new EnterOtp(*m_fx->stores, kEmail));
        QTest::mouseClick(child(QStringLiteral("resendLink")), Qt::LeftButton);
        QTRY_VERIFY(screen->showCountdown());
        // The countdown is a child of the screen; a QPointer shows whether it is deleted with it.
        QPointer<CountdownTimer> countdown = child<CountdownTimer>(QStringLiteral("countdown"));
        QVERIFY(countdown);
        QPointer<EnterOtp> alive(screen);
        // Back from the code step is the login, not the e-mail step.
        focus(QStringLiteral("topBar"));
        press(Qt::Key_Select);
        QTRY_COMPARE(m_fx->topPageName(), QStringLiteral("LoginScreen"));
        QTRY_VERIFY(!alive);
        QVERIFY(!countdown);
        // The clock is moved far past the end, and the wait spans more than one second, so any
        // timer left running would tick.
        clock.nowMs += 400'000;
        QTest::qWait(1200); // a timer left behind would fire into a gone screen here
        QCOMPARE(m_fx->topPageName(), QStringLiteral("LoginScreen"));
    }

    // Three digits typed, so the picture shows a partly filled code.
    void codeStepScreenshot()
    {
        overLogin(new EnterOtp(*m_fx->stores, kEmail));
        focus(QStringLiteral("codeField"));
        typeText(QStringLiteral("482"));
        QVERIFY(!Screenshot::save(m_fx->window.get(), QStringLiteral("auth_enter_otp")).isEmpty());
    }

    // ---- new-password step ----

    void updatePasswordValidates_data()
    {
        QTest::addColumn<QString>("password");
        QTest::addColumn<QString>("repeated");
        QTest::addColumn<QString>("passwordMessage");
        QTest::addColumn<QString>("repeatedMessage");
        // An empty message means that field must show no error.
        QTest::newRow("both empty") << ""
                                    << ""
                                    << "Enter password"
                                    << "Re-enter password";
        QTest::newRow("repeat missing") << "abc"
                                        << ""
                                        << ""
                                        << "Re-enter password";
        QTest::newRow("password missing") << ""
                                          << "abc"
                                          << "Enter password"
                                          << "Password did not match";
        QTest::newRow("one character off") << "abc1"
                                           << "abc2"
                                           << ""
                                           << "Password did not match";
        // A trailing blank counts: passwords are compared as typed, not trimmed.
        QTest::newRow("trailing blank") << "abc "
                                        << "abc"
                                        << ""
                                        << "Password did not match";
    }
    void updatePasswordValidates()
    {
        QFETCH(QString, password);
        QFETCH(QString, repeated);
        QFETCH(QString, passwordMessage);
        QFETCH(QString, repeatedMessage);
        overLogin(new UpdatePassword(*m_fx->stores, QStringLiteral("vt-1")));
        QTRY_COMPARE(m_fx->focusName(), QStringLiteral("passwordField"));
        // setText fills the fields directly, without typing or moving the focus.
        field(QStringLiteral("passwordField"))->setText(password);
        field(QStringLiteral("rePasswordField"))->setText(repeated);
        QTest::mouseClick(child(QStringLiteral("updateButton")), Qt::LeftButton, {},
                          child<OutlinedFormButton>(QStringLiteral("updateButton"))
                              ->bodyRect()
                              .center()
                              .toPoint());
        // The repeat field's error is awaited first; once it appears the password field's error is
        // checked at once.
        QTRY_COMPARE(textFieldOf(QStringLiteral("rePasswordField"))->errorText(), repeatedMessage);
        QCOMPARE(textFieldOf(QStringLiteral("passwordField"))->errorText(), passwordMessage);
        QTest::qWait(50);
        // The pause leaves time for a request that should never go out.
        QCOMPARE(m_fx->server.requests().size(), 0);
        QCOMPARE(m_fx->topName(), QStringLiteral("UpdatePassword"));
        // Only the both-empty row saves a picture, so one screenshot shows both errors.
        if (QTest::currentDataTag() == QLatin1String("both empty"))
            QVERIFY(!Screenshot::save(m_fx->window.get(), QStringLiteral("auth_update_password"))
                         .isEmpty());
    }

    void updatePasswordSubmitsOncePerActivation_data()
    {
        QTest::addColumn<QString>("how");
        QTest::newRow("click") << "click";
        QTest::newRow("Select") << "select";
        QTest::newRow("Enter") << "enter";
        QTest::newRow("click after the keyboard focus") << "focus+click";
    }
    void updatePasswordSubmitsOncePerActivation()
    {
        QFETCH(QString, how);
        m_fx->server.on("POST", QStringLiteral("/api/update-forget-password"),
                        ScriptedAnswer::json(QByteArrayLiteral("{\"message\":\"ok\"}")));
        auto *screen = overLogin(new UpdatePassword(*m_fx->stores, QStringLiteral("vt-9")));
        QTRY_COMPARE(m_fx->focusName(), QStringLiteral("passwordField"));
        // Blanks around the password are typed on purpose: the body must keep them, unlike the
        // e-mail address.
        typeText(QStringLiteral(" new pw "));
        press(Qt::Key_Return);
        QTRY_COMPARE(m_fx->focusName(), QStringLiteral("rePasswordField"));
        typeText(QStringLiteral(" new pw "));
        press(Qt::Key_Return);
        QTRY_COMPARE(m_fx->focusName(), QStringLiteral("showPassword"));
        auto *button = child<OutlinedFormButton>(QStringLiteral("updateButton"));
        const QPoint centre = button->bodyRect().center().toPoint();
        if (how == QLatin1String("click")) {
            QTest::mouseClick(button, Qt::LeftButton, {}, centre);
        } else {
            // From showPassword, Down moves on to the container holding the button, where
            // selectionKey and the accent border mark it chosen.
            press(Qt::Key_Down); // the traversal reaches the button's container
            QTRY_COMPARE(m_fx->focusName(), QStringLiteral("updateContainer"));
            QCOMPARE(screen->selectionKey(), QStringLiteral("submitBtn"));
            QCOMPARE(button->look().border, AppColors::accent);
            if (how == QLatin1String("select"))
                press(Qt::Key_Select);
            else if (how == QLatin1String("enter"))
                press(Qt::Key_Return);
            else
                QTest::mouseClick(button, Qt::LeftButton, {}, centre);
        }
        QTRY_COMPARE(m_fx->dialogTitle(), QStringLiteral("Successful"));
        // The pause lets a second submit show up if one activation fired twice; the count must be
        // exactly one.
        QTest::qWait(100);
        QCOMPARE(m_fx->server.count("POST", QStringLiteral("/api/update-forget-password")), 1);
        const QJsonObject body = jsonBody(m_fx->server.requests().first());
        QCOMPARE(body.value(QStringLiteral("verify_token")).toString(), QStringLiteral("vt-9"));
        QCOMPARE(body.value(QStringLiteral("password")).toString(), QStringLiteral(" new pw "));
        QCOMPARE(body.value(QStringLiteral("password_confirmation")).toString(),
                 QStringLiteral(" new pw "));
        // Confirming the success dialog returns to the login.
        m_fx->pressOk();
        QTRY_COMPARE(m_fx->topPageName(), QStringLiteral("LoginScreen"));
    }

    void showPasswordFlipsOnRelease()
    {
        auto *screen = overLogin(new UpdatePassword(*m_fx->stores, QStringLiteral("vt-1")));
        auto *toggle = child<ShowPasswordToggle>(QStringLiteral("showPassword"));
        focus(QStringLiteral("showPassword"));
        QCOMPARE(toggle->textColor(), AppColors::accent);
        // The toggle flips on release, not on press: after the press the password is still hidden.
        QTest::keyPress(toggle, Qt::Key_Return);
        QVERIFY(screen->obscurePassword());
        // The release shows both fields in clear text.
        QTest::keyRelease(toggle, Qt::Key_Return);
        QVERIFY(!screen->obscurePassword());
        QVERIFY(!screen->obscureRePassword());
        QCOMPARE(field(QStringLiteral("passwordField"))->echoMode(), QLineEdit::Normal);
        QCOMPARE(field(QStringLiteral("rePasswordField"))->echoMode(), QLineEdit::Normal);
        // A full press and release of Select flips it back to hidden.
        QTest::keyClick(toggle, Qt::Key_Select);
        QVERIFY(screen->obscurePassword());
        // A release without its press on the row does nothing.
        QTest::keyRelease(toggle, Qt::Key_Return);
        QVERIFY(screen->obscurePassword());
        // A click on the toggle's box flips it again, to shown.
        QTest::mouseClick(toggle, Qt::LeftButton, {}, toggle->boxRect().center());
        QVERIFY(!screen->obscurePassword());
    }

    void loginButtonLeavesTheRecovery()
    {
        auto *screen = overLogin(new UpdatePassword(*m_fx->stores, QStringLiteral("vt-1")));
        focus(QStringLiteral("loginButton"));
        // Up then Down leaves the focus back on loginButton, whose selectionKey must then be
        // _backunder.
        press(Qt::Key_Up);
        press(Qt::Key_Down);
        QTRY_COMPARE(m_fx->focusName(), QStringLiteral("loginButton"));
        QCOMPARE(screen->selectionKey(), QStringLiteral("_backunder"));
        press(Qt::Key_Return);
        QTRY_COMPARE(m_fx->topPageName(), QStringLiteral("LoginScreen"));
    }
};

// The generated moc file is included right after, because the Q_OBJECT class lives in this .cpp.
TAVLION_TEST_MAIN(TestRecoveryScreens)
#include "tst_recovery_screens.moc"
