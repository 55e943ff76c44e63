#include "test_main.h"

#include "startup_fixture.h"
#include "test_keys.h"

#include "platform/crash_reporter.h"
#include "platform/crash_reporter_http.h"
#include "platform/hosted_backend_client.h"
#include "utils/crash_guard.h"

#include <QDir>
#include <QJsonArray>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include <csignal>
#include <stdexcept>
#include <thread>

#include <sys/resource.h>

namespace {

const QString kStorePath = QStringLiteral("/crash/api/1/store/");

QString exceptionType(const QJsonObject &event)
{
    return event.value("exception").toObject().value("values").toArray().first().toObject().value("type").toString();
}

QString exceptionValue(const QJsonObject &event)
{
    return event.value("exception").toObject().value("values").toArray().first().toObject().value("value").toString();
}

} // namespace

class TestCrashReporter : public QObject
{
    Q_OBJECT

    FakeApiServer m_server;
    AppConfig m_config;

    CrashReporterOptions optionsFor(const QString &pendingDir) const
    {
        CrashReporterOptions o;
        o.endpoint = m_config.crashReportEndpoint;
        o.pendingDir = pendingDir;
        o.pinnedCertificateFile = m_config.pinnedCertificateFile();
        o.release = QStringLiteral("tavlion@test");
        return o;
    }

private Q_SLOTS:
    void initTestCase()
    {
        if (qEnvironmentVariableIsSet("TAVLION_CRASH_CHILD"))
            return;
        QVERIFY(m_server.listen());
        m_config = TestKeys::configFor(m_server);
        installCrashSink(m_server);
    }
    void init() { m_server.clearLog(); }

    void endpointGivesTheStoreAddress_data()
    {
        QTest::addColumn<QString>("endpoint");
        QTest::addColumn<QString>("storeUrl"); // empty: refused
        QTest::addColumn<QString>("publicKey");
        QTest::newRow("development") << "https://0123456789abcdef0123456789abcdef@127.0.0.1:8443/crash/1"
                                     << "https://127.0.0.1:8443/crash/api/1/store/"
                                     << "0123456789abcdef0123456789abcdef";
        QTest::newRow("hosted service") << "https://abcdef@o42.ingest.example.io/4507"
                                        << "https://o42.ingest.example.io/api/4507/store/" << "abcdef";
        QTest::newRow("no key") << "https://example.io/1" << QString() << QString();
        QTest::newRow("no project") << "https://abc@example.io/" << QString() << QString();
        QTest::newRow("project not a number") << "https://abc@example.io/x" << QString() << QString();
        QTest::newRow("other scheme") << "ftp://abc@example.io/1" << QString() << QString();
        QTest::newRow("empty") << QString() << QString() << QString();
    }
    void endpointGivesTheStoreAddress()
    {
        QFETCH(QString, endpoint);
        QFETCH(QString, storeUrl);
        QFETCH(QString, publicKey);
        const auto parsed = CrashEndpoint::parse(endpoint);
        QCOMPARE(parsed.has_value(), !storeUrl.isEmpty());
        if (parsed) {
            QCOMPARE(parsed->storeUrl.toString(), storeUrl);
            QCOMPARE(parsed->publicKey, publicKey);
        }
    }

    void addLogsSendsOneMessage()
    {
        QTemporaryDir dir;
        HttpCrashReporter reporter;
        QVERIFY(reporter.initialize(optionsFor(dir.path())));
        CrashReporter::setInstance(&reporter);
        addLogs(QStringLiteral("5173"));
        QTRY_COMPARE_WITH_TIMEOUT(m_server.count("POST", kStorePath), 1, 15000);
        QTest::qWait(200);
        QCOMPARE(m_server.requests().size(), 1);
        const RecordedRequest request = m_server.requests().first();
        QVERIFY(request.header("X-Crash-Auth").contains("key=0123456789abcdef0123456789abcdef"));
        const QJsonObject event = crashEvents(m_server).first();
        const QString message = event.value("message").toObject().value("formatted").toString();
        QCOMPARE(message, QStringLiteral("ShakaLogs Server running on localhost: : 5173"));
        QVERIFY(message.endsWith(QStringLiteral(" : 5173")));
        QCOMPARE(event.value("level").toString(), QStringLiteral("info"));
        QCOMPARE(event.value("release").toString(), QStringLiteral("tavlion@test"));
        QCOMPARE(event.value("event_id").toString().size(), 32);
        CrashReporter::setInstance(nullptr);
    }

    void scrubRemovesSecrets_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("expected");
        QTest::newRow("diagnostic line kept") << "ShakaLogs Server running on localhost: : 5173"
                                              << "ShakaLogs Server running on localhost: : 5173";
        QTest::newRow("boundary name kept") << "Uncaught error in HostedBackendClient::selectAll"
                                            << "Uncaught error in HostedBackendClient::selectAll";
        QTest::newRow("bearer token") << "Authorization: Bearer abc.def.ghi" << "Authorization: Bearer [redacted]";
        QTest::newRow("bearer alone") << "sent Bearer abc123" << "sent Bearer [redacted]";
        QTest::newRow("stream address") << "cannot open https://cdn.example.com/hls/abc/master.m3u8?token=x now"
                                        << "cannot open https://cdn.example.com/[redacted] now";
        QTest::newRow("address with user part") << "GET https://ann:pw@api.example.com:8443/v2/x"
                                                << "GET https://api.example.com:8443/[redacted]";
        QTest::newRow("host only kept") << "TLS failed for https://api.example.com/" << "TLS failed for https://api.example.com";
        QTest::newRow("query pairs") << "offset=2&s_key=QmFzZQ&token=t0k" << "offset=2&s_key=[redacted]&token=[redacted]";
        QTest::newRow("json fields") << R"({"password":"hunter2","uPwd":"x1"})"
                                     << R"({"password":"[redacted]","uPwd":"[redacted]"})";
        QTest::newRow("web token") << "got eyJhbGciOiJIUzI1NiJ9.eyJzdWIiOiIxIn0.c2lnbmF0dXJl back"
                                   << "got [redacted] back";
        QTest::newRow("key-like run") << "key material MIIBVgIBADANBgkqhkiG9w0BAQEFAASCAUAwggE8AgEAAkEA end"
                                      << "key material [redacted] end";
        QTest::newRow("long word without digits kept") << "QNetworkAccessManagerPrivateConnectionHandler"
                                                       << "QNetworkAccessManagerPrivateConnectionHandler";
    }
    void scrubRemovesSecrets()
    {
        QFETCH(QString, text);
        QFETCH(QString, expected);
        QCOMPARE(HttpCrashReporter::scrub(text), expected);
    }

    void knownSecretsNeverLeave()
    {
        QTemporaryDir dir;
        HttpCrashReporter reporter;
        QVERIFY(reporter.initialize(optionsFor(dir.path())));
        const QString token = QStringLiteral("stored access token 42");
        reporter.setSecretsProvider([&] { return QStringList{token, QStringLiteral("1234"), QString()}; });
        reporter.captureException(QStringLiteral("request"), QStringLiteral("refused stored access token 42 for pin 1234"));
        QTRY_COMPARE_WITH_TIMEOUT(m_server.count("POST", kStorePath), 1, 15000);
        const QByteArray body = m_server.requests().first().body;
        QVERIFY(!body.contains(token.toUtf8()));
        QCOMPARE(exceptionValue(crashEvents(m_server).first()), QStringLiteral("refused [redacted] for pin 1234"));
    }

    // A callback that throws is reported, and the event loop carries on with the next one.
    void exceptionInCallbackReachesTheSink()
    {
        QTemporaryDir dir;
        HttpCrashReporter reporter;
        QVERIFY(reporter.initialize(optionsFor(dir.path())));
        CrashReporter::setInstance(&reporter);
        auto reset = qScopeGuard([] { CrashReporter::setInstance(nullptr); });
        bool later = false;
        QTimer::singleShot(0, this, [] { guarded("timer", [] { throw std::runtime_error("boom in a timer"); }); });
        QTimer::singleShot(20, this, [&later] { later = true; });

        // The same through a real network callback.
        m_server.on("GET", QStringLiteral("/hosted/rest/v1/app_configs"), ScriptedAnswer::json("[]"));
        HostedBackendClient client;
        client.initialize(m_config.hostedBackendUrl, m_config.hostedBackendAnonKey, m_config.pinnedCertificateFile());
        client.selectAll(QStringLiteral("app_configs"),
                         [](const HostedBackendClient::Result &) { throw std::out_of_range("row 0 missing"); });

        QTRY_COMPARE_WITH_TIMEOUT(m_server.count("POST", kStorePath), 2, 15000);
        QVERIFY(later);
        QStringList values;
        for (const QJsonObject &event : crashEvents(m_server)) {
            QCOMPARE(event.value("level").toString(), QStringLiteral("error"));
            values << exceptionValue(event);
        }
        values.sort();
        QCOMPARE(values, (QStringList{QStringLiteral("boom in a timer"), QStringLiteral("row 0 missing")}));
    }

    void undeliveredReportWaitsForTheNextStart()
    {
        QTemporaryDir dir;
        FakeApiServer down;
        QVERIFY(down.listen());
        installCrashSink(down, 503);
        AppConfig downConfig = TestKeys::configFor(down);
        {
            HttpCrashReporter reporter;
            CrashReporterOptions o = optionsFor(dir.path());
            o.endpoint = downConfig.crashReportEndpoint;
            o.pinnedCertificateFile = downConfig.pinnedCertificateFile();
            QVERIFY(reporter.initialize(o));
            QSignalSpy delivered(&reporter, &HttpCrashReporter::delivered);
            reporter.captureMessage(QStringLiteral("while the service was down"));
            QTRY_COMPARE_WITH_TIMEOUT(delivered.size(), 1, 15000);
            QCOMPARE(delivered.first().at(1).toBool(), false);
        }
        QCOMPARE(QDir(dir.path()).entryList({QStringLiteral("*.json")}).size(), 1);

        HttpCrashReporter next;
        QVERIFY(next.initialize(optionsFor(dir.path())));
        QCOMPARE(next.sendPending(), 1);
        QTRY_COMPARE_WITH_TIMEOUT(m_server.count("POST", kStorePath), 1, 15000);
        QTRY_COMPARE_WITH_TIMEOUT(QDir(dir.path()).entryList({QStringLiteral("*.json")}).size(), 0, 15000);
        QCOMPARE(crashEvents(m_server).first().value("message").toObject().value("formatted").toString(),
                 QStringLiteral("while the service was down"));
    }

    // The process dies; its report is in the pending folder and goes out at the next start.
    void fatalCrashLeavesReportForNextStart_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("value");
        QTest::newRow("signal") << "signal" << "SIGSEGV" << "Segmentation fault";
        QTest::newRow("qFatal") << "qfatal" << "qFatal" << "player state lost, token=abc";
        QTest::newRow("uncaught exception") << "terminate" << "std::runtime_error" << "worker failed";
    }
    void fatalCrashLeavesReportForNextStart()
    {
        QFETCH(QString, kind);
        QFETCH(QString, type);
        QFETCH(QString, value);
        QTemporaryDir dir;
        QProcess child;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("TAVLION_CRASH_CHILD"), kind);
        env.insert(QStringLiteral("TAVLION_CRASH_DIR"), dir.path());
        child.setProcessEnvironment(env);
        child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("crashingChild")});
        QVERIFY(child.waitForFinished(60000));
        QCOMPARE(child.exitStatus(), QProcess::CrashExit);
        QCOMPARE(QDir(dir.path()).entryList({QStringLiteral("*.json")}).size(), 1);

        HttpCrashReporter next;
        QVERIFY(next.initialize(optionsFor(dir.path())));
        QCOMPARE(next.sendPending(), 1);
        QTRY_COMPARE_WITH_TIMEOUT(m_server.count("POST", kStorePath), 1, 15000);
        const QJsonObject event = crashEvents(m_server).first();
        QCOMPARE(event.value("level").toString(), QStringLiteral("fatal"));
        QCOMPARE(exceptionType(event), type);
        QCOMPARE(exceptionValue(event), kind == QLatin1String("qfatal") ? QStringLiteral("player state lost, token=[redacted]") : value);
        QVERIFY(event.contains("timestamp"));
        QTRY_COMPARE_WITH_TIMEOUT(QDir(dir.path()).entryList({QStringLiteral("*.json")}).size(), 0, 15000);
    }

    // Runs only as the child process of fatalCrashLeavesReportForNextStart.
    void crashingChild()
    {
        const QString kind = qEnvironmentVariable("TAVLION_CRASH_CHILD");
        if (kind.isEmpty())
            QSKIP("runs only as the crashing child process");
        const rlimit noCore{0, 0};
        setrlimit(RLIMIT_CORE, &noCore);
        auto *reporter = new HttpCrashReporter; // left alive: the process ends here
        CrashReporterOptions o;
        o.endpoint = QStringLiteral("https://0123456789abcdef0123456789abcdef@127.0.0.1:1/crash/1");
        o.pendingDir = qEnvironmentVariable("TAVLION_CRASH_DIR");
        QVERIFY(reporter->initialize(o));
        reporter->installFatalHandlers();
        if (kind == QLatin1String("signal")) {
            std::raise(SIGSEGV);
        } else if (kind == QLatin1String("qfatal")) {
            qFatal("player state lost, token=abc");
        } else {
            std::thread([] { throw std::runtime_error("worker failed"); }).join();
        }
        QFAIL("still alive");
    }
};

TAVLION_TEST_MAIN(TestCrashReporter)
#include "tst_crash_reporter.moc"
