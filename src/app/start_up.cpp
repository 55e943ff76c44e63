#include "app/start_up.h"

#include "provider/app_stores.h"
#include "app/main_window.h"
#include "network/pinned_certificate.h"
#include "platform/crash_reporter_http.h"
#include "platform/hosted_backend_client.h"
#include "platform/registry.h"
#include "platform/start_trace.h"
#include "platform/url_scheme.h"
#include "player/mpv_global.h"
#include "utils/log.h"
#include "utils/share_preference_util.h"
#include "utils/widgets/image_loader.h"

#include <QNetworkAccessManager>
#include <QTimer>
#include <QWidget>

QString printBuildNumber(const Registry &registry)
{
    const auto build = registry.readString(RegistryHive::LocalMachine,
                                           QStringLiteral("Software\\Microsoft\\Windows NT\\CurrentVersion"),
                                           QStringLiteral("CurrentBuild"));
    if (!build)
        return QString();
    qCInfo(lcTavlion).noquote() << QStringLiteral("Windows build number: ") + *build;
    return *build;
}

StartUp::StartUp(StartUpOptions options) : m_options(std::move(options)) {}

StartUp::~StartUp()
{
    m_window.reset();
    m_stores.reset();
    m_images.reset(); // the application's loader is a guarded pointer: it goes with it
    if (HostedBackendClient::instance() == m_hostedBackend.get())
        HostedBackendClient::setInstance(nullptr);
    m_hostedBackend.reset();
    // Its own destructor removes the hooks and the global instance.
    m_crashReporter.reset();
}

QStringList StartUp::secrets() const
{
    const AppConfig &c = m_options.config;
    QStringList list{c.hostedBackendAnonKey, c.rsaPrivateKey, c.rsaPublicKey, c.aesKey, c.aesIv, c.keySuffix};
    const SharedPreferencesUtil &prefs = SharedPreferencesUtil::instance();
    if (prefs.isInitialised()) {
        // Reports may be made on any thread: nothing here opens a stored secret.
        for (const char *key : {"token", "uPwd"})
            list << prefs.openedSecret(QString::fromLatin1(key));
        list << prefs.getString(QStringLiteral("tlLoginCred"));
    }
    return list;
}

void StartUp::run(const RootFactory &makeRoot)
{
    // Preferences first: from here on everything reads them without waiting.
    SharedPreferencesUtil::instance().init(m_options.preferencesFile, m_options.dataDir);
    StartTrace::mark("preferences");

    MpvGlobal::initialize();

    m_registry = Registry::createDefault(m_options.registryDir);
    printBuildNumber(*m_registry);

    UrlScheme::Options scheme;
    scheme.executablePath = m_options.executablePath;
    scheme.applicationsDir = m_options.applicationsDir;
    const UrlScheme::Result registered = UrlScheme::registerScheme(*m_registry, scheme);
    StartTrace::mark("url scheme");

    if (!m_window) {
        m_window = std::make_unique<MainWindow>();
        StartTrace::mark("window made");
        m_window->showCentred();
        StartTrace::mark("window shown");
    }

    m_network = std::make_unique<QNetworkAccessManager>();
    // Images come from the API host too, so they are held to its pinned certificate.
    ImageLoaderSettings pictures;
    pictures.checkTls = [pinned = m_options.config.pinnedCertificateFile()](QNetworkReply *reply) {
        PinnedCertificate::apply(reply, pinned);
    };
    ImageLoader::setApplicationSettings(pictures);
    m_images = std::make_unique<ImageLoader>(m_network.get(), pictures);
    ImageLoader::setInstance(m_images.get());
    m_hostedBackend = std::make_unique<HostedBackendClient>(m_network.get());
    m_hostedBackend->initialize(m_options.config.hostedBackendUrl, m_options.config.hostedBackendAnonKey,
                                m_options.config.pinnedCertificateFile());
    HostedBackendClient::setInstance(m_hostedBackend.get());

    m_crashReporter = std::make_unique<HttpCrashReporter>(m_network.get());
    m_crashReporter->setSecretsProvider([this] { return secrets(); });
    CrashReporterOptions crash;
    crash.endpoint = m_options.config.crashReportEndpoint;
    crash.pendingDir = m_options.crashReportDir;
    crash.pinnedCertificateFile = m_options.config.pinnedCertificateFile();
    crash.release = m_options.release;
    m_crashReporter->initialize(crash);
    if (m_options.installFatalHandlers)
        m_crashReporter->installFatalHandlers();
    CrashReporter::setInstance(m_crashReporter.get());
    StartTrace::mark("network and crash reports");

    // The stores are made on first lookup; the root decides when.
    m_stores = std::make_unique<AppStores>(m_options.config, nullptr, m_network.get());
    if (makeRoot)
        m_window->setContent(makeRoot(*m_stores));
    StartTrace::mark("root");

    // What can wait, waits for the first frame (or a few seconds, for a window that starts
    // hidden): starting desktop tools and posting the reports a crash left behind. libmpv is not
    // among them: the first player opens it.
    m_makeDefaultHandler = registered.needsDefaultHandler && m_options.makeDefaultHandler;
    if (m_window->firstFrameSeen())
        QTimer::singleShot(0, m_crashReporter.get(), [this] { runDeferredWork(); });
    else
        QObject::connect(m_window.get(), &MainWindow::firstFramePainted, m_crashReporter.get(),
                         [this] { runDeferredWork(); });
    QTimer::singleShot(kDeferredWorkFallbackMs, m_crashReporter.get(), [this] { runDeferredWork(); });
}

void StartUp::adoptWindow(std::unique_ptr<MainWindow> window)
{
    m_window = std::move(window);
}

void StartUp::runDeferredWork()
{
    if (m_deferredWorkDone)
        return;
    m_deferredWorkDone = true;
    if (m_makeDefaultHandler)
        UrlScheme::makeDefaultHandler(m_options.applicationsDir);
    m_crashReporter->sendPending();
}
