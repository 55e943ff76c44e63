// A live channel's clear-key links as a member uses them: the real web player, opened from its
// module as the client opens it, in a dialog over the channel page in a real X window, and the
// sample service's own channel from the service running as its own process; what cannot start
// or play says so.

#include "live_channel_fixture.h"

#include "../../tools/sample-service/catalogue_data.h"
#include "own_threads.h"
#include "sample_service_window.h"
#include "platform/drawing_path.h"
#include "screens/live_tv/clear_key_web_player.h" // its code for a stream without progress

#include <QWebEnginePage>
#include <QWebEngineView>

#include <optional>

using namespace channeltest;

namespace {

// What a script in the page gives back (runJavaScript does not wait; the answer is polled).
QVariant evaluate(QWebEngineView *view, const QString &script)
{
    auto answer = std::make_shared<std::optional<QVariant>>();
    view->page()->runJavaScript(script, [answer](const QVariant &value) { *answer = value; });
    if (!QTest::qWaitFor([answer] { return answer->has_value(); }, 10000))
        qWarning("the page did not answer a script within 10 s");
    return answer->value_or(QVariant());
}

double videoTime(QWebEngineView *view)
{
    return evaluate(view, QStringLiteral("document.getElementById('video').currentTime")).toDouble();
}

} // namespace

class TestLiveChannelPageWebPlayer : public QObject, protected ChannelPageFixture
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { generateClip(); }
    void cleanup() { closePage(); }

    // Runs first, before any web view was made in this process: as root without the engine's
    // sandbox switch, the engine would end the process; the dialog says so instead.
    void webViewThatCannotStart()
    {
        if (::geteuid() != 0)
            QSKIP("only root runs the web engine without its sandbox");
        const QByteArray kept = qgetenv("QTWEBENGINE_DISABLE_SANDBOX");
        qunsetenv("QTWEBENGINE_DISABLE_SANDBOX");
        const auto restore = qScopeGuard([kept] { qputenv("QTWEBENGINE_DISABLE_SANDBOX", kept); });
        prepare({1280, 720});
        show(detail({clearKeyLink("/clear-key/nosandbox")}));
        QTRY_VERIFY(active());
        QTRY_COMPARE(focus(), static_cast<QWidget *>(m_page->linkRows().at(0)));
        press(Qt::Key_Return);
        QTRY_VERIFY(dialog());
        QTRY_COMPARE(m_w->navigator()->top()->objectName(), QStringLiteral("errorDialog"));
        QVERIFY(dialog()->messageLabel()->text().startsWith(QStringLiteral("The web view cannot start")));
        QTRY_VERIFY(focus() && m_w->navigator()->top()->isAncestorOf(focus()));
        press(Qt::Key_Escape);
        QTRY_COMPARE(m_w->navigator()->top(), static_cast<QWidget *>(dialog()));
        QVERIFY(dialog()->messageLabel()->isVisible());
        expectOneHighlight(dialog()->backButton());
        press(Qt::Key_Escape);
        QTRY_COMPARE(m_w->navigator()->top(), static_cast<QWidget *>(m_page.data()));
        QCOMPARE(m_w->server().count("GET", "/clear-key/nosandbox.mpd"), 0);
    }
    // A clear-key link opens the web-view dialog with the link's decrypted address, keys,
    // referer and user agent; closing it takes the player and its page server away.
    void clearKeyLinkOpensTheWebPlayer()
    {
        prepare({1280, 720});
        show(detail({clearKeyLink("/clear-key/dialog"), link("S2", "720p", "https://media.example/b.m3u8")}));
        press(Qt::Key_Return);
        QTRY_VERIFY(dialog());
        QCOMPARE(m_w->navigator()->top(), static_cast<QWidget *>(dialog()));
        QPointer<QWidget> player = dialog()->player();
        QCOMPARE(player->metaObject()->className(), "ClearKeyWebPlayer");
        QCOMPARE(player->property("streamUrl").toString(), m_w->server().origin() + "/clear-key/dialog.mpd");
        QCOMPARE(player->property("referer").toString(), QStringLiteral("https://ref.example/live"));
        QCOMPARE(player->property("userAgent").toString(), QStringLiteral("LiveAgent/2"));
        QTRY_VERIFY_WITH_TIMEOUT(player->property("pageUrl").toUrl().isValid(), 20000);
        const QUrl page = player->property("pageUrl").toUrl();
        // The page it serves carries the link's keys.
        QNetworkAccessManager nam;
        std::unique_ptr<QNetworkReply> reply(nam.get(QNetworkRequest(page)));
        QTRY_VERIFY(reply->isFinished());
        const QByteArray html = reply->readAll();
        QVERIFY(html.contains(m_clip->keyIdHex().toLatin1()));
        QVERIFY(html.contains(m_clip->keyHex().toLatin1()));

        QTRY_VERIFY_WITH_TIMEOUT(player->property("playing").toBool(), 120000);
        Screenshot::save(m_w->window(), QStringLiteral("live_channel_web_player"));
        // While the stream plays the page's key control has the focus; the back button does not
        // look focused.
        QTRY_VERIFY(active());
        // One control of the dialog looks focused: the one that has the focus (the back button,
        // or the page's key control inside the player).
        const QList<QWidget *> drawn = drawnFocused(dialog());
        QVERIFY2(drawn.size() <= 1, qPrintable(names(drawn)));
        QCOMPARE(dialog()->backButton()->isHighlighted(), dialog()->backButton()->hasFocus());

        press(Qt::Key_Escape);
        QTRY_COMPARE(m_w->navigator()->top(), static_cast<QWidget *>(m_page.data()));
        QTRY_VERIFY(player.isNull());
        QVERIFY(!ownListeningPorts().contains(quint16(page.port())));
        QTRY_VERIFY(active());
        QTRY_VERIFY(focus() && m_page->isAncestorOf(focus()));
        QCOMPARE(drawnFocused(m_page).size(), 1);
    }

    // The sample service's clear-key channel, the service running as its own process over TLS
    // with the build's development certificate and keys (as scripts/run.sh starts it), opened by
    // the member's keys in a real window again and again: it plays, and its picture moves,
    // every time.
    void sampleServiceChannelPlaysTenTimes()
    {
        SampleServiceProcess service;
        QVERIFY2(service.start(), qPrintable(service.error()));
        SampleServiceWindow w(service, {900, 600});
        const auto activeWindow = [&w] {
            if (QApplication::activeWindow() == w.window())
                return true;
            w.window()->activateWindow();
            return false;
        };
        LiveTvModel model;
        model.id = SampleCatalogue::kClearKeyChannelId;
        model.type = QStringLiteral("tv");
        w.stores().get<LiveTvProvider>().clearLiveTvDetail();
        QPointer<PlayerSelection> page = new PlayerSelection(w.stores(), model);
        w.navigator()->push(page);
        QTRY_VERIFY_WITH_TIMEOUT(!page->isLoading(), 15000);
        QCOMPARE(page->linkRows().at(0)->label(), QStringLiteral("Secure 1, 360p"));
        QCOMPARE(page->linkRows().at(2)->label(), QStringLiteral("720p")); // sent without a server name
        // No profile was loaded in this window: the go-premium notice opens over the page once,
        // and Escape closes it.
        QTRY_VERIFY(w.navigator()->top() != page.data());
        QTRY_VERIFY(activeWindow());
        press(Qt::Key_Escape);
        QTRY_COMPARE(w.navigator()->top(), static_cast<QWidget *>(page.data()));
        for (int round = 1; round <= 10; ++round) {
            const QByteArray where = QByteArray("round ") + QByteArray::number(round);
            QTRY_COMPARE(w.navigator()->top(), static_cast<QWidget *>(page.data()));
            QTRY_VERIFY(activeWindow());
            QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget *>(page->linkRows().at(0)));
            press(Qt::Key_Return);
            QTRY_VERIFY(page->webPlayerDialog());
            LiveWebPlayerDialog *dialog = page->webPlayerDialog();
            QPointer<QWidget> player = dialog->player();
            QTRY_VERIFY2_WITH_TIMEOUT(player->property("playing").toBool() || dialog->messageLabel()->isVisible(),
                                      where.constData(), 60000);
            QVERIFY2(!dialog->messageLabel()->isVisible(),
                     qPrintable(QStringLiteral("round %1: %2").arg(round).arg(dialog->messageLabel()->text())));
            // What the member sees: the clip's picture, and then another one.
            auto *view = player->findChild<QWidget *>(QStringLiteral("webView"));
            QVERIFY(view);
            QTRY_VERIFY2_WITH_TIMEOUT(colourfulShare(view->grab().toImage()) > 0.3, where.constData(), 30000);
            const QImage first = view->grab().toImage();
            QTRY_VERIFY2_WITH_TIMEOUT(view->grab().toImage() != first, where.constData(), 30000);
            if (round == 1)
                Screenshot::save(w.window(), QStringLiteral("live_channel_sample_clear_key"));
            QTRY_VERIFY(activeWindow());
            QTRY_VERIFY(QApplication::focusWidget() && dialog->isAncestorOf(QApplication::focusWidget()));
            press(Qt::Key_Escape);
            QTRY_VERIFY(player.isNull());
        }
        QTRY_VERIFY(activeWindow());
        QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget *>(page->linkRows().at(0)));
        QCOMPARE(livetest::drawnFocused(page), QList<QWidget *>{page->linkRows().at(0)});
    }

    // Without a graphics device the web player composes its pages on the processor. Through
    // Mesa's software GL (its "llvmpipe-N" threads, started with the shared GL context) the whole
    // window would compose again for every frame of the page, on the thread that the engine's
    // browser side shares with the client: on a busy machine the stream's first requests and
    // key set-up then waited there for seconds. While the channel plays those threads take no
    // processor time.
    void drawsWithoutSoftwareGlWhileItPlays()
    {
        if (DrawingPath::hasGraphicsDevice())
            QSKIP("this machine has a graphics device, which the web player draws through");
        prepare({1280, 720});
        show(detail({clearKeyLink("/clear-key/drawing")}));
        QTRY_VERIFY(active());
        QTRY_COMPARE(focus(), static_cast<QWidget *>(m_page->linkRows().at(0)));
        QPointer<QWidget> player;
        QWebEngineView *view = nullptr;
        playFocusedLink(player, view);
        if (QTest::currentTestFailed())
            return;

        const auto mesaTicks = [] {
            qint64 ticks = 0;
            for (const OwnThread &thread : ownThreads(QStringLiteral("llvmpipe")))
                ticks += thread.ticks;
            return ticks;
        };
        const qint64 before = mesaTicks();
        const double from = videoTime(view);
        QTest::qWait(4000);
        const double to = videoTime(view);
        const qint64 after = mesaTicks();
        const qsizetype threads = ownThreads(QStringLiteral("llvmpipe")).size();
        QVERIFY2(to > from + 2, qPrintable(QStringLiteral("the clip went from %1 s to %2 s").arg(from).arg(to)));
        QVERIFY2(!dialog()->messageLabel()->isVisible(), qPrintable(dialog()->messageLabel()->text()));
        QVERIFY2(after == before, qPrintable(QStringLiteral("%1 Mesa threads took %2 ticks while the channel played")
                                                 .arg(threads).arg(after - before)));
        press(Qt::Key_Escape);
        QTRY_COMPARE(m_w->navigator()->top(), static_cast<QWidget *>(m_page.data()));
        QTRY_VERIFY(player.isNull());
        QTRY_VERIFY(active());
        expectOneHighlight(m_page->linkRows().at(0));
    }

    // A playing channel over time: it keeps playing past the 15-s watch; paused by its key (Down
    // from the back button into the player, Space) it waits for the member however long, with no
    // error, and plays again on the same key, on past the watch; a "waiting" moment shows
    // "Loading…" only until the picture moves again. A stream that stalls, paused and played
    // again, is given up on 15 s after play, with the client's own code.
    void channelOverTime_data()
    {
        QTest::addColumn<QString>("what");
        QTest::newRow("plays past 15 s") << QStringLiteral("watch");
        QTest::newRow("paused 20 s, then plays") << QStringLiteral("pause");
        QTest::newRow("waiting while it plays") << QStringLiteral("waiting");
        QTest::newRow("stalls, paused and played again") << QStringLiteral("stall");
    }

    void channelOverTime()
    {
        QFETCH(QString, what);
        if (!m_longClip) {
            // Longer than the tests' other clips and than the player's watch.
            QString error;
            m_longClip = ClearKeyClip::generate(30, &error);
            QVERIFY2(m_longClip, qPrintable(error));
        }
        prepare({900, 600});
        // The stalling stream sends its first segment and then nothing: the page's player asks
        // for the next one from the start, so the library's own time-out (about half a minute of
        // asking again) comes well after the client's watch.
        const bool stalls = what == QLatin1String("stall");
        const ClearKeyClip &clip = stalls ? *m_clip : *m_longClip;
        const QString prefix = stalls ? QStringLiteral("/clear-key/stalls") : QStringLiteral("/clear-key/long");
        installClearKeyClipRoutes(m_w->server(), prefix, clip, stalls ? 1 : -1);
        QJsonObject secure = link(QStringLiteral("Secure 1"), QStringLiteral("360p"),
                                  m_w->server().origin() + prefix + QStringLiteral(".mpd"), QStringLiteral("drm"));
        secure.insert("drm_keys_list", QJsonObject{{clip.keyIdHex(), clip.keyHex()}});
        show(detail({secure}));
        QPointer<QWidget> player;
        QWebEngineView *view = nullptr;
        playFocusedLink(player, view);
        if (QTest::currentTestFailed())
            return;
        const auto time = [view] { return videoTime(view); };
        const auto overlay = [view] { return evaluate(view, QStringLiteral("document.getElementById('status').className")).toString(); };
        QTRY_VERIFY(active());
        QTRY_VERIFY(focus() && dialog()->isAncestorOf(focus()));
        // The member's keys: Down from the back button into the player, whose page pauses and
        // plays on Space.
        const auto intoThePlayer = [&] {
            if (!dialog()->backButton()->hasFocus())
                press(Qt::Key_Up);
            QTRY_VERIFY(dialog()->backButton()->hasFocus());
            expectOneHighlight(dialog()->backButton());
            press(Qt::Key_Down);
            QTRY_VERIFY(focus() && player->isAncestorOf(focus()));
            // The back button no longer looks focused; what does is inside the player.
            QVERIFY(!dialog()->backButton()->isHighlighted());
            const QList<QWidget *> drawn = drawnFocused(dialog());
            QVERIFY2(drawn.size() <= 1 && (drawn.isEmpty() || player->isAncestorOf(drawn.first())), qPrintable(names(drawn)));
        };
        const auto paused = [view] { return evaluate(view, QStringLiteral("document.getElementById('video').paused")).toBool(); };

        if (what == QLatin1String("watch")) {
            QTRY_VERIFY_WITH_TIMEOUT(time() > 18, 60000);
            QVERIFY2(!dialog()->messageLabel()->isVisible(), qPrintable(dialog()->messageLabel()->text()));
            QVERIFY(player->property("playing").toBool());
            const QImage now = view->grab().toImage();
            QTRY_VERIFY_WITH_TIMEOUT(view->grab().toImage() != now, 10000);
        } else if (what == QLatin1String("pause")) {
            // Paused at once, while the rest of the buffer still arrives.
            intoThePlayer();
            press(Qt::Key_Space);
            QTRY_VERIFY_WITH_TIMEOUT(paused(), 10000);
            const double pausedAt = time();
            QTest::qWait(20000);
            QVERIFY2(!dialog()->messageLabel()->isVisible(), qPrintable(dialog()->messageLabel()->text()));
            QCOMPARE(time(), pausedAt);
            Screenshot::save(m_w->window(), QStringLiteral("live_channel_web_player_paused"));
            QTRY_VERIFY(active());
            QTRY_VERIFY(focus() && player->isAncestorOf(focus()));
            QElapsedTimer sincePlay;
            sincePlay.start();
            press(Qt::Key_Space);
            // Played again, it is watched again, and its progress counts: it plays on past the
            // watch's 15 s without a message.
            QTRY_VERIFY_WITH_TIMEOUT((sincePlay.elapsed() >= 18000 && time() > pausedAt + 15)
                                         || dialog()->messageLabel()->isVisible(), 60000);
            QVERIFY2(!dialog()->messageLabel()->isVisible(),
                     qPrintable(QStringLiteral("%1 s after play: %2").arg(sincePlay.elapsed() / 1000.0)
                                    .arg(dialog()->messageLabel()->text())));
            QVERIFY(player->property("playing").toBool());
            // Up leaves the player for the back button.
            press(Qt::Key_Up);
            expectOneHighlight(dialog()->backButton());
        } else if (what == QLatin1String("stall")) {
            // The first segment played out, the page waits for the next one ("Loading…").
            QTRY_VERIFY_WITH_TIMEOUT(time() > 1.5 && overlay().isEmpty(), 30000);
            intoThePlayer();
            press(Qt::Key_Space);
            QTRY_VERIFY_WITH_TIMEOUT(paused(), 10000);
            QVERIFY(!dialog()->messageLabel()->isVisible());
            QElapsedTimer sincePlay;
            sincePlay.start();
            press(Qt::Key_Space);
            QTRY_VERIFY_WITH_TIMEOUT(!paused(), 10000);
            QTRY_VERIFY_WITH_TIMEOUT(dialog()->messageLabel()->isVisible(), 60000);
            const qint64 after = sincePlay.elapsed();
            QCOMPARE(dialog()->messageLabel()->text(), QStringLiteral("This stream cannot be played (error %1).")
                                                           .arg(QLatin1String(ClearKeyWebPlayer::kNoProgressCode)));
            // The watch started again on play (a coarse timer may end up to 5 % early).
            QVERIFY2(after >= ClearKeyWebPlayer::kNoProgressTimeoutMs * 95 / 100, qPrintable(QString::number(after)));
            QTRY_VERIFY(active());
            expectOneHighlight(dialog()->backButton());
        } else {
            QTRY_COMPARE_WITH_TIMEOUT(overlay(), QStringLiteral("hidden"), 10000);
            const double before = time();
            // What the overlay says right after the event (its handlers run within the dispatch).
            const QString said = evaluate(view, QStringLiteral(
                "(function () { document.getElementById('video').dispatchEvent(new Event('waiting'));"
                " var s = document.getElementById('status');"
                " return s.className + '|' + document.getElementById('statusText').textContent; })()")).toString();
            QCOMPARE(said, QStringLiteral("|Loading…"));
            QTRY_COMPARE_WITH_TIMEOUT(overlay(), QStringLiteral("hidden"), 10000);
            QVERIFY(time() > before);
        }
        press(Qt::Key_Escape);
        QTRY_COMPARE(m_w->navigator()->top(), static_cast<QWidget *>(m_page.data()));
        QTRY_VERIFY(player.isNull());
        QTRY_VERIFY(active());
        QTRY_VERIFY(focus() && m_page->isAncestorOf(focus()));
    }

    // The player library's errors keep their codes; a stream that makes no progress for 15 s
    // says so with the client's own.
    void streamThatCannotBePlayed_data()
    {
        QTest::addColumn<bool>("wrongKey");
        QTest::addColumn<int>("servedSegments"); // -1: all; 0: not even the manifest
        QTest::addColumn<QString>("error");      // a pattern
        const QString noProgress = QString::fromLatin1(ClearKeyWebPlayer::kNoProgressCode);
        QTest::newRow("a wrong key") << true << -1 << QStringLiteral("\\d{4}");
        QTest::newRow("no manifest") << false << 0 << noProgress;
        QTest::newRow("stalls after its first segment") << false << 1 << noProgress;
    }

    void streamThatCannotBePlayed()
    {
        QFETCH(bool, wrongKey);
        QFETCH(int, servedSegments);
        QFETCH(QString, error);
        prepare({900, 600});
        QJsonObject secure = clearKeyLink("/clear-key/broken", wrongKey ? QStringLiteral("00112233445566778899aabbccddeeff") : QString());
        if (servedSegments >= 0)
            installClearKeyClipRoutes(m_w->server(), "/clear-key/broken", *m_clip, servedSegments);
        show(detail({secure}));
        if (servedSegments == 0) {
            ScriptedAnswer never;
            never.withhold = true;
            m_w->server().on("GET", "/clear-key/broken.mpd", never);
        }
        press(Qt::Key_Return);
        QTRY_VERIFY(dialog());
        QTRY_VERIFY_WITH_TIMEOUT(dialog()->messageLabel()->isVisible(), 60000);
        const QRegularExpression said(QStringLiteral("^This stream cannot be played \\(error %1\\)\\.$").arg(error));
        QVERIFY2(said.match(dialog()->messageLabel()->text()).hasMatch(), qPrintable(dialog()->messageLabel()->text()));
        QTRY_VERIFY(active());
        expectOneHighlight(dialog()->backButton());
        Screenshot::save(m_w->window(), QStringLiteral("live_channel_web_player_error_%1").arg(QTest::currentDataTag()).replace(u' ', u'_'));
        press(Qt::Key_Return);
        QTRY_COMPARE(m_w->navigator()->top(), static_cast<QWidget *>(m_page.data()));
    }

private:
    // Return on the focused clear-key link: the web player plays it (no message), in `view`.
    void playFocusedLink(QPointer<QWidget> &player, QWebEngineView *&view)
    {
        press(Qt::Key_Return);
        QTRY_VERIFY(dialog());
        player = dialog()->player();
        QTRY_VERIFY_WITH_TIMEOUT(player->property("playing").toBool() || dialog()->messageLabel()->isVisible(), 60000);
        QVERIFY2(!dialog()->messageLabel()->isVisible(), qPrintable(dialog()->messageLabel()->text()));
        view = player->findChild<QWebEngineView *>(QStringLiteral("webView"));
        QVERIFY(view);
    }

    std::optional<ClearKeyClip> m_longClip;
};

CHANNEL_TEST_MAIN(TestLiveChannelPageWebPlayer)
#include "tst_live_channel_page_web_player.moc"
