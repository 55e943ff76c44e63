/*
 * Drives each account operation of the app store against the fake API and checks where the member
 * is left. For every failure it checks the page stack, the dialog's title and message, how many
 * requests reached the route, that each request carried a valid request key and that no forced
 * logout appeared; pressing OK then either ends the application or leaves only the bottom page.
 * Two more cases check that a 401 on a signed-in call leads to a forced logout, and that each
 * operation waits behind a loading dialog while its answer is withheld.
 */
#include "test_main.h"

#include "account_fixture.h"

#include <QtTest>

namespace {

// LoginOffline runs the same sign-in as Login; the failures test makes the connection check report
// no network for it. ConfirmEmailResend is the e-mail confirmation called with its third argument
// true.
enum class Op {
    Login,
    LoginOffline,
    Register,
    Logout,
    ChangePassword,
    ConfirmEmail,
    ConfirmEmailResend,
    ConfirmOtp,
    ResetPassword,
};

// Both sign-in variants share the login route and both e-mail variants the forget-password route;
// tests register their scripted answer and count requests on whatever this returns.
QString routeOf(Op op)
{
    switch (op) {
    case Op::Login:
    case Op::LoginOffline: return kLoginRoute;
    case Op::Register: return kRegisterRoute;
    case Op::Logout: return kLogoutRoute;
    case Op::ChangePassword: return kChangeRoute;
    case Op::ConfirmEmail:
    case Op::ConfirmEmailResend: return kForgetRoute;
    case Op::ConfirmOtp: return kVerifyRoute;
    case Op::ResetPassword: return kResetRoute;
    }
    return QString();
}

// `input` is the e-mail (the code for the code check); `second` the password of a sign-in.
void run(AccountFixture &f, Op op, const QString &input, const QString &second = QStringLiteral("s3cret pw"))
{
    AppProvider &app = f.app();
    switch (op) {
    case Op::Login:
    case Op::LoginOffline:
        app.login(input, second, f.caller);
        break;
    // Registration uses `input` as the e-mail with a fixed name and matching passwords, so only
    // the address varies between rows.
    case Op::Register:
        app.registerUser(QStringLiteral("Ann"), input, QStringLiteral("secret1"), QStringLiteral("secret1"), f.caller);
        break;
    // Logout, the password change and the reset ignore both `input` and `second`.
    case Op::Logout:
        app.logout(f.caller);
        break;
    case Op::ChangePassword:
        app.changePasswrod(QStringLiteral("old pw"), QStringLiteral("new pw 1"), QStringLiteral("new pw 1"), f.caller);
        break;
    case Op::ConfirmEmail:
        app.confirmEmail(input, f.caller);
        break;
    case Op::ConfirmEmailResend:
        app.confirmEmail(input, f.caller, true);
        break;
    // The code check takes `input` as the code and pairs it with a fixed address.
    case Op::ConfirmOtp:
        app.confirmOtp(QStringLiteral("ann@tavlion.example"), input, f.caller);
        break;
    case Op::ResetPassword:
        app.resetPasswrod(QStringLiteral("vt-1"), QStringLiteral("new pw 1"), QStringLiteral("new pw 1"), f.caller);
        break;
    }
}

} // namespace

// Lets addColumn<Op> and QFETCH carry the enum through data rows.
Q_DECLARE_METATYPE(Op)

// How every account call fails, and what the member sees while it waits, against the fake API.
class TestAccountOperations : public AccountTest
{
    Q_OBJECT

private Q_SLOTS:
    // One server listens for the whole program; each case clears preferences, routes and the log,
    // and waits for open requests before the fixture is dropped.
    void initTestCase() { startProgram(); }
    void init() { startCase(); }
    void cleanup() { endCase(); }

    // Every failure an account operation reports, and where the member is left.
    void failures_data()
    {
        QTest::addColumn<Op>("op");
        QTest::addColumn<QString>("input");
        QTest::addColumn<QString>("second");
        QTest::addColumn<int>("status"); // 0: nobody answers
        QTest::addColumn<QByteArray>("body");
        // How many POSTs must reach the route: 0 where a local check stops the call, where the
        // connection check reports no network, or where the connection is refused.
        QTest::addColumn<int>("requests");
        // An empty title means no dialog is expected, so the title, message and OK checks are
        // skipped.
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QStringList>("after");
        // Whether pressing OK ends the application, as counted by the fixture's closer.
        QTest::addColumn<bool>("okEndsApp");

        const QString mail = QStringLiteral("ann@tavlion.example");
        const QString pw = QStringLiteral("s3cret pw");
        const QString both = QStringLiteral("Please enter both fields");
        const QString bothText = QStringLiteral("Need both email and password to login");
        const QString errorLogin = QStringLiteral("Error login");
        const QString errorRegister = QStringLiteral("Error register");
        const QString error = QStringLiteral("Error");
        const QString notSent = QStringLiteral("Could not send the code. Please try again.");
        const QByteArray html = "<html><body>Bad gateway</body></html>";
        const QStringList login{QStringLiteral("LoginScreen")};
        // With no network the loading dialog stays under the connection error, so three entries
        // are expected.
        const QStringList offline{QStringLiteral("Caller"), QStringLiteral("loadingDialog"), QStringLiteral("errorDialog")};

        QTest::newRow("login: e-mail empty") << Op::Login << QString() << pw << 200 << QByteArray() << 0 << both << bothText << kDialogOnCaller << false;
        QTest::newRow("login: password empty") << Op::Login << mail << QString() << 200 << QByteArray() << 0 << both << bothText << kDialogOnCaller << false;
        // An e-mail of blanks counts as empty: three spaces get the same prompt as none, and no
        // request is sent.
        QTest::newRow("login: e-mail of blanks") << Op::Login << QStringLiteral("   ") << pw << 200 << QByteArray() << 0 << both << bothText << kDialogOnCaller << false;
        // The only row where OK ends the application.
        QTest::newRow("login: no network") << Op::LoginOffline << mail << pw << 200 << QByteArray() << 0
                                           << QStringLiteral("Connection error") << QStringLiteral("Internet connection is not detected") << offline << true;
        QTest::newRow("login: refused with a message") << Op::Login << mail << pw << 422 << QByteArray(R"({"message":"These credentials do not match our records."})") << 1
                                                       << errorLogin << QStringLiteral("These credentials do not match our records.") << kDialogOnCaller << false;
        // A 401 from sign-in is shown as an ordinary error with the server's message; the
        // forcedLogout check in the test asserts no forced logout.
        QTest::newRow("login: 401 is its own error") << Op::Login << mail << pw << 401 << QByteArray(R"({"message":"Wrong password"})") << 1
                                                     << errorLogin << QStringLiteral("Wrong password") << kDialogOnCaller << false;
        // A body without a JSON message, here HTML with a 502, falls back to the fixed "Login
        // Failed" text, as a refused connection does in the next row.
        QTest::newRow("login: refused without a message") << Op::Login << mail << pw << 502 << html << 1 << errorLogin << QStringLiteral("Login Failed") << kDialogOnCaller << false;
        QTest::newRow("login: server down") << Op::Login << mail << pw << 0 << QByteArray() << 0 << errorLogin << QStringLiteral("Login Failed") << kDialogOnCaller << false;
        // Registration failures carry the same "Error login" title as sign-in.
        QTest::newRow("register: refused") << Op::Register << mail << pw << 422 << QByteArray(R"({"message":"The email has already been taken."})") << 1
                                           << errorLogin << QStringLiteral("The email has already been taken.") << kDialogOnCaller << false;
        QTest::newRow("register: 401 is its own error") << Op::Register << mail << pw << 401 << QByteArray(R"({"message":"Registration is closed"})") << 1
                                                        << errorLogin << QStringLiteral("Registration is closed") << kDialogOnCaller << false;
        // Logout ends on the login screen alone whatever the answer, even a 401 or a refused
        // connection, with no dialog left to check.
        QTest::newRow("logout: refused") << Op::Logout << QString() << pw << 500 << html << 1 << QString() << QString() << login << false;
        QTest::newRow("logout: server down") << Op::Logout << QString() << pw << 0 << QByteArray() << 0 << QString() << QString() << login << false;
        QTest::newRow("logout: 401") << Op::Logout << QString() << pw << 401 << QByteArray(R"({"message":"Unauthenticated."})") << 1 << QString() << QString() << login << false;
        // Password change and reset failures use the "Error register" title; without a JSON
        // message the dialog's message is empty.
        QTest::newRow("change password: refused") << Op::ChangePassword << QString() << pw << 422 << QByteArray(R"({"message":"The old password is incorrect."})") << 1
                                                  << errorRegister << QStringLiteral("The old password is incorrect.") << kDialogOnCaller << false;
        QTest::newRow("change password: refused, no message") << Op::ChangePassword << QString() << pw << 500 << html << 1
                                                              << errorRegister << QString() << kDialogOnCaller << false;
        // A single blank counts as no address: a prompt, and no request.
        QTest::newRow("confirm email: empty") << Op::ConfirmEmail << QStringLiteral(" ") << pw << 200 << QByteArray() << 0
                                              << QStringLiteral("Enter email") << QStringLiteral("Please enter registered email to continue") << kDialogOnCaller << false;
        QTest::newRow("confirm email: server error") << Op::ConfirmEmail << mail << pw << 500 << QByteArray(R"({"message":"Mail server unavailable"})") << 1
                                                     << error << QStringLiteral("Mail server unavailable") << kDialogOnCaller << false;
        QTest::newRow("confirm email: server down") << Op::ConfirmEmail << mail << pw << 0 << QByteArray() << 0 << error << notSent << kDialogOnCaller << false;
        QTest::newRow("confirm email: 401 is its own error") << Op::ConfirmEmail << mail << pw << 401 << QByteArray(R"({"message":"Too many attempts"})") << 1
                                                             << error << QStringLiteral("Too many attempts") << kDialogOnCaller << false;
        // A 404 does not count as a failure for the e-mail step: the member moves on to the code
        // entry screen, which becomes the whole stack.
        QTest::newRow("confirm email: unknown address moves on") << Op::ConfirmEmail << mail << pw << 404 << QByteArray(R"({"message":"We cannot find a user with that address."})") << 1
                                                                 << QString() << QString() << QStringList{QStringLiteral("EnterOtp")} << false;
        // The resend variant shows the fixed not-sent text both for a server error without a JSON
        // message and for a refused connection.
        QTest::newRow("resend: server error") << Op::ConfirmEmailResend << mail << pw << 503 << html << 1 << error << notSent << kDialogOnCaller << false;
        QTest::newRow("resend: server down") << Op::ConfirmEmailResend << mail << pw << 0 << QByteArray() << 0 << error << notSent << kDialogOnCaller << false;
        // Five digits fail the local check for six, so nothing is sent.
        QTest::newRow("confirm otp: five digits") << Op::ConfirmOtp << QStringLiteral("12345") << pw << 200 << QByteArray() << 0
                                                  << QStringLiteral("Enter otp") << QStringLiteral("Please enter 6 digits OTP") << kDialogOnCaller << false;
        QTest::newRow("confirm otp: refused") << Op::ConfirmOtp << QStringLiteral("123456") << pw << 422 << QByteArray(R"({"message":"The code is invalid or has expired."})") << 1
                                              << error << QStringLiteral("The code is invalid or has expired.") << kDialogOnCaller << false;
        QTest::newRow("confirm otp: 401 is its own error") << Op::ConfirmOtp << QStringLiteral("123456") << pw << 401 << QByteArray(R"({"message":"Code expired"})") << 1
                                                           << error << QStringLiteral("Code expired") << kDialogOnCaller << false;
        QTest::newRow("reset: refused") << Op::ResetPassword << QString() << pw << 422 << QByteArray(R"({"message":"This password reset token is invalid."})") << 1
                                        << errorRegister << QStringLiteral("This password reset token is invalid.") << kDialogOnCaller << false;
        QTest::newRow("reset: 401 is its own error") << Op::ResetPassword << QString() << pw << 401 << QByteArray(R"({"message":"Token expired"})") << 1
                                                     << errorRegister << QStringLiteral("Token expired") << kDialogOnCaller << false;
    }
    void failures()
    {
        QFETCH(Op, op);
        QFETCH(QString, input);
        QFETCH(QString, second);
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(int, requests);
        QFETCH(QString, title);
        QFETCH(QString, message);
        QFETCH(QStringList, after);
        QFETCH(bool, okEndsApp);

        // A status of 0 picks the configuration whose port nobody listens on, so the call fails at
        // connecting.
        start(status == 0);
        // The fixture's connection check reads connectionKinds each time it is asked, so changing
        // the list after start() is enough.
        if (op == Op::LoginOffline)
            f->connectionKinds = {QStringLiteral("none")};
        // Registered even for rows that expect no request; `requests` then confirms the route was
        // never hit.
        m_server.on("POST", routeOf(op), ScriptedAnswer::json(body, status));
        // A session token is stored before the call, so rows with a 401 meet a signed-in state;
        // the forcedLogout check below still expects none.
        f->prefs().setValue(QStringLiteral("token"), QStringLiteral("tok-old"));

        run(*f, op, input, second);
        // Waits for the expected stack, then for every request to finish, and compares again so
        // that a late answer changing the stack fails the case.
        QTRY_COMPARE_WITH_TIMEOUT(f->stack(), after, 15000);
        QTRY_VERIFY_WITH_TIMEOUT(f->settled(), 15000);
        QCOMPARE(f->stack(), after);
        QCOMPARE(m_server.count("POST", routeOf(op)), requests);
        // Each recorded request, whatever its route, must carry a request key made from the stored
        // server key; the path names the one that does not.
        for (const RecordedRequest &r : m_server.requests())
            QVERIFY2(hasValidRequestKey(r), qPrintable(r.path));
        if (!title.isEmpty()) {
            QCOMPARE(f->topTitle(), title);
            QCOMPARE(f->topMessage(), message);
        }
        // None of these may pass for an expired session.
        QCOMPARE(f->forcedLogout.shown, 0);

        // OK must end the application only for the no-network row; elsewhere it closes the dialog,
        // leaving just the first entry of the expected stack.
        if (!title.isEmpty()) {
            f->pressOk();
            QCOMPARE(f->appClosed, okEndsApp ? 1 : 0);
            if (!okEndsApp)
                QTRY_COMPARE(f->stack(), QStringList{after.first()});
        }
    }

    // A signed-in call keeps the request layer's answer to a 401: the session is over.
    void signedInCallKeepsForcedLogout()
    {
        start();
        // Unlike the failure rows, the 401 here answers the password change, a call made from a
        // session.
        m_server.on("POST", kChangeRoute, jsonAnswer(R"({"message":"Unauthenticated."})", 401));
        run(*f, Op::ChangePassword, QString());
        // The forced logout appears once, and no error dialog is stacked for the same answer.
        QTRY_COMPARE_WITH_TIMEOUT(f->forcedLogout.shown, 1, 15000);
        QVERIFY(!f->stack().contains(QStringLiteral("errorDialog")));
    }

    // The member waits behind "Loading" ("Logout" for sign-out) until the answer is there.
    void waitsBehindTheLoadingDialog_data()
    {
        QTest::addColumn<Op>("op");
        QTest::addColumn<QString>("input");
        QTest::addColumn<QString>("title");
        const QString mail = QStringLiteral("ann@tavlion.example");
        QTest::newRow("login") << Op::Login << mail << QStringLiteral("Loading");
        QTest::newRow("register") << Op::Register << mail << QStringLiteral("Loading");
        QTest::newRow("logout") << Op::Logout << QString() << QStringLiteral("Logout");
        QTest::newRow("change password") << Op::ChangePassword << QString() << QStringLiteral("Loading");
        QTest::newRow("confirm email") << Op::ConfirmEmail << mail << QStringLiteral("Loading");
        QTest::newRow("confirm otp") << Op::ConfirmOtp << QStringLiteral("123456") << QStringLiteral("Loading");
        QTest::newRow("reset") << Op::ResetPassword << QString() << QStringLiteral("Loading");
    }
    void waitsBehindTheLoadingDialog()
    {
        QFETCH(Op, op);
        QFETCH(QString, input);
        QFETCH(QString, title);
        start();
        // The withheld answer keeps the request open, so the loading dialog stays up for as long
        // as the test looks.
        ScriptedAnswer never;
        never.withhold = true;
        m_server.on("POST", routeOf(op), never);

        run(*f, op, input);
        // Waiting until the server has seen the request ensures the call has gone out before the
        // stack is read.
        QTRY_COMPARE_WITH_TIMEOUT(m_server.count("POST", routeOf(op)), 1, 15000);
        // The loading dialog is the only entry over the caller.
        QCOMPARE(f->stack(), (QStringList{QStringLiteral("Caller"), QStringLiteral("loadingDialog")}));
        QCOMPARE(f->topTitle(), title);
        // Let the store go while the request is still out: nothing may run on it afterwards.
        f.reset();
    }
};

TAVLION_TEST_MAIN(TestAccountOperations)
#include "tst_account_operations.moc"
