/*
 * Starts the application on local files damaged in eight ways, and checks that it neither crashes
 * nor closes and that it reaches the expected screen. Each row first lets SharedPreferencesUtil
 * write a signed-in member's preferences and key, then damages one of them. It then re-inits the
 * preferences and builds an AppWindow against a FakeApiServer that serves the config table, a
 * version answer and a token refresh. Once the final stack is reached, per-damage checks follow: a
 * damaged key is set aside and replaced by a working one, broken preferences are rewritten as an
 * object, and an out-of-range number is neither kept nor wrapped.
 */
#include "test_main.h"

#include "decision_fixture.h"

#include "fake_api_server.h"
#include "test_keys.h"

#include "platform/hosted_backend_client.h"
#include "screens/dashboard/dashboard.h"
#include "utils/connecitivity_helper.h"
#include "utils/dialogs.h"

#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QtTest>

#include <unistd.h>

namespace {

// The server key in clear; versionAnswer hands it out only in encrypted form, as "s_key".
const QByteArray kPlainServerKey = "damaged-files-server-key";
// kToken is the stored sign-in and kFreshToken is what /api/refresh returns, so a stored token
// equal to kFreshToken proves a refresh happened.
const QString kToken = QStringLiteral("member-token-7c1");
const QString kFreshToken = QStringLiteral("member-token-refreshed");

QByteArray versionAnswer()
{
    // api_version 27 lets the start go past the update page, since the decision tests show 28
    // opening it. Maintenance is off and restrict_list is present, so the version answer never
    // stops the start by itself.
    const QJsonObject data{{"api_version", 27},
                           {"download_url", "https://tavlion.example/downloads"},
                           {"s_key", TestKeys::encryptedServerKey(kPlainServerKey)},
                           {"playstore_status", 0},
                           {"is_maintenance", 0},
                           {"isShowCasts", 1},
                           {"restrict_list", QJsonArray{"MM"}}};
    return QJsonDocument(QJsonObject{{"data", data}, {"message", "ok"}}).toJson(QJsonDocument::Compact);
}

// What goes wrong with the files before the start.
enum class Damage {
    KeyWrongSize,    // protection.key cut to 16 bytes
    KeyIsFolder,     // a folder where protection.key should be
    KeyLinkNowhere,  // protection.key a link to a file that is gone
    KeyUnreadable,   // protection.key with no read right for its owner
    FutureSavedDate, // "savedDate" a week ahead of the clock
    HugeNumber,      // "isShowCasts": 1e19
    Truncated,       // the preferences cut off in the middle
    NotAnObject,     // the preferences a JSON list
};

} // namespace

// Lets QTest carry Damage as a data column.
Q_DECLARE_METATYPE(Damage)

// The application started on damaged local files, as a user finds them after a crash, a bad
// copy or a clock that was wrong: it starts, nothing crashes, and it lands where it should.
class TestDamagedFiles : public QObject
{
    Q_OBJECT

    int m_closedApp = 0;

private Q_SLOTS:
    // Each row starts with a zero count and a closer that only counts, so a request to end the
    // application shows as m_closedApp above zero instead of quitting the test run.
    void init()
    {
        m_closedApp = 0;
        setAppCloser([this] { ++m_closedApp; });
    }
    // Drops the counting closer so it cannot outlive this test object.
    void cleanup() { setAppCloser({}); }

    // Only the "savedDate in the future" row expects a refresh. Only that row and "number beyond
    // 64 bits" keep the member signed in; every other damage loses the stored token and lands on
    // the login screen.
    void startsAndLandsWhereItShould_data()
    {
        QTest::addColumn<Damage>("damage");
        QTest::addColumn<QStringList>("finalStack");
        QTest::addColumn<bool>("refreshed");
        QTest::newRow("key of the wrong size") << Damage::KeyWrongSize << QStringList{"LoginScreen"} << false;
        QTest::newRow("folder in the key's place") << Damage::KeyIsFolder << QStringList{"LoginScreen"} << false;
        QTest::newRow("key a link to nowhere") << Damage::KeyLinkNowhere << QStringList{"LoginScreen"} << false;
        QTest::newRow("key not readable") << Damage::KeyUnreadable << QStringList{"LoginScreen"} << false;
        QTest::newRow("savedDate in the future") << Damage::FutureSavedDate << QStringList{"Dashboard"} << true;
        QTest::newRow("number beyond 64 bits") << Damage::HugeNumber << QStringList{"Dashboard"} << false;
        QTest::newRow("truncated preferences") << Damage::Truncated << QStringList{"LoginScreen"} << false;
        QTest::newRow("preferences not an object") << Damage::NotAnObject << QStringList{"LoginScreen"} << false;
    }
    void startsAndLandsWhereItShould()
    {
        QFETCH(Damage, damage);
        QFETCH(QStringList, finalStack);
        QFETCH(bool, refreshed);

        // The refresh route is registered in every row, so the request count at the end tells
        // whether the start asked for it.
        FakeApiServer server;
        QVERIFY(server.listen());
        // maintenance_status is the text "0", so the table does not hold the start on maintenance.
        server.on("GET", "/hosted/rest/v1/app_configs",
                  ScriptedAnswer::json(
                      "[{\"id\":1,\"app_domain\":\"https:\\/\\/api.tavlion.example\",\"maintenance_status\":\"0\"}]"));
        server.on("GET", "/api/v2/check/version/window", ScriptedAnswer::json(versionAnswer()));
        server.on("GET", "/api/refresh",
                  ScriptedAnswer::json(QJsonDocument(QJsonObject{{"data", QJsonObject{{"access_token", kFreshToken}}}})
                                           .toJson(QJsonDocument::Compact)));
        const AppConfig config = TestKeys::configFor(server);

        // QTemporaryDir removes its whole tree when the test returns, so each row begins with no
        // files.
        QTemporaryDir home;
        const QString prefsFile = home.filePath(QStringLiteral("config/preferences.json"));
        const QString keyDir = home.filePath(QStringLiteral("data"));
        const QString keyFile = QDir(keyDir).filePath(QStringLiteral("protection.key"));
        // The preferences are a process-wide singleton; init re-points it at this row's files, and
        // it is called again below to reload them.
        SharedPreferencesUtil &prefs = SharedPreferencesUtil::instance();

        // A signed-in member's files, written by the application itself.
        const QDateTime now = QDateTime::currentDateTime();
        // The switch below expects both the key file and the preferences file to exist after this
        // init. savedDate is one hour old, well under the 48 hours at which the decision tests
        // expect a refresh.
        prefs.init(prefsFile, keyDir);
        prefs.setValue("token", kToken);
        prefs.setValue("uName", QStringLiteral("member@tavlion.example"));
        prefs.setValue("savedDate", SharedPreferencesUtil::dateText(now.addSecs(-3600)));

        // Shared by the cases that rewrite the preferences text directly.
        QFile file(prefsFile);
        switch (damage) {
        case Damage::KeyWrongSize: {
            QFile key(keyFile);
            QVERIFY(key.open(QIODevice::ReadWrite));
            key.resize(16);
            break;
        }
        case Damage::KeyIsFolder:
            QVERIFY(QFile::remove(keyFile));
            // mkpath makes keyFile a folder with a child inside it, so the folder is not empty.
            QVERIFY(QDir().mkpath(QDir(keyFile).filePath(QStringLiteral("inside"))));
            break;
        case Damage::KeyLinkNowhere:
            QVERIFY(QFile::remove(keyFile));
            // The link points into a gone/ folder that is never made, so the name exists but
            // opening it fails.
            QVERIFY(QFile::link(home.filePath(QStringLiteral("gone/protection.key")), keyFile));
            break;
        case Damage::KeyUnreadable:
            // The owner's rights bind every user but root.
            if (::geteuid() == 0)
                QSKIP("root reads any file");
            // Write-only for the owner, so the file is there but cannot be opened for reading.
            QVERIFY(QFile::setPermissions(keyFile, QFileDevice::WriteOwner));
            break;
        case Damage::FutureSavedDate:
            // Written through the application's own setter, so the file stays well formed and only
            // the date is wrong.
            prefs.setValue("savedDate", SharedPreferencesUtil::dateText(now.addDays(7)));
            break;
        case Damage::HugeNumber: {
            QVERIFY(file.open(QIODevice::ReadOnly));
            QJsonObject object = QJsonDocument::fromJson(file.readAll()).object();
            file.close();
            QByteArray text = QJsonDocument(object).toJson(QJsonDocument::Compact);
            // 1e19 is above the largest qint64 (about 9.22e18). The key is added right after each
            // opening brace, so the text still parses as JSON but one number cannot fit a 64-bit
            // integer.
            text.replace("{", "{\"isShowCasts\":1e19,");
            QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
            file.write(text);
            file.close();
            break;
        }
        case Damage::Truncated: {
            QVERIFY(file.open(QIODevice::ReadOnly));
            const QByteArray whole = file.readAll();
            file.close();
            QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
            // Keeping the first half of the bytes leaves an unclosed object; for example, 120
            // bytes become 60.
            file.write(whole.left(whole.size() / 2));
            file.close();
            break;
        }
        case Damage::NotAnObject:
            QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
            // Valid JSON, but a list, so no key in it can be read.
            file.write("[\"token\", 1, 2]");
            file.close();
            break;
        }

        // The start: the preferences as the application loads them, then the window.
        prefs.init(prefsFile, keyDir);
        // The backend client gets the same config the server was set up with, and is then handed
        // to the provider below.
        HostedBackendClient backend;
        backend.initialize(config.hostedBackendUrl, config.hostedBackendAnonKey, config.pinnedCertificateFile());
        // The setup callback reports a wifi connection, so the start goes online and reaches the
        // fake server.
        AppWindow app(config, [&](AppProvider &provider) {
            provider.setConnectivity(ConnectivityHelper([] { return std::optional<QStringList>(QStringList{"wifi"}); }));
            provider.setHostedBackendClient(&backend);
        });
        // Polls the stack for up to 15 s, since the decision goes through network answers and
        // timers.
        QTRY_COMPARE_WITH_TIMEOUT(app.stack(), finalStack, 15000);
        // Only the future-date row calls /api/refresh, and it calls it exactly once.
        QCOMPARE(server.count("GET", "/api/refresh"), refreshed ? 1 : 0);
        // Whatever the damage, the closer installed in init is never called.
        QCOMPARE(m_closedApp, 0);

        switch (damage) {
        // System and Hidden are in the filter because a set-aside broken link is listed only under
        // QDir::System. Exactly one set-aside entry must exist for any of the four key damages.
        case Damage::KeyWrongSize:
        case Damage::KeyIsFolder:
        case Damage::KeyLinkNowhere:
        case Damage::KeyUnreadable: {
            // Set aside, not deleted; and the next sign-in is kept across starts again.
            QCOMPARE(QDir(keyDir)
                         .entryList({QStringLiteral("protection.key.damaged-*")},
                                    QDir::AllEntries | QDir::System | QDir::Hidden)
                         .size(),
                     1);
            // The key written after the start must be a regular file, not the folder or link the
            // damage left, and a fresh init must read the token back with it.
            prefs.setValue("token", kFreshToken);
            QVERIFY(QFileInfo(keyFile).isFile());
            prefs.init(prefsFile, keyDir);
            QCOMPARE(prefs.getString("token"), kFreshToken);
            break;
        }
        case Damage::FutureSavedDate:
            QCOMPARE(prefs.getString("token"), kFreshToken);
            // The refresh stored the new token and reset the saved date to no later than now.
            QVERIFY(SharedPreferencesUtil::parseDateText(prefs.getString("savedDate")) <= QDateTime::currentDateTime());
            break;
        case Damage::HugeNumber: {
            // The version answer wrote its own value; the refused one never came back wrapped.
            QCOMPARE(prefs.getInt("isShowCasts"), 1);
            QFile f(prefsFile);
            QVERIFY(f.open(QIODevice::ReadOnly));
            // This is the smallest qint64, the value a wrapped 1e19 would show.
            QVERIFY(!f.readAll().contains("-9223372036854775808"));
            // The token survives, so the rest of the file was still read.
            QCOMPARE(prefs.getString("token"), kToken);
            break;
        }
        case Damage::Truncated:
        case Damage::NotAnObject: {
            // Rewritten whole by the first write of the start.
            QFile f(prefsFile);
            QVERIFY(f.open(QIODevice::ReadOnly));
            // The file parses as an object again, and the token the damage destroyed is not
            // recovered.
            QVERIFY(QJsonDocument::fromJson(f.readAll()).isObject());
            QCOMPARE(prefs.getString("token"), QString());
            break;
        }
        }
    }
};

TAVLION_TEST_MAIN(TestDamagedFiles)
#include "tst_damaged_files.moc"
