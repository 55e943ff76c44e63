/*
 * Drives the account store's login, logout, registration and password-change calls against a
 * scripted fake server. For each call it checks three things: the JSON bodies and query keys the
 * server received, what ends up in the shared preferences and on disk, and which screens the
 * navigator stack ends on. Each test scripts a route's answer first, then calls the store. It then
 * waits up to 15 seconds with QTRY for the stack to settle, because the calls complete
 * asynchronously. The logout test rebuilds its AccountFixture per data row so that one row can
 * point at a server that has gone away before logout.
 */
#include "test_main.h"

#include "account_fixture.h"

#include <QFile>
#include <QtTest>

// Sign-in, registration, sign-out and password change against the fake API.
class TestSignInOperations : public AccountTest
{
    Q_OBJECT

private Q_SLOTS:
    // QtTest runs initTestCase once before all tests, init before each test function and each data
    // row, and cleanup after it, so every case begins through startCase and ends through endCase.
    void initTestCase() { startProgram(); }
    void init() { startCase(); }
    void cleanup() { endCase(); }

    void loginStoresTheSessionAndOpensTheDashboardOnly()
    {
        start();
        // The answer is scripted before the page push and the login call, so the request finds its
        // route already set; only access_token is checked later, token_type is just part of a
        // realistic reply.
        m_server.on("POST", kLoginRoute, jsonAnswer(R"({"data":{"access_token":"tok-9b1e77","token_type":"bearer"}})"));
        f->navigator->push(new PlaceholderPage(*f->stores, QStringLiteral("Login"), true, nullptr));
        // One millisecond back makes the lower bound strictly earlier than any savedDate written
        // during the call, so the range check at the end cannot fail on clock granularity.
        const QDateTime before = QDateTime::currentDateTime().addMSecs(-1);

        // Blanks around the address go; the password keeps every character.
        f->app().login(QStringLiteral("  ann@tavlion.example "), QStringLiteral(" pa ss "), f->caller);
        // Only Dashboard remains: the Login placeholder pushed above is gone too, so a successful
        // login replaces the whole stack rather than pushing on top of it.
        QTRY_COMPARE_WITH_TIMEOUT(f->stack(), QStringList{QStringLiteral("Dashboard")}, 15000);

        // value(0) yields a default RecordedRequest when nothing was recorded, so a missing login
        // call fails the checks below instead of indexing out of range.
        const RecordedRequest r = m_server.requests("POST", kLoginRoute).value(0);
        QVERIFY(hasValidRequestKey(r));
        // The request key travels as the one and only query parameter, s_key.
        QCOMPARE(r.queryKeys(), QStringList{QStringLiteral("s_key")});
        const QJsonObject body = jsonBody(r);
        // Exactly five keys: the trimmed e-mail, the untouched password and the three device
        // fields; any extra field in the login body fails here.
        QCOMPARE(body.keys().size(), 5);
        QCOMPARE(body.value("email").toString(), QStringLiteral("ann@tavlion.example"));
        QCOMPARE(body.value("password").toString(), QStringLiteral(" pa ss "));
        QCOMPARE(body.value("device_os").toString(), QStringLiteral("window"));
        QCOMPARE(body.value("device_name").toString(), QStringLiteral("Study PC"));
        QCOMPARE(body.value("device_id").toString(), QStringLiteral("dev-7f3a91"));
        // The device identity is queried exactly once for this login.
        QCOMPARE(f->deviceQueries, 1);

        SharedPreferencesUtil &prefs = AccountFixture::prefs();
        QCOMPARE(prefs.getString(QStringLiteral("token")), QStringLiteral("tok-9b1e77"));
        QCOMPARE(prefs.getString(QStringLiteral("uName")), QStringLiteral("ann@tavlion.example"));
        // The password comes back unchanged through getUserPwd, although the disk check below
        // shows it is not written in plain form.
        QCOMPARE(f->app().getUserPwd(), QStringLiteral(" pa ss "));
        // savedDate is stored as text; parseDateText must turn it back into a valid moment lying
        // between the start of the call and now.
        const QDateTime saved = SharedPreferencesUtil::parseDateText(prefs.getString(QStringLiteral("savedDate")));
        QVERIFY(saved.isValid());
        QVERIFY(saved >= before && saved <= QDateTime::currentDateTime());

        // On disk the token and the password are only there in protected form.
        QFile file(prefs.filePath());
        // The raw file is searched for the literal strings: the e-mail is stored readable, while
        // neither the token nor the password may appear as typed.
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray disk = file.readAll();
        QVERIFY(disk.contains("ann@tavlion.example"));
        QVERIFY(!disk.contains("tok-9b1e77"));
        QVERIFY(!disk.contains(" pa ss "));
    }

    void loginWithoutATokenIsAFailure()
    {
        start();
        // A reply without a data object, hence without access_token, must count as a failed login
        // even though the request itself succeeds.
        m_server.on("POST", kLoginRoute, jsonAnswer(R"({"message":"OK"})"));
        f->app().login(QStringLiteral("ann@tavlion.example"), QStringLiteral("pw"), f->caller);
        QTRY_COMPARE_WITH_TIMEOUT(f->stack(), kDialogOnCaller, 15000);
        QCOMPARE(f->topTitle(), QStringLiteral("Error login"));
        QCOMPARE(f->topMessage(), QStringLiteral("Login Failed"));
        // getValue returns an invalid QVariant for a key that was never set, so a failed login
        // writes neither a token nor a password.
        QVERIFY(!AccountFixture::prefs().getValue(QStringLiteral("token")).isValid());
        QVERIFY(!AccountFixture::prefs().getValue(QStringLiteral("uPwd")).isValid());
    }

    // Whatever the server says, the member is signed out and the next one starts clean.
    void logoutSignsOutAndForgetsTheMember_data()
    {
        // status is the HTTP code the logout route answers with; 0 selects the row in which no
        // server is listening by the time logout is sent.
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
        // Every row but 0 uses the shared m_server; for 0 the fixture is configured against own,
        // and resetting own later leaves the logout request with nothing to reach.
        FakeApiServer *server = &m_server;
        if (status == 0) {
            QVERIFY(own->listen());
            server = own.get();
        }
        // The fixture is rebuilt per row because its configuration is bound to whichever server
        // was picked above.
        f = std::make_unique<AccountFixture>(TestKeys::configFor(*server));
        serveMemberData(*server);
        server->on("POST", kLogoutRoute, ScriptedAnswer::json(R"({"message":"Logged out."})", status));
        loadMemberData(*f);
        AppProvider &app = f->app();
        // These checks prove the member's data really loaded, so the emptiness checks after logout
        // show the data being cleared rather than never arriving.
        QVERIFY(app.profileData());
        QCOMPARE(app.banners().size(), 1);
        QVERIFY(app.isAdultMode());
        QVERIFY(app.isSuspend());
        QVERIFY(!app.paymentInfoText().isEmpty());
        QVERIFY(!app.paymentHistories().isEmpty());

        SharedPreferencesUtil &prefs = AccountFixture::prefs();
        // Each preference is set so logout's treatment of it is visible: the token must go, the
        // name, password and savedDate must stay, and lugi must stay present but turn false.
        prefs.setValue(QStringLiteral("token"), QStringLiteral("tok-1"));
        prefs.setValue(QStringLiteral("uName"), QStringLiteral("ann@tavlion.example"));
        app.setUserPwd(QStringLiteral("pw 1"));
        prefs.setValue(QStringLiteral("savedDate"), QStringLiteral("2026-05-01 13:45:10.123"));
        prefs.setValue(QStringLiteral("lugi"), true);
        f->navigator->push(new PlaceholderPage(*f->stores, QStringLiteral("Settings"), true, nullptr));
        // Drops the own server before logout; for rows other than 0 own never listened, so this
        // changes nothing for them.
        own.reset();

        // Counting Store::changed shows observers are told about the cleared state at least once.
        QSignalSpy changed(&app, &Store::changed);
        app.logout(f->caller);
        // LoginScreen replaces the Settings page whatever the status, including no answer at all.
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
        // An ordinary logout must not show the forced-logout dialog.
        QCOMPARE(f->forcedLogout.shown, 0);

        // With no server there is no recorded body, so the device fields are checked only for rows
        // that m_server answered.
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
        // A 201 reply with a data object counts as success and chains into a login with the same
        // credentials.
        m_server.on("POST", kRegisterRoute,
                    jsonAnswer(R"({"data":{"id":1001,"name":"Ann"},"message":"Registration successful."})", 201));
        m_server.on("POST", kLoginRoute, jsonAnswer(R"({"data":{"access_token":"tok-new"}})"));

        // Name and e-mail carry blanks to test trimming; the passwords must keep theirs.
        f->app().registerUser(QStringLiteral(" Ann Lee "), QStringLiteral(" ann@tavlion.example "),
                              QStringLiteral(" pw 1 "), QStringLiteral(" pw 1 "), f->caller);
        QTRY_COMPARE_WITH_TIMEOUT(f->stack(), QStringList{QStringLiteral("Dashboard")}, 15000);

        // The dashboard and its home page load their own data once they start (all GETs);
        // the account calls are the POSTs.
        QList<RecordedRequest> log = m_server.requests();
        log.removeIf([](const RecordedRequest &r) { return r.method != "POST"; });
        // Exactly two POSTs, in this order: the registration, then the login it triggers.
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
        // The chained login reuses the typed password unchanged, blanks included.
        QCOMPARE(login.value("password").toString(), QStringLiteral(" pw 1 "));
        QCOMPARE(AccountFixture::prefs().getString(QStringLiteral("token")), QStringLiteral("tok-new"));
    }

    void registerWithoutDataShowsTheServersMessage()
    {
        start();
        // A reply without data is not a success: its message is shown as is and no login follows.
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
        // The Change page is pushed so that navigator->top() can be handed in as the caller
        // instead of the usual caller widget.
        f->navigator->push(new PlaceholderPage(*f->stores, QStringLiteral("Change"), true, nullptr));
        f->app().changePasswrod(QStringLiteral(" old "), QStringLiteral("new pw"), QStringLiteral("new pw"),
                                f->navigator->top());
        // The outcome dialog carries the object name errorDialog even when the change succeeded,
        // so only title and message tell the cases apart.
        QTRY_COMPARE_WITH_TIMEOUT(f->stack().last(), QStringLiteral("errorDialog"), 15000);
        QCOMPARE(f->stack().size(), 3); // the loading dialog has gone
        QCOMPARE(f->topTitle(), QStringLiteral("Successful"));
        QCOMPARE(f->topMessage(), passwordChangedText());
        const QJsonObject body = jsonBody(m_server.requests().value(0));
        QCOMPARE(body.value("old_password").toString(), QStringLiteral(" old "));
        QCOMPARE(body.value("password").toString(), QStringLiteral("new pw"));
        QCOMPARE(body.value("password_confirmation").toString(), QStringLiteral("new pw"));

        // Only pressing OK leads on, and the whole stack is then replaced by Dashboard.
        f->pressOk();
        QTRY_COMPARE(f->stack(), QStringList{QStringLiteral("Dashboard")});
    }
};

TAVLION_TEST_MAIN(TestSignInOperations)
#include "tst_sign_in_operations.moc"
