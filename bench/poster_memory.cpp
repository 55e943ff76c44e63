// Resident memory of the client after a member has looked at 400 posters, beside the smallest
// Qt Widgets program that shows the same posters at the same window size and beside a bare
// window of that size (both bench_poster_memory_reference), measured in the same run.
//
// The client side is the real home page: 20 rows of 20 titles (400 different poster addresses),
// the live strip and the banners, served over HTTPS by a local fake API in the same process (its
// own few megabytes count against the client). The member walks every row to its end with the
// arrow keys, waiting for each poster in sight; then the resident set is read. Each program is a
// fresh child; it says when it has settled and waits, and this process reads the child's
// resident set from /proc/<pid>/status.
//
//   bench_poster_memory [--sizes 900x600,1920x1080] [--gap MS] [--picture-budget MB]
//
// Runs on the offscreen platform unless QT_QPA_PLATFORM or DISPLAY says otherwise. Exits 1 when
// over the limits: 2.0 x the bare window at 900x600 and 2.5 x at 1920x1080 (the ratio to the
// program with the same posters is printed beside them). Prints the machine's load average.

#include "network/pinned_certificate.h"
#include "fake_api_server.h"
#include "home_payloads.h"
#include "settled_child.h"
#include "test_keys.h"

#include "provider/app_stores.h"
#include "platform/data_protection.h"
#include "platform/memory_tuning.h"
#include "provider/app_provider.h"
#include "routes/navigator.h"
#include "screens/home/home_widgets.h"
#include "screens/home/new_home.h"
#include "utils/assets.h"
#include "utils/share_preference_util.h"
#include "utils/theme.h"
#include "utils/widgets/image_loader.h"

#include <QNetworkReply>
#include <QApplication>
#include <QBuffer>
#include <QCommandLineParser>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLinearGradient>
#include <QNetworkAccessManager>
#include <QPainter>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QVBoxLayout>

#include <cstdio>
#include <memory>
#include <vector>

namespace {

using namespace homepayload;

long residentKb(qint64 pid)
{
    QFile status(QStringLiteral("/proc/%1/status").arg(pid));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').value(0).toLong();
    }
    return -1;
}

bool waitUntil(const std::function<bool()> &done, int ms)
{
    QElapsedTimer clock;
    clock.start();
    while (!done() && clock.elapsed() < ms)
        QTest::qWait(5);
    return done();
}

// The client's side: one fresh process, one window size.
int runClient(const QSize &size, int gapMs, qint64 pictureBudgetBytes)
{
    FakeApiServer server(true);
    if (!server.listen()) {
        std::fprintf(stderr, "the fake API could not listen\n");
        return 2;
    }
    const QString origin = server.origin();
    std::vector<QByteArray> posters, logos, bannerPictures;
    for (int i = 0; i < 8; ++i)
        posters.push_back(picture(342, 513, QColor::fromHsv(i * 45, 160, 200), "JPG"));
    for (int i = 0; i < 4; ++i)
        logos.push_back(picture(256, 256, QColor::fromHsv(i * 90 + 20, 120, 230), "PNG"));
    for (int i = 0; i < kBanners; ++i)
        bannerPictures.push_back(picture(1280, 400, QColor::fromHsv(i * 70 + 10, 180, 180), "JPG"));
    server.on("GET", "/api/home-3", ScriptedAnswer::json(homeBody(origin)));
    server.on("GET", "/api/live/group/list-two", ScriptedAnswer::json(liveBody(origin)));
    server.on("GET", "/api/banner-2", ScriptedAnswer::json(bannerBody(origin)));
    server.onPrefix("GET", "/images/", [&](const RecordedRequest &r) {
        const int n = r.path.section('/', -1).section('.', 0, 0).toInt();
        if (r.path.startsWith("/images/poster/"))
            return ScriptedAnswer{200, posters[size_t(n % posters.size())], "image/jpeg"};
        if (r.path.startsWith("/images/logo/"))
            return ScriptedAnswer{200, logos[size_t(n % logos.size())], "image/png"};
        return ScriptedAnswer{200, bannerPictures[size_t(n % bannerPictures.size())], "image/jpeg"};
    });

    QTemporaryDir prefsDir, imageCache;
    SharedPreferencesUtil::instance().init(prefsDir.filePath("prefs.json"),
                                           DataProtection::createDefault(prefsDir.path()));
    SharedPreferencesUtil::instance().setValue("tlLoginCred", TestKeys::encryptedServerKey("bench-server-key"));

    // As the client wires it: one network manager for the stores and the pictures.
    QNetworkAccessManager network;
    ImageLoaderSettings settings;
    settings.cacheDirectory = imageCache.path();
    if (pictureBudgetBytes > 0)
        settings.memoryCacheBytes = pictureBudgetBytes;
    settings.checkTls = [pinned = TestKeys::configFor(server).pinnedCertificateFile()](QNetworkReply *reply) { PinnedCertificate::apply(reply, pinned); };
    ImageLoader images(&network, settings);
    ImageLoader::setInstance(&images);
    AppStores stores(TestKeys::configFor(server), nullptr, &network);
    QWidget window;
    window.setPalette(Themes::current().palette);
    window.setFont(Themes::current().defaultFont());
    window.resize(size);
    auto *layout = new QVBoxLayout(&window);
    layout->setContentsMargins(0, 0, 0, 0);
    auto *navigator = new Navigator(stores, &window);
    layout->addWidget(navigator);
    Navigator::setInstance(navigator);
    window.show();
    window.activateWindow();
    QApplication::setActiveWindow(&window);
    if (!QTest::qWaitForWindowExposed(&window, 10000))
        return 2;
    auto *home = new NewHome(stores);
    navigator->push(home);
    auto quiet = [&] { return images.activeDownloads() == 0 && images.queuedDownloads() == 0; };
    if (!waitUntil([&] { return home->rowSectionCount() == kRows; }, 20000)) {
        std::fprintf(stderr, "the home rows did not arrive\n");
        return 2;
    }
    waitUntil(quiet, 30000);
    stores.get<AppProvider>().updateFocus(FocusSelectType::UI);
    if (!waitUntil([&] { return home->section(1)->hasFocus(); }, 5000)) {
        std::fprintf(stderr, "the banners did not take the focus\n");
        return 2;
    }

    std::vector<int> keys{Qt::Key_Down};
    for (int i = 0; i < kLiveEntries; ++i)
        keys.push_back(Qt::Key_Right);
    for (int r = 0; r < kRows; ++r) {
        keys.push_back(Qt::Key_Down);
        for (int t = 0; t < kTitles - 1; ++t)
            keys.push_back(Qt::Key_Right);
    }
    for (const int key : keys) {
        QWidget *focused = QApplication::focusWidget();
        if (!focused) {
            std::fprintf(stderr, "no widget holds the focus\n");
            return 2;
        }
        QTest::keyClick(focused, Qt::Key(key));
        QTest::qWait(gapMs);
        waitUntil(quiet, 10000);
    }
    // A key that lands while the page still settles may be taken by the animation; the member
    // would press once more.
    for (int extra = 0; extra < 5 && home->currentColumn() < kTitles - 1; ++extra) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Right);
        QTest::qWait(gapMs + 100);
    }
    if (home->currentRow() != kRows + 2 || home->currentColumn() != kTitles - 1) {
        std::fprintf(stderr, "the walk did not reach the last poster (row %d, column %d)\n", home->currentRow(),
                     home->currentColumn());
        return 2;
    }
    QTest::qWait(300);
    std::printf("picture-budget-kb %lld of %lld, %d pictures\n", images.budget().totalBytes() / 1024,
                images.budget().maxBytes() / 1024, images.budget().count());
    benchchild::settledWaitForReading();
    window.close();
    return 0;
}

struct Measured
{
    long kb = -1;
    QString extra;
};

// Starts the child, reads its resident set once it says it has settled, then lets it go.
Measured measure(const QString &program, const QStringList &arguments)
{
    QProcess child;
    child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    child.start(program, arguments);
    Measured m;
    QByteArray seen;
    QElapsedTimer clock;
    clock.start();
    while (!seen.contains(benchchild::kSettled) && child.state() != QProcess::NotRunning
           && clock.elapsed() < 300000) {
        child.waitForReadyRead(1000);
        seen += child.readAllStandardOutput();
    }
    if (seen.contains(benchchild::kSettled))
        m.kb = residentKb(child.processId());
    child.closeWriteChannel();
    if (!child.waitForFinished(30000) || child.exitCode() != 0)
        m.kb = -1;
    for (const QByteArray &line : seen.split('\n')) {
        if (!line.trimmed().isEmpty() && !line.startsWith(benchchild::kSettled))
            m.extra += QString::fromUtf8(line.trimmed());
    }
    return m;
}

QString loadAverage()
{
    QFile file(QStringLiteral("/proc/loadavg"));
    return file.open(QIODevice::ReadOnly) ? QString::fromLatin1(file.readAll()).section(u' ', 0, 2) : QString();
}

} // namespace

int main(int argc, char *argv[])
{
    MemoryTuning::apply();
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && qEnvironmentVariableIsEmpty("DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QStandardPaths::setTestModeEnabled(true);
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("tavlion-bench"));

    QCommandLineParser parser;
    parser.addHelpOption();
    QCommandLineOption sizesOption("sizes", "Window sizes to measure.", "list", "900x600,1920x1080");
    QCommandLineOption gapOption("gap", "Event-loop time after each key, ms.", "ms", "20");
    QCommandLineOption childOption("child", "Measure the client at one size (internal).", "WxH");
    // What another budget for decoded pictures would give (the client's own when absent).
    QCommandLineOption budgetOption("picture-budget", "Decoded pictures kept in memory, MB.", "MB");
    parser.addOptions({sizesOption, gapOption, childOption, budgetOption});
    parser.process(app);
    const int gapMs = std::max(0, parser.value(gapOption).toInt());
    auto sizeOf = [](const QString &text) { return QSize(text.section('x', 0, 0).toInt(), text.section('x', 1, 1).toInt()); };

    if (parser.isSet(childOption)) {
        Assets::loadFonts();
        return runClient(sizeOf(parser.value(childOption)), gapMs,
                         qint64(parser.value(budgetOption).toDouble() * 1024 * 1024));
    }

    const QString self = QCoreApplication::applicationFilePath();
    const QString reference = QCoreApplication::applicationDirPath() + QStringLiteral("/bench_poster_memory_reference");
    std::printf("resident memory after viewing %d posters (platform %s)\n", kRows * kTitles,
                qPrintable(QGuiApplication::platformName()));
    std::printf("%-10s %10s %16s %12s %9s %7s  %-9s %s\n", "window", "client", "same posters", "bare window",
                "ratio", "ratio", "limit", "load average");
    std::printf("%-10s %10s %16s %12s %9s %7s\n", "", "", "", "", "posters", "bare");
    bool pass = true;
    for (const QString &text : parser.value(sizesOption).split(',')) {
        const QSize size = sizeOf(text);
        const QString load = loadAverage();
        QStringList childArguments{QStringLiteral("--child"), text, QStringLiteral("--gap"), QString::number(gapMs)};
        if (parser.isSet(budgetOption))
            childArguments << QStringLiteral("--picture-budget") << parser.value(budgetOption);
        const Measured client = measure(self, childArguments);
        const Measured posters = measure(reference, {QStringLiteral("--size"), text});
        const Measured bare = measure(reference, {QStringLiteral("--size"), text, QStringLiteral("--bare")});
        if (client.kb <= 0 || posters.kb <= 0 || bare.kb <= 0) {
            std::printf("%-10s the measurement failed\n", qPrintable(text));
            return 2;
        }
        const double toPosters = double(client.kb) / double(posters.kb);
        const double toBare = double(client.kb) / double(bare.kb);
        const double limit = size.width() >= 1920 ? 2.5 : 2.0;
        const bool ok = toBare <= limit;
        pass = pass && ok;
        std::printf("%-10s %7.1f MB %13.1f MB %9.1f MB %8.2fx %6.2fx  <= %.1fx %s  %s   (%s)\n", qPrintable(text),
                    client.kb / 1024.0, posters.kb / 1024.0, bare.kb / 1024.0, toPosters, toBare, limit,
                    ok ? "PASS" : "FAIL", qPrintable(load), qPrintable(client.extra));
        std::fflush(stdout);
    }
    return pass ? 0 : 1;
}
