#pragma once

// The sample service as scripts/run.sh starts it (its own process, over TLS with the build's
// development certificate and keys) and a client window over it: the stores are the build's
// own settings pointed at the service's port, the member signed in as the sample member.

#include "navigator_window.h"
#include "test_keys.h"

#include "app/route_table.h"
#include "config/app_config.h"
#include "network/pinned_certificate.h"
#include "platform/data_protection.h"
#include "provider/app_provider.h"
#include "provider/app_stores.h"
#include "utils/share_preference_util.h"
#include "utils/widgets/image_loader.h"

#include <QApplication>
#include <QFile>
#include <QNetworkAccessManager>
#include <QProcess>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

class SampleServiceProcess
{
public:
    ~SampleServiceProcess() { stop(); }

    // Starts the service on a free port and waits until it answers; false with error() set.
    bool start()
    {
        for (int attempt = 0; attempt < 3; ++attempt) {
            m_port = freePort();
            m_process.setProgram(QStringLiteral(TAVLION_SAMPLE_SERVICE));
            m_process.setArguments({QStringLiteral("--port"), QString::number(m_port)});
            m_process.setProcessChannelMode(QProcess::MergedChannels);
            // Its log (a line per request) is read as it comes, so the pipe never fills.
            QObject::connect(&m_process, &QProcess::readyReadStandardOutput, &m_process, [this] {
                m_output += m_process.readAllStandardOutput();
                if (m_output.size() > 64 * 1024)
                    m_output = m_output.right(32 * 1024);
            });
            m_process.start();
            if (!m_process.waitForStarted(10000)) {
                m_error = QStringLiteral("the sample service did not start: ") + m_process.errorString();
                return false;
            }
            // It makes its clear-key clip before it listens.
            QDeadlineTimer deadline(120000);
            while (!deadline.hasExpired() && m_process.state() == QProcess::Running && !m_output.contains("sample service on"))
                QTest::qWait(50);
            if (m_output.contains("sample service on"))
                return true;
            m_error = QStringLiteral("the sample service did not listen on %1: %2")
                          .arg(m_port)
                          .arg(QString::fromLocal8Bit(m_output.right(2000)));
            stop();
            m_output.clear();
        }
        return false;
    }

    void stop()
    {
        if (m_process.state() == QProcess::NotRunning)
            return;
        m_process.terminate();
        if (!m_process.waitForFinished(10000))
            m_process.kill();
        m_process.waitForFinished(10000);
    }

    QString error() const { return m_error; }
    quint16 port() const { return m_port; }
    QByteArray output() const { return m_output; }

    // The build's own settings, with the service's port in every address that names it.
    AppConfig config() const
    {
        AppConfig c = AppConfig::defaults();
        const QString built = c.apiHost;
        const QString here = QStringLiteral("127.0.0.1:%1").arg(m_port);
        for (QString *address : {&c.apiHost, &c.apiBaseUrl, &c.hostedBackendUrl, &c.crashReportEndpoint,
                                 &c.downloadsPage, &c.webSiteUrl, &c.telegramChannelUrl})
            address->replace(built, here);
        c.pinnedCertificatePath = QStringLiteral(TAVLION_DEVKEYS_DIR "/tls.crt");
        return c;
    }

    // The key the service hands out, encrypted for the build's application key as the version
    // check leaves it in the preferences.
    static QString encryptedServerKey()
    {
        QFile pem(QStringLiteral(TAVLION_DEVKEYS_DIR "/app_public.pem"));
        if (!pem.open(QIODevice::ReadOnly))
            return {};
        return QString::fromLatin1(TestKeys::rsaEncrypt(pem.readAll(), kServerKey).toBase64());
    }

    static constexpr const char *kServerKey = "tavlion-sample-server-key-2026";

private:
    static quint16 freePort()
    {
        QTcpServer probe;
        probe.listen(QHostAddress::LocalHost, 0);
        return probe.serverPort();
    }

    QProcess m_process;
    quint16 m_port = 0;
    QByteArray m_output;
    QString m_error;
};

// A window of the client over the sample service, signed in as its sample member.
class SampleServiceWindow
{
public:
    explicit SampleServiceWindow(const SampleServiceProcess &service, QSize size)
    {
        SharedPreferencesUtil::instance().init(m_dir.filePath(QStringLiteral("prefs.json")),
                                               DataProtection::createDefault(m_dir.path()));
        SharedPreferencesUtil::instance().setValue(QStringLiteral("tlLoginCred"),
                                                   SampleServiceProcess::encryptedServerKey());
        SharedPreferencesUtil::instance().setValue(QStringLiteral("token"), QStringLiteral("sample-member-token"));
        const AppConfig config = service.config();
        m_stores = std::make_unique<AppStores>(config);
        m_stores->get<AppProvider>().setStartUpDecisionEnabled(false);
        ImageLoaderSettings settings;
        settings.cacheDirectory = m_dir.filePath(QStringLiteral("images"));
        settings.checkTls = [pinned = config.pinnedCertificateFile()](QNetworkReply *reply) {
            PinnedCertificate::apply(reply, pinned);
        };
        m_loader = std::make_unique<ImageLoader>(&m_network, settings);
        ImageLoader::setInstance(m_loader.get());

        NavigatorWindow made = NavigatorWindow::make(*m_stores, size);
        made.navigator->setRoutes(mainRoutes());
        if (!made.showWithBasePage())
            qWarning("the test window did not become active");
        m_window = std::move(made.window);
        m_navigator = made.navigator;
    }

    ~SampleServiceWindow()
    {
        m_window.reset();
        ImageLoader::setInstance(nullptr);
        m_stores.reset();
    }

    AppStores &stores() { return *m_stores; }
    Navigator *navigator() const { return m_navigator; }
    QWidget *window() const { return m_window.get(); }

private:
    QTemporaryDir m_dir;
    QNetworkAccessManager m_network;
    std::unique_ptr<AppStores> m_stores;
    std::unique_ptr<ImageLoader> m_loader;
    std::unique_ptr<QWidget> m_window;
    Navigator *m_navigator = nullptr;
};
