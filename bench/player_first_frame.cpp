// A later play as a member makes it: the time from Return on a link row to the first picture of
// the video on the screen, seen from outside the process on the X server (x_screen_watch.h).
//
//   bench_player_first_frame [--runs N] [--movie ID --slug SLUG] [--play MS] [--pause MS]
//
// Each run starts a fresh client process (the build's `tavlion`, with its own folders, signed in
// once by keyboard before the runs) on a title page opened by a deep link, as the member would
// reach it: Return on Watch opens the link chooser, Return on the first link plays (the first
// play of the process), Escape after a while goes back to the chooser, and Return on the link
// again, after the member looked at the chooser a few seconds (--pause), is the later play that
// is timed. Beside it, in turns, a fresh minimal libmpv program
// (this executable with --reference: a window with one link button; Return makes a bare
// view with a render context that plays the same address, Escape deletes it) does the
// same first and later play. Two pictures are timed after each Return: the first in which the
// video shows at all (the test pattern's green bar, a colour that the client's pages before the
// video lack; the picture before the key is checked for it), and the first in which it shows in
// full colour (vivid colours cover a good share of the window's area). The client's player page
// enters with a fade and a slide (it reaches full opacity about half a second after Return), so
// its first pictures of the video are faint; the minimal program has no entrance and shows the
// video in full colour at once. Prints each run, the medians and p95 of both pictures of the later
// plays (and of the first plays), the ratio of the later plays' medians of the first picture
// (limit 1.1) and that of the full-colour one beside it, with the load average before and after.
// The minimal program draws the way the client draws
// on this machine (libmpv's scaler into an image without a graphics device, GL with one, or as
// TAVLION_VIDEO_RENDERER asks); --reference-renderer software|opengl chooses it. Needs an X server without a window manager (Xvfb),
// DISPLAY set, and the sample service's port of the build free (it starts the service there).
#include "mpv_bench_support.h"
#include "x_screen_watch.h"

#include "player/mpv_global.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QDir>
#include <QKeyEvent>
#include <QPushButton>
#include <QTextStream>
#include <QThread>

#include <algorithm>
#include <cstdio>
#include <optional>
#include <vector>

namespace {

using namespace benchmpv;

constexpr double kVideoShare = 0.3;
// The pattern's green bar is a seventh of its width; a third of that is taken for the video.
constexpr double kGreenShare = 0.05;

struct Figures
{
    double median = 0;
    double p95 = 0;
};

Figures figures(std::vector<double> values)
{
    if (values.empty())
        return {};
    std::sort(values.begin(), values.end());
    const auto at = [&](double q) {
        return values[std::min(values.size() - 1, size_t(q * double(values.size() - 1) + 0.5))];
    };
    return {at(0.5), at(0.95)};
}

QString loadAverage()
{
    QFile file(QStringLiteral("/proc/loadavg"));
    return file.open(QIODevice::ReadOnly) ? QString::fromLatin1(file.readAll().trimmed()) : QString();
}

// What the client's video view picks here: GL only where there is a graphics device (a DRM
// render node), unless TAVLION_VIDEO_RENDERER says otherwise.
QString clientRenderer()
{
    const QByteArray asked = qgetenv("TAVLION_VIDEO_RENDERER").toLower();
    if (asked == "software" || asked == "opengl")
        return QString::fromLatin1(asked);
    const bool device = !QDir(QStringLiteral("/dev/dri")).entryList({QStringLiteral("renderD*")}, QDir::System).isEmpty();
    return device ? QStringLiteral("opengl") : QStringLiteral("software");
}

// The minimal program: one link button; Return plays, Escape ends the player.
class ReferenceWindow : public QWidget
{
public:
    ReferenceWindow(QByteArray url, QByteArray caFile, bool software)
        : m_url(std::move(url)), m_caFile(std::move(caFile)), m_software(software)
    {
        resize(900, 600);
        setStyleSheet(QStringLiteral("background: #22232a; color: white;"));
        m_link = new QPushButton(QStringLiteral("Server 1"), this);
        m_link->setGeometry(350, 280, 200, 40);
        m_link->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() != QEvent::KeyPress)
            return QWidget::eventFilter(watched, event);
        const int key = static_cast<QKeyEvent *>(event)->key();
        if ((key == Qt::Key_Return || key == Qt::Key_Enter) && !m_view) {
            if (m_software)
                m_view = new MinimalSoftwareMpvView(m_url, m_caFile, this);
            else
                m_view = new MinimalMpvView(m_url, m_caFile, this, MinimalMpvOptions{true});
            m_view->setGeometry(rect());
            m_view->installEventFilter(this);
            m_view->show();
            m_view->setFocus();
            return true;
        }
        if (key == Qt::Key_Escape && m_view) {
            delete m_view;
            m_view = nullptr;
            m_link->setFocus();
            return true;
        }
        return false;
    }

private:
    QByteArray m_url, m_caFile;
    bool m_software = false;
    QPushButton *m_link = nullptr;
    QWidget *m_view = nullptr;
};

int runReference(const QString &url, const QString &caFile, bool software)
{
    ReferenceWindow window(url.toUtf8(), caFile.toUtf8(), software);
    window.show();
    window.activateWindow();
    QCoreApplication::processEvents();
    std::printf("ready\n");
    std::fflush(stdout);
    return QCoreApplication::exec();
}

struct Play
{
    xscreen::Watch::VideoTimes first, later;
};

// Finds the process's window and follows it; waits for the window to be drawn and still.
bool followWindow(xscreen::Watch &watch, const QProcess &process, double limitMs)
{
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < limitMs) {
        if (const unsigned long window = watch.windowOf(long(process.processId()))) {
            watch.settle(300, 5000);
            if (watch.follow(window))
                return true;
        }
        QThread::msleep(50);
    }
    return false;
}

// From the link row: Return plays (the first play), Escape after `playMs` goes back, Return
// again is the later play.
Play playTwice(xscreen::Watch &watch, int playMs, int pauseMs)
{
    Play play;
    watch.settle(800, 15000);
    play.first = watch.keyToVideo("Return", kGreenShare, kVideoShare, 30000);
    if (!play.first.fullColour)
        return play;
    watch.settle(playMs, playMs); // plays on (the picture keeps changing)
    watch.key("Escape");
    watch.settle(800, 10000);
    watch.settle(pauseMs, pauseMs); // the member reads the chooser a while
    if (watch.vividShare() >= kVideoShare)
        return play; // still the video: the chooser did not come back
    play.later = watch.keyToVideo("Return", kGreenShare, kVideoShare, 30000);
    return play;
}

void stop(QProcess &process)
{
    process.terminate();
    if (!process.waitForFinished(5000)) {
        process.kill();
        process.waitForFinished(5000);
    }
}

} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    MpvGlobal::initialize();
    QCommandLineParser parser;
    parser.addHelpOption();
    QCommandLineOption runsOption(QStringLiteral("runs"), QStringLiteral("Runs of each."), QStringLiteral("n"),
                                  QStringLiteral("8"));
    QCommandLineOption movieOption(QStringLiteral("movie"), QStringLiteral("Id of the sample movie."),
                                   QStringLiteral("id"), QStringLiteral("1001"));
    QCommandLineOption slugOption(QStringLiteral("slug"), QStringLiteral("The movie's slug (its links' clip)."),
                                  QStringLiteral("slug"), QStringLiteral("lantern-of-marlow"));
    QCommandLineOption playOption(QStringLiteral("play"), QStringLiteral("Ms the first play plays."),
                                  QStringLiteral("ms"), QStringLiteral("2000"));
    QCommandLineOption pauseOption(QStringLiteral("pause"),
                                   QStringLiteral("Ms on the chooser between leaving the player and the later play."),
                                   QStringLiteral("ms"), QStringLiteral("5000"));
    QCommandLineOption referenceOption(QStringLiteral("reference"), QStringLiteral("Run the minimal program."),
                                       QStringLiteral("url"));
    QCommandLineOption rendererOption(QStringLiteral("reference-renderer"),
                                      QStringLiteral("How the minimal program draws: software or opengl (default: as the client)."),
                                      QStringLiteral("renderer"), clientRenderer());
    parser.addOptions({runsOption, movieOption, slugOption, playOption, pauseOption, referenceOption, rendererOption});
    parser.process(app);
    const QString caFile = QStringLiteral(TAVLION_DEVKEYS_DIR "/tls.crt");
    const QString renderer = parser.value(rendererOption).toLower();
    if (parser.isSet(referenceOption))
        return runReference(parser.value(referenceOption), caFile, renderer == QLatin1String("software"));

    QTextStream out(stdout);
    out << "load average before: " << loadAverage() << Qt::endl;
    out << "minimal program draws with: " << renderer << Qt::endl;
    const QString port = QStringLiteral(TAVLION_SAMPLE_PORT);
    QProcess service;
    if (!startSampleService(service, port) || service.state() != QProcess::Running) {
        out << "the sample service did not start on port " << port << " (taken?)" << Qt::endl;
        return 2;
    }
    const auto cleanUp = qScopeGuard([&] { stop(service); });

    xscreen::Watch watch;
    if (!watch.open()) {
        out << "no X server with XTEST, DAMAGE and MIT-SHM on DISPLAY" << Qt::endl;
        return 2;
    }
    QTemporaryDir home;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const char *name : {"config", "data", "cache", "runtime"})
        QDir().mkpath(home.filePath(QString::fromLatin1(name)));
    QFile::setPermissions(home.filePath(QStringLiteral("runtime")), QFileDevice::ReadOwner | QFileDevice::WriteOwner
                                                                         | QFileDevice::ExeOwner);
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), home.filePath(QStringLiteral("config")));
    env.insert(QStringLiteral("XDG_DATA_HOME"), home.filePath(QStringLiteral("data")));
    env.insert(QStringLiteral("XDG_CACHE_HOME"), home.filePath(QStringLiteral("cache")));
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), home.filePath(QStringLiteral("runtime")));
    if (!env.contains(QStringLiteral("QTWEBENGINE_DISABLE_SANDBOX")))
        env.insert(QStringLiteral("QTWEBENGINE_DISABLE_SANDBOX"), QStringLiteral("1"));

    const auto startClient = [&](QProcess &client, const QStringList &arguments) {
        client.setProcessEnvironment(env);
        client.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        client.setStandardOutputFile(QProcess::nullDevice());
        client.start(QStringLiteral(TAVLION_CLIENT), arguments);
        return client.waitForStarted(10000) && followWindow(watch, client, 20000);
    };

    // Signed in once, by keyboard, as a member does; the runs start with the saved session.
    {
        QProcess client;
        if (!startClient(client, {})) {
            out << "the client's window did not come" << Qt::endl;
            return 2;
        }
        watch.settle(2500, 15000); // the splash screen's wait, then the login page
        watch.type("member@tavlion.example");
        watch.key("Return");
        watch.settle(500, 3000);
        watch.type("tavlion123");
        watch.key("Return");
        watch.settle(800, 3000);
        watch.key("Return");
        watch.settle(1500, 15000);
        stop(client);
    }

    const QString link = QStringLiteral("tlapp://open/movies?type=details&id=") + parser.value(movieOption);
    const QString origin = QStringLiteral("https://127.0.0.1:") + port;
    // What the movie's first link ("Server 1", full quality) points at: the minimal program plays
    // the same address.
    const QString url = origin + QStringLiteral("/media/") + parser.value(slugOption) + QStringLiteral(".mp4");
    const int runs = std::max(1, parser.value(runsOption).toInt());
    const int playMs = parser.value(playOption).toInt();
    const int pauseMs = parser.value(pauseOption).toInt();
    // Per program and play: the first picture of the video, and the first in full colour.
    struct Series
    {
        std::vector<double> shown, fullColour;
        void add(const xscreen::Watch::VideoTimes &times)
        {
            if (times.shown)
                shown.push_back(*times.shown);
            if (times.fullColour)
                fullColour.push_back(*times.fullColour);
        }
    };
    Series clientLater, clientFirst, referenceLater, referenceFirst;
    for (int i = 0; i < runs; ++i) {
        QProcess client;
        if (!startClient(client, {link})) {
            out << "run " << i + 1 << ": the client's window did not come" << Qt::endl;
            return 2;
        }
        watch.settle(1500, 20000); // the title page, its pictures loaded
        watch.key("Return");       // Watch: the link chooser
        const Play c = playTwice(watch, playMs, pauseMs);
        stop(client);

        QProcess reference;
        reference.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        reference.start(QCoreApplication::applicationFilePath(),
                        {QStringLiteral("--reference"), url, QStringLiteral("--reference-renderer"), renderer});
        Play r;
        if (reference.waitForStarted(10000) && followWindow(watch, reference, 20000))
            r = playTwice(watch, playMs, pauseMs);
        stop(reference);

        const auto text = [](const xscreen::Watch::VideoTimes &times) {
            const auto ms = [](const std::optional<double> &value) {
                return value ? QString::number(*value, 'f', 1) + QStringLiteral(" ms") : QStringLiteral("none");
            };
            return ms(times.shown) + QStringLiteral(" (full colour ") + ms(times.fullColour) + QStringLiteral(")");
        };
        out << "run " << i + 1 << ": client first " << text(c.first) << ", later " << text(c.later)
            << " | minimal first " << text(r.first) << ", later " << text(r.later) << Qt::endl;
        clientFirst.add(c.first);
        clientLater.add(c.later);
        referenceFirst.add(r.first);
        referenceLater.add(r.later);
    }
    if (clientLater.shown.empty() || referenceLater.shown.empty()) {
        out << "no later play was seen" << Qt::endl;
        return 2;
    }
    out << Qt::fixed << qSetRealNumberPrecision(1);
    const auto line = [&](const char *what, const std::vector<double> &client, const std::vector<double> &reference) {
        const Figures c = figures(client), r = figures(reference);
        const double ratio = r.median > 0 ? c.median / r.median : 0;
        out << what << ": client median " << c.median << " ms (p95 " << c.p95 << ", " << client.size()
            << " plays), minimal program " << r.median << " ms (p95 " << r.p95 << ", " << reference.size()
            << " plays), ratio " << qSetRealNumberPrecision(2) << ratio << qSetRealNumberPrecision(1);
        return ratio;
    };
    line("first play, Return to the first picture of the video", clientFirst.shown, referenceFirst.shown);
    out << Qt::endl;
    line("first play, Return to the video in full colour", clientFirst.fullColour, referenceFirst.fullColour);
    out << Qt::endl;
    const double ratio = line("later play, Return to the first picture of the video", clientLater.shown,
                              referenceLater.shown);
    out << " (limit 1.1) " << (ratio <= 1.1 ? "OK" : "OVER") << Qt::endl;
    line("later play, Return to the video in full colour (the client's page still fades in)",
         clientLater.fullColour, referenceLater.fullColour);
    out << Qt::endl;
    out << "load average after: " << loadAverage() << Qt::endl;
    return ratio <= 1.1 ? 0 : 1;
}
