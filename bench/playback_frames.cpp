// Pictures that reach the screen while a 1080p clip at 24 frames a second plays, and the CPU each
// of them costs: the client's PlayerScreen (in a navigator window, the controls shown and then
// hiding as they do) beside a minimal libmpv program drawing the same way (software: libmpv's
// scaler into an image a plain widget paints; OpenGL: one QOpenGLWidget with a render context) and
// beside `mpv --vo=x11`, on the same display and in the same invocation, at each window size.
//
// Everything is measured from outside the programs: each is a child of this one with its window
// at the screen's top left; a thread here reads a small region in the middle of that window from
// the X server every few milliseconds and counts the reads that differ (the clip shows a new digit
// there in each frame), and the CPU time (user + system, all threads) of the child and of the X
// server is read from /proc over the same stretch of playing.
//
//   bench_playback_frames [--seconds S] [--sizes 900x600,1920x1080] [--renderers software,opengl]
//                         [--interval-ms 3]
//
// The clip is made once with ffmpeg into the build's bench-media folder and served over local
// HTTPS with byte ranges from this process. Needs an X server (Xvfb is fine) at least as large as
// the middle of the largest window. Exits 1 when the client shows fewer than 95 % of the clip's
// frames or of the minimal program's pictures, on any row.

#include "mpv_bench_support.h"
#include "served_clip.h"
#include "x_region_changes.h"

#include "platform/memory_tuning.h"
#include "player/mpv_global.h"
#include "player/player_screen.h"
#include "player/video_view.h"
#include "routes/navigator.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QPushButton>
#include <QStandardPaths>
#include <QVBoxLayout>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>

namespace {

using namespace benchmpv;

constexpr double kClipRate = 24;
// Frames played before the count starts: the stream has settled and the controls have hidden.
constexpr int kWarmUpMs = 6000;

int runMinimal(const QString &url, const QString &caFile, const QSize &size, bool software)
{
    QWidget window;
    window.setGeometry(QRect(QPoint(0, 0), size));
    auto *layout = new QVBoxLayout(&window);
    layout->setContentsMargins(0, 0, 0, 0);
    if (software)
        layout->addWidget(new MinimalSoftwareMpvView(url.toUtf8(), caFile.toUtf8()));
    else
        layout->addWidget(new MinimalMpvView(url.toUtf8(), caFile.toUtf8(), nullptr, {.keepOpen = true}));
    window.show();
    return QApplication::exec();
}

int runClient(const QString &url, const QString &caFile, const QSize &size)
{
    ClientSetup client(QUrl(url).adjusted(QUrl::RemovePath | QUrl::RemoveQuery).toString(), caFile);
    AppStores &stores = *client.stores;

    QWidget window;
    window.setGeometry(QRect(QPoint(0, 0), size));
    auto *layout = new QVBoxLayout(&window);
    layout->setContentsMargins(0, 0, 0, 0);
    auto *navigator = new Navigator(stores, &window);
    layout->addWidget(navigator);
    navigator->push(new QPushButton(QStringLiteral("Link 1")));
    window.show();
    window.activateWindow();
    auto *screen = new PlayerScreen(stores, url, QStringLiteral("1"), false, std::nullopt, std::nullopt, false,
                                    QStringLiteral("movies"));
    navigator->push(screen);
    std::fprintf(stderr, "client renderer: %s\n",
                 screen->videoView()->renderer() == VideoView::Renderer::Software ? "software" : "opengl");
    return QApplication::exec();
}

struct Figures
{
    bool ok = false;
    double seconds = 0;
    long pictures = 0;
    double longestGapMs = 0;
    double cpu = 0, xserver = 0;

    double rate() const { return seconds > 0 ? pictures / seconds : 0; }
    // Milliseconds of CPU per picture shown.
    double cpuPerPicture() const { return pictures > 0 ? cpu * 1000 / pictures : 0; }
    double bothPerPicture() const { return pictures > 0 ? (cpu + xserver) * 1000 / pictures : 0; }
};

// Runs `program` and counts the pictures in the middle of its window once it has been playing.
Figures measure(const QString &program, const QStringList &arguments, const QProcessEnvironment &environment,
                const QSize &size, int seconds, double intervalMs, qint64 xserver)
{
    Figures f;
    QProcess child;
    child.setProcessEnvironment(environment);
    child.setProcessChannelMode(QProcess::ForwardedChannels);
    child.start(program, arguments);
    if (!child.waitForStarted(10000))
        return f;
    // 64 by 64 pixels in the middle of the window: inside the picture whatever the window's shape.
    const int side = 64;
    const QPoint middle(size.width() / 2 - side / 2, size.height() / 2 - side / 2);
    xregion::ChangeCounter counter;
    if (!counter.start(middle.x(), middle.y(), side, side, intervalMs)) {
        std::printf("the X server's picture cannot be read (MIT-SHM)\n");
        child.kill();
        child.waitForFinished();
        return f;
    }
    // Playing: the picture keeps changing. This process serves the clip meanwhile.
    const bool playing = waitFor([&] { return counter.changes().size() >= 24 || child.state() == QProcess::NotRunning; },
                                 60000)
        && child.state() == QProcess::Running;
    if (playing) {
        runFor(kWarmUpMs);
        const double from = xregion::ChangeCounter::nowMs();
        const double cpu0 = cpuSeconds(child.processId());
        const double x0 = xserver > 0 ? cpuSeconds(xserver) : 0;
        runFor(seconds * 1000);
        const double to = xregion::ChangeCounter::nowMs();
        f.cpu = cpuSeconds(child.processId()) - cpu0;
        f.xserver = xserver > 0 ? cpuSeconds(xserver) - x0 : 0;
        f.seconds = (to - from) / 1000;
        double last = from;
        for (const double at : counter.changes()) {
            if (at < from || at > to)
                continue;
            ++f.pictures;
            f.longestGapMs = std::max(f.longestGapMs, at - last);
            last = at;
        }
        f.longestGapMs = std::max(f.longestGapMs, to - last);
        f.ok = child.state() == QProcess::Running;
    }
    counter.stop();
    child.terminate();
    if (!child.waitForFinished(10000)) {
        child.kill();
        child.waitForFinished();
    }
    return f;
}

QString makeClip(int seconds)
{
    // testsrc2's own moving parts leave the middle alone for most frames: a digit there, the frame
    // number's last one, changes it in every frame.
    return benchmpv::makeClip(
        QStringLiteral("playback-frames-1080p-%1s.mp4").arg(seconds),
        QStringLiteral("testsrc2=size=1920x1080:rate=24:duration=%1,drawtext=text='%{eif\\:mod(n\\,10)\\:d}':"
                       "fontsize=240:fontcolor=white:box=1:boxcolor=black:boxborderw=20:x=(w-tw)/2:y=(h-th)/2")
            .arg(seconds),
        {QStringLiteral("-preset"), QStringLiteral("veryfast"), QStringLiteral("-crf"), QStringLiteral("26")});
}

double loadAverage()
{
    QFile file(QStringLiteral("/proc/loadavg"));
    return file.open(QIODevice::ReadOnly) ? file.readAll().split(' ').value(0).toDouble() : -1;
}

void printRow(const char *what, const Figures &f)
{
    if (!f.ok) {
        std::printf("  %-26s did not play\n", what);
        return;
    }
    std::printf("  %-26s %7.1f  %6.0f %%  %8.0f  %8.1f  %8.1f\n", what, f.rate(), f.rate() * 100 / kClipRate,
                f.longestGapMs, f.cpuPerPicture(), f.bothPerPicture());
}

void printRatio(const char *what, const Figures &mine, const Figures &reference)
{
    if (!mine.ok || !reference.ok || reference.pictures == 0)
        return;
    std::printf("  %-26s %7.2f  %8s  %8s  %8.2f  %8.2f\n", what, mine.rate() / reference.rate(), "", "",
                mine.cpuPerPicture() / reference.cpuPerPicture(), mine.bothPerPicture() / reference.bothPerPicture());
}

} // namespace

int main(int argc, char *argv[])
{
    const bool client = std::any_of(argv + 1, argv + argc, [](const char *a) { return std::strcmp(a, "--client") == 0; });
    if (client)
        MemoryTuning::apply(); // as the client's main does
    QApplication app(argc, argv);
    MpvGlobal::initialize();
    QCommandLineParser parser;
    parser.addHelpOption();
    QCommandLineOption secondsOption(QStringLiteral("seconds"), QStringLiteral("Seconds of playing counted."),
                                     QStringLiteral("s"), QStringLiteral("10"));
    QCommandLineOption sizesOption(QStringLiteral("sizes"), QStringLiteral("Window sizes."), QStringLiteral("WxH,..."),
                                   QStringLiteral("900x600,1920x1080"));
    QCommandLineOption renderersOption(QStringLiteral("renderers"), QStringLiteral("software, opengl or both."),
                                       QStringLiteral("list"), QStringLiteral("software,opengl"));
    QCommandLineOption intervalOption(QStringLiteral("interval-ms"), QStringLiteral("Pause between reads."),
                                      QStringLiteral("ms"), QStringLiteral("3"));
    QCommandLineOption sizeOption(QStringLiteral("size"), QStringLiteral("(children) window size."),
                                  QStringLiteral("WxH"));
    QCommandLineOption urlOption(QStringLiteral("url"), QStringLiteral("(children) the address to play."),
                                 QStringLiteral("url"));
    QCommandLineOption caOption(QStringLiteral("ca"), QStringLiteral("(children) the server's certificate."),
                                QStringLiteral("file"));
    QCommandLineOption clientOption(QStringLiteral("client"), QStringLiteral("(children) the client's player."));
    QCommandLineOption minimalOption(QStringLiteral("minimal"), QStringLiteral("(children) the minimal program."),
                                     QStringLiteral("software|opengl"));
    parser.addOptions({secondsOption, sizesOption, renderersOption, intervalOption, sizeOption, urlOption, caOption,
                       clientOption, minimalOption});
    parser.process(app);
    const auto parseSize = [](const QString &text) {
        const QStringList wh = text.split('x');
        return QSize(wh.value(0).toInt(), wh.value(1).toInt());
    };
    if (parser.isSet(clientOption))
        return runClient(parser.value(urlOption), parser.value(caOption), parseSize(parser.value(sizeOption)));
    if (parser.isSet(minimalOption)) {
        return runMinimal(parser.value(urlOption), parser.value(caOption), parseSize(parser.value(sizeOption)),
                          parser.value(minimalOption) == QLatin1String("software"));
    }

    const int seconds = std::max(3, parser.value(secondsOption).toInt());
    const double interval = std::max(0.5, parser.value(intervalOption).toDouble());
    const QStringList renderers = parser.value(renderersOption).split(',', Qt::SkipEmptyParts);
    // Each program plays from the start: the clip outlasts the warm-up and the count.
    const QString clip = makeClip(seconds + kWarmUpMs / 1000 + 30);
    if (clip.isEmpty()) {
        std::printf("ffmpeg could not make the clip\n");
        return 2;
    }
    benchmpv::ServedClip served;
    if (!served.start(clip))
        return 2;
    const QString url = served.url();
    const QString caFile = served.caFile();
    const qint64 xserver = xServerPid();
    const QString mpv = QStandardPaths::findExecutable(QStringLiteral("mpv"));

    std::printf("Pictures on the screen while a 1920x1080 clip at %.0f frames a second plays, %d s counted after %d s "
                "of playing, region read every %.1f ms; load average %.1f at the start\n",
                kClipRate, seconds, kWarmUpMs / 1000, interval, loadAverage());
    if (mpv.isEmpty())
        std::printf("(no mpv on the PATH: its column is left out; apt-get install mpv)\n");
    bool pass = true;
    for (const QString &sizeText : parser.value(sizesOption).split(',', Qt::SkipEmptyParts)) {
        const QSize size = parseSize(sizeText);
        const QStringList common{QStringLiteral("--url"), url, QStringLiteral("--ca"), caFile, QStringLiteral("--size"),
                                 sizeText};
        std::printf("\nwindow %s\n", qPrintable(sizeText));
        std::printf("  %-26s %7s  %8s  %8s  %8s  %8s\n", "", "pict/s", "of clip", "gap ms", "ms CPU", "+X ms");
        for (const QString &renderer : renderers) {
            QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
            environment.insert(QStringLiteral("TAVLION_VIDEO_RENDERER"), renderer);
            const Figures minimal = measure(QCoreApplication::applicationFilePath(),
                                            QStringList{QStringLiteral("--minimal"), renderer} + common, environment,
                                            size, seconds, interval, xserver);
            const Figures mine = measure(QCoreApplication::applicationFilePath(),
                                         QStringList{QStringLiteral("--client")} + common, environment, size, seconds,
                                         interval, xserver);
            const QByteArray name = renderer.toUtf8();
            printRow(QByteArray("client, " + name).constData(), mine);
            printRow(QByteArray("minimal program, " + name).constData(), minimal);
            printRatio("  client / minimal", mine, minimal);
            const bool ok = mine.ok && minimal.ok && mine.rate() >= 0.95 * kClipRate
                && mine.rate() >= 0.95 * minimal.rate();
            std::printf("  client >= 95 %% of the clip's rate and of the minimal program's: %s\n",
                        ok ? "PASS" : "FAIL");
            pass = pass && ok;
        }
        if (!mpv.isEmpty()) {
            const QStringList arguments{QStringLiteral("--no-config"), QStringLiteral("--vo=x11"),
                                        QStringLiteral("--ao=null"), QStringLiteral("--keep-open=yes"),
                                        QStringLiteral("--really-quiet"), QStringLiteral("--osd-level=0"),
                                        QStringLiteral("--geometry=%1+0+0").arg(sizeText),
                                        QStringLiteral("--tls-verify=yes"), QStringLiteral("--tls-ca-file=") + caFile,
                                        url};
            printRow("mpv --vo=x11", measure(mpv, arguments, QProcessEnvironment::systemEnvironment(), size, seconds,
                                             interval, xserver));
        }
    }
    std::printf("\nload average %.1f at the end\n", loadAverage());
    return pass ? 0 : 1;
}
