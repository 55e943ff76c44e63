// The player controls on the player screen, pushed over the page that opened it: the fit
// button, the ways out (the back button, Escape, the remote's Back; in full screen and not) and
// the screenshots of both sets over a playing clip, and the page's entrance with its controls.
#include "test_main.h"

#include "player_fixture.h"
#include "player/player_controls.h"
#include "player/player_screen.h"
#include "player/player_views.h"
#include "player/mpv_player.h"
#include "player/video_view.h"
#include "player/volume_button.h"
#include "screenshot.h"
#include "utils/widgets/entrance_animation.h"

#include <QAbstractButton>
#include <QAbstractAnimation>
#include <QCursor>
#include <QHash>
#include <QOpenGLWidget>
#include <QVariantAnimation>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QtTest>

using Bar = PlayerControls::BottomBar;

namespace {

// Counts the paint events each watched widget gets.
class PaintCounter : public QObject
{
public:
    int of(const QObject *widget) const { return m_paints.value(widget); }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Paint)
            ++m_paints[watched];
        return false;
    }

private:
    QHash<const QObject *, int> m_paints;
};

} // namespace

class TestPlayerControlsOnScreen : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        // These cases are about a GL surface under the widgets (the window made again for it, a
        // frame drawn in a pass of its own); a picture drawn in software has neither, and the
        // player screen's own tests play it that way on a machine without a graphics device.
        qputenv("TAVLION_VIDEO_RENDERER", "opengl");
        QVERIFY(VideoView::defaultRenderer() == VideoView::Renderer::OpenGl);
    }

    void fitAndWayOutOnThePlayerScreen_data()
    {
        QTest::addColumn<bool>("isLive");
        QTest::addColumn<QString>("way"); // back button, escape, remote back
        QTest::addColumn<bool>("fullScreen");
        QTest::newRow("on demand, back button in full screen") << false << "button" << true;
        QTest::newRow("on demand, back button windowed") << false << "button" << false;
        QTest::newRow("on demand, escape") << false << "escape" << false;
        QTest::newRow("on demand, escape in full screen, then again") << false << "escape" << true;
        QTest::newRow("live, remote back") << true << "back" << false;
        QTest::newRow("live, back button in full screen") << true << "button" << true;
    }

    void fitAndWayOutOnThePlayerScreen()
    {
        QFETCH(bool, isLive);
        QFETCH(QString, way);
        QFETCH(bool, fullScreen);
        PlayerAppFixture f;
        QCursor::setPos(QGuiApplication::primaryScreen()->geometry().bottomRight());
        // The page that opened the player.
        auto *opener = new QWidget;
        opener->setObjectName(QStringLiteral("opener"));
        auto *openerButton = new QPushButton(QStringLiteral("Play"), opener);
        openerButton->setObjectName(QStringLiteral("openerButton"));
        Navigator::setDefaultFocus(opener, openerButton);
        f.navigator->push(opener);
        QPointer<PlayerScreen> screen =
            new PlayerScreen(*f.stores, f.media.url(QStringLiteral("feature")), QStringLiteral("71"), isLive,
                             std::nullopt, std::nullopt, false, isLive ? QStringLiteral("live") : QStringLiteral("movies"));
        screen->setResumeCheckDelay(std::chrono::hours(1));
        f.navigator->push(screen);
        QCoreApplication::processEvents();
        f.window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(f.window.get()));
        auto controls = [&] { return qobject_cast<PlayerControls *>(screen->videoView()->controls()); };
        QVERIFY(controls());
        QCOMPARE(controls()->bottomBar(), isLive ? Bar::Live : Bar::OnDemand);
        QTRY_COMPARE(f.window->focusWidget(), static_cast<QWidget *>(controls()));
        QTRY_VERIFY_WITH_TIMEOUT(screen->player()->playing(), kPlayerWait);
        // The bars as the pointer shows them, kept: on a busy machine the clip can take longer to
        // open than the three seconds after which they hide (and their buttons go with them).
        controls()->onHover();
        controls()->hideTimer()->stop();
        QTRY_VERIFY(controls()->isMounted() && controls()->controlsVisible());

        // The fit button toggles contain and fill.
        QVERIFY(screen->isContain());
        auto *fit = controls()->findChild<QAbstractButton *>(QStringLiteral("fitButton"));
        QTest::mouseClick(fit, Qt::LeftButton);
        QVERIFY(!screen->isContain());
        QCOMPARE(screen->videoView()->fit(), VideoView::Fit::Fill);
        QTest::mouseClick(fit, Qt::LeftButton);
        QVERIFY(screen->isContain());

        if (fullScreen) {
            QTest::keyClick(f.window->focusWidget(), Qt::Key_F);
            QVERIFY(screen->videoView()->isFullScreen());
            QTRY_COMPARE(f.window->focusWidget(), static_cast<QWidget *>(controls()));
            controls()->hideTimer()->stop(); // the key showed the bars again and restarted it
            QTRY_VERIFY(controls()->isMounted());
        }
        if (way == QLatin1String("button")) {
            auto *back = controls()->findChild<QAbstractButton *>(QStringLiteral("controlsBackButton"));
            QTest::mouseClick(back, Qt::LeftButton);
        } else {
            const Qt::Key key = way == QLatin1String("escape") ? Qt::Key_Escape : Qt::Key_Back;
            QTest::keyClick(f.window->focusWidget(), key);
            if (fullScreen) {
                // Escape in full screen only leaves it.
                QVERIFY(!screen.isNull());
                QVERIFY(!screen->videoView()->isFullScreen());
                QTRY_COMPARE(f.window->focusWidget(), static_cast<QWidget *>(controls()));
                QTest::keyClick(f.window->focusWidget(), key);
            }
        }
        // Back to the page that opened the player, windowed.
        QTRY_VERIFY(screen.isNull());
        QCOMPARE(f.navigator->top(), opener);
        QVERIFY(!(f.window->windowState() & Qt::WindowFullScreen));
        QTRY_COMPARE(f.window->focusWidget(), static_cast<QWidget *>(openerButton));
    }

    // The choosers push the player sliding and fading in over the page below. The controls have
    // a fade of their own; two fades nested in one paint make Qt refuse the inner painter, and
    // the controls are then not drawn while the page comes in.
    void controlsDrawnWhileThePageSlidesIn()
    {
        static QStringList paintWarnings;
        paintWarnings.clear();
        static QtMessageHandler previous = nullptr;
        previous = qInstallMessageHandler([](QtMsgType type, const QMessageLogContext &context, const QString &text) {
            if (text.contains(QLatin1String("QPainter")))
                paintWarnings.append(text);
            previous(type, context, text);
        });
        PlayerAppFixture f;
        QCursor::setPos(QGuiApplication::primaryScreen()->geometry().bottomRight());
        QPointer<PlayerScreen> screen =
            new PlayerScreen(*f.stores, f.media.url(QStringLiteral("feature")), QStringLiteral("71"), false,
                             std::nullopt, std::nullopt, false, QStringLiteral("movies"));
        screen->setResumeCheckDelay(std::chrono::hours(1));
        f.navigator->push(screen);
        slideInFromLeft(screen, 800, 100);
        QPointer<QAbstractAnimation> entrance = screen->findChild<QAbstractAnimation *>(QStringLiteral("entranceAnimation"));
        QVERIFY(entrance);
        QTRY_VERIFY_WITH_TIMEOUT(entrance.isNull() || entrance->state() == QAbstractAnimation::Stopped, 5000);
        QTRY_VERIFY_WITH_TIMEOUT(screen->videoView()->hasPaintedVideo(), kPlayerWait);
        qInstallMessageHandler(previous);
        QVERIFY2(paintWarnings.isEmpty(), qPrintable(paintWarnings.join(QLatin1Char('\n'))));
    }

    // The first video view of a window makes Qt replace its native window: the new one must be
    // the active window again, or no key reaches the player (nothing hands the keyboard over
    // under a bare X server).
    void windowKeepsTheKeyboardWhenThePlayerOpens()
    {
        PlayerAppFixture f;
        QVERIFY(f.window->isActiveWindow());
        const WId before = f.window->winId();
        QPointer<PlayerScreen> screen =
            new PlayerScreen(*f.stores, f.media.url(QStringLiteral("feature")), QStringLiteral("71"), false,
                             std::nullopt, std::nullopt, false, QStringLiteral("movies"));
        screen->setResumeCheckDelay(std::chrono::hours(1));
        f.navigator->push(screen);
        QTRY_VERIFY_WITH_TIMEOUT(screen->videoView()->hasPaintedVideo(), kPlayerWait);
        QVERIFY2(f.window->winId() != before, "the native window was kept: this case checks nothing");
        QTRY_VERIFY(f.window->isActiveWindow());
        QCOMPARE(QGuiApplication::focusWindow(), f.window->windowHandle());
        // Escape reaches the player through the window system and closes it.
        QTest::keyClick(f.window->windowHandle(), Qt::Key_Escape);
        QTRY_VERIFY(screen.isNull());
    }

    // While a clip plays only the picture should be drawn for each of its frames: the bars drawn
    // again when what they show changes (the position text once a second), not with every frame.
    void barsNotDrawnWithEveryVideoFrame()
    {
        PlayerAppFixture f;
        QCursor::setPos(QGuiApplication::primaryScreen()->geometry().bottomRight());
        QPointer<PlayerScreen> screen =
            new PlayerScreen(*f.stores, f.media.url(QStringLiteral("feature")), QStringLiteral("71"), false,
                             std::nullopt, std::nullopt, false, QStringLiteral("movies"));
        screen->setResumeCheckDelay(std::chrono::hours(1));
        f.navigator->push(screen);
        QTRY_VERIFY(screen->isAncestorOf(f.window->focusWidget()));
        QTRY_VERIFY_WITH_TIMEOUT(screen->videoView()->hasPaintedVideo(), kPlayerWait);
        QTRY_VERIFY_WITH_TIMEOUT(screen->player()->playing(), kPlayerWait);
        auto *controls = qobject_cast<PlayerControls *>(screen->videoView()->controls());
        QVERIFY(controls);
        // The bars as the pointer shows them, kept for the whole count once their fade is over
        // (and the play button's turn into a pause button, which changes what it shows).
        controls->onHover();
        controls->hideTimer()->stop();
        QTRY_VERIFY(controls->isMounted() && controls->controlsVisible());
        for (QVariantAnimation *animation : controls->findChildren<QVariantAnimation *>())
            QTRY_COMPARE(animation->state(), QAbstractAnimation::Stopped);
        auto *label = controls->findChild<PositionLabel *>(QStringLiteral("positionLabel"));
        auto *surface = screen->videoView()->findChild<QOpenGLWidget *>(QStringLiteral("videoSurface"));
        QVERIFY(label && surface);

        PaintCounter paints;
        for (QWidget *w : controls->findChildren<QWidget *>())
            w->installEventFilter(&paints);
        int frames = 0;
        connect(surface, &QOpenGLWidget::frameSwapped, &paints, [&frames] { ++frames; });
        int texts = 0;
        QString shown = label->text();
        connect(screen->player(), &MpvPlayer::positionChanged, &paints, [&] {
            if (label->text() != shown) {
                shown = label->text();
                ++texts;
            }
        });
        // Two seconds of the clip's 24 frames a second.
        QTRY_VERIFY_WITH_TIMEOUT(frames >= 48, kPlayerWait);
        QVERIFY(controls->isMounted());
        // Qt draws every widget over the surface again when a frame and a change of the bars
        // (the seek bar's track moves with most frames of this short clip) meet in one pass.
        QVERIFY2(paints.of(label) <= texts + 1,
                 qPrintable(QStringLiteral("the position was drawn %1 times for %2 texts over %3 frames")
                                .arg(paints.of(label))
                                .arg(texts)
                                .arg(frames)));
        for (QAbstractButton *button : controls->barButtons()) {
            QVERIFY2(paints.of(button) <= 2, qPrintable(QStringLiteral("%1 was drawn %2 times over %3 frames")
                                                            .arg(button->objectName())
                                                            .arg(paints.of(button))
                                                            .arg(frames)));
        }
        QCOMPARE(f.window->focusWidget() && screen->isAncestorOf(f.window->focusWidget()), true);
    }

    void screenshots_data()
    {
        QTest::addColumn<bool>("isLive");
        QTest::newRow("on demand") << false;
        QTest::newRow("live") << true;
    }

    void screenshots()
    {
        QFETCH(bool, isLive);
        PlayerAppFixture f;
        QCursor::setPos(QGuiApplication::primaryScreen()->geometry().bottomRight());
        QPointer<PlayerScreen> screen =
            new PlayerScreen(*f.stores, f.media.url(QStringLiteral("feature")), QStringLiteral("71"), isLive,
                             std::nullopt, std::nullopt, isLive, isLive ? QStringLiteral("live") : QStringLiteral("movies"));
        screen->setResumeCheckDelay(std::chrono::hours(1));
        f.navigator->push(screen);
        QCoreApplication::processEvents();
        f.window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(f.window.get()));
        QTRY_VERIFY_WITH_TIMEOUT(screen->videoView()->hasPaintedVideo(), kPlayerWait);
        QTRY_VERIFY_WITH_TIMEOUT(screen->player()->position() > 1000, kPlayerWait);
        auto *controls = qobject_cast<PlayerControls *>(screen->videoView()->controls());
        QTest::mouseMove(controls, controls->rect().center());
        QTRY_VERIFY(controls->isMounted());
        QTest::qWait(300);
        const QString kind = isLive ? QStringLiteral("live") : QStringLiteral("on_demand");
        Screenshot::save(f.window.get(), QStringLiteral("player_controls_%1").arg(kind));

        VolumeButton *volume = controls->volumeButton();
        QTest::mouseMove(volume->iconButton(), volume->iconButton()->rect().center());
        QTRY_COMPARE(volume->sliderAreaWidth(), 82.0);
        QTest::qWait(100);
        Screenshot::save(f.window.get(), QStringLiteral("player_controls_%1_volume_open").arg(kind));

        QTest::keyClick(f.window->focusWidget(), Qt::Key_F);
        QVERIFY(screen->videoView()->isFullScreen());
        auto *full = qobject_cast<PlayerControls *>(screen->videoView()->controls());
        QTest::qWait(500);
        QTest::mouseMove(full, full->rect().center());
        QTest::qWait(300);
        Screenshot::save(f.window.get(), QStringLiteral("player_controls_%1_full_screen").arg(kind));
        QTest::keyClick(f.window->focusWidget(), Qt::Key_Escape);
        QVERIFY(!screen->videoView()->isFullScreen());
    }
};

TAVLION_TEST_MAIN(TestPlayerControlsOnScreen)
#include "tst_player_controls_on_screen.moc"
