/*
 * Tests the fake API server that the other tests script. Routes are registered per method and path
 * with a scripted answer, requests that reach the server are logged with their query, headers and
 * body, and unrouted paths get 404. One server listens for the whole run, and init clears its
 * routes and log so each test sees only its own traffic. Requests go through request(), which
 * trusts the server's certificate, and waitFor spins the event loop until a reply is done.
 */
#include "test_main.h"

#include "fake_api_server.h"
#include "test_keys.h"

#include <QHttpMultiPart>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QSslConfiguration>
#include <QUrlQuery>
#include <QtTest>

// The fake API is a real TLS server: these tests talk to it over Qt's network stack.
class TestFakeApiServer : public QObject
{
    Q_OBJECT

    QNetworkAccessManager m_nam;
    // Shared by all tests; it starts listening once in initTestCase and goes away with the test
    // object.
    FakeApiServer m_server;

    QNetworkRequest request(const QString &pathAndQuery)
    {
        QNetworkRequest r(QUrl(m_server.origin() + pathAndQuery));
        QSslConfiguration conf = QSslConfiguration::defaultConfiguration();
        // setCaCertificates replaces the trusted roots with just the server's own certificate, so
        // the handshake passes; without it the handshake fails, as
        // untrustedClientsFailTheHandshake shows.
        conf.setCaCertificates({m_server.certificate()});
        r.setSslConfiguration(conf);
        return r;
    }

    static void waitFor(QNetworkReply *reply, int timeoutMs = 10000)
    {
        // Polls while processing events, which is what lets the reply make progress; the 10 second
        // default suits small answers.
        QTRY_VERIFY_WITH_TIMEOUT(reply->isFinished(), timeoutMs);
    }

private Q_SLOTS:
    void initTestCase() { QVERIFY(m_server.listen()); }
    void init()
    {
        m_server.clearRoutes();
        m_server.clearLog();
    }

    void answersAndLogsAGetOverTls()
    {
        m_server.on("GET", QStringLiteral("/api/v2/movies"), ScriptedAnswer::json(R"({"data":[1,2]})"));
        // The query mixes percent escapes and a plus sign so the log's decoding can be checked
        // below.
        QNetworkRequest r = request(QStringLiteral("/api/v2/movies?offset=0&s_key=a%2Bb%2Fc%3D%3D&name=two+words"));
        r.setRawHeader("Authorization", "Bearer tok");
        QScopedPointer<QNetworkReply> reply(m_nam.get(r));
        waitFor(reply.get());
        QCOMPARE(reply->error(), QNetworkReply::NoError);
        QCOMPARE(reply->readAll(), QByteArray(R"({"data":[1,2]})"));

        QCOMPARE(m_server.requests().size(), 1);
        const RecordedRequest logged = m_server.requests().first();
        QCOMPARE(logged.method, QByteArray("GET"));
        QCOMPARE(logged.path, QStringLiteral("/api/v2/movies"));
        // Keys keep the order they were sent in, and values come back decoded: %2B, %2F and %3D
        // are restored, and + reads as a space.
        QCOMPARE(logged.queryKeys(), (QStringList{QStringLiteral("offset"), QStringLiteral("s_key"), QStringLiteral("name")}));
        QCOMPARE(logged.queryValue(QStringLiteral("s_key")), QStringLiteral("a+b/c=="));
        QCOMPARE(logged.queryValue(QStringLiteral("name")), QStringLiteral("two words"));
        // The header is looked up in lower case although it was sent as Authorization, so the
        // lookup ignores case.
        QCOMPARE(logged.header("authorization"), QByteArray("Bearer tok"));
    }

    void logsJsonAndMultipartBodies()
    {
        m_server.on("POST", QStringLiteral("/api/login"), ScriptedAnswer::json("{}", 201));
        QNetworkRequest r = request(QStringLiteral("/api/login"));
        r.setHeader(QNetworkRequest::ContentTypeHeader, QStringLiteral("application/json"));
        QScopedPointer<QNetworkReply> json(m_nam.post(r, R"({"email":"a@b.c"})"));
        waitFor(json.get());
        QCOMPARE(json->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(), 201);
        // last() is the login request just sent, because init emptied the log for this test.
        QCOMPARE(m_server.requests().last().body, QByteArray(R"({"email":"a@b.c"})"));

        m_server.on("POST", QStringLiteral("/api/upload"), ScriptedAnswer::json("{}"));
        auto *multi = new QHttpMultiPart(QHttpMultiPart::FormDataType);
        QHttpPart text;
        text.setHeader(QNetworkRequest::ContentDispositionHeader, QStringLiteral("form-data; name=\"package_id\""));
        text.setBody("3");
        QHttpPart file;
        file.setHeader(QNetworkRequest::ContentDispositionHeader,
                       QStringLiteral("form-data; name=\"image\"; filename=\"shot.png\""));
        file.setHeader(QNetworkRequest::ContentTypeHeader, QStringLiteral("image/png"));
        // The length is passed explicitly so exactly these 12 bytes, control and high bytes
        // included, go out as the file body.
        file.setBody(QByteArray("\x89PNG\r\n\x1a\nrest", 12));
        multi->append(text);
        multi->append(file);
        QScopedPointer<QNetworkReply> upload(m_nam.post(request(QStringLiteral("/api/upload")), multi));
        // Making the reply the multipart's parent frees the multipart with the reply when the
        // scoped pointer releases it.
        multi->setParent(upload.get());
        waitFor(upload.get());
        const auto parts = m_server.requests().last().parts;
        QCOMPARE(parts.size(), 2);
        // The server splits the form body into parts in send order, keeping each part's name, file
        // name, content type and raw data.
        QCOMPARE(parts[0].name, QByteArray("package_id"));
        QCOMPARE(parts[0].data, QByteArray("3"));
        QCOMPARE(parts[1].name, QByteArray("image"));
        QCOMPARE(parts[1].fileName, QByteArray("shot.png"));
        QCOMPARE(parts[1].contentType, QByteArray("image/png"));
        QCOMPARE(parts[1].data, QByteArray("\x89PNG\r\n\x1a\nrest", 12));
    }

    void unknownRoutesAnswer404AndStatusesPassThrough_data()
    {
        QTest::addColumn<int>("status");
        QTest::newRow("204") << 204;
        QTest::newRow("401") << 401;
        QTest::newRow("500") << 500;
    }
    void unknownRoutesAnswer404AndStatusesPassThrough()
    {
        QFETCH(int, status);
        // The route is registered anew for each row, since init clears routes; the scripted
        // status, even an error, reaches the client unchanged.
        m_server.on("GET", QStringLiteral("/s"), ScriptedAnswer::json(R"({"message":"m"})", status));
        QScopedPointer<QNetworkReply> reply(m_nam.get(request(QStringLiteral("/s"))));
        waitFor(reply.get());
        QCOMPARE(reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(), status);
        QScopedPointer<QNetworkReply> missing(m_nam.get(request(QStringLiteral("/nothing"))));
        waitFor(missing.get());
        // No route exists for /nothing, so the server answers 404 by itself.
        QCOMPARE(missing->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(), 404);
    }

    // A media-sized body goes out a piece at a time: it must arrive whole and in order, and the
    // connection must carry the next answer after it.
    void largeAnswerArrivesWholeThenTheNext()
    {
        QByteArray big(9 * 1024 * 1024 + 123, Qt::Uninitialized);
        // The byte depends on both the position and the position divided by 4093, so a lost,
        // doubled or swapped chunk changes the bytes and fails the comparison.
        for (qsizetype i = 0; i < big.size(); ++i)
            big[i] = char((i * 7 + i / 4093) & 0xFF);
        m_server.on("GET", QStringLiteral("/media/big.mp4"), ScriptedAnswer{200, big, "video/mp4"});
        m_server.on("GET", QStringLiteral("/api/after"), ScriptedAnswer::json(R"({"ok":1})"));
        // Two rounds: the second checks that the connection reused after a large answer and a
        // small one still delivers the media in full.
        for (int round = 0; round < 2; ++round) {
            QScopedPointer<QNetworkReply> media(m_nam.get(request(QStringLiteral("/media/big.mp4"))));
            waitFor(media.get(), 30000);
            QCOMPARE(media->error(), QNetworkReply::NoError);
            const QByteArray received = media->readAll();
            QCOMPARE(received.size(), big.size());
            QVERIFY(received == big);
            QScopedPointer<QNetworkReply> after(m_nam.get(request(QStringLiteral("/api/after"))));
            waitFor(after.get());
            QCOMPARE(after->readAll(), QByteArray(R"({"ok":1})"));
        }
    }

    void delaysAndWithholdsAnswers()
    {
        ScriptedAnswer slow = ScriptedAnswer::json("{}");
        slow.delayMs = 300;
        m_server.on("GET", QStringLiteral("/slow"), slow);
        ScriptedAnswer never;
        never.withhold = true;
        m_server.on("GET", QStringLiteral("/never"), never);

        QElapsedTimer t;
        t.start();
        QScopedPointer<QNetworkReply> reply(m_nam.get(request(QStringLiteral("/slow"))));
        waitFor(reply.get());
        // The reply must have waited at least the 300 ms delay; 280 leaves room for timer
        // rounding.
        QVERIFY(t.elapsed() >= 280);

        QNetworkRequest r = request(QStringLiteral("/never"));
        // The server withholds the answer, so only this transfer timeout ends the request.
        r.setTransferTimeout(400);
        QScopedPointer<QNetworkReply> withheld(m_nam.get(r));
        waitFor(withheld.get());
        QCOMPARE(withheld->error(), QNetworkReply::OperationCanceledError);
        // The withheld request is still logged once, even though it was never answered.
        QCOMPARE(m_server.count("GET", QStringLiteral("/never")), 1);
    }

    void untrustedClientsFailTheHandshake()
    {
        // Without the run's certificate as a trusted root, system validation must refuse it.
        // A manager of its own: connections of the other tests are cached with their trust.
        QNetworkAccessManager fresh;
        QNetworkRequest r(QUrl(m_server.origin() + QStringLiteral("/x")));
        QScopedPointer<QNetworkReply> reply(fresh.get(r));
        waitFor(reply.get());
        QCOMPARE(reply->error(), QNetworkReply::SslHandshakeFailedError);
        // The handshake failed before any request reached the server, so the log stays empty.
        QCOMPARE(m_server.requests().size(), 0);
    }

    void keyMaterialWorksBothWays()
    {
        const auto &k = TestKeys::keys();
        const QByteArray cipher = TestKeys::rsaEncrypt(k.server.publicPem, "server-key" + k.suffix.toUtf8());
        // An RSA ciphertext is as long as the modulus, so 128 bytes means a 1024-bit key.
        QCOMPARE(cipher.size(), 128);
        QCOMPARE(TestKeys::rsaDecrypt(k.server.privatePem, cipher), QByteArray("server-key") + k.suffix.toUtf8());
        QCOMPARE(k.suffix.size(), 6);
        QCOMPARE(k.aesIv.size(), 16);
        QCOMPARE(QByteArray::fromBase64(k.aesKey.toLatin1()).size(), 32);
        // This only checks that AES encryption yields output with the 16-byte IV and the base64
        // key that decodes to 32 bytes.
        QVERIFY(!TestKeys::aesEncrypt(k.aesKey, k.aesIv, "x").isEmpty());
    }
};

TAVLION_TEST_MAIN(TestFakeApiServer)
#include "tst_fake_api_server.moc"
