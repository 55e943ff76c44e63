// The home page with a full catalogue, as a member with a remote control meets it: 20 home rows
// of 20 titles, the live strip and the banners, served over HTTPS by a local fake API with real
// poster, logo and banner pictures. Two numbers:
//  a) answers to first complete frame: from the moment the last of the three store answers (the
//     home rows, sent last on purpose) has been decoded and its store has notified, to the end
//     of the first paint of the window in which every row is laid out (the next natural frame,
//     not a forced one);
//  b) one arrow key: the key press and release sent to the focused section, the layouts it
//     asked for, and the window's frame painted synchronously at once; Right along the live
//     strip and each row, Down to the next, through all 20 rows, with the event loop running
//     between keys (scroll animations, pictures). Median, 95th percentile and maximum, judged on
//     the 95th percentile against one 60 Hz frame;
//  c) arrow key -> first changed frame: as (b), but a key whose own frame does not paint the tile
//     it selects (out of sight, or not yet changed) waits for the first frame that does; only keys
//     that change the screen count. Printed beside the
//     same route on the smallest Qt grid program (bench_key_grid_reference) run right after, with
//     the ratio of the 95th percentiles. Meant for Xvfb (DISPLAY set, QT_QPA_PLATFORM=xcb).
//
//   bench_home_keys [--runs N] [--gap MS] [--size WxH] [--budget MS] [--profile] [--causes]
//
// --causes prints, for the slowest 5 % of (c), what each key's first changed frame painted
// (area per widget class), how its time split into handling, painting and the rest of the frame
// (mostly the flush to the display), which animations of earlier keys were still running, and
// whether the page or the row scrolled; then those keys grouped by cause.
//
// Runs on the offscreen platform unless QT_QPA_PLATFORM or DISPLAY says otherwise. Exits 1 when
// the keys are over budget.

#include "fake_api_server.h"
#include "test_keys.h"

#include "app/app_stores.h"
#include "platform/data_protection.h"
#include "provider/app_provider.h"
#include "provider/live_tv_provider.h"
#include "provider/movie_provider.h"
#include "routes/navigator.h"
#include "screens/home/home_widgets.h"
#include "screens/home/new_home.h"
#include "utils/assets.h"
#include "utils/share_preference_util.h"
#include "utils/theme.h"
#include "network/pinned_certificate.h"
#include "utils/widgets/image_loader.h"

#include <QApplication>
#include <QBuffer>
#include <QCommandLineParser>
#include <QElapsedTimer>
#include <QHash>
#include <QLoggingCategory>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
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
#include <QVariantAnimation>
#include <QPaintEvent>
#include <QScrollBar>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <memory>
#include <vector>

namespace {

constexpr int kRows = 20;
constexpr int kTitles = 20;
constexpr int kLiveEntries = 12; // and a See More tile after them
constexpr int kBanners = 5;
// The window is up and painted before the answers come; the home rows, the biggest answer and
// the most work for the page, come last, so (a) covers building and painting all of them.
constexpr int kAnswerDelayMs = 300;
constexpr int kRowsAnswerDelayMs = 450;
const QByteArray kServerKey = QByteArrayLiteral("bench-home-keys-server-key");

QString eventName(QEvent::Type type)
{
    switch (type) {
    case QEvent::Paint: return QStringLiteral("Paint");
    case QEvent::KeyPress: return QStringLiteral("KeyPress");
    case QEvent::KeyRelease: return QStringLiteral("KeyRelease");
    case QEvent::LayoutRequest: return QStringLiteral("LayoutRequest");
    case QEvent::UpdateRequest: return QStringLiteral("UpdateRequest");
    case QEvent::Resize: return QStringLiteral("Resize");
    case QEvent::Move: return QStringLiteral("Move");
    case QEvent::FocusIn: return QStringLiteral("FocusIn");
    case QEvent::FocusOut: return QStringLiteral("FocusOut");
    case QEvent::Timer: return QStringLiteral("Timer");
    case QEvent::MetaCall: return QStringLiteral("MetaCall");
    case QEvent::Polish: return QStringLiteral("Polish");
    case QEvent::StyleChange: return QStringLiteral("StyleChange");
    default: return QStringLiteral("Event%1").arg(int(type));
    }
}

void printProfile(const QHash<QString, qint64> &profile, const char *what)
{
    QList<QPair<qint64, QString>> top;
    for (auto it = profile.cbegin(); it != profile.cend(); ++it)
        top.append({it.value(), it.key()});
    std::sort(top.begin(), top.end(), std::greater<>());
    std::printf("   where the time of %s went (exclusive, per event type and receiver class):\n", what);
    for (int i = 0; i < std::min<int>(15, int(top.size())); ++i)
        std::printf("   %8.1f ms  %s\n", double(top[i].first) / 1e6, qPrintable(top[i].second));
}

// Repaints of the window report here: the notify() hook sees every update request.
class BenchApplication : public QApplication
{
public:
    using QApplication::QApplication;
    std::function<void(QObject *receiver, QEvent *event, bool after)> hook;
    bool hookAfterPaints = false;

    // With profiling on: exclusive time per (event type, receiver class).
    bool profiling = false;
    QHash<QString, qint64> profile;
    std::vector<qint64> childTime;
    QElapsedTimer profileClock;

    bool notify(QObject *receiver, QEvent *event) override
    {
        // Events of other threads (picture decoding) pass untouched: the hook and the profile
        // belong to the GUI thread.
        if (QThread::currentThread() != thread())
            return QApplication::notify(receiver, event);
        if (profiling) {
            const QString what = eventName(event->type()) + QLatin1Char(' ')
                                 + QLatin1String(receiver->metaObject()->className());
            childTime.push_back(0);
            const qint64 start = profileClock.nsecsElapsed();
            const bool result = notifyHooked(receiver, event);
            const qint64 total = profileClock.nsecsElapsed() - start;
            const qint64 children = childTime.back();
            childTime.pop_back();
            profile[what] += total - children;
            if (!childTime.empty())
                childTime.back() += total;
            return result;
        }
        return notifyHooked(receiver, event);
    }

    bool notifyHooked(QObject *receiver, QEvent *event)
    {
        if (!hook)
            return QApplication::notify(receiver, event);
        const QEvent::Type type = event->type();
        hook(receiver, event, false);
        const bool result = QApplication::notify(receiver, event);
        if (type == QEvent::UpdateRequest || (type == QEvent::Paint && hookAfterPaints))
            hook(receiver, event, true);
        return result;
    }
};

QByteArray picture(int width, int height, const QColor &colour, const char *format)
{
    QImage image(width, height, QImage::Format_RGB32);
    QPainter p(&image);
    QLinearGradient g(0, 0, width, height);
    g.setColorAt(0, colour);
    g.setColorAt(1, colour.darker(300));
    p.fillRect(image.rect(), g);
    p.setPen(Qt::white);
    p.drawEllipse(QRect(width / 4, height / 4, width / 2, width / 2));
    p.end();
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format, 85);
    return bytes;
}

QJsonObject titleJson(int id, const QString &origin)
{
    const QString n = QString::number(id);
    return QJsonObject{{"id", id},
                       {"title", QStringLiteral("Title %1 of the Long Evening").arg(id)},
                       {"year", QString::number(2000 + id % 25)},
                       {"poster", origin + "/images/poster/" + n + ".jpg"},
                       {"rating", QStringLiteral("7.%1").arg(id % 10)},
                       {"resolution", id % 3 ? "HD" : "4K"},
                       {"type", id % 2 ? "tv-show" : "movie"},
                       {"is_adult", 0},
                       {"categories", QJsonArray{QJsonObject{{"id", 28}, {"tmdb_genre_id", 28}, {"name", "Action"}}}},
                       {"directors", QJsonArray{"Ana Vidal"}}};
}

QByteArray homeBody(const QString &origin)
{
    static const char *types[] = {"movie", "serie", "movie-tag", "serie-tag", "movie-collection", "serie-collection"};
    QJsonArray rows;
    for (int r = 0; r < kRows; ++r) {
        QJsonArray items;
        for (int t = 0; t < kTitles; ++t)
            items.append(titleJson(1000 + r * 100 + t, origin));
        rows.append(QJsonObject{{"title", QStringLiteral("Row %1").arg(r + 1)},
                                {"type", types[r % 6]},
                                {"keyword", QStringLiteral("keyword-%1").arg(r + 1)},
                                {"data", items}});
    }
    return QJsonDocument(QJsonObject{{"success", true}, {"data", rows}}).toJson(QJsonDocument::Compact);
}

QByteArray liveBody(const QString &origin)
{
    QJsonArray data;
    for (int i = 0; i < kLiveEntries; ++i) {
        data.append(QJsonObject{{"id", 900 + i},
                                {"title", QStringLiteral("Channel %1").arg(i + 1)},
                                {"logo", origin + QStringLiteral("/images/logo/%1.png").arg(i)},
                                {"type", i < 6 ? "sport" : "news"},
                                {"banner_text", i % 4 == 0 ? "LIVE" : ""}});
    }
    data.append(QJsonObject{});
    return QJsonDocument(QJsonObject{{"success", true}, {"data", data}}).toJson(QJsonDocument::Compact);
}

QByteArray bannerBody(const QString &origin)
{
    QJsonArray data;
    for (int i = 0; i < kBanners; ++i)
        data.append(QJsonObject{{"banner", origin + QStringLiteral("/images/banner/%1.jpg").arg(i)},
                                {"url", QStringLiteral("https://tavlion.example/offer/%1").arg(i)}});
    return QJsonDocument(QJsonObject{{"success", true}, {"data", data}}).toJson(QJsonDocument::Compact);
}

double percentile(std::vector<double> v, double p)
{
    std::sort(v.begin(), v.end());
    // Nearest rank: the value at or below which p of the samples lie.
    const size_t rank = size_t(std::max(1.0, std::ceil(p * double(v.size()))));
    return v[std::min(rank, v.size()) - 1];
}

struct Stats
{
    double median, p95, max;
};

Stats stats(const std::vector<double> &v)
{
    return {percentile(v, 0.5), percentile(v, 0.95), *std::max_element(v.begin(), v.end())};
}

double msSince(const QElapsedTimer &clock, qint64 ns)
{
    return double(clock.nsecsElapsed() - ns) / 1e6;
}

// Everything one opening of the home page needs; destroyed between runs.
struct Session
{
    std::unique_ptr<QTemporaryDir> imageCache;
    std::unique_ptr<QNetworkAccessManager> imageNetwork;
    std::unique_ptr<ImageLoader> images;
    std::unique_ptr<AppStores> stores;
    std::unique_ptr<QWidget> window;
    NewHome *home = nullptr;

    ~Session()
    {
        window.reset();
        Navigator::setInstance(nullptr);
        ImageLoader::setInstance(nullptr);
        images.reset();
        stores.reset();
    }
};

// True when every row, tile and banner has its place: the page the member is meant to see.
bool laidOut(NewHome *home)
{
    if (home->rowSectionCount() != kRows)
        return false;
    if (home->findChildren<HomeTile *>("bannerTile").size() != kBanners)
        return false;
    if (home->findChildren<HomeTile *>("liveTile").size() != kLiveEntries)
        return false;
    int previousBottom = -1;
    for (int s = 3; s < 3 + kRows; ++s) {
        HomeSection *row = home->section(s);
        if (!row || !row->isVisible() || row->height() <= 0)
            return false;
        const int top = row->mapTo(home, QPoint(0, 0)).y();
        if (top <= previousBottom)
            return false;
        previousBottom = top + row->height() - 1;
        const auto cards = row->strip()->findChildren<HomeTile *>(Qt::FindDirectChildrenOnly);
        if (cards.size() != kTitles)
            return false;
        int previousRight = -1;
        for (const HomeTile *card : cards) {
            if (!card->isVisible() || card->width() <= 0 || card->x() <= previousRight)
                return false;
            previousRight = card->x() + card->width() - 1;
        }
    }
    return true;
}

} // namespace

int main(int argc, char *argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && qEnvironmentVariableIsEmpty("DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QStandardPaths::setTestModeEnabled(true);
    BenchApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("tavlion-bench"));
    Assets::loadFonts();

    QCommandLineParser parser;
    parser.addHelpOption();
    QCommandLineOption runsOption("runs", "Openings of the page for the first-frame time.", "n", "5");
    QCommandLineOption gapOption("gap", "Event-loop time between two keys (animations, pictures), ms.", "ms", "30");
    QCommandLineOption sizeOption("size", "Window size.", "WxH", "1920x1080");
    QCommandLineOption budgetOption("budget", "Budget per key for the 95th percentile, ms.", "ms", "16");
    QCommandLineOption profileOption("profile", "Also print where the keys' time went (exclusive time per event "
                                                "and receiver class; adds its own overhead to the numbers).");
    QCommandLineOption causesOption("causes", "Also print what the slowest 5 % of the keys' first changed frames "
                                              "painted and what was moving then.");
    parser.addOptions({runsOption, gapOption, sizeOption, budgetOption, profileOption, causesOption});
    parser.process(app);
    const int runs = std::max(1, parser.value(runsOption).toInt());
    const int gapMs = std::max(0, parser.value(gapOption).toInt());
    const QStringList wh = parser.value(sizeOption).split('x');
    const QSize size(wh.value(0).toInt(), wh.value(1).toInt());
    const double budget = parser.value(budgetOption).toDouble();
    const bool profile = parser.isSet(profileOption);
    const bool causes = parser.isSet(causesOption);
    if (size.isEmpty()) {
        std::fprintf(stderr, "bad --size\n");
        return 2;
    }

    // The fake API: the three home answers, and pictures made once and served by path.
    FakeApiServer server(true);
    if (!server.listen()) {
        std::fprintf(stderr, "the fake API could not listen\n");
        return 2;
    }
    const QString origin = server.origin();
    const QByteArray home = homeBody(origin), live = liveBody(origin), banners = bannerBody(origin);
    std::vector<QByteArray> posters, logos, bannerPictures;
    for (int i = 0; i < 8; ++i)
        posters.push_back(picture(342, 513, QColor::fromHsv(i * 45, 160, 200), "JPG"));
    for (int i = 0; i < 4; ++i)
        logos.push_back(picture(256, 256, QColor::fromHsv(i * 90 + 20, 120, 230), "PNG"));
    for (int i = 0; i < kBanners; ++i)
        bannerPictures.push_back(picture(1280, 400, QColor::fromHsv(i * 70 + 10, 180, 180), "JPG"));
    auto delayed = [](const QByteArray &body, int delayMs) {
        ScriptedAnswer a = ScriptedAnswer::json(body);
        a.delayMs = delayMs;
        return a;
    };
    server.on("GET", "/api/home-3", delayed(home, kRowsAnswerDelayMs));
    server.on("GET", "/api/live/group/list-two", delayed(live, kAnswerDelayMs));
    server.on("GET", "/api/banner-2", delayed(banners, kAnswerDelayMs));
    server.onPrefix("GET", "/images/", [&](const RecordedRequest &r) {
        const QString name = r.path.section('/', -1).section('.', 0, 0);
        const int n = name.toInt();
        if (r.path.startsWith("/images/poster/"))
            return ScriptedAnswer{200, posters[size_t(n % posters.size())], "image/jpeg"};
        if (r.path.startsWith("/images/logo/"))
            return ScriptedAnswer{200, logos[size_t(n % logos.size())], "image/png"};
        return ScriptedAnswer{200, bannerPictures[size_t(n % bannerPictures.size())], "image/jpeg"};
    });

    QTemporaryDir prefsDir;
    SharedPreferencesUtil::instance().init(prefsDir.filePath("prefs.json"),
                                           DataProtection::createDefault(prefsDir.path()));
    SharedPreferencesUtil::instance().setValue("tlLoginCred", TestKeys::encryptedServerKey(kServerKey));

    QElapsedTimer clock;
    clock.start();

    auto openPage = [&](Session &s) {
        s.imageCache = std::make_unique<QTemporaryDir>();
        s.imageNetwork = std::make_unique<QNetworkAccessManager>();
        ImageLoaderSettings settings;
        settings.cacheDirectory = s.imageCache->path();
        settings.checkTls = [pinned = TestKeys::configFor(server).pinnedCertificateFile()](QNetworkReply *reply) {
            PinnedCertificate::apply(reply, pinned);
        };
        s.images = std::make_unique<ImageLoader>(s.imageNetwork.get(), settings);
        ImageLoader::setInstance(s.images.get());
        s.stores = std::make_unique<AppStores>(TestKeys::configFor(server));
        s.window = std::make_unique<QWidget>();
        s.window->setPalette(Themes::current().palette);
        s.window->setFont(Themes::current().defaultFont());
        s.window->resize(size);
        auto *layout = new QVBoxLayout(s.window.get());
        layout->setContentsMargins(0, 0, 0, 0);
        auto *navigator = new Navigator(*s.stores, s.window.get());
        layout->addWidget(navigator);
        Navigator::setInstance(navigator);
        s.window->show();
        s.window->activateWindow();
        QApplication::setActiveWindow(s.window.get());
        if (!QTest::qWaitForWindowExposed(s.window.get(), 10000))
            return false;
        return true;
    };

    // ---- a) answers to the first complete frame ----
    std::vector<double> firstFrame, rebuild;
    QHash<QString, qint64> firstFrameProfile;
    std::unique_ptr<Session> kept;
    for (int run = 0; run < runs; ++run) {
        auto s = std::make_unique<Session>();
        if (!openPage(*s)) {
            std::fprintf(stderr, "the window was not shown\n");
            return 2;
        }
        AppProvider &appStore = s->stores->get<AppProvider>();
        LiveTvProvider &liveStore = s->stores->get<LiveTvProvider>();
        MovieProvider &movieStore = s->stores->get<MovieProvider>();
        // Connected before the page exists, so these run first: the moment of notification. The
        // connections end with the run.
        QObject runScope;
        int arrived = 0;
        bool haveBanners = false, haveLive = false, haveRows = false;
        qint64 lastAnswerNs = -1, pageDoneNs = -1, framedNs = -1;
        const char *lastName = "";
        auto arrival = [&](bool &flag, bool now, const char *name) {
            if (flag || !now)
                return;
            flag = true;
            if (++arrived == 3) {
                lastAnswerNs = clock.nsecsElapsed();
                lastName = name;
                if (profile && run == runs - 1) {
                    app.profile.clear();
                    app.profileClock.start();
                    app.profiling = true;
                }
            }
        };
        QObject::connect(&appStore, &Store::changed, &runScope,
                         [&] { arrival(haveBanners, !appStore.banners().isEmpty(), "banners"); });
        QObject::connect(&liveStore, &Store::changed, &runScope,
                         [&] { arrival(haveLive, !liveStore.homeLiveList().isEmpty(), "live list"); });
        QObject::connect(&movieStore, &Store::changed, &runScope,
                         [&] { arrival(haveRows, !movieStore.homeRows().isEmpty(), "home rows"); });

        s->home = new NewHome(*s->stores);
        s->window->findChild<Navigator *>()->push(s->home);
        // Connected after the page: these run once the page has handled the notification.
        auto handled = [&] {
            if (lastAnswerNs >= 0 && pageDoneNs < 0)
                pageDoneNs = clock.nsecsElapsed();
        };
        QObject::connect(&appStore, &Store::changed, &runScope, handled);
        QObject::connect(&liveStore, &Store::changed, &runScope, handled);
        QObject::connect(&movieStore, &Store::changed, &runScope, handled);

        // The page's scrolled content (the viewport itself is covered by it and never painted),
        // or what stands on it.
        QWidget *content = s->home->findChild<QScrollArea *>("homeScroll")->widget();
        bool contentPainted = false;
        QWidget *window = s->window.get();
        NewHome *page = s->home;
        app.hook = [&](QObject *receiver, QEvent *event, bool after) {
            // The content itself, or what stands on it: opaque sections and rows covering it
            // spare it its own paint.
            if (event->type() == QEvent::Paint && receiver->isWidgetType()
                && (receiver == content || content->isAncestorOf(static_cast<QWidget *>(receiver))))
                contentPainted = true;
            if (event->type() != QEvent::UpdateRequest || receiver != window)
                return;
            if (!after) {
                contentPainted = false;
                return;
            }
            if (lastAnswerNs >= 0 && framedNs < 0 && contentPainted && laidOut(page)) {
                framedNs = clock.nsecsElapsed();
                if (app.profiling) {
                    app.profiling = false;
                    firstFrameProfile = app.profile;
                }
            }
        };
        QElapsedTimer wait;
        wait.start();
        while (framedNs < 0 && wait.elapsed() < 20000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        app.hook = nullptr;
        if (framedNs < 0) {
            std::fprintf(stderr, "run %d: no complete frame within 20 s (answers: %d of 3)\n", run + 1, arrived);
            return 2;
        }
        firstFrame.push_back(double(framedNs - lastAnswerNs) / 1e6);
        rebuild.push_back(double(pageDoneNs - lastAnswerNs) / 1e6);
        std::printf("run %d: last answer (%s) -> page rebuilt %.1f ms, -> first complete frame %.1f ms\n", run + 1,
                    lastName, rebuild.back(), firstFrame.back());
        std::fflush(stdout);
        if (run == runs - 1)
            kept = std::move(s);
    }

    // ---- b) one arrow key and its frame, through every row ----
    Session &s = *kept;
    AppProvider &appStore = s.stores->get<AppProvider>();
    // The pictures first: a member moves through a page that has its posters.
    {
        QElapsedTimer wait;
        wait.start();
        int quiet = 0;
        while (wait.elapsed() < 30000 && quiet < 20) {
            QTest::qWait(10);
            quiet = s.images->activeDownloads() == 0 && s.images->queuedDownloads() == 0 ? quiet + 1 : 0;
        }
    }
    appStore.updateFocus(FocusSelectType::UI);
    {
        QElapsedTimer wait;
        wait.start();
        while (wait.elapsed() < 5000
               && !(s.home->section(1)->hasFocus() && appStore.focusType() == FocusSelectType::IDLE))
            QTest::qWait(5);
    }
    if (!s.home->section(1)->hasFocus()) {
        std::fprintf(stderr, "the banners did not take the focus\n");
        return 2;
    }

    // The route: Down into the live strip and along it, then Down into each row and along it.
    std::vector<int> keys{Qt::Key_Down};
    for (int i = 0; i < kLiveEntries; ++i)
        keys.push_back(Qt::Key_Right);
    for (int r = 0; r < kRows; ++r) {
        keys.push_back(Qt::Key_Down);
        for (int t = 0; t < kTitles - 1; ++t)
            keys.push_back(Qt::Key_Right);
    }

    // Frames painted between the keys (scroll animations, pictures arriving) are timed too.
    QWidget *window = s.window.get();
    bool inKey = false;
    int paints = 0;
    qint64 frameStart = 0;
    std::vector<double> betweenFrames;
    // With --causes: what each frame painted (area and time per widget class), kept for the
    // key whose first changed frame it is.
    struct FrameRecord
    {
        QHash<QString, qint64> area;
        QHash<QString, int> widgets;
        QStringList detail; // each painted widget: class, name, region in window coordinates
        qint64 paintNs = 0;
        qint64 frameNs = 0;
    };
    FrameRecord frame, keyFrame;
    bool collecting = false;
    // The tile the key selects, and how often it (or what stands on it) was painted since.
    HomeTile *selectedTile = nullptr;
    int selectedPaints = 0;
    QHash<QString, HomeTile *> tilesByKey;
    for (HomeTile *t : s.home->findChildren<HomeTile *>()) {
        if (t->kind() != HomeTile::Kind::Banner)
            tilesByKey.insert(t->key(), t);
    }
    auto shown = [&] { return selectedTile ? selectedPaints > 0 : paints > 0; };
    qint64 paintStart = 0, updateStart = 0;
    app.hookAfterPaints = causes;
    app.hook = [&](QObject *receiver, QEvent *event, bool after) {
        if (event->type() == QEvent::Paint) {
            if (!after) {
                ++paints;
                if (selectedTile && (receiver == selectedTile || selectedTile->isAncestorOf(static_cast<QWidget *>(receiver))))
                    ++selectedPaints;
                if (causes) {
                    const QString name = QLatin1String(receiver->metaObject()->className());
                    qint64 a = 0;
                    for (const QRect &r : static_cast<QPaintEvent *>(event)->region())
                        a += qint64(r.width()) * r.height();
                    frame.area[name] += a;
                    auto *w = static_cast<QWidget *>(receiver);
                    const QRect b = static_cast<QPaintEvent *>(event)->region().boundingRect();
                    frame.detail << QStringLiteral("%1 %2 (%3,%4 %5x%6)%7")
                                        .arg(name, w->objectName())
                                        .arg(w->mapTo(window, b.topLeft()).x())
                                        .arg(w->mapTo(window, b.topLeft()).y())
                                        .arg(b.width())
                                        .arg(b.height())
                                        .arg(static_cast<QPaintEvent *>(event)->region().rectCount() > 1 ? "*" : "");
                    frame.widgets[name] += 1;
                    paintStart = clock.nsecsElapsed();
                }
            } else {
                frame.paintNs += clock.nsecsElapsed() - paintStart;
            }
            return;
        }
        if (event->type() != QEvent::UpdateRequest || receiver != window)
            return;
        if (!after) {
            updateStart = clock.nsecsElapsed();
            frame = FrameRecord();
        } else if (collecting && !frame.area.isEmpty() && shown()) {
            frame.frameNs = clock.nsecsElapsed() - updateStart;
            keyFrame = frame;
            collecting = false;
        }
        if (inKey)
            return;
        if (!after)
            frameStart = clock.nsecsElapsed();
        else
            betweenFrames.push_back(msSince(clock, frameStart));
    };
    struct KeyRecord
    {
        int step, key, row, column;
        double ms, handlingMs;
        bool ownFrame, pageScrolled, stripScrolled;
        QStringList running;
        FrameRecord frame;
    };
    std::vector<KeyRecord> records;
    // Which animations of earlier keys are still running: the page's scroll, a section's height
    // or strip, a tile's change of look.
    auto runningAnimations = [&] {
        QStringList running;
        for (QVariantAnimation *a : s.home->findChildren<QVariantAnimation *>()) {
            if (a->state() != QAbstractAnimation::Running)
                continue;
            QString what;
            if (a->parent() == s.home)
                what = QStringLiteral("page scroll");
            else if (qobject_cast<HomeTile *>(a->parent()))
                what = QStringLiteral("tile look");
            else if (a->endValue().typeId() == QMetaType::Double)
                what = QStringLiteral("section height");
            else
                what = QStringLiteral("strip scroll");
            if (!running.contains(what))
                running << what;
        }
        running.sort();
        return running;
    };
    auto stripOffsets = [&] {
        std::vector<int> offsets;
        for (int n = 1; n < 3 + kRows; ++n)
            offsets.push_back(s.home->section(n) ? s.home->section(n)->scrollBar()->value() : 0);
        return offsets;
    };
    if (profile) {
        app.profile.clear();
        app.profileClock.start();
        app.profiling = true;
    }

    std::vector<double> all, rights, downs, handling, painting, firstChanged;
    int emptyFrames = 0;
    for (const int key : keys) {
        QWidget *focused = QApplication::focusWidget();
        if (!focused) {
            std::fprintf(stderr, "no widget holds the focus\n");
            return 2;
        }
        const QStringList runningBefore = causes ? runningAnimations() : QStringList();
        const std::vector<int> stripsBefore = causes ? stripOffsets() : std::vector<int>();
        const int pageBefore = s.home->pageScrollBar()->value();
        collecting = causes;
        paints = 0;
        selectedTile = nullptr;
        inKey = true;
        const qint64 start = clock.nsecsElapsed();
        QTest::keyPress(focused, Qt::Key(key));
        QTest::keyRelease(focused, Qt::Key(key));
        // The layouts that the key asked for, then its frame at once: the window's pending
        // update request paints what the key changed, as the next frame would. (repaint() on
        // the window would paint nothing: its opaque children are not repainted with it.)
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        const qint64 handled = clock.nsecsElapsed();
        if (causes && paints > 0)
            std::printf("   step %zu: %d paints while the key was handled\n", all.size(), paints);
        paints = 0;
        selectedTile = tilesByKey.value(s.home->selectedKey());
        selectedPaints = 0;
        QCoreApplication::sendPostedEvents(window, QEvent::UpdateRequest);
        const double ms = msSince(clock, start);
        inKey = false;
        emptyFrames += !shown();
        // What the member waits for: the first frame that shows the key's effect, the tile it
        // selects. A key whose own frame does not paint it waits for the next frame that does (a
        // key that changes nothing at all does not count).
        {
            const bool painted = shown();
            while (!shown() && clock.nsecsElapsed() - start < 500000000LL)
                QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
            if (painted)
                firstChanged.push_back(ms);
            else if (shown())
                firstChanged.push_back(msSince(clock, start));
            if (causes && (painted || shown())) {
                records.push_back({int(records.size()), key, s.home->currentRow(),
                                   s.home->currentRow() == 2 ? s.home->liveColumn() : s.home->currentColumn(),
                                   firstChanged.back(), double(handled - start) / 1e6, painted,
                                   s.home->pageScrollBar()->value() != pageBefore, stripOffsets() != stripsBefore,
                                   runningBefore, keyFrame});
            }
            collecting = false;
        }
        handling.push_back(double(handled - start) / 1e6);
        painting.push_back(msSince(clock, handled));
        all.push_back(ms);
        (key == Qt::Key_Right ? rights : downs).push_back(ms);
        if (gapMs > 0)
            QTest::qWait(gapMs);
    }
    app.hook = nullptr;
    app.profiling = false;

    const Stats a = stats(firstFrame), r = stats(rebuild);
    const Stats k = stats(all), kr = stats(rights), kd = stats(downs), kh = stats(handling), kp = stats(painting);
    const QByteArray platform = QGuiApplication::platformName().toUtf8();
    std::printf("\nhome page, %d rows of %d titles, %d live tiles, %d banners, window %dx%d, platform %s\n",
                kRows, kTitles, kLiveEntries + 1, kBanners, size.width(), size.height(), platform.constData());
    std::printf("a) last answer -> first complete frame over %d openings: median %.1f ms, max %.1f ms "
                "(page rebuilt: median %.1f ms)\n",
                runs, a.median, a.max, r.median);
    if (profile)
        printProfile(firstFrameProfile, "the last opening's first frame");
    std::printf("b) one arrow key and its frame, %zu keys (%zu Right, %zu Down), %d ms between keys:\n",
                all.size(), rights.size(), downs.size(), gapMs);
    std::printf("   all keys : median %6.2f ms  p95 %6.2f ms  max %6.2f ms\n", k.median, k.p95, k.max);
    std::printf("   Right    : median %6.2f ms  p95 %6.2f ms  max %6.2f ms\n", kr.median, kr.p95, kr.max);
    std::printf("   Down     : median %6.2f ms  p95 %6.2f ms  max %6.2f ms\n", kd.median, kd.p95, kd.max);
    std::printf("   key handling and layout: median %.2f ms, p95 %.2f ms; paint: median %.2f ms, p95 %.2f ms\n",
                kh.median, kh.p95, kp.median, kp.p95);
    if (!betweenFrames.empty()) {
        const Stats f = stats(betweenFrames);
        std::printf("   frames between keys (scrolling, pictures): %zu, median %.2f ms, p95 %.2f ms, max %.2f ms\n",
                    betweenFrames.size(), f.median, f.p95, f.max);
    }
    if (emptyFrames)
        std::printf("   %d keys did not show the tile they select in their own frame\n", emptyFrames);
    if (profile)
        printProfile(app.profile, "the keys and the frames between them");
    if (causes && !records.empty()) {
        std::vector<KeyRecord> slow = records;
        std::sort(slow.begin(), slow.end(), [](const KeyRecord &x, const KeyRecord &y) { return x.ms > y.ms; });
        slow.resize(std::max<size_t>(1, (slow.size() + 19) / 20));
        auto causeOf = [](const KeyRecord &k) {
            QString cause = k.key == Qt::Key_Right ? QStringLiteral("Right") : QStringLiteral("Down");
            cause += k.row == 1 ? QStringLiteral(" banners") : k.row == 2 ? QStringLiteral(" live") : QStringLiteral(" row");
            if (!k.ownFrame)
                cause += QStringLiteral(", in a later frame");
            if (k.pageScrolled)
                cause += QStringLiteral(", page scrolled");
            if (k.stripScrolled)
                cause += QStringLiteral(", strip scrolled");
            cause += QStringLiteral("; running: ") + (k.running.isEmpty() ? QStringLiteral("nothing") : k.running.join(", "));
            return cause;
        };
        std::printf("   the slowest %zu keys' first changed frames (step, key, section row/column: total ms = "
                    "handling + painting + rest of the frame; painted area per class):\n",
                    slow.size());
        for (const KeyRecord &k : slow) {
            const double paintMs = double(k.frame.paintNs) / 1e6;
            const double frameMs = double(k.frame.frameNs) / 1e6;
            QList<QPair<qint64, QString>> areas;
            for (auto it = k.frame.area.cbegin(); it != k.frame.area.cend(); ++it)
                areas.append({it.value(), it.key()});
            std::sort(areas.begin(), areas.end(), std::greater<>());
            QStringList parts;
            qint64 total = 0;
            for (const auto &a : std::as_const(areas)) {
                total += a.first;
                if (parts.size() < 4)
                    parts << QStringLiteral("%1 x%2 %3k").arg(a.second).arg(k.frame.widgets.value(a.second)).arg(a.first / 1000);
            }
            std::printf("   %3d %-5s %2d/%-2d %6.2f = %5.2f + %5.2f + %5.2f  %lldk px: %s\n      %s\n", k.step,
                        k.key == Qt::Key_Right ? "Right" : "Down", k.row, k.column, k.ms, k.handlingMs, paintMs,
                        frameMs - paintMs, total / 1000, qPrintable(parts.join(QStringLiteral(", "))),
                        qPrintable(causeOf(k)));
            if (qEnvironmentVariableIsSet("BENCH_KEYS_DETAIL") && &k - slow.data() < 3)
                std::printf("      %s\n", qPrintable(k.frame.detail.join(QStringLiteral("\n      "))));
        }
        QHash<QString, QPair<int, double>> groups;
        for (const KeyRecord &k : slow) {
            auto &g = groups[causeOf(k)];
            g.first += 1;
            g.second += k.ms;
        }
        QList<QPair<int, QString>> order;
        for (auto it = groups.cbegin(); it != groups.cend(); ++it)
            order.append({it.value().first, it.key()});
        std::sort(order.begin(), order.end(), std::greater<>());
        std::printf("   grouped by cause (keys, mean ms):\n");
        for (const auto &o : std::as_const(order))
            std::printf("   %3d  %6.2f  %s\n", o.first, groups.value(o.second).second / o.first, qPrintable(o.second));
        // Every key of the same kinds, for comparison: how common each cause is overall.
        QHash<QString, QPair<int, double>> everyKey;
        for (const KeyRecord &k : records) {
            auto &g = everyKey[causeOf(k)];
            g.first += 1;
            g.second += k.ms;
        }
        std::printf("   the same causes over all %zu keys (keys, mean ms):\n", records.size());
        for (const auto &o : std::as_const(order))
            std::printf("   %3d  %6.2f  %s\n", everyKey.value(o.second).first,
                        everyKey.value(o.second).second / std::max(1, everyKey.value(o.second).first),
                        qPrintable(o.second));
    }
    const int lastRow = kRows + 2;
    const bool arrived = s.home->currentRow() == lastRow && s.home->section(lastRow)->hasFocus()
                         && s.home->currentColumn() == kTitles - 1;
    if (!arrived)
        std::printf("   the route did not end on the last card of the last row (row %d, column %d)\n",
                    s.home->currentRow(), s.home->currentColumn());
    bool pass = arrived && k.p95 <= budget;
    std::printf("criterion: 95th percentile of all keys <= %.0f ms: %s\n", budget, pass ? "PASS" : "FAIL");

    // The same route on the smallest Qt program with a grid of tiles, in the same run.
    if (!firstChanged.empty()) {
        const Stats c = stats(firstChanged);
        QProcess reference;
        reference.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        reference.start(QCoreApplication::applicationDirPath() + QStringLiteral("/bench_key_grid_reference"),
                        {QStringLiteral("--size"), parser.value(sizeOption), QStringLiteral("--gap"),
                         QString::number(gapMs)});
        double floorP50 = -1, floorP95 = -1, floorMax = -1;
        if (reference.waitForFinished(300000) && reference.exitCode() == 0) {
            const QList<QByteArray> parts = reference.readAllStandardOutput().trimmed().split(' ');
            if (parts.size() >= 4 && parts[0] == "keys-ms") {
                floorP50 = parts[1].toDouble();
                floorP95 = parts[2].toDouble();
                floorMax = parts[3].toDouble();
            }
        }
        std::printf("c) arrow key -> first changed frame, %zu keys that change the screen:\n", firstChanged.size());
        std::printf("   client         : p50 %6.2f ms  p95 %6.2f ms  max %6.2f ms\n", c.median, c.p95, c.max);
        if (floorP95 <= 0) {
            std::printf("   the minimal grid program did not run\n");
            return 2;
        }
        std::printf("   minimal grid   : p50 %6.2f ms  p95 %6.2f ms  max %6.2f ms\n", floorP50, floorP95, floorMax);
        const double ratio = c.p95 / floorP95;
        const bool keysPass = ratio <= 1.5 && c.p95 <= 8.0;
        std::printf("   p95 ratio %.2f (limit 1.5, and p95 <= 8 ms): %s\n", ratio, keysPass ? "PASS" : "FAIL");
        pass = pass && keysPass;
    }
    return pass ? 0 : 1;
}
