#include "test_main.h"

#include "mapped_libraries.h"
#include "player/mpv_global.h"
#include "player/mpv_library.h"

#include <QFile>
#include <QtTest>

#include <mpv/client.h>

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
        mpv_handle *mpv = mpv_create();
        QVERIFY(mpv);
        auto destroy = qScopeGuard([mpv] { mpv_terminate_destroy(mpv); });
        QCOMPARE(mpv_set_option_string(mpv, "vo", "null"), 0);
        QCOMPARE(mpv_set_option_string(mpv, "ao", "null"), 0);
        QCOMPARE(mpv_set_option_string(mpv, "config", "no"), 0);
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
        QVERIFY(waitForEvent(mpv, MPV_EVENT_END_FILE, 20));
    }
};

TAVLION_TEST_MAIN(TestMpvGlobal)
#include "tst_mpv_global.moc"
