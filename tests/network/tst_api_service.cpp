/*
 * Drives ApiService against a fake HTTPS server: each test scripts routes on m_server, starts
 * requests through call(), waits until no ApiService is left among m_nam's children, then checks
 * what the Recorder's callbacks got and what the server logged. init() gives every test function
 * fresh preferences and an empty route table and log, and cleanup() waits out any request still
 * running so it cannot answer into the next test. Besides status handling, the tests cover the 401
 * logout path, headers and query encoding, certificate pinning, time-outs, redirects, error text,
 * callback exceptions, byte downloads and the small value types.
 */
#include "test_main.h"

#include "fake_api_server.h"
#include "network_test_support.h"
#include "test_keys.h"

#include "provider/app_stores.h"
#include "network/api_service.h"
#include "network/network_call_controller.h"
#include "network/default_server_response.h"
#include "utils/encrypt_helper.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QtTest>

#include <stdexcept>

// Lets ApiError::Kind be a QTest data column, so QFETCH can read it in statusDecidesTheCallback.
Q_DECLARE_METATYPE(ApiError::Kind)

// One request against the fake API over TLS with the pinned generated certificate.
class TestApiService : public QObject
{
    Q_OBJECT

    TempPreferences m_prefs;
    // Started once in initTestCase; its routes and request log are cleared before each test
    // function.
    FakeApiServer m_server;
    // allRequestsDone() looks for ApiService children of this manager, so a request still alive
    // shows up here until it has ended.
    QNetworkAccessManager m_nam;
    // Points at m_server with its pinned certificate; filled only after the server listens, since
    // it is derived from the running server.
    AppConfig m_config;

    // The service is created with new and not kept: it ends itself, and waitUntilDone() relies on
    // it leaving m_nam's children. The returned Recorder shares its record with the callbacks, so
    // it still sees results that arrive after this returns.
    Recorder call(const QString &path, RequestType type = RequestType::get, QueryMap params = {},
                  std::optional<QByteArray> data = {}, const AppConfig *config = nullptr,
                  std::chrono::milliseconds timeout = ApiService::kTransferTimeout)
    {
        Recorder record;
        ApiRequest request;
        request.path = path;
        request.params = std::move(params);
        request.data = std::move(data);
        // A null config means the fixture's m_config; tests pass their own to aim at another
        // server or pinned file.
        auto *service = new ApiService(m_nam, config ? *config : m_config, std::move(request));
        service->setTransferTimeout(timeout);
        // apiCall takes the failure callback first and the success callback second.
        service->apiCall(record.failure(), record.success(), type);
        return record;
    }

    // QTRY runs the event loop while it polls, so replies are processed; after 15 s the test fails
    // instead of hanging.
    void waitUntilDone() { QTRY_VERIFY_WITH_TIMEOUT(allRequestsDone(m_nam), 15000); }

    static void setToken(const QString &token)
    {
        // A null token takes the removeValue() path instead of storing an empty string, so the "no
        // token" row tests the absent case.
        if (token.isNull())
            SharedPreferencesUtil::instance().removeValue();
        else
            SharedPreferencesUtil::instance().setValue(QStringLiteral("token"), token);
    }

private Q_SLOTS:
    void initTestCase()
    {
        // Fails the test case at once if the server cannot bind; configFor needs the listening
        // server.
        QVERIFY(m_server.listen());
        m_config = TestKeys::configFor(m_server);
    }
    // Runs before every test function and every data row.
    void init()
    {
        m_prefs.reset();
        m_server.clearRoutes();
        m_server.clearLog();
    }
    // Fails the function if a request is still alive after 15 s, so a stray callback cannot touch
    // the next test's state.
    void cleanup() { waitUntilDone(); }

    // 200 and 201 succeed; 202 and 204 still reach the error callback, with kind Status and no
    // response attached; 4xx and 5xx give kind Http with the response kept. The message column is
    // empty unless the body is JSON whose "message" is text. In success rows the kind column is
    // never read.
    void statusDecidesTheCallback_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<bool>("success");
        QTest::addColumn<ApiError::Kind>("kind");
        QTest::addColumn<bool>("withResponse");
        QTest::addColumn<QString>("message");

        using K = ApiError::Kind;
        QTest::newRow("200") << 200 << QByteArray(R"({"data":{"id":1}})") << true << K::Status << false << QString();
        QTest::newRow("201") << 201 << QByteArray(R"({"message":"Created"})") << true << K::Status << false << QString();
        // A 2xx status alone is not enough: 204 with an empty body is an error, as is 202 with
        // "{}" on the next row.
        QTest::newRow("204") << 204 << QByteArray() << false << K::Status << false << QString();
        QTest::newRow("202") << 202 << QByteArray("{}") << false << K::Status << false << QString();
        QTest::newRow("400") << 400 << QByteArray(R"({"message":"The email field is required."})") << false
                             << K::Http << true << QStringLiteral("The email field is required.");
        QTest::newRow("403") << 403 << QByteArray(R"({"message":"Device limit reached"})") << false << K::Http
                             << true << QStringLiteral("Device limit reached");
        QTest::newRow("500") << 500 << QByteArray(R"({"message":"Server Error"})") << false << K::Http << true
                             << QStringLiteral("Server Error");
        // A body that is not JSON still comes back in the error's response, but yields no message.
        QTest::newRow("503 not JSON") << 503 << QByteArray("<html>down</html>") << false << K::Http << true
                                      << QString();
        // A "message" that is an object, not a string, gives an empty message rather than a
        // flattened text.
        QTest::newRow("400 message not text") << 400 << QByteArray(R"({"message":{"email":["bad"]}})") << false
                                              << K::Http << true << QString();
    }
    void statusDecidesTheCallback()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(bool, success);
        QFETCH(ApiError::Kind, kind);
        QFETCH(bool, withResponse);
        QFETCH(QString, message);

        // Routes carry the "/api" prefix while call() passes "/profile": the configured base URL
        // adds it.
        m_server.on("GET", QStringLiteral("/api/profile"), ScriptedAnswer::json(body, status));
        const Recorder record = call(QStringLiteral("/profile"));
        waitUntilDone();

        // Exactly one callback in total, whichever way the status went.
        QCOMPARE(record->calls(), 1);
        if (success) {
            QCOMPARE(record->successes, 1);
            QCOMPARE(record->response->statusCode, status);
            QCOMPARE(record->response->body, body);
            QVERIFY(record->response->isJson());
            return;
        }
        QCOMPARE(record->errors, 1);
        const ApiError &error = record->error();
        QCOMPARE(error.kind, kind);
        // The status code is set on the error even for kinds without a response attached.
        QCOMPARE(error.statusCode, status);
        QCOMPARE(error.hasResponse(), withResponse);
        if (withResponse) {
            QCOMPARE(error.response->statusCode, status);
            QCOMPARE(error.response->body, body);
        }
        QCOMPARE(error.message(), message);
    }

    void unauthorizedAsksForOneLogoutAndRunsNoCallback()
    {
        // Installs itself as the logout presenter for this test only; its destructor clears it
        // again.
        LogoutPresenterSpy presenter;
        setToken(QStringLiteral("rejected-token"));
        m_server.on("GET", QStringLiteral("/api/profile"),
                    ScriptedAnswer::json(R"({"message":"Unauthenticated."})", 401));

        // Each of the three rejections must log this info line once; an expected message that
        // never arrives fails the test.
        for (int i = 0; i < 3; ++i)
            QTest::ignoreMessage(QtInfoMsg, "#hello");
        const Recorder a = call(QStringLiteral("/profile"));
        const Recorder b = call(QStringLiteral("/profile"));
        const Recorder c = call(QStringLiteral("/profile"));
        waitUntilDone();

        // All three requests reach the server: the rejection of one does not stop the others
        // already sent.
        QCOMPARE(m_server.count("GET", QStringLiteral("/api/profile")), 3);
        // While the first dialog is still up, the later rejections do not ask for another.
        QCOMPARE(presenter.shown, 1);
        // A 401 runs neither callback of any of the three requests.
        QCOMPARE(a->calls() + b->calls() + c->calls(), 0);
        // The request layer leaves the token alone; the dialog's OK removes it.
        QCOMPARE(SharedPreferencesUtil::instance().getString(QStringLiteral("token")),
                 QStringLiteral("rejected-token"));

        // Once the dialog has gone, a later rejection shows it again.
        presenter.close();
        // The fourth rejection logs the same line once more.
        QTest::ignoreMessage(QtInfoMsg, "#hello");
        // Only the presenter count matters here, so the Recorder is dropped.
        call(QStringLiteral("/profile"));
        waitUntilDone();
        QCOMPARE(presenter.shown, 2);
    }

    void sendsTheFourHeaders_data()
    {
        QTest::addColumn<QString>("token");
        QTest::addColumn<QByteArray>("authorization");
        // The header is "Bearer " plus the stored token, with nothing added or encoded.
        QTest::newRow("stored token") << QStringLiteral("eyJ0.abc-123") << QByteArray("Bearer eyJ0.abc-123");
        // "Bearer " with nothing after it; the server trims the trailing blank.
        QTest::newRow("no token") << QString() << QByteArray("Bearer");
    }
    // Uses a POST with a body so both the custom headers and the real Content-Type are seen on one
    // request.
    void sendsTheFourHeaders()
    {
        QFETCH(QString, token);
        QFETCH(QByteArray, authorization);
        setToken(token);
        m_server.on("POST", QStringLiteral("/api/logout"), ScriptedAnswer::json("{}"));
        call(QStringLiteral("/logout"), RequestType::post, {}, QByteArray(R"({"device_os":"window"})"));
        waitUntilDone();

        // Exactly one request was made, so first() is the one under test.
        QCOMPARE(m_server.requests().size(), 1);
        const RecordedRequest r = m_server.requests().first();
        QCOMPARE(r.header("Accept"), QByteArray("application/json"));
        // Both the literal "ContentType" header and the standard Content-Type below are sent with
        // the same value.
        QCOMPARE(r.header("ContentType"), QByteArray("application/json"));
        QCOMPARE(r.header("Access-Control-Allow-Origin"), QByteArray("true"));
        QCOMPARE(r.header("Authorization"), authorization);
        QCOMPARE(r.header("Content-Type"), QByteArray("application/json"));
        QCOMPARE(r.body, QByteArray(R"({"device_os":"window"})"));

        // Keeps just the four custom header names in the order received; Content-Type is left out,
        // so where Qt puts it does not matter.
        QList<QByteArray> order;
        for (const auto &h : r.headers) {
            if (QList<QByteArray>{"Accept", "ContentType", "Access-Control-Allow-Origin", "Authorization"}.contains(h.first))
                order << h.first;
        }
        QCOMPARE(order, (QList<QByteArray>{"Accept", "ContentType", "Access-Control-Allow-Origin", "Authorization"}));
    }

    // Proves the encrypted key survives the trip through the query: the server decodes the query
    // and the key still decrypts.
    void requestKeyArrivesUnchanged()
    {
        // CryptoHelper builds s_key from this stored, encrypted server key; without it
        // getEncryptedSKey throws, as the next test shows.
        SharedPreferencesUtil::instance().setValue(QStringLiteral("tlLoginCred"),
                                                   TestKeys::encryptedServerKey("server-key-7"));
        const CryptoHelper crypto(m_config);
        // A key without '+' or '/' would prove little; they are likely in 171 characters.
        QString key;
        // Repeated calls can give different texts, so up to 50 are drawn until one holds both '+'
        // and '/'; the check below fails if none did, and also requires '='.
        for (int i = 0; i < 50 && !(key.contains(QLatin1Char('+')) && key.contains(QLatin1Char('/'))); ++i)
            key = crypto.getEncryptedSKey();
        QVERIFY(key.contains(QLatin1Char('+')) && key.contains(QLatin1Char('/')) && key.contains(QLatin1Char('=')));

        m_server.on("GET", QStringLiteral("/api/v2/movies"), ScriptedAnswer::json(R"({"data":[],"next":false})"));
        // The keyword holds '&', '=', '+', '?' and '#', each of which would change the query's
        // meaning if sent unencoded.
        const QueryMap params{{QStringLiteral("offset"), QStringLiteral("0")},
                              {QStringLiteral("keyword"), QStringLiteral("tom & jerry=1+2?#")},
                              {QStringLiteral("s_key"), key}};
        const Recorder record = call(QStringLiteral("/v2/movies"), RequestType::get, params);
        waitUntilDone();
        QCOMPARE(record->successes, 1);

        const RecordedRequest r = m_server.requests().first();
        // A literal '+' would be read as a space by form decoding, so none may appear in the raw
        // query.
        QVERIFY2(!r.rawQuery.contains('+'), r.rawQuery.constData());
        QCOMPARE(r.query, params); // standard form decoding gives back every byte
        // Base64-decodes the received s_key and decrypts it with the server's private key; it must
        // give the stored key followed by the configured suffix.
        const QByteArray opened = TestKeys::rsaDecrypt(TestKeys::keys().server.privatePem,
                                                       QByteArray::fromBase64(r.queryValue(QStringLiteral("s_key")).toLatin1()));
        QCOMPARE(opened, "server-key-7" + TestKeys::keys().suffix.toUtf8());
    }

    void noStoredServerKeySendsNothing()
    {
        m_server.on("GET", QStringLiteral("/api/profile"), ScriptedAnswer::json("{}"));
        // As every caller does: the key is made while the query is built, before the request.
        const auto sendProfile = [this] {
            // prefs were reset in init(), so no server key is stored and this throws CryptoError
            // before call() is reached.
            const QueryMap params{{QStringLiteral("s_key"), CryptoHelper(m_config).getEncryptedSKey()}};
            call(QStringLiteral("/profile"), RequestType::get, params);
        };
        // The throw happens while the query is built, so no ApiService is created or sent.
        QVERIFY_THROWS_EXCEPTION(CryptoError, sendProfile());
        // Nothing was left on m_nam by the failed attempt.
        QVERIFY(allRequestsDone(m_nam));
        // A request made afterwards is the first the server sees.
        call(QStringLiteral("/profile"));
        waitUntilDone();
        QCOMPARE(m_server.requests().size(), 1);
        // The plain request carries no query at all.
        QVERIFY(m_server.requests().first().query.isEmpty());
    }

    void refusedCertificateFailsWithoutResponse_data()
    {
        // Three rows: a certificate other than the server's, an empty file, and no file at all.
        QTest::addColumn<QString>("pinned"); // what the pinned-certificate file holds
        // The fixture's own TLS identity, which differs from the freshly generated one the
        // stranger uses.
        QTest::newRow("another certificate") << QString::fromLatin1(TestKeys::runTlsIdentity().certificatePem);
        QTest::newRow("empty asset") << QString();
        QTest::newRow("missing asset") << QStringLiteral("<missing>");
    }
    void refusedCertificateFailsWithoutResponse()
    {
        QFETCH(QString, pinned);
        // A server with a certificate of its own, which the system does not trust either.
        FakeApiServer stranger;
        // A new identity for this row only, so nothing else pins it.
        const TestKeys::TlsIdentity identity = TestKeys::generateTls();
        stranger.setCertificate(identity.certificate, identity.key);
        QVERIFY(stranger.listen());
        stranger.on("GET", QStringLiteral("/api/profile"), ScriptedAnswer::json("{}"));

        QTemporaryDir dir;
        // Starts from the stranger's config and then swaps in the row's pinned file.
        AppConfig config = TestKeys::configFor(stranger);
        config.pinnedCertificatePath = dir.filePath(QStringLiteral("pinned.pem"));
        // The "<missing>" marker leaves the file unwritten, so the path names no file.
        if (pinned != QLatin1String("<missing>")) {
            QFile file(config.pinnedCertificatePath);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(pinned.toLatin1());
        }
        // Each refusal must log this warning; the test fails if it is not seen.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("Refused the server certificate")));
        const Recorder record = call(QStringLiteral("/profile"), RequestType::get, {}, {}, &config);
        waitUntilDone();

        QCOMPARE(record->calls(), 1);
        QCOMPARE(record->errors, 1);
        QCOMPARE(record->error().kind, ApiError::Kind::Certificate);
        QVERIFY(!record->error().hasResponse());
        // The server logged no request, so the refusal came before anything was sent.
        QCOMPARE(stranger.requests().size(), 0);
    }

    // Passes only if the pinned file is parsed and compared as a certificate, not byte for byte as
    // text.
    void pinnedCertificateIsComparedAsDer()
    {
        // The same certificate with Windows line endings in the asset is still the pinned one.
        QTemporaryDir dir;
        AppConfig config = m_config;
        config.pinnedCertificatePath = dir.filePath(QStringLiteral("crlf.pem"));
        QFile file(config.pinnedCertificatePath);
        QVERIFY(file.open(QIODevice::WriteOnly));
        // Rewrites every line ending to CRLF, so the file's bytes differ from the server's PEM.
        file.write(m_server.certificate().toPem().replace("\n", "\r\n"));
        file.close();
        // Another port gives a fresh connection, so the check runs again.
        FakeApiServer second;
        QVERIFY(second.listen());
        second.on("GET", QStringLiteral("/api/profile"), ScriptedAnswer::json("{}"));
        // The request goes to the second server; the pinned file still holds m_server's
        // certificate.
        config.apiBaseUrl = second.origin() + QStringLiteral("/api");

        const Recorder record = call(QStringLiteral("/profile"), RequestType::get, {}, {}, &config);
        waitUntilDone();
        QCOMPARE(record->successes, 1);
    }

    void withheldAnswerTimesOut()
    {
        ScriptedAnswer never;
        // The server accepts the request and never answers, so only the transfer time-out can end
        // it.
        never.withhold = true;
        m_server.on("GET", QStringLiteral("/api/banner-2"), never);
        QElapsedTimer clock;
        clock.start();
        // A 400 ms time-out instead of the 30 s default keeps the test short.
        const Recorder record = call(QStringLiteral("/banner-2"), RequestType::get, {}, {}, nullptr,
                                     std::chrono::milliseconds(400));
        // Waits on the callback itself rather than on the service disappearing.
        QTRY_COMPARE_WITH_TIMEOUT(record->calls(), 1, 15000);
        QCOMPARE(record->errors, 1);
        QCOMPARE(record->error().kind, ApiError::Kind::Timeout);
        QVERIFY(!record->error().hasResponse());
        // 350 rather than 400 leaves 50 ms of slack for timer granularity, while still showing the
        // time-out did not fire at once.
        QVERIFY(clock.elapsed() >= 350);
    }

    // Nothing in the application sets a time-out of its own: the catalogue's default is what
    // every request gets. It must be there (Qt's 0 means "wait for ever", and a withheld answer
    // would leave a loading dialog up for good) and be 30 s, not shorter. Read from what is
    // configured and what a request carries, not waited out: a request of the stores' own
    // controller, given a short time-out instead, shows that what the controller holds is what
    // ends a withheld answer.
    void defaultTransferTimeoutIsThirtySeconds()
    {
        AppStores stores(m_config);
        // The stores' network controller starts with 30 000 ms.
        QCOMPARE(stores.network().transferTimeout(), std::chrono::milliseconds(30000));
        QNetworkAccessManager nam;
        ApiRequest plain;
        plain.path = QStringLiteral("/contact-info");
        auto *service = new ApiService(nam, m_config, plain);
        // transferTimeout() on the prepared QNetworkRequest is an int in milliseconds; 30000 here,
        // never Qt's 0.
        QCOMPARE(service->prepareRequest(service->requestUrl(RequestType::get)).transferTimeout(), 30000);
        // apiCall was never made, so the service is deleted by hand.
        delete service;

        ScriptedAnswer never;
        never.withhold = true;
        m_server.on("GET", QStringLiteral("/api/contact-info"), never);
        // Only the controller's value is changed; the request it makes below must pick it up.
        stores.network().setTransferTimeout(std::chrono::milliseconds(300));
        Recorder record;
        QElapsedTimer clock;
        clock.start();
        // The controller takes the query first, then the failure and success callbacks.
        stores.network().getContactInfo({{QStringLiteral("s_key"), QStringLiteral("k")}}, record.failure(),
                                        record.success());
        QTRY_COMPARE_WITH_TIMEOUT(record->calls(), 1, 15000);
        QCOMPARE(record->error().kind, ApiError::Kind::Timeout);
        // 250 against a 300 ms time-out, the same 50 ms slack as above.
        QVERIFY(clock.elapsed() >= 250);
    }

    void shuttingTheManagerDownEndsRequestsQuietly()
    {
        ScriptedAnswer never;
        never.withhold = true;
        m_server.on("GET", QStringLiteral("/api/profile"), never);
        auto nam = std::make_unique<QNetworkAccessManager>();
        Recorder record;
        ApiRequest request;
        request.path = QStringLiteral("/profile");
        // QPointer becomes null when the service is deleted, without the test owning it.
        QPointer<ApiService> service = new ApiService(*nam, m_config, request);
        service->apiCall(record.failure(), record.success(), RequestType::get);
        // Waits until the server has the request, so it is in flight when the manager goes.
        QTRY_COMPARE_WITH_TIMEOUT(m_server.requests().size(), 1, 15000);
        // Destroying the manager deletes its child services with it.
        nam.reset();
        QVERIFY(service.isNull());
        // Gives queued events from the teardown a chance to run before the count is checked.
        QTest::qWait(50); // anything queued by the teardown would run now
        // Neither callback runs for a request ended by teardown.
        QCOMPARE(record->calls(), 0);
    }

    void slowAnswerWithinTheTimeOutSucceeds()
    {
        ScriptedAnswer slow = ScriptedAnswer::json(R"({"data":[]})");
        // A 300 ms delay, well inside the 3000 ms time-out below.
        slow.delayMs = 300;
        m_server.on("GET", QStringLiteral("/api/banner-2"), slow);
        const Recorder record = call(QStringLiteral("/banner-2"), RequestType::get, {}, {}, nullptr,
                                     std::chrono::milliseconds(3000));
        waitUntilDone();
        QCOMPARE(record->successes, 1);
    }

    void redirectsStayOnTheApiOrigin()
    {
        setToken(QStringLiteral("secret-token"));
        FakeApiServer elsewhere; // another origin: same address, other port
        QVERIFY(elsewhere.listen());
        // Answers any path, so a followed redirect would show in its log.
        elsewhere.onPrefix("GET", QStringLiteral("/"), [](const RecordedRequest &) { return ScriptedAnswer::json("{}"); });

        ScriptedAnswer away = ScriptedAnswer::json(R"({"message":"moved"})", 302);
        // Location points at another port, which counts as another origin.
        away.headers.append({"Location", (elsewhere.origin() + QStringLiteral("/api/profile")).toLatin1()});
        m_server.on("GET", QStringLiteral("/api/profile"), away);
        const Recorder crossOrigin = call(QStringLiteral("/profile"));
        waitUntilDone();
        QCOMPARE(crossOrigin->errors, 1);
        QCOMPARE(crossOrigin->successes, 0);
        // The cross-origin redirect is not followed; it ends as an error of kind Redirect.
        QCOMPARE(crossOrigin->error().kind, ApiError::Kind::Redirect);
        // The other origin never saw the request, and so never the token.
        QCOMPARE(elsewhere.requests().size(), 0);

        // A redirect on the same origin is followed.
        ScriptedAnswer here = ScriptedAnswer::json("{}", 302);
        here.headers.append({"Location", (m_server.origin() + QStringLiteral("/api/profile-2")).toLatin1()});
        m_server.on("GET", QStringLiteral("/api/refresh"), here);
        m_server.on("GET", QStringLiteral("/api/profile-2"), ScriptedAnswer::json(R"({"data":2})"));
        const Recorder sameOrigin = call(QStringLiteral("/refresh"));
        waitUntilDone();
        QCOMPARE(sameOrigin->successes, 1);
        QCOMPARE(sameOrigin->response->body, QByteArray(R"({"data":2})"));
        // The last logged request is the followed one to /api/profile-2, and it still carries the
        // token.
        QCOMPARE(m_server.requests().last().header("Authorization"), QByteArray("Bearer secret-token"));
    }

    void errorTextNeverCarriesTheRequestKey_data()
    {
        QTest::addColumn<int>("status");
        QTest::newRow("server error") << 500;
        QTest::newRow("not found") << 404;
        // Status 0 stands for a port with no server, checked with the Network kind in
        // networkFailureHasNoResponse.
        QTest::newRow("no server") << 0;
    }
    void errorTextNeverCarriesTheRequestKey()
    {
        QFETCH(int, status);
        // Error texts are logged and reported; the request key in the address must not go with them.
        const QString key = QStringLiteral("c2VjcmV0LXJlcXVlc3Qta2V5+/=");
        AppConfig config = m_config;
        // The server is destroyed at the end of this block, so its port is closed before the
        // request is made.
        if (status == 0) {
            FakeApiServer gone;
            QVERIFY(gone.listen());
            config.apiBaseUrl = QStringLiteral("https://127.0.0.1:%1/api").arg(gone.port());
        } else {
            m_server.on("GET", QStringLiteral("/api/profile"), ScriptedAnswer::json(R"({"message":"m"})", status));
        }
        QueryMap params;
        params.append({QStringLiteral("s_key"), key});
        const Recorder record = call(QStringLiteral("/profile"), RequestType::get, params, {}, &config);
        waitUntilDone();
        QCOMPARE(record->errors, 1);
        const QString text = record->error().toString();
        // Neither the key's leading text nor the "s_key" name may appear in the error text.
        QVERIFY2(!text.contains(QStringLiteral("c2VjcmV0")), qPrintable(text));
        QVERIFY2(!text.contains(QStringLiteral("s_key")), qPrintable(text));
    }

    void networkFailureHasNoResponse()
    {
        // The server lives only inside the braces: the port was just bound, then closed again.
        quint16 closedPort = 0;
        {
            FakeApiServer gone;
            QVERIFY(gone.listen());
            closedPort = gone.port();
        }
        AppConfig config = m_config;
        config.apiBaseUrl = QStringLiteral("https://127.0.0.1:%1/api").arg(closedPort);
        const Recorder record = call(QStringLiteral("/profile"), RequestType::get, {}, {}, &config);
        waitUntilDone();
        QCOMPARE(record->errors, 1);
        QCOMPARE(record->error().kind, ApiError::Kind::Network);
        QVERIFY(!record->error().hasResponse());
        // No reply was received, so the status code stays 0.
        QCOMPARE(record->error().statusCode, 0);
    }

    // The counts show where each exception went: to the error callback, to the crash reporter, or
    // both.
    void callbackThrowsAreHandled_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<bool>("successThrows");
        QTest::addColumn<bool>("errorThrows");
        QTest::addColumn<int>("errorCalls");
        QTest::addColumn<int>("reported"); // exceptions that reached the crash reporter

        // A throw in the success callback is the request's failure: the error callback gets it.
        QTest::newRow("success throws") << 200 << true << false << 1 << 0;
        // A throw in the error callback given a bare status: the error callback gets it once more.
        QTest::newRow("status error throws") << 204 << false << true << 2 << 1;
        // A throw in the error callback given the client's error escapes: the guard catches it.
        QTest::newRow("client error throws") << 500 << false << true << 1 << 1;
    }
    // The callbacks are written inline rather than through a Recorder, so they can throw.
    void callbackThrowsAreHandled()
    {
        QFETCH(int, status);
        QFETCH(bool, successThrows);
        QFETCH(bool, errorThrows);
        QFETCH(int, errorCalls);
        QFETCH(int, reported);

        // Registers itself as the crash reporter for this test only and unregisters in its
        // destructor.
        CrashReporterSpy reporter;
        m_server.on("GET", QStringLiteral("/api/profile"), ScriptedAnswer::json("{}", status));
        auto errors = std::make_shared<QList<ApiError>>();
        ApiRequest request;
        request.path = QStringLiteral("/profile");
        auto *service = new ApiService(m_nam, m_config, request);
        // Only rows with an exception that reaches the reporter also log this warning.
        if (reported)
            QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("Uncaught error in ApiService")));
        service->apiCall(
            [errors, errorThrows](const ApiError &e) {
                *errors << e;
                if (errorThrows)
                    throw std::runtime_error("error handler broke");
            },
            [successThrows](const ApiResponse &) {
                if (successThrows)
                    throw std::runtime_error("decode failed");
            },
            RequestType::get);
        waitUntilDone();

        QCOMPARE(errors->size(), errorCalls);
        // In these rows the last error is the one made from the thrown exception; it carries the
        // exception's text.
        if (errorCalls == 2 || successThrows) {
            QCOMPARE(errors->last().kind, ApiError::Kind::Callback);
            QVERIFY(errors->last().description.contains(successThrows ? "decode failed" : "error handler broke"));
        }
        // Only the rows whose error callback throws report to the crash reporter.
        QCOMPARE(reporter.exceptions.size(), reported);
    }

    void getBytesUsesTheWholeAddress()
    {
        setToken(QStringLiteral("secret-token"));
        // This route is outside "/api": for getBytes the path is the whole address, with no base
        // URL in front.
        m_server.on("GET", QStringLiteral("/files/logo.bin"), ScriptedAnswer::json(QByteArray("\x00\x01\x02", 3)));
        ApiRequest request;
        request.path = m_server.origin() + QStringLiteral("/files/logo.bin");
        // A query is given but must not be sent: the raw query below is empty.
        request.params = {{QStringLiteral("s_key"), QStringLiteral("unused")}};
        Recorder record;
        (new ApiService(m_nam, m_config, request))->apiCall(record.failure(), record.success(), RequestType::getBytes);
        waitUntilDone();
        QCOMPARE(record->successes, 1);
        QCOMPARE(record->response->body, QByteArray("\x00\x01\x02", 3));
        QCOMPARE(m_server.requests().first().rawQuery, QByteArray());
        // The API's own origin gets the stored token.
        QCOMPARE(m_server.requests().first().header("Authorization"), QByteArray("Bearer secret-token"));

        // Another origin never sees the token.
        FakeApiServer elsewhere;
        QVERIFY(elsewhere.listen());
        elsewhere.on("GET", QStringLiteral("/logo.bin"), ScriptedAnswer::json("x"));
        AppConfig config = m_config;
        // Pins the other server's certificate so the handshake succeeds and the header can be
        // checked.
        config.pinnedCertificatePath = TestKeys::configFor(elsewhere).pinnedCertificatePath;
        request.path = elsewhere.origin() + QStringLiteral("/logo.bin");
        Recorder other;
        (new ApiService(m_nam, config, request))->apiCall(other.failure(), other.success(), RequestType::getBytes);
        waitUntilDone();
        QCOMPARE(other->successes, 1);
        // Only "Bearer", as in the "no token" row above: the token stays off other origins.
        QCOMPARE(elsewhere.requests().first().header("Authorization"), QByteArray("Bearer"));
    }

    void getBytesRefusesOtherSchemes()
    {
        ApiRequest request;
        // Only network schemes are accepted; a file address is refused.
        request.path = QStringLiteral("file:///etc/passwd");
        Recorder record;
        (new ApiService(m_nam, m_config, request))->apiCall(record.failure(), record.success(), RequestType::getBytes);
        // The refusal is never reported from inside apiCall; it arrives on a later turn of the
        // event loop.
        QCOMPARE(record->calls(), 0); // never synchronously
        // QTRY's default wait, about five seconds, is plenty, since nothing goes over the network.
        QTRY_COMPARE(record->errors, 1);
        QCOMPARE(record->error().kind, ApiError::Kind::InvalidRequest);
    }

    void requestTypeText()
    {
        // The text is "RequestType." plus the name; delete_ is printed without its underscore.
        QCOMPARE(toString(RequestType::get), QStringLiteral("RequestType.get"));
        QCOMPARE(toString(RequestType::delete_), QStringLiteral("RequestType.delete"));
        QCOMPARE(toString(RequestType::formFile), QStringLiteral("RequestType.formFile"));
        // getBytes has the fixed integer value 4.
        QCOMPARE(int(RequestType::getBytes), 4);
    }

    void defaultServerResponseEnvelope()
    {
        const auto parse = [](const char *json) {
            return DefaultServerResponse::fromJson(QJsonDocument::fromJson(json).object());
        };
        // "message" is left out of the comparison: a has one and b has none, yet they are equal.
        const DefaultServerResponse a = parse(R"({"data":{"list":[1,{"x":"y"}],"n":2},"message":"ok"})");
        const DefaultServerResponse b = parse(R"({"data":{"n":2,"list":[1,{"x":"y"}]}})");
        // Key order inside "data" does not matter, and equal values hash alike.
        QCOMPARE(a, b);
        QCOMPARE(qHash(a), qHash(b));
        // One changed nested value is enough to make them differ.
        QVERIFY(a != parse(R"({"data":{"n":2,"list":[1,{"x":"z"}]}})"));

        const DefaultServerResponse none = parse(R"({"message":"no data"})");
        // A missing "data" key gives a null value.
        QVERIFY(none.data.isNull());
        // Serialising again writes only "data", here as null; the message is not kept.
        QCOMPARE(none.toJson(), QJsonObject({{QStringLiteral("data"), QJsonValue()}}));
        QCOMPARE(none.toString(), QStringLiteral("DefaultServerResponse(null)"));
        // toString puts the compact JSON of data inside the parentheses, or null.
        QCOMPARE(parse(R"({"data":[1,2]})").toString(), QStringLiteral("DefaultServerResponse([1,2])"));
    }
};

TAVLION_TEST_MAIN(TestApiService)
#include "tst_api_service.moc"
