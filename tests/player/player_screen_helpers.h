#pragma once

// What the player screen's tests share: a player pushed on the fake client's navigator as a link
// chooser pushes it, its close, what it reported and stored, and the player's threads.


#include "mapped_libraries.h"
#include "own_threads.h"
#include "player_fixture.h"
#include "player/mpv_library.h"
#include "player/mpv_player.h"
#include "player/player_layers.h"
#include "player/player_screen.h"
#include "player/video_view.h"
#include "platform/termination_signals.h"
#include "screenshot.h"
#include "utils/widgets/app_dialog.h"

#include <QAbstractButton>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonDocument>
#include <QLabel>
#include <QJsonObject>
#include <QPointer>
#include <QProcess>
#include <QPushButton>
#include <QSignalSpy>
#include <QRegularExpression>
#include <QtTest>

#include <optional>

#include <csignal>
#include <cstdio>
#include <limits>

namespace playerscreen {

using namespace std::chrono_literals;


inline constexpr auto kShortCheck = 300ms;
// Set for this program run as a child: the preference file its player screen writes to.
inline constexpr const char *kChildPreferences = "TAVLION_TEST_CHILD_PREFERENCES";

struct Opened
{
    QPointer<PlayerScreen> screen;
    std::unique_ptr<QSignalSpy> checked;
};

inline Opened openPlayer(PlayerAppFixture &f, const QString &url, bool isLive = false,
                  const QString &kind = QStringLiteral("movies"), bool showLogo = false,
                  std::optional<std::chrono::milliseconds> checkDelay = kShortCheck)
{
    auto *screen = new PlayerScreen(*f.stores, url, QStringLiteral("71"), isLive, std::nullopt, std::nullopt, showLogo,
                                    kind);
    if (checkDelay)
        screen->setResumeCheckDelay(*checkDelay);
    Opened o{screen, std::make_unique<QSignalSpy>(screen, &PlayerScreen::resumeCheckDone)};
    f.navigator->push(screen);
    // The first picture widget in a window makes Qt recreate the native window for GL; with no
    // window manager on the test display nobody activates the new one, so the test does.
    QCoreApplication::processEvents();
    f.window->activateWindow();
    if (!QTest::qWaitForWindowActive(f.window.get()))
        qWarning("test window did not become active again");
    return o;
}

inline bool focusInside(const QWidget *w)
{
    // The window's own focus widget: with no window manager on the test display, the window can
    // lose its activation while the video surface is set up, which says nothing about the page.
    const QWidget *focus = w ? w->window()->focusWidget() : nullptr;
    if (qEnvironmentVariableIsSet("PLAYER_DEBUG_FOCUS"))
        qDebug() << "focus" << focus << "active" << QApplication::activeWindow();
    return focus && w && (focus == w || w->isAncestorOf(focus));
}

inline void closeScreen(PlayerAppFixture &f, QPointer<PlayerScreen> &screen)
{
    f.navigator->remove(screen);
    QTRY_VERIFY(screen.isNull());
}

inline int reports(const PlayerAppFixture &f)
{
    return f.media.server.count("POST", QStringLiteral("/api/watch/movies"))
        + f.media.server.count("POST", QStringLiteral("/api/watch/tv-shows"));
}

// Presses Tab until `button` holds the focus, then Enter on it.
inline bool chooseWithKeys(QAbstractButton *button)
{
    // The window's focus widget: the test display has no window manager to keep it active.
    QWidget *window = button->window();
    for (int i = 0; i < 4 && window->focusWidget() != button; ++i)
        QTest::keyClick(window->focusWidget(), Qt::Key_Tab);
    if (window->focusWidget() != button)
        return false;
    QTest::keyClick(button, Qt::Key_Return);
    return true;
}

inline qint64 storedPosition(const PlayerAppFixture &f, const QString &url)
{
    const QVariant v = f.prefs().getValue(PlayerScreen::positionKey(url));
    return v.isValid() ? v.toLongLong() : -1;
}

// The threads libmpv runs (it names each "mpv/<role>"), read from the kernel.
inline QStringList mpvThreads()
{
    QStringList names;
    for (const OwnThread &thread : ownThreads(QStringLiteral("mpv/")))
        names.append(thread.name);
    return names;
}

} // namespace playerscreen
