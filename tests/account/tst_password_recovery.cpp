/*
 * Tests the password-recovery steps that the app store runs against the fake API: confirmEmail,
 * confirmOtp and resetPasswrod. Each case runs between startCase and endCase from AccountTest, and
 * start() gives it the fixture f. Every check reads the navigator's stack, the request bodies that
 * m_server recorded, or the title and message of the top dialog. MoveRecorder hooks
 * Navigator::pushed so the test can check afterwards how far left a newly shown page slid in.
 */
#include "test_main.h"

#include "account_fixture.h"

#include "screens/reset_password/enter_otp.h"
#include "screens/reset_password/update_password.h"

#include <QAbstractAnimation>
#include <QtTest>

namespace {

// Records where the pages the navigator shows are moved to, from the moment they are pushed.
class MoveRecorder : public QObject
{
public:
    explicit MoveRecorder(Navigator *navigator)
    {
        // The filter goes on at push time, so it sees the moves the entrance animation makes right
        // after the push; pages pushed before the recorder existed are not watched.
        connect(navigator, &Navigator::pushed, this, [this](QWidget *entry) { entry->installEventFilter(this); });
    }
    // Starts at 0 and only ever decreases, so a page that slides in from x = -100 to 0 leaves -100
    // here, and a page that never moves left leaves 0.
    int leftmost = 0;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Move)
            leftmost = qMin(leftmost, static_cast<QWidget *>(watched)->x());
        // Returning false lets every move still reach the page; the filter only observes.
        return false;
    }
};

} // namespace

// Password recovery against the fake API: the e-mail, the code and the new password.
class TestPasswordRecovery : public AccountTest
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { startProgram(); }
    void init() { startCase(); }
    void cleanup() { endCase(); }

    // The code step comes only once the code has gone out, sliding in from the left.
    void confirmEmailMovesToTheCodeStep()
    {
        start();
        ScriptedAnswer sent = jsonAnswer(R"({"message":"We have e-mailed your verification code."})");
        // The 300 ms delay keeps the answer away long enough for the stack to be checked with the
        // loading dialog still on top.
        sent.delayMs = 300;
        m_server.on("POST", kForgetRoute, sent);
        MoveRecorder moves(f->navigator);
        // The address carries spaces on both sides; the page and the request body must both get it
        // trimmed.
        f->app().confirmEmail(QStringLiteral(" ann@tavlion.example "), f->caller);
        // Checked right after the call, before any event loop runs: the loading dialog is pushed
        // over the caller straight away.
        QCOMPARE(f->stack(), (QStringList{QStringLiteral("Caller"), QStringLiteral("loadingDialog")}));

        QTRY_COMPARE_WITH_TIMEOUT(f->stack(), QStringList{QStringLiteral("EnterOtp")}, 15000);
        auto *page = qobject_cast<EnterOtp *>(f->top());
        QVERIFY(page);
        QCOMPARE(page->email(), QStringLiteral("ann@tavlion.example"));
        QCOMPARE(jsonBody(m_server.requests().value(0)).value("email").toString(), QStringLiteral("ann@tavlion.example"));
        // Waits until the entrance animation is gone, so the final position is read after the
        // slide has ended.
        QTRY_VERIFY_WITH_TIMEOUT(!page->findChild<QAbstractAnimation *>(QStringLiteral("entranceAnimation")), 5000);
        QCOMPARE(page->pos(), QPoint(0, 0));
        // The page started 100 px to the left of its resting place.
        QCOMPARE(moves.leftmost, -100);
    }

    void confirmEmailResendStays()
    {
        start();
        m_server.on("POST", kForgetRoute, jsonAnswer(R"({"message":"Sent."})"));
        auto *codeStep = new EnterOtp(*f->stores, QStringLiteral("ann@tavlion.example"));
        f->navigator->push(codeStep);
        // The third argument asks for a resend from the code step, which must leave that page on
        // top and push nothing new.
        f->app().confirmEmail(QStringLiteral("ann@tavlion.example"), codeStep, true);
        QTRY_COMPARE_WITH_TIMEOUT(m_server.count("POST", kForgetRoute), 1, 15000);
        QTRY_VERIFY_WITH_TIMEOUT(f->settled(), 15000);
        QTRY_COMPARE(f->stack(), (QStringList{QStringLiteral("Caller"), QStringLiteral("EnterOtp")}));
        QCOMPARE(f->top(), codeStep);
    }

    // The caller learns how the recovery e-mail ended, once the member has been shown it.
    void confirmEmailReportsItsOutcome_data()
    {
        QTest::addColumn<QString>("email");
        QTest::addColumn<bool>("resend");
        // With 0, start(true) sets the fixture up so that no server answers.
        QTest::addColumn<int>("status"); // 0: nobody answers
        QTest::addColumn<bool>("sent");
        QTest::addColumn<QStringList>("shown"); // the stack when the outcome arrives

        const QString mail = QStringLiteral("ann@tavlion.example");
        const QStringList codeStep{QStringLiteral("EnterOtp")};
        const QStringList caller{QStringLiteral("Caller")};
        QTest::newRow("sent") << mail << false << 200 << true << codeStep;
        // A 404 still counts as sent and moves on to the code step, just like a 200.
        QTest::newRow("unknown address moves on") << mail << false << 404 << true << codeStep;
        QTest::newRow("resend: sent") << mail << true << 200 << true << caller;
        QTest::newRow("server error") << mail << false << 500 << false << kDialogOnCaller;
        QTest::newRow("resend: server down") << mail << true << 0 << false << kDialogOnCaller;
        // A blank address on a resend is reported as not sent, with the dialog shown over the
        // caller.
        QTest::newRow("no address") << QStringLiteral("  ") << true << 200 << false << kDialogOnCaller;
    }
    void confirmEmailReportsItsOutcome()
    {
        QFETCH(QString, email);
        QFETCH(bool, resend);
        QFETCH(int, status);
        QFETCH(bool, sent);
        QFETCH(QStringList, shown);
        start(status == 0);
        m_server.on("POST", kForgetRoute, ScriptedAnswer::json(R"({"message":"Mail server says so."})", status));

        QList<bool> outcomes;
        QStringList stackThen;
        // The callback also saves the stack at that moment, which proves the dialog or page was
        // already shown when the outcome arrived.
        f->app().confirmEmail(email, f->caller, resend, [&](bool result) {
            outcomes << result;
            stackThen = f->stack();
        });
        QTRY_COMPARE_WITH_TIMEOUT(outcomes.size(), 1, 15000);
        QTRY_VERIFY_WITH_TIMEOUT(f->settled(), 15000);
        QCOMPARE(outcomes, QList<bool>{sent});
        QCOMPARE(stackThen, shown);
        // The stack must not change after the outcome either.
        QCOMPARE(f->stack(), shown);
    }

    void confirmOtpSendsTheCodeAsTyped_data()
    {
        QTest::addColumn<QString>("code");
        QTest::newRow("six digits") << QStringLiteral("123456");
        // Seven digits go out unchanged, so the client does not check the code's length.
        QTest::newRow("seven digits") << QStringLiteral("1234567");
    }
    void confirmOtpSendsTheCodeAsTyped()
    {
        QFETCH(QString, code);
        start();
        m_server.on("POST", kVerifyRoute, jsonAnswer(R"({"data":{"verify_token":"vt-5c2d"}})"));
        // The trailing space must be trimmed from the e-mail in the body, while the code goes out
        // as typed.
        f->app().confirmOtp(QStringLiteral("ann@tavlion.example "), code, f->caller);
        QTRY_COMPARE_WITH_TIMEOUT(f->stack(), QStringList{QStringLiteral("UpdatePassword")}, 15000);
        auto *page = qobject_cast<UpdatePassword *>(f->top());
        QVERIFY(page);
        QCOMPARE(page->verifyToken(), QStringLiteral("vt-5c2d"));
        const QJsonObject body = jsonBody(m_server.requests().value(0));
        QCOMPARE(body.value("otp_code").toString(), code);
        QCOMPARE(body.value("email").toString(), QStringLiteral("ann@tavlion.example"));
        QTRY_VERIFY_WITH_TIMEOUT(!page->findChild<QAbstractAnimation *>(QStringLiteral("entranceAnimation")), 5000);
    }

    void confirmOtpWithoutATokenStays()
    {
        start();
        // An answer with no verify_token is an error: the server's message is shown and no
        // password step opens.
        m_server.on("POST", kVerifyRoute, jsonAnswer(R"({"data":{},"message":"Try again later."})"));
        f->app().confirmOtp(QStringLiteral("ann@tavlion.example"), QStringLiteral("123456"), f->caller);
        QTRY_COMPARE_WITH_TIMEOUT(f->stack(), kDialogOnCaller, 15000);
        QCOMPARE(f->topTitle(), QStringLiteral("Error"));
        QCOMPARE(f->topMessage(), QStringLiteral("Try again later."));
    }

    void resetOpensTheLoginScreenOnlyAfterOk()
    {
        start();
        m_server.on("POST", kResetRoute, jsonAnswer(R"({"message":"Your password has been reset."})"));
        auto *step = new UpdatePassword(*f->stores, QStringLiteral("vt-5c2d"));
        // pushReplacement leaves the update step as the only page under the coming dialog.
        f->navigator->pushReplacement(step);
        f->app().resetPasswrod(QStringLiteral("vt-5c2d"), QStringLiteral("new pw"), QStringLiteral("new pw"), step);
        // The success notice sits on the stack under the name errorDialog even though its title is
        // Successful.
        const QStringList waiting{QStringLiteral("UpdatePassword"), QStringLiteral("errorDialog")};
        QTRY_COMPARE_WITH_TIMEOUT(f->stack(), waiting, 15000);
        QCOMPARE(f->topTitle(), QStringLiteral("Successful"));
        QCOMPARE(f->topMessage(), passwordChangedText());
        const QJsonObject body = jsonBody(m_server.requests().value(0));
        QCOMPARE(body.value("verify_token").toString(), QStringLiteral("vt-5c2d"));
        QCOMPARE(body.value("password").toString(), QStringLiteral("new pw"));
        QCOMPARE(body.value("password_confirmation").toString(), QStringLiteral("new pw"));

        // The 200 ms wait shows that the login screen never opens until OK is pressed.
        QTest::qWait(200); // nothing moves on by itself
        QCOMPARE(f->stack(), waiting);
        f->pressOk();
        QTRY_COMPARE(f->stack(), QStringList{QStringLiteral("LoginScreen")});
    }
};

TAVLION_TEST_MAIN(TestPasswordRecovery)
#include "tst_password_recovery.moc"
