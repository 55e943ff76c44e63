// The web player's page server: what it answers to whom, and that its port lives exactly as
// long as its player.
#include "web_player_fixture.h"

#include "screens/live_tv/player_page_server.h"
#include "utils/log.h"

#include <QNetworkInterface>
#include <QSignalSpy>

#include <sys/stat.h>
#include <sys/types.h>

namespace {

// The page carries a key map in its script, so no answer other than the page itself may contain
// that script text.
const QByteArray kPage = "<!DOCTYPE html><title>page</title><script>var k = {\"00ff\":\"11ee\"};</script>";

// A function-local static list that the handler fills and the tests read and clear.
QStringList &capturedLines()
{
    static QStringList lines;
    return lines;
}

// The handler that was installed before this one; each message is still passed on to it, so test
// output stays visible.
QtMessageHandler previousHandler = nullptr;

void captureMessages(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    capturedLines() << message;
    if (previousHandler)
        previousHandler(type, context, message);
}

} // namespace

class TestPageServer : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        // Installed once for the whole test case, so every later test's messages are captured as
        // well.
        previousHandler = qInstallMessageHandler(captureMessages);
    }

    void answers_data()
    {
        QTest::addColumn<QByteArray>("method");
        QTest::addColumn<QByteArray>("path");   // "<token>" stands for the server's token
        QTest::addColumn<QByteArray>("host");   // "<own>" for 127.0.0.1:<port>; null for none
        QTest::addColumn<int>("status");

        // Only the exact token path to the page file gets 200, for GET or HEAD. Any other path
        // gets 404, and a Host other than the own numeric address and port gets 403. Methods other
        // than GET and HEAD get 405, even at a path that would otherwise give 404.
        const QByteArray own = "<own>";
        const QByteArray page = "/<token>/modified_drm_player.html";
        QTest::newRow("the page") << QByteArray("GET") << page << own << 200;
        QTest::newRow("the page, HEAD") << QByteArray("HEAD") << page << own << 200;
        QTest::newRow("root") << QByteArray("GET") << QByteArray("/") << own << 404;
        QTest::newRow("bare page path") << QByteArray("GET") << QByteArray("/modified_drm_player.html") << own << 404;
        QTest::newRow("wrong token") << QByteArray("GET") << QByteArray("/0123456789abcdef0123456789abcdef/modified_drm_player.html") << own << 404;
        QTest::newRow("token alone") << QByteArray("GET") << QByteArray("/<token>/") << own << 404;
        QTest::newRow("other file beside the page") << QByteArray("GET") << QByteArray("/<token>/drm_player.html") << own << 404;
        QTest::newRow("favicon") << QByteArray("GET") << QByteArray("/favicon.ico") << own << 404;
        QTest::newRow("page with a suffix") << QByteArray("GET") << QByteArray("/<token>/modified_drm_player.html/x") << own << 404;
        QTest::newRow("foreign host") << QByteArray("GET") << page << QByteArray("attacker.example") << 403;
        QTest::newRow("foreign host on the port") << QByteArray("GET") << page << QByteArray("attacker.example:<port>") << 403;
        QTest::newRow("localhost name") << QByteArray("GET") << page << QByteArray("localhost:<port>") << 403;
        QTest::newRow("no host") << QByteArray("GET") << page << QByteArray() << 403;
        QTest::newRow("POST") << QByteArray("POST") << page << own << 405;
        QTest::newRow("PUT") << QByteArray("PUT") << page << own << 405;
        QTest::newRow("OPTIONS") << QByteArray("OPTIONS") << page << own << 405;
        QTest::newRow("DELETE elsewhere") << QByteArray("DELETE") << QByteArray("/") << own << 405;
    }

    void answers()
    {
        QFETCH(QByteArray, method);
        QFETCH(QByteArray, path);
        QFETCH(QByteArray, host);
        QFETCH(int, status);

        PlayerPageServer server(kPage);
        QVERIFY2(server.start(), qPrintable(server.errorString()));
        const QByteArray port = QByteArray::number(server.port());
        // The token is the first path segment of the page URL.
        const QByteArray token = server.pageUrl().path().section(u'/', 1, 1).toLatin1();
        QCOMPARE(token.size(), 32); // 128 bits in hex
        path.replace("<token>", token);
        if (host == "<own>")
            host = "127.0.0.1:" + port;
        // Rows may also place <port> inside a foreign Host value.
        host.replace("<port>", port);

        RawExchange exchange;
        exchange.start(QHostAddress::LocalHost, server.port(), requestText(method, path, host));
        QTRY_VERIFY_WITH_TIMEOUT(exchange.complete || exchange.failed, 10000);
        QVERIFY(!exchange.failed);
        QCOMPARE(exchange.status, status);
        // Every answer, errors included, carries the same CORS headers naming the server's own
        // origin.
        QCOMPARE(exchange.header("Access-Control-Allow-Origin"), "http://127.0.0.1:" + port);
        QCOMPARE(exchange.header("Access-Control-Allow-Methods"), QByteArray("GET, POST, OPTIONS"));
        QCOMPARE(exchange.header("Access-Control-Allow-Headers"), QByteArray("Origin, Content-Type, X-Requested-With"));
        if (status == 200) {
            QVERIFY(exchange.header("Content-Type").startsWith("text/html"));
            // Content-Length gives the page's size for HEAD too, while the HEAD body stays empty.
            QCOMPARE(exchange.header("Content-Length").toInt(), kPage.size());
            QCOMPARE(exchange.body, method == "HEAD" ? QByteArray() : kPage);
        } else {
            // Error answers must not include the page's script.
            QVERIFY(!exchange.body.contains("var k"));
        }
    }

    void logLinesHideTheTokenAndThePage()
    {
        // Earlier tests leave captured lines behind; clearing them limits the check to this
        // request.
        capturedLines().clear();
        PlayerPageServer server(kPage);
        QVERIFY(server.start());
        const QString token = server.pageUrl().path().section(u'/', 1, 1);
        RawExchange exchange;
        exchange.start(QHostAddress::LocalHost, server.port(),
                       requestText("GET", server.pageUrl().path().toLatin1(), "127.0.0.1:" + QByteArray::number(server.port())));
        QTRY_VERIFY_WITH_TIMEOUT(exchange.complete || exchange.failed, 10000);
        QCOMPARE(exchange.status, 200);
        const QString log = capturedLines().join(u'\n');
        // The logged path shows an ellipsis where the token would be. Neither the token nor the
        // key map's value may appear anywhere in the log.
        QVERIFY2(log.contains(QStringLiteral("/…/modified_drm_player.html")), qPrintable(log));
        QVERIFY(!log.contains(token));
        QVERIFY(!log.contains(QStringLiteral("11ee")));
    }

    void notReachableOnOtherAddresses()
    {
        PlayerPageServer server(kPage);
        QVERIFY(server.start());
        // Takes the first IPv4 address that is not loopback. A connection to the server's port on
        // it must be refused, since the server listens only on the loopback address.
        QHostAddress outside;
        for (const QHostAddress &a : QNetworkInterface::allAddresses()) {
            if (!a.isLoopback() && a.protocol() == QAbstractSocket::IPv4Protocol) {
                outside = a;
                break;
            }
        }
        if (outside.isNull())
            QSKIP("this machine has no address besides the loopback one");
        RawExchange exchange;
        // The Host value does not matter here, because the connection itself must fail.
        exchange.start(outside, server.port(), requestText("GET", server.pageUrl().path().toLatin1(), "x"));
        QTRY_VERIFY_WITH_TIMEOUT(exchange.complete || exchange.failed, 10000);
        QVERIFY(exchange.failed);
        QCOMPARE(exchange.socket.error(), QAbstractSocket::ConnectionRefusedError);
    }

    void everyServerHasItsOwnPortAndToken()
    {
        PlayerPageServer a(kPage);
        PlayerPageServer b(kPage);
        QVERIFY(a.start());
        QVERIFY(b.start());
        // A port of 0 would mean the server is not listening. Two servers running side by side
        // must differ in both port and token.
        QVERIFY(a.port() != 0 && b.port() != 0);
        QVERIFY(a.port() != b.port());
        QVERIFY(a.pageUrl().path() != b.pageUrl().path());
        QCOMPARE(a.pageUrl().host(), QStringLiteral("127.0.0.1"));
    }

    // Players through their whole life, as the live channel page opens and closes them.
    void playersOpenAndCloseTheirOwnPorts()
    {
        PlayerWindow w;
        // The ports listening before any player opens are the baseline that the end of the test
        // must return to.
        const QList<quint16> before = ownListeningPorts();
        ClearKeyWebPlayer *first = w.open(QStringLiteral("http://127.0.0.1:9/clip.mpd"));
        ClearKeyWebPlayer *second = w.open(QStringLiteral("http://127.0.0.1:9/clip.mpd"));
        // The page servers start asynchronously, so the test polls until both players report a
        // port.
        QTRY_VERIFY_WITH_TIMEOUT(first->port() != 0 && second->port() != 0, 20000);
        QVERIFY(first->port() != second->port());
        QVERIFY(first->pageUrl().path() != second->pageUrl().path());
        QVERIFY(ownListeningPorts().contains(first->port()));
        QVERIFY(ownListeningPorts().contains(second->port()));
        QVERIFY(!w.errorDialog());
        // The player's page holds the focus, not the window or nothing.
        QTRY_VERIFY(w.isActive());
        QTRY_VERIFY2(QApplication::focusWidget() && second->isAncestorOf(QApplication::focusWidget()),
                     qPrintable(QDebug::toString(QApplication::focusWidget())));

        // The port is saved before the pop, because the player is destroyed afterwards.
        const quint16 secondPort = second->port();
        // maybePop closes the top player, the second one. Its port must stop listening, and a new
        // connection to it must fail.
        QVERIFY(w.navigator->maybePop());
        QTRY_VERIFY(!ownListeningPorts().contains(secondPort));
        RawExchange refused;
        refused.start(QHostAddress::LocalHost, secondPort, requestText("GET", "/", "x"));
        QTRY_VERIFY_WITH_TIMEOUT(refused.failed || refused.complete, 10000);
        QVERIFY(refused.failed);

        // Opened again right after: a fresh port and token again.
        ClearKeyWebPlayer *third = w.open(QStringLiteral("http://127.0.0.1:9/clip.mpd"));
        QTRY_VERIFY_WITH_TIMEOUT(third->port() != 0, 20000);
        // The third player's URL must differ from that of the first player, which is still open.
        QVERIFY(third->pageUrl() != first->pageUrl());
        QVERIFY(w.navigator->maybePop());
        QVERIFY(w.navigator->maybePop());
        // Popping the third and then the first player brings the listening ports back to the
        // baseline.
        QTRY_COMPARE(ownListeningPorts(), before);
        QVERIFY(!w.errorDialog());
    }

    // A player closed while its template is still being read: the read ends later, and then
    // no server may start and no dialog may show.
    void destroyedDuringPreparation()
    {
        // The template asset is made a named pipe, so reading it blocks until something writes to
        // it, which holds the player in preparation.
        QTemporaryDir assets;
        const QString fifo = assets.filePath(QString::fromLatin1(ClearKeyWebPlayer::kTemplateAsset));
        QCOMPARE(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
        // The assets variable is pointed at the folder with the pipe and unset again after the
        // read has ended.
        qputenv("TAVLION_ASSETS", assets.path().toLocal8Bit());
        PlayerWindow w;
        const QList<quint16> before = ownListeningPorts();
        QPointer<ClearKeyWebPlayer> player = w.open(QStringLiteral("http://127.0.0.1:9/clip.mpd"));
        // The spy outlives the player, and its count must still be 0 at the end.
        QSignalSpy serving(player.data(), &ClearKeyWebPlayer::serving);
        QTest::qWait(300); // the reader now waits on the pipe
        // After 300 ms the port is still 0, because the read is blocked.
        QCOMPARE(player->port(), quint16(0));
        QVERIFY(w.navigator->maybePop());
        // The player is destroyed while its read is still waiting on the pipe.
        QTRY_VERIFY(!player);

        // Let the read finish: whatever the player would have done next must not happen.
        QFile writer(fifo);
        // Opening the write end and writing a small template with a VIDEO_URL placeholder lets the
        // blocked read finish.
        QVERIFY(writer.open(QIODevice::WriteOnly));
        writer.write("<html>{{VIDEO_URL}}</html>");
        writer.close();
        // A second is allowed for any late work to run before the checks.
        QTest::qWait(1000);
        qunsetenv("TAVLION_ASSETS");
        QCOMPARE(serving.count(), 0);
        QCOMPARE(ownListeningPorts(), before);
        QVERIFY(!w.errorDialog());
        // The home page must be back on top and hold the focus.
        QCOMPARE(w.navigator->top()->objectName(), QStringLiteral("home"));
        QTRY_VERIFY(w.isActive());
        QTRY_COMPARE(QApplication::focusWidget(), w.navigator->top());
    }
};

TAVLION_WEB_TEST_MAIN(TestPageServer)
#include "tst_page_server.moc"
