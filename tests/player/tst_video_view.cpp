// The picture on a real X server: libmpv renders into the view, checked against the still that
// ffmpeg made the clip from.
#include "test_main.h"

#include "player_fixture.h"
#include "player/video_view.h"
#include "screenshot.h"

#include <QImage>
#include <QRegularExpression>

#include <mpv/client.h>
#include <QtTest>

namespace {

// Mean absolute difference per channel (0..255) between two images of the same size.
double meanDifference(const QImage &a, const QImage &b)
{
    const QImage x = a.convertToFormat(QImage::Format_RGB32);
    const QImage y = b.convertToFormat(QImage::Format_RGB32);
    if (x.size() != y.size())
        return 255;
    qint64 sum = 0;
    for (int row = 0; row < x.height(); ++row) {
        const auto *p = reinterpret_cast<const QRgb *>(x.constScanLine(row));
        const auto *q = reinterpret_cast<const QRgb *>(y.constScanLine(row));
        for (int col = 0; col < x.width(); ++col) {
            sum += qAbs(qRed(p[col]) - qRed(q[col])) + qAbs(qGreen(p[col]) - qGreen(q[col]))
                + qAbs(qBlue(p[col]) - qBlue(q[col]));
        }
    }
    return double(sum) / (3.0 * x.width() * x.height());
}

// Mean brightness of a band of rows.
double bandBrightness(const QImage &image, int top, int rows)
{
    qint64 sum = 0;
    for (int row = top; row < top + rows; ++row) {
        for (int col = 0; col < image.width(); ++col)
            sum += qGray(image.pixel(col, row));
    }
    return double(sum) / (rows * image.width());
}

// The lowest row of the picture's lower half with a run of white pixels: the subtitle's text
// (the clip itself has no white below its middle). -1 when there is none.
int lowestTextRow(const QImage &frame)
{
    const QImage image = frame.convertToFormat(QImage::Format_RGB32);
    for (int row = image.height() - 1; row >= image.height() / 2; --row) {
        const auto *line = reinterpret_cast<const QRgb *>(image.constScanLine(row));
        int white = 0;
        for (int col = 0; col < image.width(); ++col) {
            if (qRed(line[col]) > 235 && qGreen(line[col]) > 235 && qBlue(line[col]) > 235)
                ++white;
        }
        if (white > 4)
            return row;
    }
    return -1;
}

// Both ways of drawing the picture, whichever this machine would choose.
void addRenderers()
{
    QTest::addColumn<VideoView::Renderer>("renderer");
    QTest::newRow("OpenGL") << VideoView::Renderer::OpenGl;
    QTest::newRow("software") << VideoView::Renderer::Software;
}

struct ViewWindow
{
    MediaServer media;
    std::unique_ptr<MpvPlayer> player;
    std::unique_ptr<VideoView> view;

    explicit ViewWindow(QSize size, VideoView::Renderer renderer = VideoView::defaultRenderer())
    {
        MpvPlayer::Configuration c = media.headless();
        c.videoOutput = true;
        player = std::make_unique<MpvPlayer>(c);
        view = std::make_unique<VideoView>(player.get(), nullptr, renderer);
        view->resize(size);
        view->show();
    }

    ~ViewWindow()
    {
        player->dispose(); // frees the render context first
        view.reset();
    }
};

} // namespace

class TestVideoView : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        if (!VideoView::openGlAvailable())
            QSKIP("needs an X server with OpenGL (the player area runs under Xvfb)");
    }

    void frameIsUprightAndNotBlack_data() { addRenderers(); }
    void frameIsUprightAndNotBlack()
    {
        QFETCH(VideoView::Renderer, renderer);
        ViewWindow w(QSize(640, 360), renderer);
        QCOMPARE(w.view->renderer(), renderer);
        QTRY_VERIFY_WITH_TIMEOUT(w.view->isReady(), kPlayerWait);
        QVERIFY(w.view->hasRenderContext());
        QSignalSpy painted(w.view.get(), &VideoView::firstFramePainted);
        QVERIFY(w.player->open(w.media.url(QStringLiteral("upright"))));
        QTRY_VERIFY_WITH_TIMEOUT(painted.count() == 1, kPlayerWait);
        w.player->pause();
        QTest::qWait(300);

        const QImage frame = w.view->grabFrame();
        Screenshot::save(w.view.get(), QStringLiteral("video_view_frame_%1").arg(QLatin1String(QTest::currentDataTag())));
        const QImage reference(MediaRanges::mediaDir() + QStringLiteral("/upright.png"));
        QCOMPARE(reference.size(), QSize(640, 360));
        const QImage scaled = frame.scaled(reference.size());
        QVERIFY(bandBrightness(scaled, 0, 360) > 30); // not black
        const double upright = meanDifference(scaled, reference);
        const double flipped = meanDifference(scaled, reference.mirrored(false, true));
        QVERIFY2(upright < 15 && flipped > upright + 10,
                 qPrintable(QStringLiteral("upright %1, flipped %2").arg(upright).arg(flipped)));
    }

    void fitToggles_data() { addRenderers(); }
    void fitToggles()
    {
        // A 16:9 picture in a 4:3 view: contain leaves bars above and below, fill covers them.
        QFETCH(VideoView::Renderer, renderer);
        ViewWindow w(QSize(640, 480), renderer);
        QTRY_VERIFY_WITH_TIMEOUT(w.view->isReady(), kPlayerWait);
        QSignalSpy painted(w.view.get(), &VideoView::firstFramePainted);
        QVERIFY(w.player->open(w.media.url(QStringLiteral("upright"))));
        QTRY_VERIFY_WITH_TIMEOUT(painted.count() == 1, kPlayerWait);
        w.player->pause();

        QCOMPARE(w.view->fit(), VideoView::Fit::Contain);
        QTRY_VERIFY_WITH_TIMEOUT(bandBrightness(w.view->grabFrame(), 0, 40) < 3, kPlayerWait);
        QVERIFY(bandBrightness(w.view->grabFrame(), 200, 80) > 30);

        w.view->setFit(VideoView::Fit::Fill);
        QTRY_VERIFY_WITH_TIMEOUT(bandBrightness(w.view->grabFrame(), 0, 40) > 30, kPlayerWait);

        w.view->setFit(VideoView::Fit::Contain);
        QTRY_VERIFY_WITH_TIMEOUT(bandBrightness(w.view->grabFrame(), 0, 40) < 3, kPlayerWait);
    }

    void controlsAreRebuiltFreshOnFullScreenChanges()
    {
        ViewWindow w(QSize(640, 360));
        int built = 0;
        w.view->setControlsBuilder([&](VideoView &) {
            ++built;
            auto *controls = new QWidget;
            controls->setObjectName(QStringLiteral("controls%1").arg(built));
            return controls;
        });
        QCOMPARE(built, 1);
        QPointer<QWidget> first = w.view->controls();
        QCOMPARE(first->parentWidget(), w.view.get());
        QCOMPARE(first->geometry(), w.view->rect());

        w.view->toggleFullScreen();
        QVERIFY(w.view->isFullScreen());
        QTRY_VERIFY(w.view->window()->isFullScreen());
        QCOMPARE(built, 2);
        QTRY_VERIFY(first.isNull());
        QTRY_COMPARE(w.view->controls()->geometry(), w.view->rect());

        w.view->exitFullScreen();
        QVERIFY(!w.view->isFullScreen());
        QTRY_VERIFY(!w.view->window()->isFullScreen());
        QCOMPARE(built, 3);
        w.view->exitFullScreen(); // already out: nothing happens
        QCOMPARE(built, 3);
    }

    // The look reaches mpv as it understands it: sizes against a 720-pixel-high screen, colours
    // with their alpha, and nothing refused along the way.
    void displayOptionsAreTakenWhilePlaying_data() { addRenderers(); }
    void displayOptionsAreTakenWhilePlaying()
    {
        QFETCH(VideoView::Renderer, renderer);
        ViewWindow w(QSize(640, 360), renderer);
        QTRY_VERIFY_WITH_TIMEOUT(w.view->isReady(), kPlayerWait);
        QVERIFY(w.player->open(w.media.url(QStringLiteral("subtitled"))));
        QTRY_VERIFY_WITH_TIMEOUT(w.player->playing(), kPlayerWait);
        QTest::failOnWarning(QRegularExpression(QStringLiteral("refused")));
        w.view->setSubtitlePadding(QMargins(16, 0, 16, 100));
        w.view->setFit(VideoView::Fit::Fill);
        w.view->setFillColor(QColor(0x10, 0x20, 0x30));

        const auto option = [&](const char *name) {
            char *value = mpv_get_property_string(w.player->handle(), name);
            const QString text = QString::fromUtf8(value);
            mpv_free(value);
            return text;
        };
        // Each is set asynchronously: one may be in place while the next is still on its way.
        // The default 24 px as a margin, the other 76 px as a position (a share of the height).
        QTRY_COMPARE(option("sub-margin-y"), QStringLiteral("48"));
        QTRY_COMPARE(option("sub-pos"), QStringLiteral("79"));
        QTRY_COMPARE(option("sub-margin-x"), QStringLiteral("32"));
        QTRY_COMPARE(option("sub-font-size").toDouble(), 64.0);
        QTRY_COMPARE(option("sub-back-color").toLower(), QStringLiteral("#aa000000"));
        QTRY_COMPARE(option("sub-color").toLower(), QStringLiteral("#ffffffff"));
        QTRY_COMPARE(option("keepaspect"), QStringLiteral("no"));
        QTRY_COMPARE(option("background").toLower(), QStringLiteral("#ff102030"));
        QCOMPARE(option("sid"), QStringLiteral("1")); // the clip's subtitles are on
        QTest::qWait(300);
        Screenshot::save(w.view.get(), QStringLiteral("video_view_subtitles_%1").arg(QLatin1String(QTest::currentDataTag())));
    }

    // The bars appear over a paused picture: the line on the screen moves above them at once.
    void pausedSubtitleMovesWithThePadding_data() { addRenderers(); }
    void pausedSubtitleMovesWithThePadding()
    {
        QFETCH(VideoView::Renderer, renderer);
        ViewWindow w(QSize(640, 360), renderer);
        QTRY_VERIFY_WITH_TIMEOUT(w.view->isReady(), kPlayerWait);
        QVERIFY(w.player->open(w.media.url(QStringLiteral("subtitled"))));
        QTRY_VERIFY_WITH_TIMEOUT(w.player->playing(), kPlayerWait);
        QTRY_VERIFY_WITH_TIMEOUT(lowestTextRow(w.view->grabFrame()) > 0, kPlayerWait);
        w.player->pause();
        QTRY_VERIFY_WITH_TIMEOUT(!w.player->playing(), kPlayerWait);
        QTest::qWait(300);
        const int before = lowestTextRow(w.view->grabFrame());
        QVERIFY(before > 0);

        w.view->setSubtitlePadding(QMargins(16, 0, 16, 24 + 56));
        // 56 px more padding; a position is a whole share of the height, so a few pixels less.
        QTRY_VERIFY2_WITH_TIMEOUT(lowestTextRow(w.view->grabFrame()) <= before - 48,
                                  qPrintable(QStringLiteral("the line's lowest row went from %1 to %2")
                                                 .arg(before)
                                                 .arg(lowestTextRow(w.view->grabFrame()))),
                                  5000);
        QVERIFY(!w.player->playing());
    }

    // libmpv's own counters while the clip plays three seconds of its time: the output drops and
    // delays next to nothing, and the view puts on the screen (nearly) every frame libmpv moved
    // past. libmpv waits for the view to say a frame was shown; a view that stops saying so gets
    // about one frame in each of libmpv's 0.2 s waits and shows a slide show.
    void showsEveryFrame_data() { addRenderers(); }
    void showsEveryFrame()
    {
        QFETCH(VideoView::Renderer, renderer);
        ViewWindow w(QSize(640, 360), renderer);
        QTRY_VERIFY_WITH_TIMEOUT(w.view->isReady(), kPlayerWait);
        QSignalSpy painted(w.view.get(), &VideoView::firstFramePainted);
        QVERIFY(w.player->open(w.media.url(QStringLiteral("feature"))));
        QTRY_VERIFY_WITH_TIMEOUT(painted.count() == 1 && w.player->playing(), kPlayerWait);

        const auto counter = [&](const char *name) {
            qint64 value = -1;
            mpv_get_property(w.player->handle(), name, MPV_FORMAT_INT64, &value);
            return value;
        };
        const auto position = [&] {
            double seconds = 0;
            mpv_get_property(w.player->handle(), "time-pos", MPV_FORMAT_DOUBLE, &seconds);
            return seconds;
        };
        // From a frame on: the first ones come while the stream is still opening.
        QTRY_VERIFY_WITH_TIMEOUT(position() > 0.5, kPlayerWait);
        const qint64 frame0 = counter("estimated-frame-number");
        const qint64 dropped0 = counter("frame-drop-count");
        const qint64 delayed0 = counter("vo-delayed-frame-count");
        const qint64 painted0 = w.view->framesPainted();
        QVERIFY(frame0 >= 0 && dropped0 >= 0 && delayed0 >= 0); // libmpv knows all three
        const double start = position();
        QTRY_VERIFY_WITH_TIMEOUT(position() >= start + 3, kPlayerWait);
        const qint64 advanced = counter("estimated-frame-number") - frame0;
        const qint64 dropped = counter("frame-drop-count") - dropped0;
        const qint64 delayed = counter("vo-delayed-frame-count") - delayed0;
        const qint64 shown = w.view->framesPainted() - painted0;

        const QString figures = QStringLiteral("%1 frames passed, %2 shown, %3 dropped, %4 delayed")
                                    .arg(advanced).arg(shown).arg(dropped).arg(delayed);
        qInfo().noquote() << figures;
        QVERIFY2(advanced >= 3 * 24 - 2, qPrintable(figures));
        QVERIFY2(dropped * 20 <= advanced, qPrintable(figures));
        QVERIFY2(delayed * 20 <= advanced, qPrintable(figures));
        QVERIFY2(shown * 10 >= advanced * 9, qPrintable(figures));
    }

    // With no render context (offscreen platforms) nothing waits and nothing breaks.
    void headlessPlayerNeedsNoContext()
    {
        MediaServer media;
        MpvPlayer player(media.headless());
        VideoView view(&player);
        QVERIFY(view.isReady());
        bool ran = false;
        view.whenReady([&] { ran = true; });
        QVERIFY(ran);
    }
};

TAVLION_TEST_MAIN(TestVideoView)
#include "tst_video_view.moc"
