#include "app/app_config.h"
#include "app/app_stores.h"
#include "app/main_window.h"
#include "app/my_app.h"
#include "app/start_up.h"
#include "app/tavlion_application.h"
#include "platform/deep_link_source.h"
#include "platform/font_configuration.h"
#include "platform/memory_tuning.h"
#include "platform/single_instance.h"
#include "platform/start_trace.h"
#include "screens/splash_screen/splash_screen.h"
#include "utils/assets.h"
#include "utils/log.h"

#include <QTextStream>
#include <QTimer>

#include <chrono>
#include <memory>
#include <optional>

namespace {

// The first-frame benchmark starts the client with TAVLION_FIRST_FRAME_PROBE set: it prints the
// steady-clock time of the first painted frame and, with "exit", leaves right after.
void installFirstFrameProbe(MainWindow *window)
{
    const QByteArray probe = qgetenv("TAVLION_FIRST_FRAME_PROBE");
    if (probe.isEmpty() || !window)
        return;
    QObject::connect(window, &MainWindow::firstFramePainted, window, [probe] {
        StartTrace::mark("first frame");
        const auto now = std::chrono::steady_clock::now().time_since_epoch();
        QTextStream(stdout) << "first-frame-monotonic-us "
                            << std::chrono::duration_cast<std::chrono::microseconds>(now).count() << Qt::endl;
        if (probe == "exit")
            QTimer::singleShot(0, qApp, &QCoreApplication::quit);
    });
}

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

int main(int argc, char *argv[])
{
    StartTrace::mark("main");
    MemoryTuning::apply();
    // Read while the application object connects to the display: the first text needs it.
    FontConfiguration::startReading();
    // No Qt::AA_ShareOpenGLContexts: it would load the GL driver and start its threads before
    // the first frame. The first video view or web player makes the shared context instead
    // (SharedGlContext).
    TavlionApplication app(argc, argv);
    StartTrace::mark("application");
    SplashScreen::prefetchLogo();
    QApplication::setApplicationName(QStringLiteral("Tavlion"));
    QApplication::setOrganizationName(QStringLiteral("Tavlion"));
    QApplication::setApplicationVersion(QStringLiteral(TAVLION_VERSION));

    // A later start hands its link to the running client and leaves without a window.
    const std::optional<QString> startLink =
        DeepLinkSource::linkFromArguments(QCoreApplication::arguments());
    DeepLinkSource appLinks;
    SingleInstance instance;
    std::unique_ptr<StartUp> startUp;
    instance.start(startLink.value_or(QString()), [&](SingleInstance::Outcome outcome) {
        using Outcome = SingleInstance::Outcome;
        StartTrace::mark("single instance");
        if (outcome == Outcome::HandedOver || outcome == Outcome::NotDelivered) {
            QCoreApplication::exit(outcome == Outcome::HandedOver ? 0 : 1);
            return;
        }
        appLinks.setInitialLink(startLink);
        DeepLinkSource::setInstance(&appLinks);
        QObject::connect(&instance, &SingleInstance::messageRefused, &appLinks,
                         &DeepLinkSource::reportError);
        QObject::connect(&instance, &SingleInstance::messageReceived, &appLinks,
                         [&](const QString &link) {
                             bringForward(startUp ? startUp->window() : nullptr);
                             appLinks.deliver(link);
                         });

        // The rest follow the first frame (the splash screen loads them before its decision).
        FontConfiguration::waitUntilRead();
        Assets::loadFirstFrameFonts();
        StartTrace::mark("fonts");

        StartUpOptions options;
        options.config = AppConfig::defaults();
        options.executablePath = QCoreApplication::applicationFilePath();
        options.release = QStringLiteral("tavlion@" TAVLION_VERSION);
        startUp = std::make_unique<StartUp>(std::move(options));
        startUp->run([](AppStores &stores) -> QWidget * { return new MyApp(stores); });
        installFirstFrameProbe(startUp->window());
    });
    return app.exec();
}
