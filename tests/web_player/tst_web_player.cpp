// The clear-key web player in a real web view, playing a real protected clip from a local
// stream host.
#include "web_player_fixture.h"

#include "clear_key_clip.h"
#include "fake_api_server.h"
#include "screenshot.h"
#include "test_keys.h"
#include "screens/live_tv/player_web_page.h"

#include <QPointer>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QElapsedTimer>
#include <QImage>
#include <QKeyEvent>
#include <QWebEnginePage>

#include <simdjson.h>

#include <optional>

namespace {

// Runs a script in the page and waits for its (non-promise) result.
QVariant pageValue(QWebEnginePage *page, const QString &script, int timeoutMs = 5000)
{
    // Shared ownership keeps the result slot alive for a callback that runs after this function
    // has timed out and returned.
    auto result = std::make_shared<std::optional<QVariant>>();
    page->runJavaScript(script, [result](const QVariant &v) { *result = v; });
    QElapsedTimer timer;
    timer.start();
    // qWait runs the event loop, which is what delivers the callback; polling every 20 ms stops
    // after timeoutMs.
    while (!result->has_value() && timer.elapsed() < timeoutMs)
        QTest::qWait(20);
    return result->value_or(QVariant());
}

double currentTime(ClearKeyWebPlayer *player)
{
    // -1 means the page has no video element yet.
    return pageValue(player->webPage(),
                     QStringLiteral("(function(){var v=document.getElementById('video');return v?v.currentTime:-1;})()"))
        .toDouble();
}

QString playerState(ClearKeyWebPlayer *player)
{
    // Empty until the page script has set window.playerState.
    return pageValue(player->webPage(), QStringLiteral("window.playerState ? window.playerState.state : ''")).toString();
}

// Builds a one-entry {kid: key} map, decoded the same way as a link's "drm_keys_list".
JsonMap keysOf(const QString &kidHex, const QString &keyHex)
{
    const std::string text = QStringLiteral("{\"%1\":\"%2\"}").arg(kidHex, keyHex).toStdString();
    static simdjson::dom::parser parser;
    simdjson::dom::object object;
    if (parser.parse(text).get(object) != simdjson::SUCCESS)
        qFatal("bad keys");
    return JsonMap::fromJson(object);
}

} // namespace

// The clip, its HTTPS host and the pinned certificate files are made once in initTestCase and
// shared by every test; each test adds routes under a new prefix.
class TestWebPlayer : public QObject
{
    Q_OBJECT

    std::optional<ClearKeyClip> m_clip;
    std::unique_ptr<FakeApiServer> m_host; // HTTPS with a certificate made for the run
    // Holds the PEM files for the whole run.
    QTemporaryDir m_dir;
    QString m_pinned;                      // the host's certificate, as the client pins it
    QString m_otherPinned;                 // another certificate

    // Counts streams so each one gets a new path prefix.
    int m_streams = 0;
    QString m_prefix;

    // Every test plays its own copy of the clip, so that late requests of an earlier (already
    // closed) player never count for the next one.
    QString streamUrl()
    {
        // For example, the third call sets "/clear-key/c3" and returns the host's origin +
        // "/clear-key/c3.mpd"; the media then lives at "/clear-key/c3.mp4".
        m_prefix = QStringLiteral("/clear-key/c%1").arg(++m_streams);
        installClearKeyClipRoutes(*m_host, m_prefix, *m_clip);
        return m_host->origin() + m_prefix + QStringLiteral(".mpd");
    }
    QString mediaPath() const { return m_prefix + QStringLiteral(".mp4"); }
    QString manifestPath() const { return m_prefix + QStringLiteral(".mpd"); }
    QList<RecordedRequest> streamRequests() const
    {
        QList<RecordedRequest> out;
        // Matching on the prefix plus "." keeps "/clear-key/c1." from also taking
        // "/clear-key/c10.mpd".
        for (const RecordedRequest &r : m_host->requests()) {
            if (r.path.startsWith(m_prefix + u'.'))
                out << r;
        }
        return out;
    }

private Q_SLOTS:
    void initTestCase()
    {
        QString error;
        m_clip = ClearKeyClip::generate(10, &error);
        QVERIFY2(m_clip, qPrintable(error));
        m_host = std::make_unique<FakeApiServer>(true);
        QVERIFY(m_host->listen());
        m_pinned = m_dir.filePath(QStringLiteral("pinned.pem"));
        m_otherPinned = m_dir.filePath(QStringLiteral("other.pem"));
        QFile pinned(m_pinned);
        QVERIFY(pinned.open(QIODevice::WriteOnly));
        // The host's own certificate, written out so a player can pin it.
        pinned.write(m_host->certificate().toPem());
        QFile other(m_otherPinned);
        QVERIFY(other.open(QIODevice::WriteOnly));
        // A separate, newly made certificate that the host does not present.
        other.write(TestKeys::generateTls().certificatePem);
    }

    void playsTheProtectedClip()
    {
        PlayerWindow w(QSize(960, 600));
        const QString referer = QStringLiteral("https://ref.tavlion.example/live/7");
        const QString userAgent = QStringLiteral("TavlionLive/1.5 (desktop)");
        ClearKeyWebPlayer *player =
            w.open(streamUrl(), keysOf(m_clip->keyIdHex(), m_clip->keyHex()), referer, userAgent, m_pinned);
        // The port is non-zero once the player's page server listens.
        QTRY_VERIFY_WITH_TIMEOUT(player->port() != 0, 20000);
        QTRY_COMPARE(player->webView()->url(), player->pageUrl());
        // Waiting for either progress or an error ends the wait early on failure instead of
        // running out the 120 s; the next line then tells the two apart.
        QTRY_VERIFY_WITH_TIMEOUT(currentTime(player) > 1.0 || playerState(player) == QLatin1String("error"), 120000);
        QCOMPARE(playerState(player), QStringLiteral("playing"));
        QVERIFY(currentTime(player) > 1.0);
        QTRY_VERIFY(player->isPlaying());
        // The page's hidden key control holds the focus inside the view.
        QTRY_VERIFY(w.isActive());
        QTRY_VERIFY(QApplication::focusWidget() && player->isAncestorOf(QApplication::focusWidget()));
        // The page's hidden keyboardInput element must be the active element, so key presses reach
        // the page script.
        QTRY_COMPARE(pageValue(player->webPage(), QStringLiteral("document.activeElement.id")).toString(),
                     QStringLiteral("keyboardInput"));

        // Playback time alone does not show that frames reach the widget, so the grabbed view is
        // also checked with colourfulShare against a 0.3 threshold.
        QTRY_VERIFY_WITH_TIMEOUT(colourfulShare(player->webView()->grab().toImage()) > 0.3, 20000);
        Screenshot::save(w.window.get(), QStringLiteral("web_player_playing"));

        // Every media request must carry the link's referer and user agent and ask for a byte
        // range.
        const QList<RecordedRequest> media = m_host->requests("GET", mediaPath());
        QVERIFY(!media.isEmpty());
        for (const RecordedRequest &r : media) {
            QCOMPARE(r.header("Referer"), referer.toUtf8());
            QCOMPARE(r.header("User-Agent"), userAgent.toUtf8());
            QVERIFY(r.header("Range").startsWith("bytes="));
        }
    }

    void sendsTheLinksHeaders_data()
    {
        QTest::addColumn<QString>("referer");
        QTest::addColumn<QString>("userAgent");
        QTest::addColumn<QByteArray>("sentReferer");   // "<page>": the page's bare origin
        QTest::addColumn<QByteArray>("sentUserAgent");

        QTest::newRow("both given") << QStringLiteral("https://ref.example/") << QStringLiteral("Agent/2")
                                    << QByteArray("https://ref.example/") << QByteArray("Agent/2");
        QTest::newRow("none given: fixed agent, the page origin as referer")
            << QString() << QString() << QByteArray("<page>") << QByteArray(ClearKeyWebPlayer::kDesktopUserAgent);
        // The CR LF inside the referer would start a new header line, so the whole referer is
        // dropped while the user agent is still sent.
        QTest::newRow("a referer that would split the header is not sent")
            << QStringLiteral("https://ref.example/\r\nX-Evil: 1") << QStringLiteral("Agent/3")
            << QByteArray("<page>") << QByteArray("Agent/3");
    }

    void sendsTheLinksHeaders()
    {
        QFETCH(QString, referer);
        QFETCH(QString, userAgent);
        QFETCH(QByteArray, sentReferer);
        QFETCH(QByteArray, sentUserAgent);

        PlayerWindow w;
        ClearKeyWebPlayer *player =
            w.open(streamUrl(), keysOf(m_clip->keyIdHex(), m_clip->keyHex()), referer, userAgent, m_pinned);
        // Waits for the first media GET so there are requests to check.
        QTRY_VERIFY_WITH_TIMEOUT(m_host->count("GET", mediaPath()) > 0, 60000);
        if (sentReferer == "<page>")
            sentReferer = "http://127.0.0.1:" + QByteArray::number(player->port()) + '/';
        // Only this stream's requests are read, so late requests of earlier players are left out.
        const QList<RecordedRequest> requests = streamRequests();
        for (const RecordedRequest &r : requests) {
            // Only GET requests are held to the header rules; requests with other methods are
            // skipped.
            if (r.method != "GET")
                continue;
            QCOMPARE(r.header("User-Agent"), sentUserAgent);
            QCOMPARE(r.header("Referer"), sentReferer);
            QVERIFY(!r.hasHeader("X-Evil"));
        }
    }

    // The stream host's certificate is not one the system trusts: only the pinned one passes.
    void certificates_data()
    {
        QTest::addColumn<QString>("pinned"); // "host", "other" or empty
        QTest::addColumn<bool>("plays");
        QTest::newRow("the host's certificate is pinned") << QStringLiteral("host") << true;
        QTest::newRow("another certificate is pinned") << QStringLiteral("other") << false;
        QTest::newRow("nothing pinned") << QString() << false;
    }

    void certificates()
    {
        QFETCH(QString, pinned);
        QFETCH(bool, plays);
        PlayerWindow w;
        // Maps the row's "host", "other" or empty value to the matching PEM file, or to no file.
        const QString file = pinned == QLatin1String("host") ? m_pinned : pinned == QLatin1String("other") ? m_otherPinned : QString();
        ClearKeyWebPlayer *player = w.open(streamUrl(), keysOf(m_clip->keyIdHex(), m_clip->keyHex()), {}, {}, file);
        QTRY_VERIFY_WITH_TIMEOUT(currentTime(player) > 0.2 || playerState(player) == QLatin1String("error"), 120000);
        QCOMPARE(playerState(player), plays ? QStringLiteral("playing") : QStringLiteral("error"));
        // When the certificate is refused, not even the manifest is fetched: the host records no
        // GET for it.
        if (!plays)
            QCOMPARE(m_host->count("GET", manifestPath()), 0);
    }

    void wrongKeyDoesNotPlay()
    {
        PlayerWindow w;
        ClearKeyWebPlayer *player =
            w.open(streamUrl(), keysOf(m_clip->keyIdHex(), QStringLiteral("00112233445566778899aabbccddeeff")), {}, {}, m_pinned);
        QTRY_COMPARE_WITH_TIMEOUT(playerState(player), QStringLiteral("error"), 120000);
        QVERIFY(currentTime(player) < 0.5);
        // Media was fetched, so the failure comes from the key, not from the download.
        QVERIFY(m_host->count("GET", mediaPath()) > 0);
        Screenshot::save(w.window.get(), QStringLiteral("web_player_wrong_key"));
    }

    // What cannot play is reported once, with the page's code: the player library's error, or
    // the client's own code when the stream makes no progress for 15 s (the manifest never
    // answers; the stream stops after its first segment, once the picture moved).
    void reportsWhatCannotPlay_data()
    {
        QTest::addColumn<bool>("wrongKey");
        QTest::addColumn<int>("servedSegments"); // -1: all; 0: not even the manifest
        QTest::addColumn<QString>("code");       // a pattern
        // Anchored so only the exact no-progress code matches.
        const QString noProgress = QStringLiteral("^%1$").arg(QLatin1String(ClearKeyWebPlayer::kNoProgressCode));
        // Four digits: the numeric error code of the player library.
        QTest::newRow("a wrong key") << true << -1 << QStringLiteral("^\\d{4}$");
        QTest::newRow("no manifest") << false << 0 << noProgress;
        QTest::newRow("stalls after its first segment") << false << 1 << noProgress;
    }

    void reportsWhatCannotPlay()
    {
        QFETCH(bool, wrongKey);
        QFETCH(int, servedSegments);
        QFETCH(QString, code);
        const QString url = streamUrl();
        // Installs the routes again with a segment limit; with -1 the full routes from streamUrl
        // stay as they are.
        if (servedSegments >= 0)
            installClearKeyClipRoutes(*m_host, m_prefix, *m_clip, servedSegments);
        if (servedSegments == 0) {
            // A withheld answer leaves the manifest request open, so the stream never makes
            // progress.
            ScriptedAnswer never;
            never.withhold = true;
            m_host->on("GET", manifestPath(), never);
        }
        PlayerWindow w;
        ClearKeyWebPlayer *player = w.open(
            url, keysOf(m_clip->keyIdHex(), wrongKey ? QStringLiteral("00112233445566778899aabbccddeeff") : m_clip->keyHex()),
            {}, {}, m_pinned);
        QSignalSpy failed(player, &ClearKeyWebPlayer::failed);
        // Exactly one failure is reported, even though the stall or error keeps going.
        QTRY_VERIFY_WITH_TIMEOUT(failed.size() == 1, 120000);
        QVERIFY2(QRegularExpression(code).match(failed.first().first().toString()).hasMatch(),
                 qPrintable(failed.first().first().toString()));
        if (servedSegments > 0) { // it had played, then stopped for good
            QVERIFY(currentTime(player) > 0.5);
            // A single manifest request shows the player did not reload the stream after it
            // stalled.
            QCOMPARE(m_host->count("GET", manifestPath()), 1);
        }
        QVERIFY(!player->isPlaying());
        // A "playing" moment of the video that comes after the failure (a wrong key can let the
        // element start before the library reports the key) neither hides the error nor makes
        // the player playing.
        pageValue(player->webPage(),
                  QStringLiteral("document.getElementById('video').dispatchEvent(new Event('playing')); true"));
        // Gives the page time to react to the fake event before the signal count and state are
        // checked again.
        QTest::qWait(200);
        QCOMPARE(failed.size(), 1);
        QVERIFY(!player->isPlaying());
        if (wrongKey) { // the page's own failure: its message stays up
            QCOMPARE(playerState(player), QStringLiteral("error"));
            QCOMPARE(pageValue(player->webPage(), QStringLiteral("document.getElementById('status').className")).toString(),
                     QStringLiteral("failed"));
        }
    }

    // One player after another on the same stream, in one process: each one plays.
    void playsAgainAndAgain()
    {
        const QString url = streamUrl();
        // Ten players in a row on one stream and one set of routes; each PlayerWindow is destroyed
        // at the end of its round.
        for (int round = 1; round <= 10; ++round) {
            PlayerWindow w;
            ClearKeyWebPlayer *player = w.open(url, keysOf(m_clip->keyIdHex(), m_clip->keyHex()), {}, {}, m_pinned);
            QSignalSpy failed(player, &ClearKeyWebPlayer::failed);
            // The wait ends on playing or on failure, so a failing round stops quickly, and its
            // error text goes into the message.
            QTRY_VERIFY2_WITH_TIMEOUT(player->isPlaying() || !failed.isEmpty(), qPrintable(QString::number(round)), 60000);
            const QString error = failed.isEmpty() ? QString() : failed.first().first().toString();
            QVERIFY2(failed.isEmpty(), qPrintable(QStringLiteral("round %1: error %2").arg(round).arg(error)));
        }
    }

    // Escape (and the remote's Back) pressed inside the web view go back like anywhere else: the
    // page that holds the player closes, and with it the player and its page server.
    void unusedKeysLeaveTheView()
    {
        PlayerWindow w;
        ClearKeyWebPlayer *player = w.open(streamUrl(), keysOf(m_clip->keyIdHex(), m_clip->keyHex()), {}, {}, m_pinned);
        // playerState exists once the page script has run, so the page is loaded and has the focus
        // target.
        QTRY_COMPARE_WITH_TIMEOUT(pageValue(player->webPage(), QStringLiteral("typeof window.playerState")).toString(),
                                  QStringLiteral("object"), 30000);
        QTRY_VERIFY(w.isActive());
        QTRY_VERIFY(QApplication::focusWidget() && player->isAncestorOf(QApplication::focusWidget()));
        // Depth before Escape: closing the player's page must leave exactly one level fewer.
        const int depth = w.navigator->depth();
        // The QPointer becomes null when the player is deleted along with its page.
        QPointer<ClearKeyWebPlayer> guard(player);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        QTRY_COMPARE(w.navigator->depth(), depth - 1);
        QTRY_VERIFY(guard.isNull());
        // The focus ends on the page now on top, or on a widget inside it.
        QTRY_VERIFY((QApplication::focusWidget() && w.navigator->top()->isAncestorOf(QApplication::focusWidget()))
                    || QApplication::focusWidget() == w.navigator->top());
    }

    void staysOnItsPage()
    {
        PlayerWindow w;
        ClearKeyWebPlayer *player = w.open(streamUrl(), keysOf(m_clip->keyIdHex(), m_clip->keyHex()), {}, {}, m_pinned);
        QTRY_VERIFY_WITH_TIMEOUT(player->port() != 0, 20000);
        // The page URL is read once the server runs, to compare with later.
        const QUrl page = player->pageUrl();
        QTRY_COMPARE_WITH_TIMEOUT(pageValue(player->webPage(), QStringLiteral("typeof window.playerState")).toString(),
                                  QStringLiteral("object"), 30000);
        // Both a popup and a page change are tried from inside the page script.
        pageValue(player->webPage(),
                  QStringLiteral("window.open('http://127.0.0.1:9/popup'); location.href = 'http://127.0.0.1:9/elsewhere'; 1"));
        // At least one refused navigation shows the script's attempts were stopped.
        QTRY_VERIFY_WITH_TIMEOUT(player->webPage()->refusedNavigations() >= 1, 10000);
        // A load started from the C++ side must be refused as well, raising the count to two.
        player->webView()->load(QUrl(QStringLiteral("http://127.0.0.1:9/typed")));
        QTRY_VERIFY_WITH_TIMEOUT(player->webPage()->refusedNavigations() >= 2, 10000);
        // Leaves time for any late navigation to land before the URL is compared.
        QTest::qWait(500);
        QCOMPARE(player->webView()->url(), page);
        // playerState still being there shows the page was neither replaced nor reloaded.
        QCOMPARE(pageValue(player->webPage(), QStringLiteral("typeof window.playerState")).toString(),
                 QStringLiteral("object"));
    }
};

TAVLION_WEB_TEST_MAIN(TestWebPlayer)
#include "tst_web_player.moc"
