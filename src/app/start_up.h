#pragma once

#include "config/app_config.h"

#include <QString>

#include <functional>
#include <memory>

class AppStores;
class HostedBackendClient;
class HttpCrashReporter;
class ImageLoader;
class MainWindow;
class QNetworkAccessManager;
class QWidget;
class Registry;

// Where start-up keeps things and what it may do to the desktop. Empty paths mean the user's
// own folders; tests point every one of them into a temporary folder.
struct StartUpOptions
{
    AppConfig config;
    QString executablePath;   // the running program (QCoreApplication::applicationFilePath())
    QString preferencesFile;
    QString dataDir;          // where the protection key lives (never beside the preferences)
    QString registryDir;
    QString applicationsDir;
    QString crashReportDir;
    QString release;          // sent with crash reports, e.g. "tavlion@1.5.1"
    bool makeDefaultHandler = true;  // let the desktop open tlapp: links with this client
    bool installFatalHandlers = true; // process-wide crash hooks (signals, qFatal, terminate)
};

// The start-up sequence, and the owner of what lives as long as the application: the window,
// the stores, the hosted backend client and the crash-report client.
class StartUp
{
public:
    // Makes the application root above the stores (the view tree's first widget).
    using RootFactory = std::function<QWidget *(AppStores &)>;

    explicit StartUp(StartUpOptions options);
    ~StartUp();

    // Runs every step in order, after the application object exists. The window shows as soon
    // as the event loop runs; nothing here waits for the network.
    void run(const RootFactory &makeRoot);
    // Before run(): the window is already on the screen (showing a picture of an earlier start's
    // first frame); run() fills it instead of making one.
    void adoptWindow(std::unique_ptr<MainWindow> window);

    MainWindow *window() const { return m_window.get(); }
    AppStores *stores() const { return m_stores.get(); }
    HostedBackendClient *hostedBackend() const { return m_hostedBackend.get(); }
    HttpCrashReporter *crashReporter() const { return m_crashReporter.get(); }
    // The one network manager: the stores, the pictures, the hosted backend and the crash
    // reports all talk through it, so the API host's connections are opened once and reused.
    QNetworkAccessManager *network() const { return m_network.get(); }
    ImageLoader *images() const { return m_images.get(); }
    Registry *registry() const { return m_registry.get(); }

    static constexpr int kDeferredWorkFallbackMs = 3000;

private:
    QStringList secrets() const;
    void runDeferredWork();

    StartUpOptions m_options;
    // Declared so that the window goes first and the stores outlive every view that reads them.
    std::unique_ptr<QNetworkAccessManager> m_network;
    std::unique_ptr<ImageLoader> m_images;
    std::unique_ptr<Registry> m_registry;
    std::unique_ptr<HttpCrashReporter> m_crashReporter;
    std::unique_ptr<HostedBackendClient> m_hostedBackend;
    std::unique_ptr<AppStores> m_stores;
    std::unique_ptr<MainWindow> m_window;
    bool m_makeDefaultHandler = false;
    bool m_deferredWorkDone = false;
};

// Prints "Windows build number: <n>" when the local machine's hive has a "CurrentBuild"; prints
// nothing otherwise. Returns the number.
QString printBuildNumber(const Registry &registry);
