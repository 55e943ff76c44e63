// The player controls as a member uses them: keys, the mouse on the picture, the bars showing
// and hiding, and full screen, over a real player playing a generated clip; every request they
// make is recorded on its way to the player.
#include "test_main.h"

#include "controls_rig.h"
#include "player/controls_layers.h"
#include "player/controls_theme.h"
#include "player/seek_bar.h"
#include "player/volume_button.h"
#include "screenshot.h"

#include <QAbstractButton>
#include <QPointer>
#include <QWheelEvent>
#include <QtTest>

using Bar = PlayerControls::BottomBar;
Q_DECLARE_METATYPE(PlayerControls::BottomBar)

namespace {

void sendKey(QWidget *to, int key, Qt::KeyboardModifiers modifiers, bool autoRepeat)
{
    QKeyEvent press(QEvent::KeyPress, key, modifiers, QString(), autoRepeat);
    QApplication::sendEvent(to, &press);
    QKeyEvent release(QEvent::KeyRelease, key, modifiers, QString(), autoRepeat);
    QApplication::sendEvent(to, &release);
}

// What the window system delivers for a double click (QTest's sends the second press alone).
void doubleClick(QWidget *w, QPoint at)
{
    sendMouse(w, QEvent::MouseButtonPress, at);
    sendMouse(w, QEvent::MouseButtonRelease, at, Qt::LeftButton, Qt::NoButton);
    sendMouse(w, QEvent::MouseButtonDblClick, at);
    sendMouse(w, QEvent::MouseButtonRelease, at, Qt::LeftButton, Qt::NoButton);
}

QStringList names(const QList<QAbstractButton *> &buttons)
{
    QStringList out;
    for (auto *b : buttons)
        out << b->objectName();
    return out;
}

bool focusInside(const QWidget *w)
{
    const QWidget *focus = w ? w->window()->focusWidget() : nullptr;
    return focus && (focus == w || w->isAncestorOf(focus));
}

} // namespace

class TestPlayerControls : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void shortcuts_data()
    {
        QTest::addColumn<Bar>("bar");
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<qint64>("position"); // paused here first; -1: anywhere
        QTest::addColumn<double>("volume");   // set first; -1: as it is
        QTest::addColumn<int>("repeats");     // auto-repeats after the first press
        QTest::addColumn<QStringList>("requests");

        const Bar od = Bar::OnDemand;
        const Bar live = Bar::Live;
        const int none = Qt::NoModifier;
        auto row = [](const char *name) -> QTestData & { return QTest::newRow(name); };
        row("media play") << od << int(Qt::Key_MediaPlay) << none << -1ll << -1.0 << 0 << QStringList{"play"};
        row("media pause") << od << int(Qt::Key_MediaPause) << none << -1ll << -1.0 << 0 << QStringList{"pause"};
        row("media play/pause") << od << int(Qt::Key_MediaTogglePlayPause) << none << -1ll << -1.0 << 0
                                << QStringList{"playOrPause"};
        row("media next") << od << int(Qt::Key_MediaNext) << none << -1ll << -1.0 << 0 << QStringList{"next"};
        row("media previous") << od << int(Qt::Key_MediaPrevious) << none << -1ll << -1.0 << 0
                              << QStringList{"previous"};
        row("space") << od << int(Qt::Key_Space) << none << -1ll << -1.0 << 0 << QStringList{"playOrPause"};
        row("J goes back 10 s") << od << int(Qt::Key_J) << none << 20000ll << -1.0 << 0 << QStringList{"seek:10000"};
        row("J at 5 s asks for -5 s") << od << int(Qt::Key_J) << none << 5000ll << -1.0 << 0
                                      << QStringList{"seek:-5000"};
        row("I goes on 10 s") << od << int(Qt::Key_I) << none << 20000ll << -1.0 << 0 << QStringList{"seek:30000"};
        row("I past the end is not held back") << od << int(Qt::Key_I) << none << 40000ll << -1.0 << 0
                                               << QStringList{"seek:50000"};
        row("L is not I") << od << int(Qt::Key_L) << none << 20000ll << -1.0 << 0 << QStringList{};
        row("left goes back 2 s") << od << int(Qt::Key_Left) << none << 20000ll << -1.0 << 0
                                  << QStringList{"seek:18000"};
        row("right goes on 2 s") << od << int(Qt::Key_Right) << none << 20000ll << -1.0 << 0
                                 << QStringList{"seek:22000"};
        row("held right seeks on every repeat") << od << int(Qt::Key_Right) << none << 20000ll << -1.0 << 2
                                                << QStringList{"seek:22000", "seek:22000", "seek:22000"};
        row("keypad left, Num Lock does not matter") << od << int(Qt::Key_Left) << int(Qt::KeypadModifier) << 20000ll
                                                     << -1.0 << 0 << QStringList{"seek:18000"};
        row("up adds 5") << od << int(Qt::Key_Up) << none << -1ll << 50.0 << 0 << QStringList{"volume:55"};
        row("down takes 5") << od << int(Qt::Key_Down) << none << -1ll << 50.0 << 0 << QStringList{"volume:45"};
        row("down stops at 0") << od << int(Qt::Key_Down) << none << -1ll << 3.0 << 0 << QStringList{"volume:0"};
        row("held up stops at 100") << od << int(Qt::Key_Up) << none << -1ll << 90.0 << 3
                                    << QStringList{"volume:95", "volume:100", "volume:100", "volume:100"};
        row("F enters full screen") << od << int(Qt::Key_F) << none << -1ll << -1.0 << 0
                                    << QStringList{"fullScreen:on"};
        row("ctrl+J does nothing") << od << int(Qt::Key_J) << int(Qt::ControlModifier) << 20000ll << -1.0 << 0
                                   << QStringList{};
        row("shift+space does nothing") << od << int(Qt::Key_Space) << int(Qt::ShiftModifier) << -1ll << -1.0 << 0
                                        << QStringList{};
        row("alt+right does nothing") << od << int(Qt::Key_Right) << int(Qt::AltModifier) << 20000ll << -1.0 << 0
                                      << QStringList{};
        row("meta+up does nothing") << od << int(Qt::Key_Up) << int(Qt::MetaModifier) << -1ll << 50.0 << 0
                                    << QStringList{};
        row("ctrl+F does nothing") << od << int(Qt::Key_F) << int(Qt::ControlModifier) << -1ll << -1.0 << 0
                                   << QStringList{};
        row("escape when windowed, outside any page stack") << od << int(Qt::Key_Escape) << none << -1ll << -1.0
                                                                 << 0 << QStringList{};
        row("live: J still seeks") << live << int(Qt::Key_J) << none << 20000ll << -1.0 << 0
                                   << QStringList{"seek:10000"};
        row("live: I still seeks") << live << int(Qt::Key_I) << none << 20000ll << -1.0 << 0
                                   << QStringList{"seek:30000"};
        row("live: left still seeks") << live << int(Qt::Key_Left) << none << 20000ll << -1.0 << 0
                                      << QStringList{"seek:18000"};
        row("live: right still seeks") << live << int(Qt::Key_Right) << none << 20000ll << -1.0 << 0
                                       << QStringList{"seek:22000"};
        row("live: media next") << live << int(Qt::Key_MediaNext) << none << -1ll << -1.0 << 0
                                << QStringList{"next"};
        row("live: media previous") << live << int(Qt::Key_MediaPrevious) << none << -1ll << -1.0 << 0
                                    << QStringList{"previous"};
        row("live: up") << live << int(Qt::Key_Up) << none << -1ll << 50.0 << 0 << QStringList{"volume:55"};
    }

    void shortcuts()
    {
        QFETCH(Bar, bar);
        QFETCH(int, key);
        QFETCH(int, modifiers);
        QFETCH(qint64, position);
        QFETCH(double, volume);
        QFETCH(int, repeats);
        QFETCH(QStringList, requests);

        ControlsRig &r = rig(bar);
        if (position >= 0)
            QVERIFY(r.pauseAt(position));
        if (volume >= 0)
            QVERIFY(r.volumeAt(volume));
        // Also while the bars are hidden.
        QVERIFY(r.hideBars());
        QTRY_COMPARE(r.focused(), static_cast<QWidget *>(r.controls()));
        r.commands->log.clear();
        for (int i = 0; i <= repeats; ++i)
            sendKey(r.focused(), key, Qt::KeyboardModifiers(modifiers), i > 0);
        QTest::qWait(50);
        QCOMPARE(r.commands->log, requests);
        if (requests.contains(QStringLiteral("fullScreen:on"))) {
            QVERIFY(r.view->isFullScreen());
            QTRY_VERIFY(focusInside(r.view));
            sendKey(r.focused(), Qt::Key_Escape, Qt::NoModifier, false);
            QVERIFY(!r.view->isFullScreen());
        }
    }

    void liveBarHasNoSkipsNorPosition_data()
    {
        QTest::addColumn<Bar>("bar");
        QTest::addColumn<QStringList>("buttons");
        QTest::addColumn<bool>("positionText");
        QTest::newRow("on demand") << Bar::OnDemand
                                   << QStringList{"controlsBackButton", "skipBackButton", "playPauseButton",
                                                  "skipForwardButton", "volumeIconButton", "fullScreenButton",
                                                  "fitButton"}
                                   << true;
        QTest::newRow("live") << Bar::Live
                              << QStringList{"controlsBackButton", "playPauseButton", "volumeIconButton",
                                             "fullScreenButton", "fitButton"}
                              << false;
    }

    // Tab walks every button (showing hidden bars first), Shift+Tab walks back, and Enter
    // presses the framed one; Space keeps its own meaning meanwhile.
    void liveBarHasNoSkipsNorPosition()
    {
        QFETCH(Bar, bar);
        QFETCH(QStringList, buttons);
        QFETCH(bool, positionText);
        ControlsRig &r = rig(bar);
        PlayerControls *c = r.controls();
        QCOMPARE(names(c->barButtons()), buttons);
        QCOMPARE(c->findChild<QWidget *>(QStringLiteral("positionLabel")) != nullptr, positionText);
        QCOMPARE(c->findChild<QWidget *>(QStringLiteral("skipBackButton")) != nullptr, positionText);
        // Left to right: the play/pause and volume on the left, full screen and fit at the right end.
        auto x = [c](const char *name) {
            auto *w = c->findChild<QWidget *>(QLatin1String(name));
            return w->mapTo(c, QPoint(0, 0)).x();
        };
        QVERIFY(x("playPauseButton") < x("volumeIconButton"));
        QVERIFY(x("volumeIconButton") < c->width() / 2);
        QVERIFY(x("fullScreenButton") > c->width() / 2);
        QVERIFY(x("fullScreenButton") < x("fitButton"));
        QCOMPARE(x("fitButton") + ControlsTheme::kButtonSize, c->width() - ControlsTheme::kBarMargin);

        QVERIFY(r.hideBars());
        QTRY_COMPARE(r.focused(), static_cast<QWidget *>(c));
        QStringList forward;
        for (int i = 0; i < buttons.size() + 1; ++i) {
            QTest::keyClick(r.focused(), Qt::Key_Tab);
            QVERIFY(c->isMounted());
            QVERIFY(c->controlsVisible());
            forward << r.focused()->objectName();
        }
        QCOMPARE(forward, buttons + QStringList{buttons.first()});
        QStringList backward;
        for (int i = 0; i < buttons.size(); ++i) {
            QTest::keyClick(r.focused(), Qt::Key_Backtab, Qt::ShiftModifier);
            backward << r.focused()->objectName();
        }
        QStringList expectedBack = buttons;
        std::reverse(expectedBack.begin(), expectedBack.end());
        QCOMPARE(backward, expectedBack);

        // The shortcuts go on: Space plays or pauses, it does not press the framed back button.
        QCOMPARE(r.focused()->objectName(), QStringLiteral("controlsBackButton"));
        r.commands->log.clear();
        QTest::keyClick(r.focused(), Qt::Key_Space);
        QCOMPARE(r.commands->log, QStringList{"playOrPause"});
    }

    void enterPressesTheFramedButton_data()
    {
        QTest::addColumn<Bar>("bar");
        QTest::addColumn<QString>("button");
        QTest::addColumn<int>("key");
        QTest::addColumn<QString>("request");
        QTest::newRow("skip back by return") << Bar::OnDemand << "skipBackButton" << int(Qt::Key_Return)
                                             << "seek:10000";
        QTest::newRow("play/pause by keypad enter") << Bar::OnDemand << "playPauseButton" << int(Qt::Key_Enter)
                                                    << "playOrPause";
        QTest::newRow("skip forward by select") << Bar::OnDemand << "skipForwardButton" << int(Qt::Key_Select)
                                                << "seek:30000";
        QTest::newRow("volume mutes") << Bar::OnDemand << "volumeIconButton" << int(Qt::Key_Return) << "volume:0";
        QTest::newRow("full screen") << Bar::OnDemand << "fullScreenButton" << int(Qt::Key_Return)
                                     << "fullScreen:on";
        QTest::newRow("fit") << Bar::OnDemand << "fitButton" << int(Qt::Key_Return) << "fit";
        QTest::newRow("live play/pause") << Bar::Live << "playPauseButton" << int(Qt::Key_Select) << "playOrPause";
        QTest::newRow("live fit") << Bar::Live << "fitButton" << int(Qt::Key_Return) << "fit";
        QTest::newRow("live full screen") << Bar::Live << "fullScreenButton" << int(Qt::Key_Select)
                                          << "fullScreen:on";
    }

    void enterPressesTheFramedButton()
    {
        QFETCH(Bar, bar);
        QFETCH(QString, button);
        QFETCH(int, key);
        QFETCH(QString, request);
        ControlsRig &r = rig(bar);
        QVERIFY(r.pauseAt(20000));
        QVERIFY(r.volumeAt(60));
        PlayerControls *c = r.controls();
        for (int i = 0; i < 10 && r.focused()->objectName() != button; ++i)
            QTest::keyClick(r.focused(), Qt::Key_Tab);
        QCOMPARE(r.focused()->objectName(), button);
        r.commands->log.clear();
        const int fitsBefore = r.fitToggles;
        const bool containBefore = r.contain;
        QTest::keyClick(r.focused(), Qt::Key(key));
        if (request == QLatin1String("fit")) {
            QCOMPARE(r.fitToggles, fitsBefore + 1);
            QCOMPARE(r.contain, !containBefore);
            QVERIFY(r.commands->log.isEmpty());
        } else {
            QCOMPARE(r.commands->log, QStringList{request});
        }
        if (r.view->isFullScreen()) {
            QVERIFY(r.controls() != c); // a new set in full screen, holding the keys
            QTRY_VERIFY(focusInside(r.view));
            QTest::keyClick(r.focused(), Qt::Key_Escape);
            QVERIFY(!r.view->isFullScreen());
            QTRY_VERIFY(focusInside(r.view));
        }
    }

    void wheelAndDragSteps_data()
    {
        QTest::addColumn<double>("volume");
        QTest::addColumn<QString>("gesture"); // wheel:<dx>,<dy> or drag:<dx>,<dy> per move, three moves
        QTest::addColumn<QStringList>("requests");
        QTest::newRow("wheel away from the user") << 50.0 << "wheel:0,120" << QStringList{"volume:55"};
        QTest::newRow("wheel towards the user") << 50.0 << "wheel:0,-120" << QStringList{"volume:45"};
        QTest::newRow("a fine wheel step is still 5") << 50.0 << "wheel:0,-15" << QStringList{"volume:45"};
        QTest::newRow("wheel up at 100") << 100.0 << "wheel:0,120" << QStringList{"volume:100"};
        QTest::newRow("wheel down at 2") << 2.0 << "wheel:0,-120" << QStringList{"volume:0"};
        QTest::newRow("horizontal wheel") << 50.0 << "wheel:120,0" << QStringList{};
        QTest::newRow("drag down, one step per move") << 50.0 << "drag:0,20"
                                                      << QStringList{"volume:45", "volume:40", "volume:35"};
        QTest::newRow("drag up, however far") << 50.0 << "drag:0,-90"
                                              << QStringList{"volume:55", "volume:60", "volume:65"};
        QTest::newRow("drag sideways") << 50.0 << "drag:30,0" << QStringList{};
    }

    void wheelAndDragSteps()
    {
        QFETCH(double, volume);
        QFETCH(QString, gesture);
        QFETCH(QStringList, requests);
        ControlsRig &r = rig(Bar::OnDemand);
        QVERIFY(r.volumeAt(volume));
        PlayerControls *c = r.controls();
        const QPoint centre = c->rect().center();
        const QStringList parts = gesture.section(QLatin1Char(':'), 1).split(QLatin1Char(','));
        const QPoint step(parts.at(0).toInt(), parts.at(1).toInt());
        r.commands->log.clear();
        if (gesture.startsWith(QLatin1String("wheel"))) {
            QWheelEvent wheel(centre, c->mapToGlobal(centre), QPoint(), step, Qt::NoButton, Qt::NoModifier,
                              Qt::NoScrollPhase, false);
            QApplication::sendEvent(c, &wheel);
        } else {
            // Each move is a step: the player's level is not waited for between them.
            sendMouse(c, QEvent::MouseButtonPress, centre);
            for (int i = 1; i <= 3; ++i)
                sendMouse(c, QEvent::MouseMove, centre + step * i, Qt::NoButton, Qt::LeftButton);
            sendMouse(c, QEvent::MouseButtonRelease, centre + step * 3, Qt::LeftButton, Qt::NoButton);
        }
        QTest::qWait(200);
        // A drag is not a press: nothing plays or pauses.
        QCOMPARE(r.commands->log, requests);
    }

    void pressOnThePicture_data()
    {
        QTest::addColumn<int>("fromBottom"); // the press is this far above the bottom edge
        QTest::addColumn<bool>("barsShown");
        QTest::addColumn<bool>("toggles");
        QTest::newRow("bottom bar, shown") << 30 << true << false;
        QTest::newRow("bottom bar, hidden") << 30 << false << true;
        QTest::newRow("top of the guard, shown") << 66 << true << false;
        QTest::newRow("just above the guard, shown") << 67 << true << true;
        QTest::newRow("middle, shown") << 300 << true << true;
        QTest::newRow("middle, hidden") << 300 << false << true;
    }

    void pressOnThePicture()
    {
        QFETCH(int, fromBottom);
        QFETCH(bool, barsShown);
        QFETCH(bool, toggles);
        ControlsRig &r = rig(Bar::OnDemand);
        PlayerControls *c = r.controls();
        if (!barsShown)
            QVERIFY(r.hideBars());
        QCOMPARE(c->isMounted(), barsShown);
        // In the bars' side margin, where neither the seek bar nor a button takes the press.
        const QPoint at(8, c->height() - fromBottom);
        r.commands->log.clear();
        sendMouse(c, QEvent::MouseButtonPress, at);
        sendMouse(c, QEvent::MouseButtonRelease, at, Qt::LeftButton, Qt::NoButton);
        QTest::qWait(200);
        QCOMPARE(r.commands->log, toggles ? QStringList{"playOrPause"} : QStringList{});
    }

    void doubleClickTogglesFullScreenOnly()
    {
        ControlsRig &r = rig(Bar::OnDemand);
        r.player->play();
        QTRY_VERIFY_WITH_TIMEOUT(r.player->playing(), kPlayerWait);
        // A first click right after the set appears is a single press, not half of a double one.
        PlayerControls *c = r.controls();
        r.commands->log.clear();
        QTest::mouseClick(c, Qt::LeftButton, {}, c->rect().center());
        QTRY_COMPARE(r.commands->log, QStringList{"playOrPause"});
        QVERIFY(!r.view->isFullScreen());
        QTRY_VERIFY_WITH_TIMEOUT(!r.player->playing(), kPlayerWait);
        QTest::qWait(500);

        r.commands->log.clear();
        doubleClick(c, c->rect().center());
        QTRY_COMPARE(r.commands->log, (QStringList{"playOrPause", "playOrPause", "fullScreen:on"}));
        QVERIFY(r.view->isFullScreen());
        QTest::qWait(500);
        QVERIFY(!r.player->playing());

        // The full-screen set starts afresh: another double click leaves full screen.
        PlayerControls *full = r.controls();
        QVERIFY(full != c);
        r.commands->log.clear();
        doubleClick(full, full->rect().center());
        QTRY_COMPARE(r.commands->log, (QStringList{"playOrPause", "playOrPause", "fullScreen:off"}));
        QVERIFY(!r.view->isFullScreen());
        QTest::qWait(500);
        QVERIFY(!r.player->playing());
    }

    void hidesThreeSecondsAfterTheLastMovement()
    {
        ControlsRig &r = rig(Bar::OnDemand);
        PlayerControls *c = r.controls();
        QTimer *timer = c->hideTimer();
        QCOMPARE(timer->interval(), 3000);
        QVERIFY(timer->isSingleShot());
        QVERIFY(timer->isActive());
        QVERIFY(c->isMounted());
        QVERIFY(c->controlsVisible());
        // Shown from the start, the subtitles not lifted before any movement.
        QCOMPARE(r.view->subtitleStyle().padding.bottom(), 24);
        QTRY_VERIFY_WITH_TIMEOUT(!c->controlsVisible(), 10000);
        QTRY_VERIFY_WITH_TIMEOUT(!c->isMounted(), 5000);
        QVERIFY(!c->seekBar());
        QCOMPARE(c->cursor().shape(), Qt::BlankCursor);
        QCOMPARE(r.view->subtitleStyle().padding.bottom(), 24);

        // A movement over a button brings them back, lifts the subtitles and starts the timer again.
        QTest::mouseMove(c, c->rect().center());
        QTRY_VERIFY(c->isMounted());
        QWidget *fit = c->findChild<QWidget *>(QStringLiteral("fitButton"));
        QTest::mouseMove(fit, fit->rect().center());
        QVERIFY(c->controlsVisible());
        QCOMPARE(c->cursor().shape(), Qt::ArrowCursor);
        QCOMPARE(r.view->subtitleStyle().padding.bottom(), 80);
        QVERIFY(timer->isActive());
        Screenshot::save(r.window.get(), QStringLiteral("player_controls_shown_over_headless_view"));
        // Resting over the button does not keep them.
        QTRY_VERIFY_WITH_TIMEOUT(!c->isMounted(), 10000);
        QCOMPARE(r.view->subtitleStyle().padding.bottom(), 24);
    }

    void seekBarPressHoldsTheControls()
    {
        ControlsRig &r = rig(Bar::OnDemand);
        QTRY_VERIFY_WITH_TIMEOUT(r.player->duration() > 0, kPlayerWait);
        PlayerControls *c = r.controls();
        SeekBar *bar = c->seekBar();
        QTest::mouseMove(bar, QPoint(bar->width() / 2, bar->height() / 2));
        QTRY_VERIFY(bar->isHovering());
        sendMouse(bar, QEvent::MouseButtonPress, QPoint(bar->width() / 2, bar->height() / 2));
        QVERIFY(bar->isDragging());
        QVERIFY(!c->hideTimer()->isActive());
        QTest::qWait(4000);
        QVERIFY(c->isMounted());
        QVERIFY(c->controlsVisible());
        r.commands->log.clear();
        sendMouse(bar, QEvent::MouseButtonRelease, QPoint(bar->width() / 2, bar->height() / 2), Qt::LeftButton,
                  Qt::NoButton);
        QCOMPARE(r.commands->log.size(), 1);
        QVERIFY(r.commands->log.first().startsWith(QLatin1String("seek:")));
        QVERIFY(c->hideTimer()->isActive());
        QCOMPARE(c->hideTimer()->interval(), 3000);
        // The pointer stays over the bar: the release's timer still hides them.
        QTRY_VERIFY_WITH_TIMEOUT(!c->isMounted(), 10000);
    }

    void leavingHidesAtOnce()
    {
        ControlsRig &r = rig(Bar::OnDemand);
        PlayerControls *c = r.controls();
        QTest::mouseMove(c, c->rect().center());
        QTRY_COMPARE(r.view->subtitleStyle().padding.bottom(), 80);
        QEvent leave(QEvent::Leave);
        QApplication::sendEvent(c, &leave);
        QVERIFY(!c->controlsVisible());
        QVERIFY(!c->hideTimer()->isActive());
        QCOMPARE(r.view->subtitleStyle().padding.bottom(), 24);
        // Gone once the fade ends (no timer was started above; a busy machine may draw the
        // fade late).
        QTRY_VERIFY_WITH_TIMEOUT(!c->isMounted(), 30000);
    }

    void spinnerShowsWhileBufferingEvenWithTheBarsHidden()
    {
        m_rig.reset();
        ControlsRig r(Bar::OnDemand, QString());
        // A stream whose server never answers: the player waits for it for ever.
        r.media.server.on("GET", QStringLiteral("/media/stalled.mp4"), ScriptedAnswer{.withhold = true});
        PlayerControls *c = r.controls();
        auto *spinner = c->findChild<BufferingSpinner *>(QStringLiteral("bufferingSpinner"));
        QVERIFY(spinner);
        QCOMPARE(spinner->opacity(), 0.0);
        QVERIFY(r.player->open(r.media.url(QStringLiteral("stalled"))));
        QTRY_VERIFY_WITH_TIMEOUT(c->buffering(), kPlayerWait);
        QTRY_COMPARE(spinner->opacity(), 1.0);
        QVERIFY(r.hideBars());
        QTest::qWait(300);
        QVERIFY(spinner->isVisible());
        QCOMPARE(spinner->opacity(), 1.0);
        // Centred between the bands the bars take.
        QCOMPARE(spinner->geometry(), QRect(0, 56, c->width(), c->height() - 112));
    }

    void cleanupTestCase() { m_rig.reset(); }

private:
    // One player for the tests that only need a view: each asks for fresh controls of its kind.
    ControlsRig &rig(Bar bar)
    {
        if (!m_rig)
            m_rig = std::make_unique<ControlsRig>(bar);
        if (m_rig->view->isFullScreen())
            m_rig->view->exitFullScreen();
        m_rig->setBar(bar);
        m_rig->contain = true;
        if (!QTest::qWaitFor([&] { return m_rig->player->duration() > 0; }, kPlayerWait))
            QTest::qFail("the player never learned the clip's length", __FILE__, __LINE__);
        m_rig->commands->log.clear();
        return *m_rig;
    }

    std::unique_ptr<ControlsRig> m_rig;
};

TAVLION_TEST_MAIN(TestPlayerControls)
#include "tst_player_controls.moc"
