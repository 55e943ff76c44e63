#pragma once

// A video view with the player controls over a real player that plays a generated clip from
// the local media server; the controls' requests are recorded on their way to that player.

#include "player_fixture.h"
#include "player/player_commands.h"
#include "player/player_controls.h"
#include "player/video_view.h"

#include <QApplication>
#include <QCursor>
#include <QMouseEvent>
#include <QScreen>
#include <QStringList>
#include <QTest>

// Passes every request on to the real player and writes it down first: "play", "pause",
// "playOrPause", "seek:<ms>", "volume:<level>", "next", "previous".
class RecordingCommands : public PlayerCommands
{
public:
    using PlayerCommands::PlayerCommands;
    QStringList log;

    void play() override { log << QStringLiteral("play"); PlayerCommands::play(); }
    void pause() override { log << QStringLiteral("pause"); PlayerCommands::pause(); }
    void playOrPause() override { log << QStringLiteral("playOrPause"); PlayerCommands::playOrPause(); }
    void seek(qint64 ms) override { log << QStringLiteral("seek:%1").arg(ms); PlayerCommands::seek(ms); }
    void setVolume(double v) override { log << QStringLiteral("volume:%1").arg(v); PlayerCommands::setVolume(v); }
    void next() override { log << QStringLiteral("next"); PlayerCommands::next(); }
    void previous() override { log << QStringLiteral("previous"); PlayerCommands::previous(); }
};

struct ControlsRig
{
    MediaServer media;
    std::unique_ptr<MpvPlayer> player;
    std::unique_ptr<QWidget> window;
    VideoView *view = nullptr;
    std::shared_ptr<RecordingCommands> commands;
    int fitToggles = 0;
    bool contain = true;

    explicit ControlsRig(PlayerControls::BottomBar bar = PlayerControls::BottomBar::OnDemand,
                         const QString &clip = QStringLiteral("feature"))
    {
        // The real pointer of the test display stays out of the window: it would show the bars.
        QCursor::setPos(QGuiApplication::primaryScreen()->geometry().bottomRight());
        player = std::make_unique<MpvPlayer>(media.headless());
        commands = std::make_shared<RecordingCommands>(player.get());
        window = std::make_unique<QWidget>();
        window->resize(900, 600);
        window->move(0, 0);
        view = new VideoView(player.get(), window.get());
        view->setGeometry(0, 0, 900, 600);
        QObject::connect(view, &VideoView::fullScreenChanged, view, [this](bool on) {
            commands->log << (on ? QStringLiteral("fullScreen:on") : QStringLiteral("fullScreen:off"));
        });
        setBar(bar);
        window->show();
        window->activateWindow();
        if (!QTest::qWaitForWindowActive(window.get()))
            qWarning("controls window did not become active");
        controls()->setFocus();
        if (!clip.isEmpty())
            player->open(media.url(clip));
    }

    ~ControlsRig()
    {
        player->dispose();
        window.reset();
    }

    // Fresh controls of this kind, as the view makes them.
    void setBar(PlayerControls::BottomBar bar)
    {
        PlayerControls::Options options;
        options.bottomBar = bar;
        options.commands = commands;
        options.isContain = [this] { return contain; };
        options.onFitToggle = [this](bool isContain) {
            ++fitToggles;
            contain = !isContain;
        };
        view->setControlsBuilder(PlayerControls::builder(options));
        if (auto *c = controls())
            c->setFocus();
    }

    PlayerControls *controls() const { return qobject_cast<PlayerControls *>(view->controls()); }
    QWidget *focused() const { return window->focusWidget(); }

    // Playing, then paused at `positionMs` exactly.
    bool pauseAt(qint64 positionMs)
    {
        if (!QTest::qWaitFor([&] { return player->duration() > 0; }, kPlayerWait))
            return false;
        player->pause();
        bool done = false;
        player->seek(positionMs, [&](bool) { done = true; });
        const bool ok = QTest::qWaitFor(
            [&] { return done && !player->playing() && player->position() == positionMs; }, kPlayerWait);
        if (!ok)
            qWarning() << "not paused at" << positionMs << ": sought" << done << "playing" << player->playing()
                       << "at" << player->position() << "completed" << player->completed();
        return ok;
    }

    bool volumeAt(double level)
    {
        player->setVolume(level);
        return QTest::qWaitFor([&] { return player->volume() == level; }, kPlayerWait);
    }

    // Hides the bars the way the pointer does when it leaves.
    bool hideBars()
    {
        controls()->onExit();
        return QTest::qWaitFor([&] { return !controls()->isMounted(); }, 5000);
    }
};

// A mouse event delivered where the pointer is, without the event loop running between events
// (a press is told from a drag by time: a busy test machine must not decide it).
inline void sendMouse(QWidget *top, QEvent::Type type, QPoint pos, Qt::MouseButton button = Qt::LeftButton,
                      Qt::MouseButtons buttons = Qt::LeftButton)
{
    QWidget *target = top->childAt(pos);
    if (!target)
        target = top;
    const QPointF local = target->mapFrom(top, pos);
    QMouseEvent event(type, local, target->mapToGlobal(local), button, buttons, Qt::NoModifier);
    QApplication::sendEvent(target, &event);
}
