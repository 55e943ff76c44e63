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

#include "navigator_window.h"
#include "home_keys_support.h"
#include "platform/memory_tuning.h"

using namespace homekeys;

int main(int argc, char *argv[])
{
    // As the client's own main does, before any thread starts.
    MemoryTuning::apply();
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
        s.window = NavigatorWindow::make(*s.stores, size).window;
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
    if (causes && !records.empty())
        printSlowestKeys(records);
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
