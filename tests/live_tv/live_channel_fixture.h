#pragma once

// What the live channel page's tests share: a channel's or a match's detail with its links (a
// clear-key one served from a generated clip), the page pushed on a window over the fake API,
// the one-highlight check, and the process set-up the web engine needs.

#include "own_ports.h"
#include "live_fixture.h"
#include "paint_record.h"
#include "clear_key_clip.h"
#include "screenshot.h"

#include "player/player_screen.h"
#include "provider/app_provider.h"
#include "provider/live_tv_provider.h"
#include "screens/home/home_widgets.h"
#include "screens/home/new_home.h"
#include "screens/live_tv/live_channel_views.h"
#include "screens/live_tv/live_tv_by_group.h"
#include "screens/live_tv/player_selection.h"
#include "screens/title/title_buttons.h"
#include "test_keys.h"
#include "utils/assets.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QNetworkAccessManager>
#include <QSet>
#include <QLabel>
#include <QNetworkReply>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QScrollArea>
#include <QScrollBar>
#include <QTemporaryDir>

#include <clocale>
#include <functional>
#include <unistd.h>

namespace channeltest {

using browsertest::press;

constexpr qint64 kChannel = 4242;

using livetest::drawnFocused;

inline QString names(const QList<QWidget *> &widgets)
{
    QStringList out;
    for (QWidget *w : widgets)
        out << w->objectName() + QLatin1Char('/') + QLatin1String(w->metaObject()->className());
    return out.join(QStringLiteral(", "));
}



class ChannelPageFixture
{
protected:
    std::unique_ptr<browsertest::Window> m_w;
    QPointer<PlayerSelection> m_page;
    std::optional<ClearKeyClip> m_clip;

    QWidget *focus() const { return m_w->window()->focusWidget(); }
    const AppConfig &config() { return m_w->stores().config(); }
    // The run's keys, which every fake server's client configuration uses.
    static QString encrypt(const QString &address)
    {
        return TestKeys::aesEncrypt(TestKeys::keys().aesKey, TestKeys::keys().aesIv, address.toUtf8());
    }

    QJsonObject link(const QString &server, const QString &resolution, const QString &address,
                     const QString &type = QStringLiteral("hls"))
    {
        QJsonObject o{{"server_name", server}, {"resolution", resolution}, {"url", encrypt(address)}, {"type", type},
                      {"referer", "https://ref.example/live"}, {"user-agent", "LiveAgent/2"}};
        return o;
    }
    QJsonObject clearKeyLink(const QString &prefix, const QString &keyHex = {})
    {
        installClearKeyClipRoutes(m_w->server(), prefix, *m_clip);
        QJsonObject o = link(QStringLiteral("Secure 1"), QStringLiteral("360p"), m_w->server().origin() + prefix + ".mpd",
                             QStringLiteral("drm"));
        o.insert("drm_keys_list", QJsonObject{{m_clip->keyIdHex(), keyHex.isEmpty() ? m_clip->keyHex() : keyHex}});
        return o;
    }
    // A channel (or, with `match`, a match) with `links`.
    QJsonObject detail(const QJsonArray &links, bool match = false)
    {
        QJsonObject o{{"id", kChannel}, {"title", match ? "Red Lions vs Blue Hawks" : "Tavlion Premiere"},
                      {"type", match ? "sport" : "tv"}, {"description", "Live all day."}, {"streaming_links", links},
                      {"is_show_player_logo", 1}};
        if (match) {
            o.insert("league_title", "Premier League");
            o.insert("home_title", "Red Lions");
            o.insert("away_title", "Blue Hawks");
            o.insert("match_date", "2026-12-15 20:30");
        }
        return o;
    }
    QJsonArray threeLinks()
    {
        return {link("S1", "1080p", "https://media.example/live/a.m3u8"), link("S2", "720p", "https://media.example/live/b.m3u8"),
                link("S3", "480p", "https://media.example/live/c.m3u8")};
    }

    void prepare(QSize size)
    {
        m_w = std::make_unique<browsertest::Window>();
        // No subscription notice unless a test serves one.
        m_w->server().on("GET", "/api/subscription-popup/info", ScriptedAnswer::json(R"({"data":{}})"));
        m_w->show(size);
    }
    void push(const QString &type = QStringLiteral("tv"))
    {
        LiveTvModel model;
        model.id = kChannel;
        model.type = type;
        m_w->stores().get<LiveTvProvider>().clearLiveTvDetail();
        m_page = new PlayerSelection(m_w->stores(), model);
        m_w->navigator()->push(m_page);
    }
    // The page of a channel with `data`, waited until its detail shows.
    void open(const QJsonObject &data, QSize size = {1280, 720})
    {
        prepare(size);
        show(data);
    }
    // The same on the window made by prepare() (the clear-key links need its server first).
    void show(const QJsonObject &data)
    {
        livetest::serveDetail(m_w->server(), kChannel, data, false);
        push(data.value("type").toString());
        QTRY_VERIFY_WITH_TIMEOUT(!m_page->isLoading(), 15000);
    }
    void expectOneHighlight(QWidget *expected)
    {
        QTRY_COMPARE(focus(), expected);
        const QList<QWidget *> drawn = drawnFocused(m_w->navigator()->top());
        QVERIFY2(drawn == QList<QWidget *>{expected}, qPrintable(names(drawn)));
    }
    LiveWebPlayerDialog *dialog() const { return m_page ? m_page->webPlayerDialog() : nullptr; }
    // Without a window manager the web engine's first view takes the X input focus from the
    // window; a member's desktop keeps it there. Activates the window again until it is.
    bool active()
    {
        if (QApplication::activeWindow() == m_w->window())
            return true;
        m_w->window()->activateWindow();
        return false;
    }

    void generateClip()
    {
        QString error;
        m_clip = ClearKeyClip::generate(10, &error);
        QVERIFY2(m_clip, qPrintable(error));
    }
    void closePage()
    {
        m_page.clear();
        m_w.reset();
    }
};

// Before the application: the web engine's sandbox refuses to start as root (how containers run
// the tests), and the engine wants a private runtime folder.
struct ProcessSetup
{
    ProcessSetup()
    {
        if (::geteuid() == 0)
            qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
        if (qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR") && runtimeDir.isValid()) {
            QFile::setPermissions(runtimeDir.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
            qputenv("XDG_RUNTIME_DIR", runtimeDir.path().toLocal8Bit());
        }
        QStandardPaths::setTestModeEnabled(true);
    }
    QTemporaryDir runtimeDir;
};

// After it: numbers read as the engine writes them, the tests' name, the client's fonts.
inline void setUpApplication()
{
    std::setlocale(LC_NUMERIC, "C");
    QApplication::setApplicationName(QStringLiteral("tavlion-tests"));
    Assets::loadFonts();
}

} // namespace channeltest

#define CHANNEL_TEST_MAIN(TestClass)                                                               \
    int main(int argc, char **argv)                                                                \
    {                                                                                              \
        channeltest::ProcessSetup setup;                                                           \
        QApplication app(argc, argv);                                                              \
        channeltest::setUpApplication();                                                           \
        TestClass tc;                                                                              \
        QTEST_SET_MAIN_SOURCE_PATH                                                                 \
        return QTest::qExec(&tc, argc, argv);                                                      \
    }
