#include "test_main.h"

#include "account_fixture.h"

#include "screens/reset_password/enter_otp.h"
#include "screens/reset_password/update_password.h"

#include <QFile>
#include <QGraphicsEffect>
#include <QtTest>

namespace {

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

const QString kLoginRoute = QStringLiteral("/api/login");
const QString kRegisterRoute = QStringLiteral("/api/register");
const QString kLogoutRoute = QStringLiteral("/api/logout");
const QString kChangeRoute = QStringLiteral("/api/change-password");
const QString kForgetRoute = QStringLiteral("/api/forget-password");
const QString kVerifyRoute = QStringLiteral("/api/verify-forget-password");
const QString kResetRoute = QStringLiteral("/api/update-forget-password");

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
    case Op::Register:
        app.registerUser(QStringLiteral("Ann"), input, QStringLiteral("secret1"), QStringLiteral("secret1"), f.caller);
        break;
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
    case Op::ConfirmOtp:
        app.confirmOtp(QStringLiteral("ann@tavlion.example"), input, f.caller);
        break;
    case Op::ResetPassword:
        app.resetPasswrod(QStringLiteral("vt-1"), QStringLiteral("new pw 1"), QStringLiteral("new pw 1"), f.caller);
        break;
    }
}

const QStringList kDialogOnCaller{QStringLiteral("Caller"), QStringLiteral("errorDialog")};

// Records where the pages the navigator shows are moved to, from the moment they are pushed.
class MoveRecorder : public QObject
{
public:
    explicit MoveRecorder(Navigator *navigator)
    {
        connect(navigator, &Navigator::pushed, this, [this](QWidget *entry) { entry->installEventFilter(this); });
    }
    int leftmost = 0;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Move)
            leftmost = qMin(leftmost, static_cast<QWidget *>(watched)->x());
        return false;
    }
};

} // namespace

Q_DECLARE_METATYPE(Op)

// Sign-in, registration, sign-out, password change and recovery against the fake API.
class TestAccountOperations : public QObject
{
    Q_OBJECT

    TempPreferences m_prefs;
    FakeApiServer m_server;
    std::unique_ptr<AccountFixture> f;

    void start(bool serverDown = false)
    {
        f = std::make_unique<AccountFixture>(serverDown ? unreachableConfig(m_server)
                                                        : TestKeys::configFor(m_server));
    }

private Q_SLOTS:
    void initTestCase() { QVERIFY(m_server.listen()); }
    void init()
    {
        m_prefs.reset();
        m_server.clearRoutes();
        m_server.clearLog();
    }
    void cleanup()
    {
        if (f)
            QTRY_VERIFY_WITH_TIMEOUT(f->settled(), 15000);
        f.reset();
    }

    // Every failure an account operation reports, and where the member is left.
    void failures_data()
    {
        QTest::addColumn<Op>("op");
        QTest::addColumn<QString>("input");
        QTest::addColumn<QString>("second");
        QTest::addColumn<int>("status"); // 0: nobody answers
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<int>("requests");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QStringList>("after");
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
        const QStringList offline{QStringLiteral("Caller"), QStringLiteral("loadingDialog"), QStringLiteral("errorDialog")};

        QTest::newRow("login: e-mail empty") << Op::Login << QString() << pw << 200 << QByteArray() << 0 << both << bothText << kDialogOnCaller << false;
        QTest::newRow("login: password empty") << Op::Login << mail << QString() << 200 << QByteArray() << 0 << both << bothText << kDialogOnCaller << false;
        QTest::newRow("login: e-mail of blanks") << Op::Login << QStringLiteral("   ") << pw << 200 << QByteArray() << 0 << both << bothText << kDialogOnCaller << false;
        QTest::newRow("login: no network") << Op::LoginOffline << mail << pw << 200 << QByteArray() << 0
                                           << QStringLiteral("Connection error") << QStringLiteral("Internet connection is not detected") << offline << true;
        QTest::newRow("login: refused with a message") << Op::Login << mail << pw << 422 << QByteArray(R"({"message":"These credentials do not match our records."})") << 1
                                                       << errorLogin << QStringLiteral("These credentials do not match our records.") << kDialogOnCaller << false;
        QTest::newRow("login: 401 is its own error") << Op::Login << mail << pw << 401 << QByteArray(R"({"message":"Wrong password"})") << 1
                                                     << errorLogin << QStringLiteral("Wrong password") << kDialogOnCaller << false;
        QTest::newRow("login: refused without a message") << Op::Login << mail << pw << 502 << html << 1 << errorLogin << QStringLiteral("Login Failed") << kDialogOnCaller << false;
        QTest::newRow("login: server down") << Op::Login << mail << pw << 0 << QByteArray() << 0 << errorLogin << QStringLiteral("Login Failed") << kDialogOnCaller << false;
        QTest::newRow("register: refused") << Op::Register << mail << pw << 422 << QByteArray(R"({"message":"The email has already been taken."})") << 1
                                           << errorLogin << QStringLiteral("The email has already been taken.") << kDialogOnCaller << false;
        QTest::newRow("register: 401 is its own error") << Op::Register << mail << pw << 401 << QByteArray(R"({"message":"Registration is closed"})") << 1
                                                        << errorLogin << QStringLiteral("Registration is closed") << kDialogOnCaller << false;
        QTest::newRow("logout: refused") << Op::Logout << QString() << pw << 500 << html << 1 << QString() << QString() << login << false;
        QTest::newRow("logout: server down") << Op::Logout << QString() << pw << 0 << QByteArray() << 0 << QString() << QString() << login << false;
        QTest::newRow("logout: 401") << Op::Logout << QString() << pw << 401 << QByteArray(R"({"message":"Unauthenticated."})") << 1 << QString() << QString() << login << false;
        QTest::newRow("change password: refused") << Op::ChangePassword << QString() << pw << 422 << QByteArray(R"({"message":"The old password is incorrect."})") << 1
                                                  << errorRegister << QStringLiteral("The old password is incorrect.") << kDialogOnCaller << false;
        QTest::newRow("change password: refused, no message") << Op::ChangePassword << QString() << pw << 500 << html << 1
                                                              << errorRegister << QString() << kDialogOnCaller << false;
        QTest::newRow("confirm email: empty") << Op::ConfirmEmail << QStringLiteral(" ") << pw << 200 << QByteArray() << 0
                                              << QStringLiteral("Enter email") << QStringLiteral("Please enter registered email to continue") << kDialogOnCaller << false;
        QTest::newRow("confirm email: server error") << Op::ConfirmEmail << mail << pw << 500 << QByteArray(R"({"message":"Mail server unavailable"})") << 1
                                                     << error << QStringLiteral("Mail server unavailable") << kDialogOnCaller << false;
        QTest::newRow("confirm email: server down") << Op::ConfirmEmail << mail << pw << 0 << QByteArray() << 0 << error << notSent << kDialogOnCaller << false;
        QTest::newRow("confirm email: 401 is its own error") << Op::ConfirmEmail << mail << pw << 401 << QByteArray(R"({"message":"Too many attempts"})") << 1
                                                             << error << QStringLiteral("Too many attempts") << kDialogOnCaller << false;
        QTest::newRow("confirm email: unknown address moves on") << Op::ConfirmEmail << mail << pw << 404 << QByteArray(R"({"message":"We cannot find a user with that address."})") << 1
                                                                 << QString() << QString() << QStringList{QStringLiteral("EnterOtp")} << false;
        QTest::newRow("resend: server error") << Op::ConfirmEmailResend << mail << pw << 503 << html << 1 << error << notSent << kDialogOnCaller << false;
        QTest::newRow("resend: server down") << Op::ConfirmEmailResend << mail << pw << 0 << QByteArray() << 0 << error << notSent << kDialogOnCaller << false;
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

        start(status == 0);
        if (op == Op::LoginOffline)
            f->connectionKinds = {QStringLiteral("none")};
        m_server.on("POST", routeOf(op), ScriptedAnswer::json(body, status));
        f->prefs().setValue(QStringLiteral("token"), QStringLiteral("tok-old"));

        run(*f, op, input, second);
        QTRY_COMPARE_WITH_TIMEOUT(f->stack(), after, 15000);
        QTRY_VERIFY_WITH_TIMEOUT(f->settled(), 15000);
        QCOMPARE(f->stack(), after);
        QCOMPARE(m_server.count("POST", routeOf(op)), requests);
        for (const RecordedRequest &r : m_server.requests())
            QVERIFY2(hasValidRequestKey(r), qPrintable(r.path));
        if (!title.isEmpty()) {
            QCOMPARE(f->topTitle(), title);
            QCOMPARE(f->topMessage(), message);
        }
        // None of these may pass for an expired session.
        QCOMPARE(f->forcedLogout.shown, 0);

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
        m_server.on("POST", kChangeRoute, jsonAnswer(R"({"message":"Unauthenticated."})", 401));
        run(*f, Op::ChangePassword, QString());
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
        ScriptedAnswer never;
        never.withhold = true;
        m_server.on("POST", routeOf(op), never);

        run(*f, op, input);
        QTRY_COMPARE_WITH_TIMEOUT(m_server.count("POST", routeOf(op)), 1, 15000);
        QCOMPARE(f->stack(), (QStringList{QStringLiteral("Caller"), QStringLiteral("loadingDialog")}));
        QCOMPARE(f->topTitle(), title);
        // Let the store go while the request is still out: nothing may run on it afterwards.
        f.reset();
    }

    void loginStoresTheSessionAndOpensTheDashboardOnly()
    {
        start();
        m_server.on("POST", kLoginRoute, jsonAnswer(R"({"data":{"access_token":"tok-9b1e77","token_type":"bearer"}})"));
        f->navigator->push(new PlaceholderPage(*f->stores, QStringLiteral("Login"), true, nullptr));
        const QDateTime before = QDateTime::currentDateTime().addMSecs(-1);

        // Blanks around the address go; the password keeps every character.
        f->app().login(QStringLiteral("  ann@tavlion.example "), QStringLiteral(" pa ss "), f->caller);
        QTRY_COMPARE_WITH_TIMEOUT(f->stack(), QStringList{QStringLiteral("Dashboard")}, 15000);

        const RecordedRequest r = m_server.requests("POST", kLoginRoute).value(0);
        QVERIFY(hasValidRequestKey(r));
        QCOMPARE(r.queryKeys(), QStringList{QStringLiteral("s_key")});
        const QJsonObject body = jsonBody(r);
        QCOMPARE(body.keys().size(), 5);
        QCOMPARE(body.value("email").toString(), QStringLiteral("ann@tavlion.example"));
        QCOMPARE(body.value("password").toString(), QStringLiteral(" pa ss "));
        QCOMPARE(body.value("device_os").toString(), QStringLiteral("window"));
        QCOMPARE(body.value("device_name").toString(), QStringLiteral("Study PC"));
        QCOMPARE(body.value("device_id").toString(), QStringLiteral("dev-7f3a91"));
        QCOMPARE(f->deviceQueries, 1);

        SharedPreferencesUtil &prefs = AccountFixture::prefs();
        QCOMPARE(prefs.getString(QStringLiteral("token")), QStringLiteral("tok-9b1e77"));
        QCOMPARE(prefs.getString(QStringLiteral("uName")), QStringLiteral("ann@tavlion.example"));
        QCOMPARE(f->app().getUserPwd(), QStringLiteral(" pa ss "));
        const QDateTime saved = SharedPreferencesUtil::parseDateText(prefs.getString(QStringLiteral("savedDate")));
        QVERIFY(saved.isValid());
        QVERIFY(saved >= before && saved <= QDateTime::currentDateTime());

        // On disk the token and the password are only there in protected form.
        QFile file(prefs.filePath());
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray disk = file.readAll();
        QVERIFY(disk.contains("ann@tavlion.example"));
        QVERIFY(!disk.contains("tok-9b1e77"));
        QVERIFY(!disk.contains(" pa ss "));
    }

    void loginWithoutATokenIsAFailure()
    {
        start();
        m_server.on("POST", kLoginRoute, jsonAnswer(R"({"message":"OK"})"));
        f->app().login(QStringLiteral("ann@tavlion.example"), QStringLiteral("pw"), f->caller);
        QTRY_COMPARE_WITH_TIMEOUT(f->stack(), kDialogOnCaller, 15000);
        QCOMPARE(f->topTitle(), QStringLiteral("Error login"));
        QCOMPARE(f->topMessage(), QStringLiteral("Login Failed"));
        QVERIFY(!AccountFixture::prefs().getValue(QStringLiteral("token")).isValid());
        QVERIFY(!AccountFixture::prefs().getValue(QStringLiteral("uPwd")).isValid());
    }

    // Whatever the server says, the member is signed out and the next one starts clean.
    void logoutSignsOutAndForgetsTheMember_data()
    {
        QTest::addColumn<int>("status");
        QTest::newRow("accepted") << 200;
        QTest::newRow("refused") << 500;
        QTest::newRow("401") << 401;
        QTest::newRow("server down") << 0;
    }
    void logoutSignsOutAndForgetsTheMember()
    {
        QFETCH(int, status);
        // "Server down": a server of its own that goes away once the member's data is loaded.
        auto own = std::make_unique<FakeApiServer>();
        FakeApiServer *server = &m_server;
        if (status == 0) {
            QVERIFY(own->listen());
            server = own.get();
        }
        f = std::make_unique<AccountFixture>(TestKeys::configFor(*server));
        serveMemberData(*server);
        server->on("POST", kLogoutRoute, ScriptedAnswer::json(R"({"message":"Logged out."})", status));
        loadMemberData(*f);
        AppProvider &app = f->app();
        QVERIFY(app.profileData());
        QCOMPARE(app.banners().size(), 1);
        QVERIFY(app.isAdultMode());
        QVERIFY(app.isSuspend());
        QVERIFY(!app.paymentInfoText().isEmpty());
        QVERIFY(!app.paymentHistories().isEmpty());

        SharedPreferencesUtil &prefs = AccountFixture::prefs();
        prefs.setValue(QStringLiteral("token"), QStringLiteral("tok-1"));
        prefs.setValue(QStringLiteral("uName"), QStringLiteral("ann@tavlion.example"));
        app.setUserPwd(QStringLiteral("pw 1"));
        prefs.setValue(QStringLiteral("savedDate"), QStringLiteral("2026-05-01 13:45:10.123"));
        prefs.setValue(QStringLiteral("lugi"), true);
        f->navigator->push(new PlaceholderPage(*f->stores, QStringLiteral("Settings"), true, nullptr));
        own.reset();

        QSignalSpy changed(&app, &Store::changed);
        app.logout(f->caller);
        QTRY_COMPARE_WITH_TIMEOUT(f->stack(), QStringList{QStringLiteral("LoginScreen")}, 15000);

        QVERIFY(!prefs.getValue(QStringLiteral("token")).isValid());
        QCOMPARE(prefs.getString(QStringLiteral("uName")), QStringLiteral("ann@tavlion.example"));
        QCOMPARE(app.getUserPwd(), QStringLiteral("pw 1"));
        QCOMPARE(prefs.getString(QStringLiteral("savedDate")), QStringLiteral("2026-05-01 13:45:10.123"));
        QVERIFY(prefs.getValue(QStringLiteral("lugi")).isValid());
        QCOMPARE(prefs.getBool(QStringLiteral("lugi")), false);

        QVERIFY(!app.profileData());
        QVERIFY(app.banners().isEmpty());
        QVERIFY(!app.isAdultMode());
        QVERIFY(app.subscriptionMessage().isEmpty());
        QVERIFY(app.landingUrl().isEmpty());
        QVERIFY(app.paymentPackages().isEmpty());
        QVERIFY(app.paymentPlatforms().isEmpty());
        QVERIFY(app.paymentHistories().isEmpty());
        QVERIFY(app.paymentInfoText().isEmpty());
        QVERIFY(!app.isSuspend());
        QVERIFY(app.suspendMessage().isEmpty());
        QVERIFY(changed.count() >= 1);
        QCOMPARE(f->forcedLogout.shown, 0);

        if (status != 0) {
            const QJsonObject body = jsonBody(m_server.requests("POST", kLogoutRoute).value(0));
            QCOMPARE(body.value("device_os").toString(), QStringLiteral("window"));
            QCOMPARE(body.value("device_name").toString(), QStringLiteral("Study PC"));
            QCOMPARE(body.value("device_id").toString(), QStringLiteral("dev-7f3a91"));
        }
    }

    void registerChainsIntoLogin()
    {
        start();
        m_server.on("POST", kRegisterRoute,
                    jsonAnswer(R"({"data":{"id":1001,"name":"Ann"},"message":"Registration successful."})", 201));
        m_server.on("POST", kLoginRoute, jsonAnswer(R"({"data":{"access_token":"tok-new"}})"));

        f->app().registerUser(QStringLiteral(" Ann Lee "), QStringLiteral(" ann@tavlion.example "),
                              QStringLiteral(" pw 1 "), QStringLiteral(" pw 1 "), f->caller);
        QTRY_COMPARE_WITH_TIMEOUT(f->stack(), QStringList{QStringLiteral("Dashboard")}, 15000);

        // The dashboard and its home page load their own data once they start (all GETs);
        // the account calls are the POSTs.
        QList<RecordedRequest> log = m_server.requests();
        log.removeIf([](const RecordedRequest &r) { return r.method != "POST"; });
        QCOMPARE(log.size(), 2);
        QCOMPARE(log.at(0).path, kRegisterRoute);
        QCOMPARE(log.at(1).path, kLoginRoute);
        const QJsonObject reg = jsonBody(log.at(0));
        QCOMPARE(reg.value("name").toString(), QStringLiteral("Ann Lee"));
        QCOMPARE(reg.value("email").toString(), QStringLiteral("ann@tavlion.example"));
        QCOMPARE(reg.value("password").toString(), QStringLiteral(" pw 1 "));
        QCOMPARE(reg.value("password_confirmation").toString(), QStringLiteral(" pw 1 "));
        const QJsonObject login = jsonBody(log.at(1));
        QCOMPARE(login.value("email").toString(), QStringLiteral("ann@tavlion.example"));
        QCOMPARE(login.value("password").toString(), QStringLiteral(" pw 1 "));
        QCOMPARE(AccountFixture::prefs().getString(QStringLiteral("token")), QStringLiteral("tok-new"));
    }

    void registerWithoutDataShowsTheServersMessage()
    {
        start();
        m_server.on("POST", kRegisterRoute,
                    jsonAnswer(R"({"message":"Please confirm your address from the e-mail we sent."})"));
        f->app().registerUser(QStringLiteral("Ann"), QStringLiteral("ann@tavlion.example"),
                              QStringLiteral("pw 1"), QStringLiteral("pw 1"), f->caller);
        QTRY_COMPARE_WITH_TIMEOUT(f->stack(), kDialogOnCaller, 15000);
        QCOMPARE(f->topMessage(), QStringLiteral("Please confirm your address from the e-mail we sent."));
        QCOMPARE(m_server.count("POST", kLoginRoute), 0);
    }

    void changePasswordOkLeadsToTheDashboard()
    {
        start();
        m_server.on("POST", kChangeRoute, jsonAnswer(R"({"message":"Password changed."})"));
        f->navigator->push(new PlaceholderPage(*f->stores, QStringLiteral("Change"), true, nullptr));
        f->app().changePasswrod(QStringLiteral(" old "), QStringLiteral("new pw"), QStringLiteral("new pw"),
                                f->navigator->top());
        QTRY_COMPARE_WITH_TIMEOUT(f->stack().last(), QStringLiteral("errorDialog"), 15000);
        QCOMPARE(f->stack().size(), 3); // the loading dialog has gone
        QCOMPARE(f->topTitle(), QStringLiteral("Successful"));
        QCOMPARE(f->topMessage(), passwordChangedText());
        const QJsonObject body = jsonBody(m_server.requests().value(0));
        QCOMPARE(body.value("old_password").toString(), QStringLiteral(" old "));
        QCOMPARE(body.value("password").toString(), QStringLiteral("new pw"));
        QCOMPARE(body.value("password_confirmation").toString(), QStringLiteral("new pw"));

        f->pressOk();
        QTRY_COMPARE(f->stack(), QStringList{QStringLiteral("Dashboard")});
    }

    // The code step comes only once the code has gone out, sliding in from the left.
    void confirmEmailMovesToTheCodeStep()
    {
        start();
        ScriptedAnswer sent = jsonAnswer(R"({"message":"We have e-mailed your verification code."})");
        sent.delayMs = 300;
        m_server.on("POST", kForgetRoute, sent);
        MoveRecorder moves(f->navigator);
        f->app().confirmEmail(QStringLiteral(" ann@tavlion.example "), f->caller);
        QCOMPARE(f->stack(), (QStringList{QStringLiteral("Caller"), QStringLiteral("loadingDialog")}));

        QTRY_COMPARE_WITH_TIMEOUT(f->stack(), QStringList{QStringLiteral("EnterOtp")}, 15000);
        auto *page = qobject_cast<EnterOtp *>(f->top());
        QVERIFY(page);
        QCOMPARE(page->email(), QStringLiteral("ann@tavlion.example"));
        QCOMPARE(jsonBody(m_server.requests().value(0)).value("email").toString(), QStringLiteral("ann@tavlion.example"));
        QTRY_VERIFY_WITH_TIMEOUT(!page->graphicsEffect(), 5000);
        QCOMPARE(page->pos(), QPoint(0, 0));
        QCOMPARE(moves.leftmost, -100);
    }

    void confirmEmailResendStays()
    {
        start();
        m_server.on("POST", kForgetRoute, jsonAnswer(R"({"message":"Sent."})"));
        auto *codeStep = new EnterOtp(*f->stores, QStringLiteral("ann@tavlion.example"));
        f->navigator->push(codeStep);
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
        QTest::addColumn<int>("status"); // 0: nobody answers
        QTest::addColumn<bool>("sent");
        QTest::addColumn<QStringList>("shown"); // the stack when the outcome arrives

        const QString mail = QStringLiteral("ann@tavlion.example");
        const QStringList codeStep{QStringLiteral("EnterOtp")};
        const QStringList caller{QStringLiteral("Caller")};
        QTest::newRow("sent") << mail << false << 200 << true << codeStep;
        QTest::newRow("unknown address moves on") << mail << false << 404 << true << codeStep;
        QTest::newRow("resend: sent") << mail << true << 200 << true << caller;
        QTest::newRow("server error") << mail << false << 500 << false << kDialogOnCaller;
        QTest::newRow("resend: server down") << mail << true << 0 << false << kDialogOnCaller;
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
        f->app().confirmEmail(email, f->caller, resend, [&](bool result) {
            outcomes << result;
            stackThen = f->stack();
        });
        QTRY_COMPARE_WITH_TIMEOUT(outcomes.size(), 1, 15000);
        QTRY_VERIFY_WITH_TIMEOUT(f->settled(), 15000);
        QCOMPARE(outcomes, QList<bool>{sent});
        QCOMPARE(stackThen, shown);
        QCOMPARE(f->stack(), shown);
    }

    void confirmOtpSendsTheCodeAsTyped_data()
    {
        QTest::addColumn<QString>("code");
        QTest::newRow("six digits") << QStringLiteral("123456");
        QTest::newRow("seven digits") << QStringLiteral("1234567");
    }
    void confirmOtpSendsTheCodeAsTyped()
    {
        QFETCH(QString, code);
        start();
        m_server.on("POST", kVerifyRoute, jsonAnswer(R"({"data":{"verify_token":"vt-5c2d"}})"));
        f->app().confirmOtp(QStringLiteral("ann@tavlion.example "), code, f->caller);
        QTRY_COMPARE_WITH_TIMEOUT(f->stack(), QStringList{QStringLiteral("UpdatePassword")}, 15000);
        auto *page = qobject_cast<UpdatePassword *>(f->top());
        QVERIFY(page);
        QCOMPARE(page->verifyToken(), QStringLiteral("vt-5c2d"));
        const QJsonObject body = jsonBody(m_server.requests().value(0));
        QCOMPARE(body.value("otp_code").toString(), code);
        QCOMPARE(body.value("email").toString(), QStringLiteral("ann@tavlion.example"));
        QTRY_VERIFY_WITH_TIMEOUT(!page->graphicsEffect(), 5000);
    }

    void confirmOtpWithoutATokenStays()
    {
        start();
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
        f->navigator->pushReplacement(step);
        f->app().resetPasswrod(QStringLiteral("vt-5c2d"), QStringLiteral("new pw"), QStringLiteral("new pw"), step);
        const QStringList waiting{QStringLiteral("UpdatePassword"), QStringLiteral("errorDialog")};
        QTRY_COMPARE_WITH_TIMEOUT(f->stack(), waiting, 15000);
        QCOMPARE(f->topTitle(), QStringLiteral("Successful"));
        QCOMPARE(f->topMessage(), passwordChangedText());
        const QJsonObject body = jsonBody(m_server.requests().value(0));
        QCOMPARE(body.value("verify_token").toString(), QStringLiteral("vt-5c2d"));
        QCOMPARE(body.value("password").toString(), QStringLiteral("new pw"));
        QCOMPARE(body.value("password_confirmation").toString(), QStringLiteral("new pw"));

        QTest::qWait(200); // nothing moves on by itself
        QCOMPARE(f->stack(), waiting);
        f->pressOk();
        QTRY_COMPARE(f->stack(), QStringList{QStringLiteral("LoginScreen")});
    }
};

TAVLION_TEST_MAIN(TestAccountOperations)
#include "tst_account_operations.moc"
