#include "app/app_config.h"
#include "app/app_stores.h"
#include "app/main_window.h"
#include "app/my_app.h"
#include "app/start_up.h"
#include "app/tavlion_application.h"
#include "utils/assets.h"
#include "utils/log.h"

#include <QTextStream>
#include <QTimer>

#include <chrono>

namespace {

// The first-frame benchmark starts the client with TAVLION_FIRST_FRAME_PROBE set: it prints the
// steady-clock time of the first painted frame and, with "exit", leaves right after.
void installFirstFrameProbe(MainWindow *window)
{
    const QByteArray probe = qgetenv("TAVLION_FIRST_FRAME_PROBE");
    if (probe.isEmpty() || !window)
        return;
    QObject::connect(window, &MainWindow::firstFramePainted, window, [probe] {
        const auto now = std::chrono::steady_clock::now().time_since_epoch();
        QTextStream(stdout) << "first-frame-monotonic-us "
                            << std::chrono::duration_cast<std::chrono::microseconds>(now).count() << Qt::endl;
        if (probe == "exit")
            QTimer::singleShot(0, qApp, &QCoreApplication::quit);
    });
}

} // namespace

int main(int argc, char *argv[])
{
    TavlionApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Tavlion"));
    QApplication::setOrganizationName(QStringLiteral("Tavlion"));
    QApplication::setApplicationVersion(QStringLiteral(TAVLION_VERSION));
    Assets::loadFonts();

    StartUpOptions options;
    options.config = AppConfig::defaults();
    options.executablePath = QCoreApplication::applicationFilePath();
    options.release = QStringLiteral("tavlion@" TAVLION_VERSION);
    StartUp startUp(std::move(options));
    startUp.run([](AppStores &stores) -> QWidget * {
        return new MyApp(stores);
    });
    installFirstFrameProbe(startUp.window());
    return app.exec();
}
