/*
 * Drives the start-up decision end to end against a FakeApiServer that serves the config table,
 * the version check and the token refresh, with the clock pinned to kNow and connectivity faked.
 * Each row of scenarios scripts the three routes and seeds the preferences with a token, its saved
 * date, a stored base URL and the last server check date. It then builds an AppWindow and waits
 * for the final page stack. Afterwards it checks how long that took, which routes were called, the
 * refresh request's key and header, and what was written back to the preferences. Two more tests
 * cover an offline start and the update page's message.
 */
#include "test_main.h"

#include "decision_fixture.h"

#include "fake_api_server.h"
#include "test_keys.h"

#include "model/json_reader.h"
#include "platform/hosted_backend_client.h"
#include "screens/version_check/version_check.h"
#include "utils/connecitivity_helper.h"
#include "utils/dialogs.h"
#include "utils/widgets/app_dialog.h"

#include <QAbstractButton>
#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QtTest>

namespace {

// The server key in clear. Answers carry it only in encrypted form, and the refresh check decrypts
// what the application sends back to compare with it.
const QByteArray kPlainServerKey = "startup-test-server-key";
const QString kOldToken = QStringLiteral("old-access-token");
const QString kNewToken = QStringLiteral("fresh-access-token");
const QString kUpdateMessage = QStringLiteral("Please install Tavlion 1.6.0 to keep watching.");

// The decision runs against this local time; stored dates are set relative to it.
const QDateTime kNow(QDate(2026, 3, 10), QTime(12, 0, 0, 250));

constexpr int kNoAnswer = 0; // the route is not served: the server answers 404

// Compact text of an array or an object; any other value is taken as an empty object.
QByteArray json(const QJsonValue &value)
{
    return value.isArray() ? QJsonDocument(value.toArray()).toJson(QJsonDocument::Compact)
                           : QJsonDocument(value.toObject()).toJson(QJsonDocument::Compact);
}

// maintenance_status is inserted as given, so a row can send the text "1" or the number 1, which
// the decision treats differently. With withDomain false, app_domain is left out.
QByteArray configRows(const QJsonValue &maintenanceStatus, bool withDomain = true)
{
    QJsonObject row{{"id", 1}, {"created_at", "2026-01-05T08:30:00+00:00"}};
    if (withDomain)
        row.insert("app_domain", "https://api.tavlion.example");
    row.insert("maintenance_status", maintenanceStatus);
    return json(QJsonArray{row});
}

// Fields are in aggregate order: {28} changes only api_version, {28, 1} also turns maintenance on,
// {27, 0, 1, false} drops restrict_list, and {"27"} sends the version as text.
struct Version
{
    QJsonValue apiVersion = 27;
    int isMaintenance = 0;
    int isShowCasts = 1;
    bool restrictList = true;
};

// RSA padding is random: the text the answers hand out is made once.
const QString &serverKeyText()
{
    // The same text is expected in "tlLoginCred" after a readable version answer.
    static const QString text = TestKeys::encryptedServerKey(kPlainServerKey);
    return text;
}

// The top-level "message" is the update text that the update page shows.
QByteArray versionAnswer(const Version &v)
{
    QJsonObject data{
        {"api_version", v.apiVersion},       {"download_url", "https://tavlion.example/downloads"},
        {"s_key", serverKeyText()},          {"playstore_status", 0},
        {"is_maintenance", v.isMaintenance}, {"isShowCasts", v.isShowCasts}};
    if (v.restrictList)
        data.insert("restrict_list", QJsonArray{"MM"});
    return json(QJsonObject{{"data", data}, {"message", kUpdateMessage}});
}

// Decodes with the application's JsonDocument, JsonObject and VersionCheckModel. The comma
// operator discards the model and yields true if nothing threw; a missing "data" object or a
// DecodeError gives false.
bool decodesAsVersion(const QByteArray &body)
{
    try {
        const JsonDocument document(body, "test");
        JsonObject answer(document.root(), "test");
        const auto data = answer.object("data");
        return data && (VersionCheckModel::fromJson(*data), true);
    } catch (const DecodeError &) {
        return false;
    }
}

// withToken false leaves out access_token, for the row where the refresh answers 200 but carries
// no token.
QByteArray refreshAnswer(bool withToken)
{
    QJsonObject data{{"token_type", "bearer"}, {"expires_in", 172800}};
    if (withToken)
        data.insert("access_token", kNewToken);
    return json(QJsonObject{{"data", data}, {"message", "Token refreshed"}});
}

// A connectivity probe that always reports one connection kind; "none" is what the offline test
// passes.
ConnectivityHelper connectedBy(const QString &kind)
{
    return ConnectivityHelper([kind] { return std::optional<QStringList>(QStringList{kind}); });
}

// A stored date `secondsAgo` before the decision's now; nothing stored for a negative
// "never" marker.
constexpr int kNever = INT_MIN;

} // namespace

// Each slot gets a counting app closer through init, so no case can end the test process.
class TestStartupDecision : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void init()
    {
        m_closedApp = 0;
        setAppCloser([this] { ++m_closedApp; });
    }
    void cleanup() { setAppCloser({}); }

    void scenarios_data();
    void scenarios();

    void offlineShowsConnectionErrorAndEndsTheApplication();
    void updatePageShowsTheAnswersMessage();

private:
    // Every test except the offline one expects this to stay 0.
    int m_closedApp = 0;
};

// Columns hold the scripted status and body for each route, then the seeded token, its age, the
// stored base URL and the check age. After those come the expected stack, the least elapsed
// milliseconds, whether the table was read and whether a refresh was sent. kNever in an age column
// means the date is not stored.
void TestStartupDecision::scenarios_data()
{
    QTest::addColumn<int>("tableStatus");
    QTest::addColumn<QByteArray>("tableBody");
    QTest::addColumn<int>("versionStatus");
    QTest::addColumn<QByteArray>("versionBody");
    QTest::addColumn<int>("refreshStatus");
    QTest::addColumn<QByteArray>("refreshBody");
    QTest::addColumn<QString>("token");
    QTest::addColumn<int>("tokenAgeSeconds");
    QTest::addColumn<QString>("storedBaseUrl");
    QTest::addColumn<int>("checkAgeSeconds");
    QTest::addColumn<QStringList>("finalStack");
    QTest::addColumn<int>("earliestMs");
    QTest::addColumn<bool>("tableRead");
    QTest::addColumn<bool>("refreshed");

    const QByteArray plainRows = configRows("0");
    const QByteArray ok27 = versionAnswer({});
    const QByteArray ok28 = versionAnswer({28});
    const QByteArray refreshOk = refreshAnswer(true);
    const QString none;
    const QStringList login{"LoginScreen"};
    const QStringList dashboard{"Dashboard"};
    const QStringList maintenance{"AppMaintainence"};
    const QStringList loginWithError{"LoginScreen", "errorDialog"};
    // Ages are in seconds, so 47 * h is 169200 s.
    const int h = 3600;

    // Maintenance from the configuration table, and the hold that follows it.
    QTest::newRow("table maintenance \"1\", version says update")
        << 200 << configRows("1") << 200 << ok28 << kNoAnswer << QByteArray() << kOldToken << 0
        << none << kNever << maintenance << 0 << true << false;
    // With maintenance "1" in the table, the maintenance page wins whatever the version route
    // does: an update, a 500 or an answer that does not decode.
    QTest::newRow("table maintenance \"1\", version request fails")
        << 200 << configRows("1") << 500 << QByteArray("{\"message\":\"down\"}") << kNoAnswer
        << QByteArray() << kOldToken << 0 << none << kNever << maintenance << 0 << true << false;
    QTest::newRow("table maintenance \"1\", version unreadable")
        << 200 << configRows("1") << 200 << versionAnswer({27, 0, 1, false}) << kNoAnswer
        << QByteArray() << kOldToken << 0 << none << kNever << maintenance << 0 << true << false;
    // The number 1 and a row without app_domain are both ignored, and the start goes on to login.
    QTest::newRow("table maintenance as the number 1 does not count")
        << 200 << configRows(1) << 200 << ok27 << kNoAnswer << QByteArray() << none << 0 << none
        << kNever << login << 2000 << true << false;
    QTest::newRow("table row without app_domain goes on")
        << 200 << configRows("1", false) << 200 << ok27 << kNoAnswer << QByteArray() << none << 0
        << none << kNever << login << 2000 << true << false;
    // A 503 or an empty list does not stop the start either.
    QTest::newRow("table unreachable goes on")
        << 503 << QByteArray("{\"message\":\"paused\"}") << 200 << ok27 << kNoAnswer << QByteArray()
        << none << 0 << none << kNever << login << 2000 << true << false;
    QTest::newRow("table without rows goes on")
        << 200 << QByteArray("[]") << 200 << ok27 << kNoAnswer << QByteArray() << none << 0 << none
        << kNever << login << 2000 << true << false;

    // The version answer.
    QTest::newRow("is_maintenance 1 even when an update is due")
        << 200 << plainRows << 200 << versionAnswer({28, 1}) << kNoAnswer << QByteArray()
        << kOldToken << 0 << none << kNever << maintenance << 0 << true << false;
    // 27 needs no update; 28 shows VersionCheck, reached no sooner than 1000 ms after the window
    // was built.
    QTest::newRow("api_version 27 goes on to the token")
        << 200 << plainRows << 200 << ok27 << kNoAnswer << QByteArray() << none << 0 << none
        << kNever << login << 2000 << true << false;
    QTest::newRow("api_version 28 opens the update page after a second")
        << 200 << plainRows << 200 << ok28 << kNoAnswer << QByteArray() << kOldToken << 0 << none
        << kNever << QStringList{"VersionCheck"} << 1000 << true << false;
    // A failed request falls through to login with no dialog. A 200 answer that does not decode
    // (no restrict_list, the version as text, or data as a list) also adds the Server Error
    // dialog.
    QTest::newRow("failed version request")
        << 200 << plainRows << 500 << QByteArray("{\"message\":\"Server down\"}") << kNoAnswer
        << QByteArray() << kOldToken << 0 << none << kNever << login << 0 << true << false;
    QTest::newRow("answer without restrict_list")
        << 200 << plainRows << 200 << versionAnswer({27, 0, 1, false}) << kNoAnswer << QByteArray()
        << kOldToken << 0 << none << kNever << loginWithError << 0 << true << false;
    QTest::newRow("api_version as text")
        << 200 << plainRows << 200 << versionAnswer({"27"}) << kNoAnswer << QByteArray()
        << kOldToken << 0 << none << kNever << loginWithError << 0 << true << false;
    QTest::newRow("data is not an object")
        << 200 << plainRows << 200 << QByteArray("{\"data\":[],\"message\":\"\"}") << kNoAnswer
        << QByteArray() << kOldToken << 0 << none << kNever << loginWithError << 0 << true << false;

    // The token's age.
    QTest::newRow("no token") << 200 << plainRows << 200 << ok27 << kNoAnswer << QByteArray()
                              << none << 0 << none << kNever << login << 2000 << true << false;
    // A token under 48 hours old goes straight to the dashboard, and so does one with no saved
    // date. At 48 hours, or when dated in the future, it is refreshed first.
    QTest::newRow("token 47 hours old")
        << 200 << plainRows << 200 << ok27 << kNoAnswer << QByteArray() << kOldToken << 47 * h
        << none << kNever << dashboard << 2000 << true << false;
    QTest::newRow("token without a saved date counts as new")
        << 200 << plainRows << 200 << ok27 << kNoAnswer << QByteArray() << kOldToken << kNever
        << none << kNever << dashboard << 2000 << true << false;
    QTest::newRow("token 48 hours old is refreshed")
        << 200 << plainRows << 200 << ok27 << 200 << refreshOk << kOldToken << 48 * h << none
        << kNever << dashboard << 2000 << true << true;
    QTest::newRow("token dated a day in the future is refreshed")
        << 200 << plainRows << 200 << ok27 << 200 << refreshOk << kOldToken << -24 * h << none
        << kNever << dashboard << 2000 << true << true;
    // If the refresh fails or carries no token, the member is sent to login, and the request still
    // counts.
    QTest::newRow("failed refresh")
        << 200 << plainRows << 200 << ok27 << 500 << QByteArray("{\"message\":\"expired\"}")
        << kOldToken << 48 * h << none << kNever << login << 2000 << true << true;
    QTest::newRow("refresh without access token")
        << 200 << plainRows << 200 << ok27 << 200 << refreshAnswer(false) << kOldToken << 48 * h
        << none << kNever << login << 2000 << true << true;

    // When the configuration table is read.
    const QString domain = QStringLiteral("https://api.tavlion.example");
    // The table is skipped only when a base URL is stored and the last check is under a minute
    // old: 30 s with a domain skips it, while 61 s or no domain reads it.
    QTest::newRow("checked 30 s ago with a domain: table skipped")
        << 200 << plainRows << 200 << ok27 << kNoAnswer << QByteArray() << none << 0 << domain << 30
        << login << 2000 << false << false;
    QTest::newRow("checked 61 s ago: table read")
        << 200 << plainRows << 200 << ok27 << kNoAnswer << QByteArray() << none << 0 << domain << 61
        << login << 2000 << true << false;
    QTest::newRow("checked 30 s ago without a domain: table read")
        << 200 << plainRows << 200 << ok27 << kNoAnswer << QByteArray() << none << 0 << none << 30
        << login << 2000 << true << false;
    // A check date one hour ahead counts as stale, and the table's maintenance "1" proves the
    // table was read.
    QTest::newRow("check date in the future: table read")
        << 200 << configRows("1") << 200 << ok27 << kNoAnswer << QByteArray() << none << 0 << domain
        << -3600 << maintenance << 0 << true << false;
}

// Sets the routes, seeds the preferences relative to kNow and builds the window. It then verifies,
// in order, the stack and its timing, the route counts, the stored check date and base URL, what
// the version answer stored, the refresh request, and the maintenance hold or error dialog.
void TestStartupDecision::scenarios()
{
    QFETCH(int, tableStatus);
    QFETCH(QByteArray, tableBody);
    QFETCH(int, versionStatus);
    QFETCH(QByteArray, versionBody);
    QFETCH(int, refreshStatus);
    QFETCH(QByteArray, refreshBody);
    QFETCH(QString, token);
    QFETCH(int, tokenAgeSeconds);
    QFETCH(QString, storedBaseUrl);
    QFETCH(int, checkAgeSeconds);
    QFETCH(QStringList, finalStack);
    QFETCH(int, earliestMs);
    QFETCH(bool, tableRead);
    QFETCH(bool, refreshed);

    FakeApiServer server;
    QVERIFY(server.listen());
    server.on("GET", "/hosted/rest/v1/app_configs", ScriptedAnswer::json(tableBody, tableStatus));
    server.on("GET", "/api/v2/check/version/window",
              ScriptedAnswer::json(versionBody, versionStatus));
    if (refreshStatus != kNoAnswer)
        server.on("GET", "/api/refresh", ScriptedAnswer::json(refreshBody, refreshStatus));
    const AppConfig config = TestKeys::configFor(server);

    TempPreferences temp;
    SharedPreferencesUtil &prefs = temp.prefs();
    // Starts true so the later check can see the start turn it to false.
    prefs.setValue("lugi", true);
    if (!token.isEmpty())
        prefs.setValue("token", token);
    // A negative age gives a date after kNow; kNever writes nothing.
    if (tokenAgeSeconds != kNever)
        prefs.setValue("savedDate",
                       SharedPreferencesUtil::dateText(kNow.addSecs(-tokenAgeSeconds)));
    if (!storedBaseUrl.isEmpty())
        prefs.setValue("baseUrl", storedBaseUrl);
    if (checkAgeSeconds != kNever)
        prefs.setValue("serverCheckDate",
                       SharedPreferencesUtil::dateText(kNow.addSecs(-checkAgeSeconds)));

    HostedBackendClient backend;
    backend.initialize(config.hostedBackendUrl, config.hostedBackendAnonKey,
                       config.pinnedCertificateFile());

    // Timing starts before the window exists, so earliestMs bounds the whole start.
    QElapsedTimer clock;
    clock.start();
    AppWindow app(config, [&](AppProvider &provider) {
        // Every date the decision reads or writes comes from this fixed clock, which is why stored
        // dates compare exactly with dateText(kNow).
        provider.setClock([] { return kNow; });
        provider.setConnectivity(connectedBy("wifi"));
        provider.setHostedBackendClient(&backend);
    });

    // Allows up to 15 s for the stack to match; the elapsed time must then be at least the row's
    // lower bound.
    QTRY_COMPARE_WITH_TIMEOUT(app.stack(), finalStack, 15000);
    QVERIFY2(clock.elapsed() >= earliestMs,
             qPrintable(QStringLiteral("reached after %1 ms").arg(clock.elapsed())));

    // Every online start switches adult content off.
    QCOMPARE(prefs.getValue("lugi"), QVariant(false));

    // The table is read exactly once or not at all.
    QCOMPARE(server.count("GET", "/hosted/rest/v1/app_configs"), tableRead ? 1 : 0);
    // The maintenance screen may show before the version check has gone out.
    QTRY_COMPARE(server.count("GET", "/api/v2/check/version/window"), 1);
    QCOMPARE(server.count("GET", "/api/refresh"), refreshed ? 1 : 0);
    // The version check sends no query and no request key: it hands out the server key.
    QVERIFY(server.requests("GET", "/api/v2/check/version/window").first().query.isEmpty());

    if (tableRead) {
        QCOMPARE(prefs.getString("serverCheckDate"), SharedPreferencesUtil::dateText(kNow));
        // The base URL changes only when the table answered 200 and its row had app_domain;
        // otherwise the seeded value stays, for example empty after the 503 row.
        const bool domainRead = tableStatus == 200 && tableBody.contains("app_domain");
        QCOMPARE(prefs.getString("baseUrl"),
                 domainRead ? QStringLiteral("https://api.tavlion.example") : storedBaseUrl);
    } else {
        // A skipped table leaves the check date as seeded.
        QCOMPARE(prefs.getString("serverCheckDate"),
                 SharedPreferencesUtil::dateText(kNow.addSecs(-checkAgeSeconds)));
    }

    // What a readable version answer stores, before any routing.
    if (versionStatus == 200 && decodesAsVersion(versionBody)) {
        QTRY_COMPARE(prefs.getString("tlLoginCred"), serverKeyText());
        QCOMPARE(prefs.getInt("isShowCasts"), 1);
    }

    if (refreshed) {
        const RecordedRequest request = server.requests("GET", "/api/refresh").first();
        // The only query key is s_key. It holds base64 of the server key plus the keys' suffix,
        // RSA-encrypted so that the server's private key opens it here.
        QCOMPARE(request.queryKeys(), QStringList{"s_key"});
        const QByteArray opened
            = TestKeys::rsaDecrypt(TestKeys::keys().server.privatePem,
                                   QByteArray::fromBase64(request.queryValue("s_key").toLatin1()));
        QCOMPARE(opened, kPlainServerKey + TestKeys::keys().suffix.toLatin1());
        // The refresh authenticates with the old token.
        QCOMPARE(request.header("Authorization"), "Bearer " + kOldToken.toLatin1());
        const bool succeeded = refreshStatus == 200 && refreshBody.contains("access_token");
        // On success, the new token and kNow are stored; otherwise both keep their seeded values.
        QCOMPARE(prefs.getString("token"), succeeded ? kNewToken : kOldToken);
        QCOMPARE(
            prefs.getString("savedDate"),
            SharedPreferencesUtil::dateText(succeeded ? kNow : kNow.addSecs(-tokenAgeSeconds)));
    }

    if (finalStack == QStringList{"AppMaintainence"}) {
        QVERIFY(app.provider().isHeldOnMaintenance());
        // Nothing moves on from it: not the update page a second later, not the login route.
        QTRY_VERIFY_WITH_TIMEOUT(server.count("GET", "/api/v2/check/version/window") == 1, 5000);
        // Waits out the update page delay plus 500 ms, giving a pending update page time to
        // appear.
        QTest::qWait(AppProvider::kUpdatePageDelayMs + 500);
        QCOMPARE(app.stack(), finalStack);
    }
    if (finalStack == QStringList{"LoginScreen", "errorDialog"}) {
        // The dialog is the navigator's top entry, above the login page.
        auto *dialog = qobject_cast<AppDialog *>(app.navigator->top());
        QVERIFY(dialog);
        QCOMPARE(dialog->findChild<QLabel *>("dialogTitle")->text(),
                 QStringLiteral("Server Error"));
        QCOMPARE(dialog->findChild<QLabel *>("dialogMessage")->text(),
                 QStringLiteral("Services unavailable please try again"));
        QVERIFY(dialog->isVisible());
    }
    // No online scenario ends the application.
    QCOMPARE(m_closedApp, 0);
}

// With connectivity "none", no route is scripted and no request may be sent; the connection error
// dialog sits over the splash, and lugi stays true. Tab moves the focus to OK, and Return ends the
// application exactly once.
void TestStartupDecision::offlineShowsConnectionErrorAndEndsTheApplication()
{
    FakeApiServer server;
    QVERIFY(server.listen());
    const AppConfig config = TestKeys::configFor(server);
    TempPreferences temp;
    temp.prefs().setValue("lugi", true);
    HostedBackendClient backend;
    backend.initialize(config.hostedBackendUrl, config.hostedBackendAnonKey,
                       config.pinnedCertificateFile());

    AppWindow app(config, [&](AppProvider &provider) {
        provider.setClock([] { return kNow; });
        provider.setConnectivity(connectedBy("none"));
        provider.setHostedBackendClient(&backend);
    });

    QTRY_COMPARE(app.stack(), (QStringList{"SplashScreen", "errorDialog"}));
    auto *dialog = qobject_cast<AppDialog *>(app.navigator->top());
    QCOMPARE(dialog->findChild<QLabel *>("dialogTitle")->text(),
             QStringLiteral("Connection error"));
    QCOMPARE(dialog->findChild<QLabel *>("dialogMessage")->text(),
             QStringLiteral("Internet connection is not detected"));
    // Nothing else happens: no request, no preference written.
    QTest::qWait(200);
    QVERIFY(server.requests().isEmpty());
    QCOMPARE(temp.prefs().getValue("lugi"), QVariant(true));
    QCOMPARE(m_closedApp, 0);

    pressKey(Qt::Key_Tab);
    QVERIFY(dialog->findChild<QAbstractButton *>("okButton")->hasFocus());
    pressKey(Qt::Key_Return);
    QTRY_COMPARE(m_closedApp, 1);
}

// Uses the real clock and an ethernet connection. api_version 28 leads to VersionCheck, which must
// carry the answer's top-level "message" both as its value and as its label text.
void TestStartupDecision::updatePageShowsTheAnswersMessage()
{
    FakeApiServer server;
    QVERIFY(server.listen());
    server.on("GET", "/hosted/rest/v1/app_configs", ScriptedAnswer::json(configRows("0")));
    server.on("GET", "/api/v2/check/version/window", ScriptedAnswer::json(versionAnswer({28})));
    const AppConfig config = TestKeys::configFor(server);
    TempPreferences temp;
    HostedBackendClient backend;
    backend.initialize(config.hostedBackendUrl, config.hostedBackendAnonKey,
                       config.pinnedCertificateFile());

    AppWindow app(config, [&](AppProvider &provider) {
        provider.setConnectivity(connectedBy("ethernet"));
        provider.setHostedBackendClient(&backend);
    });
    QTRY_COMPARE_WITH_TIMEOUT(app.stack(), QStringList{"VersionCheck"}, 10000);
    auto *page = qobject_cast<VersionCheck *>(app.navigator->top());
    QVERIFY(page);
    QCOMPARE(page->message(), std::optional<QString>(kUpdateMessage));
    QCOMPARE(page->findChild<QLabel *>("message")->text(), kUpdateMessage);
}

TAVLION_TEST_MAIN(TestStartupDecision)
#include "tst_startup_decision.moc"
