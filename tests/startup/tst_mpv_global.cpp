#include "test_main.h"

#include "mapped_libraries.h"
#include "player/mpv_global.h"
#include "player/mpv_library.h"
#include "player/mpv_player.h"

#include <QFile>
#include <QtTest>

#include <mpv/client.h>

#include <chrono>
#include <clocale>
#include <cstring>

namespace {

bool libmpvIsMapped()
{
    return libraryMapped("libmpv.so");
}

// Waits for `wanted` on the player's event queue; false on a time-out or shutdown.
bool waitForEvent(mpv_handle *mpv, mpv_event_id wanted, double seconds)
{
    QDeadlineTimer deadline(qint64(seconds * 1000));
    while (!deadline.hasExpired()) {
        const mpv_event *event = mpv_wait_event(mpv, 0.5);
        if (event->event_id == wanted)
            return true;
        if (event->event_id == MPV_EVENT_SHUTDOWN)
            return false;
    }
    return false;
}

// A player made as the client makes its players (its options), without a picture or sound.
mpv_handle *clientPlayer()
{
    mpv_handle *mpv = mpv_create();
    if (!mpv)
        return nullptr;
    MpvPlayer::Configuration configuration = MpvPlayer::defaultConfiguration();
    configuration.videoOutput = false;
    configuration.audioOutput = false;
    MpvPlayer::applyOptions(mpv, configuration);
    return mpv;
}

// A player as small as the client makes them: made, started and destroyed.
void playOnce()
{
    mpv_handle *mpv = clientPlayer();
    QVERIFY(mpv);
    QCOMPARE(mpv_initialize(mpv), 0);
    mpv_terminate_destroy(mpv);
}

} // namespace

class TestMpvGlobal : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initializeSetsTheNumericLocaleOnly()
    {
        std::setlocale(LC_NUMERIC, "C.UTF-8");
        const QByteArray collate = std::setlocale(LC_COLLATE, nullptr);
        MpvGlobal::initialize();
        QVERIFY(MpvGlobal::isInitialized());
        QCOMPARE(QByteArray(std::setlocale(LC_NUMERIC, nullptr)), QByteArray("C"));
        QCOMPARE(QByteArray(std::setlocale(LC_COLLATE, nullptr)), collate);
        // Setting up does not open the library: that would cost the first frame.
        QVERIFY(!libmpvIsMapped());
    }

    // Asking whether it is open opens nothing; the first player's check opens it.
    void theFirstCheckOpensTheLibrary()
    {
        QVERIFY(!MpvLibrary::isLoaded());
        QVERIFY(!libmpvIsMapped());
        QVERIFY(MpvGlobal::checkLibrary());
        QVERIFY(MpvLibrary::isLoaded());
        QVERIFY(libmpvIsMapped());
    }

    // The forwarders reach the real library: a player is made, plays a generated source and
    // reports its events.
    void apiCallsReachTheLibrary()
    {
        QCOMPARE(mpv_client_api_version() >> 16, MPV_CLIENT_API_VERSION >> 16);
        mpv_handle *mpv = clientPlayer();
        QVERIFY(mpv);
        auto destroy = qScopeGuard([mpv] { mpv_terminate_destroy(mpv); });
        QCOMPARE(mpv_initialize(mpv), 0);
        char *version = mpv_get_property_string(mpv, "mpv-version");
        QVERIFY(version && std::strncmp(version, "mpv", 3) == 0);
        mpv_free(version);
        QCOMPARE(QByteArray(mpv_error_string(MPV_ERROR_PROPERTY_NOT_FOUND)), QByteArray("property not found"));

        const char *load[] = {"loadfile", "av://lavfi:testsrc=duration=1:size=64x64:rate=10", nullptr};
        QCOMPARE(mpv_command(mpv, load), 0);
        QVERIFY(waitForEvent(mpv, MPV_EVENT_FILE_LOADED, 20));
        int64_t width = 0;
        QCOMPARE(mpv_get_property(mpv, "width", MPV_FORMAT_INT64, &width), 0);
        QCOMPARE(width, int64_t(64));
        // The client's players keep the last picture at the end: playing is the event here.
        QVERIFY(waitForEvent(mpv, MPV_EVENT_PLAYBACK_RESTART, 20));
    }

    // A later play soon after the last player went finds the library open; the home lets it go at
    // once, and otherwise it goes after the delay. A player made before the close keeps it.
    void libraryGoesAfterTheLastPlayer_data()
    {
        QTest::addColumn<int>("delayMs"); // -1: the build's own delay
        QTest::addColumn<QString>("home"); // when the home is shown: "", "before", "after" the player went
        QTest::addColumn<bool>("playAgain"); // a new player is made right after the home was shown
        QTest::addColumn<bool>("closed");

        QTest::newRow("kept within the delay") << -1 << QString() << false << false;
        QTest::newRow("closed after the delay") << 300 << QString() << false << true;
        QTest::newRow("home shown after the player went") << -1 << QStringLiteral("after") << false << true;
        QTest::newRow("home shown while the player goes") << -1 << QStringLiteral("before") << false << true;
        QTest::newRow("a play right after the home") << -1 << QStringLiteral("after") << true << false;
    }

    void libraryGoesAfterTheLastPlayer()
    {
        QFETCH(int, delayMs);
        QFETCH(QString, home);
        QFETCH(bool, playAgain);
        QFETCH(bool, closed);

        const std::chrono::milliseconds buildDelay = MpvLibrary::closeDelay();
        // A member back on a title page often plays again within a minute.
        QCOMPARE(buildDelay, std::chrono::milliseconds(60000));
        auto restore = qScopeGuard([buildDelay] { MpvLibrary::setCloseDelay(buildDelay); });
        if (delayMs >= 0)
            MpvLibrary::setCloseDelay(std::chrono::milliseconds(delayMs));
        QVERIFY(MpvLibrary::load());

        mpv_handle *mpv = clientPlayer();
        QVERIFY(mpv);
        QCOMPARE(mpv_initialize(mpv), 0);
        if (home == QLatin1String("before"))
            MpvLibrary::closeWhenUnused();
        mpv_terminate_destroy(mpv);
        QCOMPARE(MpvLibrary::livePlayers(), 0);
        if (home == QLatin1String("after"))
            MpvLibrary::closeWhenUnused();
        mpv_handle *again = playAgain ? clientPlayer() : nullptr;
        auto destroyAgain = qScopeGuard([again] {
            if (again)
                mpv_terminate_destroy(again);
        });

        if (closed) {
            QTRY_VERIFY(!MpvLibrary::isLoaded());
            QVERIFY(!libmpvIsMapped());
            // The next player opens it again.
            playOnce();
            QVERIFY(MpvLibrary::isLoaded());
        } else {
            // Longer than the library used to stay.
            QTest::qWait(2500);
            QVERIFY(MpvLibrary::isLoaded());
            QVERIFY(libmpvIsMapped());
        }
    }

    // Players with libmpv's own set-up run its built-in scripts, each on a thread of its own that
    // may still be leaving through the library's code when the player is gone. The library stays
    // until every thread it started has ended (unmapped under one, the process dies).
    void libraryWaitsForTheThreadsItStarted()
    {
        int roundsWithThreadsLeft = 0;
        for (int round = 0; round < 20; ++round) {
            QVERIFY(MpvLibrary::load());
            mpv_handle *mpv = mpv_create();
            QVERIFY(mpv);
            mpv_set_option_string(mpv, "vo", "null");
            mpv_set_option_string(mpv, "ao", "null");
            mpv_set_option_string(mpv, "config", "no");
            QCOMPARE(mpv_initialize(mpv), 0);
            MpvLibrary::closeWhenUnused();
            mpv_terminate_destroy(mpv);
            if (MpvLibrary::threadsLeft() > 0)
                ++roundsWithThreadsLeft;
            QTRY_VERIFY(!MpvLibrary::isLoaded());
            QCOMPARE(MpvLibrary::threadsLeft(), 0);
            QVERIFY(!libmpvIsMapped());
        }
        qInfo("rounds that found a script's thread still running after its player: %d of 20", roundsWithThreadsLeft);
    }
};

TAVLION_TEST_MAIN(TestMpvGlobal)
#include "tst_mpv_global.moc"
