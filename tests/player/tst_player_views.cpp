// The views of the player's bars: the seek bar, the volume button, the play/pause button and
// the position text, over a real player playing a generated clip.
#include "test_main.h"

#include "controls_rig.h"
#include "player/player_views.h"
#include "player/seek_bar.h"
#include "player/volume_button.h"

#include <QAbstractButton>
#include <QPointer>
#include <QtTest>

// Each case builds its own ControlsRig, so no player, bar or command log carries over from one
// case to the next.
class TestPlayerViews : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // The reference, not the value, picks the format. Up to one hour inclusive it is mm:ss, so
    // minutes run on to 60. Up to one day inclusive it is hh:mm:ss. Beyond a day it is
    // ddd:hh:mm:ss. Signs are dropped from both value and reference, and milliseconds are cut, not
    // rounded.
    void durationLabels_data()
    {
        QTest::addColumn<qint64>("value");
        QTest::addColumn<qint64>("reference");
        QTest::addColumn<QString>("label");
        // All amounts are in milliseconds. For example, d + 2 h + 3 min + 4 s = 93784000 ms, which
        // against a two-day reference reads 001:02:03:04.
        constexpr qint64 s = 1000, min = 60 * s, h = 60 * min, d = 24 * h;
        QTest::newRow("nothing yet") << 0ll << 0ll << "00:00";
        QTest::newRow("75 s of 50 min") << 75 * s << 50 * min << "01:15";
        QTest::newRow("50 min of 50 min") << 50 * min << 50 * min << "50:00";
        QTest::newRow("75 s of 2 h") << 75 * s << 2 * h << "00:01:15";
        QTest::newRow("2 h of 2 h") << 2 * h << 2 * h << "02:00:00";
        QTest::newRow("exactly 1 h counts minutes on") << h << h << "60:00";
        QTest::newRow("just over 1 h shows hours") << h << h + s << "01:00:00";
        QTest::newRow("a day exactly is still hours") << d << d << "24:00:00";
        QTest::newRow("1 d 2 h 3 min 4 s of 2 d") << d + 2 * h + 3 * min + 4 * s << 2 * d << "001:02:03:04";
        QTest::newRow("0 of 2 d") << 0ll << 2 * d << "000:00:00:00";
        QTest::newRow("negative is its absolute value") << -75 * s << 50 * min << "01:15";
        QTest::newRow("negative reference counts as positive") << 75 * s << -2 * h << "00:01:15";
        QTest::newRow("parts of a second are dropped") << 75999ll << 50 * min << "01:15";
    }

    void durationLabels()
    {
        QFETCH(qint64, value);
        QFETCH(qint64, reference);
        QFETCH(QString, label);
        QCOMPARE(durationLabel(value, reference), label);
    }

    // An empty clip name gives a rig with nothing loaded, so every view shows its starting state.
    // The label joins position and duration with " / ".
    void nothingLoadedShowsZeros()
    {
        ControlsRig r(PlayerControls::BottomBar::OnDemand, QString());
        PlayerControls *c = r.controls();
        SeekBar *bar = c->seekBar();
        QCOMPARE(bar->duration(), 0);
        QCOMPARE(bar->positionPercent(), 0.0);
        QCOMPARE(bar->bufferPercent(), 0.0);
        QCOMPARE(bar->playedFraction(), 0.0);
        auto *label = c->findChild<PositionLabel *>(QStringLiteral("positionLabel"));
        QCOMPARE(label->text(), QStringLiteral("00:00 / 00:00"));
    }

    void dragFollowsThePointerAndReleaseSeeks_data()
    {
        // All three inputs are fractions of the bar's width. The second row shows that a press
        // without movement seeks to the last hovered point (0.75), not to the press point (0.2).
        QTest::addColumn<qreal>("hoverAt");  // fraction of the last movement over the bar
        QTest::addColumn<qreal>("pressAt");  // where the press and release happen, without movement between
        QTest::addColumn<qreal>("dragTo");   // a movement while pressed; < 0: none
        QTest::addColumn<qreal>("seekFraction");
        QTest::newRow("press and release where the pointer moved") << 0.25 << 0.25 << -1.0 << 0.25;
        QTest::newRow("press without movement uses the last hover") << 0.75 << 0.2 << -1.0 << 0.75;
        QTest::newRow("dragged further") << 0.25 << 0.25 << 0.6 << 0.6;
        QTest::newRow("dragged past the end stops at the end") << 0.5 << 0.5 << 1.5 << 1.0;
    }

    void dragFollowsThePointerAndReleaseSeeks()
    {
        QFETCH(qreal, hoverAt);
        QFETCH(qreal, pressAt);
        QFETCH(qreal, dragTo);
        QFETCH(qreal, seekFraction);
        ControlsRig r;
        // The bars stay on screen while the clip opens: on a busy machine that can take longer
        // than the three seconds after which they hide.
        r.controls()->hideTimer()->stop();
        QTRY_VERIFY_WITH_TIMEOUT(r.player->playing() && r.player->duration() > 0, kPlayerWait);
        SeekBar *bar = r.controls()->seekBar();
        QVERIFY(bar);
        // xOf rounds to a whole pixel; on a 400 px bar, 0.25 gives x = 100.
        const int y = bar->height() / 2;
        auto xOf = [bar](qreal f) { return int(std::lround(f * bar->width())); };
        QTest::mouseMove(bar, QPoint(xOf(hoverAt), y));
        QTRY_VERIFY(bar->isHovering());
        // The bar's fraction is the rounded pixel over the width, so the expected value is built
        // the same way rather than taken from hoverAt.
        QCOMPARE(bar->pointerFraction(), qreal(xOf(hoverAt)) / bar->width());

        sendMouse(bar, QEvent::MouseButtonPress, QPoint(xOf(pressAt), y));
        // No move event has reached the bar since the hover, so the fraction still comes from that
        // hover.
        QVERIFY(bar->isDragging());
        // The position is taken at the press so the test can check later that player reports leave
        // the bar's position unchanged while it is held.
        const qint64 heldPosition = bar->position();
        if (dragTo >= 0)
            sendMouse(bar, QEvent::MouseMove, QPoint(xOf(dragTo), y), Qt::NoButton, Qt::LeftButton);
        const qreal fraction = bar->pointerFraction();
        // A drag past the end is clamped: at 1.5, x lies beyond the width and min(1, 1.5) = 1.
        QCOMPARE(fraction, std::min(qreal(1), qreal(xOf(dragTo >= 0 ? dragTo : hoverAt)) / bar->width()));
        QCOMPARE(bar->playedFraction(), fraction);
        // The player plays on, and its reports do not move what the bar shows.
        const qint64 playerAt = r.player->position();
        QTRY_VERIFY_WITH_TIMEOUT(r.player->position() > playerAt + 500, kPlayerWait);
        QCOMPARE(bar->position(), heldPosition);
        QCOMPARE(bar->playedFraction(), fraction);

        // Clearing the log first makes the release the only possible source of the command checked
        // below.
        r.commands->log.clear();
        sendMouse(bar, QEvent::MouseButtonRelease, QPoint(xOf(pressAt), y), Qt::LeftButton, Qt::NoButton);
        QVERIFY(!bar->isDragging());
        // The seek target is the duration times the held fraction, rounded; with 30000 ms and 0.25
        // it is seek:7500.
        const qint64 target = std::llround(double(r.player->duration()) * fraction);
        QCOMPARE(r.commands->log, QStringList{QStringLiteral("seek:%1").arg(target)});
        QCOMPARE(bar->position(), target); // shown at once
        // Pixel rounding moves the fraction slightly, so the row's fraction is checked only to
        // within one per cent of the duration.
        QVERIFY(qAbs(seekFraction * r.player->duration() - target) < r.player->duration() / 100.0);
        // And the player gets there.
        QTRY_VERIFY_WITH_TIMEOUT(qAbs(r.player->position() - target) < 1500, kPlayerWait);
    }

    // The "short" clip gives the label a duration of 00:30.
    void completedEmptiesThePlayedPartNotTheText()
    {
        ControlsRig r(PlayerControls::BottomBar::OnDemand, QStringLiteral("short"));
        PlayerControls *c = r.controls();
        // The bars stay on screen until the end: views that left the screen with them skip the
        // player's notifications, and a busy machine can take longer than the bars' three
        // seconds to open the clip and play it to its end.
        c->hideTimer()->stop();
        QTRY_VERIFY_WITH_TIMEOUT(r.player->playing() && r.player->duration() > 0, kPlayerWait);
        SeekBar *bar = c->seekBar();
        auto *label = c->findChild<PositionLabel *>(QStringLiteral("positionLabel"));
        // What the views show in the moment the player says it has completed (a later position
        // report may fill the bar again).
        struct Shown
        {
            bool seen = false;
            bool onScreen = false;
            qint64 position = -1;
            qreal played = -1;
            QString text;
        } atEnd;
        // With the bar as context, the connection ends when the bar is destroyed. Only the first
        // report of completed == true is recorded.
        QObject::connect(r.player.get(), &MpvPlayer::completedChanged, bar, [&atEnd, c, bar, label](bool completed) {
            if (!completed || atEnd.seen)
                return;
            atEnd = {true, c->isMounted() && bar->isVisible(), bar->position(), bar->playedFraction(), label->text()};
        });
        // Position reports that arrive after completion may refill the bar. When any arrive, the
        // bar's final position is not checked.
        int positionsAfterTheEnd = 0;
        QObject::connect(r.player.get(), &MpvPlayer::positionChanged, bar, [&atEnd, &positionsAfterTheEnd] {
            positionsAfterTheEnd += atEnd.seen ? 1 : 0;
        });
        // Seeking 1.5 s before the end lets the clip complete within the wait.
        r.player->seek(r.player->duration() - 1500);
        QTRY_VERIFY_WITH_TIMEOUT(bar->positionPercent() > 0.9, kPlayerWait);
        QTRY_VERIFY_WITH_TIMEOUT(atEnd.seen, kPlayerWait);
        QVERIFY(r.player->completed());
        if (positionsAfterTheEnd == 0)
            QCOMPARE(bar->position(), 0);
        QVERIFY(atEnd.onScreen);
        QCOMPARE(atEnd.position, 0);
        QCOMPARE(atEnd.played, 0.0);
        // At completion the text keeps a position near the end, between 00:2x and 00:30, while the
        // played part is already empty.
        QVERIFY2(atEnd.text.startsWith(QLatin1String("00:2")) || atEnd.text.startsWith(QLatin1String("00:30")),
                 qPrintable(atEnd.text));
        QCOMPARE(atEnd.text.section(QLatin1String(" / "), 1), QStringLiteral("00:30"));
    }

    void playPauseFollowsThePlayer()
    {
        ControlsRig r;
        r.controls()->hideTimer()->stop(); // as above: the bars stay while the clip opens
        QTRY_VERIFY_WITH_TIMEOUT(r.player->playing(), kPlayerWait);
        auto *button = r.controls()->findChild<PlayPauseButton *>(QStringLiteral("playPauseButton"));
        QVERIFY(button);
        // The animation settles at 1 while playing and at 0 while paused.
        QTRY_COMPARE(button->animationValue(), 1.0);
        r.commands->log.clear();
        QTest::mouseClick(button, Qt::LeftButton);
        // A click sends exactly one playOrPause command; the button's state changes only once the
        // player reports the pause.
        QCOMPARE(r.commands->log, QStringList{"playOrPause"});
        QTRY_VERIFY_WITH_TIMEOUT(!r.player->playing(), kPlayerWait);
        QCOMPARE(button->animationTarget(), 0.0);
        QTRY_COMPARE(button->animationValue(), 0.0);
        // A fresh button reads the state it finds.
        r.setBar(PlayerControls::BottomBar::Live);
        auto *fresh = r.controls()->findChild<PlayPauseButton *>(QStringLiteral("playPauseButton"));
        QCOMPARE(fresh->animationValue(), 0.0);
    }

    void muteToggle_data()
    {
        QTest::addColumn<double>("start");
        // "before" is the level kept for unmuting. "bars-return" hides the bars and brings new
        // ones by hover.
        QTest::addColumn<QStringList>("steps"); // press, slider:<level>, bars-return
        QTest::addColumn<double>("level");
        QTest::addColumn<bool>("muted");
        QTest::addColumn<double>("before");
        // For example, a press at 35 sends the volume to 0 and keeps 35 as the level to restore; a
        // second press brings 35 back.
        QTest::newRow("mute at 35") << 35.0 << QStringList{"press"} << 0.0 << true << 35.0;
        QTest::newRow("mute at 35, press again") << 35.0 << QStringList{"press", "press"} << 35.0 << false << 35.0;
        // 75 lies on a whole pixel of the 52 wide slider.
        QTest::newRow("mute at 35, slider to 75, press mutes again")
            << 35.0 << QStringList{"press", "slider:75", "press"} << 0.0 << true << 75.0;
        // The returned bars' button is not muted and keeps 0 as its earlier level, so the next
        // press behaves as a press at 0 and goes to 100.
        QTest::newRow("mute, the bars hide and return, press") << 35.0 << QStringList{"press", "bars-return", "press"}
                                                               << 100.0 << false << 100.0;
        QTest::newRow("press at 0") << 0.0 << QStringList{"press"} << 100.0 << false << 100.0;
    }

    void muteToggle()
    {
        QFETCH(double, start);
        QFETCH(QStringList, steps);
        QFETCH(double, level);
        QFETCH(bool, muted);
        QFETCH(double, before);
        ControlsRig r(PlayerControls::BottomBar::OnDemand, QString());
        // volumeAt sets the player's starting volume and reports whether that worked.
        QVERIFY(r.volumeAt(start));
        for (const QString &step : steps) {
            VolumeButton *volume = r.controls()->volumeButton();
            QVERIFY(volume);
            // Each step begins with the button and the player agreeing on the volume.
            QCOMPARE(volume->volume(), r.player->volume());
            double expected = -1;
            if (step == QLatin1String("press")) {
                QTest::mouseClick(volume->iconButton(), Qt::LeftButton);
                // The command just sent has the form volume:<level>, and the level after the colon
                // is what both player and button must reach.
                expected = r.commands->log.last().section(QLatin1Char(':'), 1).toDouble();
            } else if (step.startsWith(QLatin1String("slider:"))) {
                expected = step.section(QLatin1Char(':'), 1).toDouble();
                QTest::mouseMove(volume->iconButton(), volume->iconButton()->rect().center());
                // The slider opens to 82 px only while the icon is hovered, so the hover has to
                // come before the click.
                QTRY_COMPARE(volume->sliderAreaWidth(), 82.0);
                VolumeSlider *slider = volume->slider();
                QTest::mouseClick(slider, Qt::LeftButton, {},
                                  QPoint(int(std::lround(slider->width() * expected / 100)), slider->height() / 2));
                QVERIFY(!volume->isMuted());
            } else {
                // Held weakly: once the hidden bars' button is deleted, a new one may take its address.
                const QPointer<VolumeButton> hidden = volume;
                // hideBars removes the current bars, and onHover brings up new ones with a new
                // volume button.
                QVERIFY(r.hideBars());
                r.controls()->onHover();
                VolumeButton *fresh = r.controls()->volumeButton();
                QVERIFY(fresh && fresh != hidden.data());
                QVERIFY(!fresh->isMuted());
                QCOMPARE(fresh->volumeBeforeMute(), 0.0);
                QCOMPARE(fresh->volume(), 0.0);
                continue;
            }
            // The player comes first because the button follows the player's reports.
            QTRY_COMPARE_WITH_TIMEOUT(r.player->volume(), expected, kPlayerWait);
            QTRY_COMPARE(r.controls()->volumeButton()->volume(), expected);
        }
        VolumeButton *volume = r.controls()->volumeButton();
        QCOMPARE(volume->volume(), level);
        QCOMPARE(volume->isMuted(), muted);
        QCOMPARE(volume->volumeBeforeMute(), before);
    }

    void sliderOpensOnlyWhileHovered()
    {
        ControlsRig r(PlayerControls::BottomBar::OnDemand, QString());
        PlayerControls *c = r.controls();
        VolumeButton *volume = c->volumeButton();
        QVERIFY(!volume->isHovering());
        // Closed, the slider area is 12 px wide and invisible; opened, it is 82 px wide and
        // opaque.
        QCOMPARE(volume->sliderAreaWidth(), 12.0);
        QCOMPARE(volume->sliderOpacity(), 0.0);
        // Over the picture, away from the button: still closed.
        QTest::mouseMove(c, c->rect().center());
        // The pause shows that hovering elsewhere over the picture does not open the slider, even
        // after a delay.
        QTest::qWait(300);
        QCOMPARE(volume->sliderAreaWidth(), 12.0);
        QTest::mouseMove(volume->iconButton(), volume->iconButton()->rect().center());
        QTRY_VERIFY(volume->isHovering());
        QTRY_COMPARE(volume->sliderAreaWidth(), 82.0);
        QCOMPARE(volume->sliderOpacity(), 1.0);
        QTest::mouseMove(c, c->rect().center());
        QTRY_VERIFY(!volume->isHovering());
        QTRY_COMPARE(volume->sliderAreaWidth(), 12.0);
        QCOMPARE(volume->sliderOpacity(), 0.0);
    }

    void volumeIconAndWheel_data()
    {
        QTest::addColumn<double>("start");
        QTest::addColumn<int>("wheel");
        QTest::addColumn<double>("level");
        // One notch of 120 moves the volume by 5, and the result is clamped to 0–100: 98 becomes
        // 100 and 3 becomes 0.
        QTest::newRow("louder") << 40.0 << 120 << 45.0;
        QTest::newRow("quieter") << 40.0 << -120 << 35.0;
        QTest::newRow("not past 100") << 98.0 << 120 << 100.0;
        QTest::newRow("not below 0") << 3.0 << -120 << 0.0;
    }

    void volumeIconAndWheel()
    {
        QFETCH(double, start);
        QFETCH(int, wheel);
        QFETCH(double, level);
        ControlsRig r(PlayerControls::BottomBar::OnDemand, QString());
        QVERIFY(r.volumeAt(start));
        VolumeButton *volume = r.controls()->volumeButton();
        QTRY_COMPARE(volume->volume(), start);
        const QPoint at = volume->iconButton()->geometry().center();
        // The notch is given only as an angle delta, with an empty pixel delta.
        QWheelEvent event(at, volume->mapToGlobal(at), QPoint(), QPoint(0, wheel), Qt::NoButton, Qt::NoModifier,
                          Qt::NoScrollPhase, false);
        r.commands->log.clear();
        // The event goes to the volume button itself rather than its icon, so the log check below
        // can show that a single step is taken.
        QApplication::sendEvent(volume, &event);
        // One step, not one from the button and another from the control set.
        QCOMPARE(r.commands->log, QStringList{QStringLiteral("volume:%1").arg(level)});
        QTRY_COMPARE_WITH_TIMEOUT(volume->volume(), level, kPlayerWait);
    }
};

TAVLION_TEST_MAIN(TestPlayerViews)
#include "tst_player_views.moc"
