// Resident memory around one play: before the player opens, after a clip has played for a while,
// after the member left the player with Escape (libmpv still kept for a later play), and after
// the library was let go as the dashboard's home lets it go, read from outside the playing
// process (/proc/<pid>/status) at each of those moments. The same in a minimal libmpv program (a plain
// window, a bare QOpenGLWidget with a render context, deleted with its player when done) run in
// the same invocation, with the figures side by side.
//
//   bench_player_memory [--seconds S] [--port P] [--clip SLUG] [--budget MB]
//
// Starts the sample service on port P and plays its clip from there. Needs an X server (Xvfb is
// fine). Exits 1 when the client keeps more than the budget (20 MB) over its figure before playing.
#include "mpv_bench_support.h"

#include "platform/memory_tuning.h"
#include "player/mpv_global.h"
#include "player/mpv_library.h"
#include "player/player_screen.h"
#include "player/video_view.h"
#include "routes/navigator.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <functional>
#include <iostream>
#include <string>

namespace {

using namespace benchmpv;

int mpvThreads()
{
    int n = 0;
    const QDir tasks(QStringLiteral("/proc/self/task"));
    for (const QString &task : tasks.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        QFile comm(tasks.filePath(task + QStringLiteral("/comm")));
        if (comm.open(QIODevice::ReadOnly) && comm.readAll().startsWith("mpv/"))
            ++n;
    }
    return n;
}

// Tells the measuring parent where the run is and waits until it has read the figure.
void mark(const char *what)
{
    std::printf("mark %s\n", what);
    std::fflush(stdout);
    std::string line;
    std::getline(std::cin, line);
}

// The page a member leaves the player to: one focused button, as the link chooser has.
QWidget *chooserPage()
{
    auto *page = new QWidget;
    auto *layout = new QVBoxLayout(page);
    auto *button = new QPushButton(QStringLiteral("Link 1"), page);
    layout->addWidget(button);
    Navigator::setDefaultFocus(page, button);
    return page;
}

int runReference(const QString &url, const QString &caFile, int seconds)
{
    QWidget window;
    window.resize(1280, 720);
    auto *button = new QPushButton(QStringLiteral("Link 1"), &window);
    window.show();
    button->setFocus();
    runFor(2000);
    mark("before");
    auto *view = new MinimalMpvView(url.toUtf8(), caFile.toUtf8(), &window);
    view->setGeometry(window.rect());
    view->show();
    if (!waitFor([&] { return view->painted; }, 30000))
        return 2;
    runFor(seconds * 1000);
    mark("playing");
    delete view;
    waitFor([] { return mpvThreads() == 0; }, 30000);
    runFor(2000);
    mark("kept");
    mark("after");
    return 0;
}

int runClient(const QString &origin, const QString &url, const QString &caFile, int seconds)
{
    ClientSetup client(origin, caFile);
    AppStores &stores = *client.stores;

    QWidget window;
    window.resize(1280, 720);
    auto *layout = new QVBoxLayout(&window);
    layout->setContentsMargins(0, 0, 0, 0);
    auto *navigator = new Navigator(stores, &window);
    layout->addWidget(navigator);
    navigator->push(chooserPage());
    window.show();
    window.activateWindow();
    runFor(2000);
    mark("before");

    QPointer<PlayerScreen> screen = new PlayerScreen(stores, url, QStringLiteral("1"), false, std::nullopt,
                                                     std::nullopt, false, QStringLiteral("movies"));
    bool painted = false;
    QObject::connect(screen->videoView(), &VideoView::firstFramePainted, [&] { painted = true; });
    navigator->push(screen);
    QCoreApplication::processEvents();
    window.activateWindow();
    if (!waitFor([&] { return painted; }, 30000))
        return 2;
    runFor(seconds * 1000);
    mark("playing");
    // Escape, as the member leaves.
    QWidget *keys = screen->videoView()->controls() ? screen->videoView()->controls() : screen.data();
    QTest::keyClick(keys, Qt::Key_Escape);
    if (!waitFor([&] { return screen.isNull(); }, 10000))
        return 3;
    waitFor([] { return mpvThreads() == 0; }, 30000);
    runFor(2000);
    // libmpv stays for a later play while the member is among the choosers...
    mark("kept");
    // ...and goes when the dashboard's home is shown (or a minute later).
    MpvLibrary::closeWhenUnused();
    if (!waitFor([] { return !MpvLibrary::isLoaded(); }, 10000))
        return 4;
    runFor(2000);
    mark("after");
    return 0;
}

double residentMb(qint64 pid)
{
    QFile status(QStringLiteral("/proc/%1/status").arg(pid));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').value(0).toDouble() / 1024.0;
    }
    return -1;
}

struct Figures
{
    double before = -1, playing = -1, kept = -1, after = -1;
    bool ok = false;
};

Figures measure(const QStringList &arguments)
{
    Figures f;
    QProcess child;
    child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    child.start(QCoreApplication::applicationFilePath(), arguments);
    int seen = 0;
    while (seen < 4 && child.waitForReadyRead(120000)) {
        while (child.canReadLine()) {
            const QByteArray line = child.readLine().trimmed();
            if (!line.startsWith("mark "))
                continue;
            const double mb = residentMb(child.processId());
            const QByteArray what = line.mid(5);
            (what == "before" ? f.before : what == "playing" ? f.playing : what == "kept" ? f.kept : f.after) = mb;
            ++seen;
            child.write("go\n");
        }
    }
    child.waitForFinished(60000);
    f.ok = seen == 4 && child.exitCode() == 0;
    return f;
}

} // namespace

int main(int argc, char *argv[])
{
    const bool client = std::any_of(argv + 1, argv + argc, [](const char *a) { return std::strcmp(a, "--client") == 0; });
    // The client's process tunes its allocator first thing (its main does); the reference keeps
    // the system's defaults.
    if (client)
        MemoryTuning::apply();
    QApplication app(argc, argv);
    MpvGlobal::initialize();
    QCommandLineParser parser;
    parser.addHelpOption();
    QCommandLineOption secondsOption(QStringLiteral("seconds"), QStringLiteral("Seconds of playing."),
                                     QStringLiteral("s"), QStringLiteral("30"));
    QCommandLineOption portOption(QStringLiteral("port"), QStringLiteral("Port for the sample service."),
                                  QStringLiteral("port"), QStringLiteral("9151"));
    QCommandLineOption clipOption(QStringLiteral("clip"), QStringLiteral("Slug of the stream."), QStringLiteral("slug"),
                                  QStringLiteral("the-last-harbour"));
    QCommandLineOption budgetOption(QStringLiteral("budget"), QStringLiteral("MB the client may keep after leaving."),
                                    QStringLiteral("mb"), QStringLiteral("20"));
    QCommandLineOption clientOption(QStringLiteral("client"), QStringLiteral("Run the client's side only."));
    QCommandLineOption referenceOption(QStringLiteral("reference"), QStringLiteral("Run the minimal program only."));
    parser.addOptions({secondsOption, portOption, clipOption, budgetOption, clientOption, referenceOption});
    parser.process(app);

    const QString port = parser.value(portOption);
    const QString origin = QStringLiteral("https://127.0.0.1:") + port;
    const QString url = origin + QStringLiteral("/media/") + parser.value(clipOption) + QStringLiteral(".mp4");
    const QString caFile = QStringLiteral(TAVLION_DEVKEYS_DIR "/tls.crt");
    const int seconds = std::max(1, parser.value(secondsOption).toInt());
    if (parser.isSet(clientOption))
        return runClient(origin, url, caFile, seconds);
    if (parser.isSet(referenceOption))
        return runReference(url, caFile, seconds);

    QProcess service;
    if (!startSampleService(service, port)) {
        std::printf("the sample service did not start on port %s\n", qPrintable(port));
        return 2;
    }
    const QStringList common{QStringLiteral("--port"), port, QStringLiteral("--clip"), parser.value(clipOption),
                             QStringLiteral("--seconds"), QString::number(seconds)};
    const Figures mine = measure(QStringList{QStringLiteral("--client")} + common);
    const Figures minimal = measure(QStringList{QStringLiteral("--reference")} + common);
    service.kill();
    service.waitForFinished();
    if (!mine.ok || !minimal.ok) {
        std::printf("a run failed (%s)\n", mine.ok ? "minimal program" : "client");
        return 2;
    }
    std::printf("resident memory around %d s of %s, left with Escape (from outside the process):\n", seconds,
                qPrintable(parser.value(clipOption)));
    std::printf("  %-30s %10s  %10s  %7s\n", "figure", "client", "minimal", "ratio");
    const auto row = [](const char *what, double a, double b) {
        std::printf("  %-30s %7.1f MB  %7.1f MB  %6.2fx\n", what, a, b, b > 0 ? a / b : 0.0);
    };
    row("before playing", mine.before, minimal.before);
    row("while playing", mine.playing, minimal.playing);
    row("after leaving, library kept", mine.kept, minimal.kept);
    row("after it was let go", mine.after, minimal.after);
    row("let go - before", mine.after - mine.before, minimal.after - minimal.before);
    const double budget = parser.value(budgetOption).toDouble();
    const bool ok = mine.after - mine.before <= budget;
    std::printf("  client keeps %.1f MB once the library was let go (budget %.0f MB): %s\n", mine.after - mine.before, budget,
                ok ? "PASS" : "FAIL");
    return ok ? 0 : 1;
}
