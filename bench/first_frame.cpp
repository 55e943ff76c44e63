// Time from process start to the first painted frame of the client's window.
//
//   bench_first_frame [--runs N] [--limit MS] [--exe PATH] [--trace] [--page]
//
// Starts the client N times (with its own config, data and cache folders, so the first run is a
// first start, with no kept picture of the first frame, and the others are ordinary starts; the
// first is printed apart and the medians are of the others) and reads the moment of the first
// frame from the client's first-frame probe. Needs a display and, to be realistic, the sample
// service running; scripts/bench-first-frame.sh provides both. Each start of the client is
// followed by a start of the minimal Qt window (bench_first_frame_reference) on the same display;
// the medians of both are printed with their ratio. With --trace both print their start marks (TAVLION_START_TRACE),
// and the median time from the spawn to each mark is printed for both.
//
// With --page each start of the client runs on until the first page past the splash screen (the
// login, or the dashboard with a saved session) holds the focus and has painted, and three more
// figures are printed, each from the spawn: the first frame the client module painted itself
// (before it the window may show the kept picture), the first frame after which a key reaches
// the page, the splash screen's fixed wait before its decision (two seconds, timed by the
// client's start marks), and the page's frame without that wait. The page's figures need the
// sample service (the start asks it for the version first).
//
// The benchmark keeps a connection to the display for its whole run, as a desktop's window
// manager does. An X server that loses its last client resets itself (an Xvfb started without
// -noreset does), recompiling its keymap; every start would then wait some 45 ms for the reset
// the previous start's exit caused, a wait no desktop has.
#include <QCommandLineParser>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTextStream>

#include <algorithm>
#include <chrono>
#include <map>
#include <vector>

namespace {

qint64 nowUs()
{
    return std::chrono::duration_cast<std::chrono::microseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

} // namespace

int main(int argc, char *argv[])
{
    QGuiApplication app(argc, argv); // holds the display (see above)
    QCommandLineParser parser;
    parser.addHelpOption();
    QCommandLineOption runsOption(QStringLiteral("runs"), QStringLiteral("Number of starts."), QStringLiteral("n"),
                                  QStringLiteral("7"));
    QCommandLineOption limitOption(QStringLiteral("limit"), QStringLiteral("Budget for the median, in ms."),
                                   QStringLiteral("ms"), QStringLiteral("500"));
    QCommandLineOption exeOption(QStringLiteral("exe"), QStringLiteral("The client executable."), QStringLiteral("path"),
                                 QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("../tavlion")));
    QCommandLineOption traceOption(QStringLiteral("trace"),
                                   QStringLiteral("Print the median time to each start mark of both programs."));
    QCommandLineOption pageOption(QStringLiteral("page"),
                                  QStringLiteral("Run each start on to the first page that takes keys."));
    parser.addOptions({runsOption, limitOption, exeOption, traceOption, pageOption});
    parser.process(app);

    QTextStream out(stdout);
    QTemporaryDir home;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    const bool toPage = parser.isSet(pageOption);
    env.insert(QStringLiteral("TAVLION_FIRST_FRAME_PROBE"), toPage ? QStringLiteral("page") : QStringLiteral("exit"));
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), home.filePath(QStringLiteral("config")));
    env.insert(QStringLiteral("XDG_DATA_HOME"), home.filePath(QStringLiteral("data")));
    env.insert(QStringLiteral("XDG_CACHE_HOME"), home.filePath(QStringLiteral("cache")));
    const bool trace = parser.isSet(traceOption);
    if (trace || toPage)
        env.insert(QStringLiteral("TAVLION_START_TRACE"), QStringLiteral("1"));
    // Per program, its marks in the order they first came, each with its times from the spawn.
    struct Marks
    {
        std::vector<QByteArray> order;
        std::map<QByteArray, std::vector<double>> times;
    };
    std::map<QString, Marks> marks;

    const int runs = std::max(1, parser.value(runsOption).toInt());
    const QString reference = QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("bench_first_frame_reference"));
    // The later moments of the client's last start (milliseconds from the spawn, negative when
    // not reported).
    struct PageFigures
    {
        double moduleFrame = -1;
        double pageFrame = -1;
        double wait = -1;
        QByteArray page;
    } last;
    // One start of `program`: milliseconds to its first frame, or a negative value.
    auto startOnce = [&](const QString &program, int run) -> double {
        last = PageFigures();
        QProcess client;
        client.setProcessEnvironment(env);
        client.setProcessChannelMode(QProcess::SeparateChannels);
        const qint64 started = nowUs();
        client.start(program, {});
        if (!client.waitForFinished(30000)) {
            client.kill();
            client.waitForFinished();
            out << "run " << run << ": " << program << " did not paint within 30 s" << Qt::endl;
            return -1;
        }
        const QByteArray errors = client.readAllStandardError();
        double waitBegins = -1;
        for (const QByteArray &line : errors.split('\n')) {
            if (!line.startsWith("start-mark "))
                continue;
            const int space = line.indexOf(' ', 11);
            const double ms = double(line.mid(11, space - 11).toLongLong() - started) / 1000.0;
            const QByteArray name = line.mid(space + 1).trimmed();
            if (name == "token wait begins")
                waitBegins = ms;
            else if (name == "token wait ends" && waitBegins >= 0)
                last.wait = ms - waitBegins;
        }
        if (trace) {
            Marks &own = marks[program];
            std::vector<QByteArray> seen; // a mark met again later in the run counts once
            for (const QByteArray &line : errors.split('\n')) {
                if (!line.startsWith("start-mark "))
                    continue;
                const int space = line.indexOf(' ', 11);
                const QByteArray name = line.mid(space + 1).trimmed();
                if (std::find(seen.begin(), seen.end(), name) != seen.end())
                    continue;
                seen.push_back(name);
                if (!own.times.count(name))
                    own.order.push_back(name);
                own.times[name].push_back(double(line.mid(11, space - 11).toLongLong() - started) / 1000.0);
            }
        }
        const QList<QByteArray> lines = client.readAllStandardOutput().split('\n');
        const auto msOf = [started](const QByteArray &line) {
            return double(line.split(' ').value(1).toLongLong() - started) / 1000.0;
        };
        double first = -1;
        for (const QByteArray &line : lines) {
            if (line.startsWith("first-frame-monotonic-us "))
                first = msOf(line);
            else if (line.startsWith("module-frame-monotonic-us "))
                last.moduleFrame = msOf(line);
            else if (line.startsWith("page-frame-monotonic-us ")) {
                last.pageFrame = msOf(line);
                last.page = line.split(' ').value(2).trimmed();
            }
        }
        if (first >= 0)
            return first;
        out << "run " << run << ": no first frame reported by " << program << " (exit code " << client.exitCode()
            << ")\n" << errors << Qt::endl;
        return -1;
    };
    // The client and the minimal window start in turns, so both meet the same load.
    std::vector<double> times, floors, moduleFrames, pageFrames, waits, pagesWithoutWait;
    for (int i = 0; i < runs; ++i) {
        const double ms = startOnce(parser.value(exeOption), i + 1);
        const PageFigures client = last;
        const double floorMs = startOnce(reference, i + 1);
        if (ms < 0 || floorMs < 0)
            return 2;
        if (toPage && (client.moduleFrame < 0 || client.pageFrame < 0)) {
            out << "run " << i + 1 << ": the client reported no module or page frame (is the sample service up?)"
                << Qt::endl;
            return 2;
        }
        const double wait = std::max(0.0, client.wait);
        if (i > 0 || runs == 1) {
            times.push_back(ms);
            floors.push_back(floorMs);
            if (toPage) {
                moduleFrames.push_back(client.moduleFrame);
                pageFrames.push_back(client.pageFrame);
                waits.push_back(wait);
                pagesWithoutWait.push_back(client.pageFrame - wait);
            }
        }
        out << "run " << i + 1 << (i == 0 ? " (first start)" : "") << ": client " << Qt::fixed
            << qSetRealNumberPrecision(1) << ms << " ms";
        if (toPage)
            out << ", module's frame " << client.moduleFrame << " ms, " << client.page << " takes keys "
                << client.pageFrame << " ms (splash wait " << wait << " ms, without it " << client.pageFrame - wait
                << " ms)";
        out << ", minimal window " << floorMs << " ms" << Qt::endl;
    }
    auto medianOf = [](std::vector<double> v) {
        std::sort(v.begin(), v.end());
        return v[v.size() / 2];
    };
    std::vector<double> sorted = times;
    std::sort(sorted.begin(), sorted.end());
    const double median = medianOf(times);
    const double floorMedian = medianOf(floors);
    const double ratio = median / floorMedian;
    for (const QString &program : {parser.value(exeOption), reference}) {
        const Marks &own = marks[program];
        if (own.order.empty())
            continue;
        out << "marks of " << QDir(program).dirName() << " (median ms from the spawn):" << Qt::endl;
        for (const QByteArray &name : own.order)
            out << "  " << qSetRealNumberPrecision(1) << medianOf(own.times.at(name)) << "  " << name << Qt::endl;
    }
    if (toPage) {
        const double module = medianOf(moduleFrames);
        const double page = medianOf(pageFrames);
        const double wait = medianOf(waits);
        const double pageWithoutWait = medianOf(pagesWithoutWait);
        out << "client module's first frame: median " << qSetRealNumberPrecision(1) << module << " ms, ratio "
            << qSetRealNumberPrecision(2) << module / floorMedian << " to the minimal window" << Qt::endl;
        out << "first frame a key reaches the page: median " << qSetRealNumberPrecision(1) << page
            << " ms, of which the splash screen's wait " << wait << " ms; without the wait " << pageWithoutWait
            << " ms, ratio " << qSetRealNumberPrecision(2) << pageWithoutWait / floorMedian
            << " to the minimal window" << qSetRealNumberPrecision(1) << Qt::endl;
    }
    QFile loadAverage(QStringLiteral("/proc/loadavg"));
    if (loadAverage.open(QIODevice::ReadOnly))
        out << "load average " << loadAverage.readAll().trimmed() << Qt::endl;
    const double limit = parser.value(limitOption).toDouble();
    const bool pass = median < limit && ratio <= 1.10;
    out << "first frame: client median " << median << " ms (min " << sorted.front() << ", max " << sorted.back()
        << "), minimal window median " << floorMedian << " ms, ratio " << qSetRealNumberPrecision(2) << ratio
        << " (limit 1.10, budget " << qSetRealNumberPrecision(0) << limit << " ms) " << (pass ? "PASS" : "FAIL")
        << Qt::endl;
    return pass ? 0 : 1;
}
