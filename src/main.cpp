#include "app/client_module.h"
#include "app/first_frame_probe.h"
#include "app/first_frame_snapshot.h"
#include "app/main_window.h"
#include "app/tavlion_application.h"
#include "platform/instance_address.h"
#include "platform/memory_tuning.h"
#include "platform/start_trace.h"
#include "utils/log.h"

#include <QScreen>
#include <QTimer>

#include <memory>
#include <utility>

namespace {

constexpr int kUnpaintedOpenMs = 1000;

// The window with the picture of an earlier start's first frame, shown; null when there is no
// picture for this build, size and pixel ratio.
std::unique_ptr<MainWindow> showKeptFirstFrame(const QString &path, const QByteArray &key, qreal ratio)
{
    const QImage picture = FirstFrameSnapshot::load(path, key);
    if (picture.isNull() || !qFuzzyCompare(picture.devicePixelRatio(), ratio)
        || picture.deviceIndependentSize() != QSizeF(MainWindow::kWidth, MainWindow::kHeight))
        return nullptr;
    auto window = std::make_unique<MainWindow>(picture);
    window->showCentred();
    StartTrace::mark("picture shown");
    return window;
}

} // namespace

int main(int argc, char *argv[])
{
    StartTrace::mark("main");
    MemoryTuning::apply();
    // No Qt::AA_ShareOpenGLContexts: it would load the GL driver and start its threads before
    // the first frame. The first video view or web player makes the shared context instead
    // (SharedGlContext).
    TavlionApplication app(argc, argv);
    StartTrace::mark("application");
    QApplication::setApplicationName(QStringLiteral("Tavlion"));
    QApplication::setOrganizationName(QStringLiteral("Tavlion"));
    QApplication::setApplicationVersion(QStringLiteral(TAVLION_VERSION));

    // The first frame before the client module: only when no client runs already (a later start
    // hands its link over and leaves without a window) and a picture of it was kept.
    ClientStart start;
    if (InstanceAddress::answers(InstanceAddress::serverName()) == false) {
        const qreal ratio = QGuiApplication::primaryScreen() ? QGuiApplication::primaryScreen()->devicePixelRatio() : 1.0;
        start.snapshotPath = FirstFrameSnapshot::defaultPath();
        start.snapshotKey = FirstFrameSnapshot::key(QStringLiteral(TAVLION_VERSION), ClientModule::path(),
                                                    QSize(MainWindow::kWidth, MainWindow::kHeight), ratio);
        start.window = showKeptFirstFrame(start.snapshotPath, start.snapshotKey, ratio);
        if (start.window)
            start.snapshotKey.clear();
    }

    std::unique_ptr<QObject> session;
    const auto openClient = [&] {
        QString error;
        session.reset(ClientModule::start(start, &error));
        if (!session)
            qCCritical(lcTavlion).noquote() << "The client could not be opened:" << error;
        return session != nullptr;
    };
    bool asked = false;
    const auto openOnce = [&] {
        if (std::exchange(asked, true))
            return;
        if (!openClient())
            QCoreApplication::exit(1);
    };
    if (start.window) {
        FirstFrameProbe::install(start.window.get());
        // The module is opened once the picture is on the screen, or after a while when it is
        // not painted (a window that starts minimised).
        if (!FirstFrameProbe::leavesAfterFrame()) {
            QObject::connect(start.window.get(), &MainWindow::firstFramePainted, &app,
                             [&] { QTimer::singleShot(0, &app, openOnce); }, Qt::SingleShotConnection);
            QTimer::singleShot(kUnpaintedOpenMs, &app, openOnce);
        }
    } else if (!openClient()) {
        return 1;
    }
    const int code = app.exec();
    session.reset();
    return code;
}
