/*
 * Runs the whole start-up sequence against a fake API server and checks what it leaves behind.
 * optionsFor points every path StartUp writes into one temporary directory and keeps process-wide
 * handlers off. initTestCase must run first, so the server listens, collects crash events and
 * answers the app_configs query. The directory is shared by all tests, so crash reports and
 * registry values from one test are still there in the next. The tests cover the first window and
 * its shared services, the adoption of a window already shown, and the registry values and desktop
 * entry left after two starts from different paths.
 */
#include "test_main.h"

#include "mapped_libraries.h"
#include "startup_fixture.h"
#include "test_keys.h"

#include "provider/app_stores.h"
#include "app/main_window.h"
#include "app/start_up.h"
#include "platform/crash_reporter_http.h"
#include "platform/hosted_backend_client.h"
#include "platform/registry_linux.h"
#include "platform/url_scheme.h"
#include "utils/share_preference_util.h"
#include "utils/widgets/image_loader.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QLabel>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include <clocale>

namespace {

// True when a library of that name is mapped into this process; it shows whether start-up loaded
// the player library.
bool libmpvIsMapped()
{
    return libraryMapped("libmpv.so");
}

} // namespace

class TestStartUp : public QObject
{
    Q_OBJECT

    FakeApiServer m_server;
    // Shared by every test of the class, so what one start writes here is still present for the
    // next test.
    QTemporaryDir m_dir;

    // Builds the options for one start from the given executable path, with the config aimed at
    // the fake server and every writable location under m_dir.
    StartUpOptions optionsFor(const QString &executable) const
    {
        StartUpOptions o;
        o.config = TestKeys::configFor(m_server);
        o.executablePath = executable;
        o.preferencesFile = m_dir.filePath(QStringLiteral("config/preferences.json"));
        o.dataDir = m_dir.filePath(QStringLiteral("data"));
        o.registryDir = m_dir.filePath(QStringLiteral("config/registry"));
        o.applicationsDir = m_dir.filePath(QStringLiteral("applications"));
        o.crashReportDir = m_dir.filePath(QStringLiteral("crash-reports"));
        o.release = QStringLiteral("tavlion@test");
        // Process-wide hooks and desktop tools stay out of the test process.
        o.makeDefaultHandler = false;
        o.installFatalHandlers = false;
        return o;
    }

    // The current-user hive file that FileRegistry keeps in the same config/registry folder
    // optionsFor passes as registryDir.
    QString hiveFile() const { return FileRegistry(m_dir.filePath(QStringLiteral("config/registry"))).hiveFile(RegistryHive::CurrentUser); }

private Q_SLOTS:
    void initTestCase()
    {
        // The server must listen before any start uses its address; installCrashSink lets
        // crashEvents read what the crash reporter sends.
        QVERIFY(m_server.listen());
        installCrashSink(m_server);
        // The one row the hosted backend query in the first test reads back.
        m_server.on("GET", QStringLiteral("/hosted/rest/v1/app_configs"),
                    ScriptedAnswer::json(R"([{"id":1,"app_domain":"sample","maintenance_status":"0"}])"));
    }

    void startsTheWindowAboveLazyStores()
    {
        // A report a crash left behind goes out once the window is up.
        QDir().mkpath(m_dir.filePath(QStringLiteral("crash-reports")));
        // The file is named after the event_id in its body.
        QFile left(m_dir.filePath(QStringLiteral("crash-reports/0123456789abcdef0123456789abcdef.json")));
        QVERIFY(left.open(QIODevice::WriteOnly));
        left.write(R"({"event_id":"0123456789abcdef0123456789abcdef","level":"fatal","platform":"native"})");
        left.close();

        LogCapture log;
        QPointer<QWidget> root;
        // Set inside the root factory, so it records the store state at the moment the root is
        // built.
        bool storesUntouchedAtRoot = false;
        {
            // The start-up object lives only in this block, so the checks after it see what its
            // destruction removed.
            StartUp startUp(optionsFor(m_dir.filePath(QStringLiteral("bin/tavlion"))));
            // run calls the factory with the stores and shows the widget it returns as the
            // window's content.
            startUp.run([&](AppStores &stores) {
                storesUntouchedAtRoot = stores.creationOrder().empty();
                root = new QLabel(QStringLiteral("root"));
                return root.data();
            });

            QVERIFY(SharedPreferencesUtil::instance().isInitialised());
            QCOMPARE(SharedPreferencesUtil::instance().filePath(), m_dir.filePath(QStringLiteral("config/preferences.json")));
            // Passing nullptr only reads the current numeric locale, which start-up must have left
            // as "C".
            QCOMPARE(QByteArray(std::setlocale(LC_NUMERIC, nullptr)), QByteArray("C"));

            MainWindow *window = startUp.window();
            QVERIFY(QTest::qWaitForWindowExposed(window));
            QCOMPARE(window->size(), QSize(900, 600));
            QCOMPARE(window->minimumSize(), QSize(900, 600));
            QCOMPARE(window->windowTitle(), QStringLiteral("Tavlion"));
            QCOMPARE(window->content(), root.data());
            QVERIFY(storesUntouchedAtRoot);
            // Still no store was created after run, so stores are made only when first used.
            QVERIFY(startUp.stores()->creationOrder().empty());
            QCOMPARE(startUp.stores()->config().hostedBackendUrl, m_server.origin() + QStringLiteral("/hosted"));
            // No "CurrentBuild" here: no build line.
            QVERIFY(log.linesStartingWith(QStringLiteral("Windows build")).isEmpty());

            // One network manager for the API host: the stores and the pictures share it.
            QCOMPARE(&startUp.stores()->networkAccessManager(), startUp.network());
            QCOMPARE(ImageLoader::instance(), startUp.images());

            QCOMPARE(HostedBackendClient::instance(), startUp.hostedBackend());
            HostedBackendClient::Result rows;
            HostedBackendClient::instance()->selectAll(QStringLiteral("app_configs"),
                                                       [&rows](const HostedBackendClient::Result &r) { rows = r; });
            // The query is answered asynchronously by the fake server, so it is polled for up to
            // 15 seconds.
            QTRY_VERIFY_WITH_TIMEOUT(rows.ok, 15000);
            QCOMPARE(rows.rows.first().value(QStringLiteral("app_domain")).toString(), QStringLiteral("sample"));

            QCOMPARE(CrashReporter::instance(), startUp.crashReporter());
            addLogs(QStringLiteral("5173"));
            // Two events are expected: the fatal one from the leftover file and one more, which
            // the level check below shows is info.
            QTRY_COMPARE_WITH_TIMEOUT(crashEvents(m_server).size(), 2, 15000);
            QStringList levels;
            for (const QJsonObject &event : crashEvents(m_server))
                levels << event.value(QStringLiteral("level")).toString();
            // Sorting makes the check independent of the order in which the two events arrive.
            levels.sort();
            QCOMPARE(levels, (QStringList{QStringLiteral("fatal"), QStringLiteral("info")}));
            // The leftover file is removed after it is sent, which can come later than the event,
            // so it is polled.
            QTRY_VERIFY(!left.exists());
            // The work that waited for the first frame has run, and the player library is still
            // closed: only a player opens it.
            QVERIFY(!libmpvIsMapped());
        }
        // The window and everything under it go with the start-up object.
        QVERIFY(root.isNull());
        // Both singletons are cleared when the start-up object goes, so instance() returns null
        // again.
        QCOMPARE(CrashReporter::instance(), nullptr);
        QCOMPARE(HostedBackendClient::instance(), nullptr);
    }

    // The executable may have put the window on the screen already, with a picture of an earlier
    // first frame: the start fills that window instead of making another.
    void aWindowAlreadyOnTheScreenIsFilledNotReplaced()
    {
        // A dark gray picture the size of the window stands in for an earlier first frame.
        QImage picture(QSize(MainWindow::kWidth, MainWindow::kHeight), QImage::Format_RGB32);
        picture.fill(Qt::darkGray);
        auto shown = std::make_unique<MainWindow>(picture);
        MainWindow *window = shown.get();
        // The spy is attached before the window is shown, so the first paint cannot be missed.
        QSignalSpy firstFrame(window, &MainWindow::firstFramePainted);
        window->showCentred();
        QVERIFY(QTest::qWaitForWindowExposed(window));
        // Waiting for the first paint here puts it before the start begins.
        QTRY_COMPARE_WITH_TIMEOUT(firstFrame.size(), 1, 10000);

        QDir().mkpath(m_dir.filePath(QStringLiteral("crash-reports")));
        QFile left(m_dir.filePath(QStringLiteral("crash-reports/fedcba9876543210fedcba9876543210.json")));
        QVERIFY(left.open(QIODevice::WriteOnly));
        left.write(R"({"event_id":"fedcba9876543210fedcba9876543210","level":"fatal","platform":"native"})");
        left.close();

        StartUp startUp(optionsFor(m_dir.filePath(QStringLiteral("bin/tavlion"))));
        // The window is handed over before run, so run fills this window instead of making
        // another.
        startUp.adoptWindow(std::move(shown));
        QPointer<QWidget> root;
        startUp.run([&](AppStores &) {
            root = new QLabel(QStringLiteral("root"));
            return root.data();
        });
        QCOMPARE(startUp.window(), window);
        QVERIFY(window->hasChrome());
        QCOMPARE(window->content(), root.data());
        QCOMPARE(window->windowTitle(), QStringLiteral("Tavlion"));
        QTRY_VERIFY(root->isVisible());
        // The grabbed window differs from the picture, so the content now covers it.
        QVERIFY(window->grab().toImage() != picture);
        // The work that waits for the first frame does not wait for one that was drawn before
        // the start (nor for the fallback, seconds later).
        QTRY_VERIFY_WITH_TIMEOUT(!left.exists(), StartUp::kDeferredWorkFallbackMs - 1000);
    }

    // Two starts from different executable paths must leave exactly three registry values, all
    // describing the later path.
    void twoStartsLeaveExactlyTheThreeValues()
    {
        for (const char *exe : {"bin/tavlion", "moved here/tavlion"}) {
            StartUp startUp(optionsFor(m_dir.filePath(QString::fromUtf8(exe))));
            // No root factory is given; only the window and the registration matter here.
            startUp.run(nullptr);
            QVERIFY(QTest::qWaitForWindowExposed(startUp.window()));
        }
        QFile file(hiveFile());
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QJsonObject keys = QJsonDocument::fromJson(file.readAll()).object();
        QStringList values;
        // Each value is flattened to "key|name=value"; the default value has an empty name, giving
        // "key|=value".
        for (auto k = keys.begin(); k != keys.end(); ++k) {
            const QJsonObject v = k.value().toObject();
            for (auto it = v.begin(); it != v.end(); ++it)
                values << k.key() + QLatin1Char('|') + it.key() + QLatin1Char('=') + it.value().toString();
        }
        values.sort();
        const QString latest = m_dir.filePath(QStringLiteral("moved here/tavlion"));
        // The %2 placeholder is filled with a literal "%1", so the expected command is the quoted
        // path followed by "%1" in quotes.
        QStringList expected{
            QStringLiteral("Software\\Classes\\tlapp|FriendlyTypeName=Tavlion"),
            QStringLiteral("Software\\Classes\\tlapp|URL Protocol="),
            QStringLiteral("Software\\Classes\\tlapp\\shell\\open\\command|=\"%1\" \"%2\"").arg(latest, QStringLiteral("%1")),
        };
        // Both lists are sorted, so the order of keys in the JSON does not matter.
        expected.sort();
        QCOMPARE(values, expected);
        QFile entry(QDir(m_dir.filePath(QStringLiteral("applications"))).filePath(QLatin1String(UrlScheme::kDesktopEntryName)));
        QVERIFY(entry.open(QIODevice::ReadOnly));
        // The desktop entry must carry the Exec line for the later path, written by the second
        // start.
        QVERIFY(entry.readAll().contains(UrlScheme::desktopExecLine(latest).toUtf8()));
    }
};

TAVLION_TEST_MAIN(TestStartUp)
#include "tst_start_up.moc"
