// The libmpv player against real clips on a local HTTPS server: what reaches the server, what
// is refused before it, certificate checks, and the state the player reports.
#include "test_main.h"

#include "player_fixture.h"
#include "player/mpv_library.h"

#include <QElapsedTimer>
#include <QSignalSpy>
#include <QtTest>

#include <mpv/client.h>

using Headers = MpvPlayer::Headers;
Q_DECLARE_METATYPE(MpvPlayer::Headers)

namespace {

RecordedRequest firstMediaRequest(const MediaServer &media)
{
    for (const auto &r : media.server.requests()) {
        if (r.path.startsWith(QLatin1String("/media/")))
            return r;
    }
    return {};
}

// The audio output a player opened for its clip's sound, once it plays; empty when none.
QByteArray audioOutputOf(MpvPlayer &player, const QString &url)
{
    if (!player.open(url) || !QTest::qWaitFor([&] { return player.playing(); }, kPlayerWait))
        return "not playing";
    char *output = mpv_get_property_string(player.handle(), "current-ao");
    const QByteArray name(output ? output : "");
    mpv_free(output);
    return name;
}

} // namespace

class TestMpvPlayer : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void headersReachTheServer_data()
    {
        QTest::addColumn<Headers>("headers");
        // Expected values at the server; a null text means the header must not be there.
        QTest::addColumn<QString>("referer");
        QTest::addColumn<QString>("userAgent");

        QTest::newRow("none") << Headers{} << QString() << QString();
        QTest::newRow("empty referer with a user agent")
            << Headers{{QStringLiteral("Referer"), QString()}, {QStringLiteral("User-Agent"), QStringLiteral("Tavlion/1.5")}}
            << QStringLiteral("") << QStringLiteral("Tavlion/1.5");
        QTest::newRow("referer only") << Headers{{QStringLiteral("Referer"), QStringLiteral("https://live.example/")}}
                                      << QStringLiteral("https://live.example/") << QString();
        QTest::newRow("values with commas")
            << Headers{{QStringLiteral("Referer"), QStringLiteral("https://live.example/a,b?c=1,2")},
                       {QStringLiteral("User-Agent"), QStringLiteral("Mozilla/5.0 (X11, Linux x86_64), Tavlion")}}
            << QStringLiteral("https://live.example/a,b?c=1,2") << QStringLiteral("Mozilla/5.0 (X11, Linux x86_64), Tavlion");
    }

    void headersReachTheServer()
    {
        QFETCH(Headers, headers);
        QFETCH(QString, referer);
        QFETCH(QString, userAgent);

        MediaServer media;
        MpvPlayer player(media.headless());
        QVERIFY(player.isValid());
        QVERIFY(player.open(media.url(QStringLiteral("short")), headers));
        QTRY_VERIFY_WITH_TIMEOUT(media.mediaRequests() > 0, kPlayerWait);

        const RecordedRequest request = firstMediaRequest(media);
        if (referer.isNull()) {
            QVERIFY(!request.hasHeader("Referer"));
        } else {
            QVERIFY(request.hasHeader("Referer"));
            QCOMPARE(QString::fromUtf8(request.header("Referer")), referer);
        }
        if (userAgent.isNull())
            QVERIFY(!request.header("User-Agent").contains("Tavlion"));
        else
            QCOMPARE(QString::fromUtf8(request.header("User-Agent")), userAgent);
        // One header of each, whatever the player adds itself.
        int userAgents = 0;
        for (const auto &h : request.headers)
            userAgents += h.first.compare("User-Agent", Qt::CaseInsensitive) == 0 ? 1 : 0;
        QCOMPARE(userAgents, 1);
    }

    // A header whose value would start a header of its own is not sent; the others are.
    void headerWithALineBreakIsDropped()
    {
        MediaServer media;
        MpvPlayer player(media.headless());
        QVERIFY(player.open(media.url(QStringLiteral("short")),
                            {{QStringLiteral("Referer"), QStringLiteral("https://a.example/\r\nX-Injected: 1")},
                             {QStringLiteral("User-Agent"), QStringLiteral("Tavlion/1.5")}}));
        QTRY_VERIFY_WITH_TIMEOUT(media.mediaRequests() > 0, kPlayerWait);
        const RecordedRequest request = firstMediaRequest(media);
        QVERIFY(!request.hasHeader("X-Injected"));
        QVERIFY(!request.hasHeader("Referer"));
        QCOMPARE(request.header("User-Agent"), QByteArray("Tavlion/1.5"));
    }

    void refusedAddresses_data()
    {
        QTest::addColumn<QString>("address");
        QTest::newRow("file") << QStringLiteral("file:///etc/hostname");
        QTest::newRow("edl") << QStringLiteral("edl://%1/media/short.mp4");
        QTest::newRow("av") << QStringLiteral("av://lavfi:testsrc");
        QTest::newRow("relative") << QStringLiteral("media/short.mp4");
        QTest::newRow("no host") << QStringLiteral("https:///media/short.mp4");
        QTest::newRow("empty") << QString();
    }

    void refusedAddresses()
    {
        QFETCH(QString, address);
        MediaServer media;
        if (address.contains(QLatin1String("%1")))
            address = address.arg(media.server.origin());
        MpvPlayer player(media.headless());
        QSignalSpy buffering(&player, &MpvPlayer::bufferingChanged);
        QVERIFY(!player.open(address));
        // Nothing was loaded: a real stream opened after it still plays, and nothing else did.
        QVERIFY(player.open(media.url(QStringLiteral("short"))));
        QTRY_VERIFY_WITH_TIMEOUT(player.playing(), kPlayerWait);
        QCOMPARE(media.mediaRequests() > 0, true);
        QVERIFY(!player.completed());
        QCOMPARE(buffering.first().first().toBool(), true); // only the second open buffered
    }

    void untrustedCertificateFailsToOpen()
    {
        MediaServer trusted;
        FakeApiServer other(true);
        const auto identity = TestKeys::generateTls();
        other.setCertificate(identity.certificate, identity.key);
        other.onPrefix("GET", QStringLiteral("/media/"), [](const RecordedRequest &r) {
            return MediaRanges::answer(r, MediaRanges::mediaFile(QStringLiteral("short.mp4")));
        });
        QVERIFY(other.listen());

        MpvPlayer player(trusted.headless()); // trusts `trusted`'s certificate only
        QSignalSpy failed(&player, &MpvPlayer::loadFailed);
        QVERIFY(player.open(other.origin() + QStringLiteral("/media/short.mp4")));
        QTRY_COMPARE_WITH_TIMEOUT(failed.count(), 1, kPlayerWait);
        QVERIFY(!player.buffering());
        QVERIFY(!player.playing());
        for (const auto &r : other.requests())
            QVERIFY(!r.path.startsWith(QLatin1String("/media/"))); // no request got through
    }

    // Where no sound device opens, mpv tries every audio output before the first picture of
    // each play; the next player goes without sound at once. Where one opens, every player uses it.
    void laterPlayersSkipAMissingSoundDevice()
    {
        MediaServer media;
        MpvPlayer::Configuration withSound = media.headless();
        withSound.audioOutput = true;
        QByteArray first;
        {
            MpvPlayer player(withSound);
            first = audioOutputOf(player, media.url(QStringLiteral("short")));
        }
        QVERIFY(first != "not playing");
        MpvPlayer later(withSound);
        const QByteArray second = audioOutputOf(later, media.url(QStringLiteral("short")));
        if (first.isEmpty())
            QCOMPARE(second, QByteArray("null"));
        else
            QCOMPARE(second, first);
    }

    void firstPlayerTriesOnlyOutputsWithDevicesOfTheirOwn()
    {
        // A fresh library opening (once the players before have gone): nothing is known of the
        // sound device yet.
        QTRY_VERIFY_WITH_TIMEOUT(MpvLibrary::closeIfUnused(), kPlayerWait);
        MediaServer media;
        MpvPlayer::Configuration withSound = media.headless();
        withSound.audioOutput = true;
        MpvPlayer player(withSound);
        // A second client of the same player reads the player's log: which audio outputs were tried.
        mpv_handle *log = mpv_create_weak_client(player.handle(), "audio-outputs");
        QVERIFY(log);
        const auto closeLog = qScopeGuard([log] { mpv_destroy(log); });
        QCOMPARE(mpv_request_log_messages(log, "v"), 0);
        QVERIFY(player.open(media.url(QStringLiteral("short"))));
        QTRY_VERIFY_WITH_TIMEOUT(player.playing(), kPlayerWait);
        QStringList tried;
        while (const mpv_event *event = mpv_wait_event(log, 0)) {
            if (event->event_id == MPV_EVENT_NONE)
                break;
            if (event->event_id != MPV_EVENT_LOG_MESSAGE)
                continue;
            const auto *message = static_cast<const mpv_event_log_message *>(event->data);
            const QString text = QString::fromUtf8(message->text).trimmed();
            const QString prefix = QStringLiteral("Trying audio driver '");
            if (qstrcmp(message->prefix, "ao") == 0 && text.startsWith(prefix))
                tried << text.mid(prefix.size()).chopped(1);
        }
        QVERIFY(!tried.isEmpty());
        // SDL only reaches the same servers and devices again, and on a machine without any it
        // waits about 100 ms before it gives up, with the picture waiting for it.
        QVERIFY2(!tried.contains(QStringLiteral("sdl")), qPrintable(tried.join(QLatin1Char(','))));
    }

    void missingMediaEndsBuffering()
    {
        MediaServer media;
        MpvPlayer player(media.headless());
        QSignalSpy failed(&player, &MpvPlayer::loadFailed);
        QVERIFY(player.open(media.url(QStringLiteral("absent"))));
        QVERIFY(player.buffering());
        QTRY_COMPARE_WITH_TIMEOUT(failed.count(), 1, kPlayerWait);
        QVERIFY(!player.buffering());
    }

    void positionAdvancesAndSeekReportsDone()
    {
        MediaServer media;
        MpvPlayer player(media.headless());
        QSignalSpy position(&player, &MpvPlayer::positionChanged);
        QVERIFY(player.open(media.url(QStringLiteral("feature"))));
        QTRY_VERIFY_WITH_TIMEOUT(player.playing(), kPlayerWait);
        QVERIFY(!player.buffering());
        QTRY_VERIFY_WITH_TIMEOUT(player.duration() > 40000, kPlayerWait);
        QCOMPARE(player.playlist().count, 1);
        QCOMPARE(player.playlist().index, 0);
        QTRY_VERIFY_WITH_TIMEOUT(player.position() > 500, kPlayerWait);
        QVERIFY(position.count() > 0);

        int done = 0;
        bool completed = false;
        player.seek(30000, [&](bool ok) {
            ++done;
            completed = ok;
        });
        QTRY_COMPARE_WITH_TIMEOUT(done, 1, kPlayerWait);
        QVERIFY(completed);
        QVERIFY2(player.position() >= 29000 && player.position() < 33000, qPrintable(QString::number(player.position())));

        // Pause holds the position; play goes on.
        player.pause();
        QTRY_VERIFY_WITH_TIMEOUT(!player.playing(), kPlayerWait);
        const qint64 held = player.position();
        QTest::qWait(400);
        QCOMPARE(player.position(), held);
        player.playOrPause();
        QTRY_VERIFY_WITH_TIMEOUT(player.playing(), kPlayerWait);
    }

    void quickRequestsEndInTheLastOne_data()
    {
        QTest::addColumn<QString>("calls"); // made back to back, no event in between
        QTest::addColumn<bool>("playing");
        QTest::newRow("toggle, then pause") << "toggle pause" << false;
        QTest::newRow("pause, then toggle") << "pause toggle" << true;
        QTest::newRow("toggle twice") << "toggle toggle" << true;
        QTest::newRow("pause, play, toggle") << "pause play toggle" << false;
        QTest::newRow("toggle, play") << "toggle play" << true;
    }

    // Said and done alike: what the player reports is what it does (it moves on or holds).
    void quickRequestsEndInTheLastOne()
    {
        QFETCH(QString, calls);
        QFETCH(bool, playing);
        MediaServer media;
        MpvPlayer player(media.headless());
        QVERIFY(player.open(media.url(QStringLiteral("feature"))));
        QTRY_VERIFY_WITH_TIMEOUT(player.playing() && player.position() > 300, kPlayerWait);
        for (const QString &call : calls.split(QLatin1Char(' '))) {
            if (call == QLatin1String("toggle"))
                player.playOrPause();
            else if (call == QLatin1String("pause"))
                player.pause();
            else
                player.play();
        }
        QTest::qWait(600);
        QCOMPARE(player.playing(), playing);
        const qint64 from = player.position();
        QTest::qWait(800);
        QCOMPARE(player.position() > from, playing);
        QCOMPARE(player.playing(), playing);
    }

    void seekWithNothingLoadedReportsFailure()
    {
        MediaServer media;
        MpvPlayer player(media.headless());
        int done = 0;
        bool completed = true;
        player.seek(1000, [&](bool ok) {
            ++done;
            completed = ok;
        });
        QTRY_COMPARE(done, 1);
        QVERIFY(!completed);
    }

    void endCompletesAndPlayOrPauseRestarts()
    {
        MediaServer media;
        MpvPlayer player(media.headless());
        QVERIFY(player.open(media.url(QStringLiteral("short"))));
        QTRY_VERIFY_WITH_TIMEOUT(player.playing() && player.duration() > 0, kPlayerWait);
        player.seek(player.duration() - 1000);
        QTRY_VERIFY_WITH_TIMEOUT(player.completed(), kPlayerWait);
        QVERIFY(!player.playing());
        QVERIFY(player.position() > player.duration() - 2000);

        player.playOrPause();
        QTRY_VERIFY_WITH_TIMEOUT(player.playing(), kPlayerWait);
        QVERIFY(!player.completed());
        QVERIFY2(player.position() < 5000, qPrintable(QString::number(player.position())));
    }

    void volumeIsClamped_data()
    {
        QTest::addColumn<double>("asked");
        QTest::addColumn<double>("expected");
        QTest::newRow("above") << 150.0 << 100.0;
        QTest::newRow("below") << -5.0 << 0.0;
        QTest::newRow("inside") << 42.0 << 42.0;
        QTest::newRow("top") << 100.0 << 100.0;
    }

    void volumeIsClamped()
    {
        QFETCH(double, asked);
        QFETCH(double, expected);
        MediaServer media;
        MpvPlayer player(media.headless());
        player.setVolume(50);
        QTRY_COMPARE(player.volume(), 50.0);
        QSignalSpy volume(&player, &MpvPlayer::volumeChanged);
        player.setVolume(asked);
        QTRY_COMPARE(player.volume(), expected);
        QVERIFY(volume.count() >= 1);
        QCOMPARE(volume.last().first().toDouble(), expected);
    }

    void disposalWhileLoadingReturnsAtOnce()
    {
        MediaServer media;
        ScriptedAnswer stall;
        stall.withhold = true;
        media.server.on("GET", QStringLiteral("/media/stalled.mp4"), stall);
        MpvPlayer player(media.headless());
        QSignalSpy buffering(&player, &MpvPlayer::bufferingChanged);
        QVERIFY(player.open(media.url(QStringLiteral("stalled"))));
        QTRY_VERIFY_WITH_TIMEOUT(media.mediaRequests() > 0, kPlayerWait);
        QVERIFY(player.buffering());

        QElapsedTimer timer;
        timer.start();
        player.dispose();
        // mpv would wait for the stalled read; the player hands that wait to a worker.
        QVERIFY2(timer.elapsed() < 2000, qPrintable(QString::number(timer.elapsed())));
        QVERIFY(!player.isValid());
        QVERIFY(!player.buffering());
        QCOMPARE(buffering.last().first().toBool(), false);
        // Calls after disposal do nothing.
        player.play();
        player.setVolume(10);
        QVERIFY(!player.open(media.url(QStringLiteral("short"))));
    }
};

TAVLION_TEST_MAIN(TestMpvPlayer)
#include "tst_mpv_player.moc"
