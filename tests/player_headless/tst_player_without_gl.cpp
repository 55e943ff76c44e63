// The player screen where widgets have no OpenGL (the offscreen platform): no picture, but the
// stream plays, reports and can be left, and nothing touches GL.
#include "test_main.h"

#include "../player/player_fixture.h"
#include "player/player_screen.h"
#include "player/video_view.h"

#include <QPointer>
#include <QtTest>

// One slot takes the screen from being pushed, through playback and reporting, to being left with
// Escape.
class TestPlayerWithoutGl : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void playsWithoutAPicture()
    {
        // Other platforms may have OpenGL, so the checks below would not hold there; the test
        // skips instead.
        if (QGuiApplication::platformName() != QLatin1String("offscreen"))
            QSKIP("checks the offscreen platform");
        QVERIFY(!VideoView::openGlAvailable());
        PlayerAppFixture f;
        QPointer<PlayerScreen> screen = new PlayerScreen(*f.stores, f.media.url(QStringLiteral("short")),
                                                         QStringLiteral("71"), false, std::nullopt, std::nullopt,
                                                         true, QStringLiteral("movies"));
        f.navigator->push(screen);
        QVERIFY(screen->videoView()->isReady());
        // The view is ready at once without a render context, so playback does not wait on GL.
        QVERIFY(!screen->videoView()->hasRenderContext());
        QVERIFY(!screen->player()->configuration().videoOutput);
        QTRY_VERIFY_WITH_TIMEOUT(screen->player()->playing(), kPlayerWait);
        // One POST to the watch route shows the stream was reported although no picture is drawn.
        QTRY_COMPARE_WITH_TIMEOUT(f.media.server.count("POST", QStringLiteral("/api/watch/movies")), 1, kPlayerWait);
        QTRY_VERIFY_WITH_TIMEOUT(screen->player()->position() > 500, kPlayerWait);
        // A fit change and a grab still run on this path, and hasPaintedVideo stays false
        // afterwards.
        screen->changeBoxFit(true);
        screen->videoView()->grab(); // paints nothing, breaks nothing
        QVERIFY(!screen->videoView()->hasPaintedVideo());
        // Escape goes to the focused widget, or to the screen when none has focus; the QPointer
        // turning null shows the screen was deleted.
        QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : screen.data(), Qt::Key_Escape);
        QTRY_VERIFY(screen.isNull());
    }
};

TAVLION_TEST_MAIN(TestPlayerWithoutGl)
#include "tst_player_without_gl.moc"
