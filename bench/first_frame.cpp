// Time from process start to the first painted frame of the client's window.
//
//   bench_first_frame [--runs N] [--limit MS] [--exe PATH]
//
// Starts the client N times (with its own config and data folders, so the first run is a first
// start and the others are ordinary starts) and reads the moment of the first frame from the
// client's first-frame probe. Needs a display and, to be realistic, the sample service running;
// scripts/bench-first-frame.sh provides both.
#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QProcess>
#include <QTemporaryDir>
#include <QTextStream>

#include <algorithm>
#include <chrono>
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
    QCoreApplication app(argc, argv);
    QCommandLineParser parser;
    parser.addHelpOption();
    QCommandLineOption runsOption(QStringLiteral("runs"), QStringLiteral("Number of starts."), QStringLiteral("n"),
                                  QStringLiteral("7"));
    QCommandLineOption limitOption(QStringLiteral("limit"), QStringLiteral("Budget for the median, in ms."),
                                   QStringLiteral("ms"), QStringLiteral("500"));
    QCommandLineOption exeOption(QStringLiteral("exe"), QStringLiteral("The client executable."), QStringLiteral("path"),
                                 QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("../tavlion")));
    parser.addOptions({runsOption, limitOption, exeOption});
    parser.process(app);

    QTextStream out(stdout);
    QTemporaryDir home;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("TAVLION_FIRST_FRAME_PROBE"), QStringLiteral("exit"));
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), home.filePath(QStringLiteral("config")));
    env.insert(QStringLiteral("XDG_DATA_HOME"), home.filePath(QStringLiteral("data")));
    env.insert(QStringLiteral("XDG_CACHE_HOME"), home.filePath(QStringLiteral("cache")));

    const int runs = std::max(1, parser.value(runsOption).toInt());
    std::vector<double> times;
    for (int i = 0; i < runs; ++i) {
        QProcess client;
        client.setProcessEnvironment(env);
        client.setProcessChannelMode(QProcess::SeparateChannels);
        const qint64 started = nowUs();
        client.start(parser.value(exeOption), {});
        if (!client.waitForFinished(30000)) {
            client.kill();
            client.waitForFinished();
            out << "run " << i + 1 << ": the client did not paint within 30 s" << Qt::endl;
            return 2;
        }
        const QList<QByteArray> lines = client.readAllStandardOutput().split('\n');
        double ms = -1;
        for (const QByteArray &line : lines) {
            if (line.startsWith("first-frame-monotonic-us "))
                ms = double(line.mid(25).trimmed().toLongLong() - started) / 1000.0;
        }
        if (ms < 0) {
            out << "run " << i + 1 << ": no first frame reported (exit code " << client.exitCode() << ")\n"
                << client.readAllStandardError() << Qt::endl;
            return 2;
        }
        times.push_back(ms);
        out << "run " << i + 1 << (i == 0 ? " (first start)" : "") << ": " << Qt::fixed
            << qSetRealNumberPrecision(1) << ms << " ms" << Qt::endl;
    }
    std::vector<double> sorted = times;
    std::sort(sorted.begin(), sorted.end());
    const double median = sorted[sorted.size() / 2];
    const double limit = parser.value(limitOption).toDouble();
    out << "first frame: median " << median << " ms, min " << sorted.front() << " ms, max " << sorted.back()
        << " ms (budget " << limit << " ms) " << (median < limit ? "OK" : "OVER BUDGET") << Qt::endl;
    return median < limit ? 0 : 1;
}
