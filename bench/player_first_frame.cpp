// Time from choosing a link to the first picture of the stream on the screen.
//
//   bench_player_first_frame [--runs N] [--limit MS] [--port P] [--clip SLUG] [--big]
//
// Starts the sample service on its own port and, in turns, opens one of its stream addresses
// in (a) a minimal libmpv program: a bare QOpenGLWidget with a render context that loads the
// address once GL is up, and (b) the client's PlayerScreen pushed on a navigator, as a link
// chooser does. Each is measured from the moment the link is chosen (the widget is made) to the
// first frame of the video swapped to the window. Needs an X server (Xvfb is fine); build in
// Release. Prints each run, median and p95 of both, and the ratio of the medians (limit 1.1), with
// the machine's load. The first play of each is not counted: the figures are of later plays.
// --big plays a 70 MB 1920x1080 clip instead (made once with ffmpeg into the build's
// bench-media/ folder and served by the sample service from there, in byte ranges).
#include "mpv_bench_support.h"

#include "player/mpv_global.h"
#include "player/player_screen.h"
#include "player/video_view.h"
#include "routes/navigator.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QFileInfo>
#include <QTextStream>

#include <algorithm>
#include <vector>

namespace {

using namespace benchmpv;

// About 70 MB: 30 s of 1920x1080 at 18 Mbit/s (noise keeps the encoder at its rate).
QString makeBigClip()
{
    return makeClip(QStringLiteral("long-1080p.mp4"),
                    QStringLiteral("testsrc2=size=1920x1080:rate=24:duration=30,noise=alls=12:allf=t"),
                    {QStringLiteral("-preset"), QStringLiteral("ultrafast"), QStringLiteral("-b:v"), QStringLiteral("18M"),
                     QStringLiteral("-maxrate"), QStringLiteral("18M"), QStringLiteral("-bufsize"), QStringLiteral("36M")});
}

struct Figures
{
    double median = 0;
    double p95 = 0;
};

Figures figures(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    const auto at = [&](double q) {
        return values[std::min(values.size() - 1, size_t(q * double(values.size() - 1) + 0.5))];
    };
    return {at(0.5), at(0.95)};
}

} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    MpvGlobal::initialize();
    QCommandLineParser parser;
    parser.addHelpOption();
    QCommandLineOption runsOption(QStringLiteral("runs"), QStringLiteral("Runs of each."), QStringLiteral("n"),
                                  QStringLiteral("10"));
    QCommandLineOption limitOption(QStringLiteral("limit"), QStringLiteral("Budget for the client's median, in ms."),
                                   QStringLiteral("ms"), QStringLiteral("250"));
    QCommandLineOption portOption(QStringLiteral("port"), QStringLiteral("Port for the sample service."),
                                  QStringLiteral("port"), QStringLiteral("9150"));
    QCommandLineOption clipOption(QStringLiteral("clip"), QStringLiteral("Slug of the stream."), QStringLiteral("slug"),
                                  QStringLiteral("the-last-harbour"));
    QCommandLineOption bigOption(QStringLiteral("big"), QStringLiteral("Play a 70 MB 1920x1080 clip."));
    parser.addOptions({runsOption, limitOption, portOption, clipOption, bigOption});
    parser.process(app);
    QTextStream out(stdout);

    const QString port = parser.value(portOption);
    QString bigClip;
    if (parser.isSet(bigOption)) {
        bigClip = makeBigClip();
        if (bigClip.isEmpty()) {
            out << "ffmpeg could not make the 70 MB clip" << Qt::endl;
            return 2;
        }
        out << "clip " << bigClip << ", " << QFileInfo(bigClip).size() / (1024 * 1024) << " MB" << Qt::endl;
    }
    QProcess service;
    const QStringList extraMedia = bigClip.isEmpty() ? QStringList()
                                                     : QStringList{QStringLiteral("--extra-media"),
                                                                   QFileInfo(bigClip).path()};
    if (!startSampleService(service, port, extraMedia)) {
        out << "the sample service did not start on port " << port << Qt::endl;
        return 2;
    }

    const QString origin = QStringLiteral("https://127.0.0.1:") + port;
    const QString url = bigClip.isEmpty()
                            ? origin + QStringLiteral("/media/") + parser.value(clipOption) + QStringLiteral(".mp4")
                            : origin + QStringLiteral("/media/extra/") + QFileInfo(bigClip).completeBaseName()
                                  + QStringLiteral(".mp4");
    const QString caFile = QStringLiteral(TAVLION_DEVKEYS_DIR "/tls.crt");
    ClientSetup client(origin, caFile);
    AppStores &stores = *client.stores;

    QWidget window;
    window.resize(900, 600);
    Navigator navigator(stores, &window);
    navigator.resize(window.size());
    window.show();
    waitFor([&] { return window.isVisible(); }, 5000);

    const int runs = std::max(1, parser.value(runsOption).toInt());
    std::vector<double> reference, measured;
    // One unmeasured run of each opens the library and warms the service's file cache.
    for (int i = -1; i < runs; ++i) {
        for (int which = 0; which < 2; ++which) {
            QElapsedTimer timer;
            bool painted = false;
            double ms = -1;
            if (which == 0) {
                timer.start();
                auto *view = new MinimalMpvView(url.toUtf8(), caFile.toUtf8(), &window);
                view->onFirstFrame = [&] { painted = true; };
                view->setGeometry(window.rect());
                view->show();
                if (waitFor([&] { return painted; }, 30000))
                    ms = double(timer.nsecsElapsed()) / 1e6;
                delete view;
            } else {
                timer.start();
                auto *screen = new PlayerScreen(stores, url, QStringLiteral("1"), false, std::nullopt, std::nullopt,
                                                false, QStringLiteral("movies"));
                QObject::connect(screen->videoView(), &VideoView::firstFramePainted, [&] { painted = true; });
                navigator.push(screen);
                if (waitFor([&] { return painted; }, 30000))
                    ms = double(timer.nsecsElapsed()) / 1e6;
                navigator.remove(screen);
                waitFor([&] { return navigator.depth() == 0; }, 5000);
            }
            if (ms < 0) {
                out << (which == 0 ? "reference" : "client") << ": no first frame within 30 s" << Qt::endl;
                service.kill();
                return 2;
            }
            if (i >= 0) {
                (which == 0 ? reference : measured).push_back(ms);
                out << "run " << i + 1 << (which == 0 ? " reference " : " client    ") << Qt::fixed
                    << qSetRealNumberPrecision(1) << ms << " ms" << Qt::endl;
            }
            QCoreApplication::processEvents();
        }
    }
    service.kill();
    service.waitForFinished();

    const Figures ref = figures(reference);
    const Figures ours = figures(measured);
    const double limit = parser.value(limitOption).toDouble();
    out << Qt::fixed << qSetRealNumberPrecision(1);
    out << "link to first frame, minimal libmpv program: median " << ref.median << " ms, p95 " << ref.p95 << " ms"
        << Qt::endl;
    const double ratio = ours.median / ref.median;
    const bool pass = ours.median <= limit && ratio <= 1.1;
    out << "link to first frame, PlayerScreen:            median " << ours.median << " ms, p95 " << ours.p95
        << " ms (ratio " << qSetRealNumberPrecision(2) << ratio << qSetRealNumberPrecision(1)
        << ", limit 1.1; budget " << limit << " ms) " << (pass ? "OK" : "OVER") << Qt::endl;
    QFile loadAverage(QStringLiteral("/proc/loadavg"));
    if (loadAverage.open(QIODevice::ReadOnly))
        out << "load average " << loadAverage.readAll().trimmed() << Qt::endl;
    return pass ? 0 : 1;
}
