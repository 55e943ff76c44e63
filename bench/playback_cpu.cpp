// CPU while a 1080p clip plays: the client's PlayerScreen (in a navigator window, the controls
// shown and then hiding as they do) beside a minimal libmpv program that renders the same file into
// a plain window (one QOpenGLWidget with a render context, nothing over it), on the same display
// and in the same invocation. Each program is a child of this one; its CPU time (user + system,
// all threads) is read from /proc/<pid>/stat over the same stretch of playing, from the first
// picture on, and so is the X server's while it plays (the frames it puts on the screen).
//
//   bench_playback_cpu [--seconds S] [--size WxH] [--limit RATIO] [--xserver-pid PID]
//
// The clip (1920x1080, 24 frames a second, H.264) is made once with ffmpeg into the build's
// bench-media folder, and served over local HTTPS with byte ranges from this process. Needs an X
// server (Xvfb is fine). Run it pinned, the children inherit it: taskset -c 4,5 bench_playback_cpu.
// Exits 1 when the client costs more than --limit (1.15) times the minimal program.

#include "mpv_bench_support.h"
#include "served_clip.h"

#include "platform/memory_tuning.h"
#include "player/mpv_global.h"
#include "player/player_screen.h"
#include "player/video_view.h"
#include "routes/navigator.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <functional>

namespace {

using namespace benchmpv;

void say(const char *what)
{
    std::printf("mark %s\n", what);
    std::fflush(stdout);
}

int runReference(const QString &url, const QString &caFile, const QSize &size, int seconds)
{
    QWidget window;
    window.resize(size);
    auto *layout = new QVBoxLayout(&window);
    layout->setContentsMargins(0, 0, 0, 0);
    auto *view = new MinimalMpvView(url.toUtf8(), caFile.toUtf8(), nullptr, {.keepOpen = true});
    layout->addWidget(view);
    window.show();
    if (!waitFor([&] { return view->painted; }, 30000))
        return 2;
    say("playing");
    waitFor([] { return false; }, seconds * 1000);
    say("done");
    return 0;
}

int runClient(const QString &url, const QString &caFile, const QSize &size, int seconds)
{
    ClientSetup client(QUrl(url).adjusted(QUrl::RemovePath | QUrl::RemoveQuery).toString(), caFile);
    AppStores &stores = *client.stores;

    QWidget window;
    window.resize(size);
    auto *layout = new QVBoxLayout(&window);
    layout->setContentsMargins(0, 0, 0, 0);
    auto *navigator = new Navigator(stores, &window);
    layout->addWidget(navigator);
    auto *chooser = new QPushButton(QStringLiteral("Link 1"));
    navigator->push(chooser);
    window.show();
    window.activateWindow();
    auto *screen = new PlayerScreen(stores, url, QStringLiteral("1"), false, std::nullopt, std::nullopt, false,
                                    QStringLiteral("movies"));
    bool painted = false;
    QObject::connect(screen->videoView(), &VideoView::firstFramePainted, [&] { painted = true; });
    navigator->push(screen);
    if (!waitFor([&] { return painted; }, 30000))
        return 2;
    say("playing");
    waitFor([] { return false; }, seconds * 1000);
    say("done");
    return 0;
}

struct Figures
{
    double cpu = -1, xserver = -1, wall = -1;
    bool ok = false;
};

Figures measure(const QStringList &arguments, qint64 xserver)
{
    Figures f;
    QProcess child;
    child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    child.start(QCoreApplication::applicationFilePath(), arguments);
    double cpu0 = 0, x0 = 0;
    QElapsedTimer wall;
    int marks = 0;
    // This process serves the clip meanwhile: its event loop keeps running.
    waitFor([&] {
        while (child.canReadLine()) {
            const QByteArray line = child.readLine().trimmed();
            if (line == "mark playing") {
                cpu0 = cpuSeconds(child.processId());
                x0 = xserver > 0 ? cpuSeconds(xserver) : 0;
                wall.start();
                ++marks;
            } else if (line == "mark done") {
                f.cpu = cpuSeconds(child.processId()) - cpu0;
                f.xserver = xserver > 0 ? cpuSeconds(xserver) - x0 : -1;
                f.wall = double(wall.nsecsElapsed()) / 1e9;
                ++marks;
            }
        }
        return marks == 2 || child.state() == QProcess::NotRunning;
    }, 600000);
    child.waitForFinished(30000);
    f.ok = marks == 2;
    return f;
}

QString makeClip(int seconds)
{
    return benchmpv::makeClip(QStringLiteral("playback-1080p-%1s.mp4").arg(seconds),
                              QStringLiteral("testsrc2=size=1920x1080:rate=24:duration=%1").arg(seconds),
                              {QStringLiteral("-preset"), QStringLiteral("veryfast"), QStringLiteral("-crf"),
                               QStringLiteral("26")});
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
    QCommandLineOption secondsOption(QStringLiteral("seconds"), QStringLiteral("Seconds of playing measured."),
                                     QStringLiteral("s"), QStringLiteral("60"));
    QCommandLineOption sizeOption(QStringLiteral("size"), QStringLiteral("Window size."), QStringLiteral("WxH"),
                                  QStringLiteral("1280x720"));
    QCommandLineOption limitOption(QStringLiteral("limit"), QStringLiteral("Limit of the CPU ratio."),
                                   QStringLiteral("ratio"), QStringLiteral("1.15"));
    QCommandLineOption xOption(QStringLiteral("xserver-pid"), QStringLiteral("The X server's process (found by DISPLAY "
                                                                              "when not given)."),
                               QStringLiteral("pid"));
    QCommandLineOption urlOption(QStringLiteral("url"), QStringLiteral("(children) the address to play."),
                                 QStringLiteral("url"));
    QCommandLineOption caOption(QStringLiteral("ca"), QStringLiteral("(children) the server's certificate."),
                                QStringLiteral("file"));
    QCommandLineOption clientOption(QStringLiteral("client"), QStringLiteral("Run the client's side only."));
    QCommandLineOption referenceOption(QStringLiteral("reference"), QStringLiteral("Run the minimal program only."));
    parser.addOptions({secondsOption, sizeOption, limitOption, xOption, urlOption, caOption, clientOption,
                       referenceOption});
    parser.process(app);
    const int seconds = std::max(5, parser.value(secondsOption).toInt());
    const QStringList wh = parser.value(sizeOption).split('x');
    const QSize size(wh.value(0).toInt(), wh.value(1).toInt());
    if (parser.isSet(clientOption))
        return runClient(parser.value(urlOption), parser.value(caOption), size, seconds);
    if (parser.isSet(referenceOption))
        return runReference(parser.value(urlOption), parser.value(caOption), size, seconds);

    // The clip runs a little longer than the stretch measured: the end stays out of it.
    const QString clip = makeClip(seconds + 15);
    if (clip.isEmpty()) {
        std::printf("ffmpeg could not make the clip\n");
        return 2;
    }
    benchmpv::ServedClip served;
    if (!served.start(clip))
        return 2;
    const QString url = served.url();
    const QString caFile = served.caFile();
    const qint64 xserver = parser.isSet(xOption) ? parser.value(xOption).toLongLong() : xServerPid();
    const QStringList common{QStringLiteral("--url"), url, QStringLiteral("--ca"), caFile, QStringLiteral("--size"),
                             parser.value(sizeOption), QStringLiteral("--seconds"), QString::number(seconds)};
    const Figures minimal = measure(QStringList{QStringLiteral("--reference")} + common, xserver);
    const Figures mine = measure(QStringList{QStringLiteral("--client")} + common, xserver);
    if (!mine.ok || !minimal.ok) {
        std::printf("a run failed (%s)\n", mine.ok ? "minimal program" : "client");
        return 2;
    }
    std::printf("CPU while a 1920x1080 clip plays, window %dx%d, %d s (share of one core):\n", size.width(),
                size.height(), seconds);
    std::printf("  %-26s %10s  %10s  %7s\n", "figure", "client", "minimal", "ratio");
    const auto row = [](const char *what, double a, double b) {
        std::printf("  %-26s %8.1f %%  %8.1f %%  %6.2fx\n", what, a * 100, b * 100, b > 0 ? a / b : 0.0);
    };
    row("the program", mine.cpu / mine.wall, minimal.cpu / minimal.wall);
    if (xserver > 0) {
        row("the X server meanwhile", mine.xserver / mine.wall, minimal.xserver / minimal.wall);
        row("both", (mine.cpu + mine.xserver) / mine.wall, (minimal.cpu + minimal.xserver) / minimal.wall);
    }
    const double ratio = (mine.cpu / mine.wall) / (minimal.cpu / minimal.wall);
    const double limit = parser.value(limitOption).toDouble();
    std::printf("  program CPU ratio %.2f (limit %.2f): %s\n", ratio, limit, ratio <= limit ? "PASS" : "FAIL");
    return ratio <= limit ? 0 : 1;
}
