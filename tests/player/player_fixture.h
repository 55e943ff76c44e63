#pragma once

#include "provider/app_stores.h"
#include "app/my_app.h"
#include "fake_api_server.h"
#include "media_ranges.h"
#include "player/mpv_global.h"
#include "player/mpv_player.h"
#include "provider/app_provider.h"
#include "routes/navigator.h"
#include "test_keys.h"
#include "utils/share_preference_util.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QVBoxLayout>
#include <QWidget>

#include <memory>

// Generous waits: the machine running the tests may be busy, and a player opens real streams.
inline constexpr int kPlayerWait = 30000;

// A local HTTPS server that serves the build's clips under /media/ in byte ranges, and the
// player layer's configuration that trusts its certificate (and opens no sound device).
struct MediaServer
{
    FakeApiServer server{true};
    QTemporaryDir dir;
    QString caFile;

    MediaServer()
    {
        MpvGlobal::initialize();
        server.onPrefix("GET", QStringLiteral("/media/"), [](const RecordedRequest &r) {
            QString name = r.path.mid(7);
            if (name.contains(QLatin1Char('/')) || !name.endsWith(QLatin1String(".mp4")))
                return ScriptedAnswer::json(R"({"message":"Not found"})", 404);
            static QHash<QString, QByteArray> files;
            if (!files.contains(name)) {
                if (!QFile::exists(MediaRanges::mediaDir() + QLatin1Char('/') + name))
                    return ScriptedAnswer::json(R"({"message":"Not found"})", 404);
                files.insert(name, MediaRanges::mediaFile(name));
            }
            return MediaRanges::answer(r, files.value(name));
        });
        if (!server.listen())
            qFatal("media server did not start");
        caFile = dir.filePath(QStringLiteral("ca.pem"));
        QFile f(caFile);
        if (f.open(QIODevice::WriteOnly))
            f.write(server.certificate().toPem());
        // What screens' players get: this server trusted, no sound device.
        MpvPlayer::Configuration &defaults = MpvPlayer::defaultConfiguration();
        defaults.audioOutput = false;
        defaults.caFile = caFile;
    }

    QString url(const QString &clip, const QString &query = {}) const
    {
        return server.origin() + QStringLiteral("/media/") + clip + QStringLiteral(".mp4") + query;
    }

    MpvPlayer::Configuration headless() const
    {
        MpvPlayer::Configuration c;
        c.videoOutput = false;
        c.audioOutput = false;
        c.caFile = caFile;
        return c;
    }

    int mediaRequests() const
    {
        int n = 0;
        for (const auto &r : server.requests())
            n += r.path.startsWith(QLatin1String("/media/")) ? 1 : 0;
        return n;
    }
};

// The application root in a 900 by 600 window with its own stores, preferences in a temporary
// folder and the API and media on one local server.
struct PlayerAppFixture
{
    MediaServer media;
    QTemporaryDir prefsDir;
    std::unique_ptr<AppStores> stores;
    std::unique_ptr<QWidget> window;
    MyApp *app = nullptr;
    Navigator *navigator = nullptr;

    PlayerAppFixture()
    {
        media.server.on("POST", QStringLiteral("/api/watch/movies"), ScriptedAnswer::json(R"({"data":true})"));
        media.server.on("POST", QStringLiteral("/api/watch/tv-shows"), ScriptedAnswer::json(R"({"data":true})"));
        SharedPreferencesUtil::instance().init(prefsDir.filePath(QStringLiteral("prefs.json")));
        // A signed-in state's server key, so the watch reports can carry their request key.
        SharedPreferencesUtil::instance().setValue(QStringLiteral("tlLoginCred"),
                                                   TestKeys::encryptedServerKey("player-test-server-key"));
        AppConfig config = TestKeys::configFor(media.server);
        stores = std::make_unique<AppStores>(config);
        stores->get<AppProvider>().setStartUpDecisionEnabled(false);
        window = std::make_unique<QWidget>();
        window->resize(900, 600);
        auto *layout = new QVBoxLayout(window.get());
        layout->setContentsMargins(0, 0, 0, 0);
        app = new MyApp(*stores, window.get());
        layout->addWidget(app);
        navigator = app->navigator();
        window->show();
        window->activateWindow();
        if (!QTest::qWaitForWindowActive(window.get()))
            qWarning("test window did not become active");
    }

    ~PlayerAppFixture()
    {
        window.reset();
        stores.reset();
    }

    SharedPreferencesUtil &prefs() const { return SharedPreferencesUtil::instance(); }
};
