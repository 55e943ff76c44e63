#include "test_main.h"

#include "fake_api_server.h"
#include "test_keys.h"

#include "platform/hosted_backend_client.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTcpServer>
#include <QtTest>

#include <optional>

namespace {

const QString kTablePath = QStringLiteral("/hosted/rest/v1/app_configs");

struct Outcome
{
    int calls = 0;
    HostedBackendClient::Result result;
};

void selectInto(HostedBackendClient &client, const QString &table, Outcome &outcome)
{
    client.selectAll(table, [&outcome](const HostedBackendClient::Result &r) {
        ++outcome.calls;
        outcome.result = r;
    });
}

} // namespace

class TestHostedBackend : public QObject
{
    Q_OBJECT

    FakeApiServer m_server;
    AppConfig m_config;

    void initClient(HostedBackendClient &client) const
    {
        client.initialize(m_config.hostedBackendUrl, m_config.hostedBackendAnonKey, m_config.pinnedCertificateFile());
    }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(m_server.listen());
        m_config = TestKeys::configFor(m_server);
    }
    void init()
    {
        m_server.clearRoutes();
        m_server.clearLog();
    }

    void readsEveryRowInOrderWithTheKey()
    {
        const QJsonArray rows{
            QJsonObject{{"id", 1}, {"app_domain", "https://a.example"}, {"maintenance_status", "0"}},
            QJsonObject{{"id", 2}, {"app_domain", "https://b.example"}, {"maintenance_status", "1"}}};
        m_server.on("GET", kTablePath, ScriptedAnswer::json(QJsonDocument(rows).toJson()));
        HostedBackendClient client;
        initClient(client);
        Outcome outcome;
        selectInto(client, QStringLiteral("app_configs"), outcome);
        QTRY_COMPARE_WITH_TIMEOUT(outcome.calls, 1, 15000);
        QVERIFY2(outcome.result.ok, qPrintable(outcome.result.error));
        QCOMPARE(outcome.result.rows.size(), 2);
        QCOMPARE(outcome.result.rows[0].value(QStringLiteral("app_domain")).toString(), QStringLiteral("https://a.example"));
        QCOMPARE(outcome.result.rows[1].value(QStringLiteral("maintenance_status")).toString(), QStringLiteral("1"));

        const QList<RecordedRequest> requests = m_server.requests("GET", kTablePath);
        QCOMPARE(requests.size(), 1);
        const RecordedRequest &r = requests.first();
        QCOMPARE(r.query, (QList<QPair<QString, QString>>{{QStringLiteral("select"), QStringLiteral("*")}}));
        QCOMPARE(r.header("apikey"), QByteArray("test-anon-key"));
        QCOMPARE(r.header("Authorization"), QByteArray("Bearer test-anon-key"));
    }

    void failuresComeBackAsErrors_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("errorPart");
        QTest::newRow("service error with message") << 401 << QByteArray(R"({"message":"Invalid API key"})")
                                                    << QStringLiteral("HTTP 401: Invalid API key");
        QTest::newRow("server error") << 503 << QByteArray("busy") << QStringLiteral("HTTP 503");
        QTest::newRow("not JSON") << 200 << QByteArray("<html>") << QStringLiteral("Unreadable answer");
        QTest::newRow("object instead of rows") << 200 << QByteArray(R"({"id":1})") << QStringLiteral("not a list");
        QTest::newRow("row that is not an object") << 200 << QByteArray(R"([{"id":1}, 2])")
                                                   << QStringLiteral("not an object");
    }
    void failuresComeBackAsErrors()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(QString, errorPart);
        m_server.on("GET", kTablePath, ScriptedAnswer::json(body, status));
        HostedBackendClient client;
        initClient(client);
        Outcome outcome;
        selectInto(client, QStringLiteral("app_configs"), outcome);
        QTRY_COMPARE_WITH_TIMEOUT(outcome.calls, 1, 15000);
        QVERIFY(!outcome.result.ok);
        QVERIFY(outcome.result.rows.isEmpty());
        QVERIFY2(outcome.result.error.contains(errorPart), qPrintable(outcome.result.error));
        QVERIFY(!outcome.result.error.contains(QStringLiteral("test-anon-key")));
    }

    void emptyTableIsNotAnError()
    {
        m_server.on("GET", kTablePath, ScriptedAnswer::json("[]"));
        HostedBackendClient client;
        initClient(client);
        Outcome outcome;
        selectInto(client, QStringLiteral("app_configs"), outcome);
        QTRY_COMPARE_WITH_TIMEOUT(outcome.calls, 1, 15000);
        QVERIFY(outcome.result.ok);
        QVERIFY(outcome.result.rows.isEmpty());
    }

    void tableNameIsOneSegment()
    {
        m_server.onPrefix("GET", QStringLiteral("/hosted/"), [](const RecordedRequest &) { return ScriptedAnswer::json("[]"); });
        HostedBackendClient client;
        initClient(client);
        Outcome outcome;
        selectInto(client, QStringLiteral("../admin?x=1"), outcome);
        QTRY_COMPARE_WITH_TIMEOUT(outcome.calls, 1, 15000);
        const QList<RecordedRequest> requests = m_server.requests();
        QCOMPARE(requests.size(), 1);
        QCOMPARE(requests.first().rawPath, QByteArray("/hosted/rest/v1/..%2Fadmin%3Fx%3D1"));
        QCOMPARE(requests.first().queryKeys(), QStringList{QStringLiteral("select")});
    }

    // Only the pinned certificate gets past a failed validation; an impostor's answer is never read.
    void unknownCertificateIsRefused()
    {
        FakeApiServer impostor;
        const TestKeys::TlsIdentity other = TestKeys::generateTls();
        impostor.setCertificate(other.certificate, other.key);
        QVERIFY(impostor.listen());
        impostor.on("GET", kTablePath, ScriptedAnswer::json("[]"));
        HostedBackendClient client;
        client.initialize(impostor.origin() + QStringLiteral("/hosted"), QStringLiteral("test-anon-key"),
                          m_config.pinnedCertificateFile());
        Outcome outcome;
        selectInto(client, QStringLiteral("app_configs"), outcome);
        QTRY_COMPARE_WITH_TIMEOUT(outcome.calls, 1, 15000);
        QVERIFY(!outcome.result.ok);
        QCOMPARE(impostor.count("GET", kTablePath), 0);
    }

    void unreachableOrUninitialisedFails()
    {
        QTcpServer closed;
        QVERIFY(closed.listen(QHostAddress::LocalHost));
        const quint16 port = closed.serverPort();
        closed.close();
        HostedBackendClient client;
        client.initialize(QStringLiteral("https://127.0.0.1:%1/hosted").arg(port), QStringLiteral("k"));
        Outcome unreachable;
        selectInto(client, QStringLiteral("app_configs"), unreachable);

        HostedBackendClient uninitialised;
        Outcome early;
        selectInto(uninitialised, QStringLiteral("app_configs"), early);
        QCOMPARE(early.calls, 0); // never synchronously
        QTRY_COMPARE_WITH_TIMEOUT(early.calls, 1, 15000);
        QVERIFY(!early.result.ok);
        QTRY_COMPARE_WITH_TIMEOUT(unreachable.calls, 1, 15000);
        QVERIFY(!unreachable.result.ok);
    }

    void destroyedClientRunsNoCallback()
    {
        m_server.on("GET", kTablePath, [](const RecordedRequest &) {
            ScriptedAnswer a = ScriptedAnswer::json("[]");
            a.delayMs = 300;
            return a;
        });
        Outcome outcome;
        {
            HostedBackendClient client;
            initClient(client);
            selectInto(client, QStringLiteral("app_configs"), outcome);
            QTRY_COMPARE_WITH_TIMEOUT(m_server.count("GET", kTablePath), 1, 15000);
        }
        QTest::qWait(600);
        QCOMPARE(outcome.calls, 0);
    }
};

TAVLION_TEST_MAIN(TestHostedBackend)
#include "tst_hosted_backend.moc"
