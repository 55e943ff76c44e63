// The poster-row browser with a full listing, as a member with a remote control meets it: 20
// rows of 20 titles from a local HTTPS fake API with real poster pictures. Three figures, each
// printed beside a minimal reference program measured in the same run (this executable started
// again with --reference: a bare widget grid of the same cards, plain rectangles and pre-decoded
// pictures, the least any client could do), with the ratio:
//  a) one arrow key: press and release sent to the focused row, and the layouts and the repaint
//     it asked for done synchronously at once; Right along each row and Down to the next, through all 400 posters,
//     with the event loop running between keys (animations, pictures). Median, 95th percentile
//     and maximum; the 95th percentile is judged against the budget (8 ms);
//  b) resident memory after the walk through the 400 posters (budget 120 MB);
//  c) whether any picture was decoded on the GUI thread (must be none).
// On an X server (DISPLAY set, Xvfb is fine) it first measures what a member sees, from outside
// both programs: each arrow key is sent through the X server to the page (this executable started
// with --serve) and to the grid (--reference --serve), and timed to the first frame on the screen
// that differs from the still window before it (x_key_frames.h); Right along a row and Down to the
// next over --rows rows. Median, 95th percentile and maximum beside the grid's, judged on the
// ratio of the 95th percentiles (limit 1.2) and the client's own (--frame-budget, 8 ms). Run it
// pinned, the children inherit it: taskset -c 4,5 bench_browser_keys [--keys-only].
//
//   bench_browser_keys [--gap MS] [--size WxH] [--budget MS] [--memory MB] [--rows N]
//                      [--frame-budget MS] [--keys-only]
//
// Runs on the offscreen platform unless QT_QPA_PLATFORM or DISPLAY says otherwise. Exits 1 when a
// figure is over its budget.

#include "navigator_window.h"
#include "bench_pictures.h"
#include "network/pinned_certificate.h"
#include "fake_api_server.h"
#include "test_keys.h"
#include "x_key_frames.h"

#include "provider/app_stores.h"
#include "platform/data_protection.h"
#include "platform/memory_tuning.h"
#include "provider/movie_provider.h"
#include "routes/navigator.h"
#include "screens/catalogue/poster_row_browser.h"
#include "screens/catalogue/poster_strip.h"
#include "screens/home/home_widgets.h"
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
#include <QKeyEvent>
#include <QLinearGradient>
#include <QNetworkAccessManager>
#include <QPainter>
#include <QProcess>
#include <QScrollArea>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <QVBoxLayout>
#include <QWindow>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <cstring>
#include <memory>
#include <vector>

namespace {

constexpr int kRows = 20;
constexpr int kTitles = 20;
const QByteArray kServerKey = QByteArrayLiteral("bench-browser-keys-server-key");

using benchpictures::picture;

double percentile(std::vector<double> v, double p)
{
    std::sort(v.begin(), v.end());
    const size_t rank = size_t(std::max(1.0, std::ceil(p * double(v.size()))));
    return v[std::min(rank, v.size()) - 1];
}

struct Figures
{
    double median = 0, p95 = 0, max = 0;
    double rssMb = 0;
    bool guiDecode = false;
};

double residentMb()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').value(0).toDouble() / 1024.0;
    }
    return -1;
}

// One key as the remote sends it, then the window painted at once; the time of both.
double timedKey(QWidget *window, int key)
{
    QElapsedTimer t;
    t.start();
    QWidget *focus = QApplication::focusWidget();
    QKeyEvent down(QEvent::KeyPress, key, Qt::NoModifier);
    QApplication::sendEvent(focus ? focus : window, &down);
    QKeyEvent up(QEvent::KeyRelease, key, Qt::NoModifier);
    QApplication::sendEvent(QApplication::focusWidget() ? QApplication::focusWidget() : window, &up);
    // The layouts and the repaint the key asked for, done now rather than at the next frame.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    QEvent update(QEvent::UpdateRequest);
    QCoreApplication::sendEvent(window->windowHandle(), &update);
    return double(t.nsecsElapsed()) / 1e6;
}

// Right along each row, Down to the next: every one of the 400 cards highlighted once.
std::vector<double> walk(QWidget *window, int gapMs, const std::function<void()> &between)
{
    std::vector<double> times;
    for (int r = 0; r < kRows; ++r) {
        for (int c = 0; c < kTitles - 1; ++c) {
            times.push_back(timedKey(window, Qt::Key_Right));
            QTest::qWait(gapMs);
            between();
        }
        if (r + 1 < kRows) {
            times.push_back(timedKey(window, Qt::Key_Down));
            QTest::qWait(gapMs);
            between();
        }
    }
    return times;
}

// Shows `window` to a driver in another process: prints its X window, then runs until killed.
int serveWindow(QWidget *window)
{
    window->activateWindow();
    std::printf("ready %llu\n", static_cast<unsigned long long>(window->winId()));
    std::fflush(stdout);
    return QCoreApplication::exec();
}

struct KeyFrames
{
    std::vector<double> rights, downs;
    int unchanged = 0;
    bool ok = false;
};

// Starts this executable again with `arguments` (a program that serves its window), then sends it
// the route of arrow keys through the X server: Right along a row, Down to the next, over `rows`
// rows, each key from a still window, timed to its first changed frame.
KeyFrames externalKeys(const QStringList &arguments, int rows)
{
    KeyFrames f;
    QProcess child;
    child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    child.start(QCoreApplication::applicationFilePath(), arguments);
    unsigned long long window = 0;
    QElapsedTimer waited;
    waited.start();
    while (!window && waited.elapsed() < 60000 && child.state() != QProcess::NotRunning) {
        if (!child.canReadLine() && !child.waitForReadyRead(1000))
            continue;
        const QByteArray line = child.readLine().trimmed();
        if (line.startsWith("ready "))
            window = line.mid(6).toULongLong();
    }
    xkeyframes::Driver driver;
    if (window && driver.open(window)) {
        driver.settle(300, 10000);
        for (int r = 0; r < rows; ++r) {
            for (int c = 0; c < kTitles - 1 + (r + 1 < rows ? 1 : 0); ++c) {
                const bool down = c == kTitles - 1;
                const std::optional<double> ms = driver.key(down ? xkeyframes::Arrow::Down : xkeyframes::Arrow::Right, 1000);
                if (ms)
                    (down ? f.downs : f.rights).push_back(*ms);
                else
                    ++f.unchanged;
                // Until the key's animations and the pictures it asked for are over.
                driver.settle(150, 5000);
            }
        }
        f.ok = !f.rights.empty();
    }
    child.kill();
    child.waitForFinished(10000);
    return f;
}

// ---- the reference: a bare grid of the same cards ----------------------------------------------

class ReferenceRow : public QWidget
{
public:
    ReferenceRow(const std::vector<QImage> &pictures, int row, QSize card, QWidget *parent)
        : QWidget(parent), m_pictures(pictures), m_row(row), m_card(card)
    {
        setFocusPolicy(Qt::StrongFocus);
        setFixedSize(card.width() * kTitles, card.height() + 40);
    }
    int column = 0;

protected:
    void keyPressEvent(QKeyEvent *e) override
    {
        if (e->key() == Qt::Key_Right) {
            column = (column + 1) % kTitles;
            update();
            // The selected card stays in sight, as the page's rows keep theirs.
            if (auto *area = qobject_cast<QScrollArea *>(parentWidget()->parentWidget()->parentWidget()))
                area->ensureVisible(x() + column * m_card.width() + m_card.width() / 2, y() + height() / 2,
                                    m_card.width() / 2 + 4, height() / 2);
        } else if (e->key() == Qt::Key_Down) {
            if (auto *next = parentWidget()->findChild<ReferenceRow *>(QString::number(m_row + 1))) {
                next->setFocus();
                if (auto *area = qobject_cast<QScrollArea *>(parentWidget()->parentWidget()->parentWidget()))
                    area->ensureWidgetVisible(next);
            }
        }
    }
    void paintEvent(QPaintEvent *e) override
    {
        QPainter p(this);
        const int first = std::max(0, e->rect().left() / m_card.width());
        const int last = std::min(kTitles - 1, e->rect().right() / m_card.width());
        for (int c = first; c <= last; ++c) {
            const QRect box(c * m_card.width() + 4, 4, m_card.width() - 8, m_card.height() - 8);
            p.drawImage(box.topLeft(), m_pictures[size_t((m_row * kTitles + c) % m_pictures.size())]);
            p.setPen(Qt::white);
            p.drawText(box.adjusted(0, box.height() - 30, 0, 0), QStringLiteral("Title %1").arg(m_row * kTitles + c));
            if (hasFocus() && c == column) {
                p.setPen(QPen(QColor(0xFE, 0xF1, 0x02), 3));
                p.drawRect(box);
            }
        }
    }

private:
    const std::vector<QImage> &m_pictures;
    int m_row;
    QSize m_card;
};

int runReference(const QSize &size, int gapMs, bool serve)
{
    const QSize card(size.width() / 7, int(size.width() / 7 * 1.3));
    // 400 pictures decoded up front, as a loader would hold them: one per card.
    std::vector<QImage> pictures;
    for (int i = 0; i < kRows * kTitles; ++i) {
        QImage img = QImage::fromData(picture(342, 513, QColor::fromHsv((i * 37) % 360, 160, 200), "JPG"));
        pictures.push_back(img.scaled(card.width() - 8, card.height() - 48, Qt::IgnoreAspectRatio,
                                      Qt::SmoothTransformation));
    }
    QWidget window;
    window.resize(size);
    auto *layout = new QVBoxLayout(&window);
    layout->setContentsMargins(0, 0, 0, 0);
    auto *area = new QScrollArea(&window);
    auto *content = new QWidget;
    auto *column = new QVBoxLayout(content);
    for (int r = 0; r < kRows; ++r) {
        auto *row = new ReferenceRow(pictures, r, card, content);
        row->setObjectName(QString::number(r));
        column->addWidget(row);
    }
    area->setWidget(content);
    layout->addWidget(area);
    window.show();
    if (!QTest::qWaitForWindowExposed(&window, 10000))
        return 2;
    content->findChild<ReferenceRow *>(QStringLiteral("0"))->setFocus();
    QTest::qWait(100);
    if (serve)
        return serveWindow(&window);
    const std::vector<double> times = walk(&window, gapMs, [] {});
    std::printf("%f %f %f %f\n", percentile(times, 0.5), percentile(times, 0.95),
                *std::max_element(times.begin(), times.end()), residentMb());
    return 0;
}

Figures reference(const QString &program, const QSize &size, int gapMs, bool *ok)
{
    QProcess child;
    child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    child.start(program, {QStringLiteral("--reference"), QStringLiteral("--size"),
                          QStringLiteral("%1x%2").arg(size.width()).arg(size.height()), QStringLiteral("--gap"),
                          QString::number(gapMs)});
    child.waitForFinished(600000);
    const QList<QByteArray> parts = child.readAllStandardOutput().trimmed().split(' ');
    Figures f;
    *ok = child.exitCode() == 0 && parts.size() == 4;
    if (*ok) {
        f.median = parts[0].toDouble();
        f.p95 = parts[1].toDouble();
        f.max = parts[2].toDouble();
        f.rssMb = parts[3].toDouble();
    }
    return f;
}

QByteArray listingBody(const QString &origin)
{
    QJsonArray rows;
    for (int r = 0; r < kRows; ++r) {
        QJsonArray items;
        for (int t = 0; t < kTitles; ++t) {
            const int id = 1000 + r * 100 + t;
            items.append(QJsonObject{{"id", id},
                                     {"title", QStringLiteral("Title %1 of the Long Evening").arg(id)},
                                     {"year", QString::number(2000 + id % 25)},
                                     {"poster", origin + QStringLiteral("/images/poster/%1.jpg").arg(id)},
                                     {"rating", QStringLiteral("7.%1").arg(id % 10)},
                                     {"resolution", id % 3 ? "HD" : "4K"},
                                     {"type", "movie"},
                                     {"is_adult", id % 17 == 0 ? 1 : 0}});
        }
        rows.append(items);
    }
    return QJsonDocument(QJsonObject{{"data", rows}, {"next", false}}).toJson(QJsonDocument::Compact);
}

} // namespace

int main(int argc, char *argv[])
{
    // The client's process tunes its allocator first thing (its main does); the reference keeps
    // the system's defaults.
    if (std::none_of(argv + 1, argv + argc, [](const char *a) { return std::strcmp(a, "--reference") == 0; }))
        MemoryTuning::apply();
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && qEnvironmentVariableIsEmpty("DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QStandardPaths::setTestModeEnabled(true);
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("tavlion-bench"));
    Assets::loadFonts();

    QCommandLineParser parser;
    parser.addHelpOption();
    QCommandLineOption gapOption("gap", "Event-loop time between two keys, ms.", "ms", "30");
    QCommandLineOption sizeOption("size", "Window size.", "WxH", "1280x720");
    QCommandLineOption budgetOption("budget", "Budget per key for the 95th percentile, ms.", "ms", "8");
    QCommandLineOption memoryOption("memory", "Budget for resident memory, MB.", "mb", "120");
    QCommandLineOption referenceOption("reference", "Run the minimal reference program only.");
    QCommandLineOption serveOption("serve", "Show the page (or with --reference the grid) and wait for keys from "
                                            "the X server; prints the window's id.");
    QCommandLineOption keysOnlyOption("keys-only", "Only the arrow key -> first changed frame figures (needs X).");
    QCommandLineOption rowsOption("rows", "Rows walked for the key -> frame figures.", "n", "5");
    QCommandLineOption frameBudgetOption("frame-budget", "Budget for the key -> frame p95, ms.", "ms", "8");
    parser.addOptions({gapOption, sizeOption, budgetOption, memoryOption, referenceOption, serveOption,
                       keysOnlyOption, rowsOption, frameBudgetOption});
    parser.process(app);
    const int gapMs = std::max(0, parser.value(gapOption).toInt());
    const QStringList wh = parser.value(sizeOption).split('x');
    const QSize size(wh.value(0).toInt(), wh.value(1).toInt());
    if (size.isEmpty()) {
        std::fprintf(stderr, "bad --size\n");
        return 2;
    }
    const bool serve = parser.isSet(serveOption);
    if (parser.isSet(referenceOption))
        return runReference(size, gapMs, serve);
    const double budget = parser.value(budgetOption).toDouble();
    const double memoryBudget = parser.value(memoryOption).toDouble();

    // Arrow key -> first changed frame, from outside both programs, on the X server.
    bool framesOk = true;
    if (!serve && QGuiApplication::platformName() == QLatin1String("xcb")) {
        const int rows = qBound(1, parser.value(rowsOption).toInt(), kRows);
        const QString sizeText = QStringLiteral("%1x%2").arg(size.width()).arg(size.height());
        const KeyFrames mine = externalKeys({QStringLiteral("--serve"), QStringLiteral("--size"), sizeText}, rows);
        const KeyFrames minimal = externalKeys(
            {QStringLiteral("--reference"), QStringLiteral("--serve"), QStringLiteral("--size"), sizeText}, rows);
        if (!mine.ok || !minimal.ok) {
            std::fprintf(stderr, "the key -> frame measurement failed (%s)\n", mine.ok ? "minimal grid" : "client");
            return 2;
        }
        auto all = [](const KeyFrames &f) {
            std::vector<double> v = f.rights;
            v.insert(v.end(), f.downs.begin(), f.downs.end());
            return v;
        };
        const std::vector<double> a = all(mine), b = all(minimal);
        std::printf("arrow key -> first changed frame (from the X server, each key from a still window), %dx%d, "
                    "%d rows:\n",
                    size.width(), size.height(), rows);
        std::printf("  %-28s %12s  %12s  %7s\n", "figure", "client", "minimal", "ratio");
        const auto row = [](const char *what, double mine, double minimal) {
            std::printf("  %-28s %9.2f ms  %9.2f ms  %6.2fx\n", what, mine, minimal, minimal > 0 ? mine / minimal : 0.0);
        };
        row("all keys, median", percentile(a, .5), percentile(b, .5));
        row("all keys, p95", percentile(a, .95), percentile(b, .95));
        row("all keys, max", *std::max_element(a.begin(), a.end()), *std::max_element(b.begin(), b.end()));
        row("Right, p95", percentile(mine.rights, .95), percentile(minimal.rights, .95));
        if (!mine.downs.empty() && !minimal.downs.empty())
            row("Down, p95", percentile(mine.downs, .95), percentile(minimal.downs, .95));
        std::printf("  keys timed %zu and %zu; keys that changed nothing within 1 s: %d and %d\n", a.size(), b.size(),
                    mine.unchanged, minimal.unchanged);
        const double frameBudget = parser.value(frameBudgetOption).toDouble();
        const double ratio = percentile(a, .95) / percentile(b, .95);
        framesOk = ratio <= 1.2 && percentile(a, .95) <= frameBudget && mine.unchanged == 0;
        std::printf("  p95 ratio %.2f (limit 1.2, and p95 <= %.0f ms): %s\n", ratio, frameBudget,
                    framesOk ? "PASS" : "FAIL");
        std::fflush(stdout);
        if (parser.isSet(keysOnlyOption))
            return framesOk ? 0 : 1;
    }

    // The reference first, in its own process, so its memory is its own.
    bool referenceOk = serve;
    const Figures ref = serve ? Figures() : reference(QCoreApplication::applicationFilePath(), size, gapMs, &referenceOk);
    if (!referenceOk) {
        std::fprintf(stderr, "the reference program failed\n");
        return 2;
    }

    FakeApiServer server(true);
    if (!server.listen()) {
        std::fprintf(stderr, "the fake API could not listen\n");
        return 2;
    }
    const QByteArray body = listingBody(server.origin());
    std::vector<QByteArray> posters;
    for (int i = 0; i < 8; ++i)
        posters.push_back(picture(342, 513, QColor::fromHsv(i * 45, 160, 200), "JPG"));
    server.on("GET", "/api/v2/movies", ScriptedAnswer::json(body));
    server.onPrefix("GET", "/images/", [&](const RecordedRequest &r) {
        const int n = r.path.section('/', -1).section('.', 0, 0).toInt();
        return ScriptedAnswer{200, posters[size_t(n % posters.size())], "image/jpeg"};
    });

    QTemporaryDir prefsDir;
    SharedPreferencesUtil::instance().init(prefsDir.filePath("prefs.json"),
                                           DataProtection::createDefault(prefsDir.path()));
    SharedPreferencesUtil::instance().setValue("tlLoginCred", TestKeys::encryptedServerKey(kServerKey));

    QTemporaryDir imageCache;
    QNetworkAccessManager imageNetwork;
    ImageLoaderSettings settings;
    settings.cacheDirectory = imageCache.path();
    settings.checkTls = [pinned = TestKeys::configFor(server).pinnedCertificateFile()](QNetworkReply *reply) { PinnedCertificate::apply(reply, pinned); };
    ImageLoader images(&imageNetwork, settings);
    ImageLoader::setInstance(&images);
    AppStores stores(TestKeys::configFor(server));

    NavigatorWindow made = NavigatorWindow::make(stores, size);
    std::unique_ptr<QWidget> window = std::move(made.window);
    Navigator *navigator = made.navigator;
    window->show();
    QApplication::setActiveWindow(window.get());
    if (!QTest::qWaitForWindowExposed(window.get(), 10000)) {
        std::fprintf(stderr, "the window was not shown\n");
        return 2;
    }

    MovieProvider &movies = stores.get<MovieProvider>();
    PosterRowSource source;
    source.store = &movies;
    source.firstPage = [&movies] { return movies.getAllMovies(); };
    source.nextPage = [&movies](const PosterRowSource::RowListPtr &list) { movies.loadMoreMovies(list); };
    auto *page = new PosterRowBrowser(stores, std::move(source), PosterRowBrowserOptions::moviesTab());
    navigator->push(page);
    page->setFocus();
    QElapsedTimer waited;
    waited.start();
    while (!(page->rowCount() == kRows && page->row(0) && page->row(0)->hasFocus()) && waited.elapsed() < 20000)
        QTest::qWait(20);
    if (page->rowCount() != kRows) {
        std::fprintf(stderr, "the listing did not arrive\n");
        return 2;
    }
    QTest::qWait(300);
    if (serve) {
        // The pictures of the first rows first: a member moves through a page that has them.
        waited.restart();
        while ((images.activeDownloads() > 0 || images.queuedDownloads() > 0) && waited.elapsed() < 20000)
            QTest::qWait(20);
        const int served = serveWindow(window.get());
        window.reset();
        Navigator::setInstance(nullptr);
        ImageLoader::setInstance(nullptr);
        return served;
    }

    QThread *gui = QThread::currentThread();
    bool guiDecode = false;
    const auto watchDecode = [&] { guiDecode = guiDecode || images.lastDecodeThread() == gui; };
    const std::vector<double> times = walk(window.get(), gapMs, watchDecode);
    {
        std::vector<double> right, down;
        for (size_t i = 0; i < times.size(); ++i)
            ((i % kTitles) == size_t(kTitles - 1) ? down : right).push_back(times[i]);
        std::printf("  keys along a row: p50 %.2f p95 %.2f max %.2f ms; keys to the next row: p50 %.2f p95 %.2f max %.2f ms\n", percentile(right, .5),
                    percentile(right, .95), *std::max_element(right.begin(), right.end()), percentile(down, .5),
                    percentile(down, .95), *std::max_element(down.begin(), down.end()));
    }
    // The last pictures settle before memory is read.
    waited.restart();
    while ((images.activeDownloads() > 0 || images.queuedDownloads() > 0) && waited.elapsed() < 20000) {
        QTest::qWait(20);
        watchDecode();
    }
    QTest::qWait(200);
    watchDecode();

    Figures client;
    client.median = percentile(times, 0.5);
    client.p95 = percentile(times, 0.95);
    client.max = *std::max_element(times.begin(), times.end());
    client.rssMb = residentMb();
    client.guiDecode = guiDecode;

    const auto line = [](const char *what, double mine, double minimal, const char *unit) {
        std::printf("  %-28s %9.2f %s  %9.2f %s  %6.2fx\n", what, mine, unit, minimal, unit,
                    minimal > 0 ? mine / minimal : 0.0);
    };
    std::printf("poster-row browser, %d rows of %d titles, %dx%d, %zu keys\n", kRows, kTitles, size.width(),
                size.height(), times.size());
    std::printf("  %-28s %12s  %12s  %7s\n", "figure", "client", "minimal", "ratio");
    line("arrow key + repaint, median", client.median, ref.median, "ms");
    line("arrow key + repaint, p95", client.p95, ref.p95, "ms");
    line("arrow key + repaint, max", client.max, ref.max, "ms");
    line("resident memory, 400 posters", client.rssMb, ref.rssMb, "MB");
    std::printf("  %-28s %12s  %12s\n", "pictures decoded on GUI", client.guiDecode ? "some" : "none", "none");
    const bool keysOk = client.p95 <= budget;
    const bool memoryOk = client.rssMb <= memoryBudget;
    std::printf("  p95 %s %.1f ms; memory %s %.0f MB; GUI-thread decoding %s\n", keysOk ? "within" : "OVER", budget,
                memoryOk ? "within" : "OVER", memoryBudget, client.guiDecode ? "FOUND" : "none");

    window.reset();
    Navigator::setInstance(nullptr);
    ImageLoader::setInstance(nullptr);
    return keysOk && memoryOk && framesOk && !client.guiDecode ? 0 : 1;
}
