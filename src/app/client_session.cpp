#include "app/client_session.h"

#include "config/app_config.h"
#include "app/first_frame_probe.h"
#include "app/first_frame_snapshot.h"
#include "app/main_window.h"
#include "app/my_app.h"
#include "app/start_probe.h"
#include "app/start_up.h"
#include "platform/deep_link_source.h"
#include "platform/font_configuration.h"
#include "platform/single_instance.h"
#include "platform/termination_signals.h"
#include "platform/start_trace.h"
#include "screens/splash_screen/splash_screen.h"
#include "utils/assets.h"
#include "utils/log.h"

#include <QCoreApplication>

namespace {

// A later start handed its link over: the link goes to the dashboard, and the window comes
// forward, as it does when a later start has no link at all.
void bringForward(MainWindow *window)
{
    if (!window)
        return;
    if (window->isMinimized())
        window->showNormal();
    window->raise();
    window->activateWindow();
}

} // namespace

ClientSession::ClientSession(ClientStart &start)
    : m_window(std::move(start.window))
    , m_snapshotPath(start.snapshotPath)
    , m_snapshotKey(start.snapshotKey)
    , m_links(std::make_unique<DeepLinkSource>())
    , m_instance(std::make_unique<SingleInstance>())
{
    // From here on SIGTERM and SIGINT close the client as its window's close does.
    TerminationSignals::closeApplicationOnSignals();
    // Read while the single-instance decision runs: the first text needs them.
    FontConfiguration::startReading();
    SplashScreen::prefetchLogo();

    // A later start hands its link to the running client and leaves without a window.
    const std::optional<QString> startLink =
        DeepLinkSource::linkFromArguments(QCoreApplication::arguments());
    m_instance->start(startLink.value_or(QString()), [this, startLink](SingleInstance::Outcome outcome) {
        using Outcome = SingleInstance::Outcome;
        StartTrace::mark("single instance");
        if (outcome == Outcome::HandedOver || outcome == Outcome::NotDelivered) {
            QCoreApplication::exit(outcome == Outcome::HandedOver ? 0 : 1);
            return;
        }
        m_links->setInitialLink(startLink);
        begin();
    });
}

ClientSession::~ClientSession()
{
    DeepLinkSource::setInstance(nullptr);
}

void ClientSession::begin()
{
    DeepLinkSource::setInstance(m_links.get());
    connect(m_instance.get(), &SingleInstance::messageRefused, m_links.get(), &DeepLinkSource::reportError);
    connect(m_instance.get(), &SingleInstance::messageReceived, m_links.get(), [this](const QString &link) {
        bringForward(m_startUp ? m_startUp->window() : nullptr);
        m_links->deliver(link);
    });

    // The rest follow the first frame (the splash screen loads them before its decision).
    FontConfiguration::waitUntilRead();
    Assets::loadFirstFrameFonts();
    StartTrace::mark("fonts");

    StartUpOptions options;
    options.config = AppConfig::defaults();
    options.executablePath = QCoreApplication::applicationFilePath();
    options.release = QStringLiteral("tavlion@" TAVLION_VERSION);
    m_startUp = std::make_unique<StartUp>(std::move(options));
    const bool drawn = m_window != nullptr;
    if (drawn)
        m_startUp->adoptWindow(std::move(m_window));
    m_startUp->run([](AppStores &stores) -> QWidget * { return new MyApp(stores); });
    StartProbe::install(m_startUp->window());
    if (drawn)
        return;
    // This start drew its own first frame: the next one can show a picture of it.
    if (!m_snapshotKey.isEmpty())
        connect(m_startUp->window(), &MainWindow::firstFramePainted, this, &ClientSession::keepFirstFrame,
                Qt::SingleShotConnection);
    FirstFrameProbe::install(m_startUp->window());
}

void ClientSession::keepFirstFrame()
{
    MainWindow *window = m_startUp ? m_startUp->window() : nullptr;
    if (!window)
        return;
    if (!FirstFrameSnapshot::save(m_snapshotPath, m_snapshotKey, window->grab().toImage()))
        qCInfo(lcTavlion).noquote() << "The first frame could not be kept in" << m_snapshotPath;
}

extern "C" Q_DECL_EXPORT int tavlion_client_interface()
{
    return ClientModule::kInterfaceVersion;
}

extern "C" Q_DECL_EXPORT QObject *tavlion_client_start(ClientStart &start)
{
    return new ClientSession(start);
}
