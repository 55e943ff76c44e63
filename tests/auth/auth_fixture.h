#pragma once

#include "fake_api_server.h"
#include "test_keys.h"

#include "provider/app_stores.h"
#include "app/my_app.h"
#include "network/network_call_controller.h"
#include "platform/data_protection.h"
#include "provider/app_provider.h"
#include "routes/navigator.h"
#include "utils/connecitivity_helper.h"
#include "utils/dialogs.h"
#include "utils/share_preference_util.h"

#include <QAbstractButton>
#include <QApplication>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QMutex>
#include <QStringList>
#include <QTemporaryDir>
#include <QTest>
#include <QVBoxLayout>

#include <chrono>
#include <memory>

// The plain key behind the stored "tlLoginCred", so every account call can make its request key.
inline const QByteArray kAuthServerKey = QByteArrayLiteral("auth-screens-server-key");

// Every console line while alive (and still passed on).
class ConsoleCapture
{
public:
    ConsoleCapture()
    {
        m_previous = qInstallMessageHandler(&ConsoleCapture::handler);
        current() = this;
    }
    ~ConsoleCapture()
    {
        qInstallMessageHandler(m_previous);
        current() = nullptr;
    }
    QStringList lines() const
    {
        QMutexLocker lock(&m_mutex);
        return m_lines;
    }
    bool contains(const QString &text) const
    {
        for (const QString &line : lines()) {
            if (line.contains(text))
                return true;
        }
        return false;
    }

private:
    static ConsoleCapture *&current()
    {
        static ConsoleCapture *capture = nullptr;
        return capture;
    }
    static void handler(QtMsgType type, const QMessageLogContext &context, const QString &message)
    {
        if (ConsoleCapture *self = current()) {
            {
                QMutexLocker lock(&self->m_mutex);
                self->m_lines << message;
            }
            if (self->m_previous)
                self->m_previous(type, context, message);
        }
    }

    QtMessageHandler m_previous = nullptr;
    mutable QMutex m_mutex;
    QStringList m_lines;
};

// The application root in a shown, active 900 by 600 window, on stores that talk to a fake API
// over TLS, with preferences in a temporary file. The device, the connection check and the
// application's end are the test's own. Screens are pushed over the splash screen, which stays
// put.
class AuthFixture
{
public:
    AuthFixture()
    {
        QVERIFY(server.listen());
        QFile::remove(prefsFile());
        prefs().init(prefsFile(), DataProtection::createDefault(m_dir.path()));
        prefs().setValue(QStringLiteral("tlLoginCred"),
                         TestKeys::encryptedServerKey(kAuthServerKey));

        stores = std::make_unique<AppStores>(TestKeys::configFor(server));
        stores->network().setTransferTimeout(std::chrono::seconds(10));
        app().setStartUpDecisionEnabled(false);
        app().setConnectivity(ConnectivityHelper(
            [] { return std::optional<QStringList>(QStringList{QStringLiteral("ethernet")}); }));
        AppProvider::setDeviceInfoQuery([] {
            return DeviceIdentity{QStringLiteral("dev-42"), QStringLiteral("Den PC")};
        });
        setAppCloser([this] { ++appClosed; });

        window = std::make_unique<QWidget>();
        window->resize(900, 600);
        auto *layout = new QVBoxLayout(window.get());
        layout->setContentsMargins(0, 0, 0, 0);
        root = new MyApp(*stores, window.get());
        layout->addWidget(root);
        navigator = root->navigator();
        window->show();
        window->activateWindow();
        if (!QTest::qWaitForWindowActive(window.get()))
            qWarning("test window did not become active");
    }

    ~AuthFixture()
    {
        setAppCloser({});
        AppProvider::setDeviceInfoQuery({});
        window.reset();
        stores.reset();
    }

    static SharedPreferencesUtil &prefs() { return SharedPreferencesUtil::instance(); }
    AppProvider &app() const { return stores->get<AppProvider>(); }

    // Pushes `page` as the only screen above the splash screen, shown and holding the focus.
    template<typename Page> Page *show(Page *page)
    {
        navigator->push(page);
        QTest::qWait(0);
        return page;
    }

    QWidget *top() const { return navigator->top(); }
    QString topName() const { return top() ? top()->objectName() : QString(); }
    QString topPageName() const
    {
        return navigator->topPage() ? navigator->topPage()->objectName() : QString();
    }
    QString focusName() const
    {
        QWidget *focus = QApplication::focusWidget();
        return focus ? focus->objectName() : QString();
    }

    // The title and message of the dialog on top ("" without one).
    QString dialogTitle() const { return labelOnTop(QStringLiteral("dialogTitle")); }
    QString dialogMessage() const { return labelOnTop(QStringLiteral("dialogMessage")); }
    void pressOk() const
    {
        auto *ok
            = top() ? top()->findChild<QAbstractButton *>(QStringLiteral("okButton")) : nullptr;
        QVERIFY(ok);
        ok->click();
    }

    QString prefsFile() const { return m_dir.filePath(QStringLiteral("prefs.json")); }

    FakeApiServer server;
    std::unique_ptr<AppStores> stores;
    std::unique_ptr<QWidget> window;
    MyApp *root = nullptr;
    Navigator *navigator = nullptr;
    int appClosed = 0;

private:
    QString labelOnTop(const QString &name) const
    {
        auto *label = top() ? top()->findChild<QLabel *>(name) : nullptr;
        return label ? label->text() : QString();
    }

    QTemporaryDir m_dir;
};

inline QJsonObject jsonBody(const RecordedRequest &request)
{
    return QJsonDocument::fromJson(request.body).object();
}

// Sends a key to whatever holds the focus, as a keyboard does.
inline void press(Qt::Key key)
{
    QTest::keyClick(static_cast<QWidget *>(nullptr), key);
}

// Types text into whatever holds the focus.
inline void typeText(const QString &text)
{
    QTest::keyClicks(static_cast<QWidget *>(nullptr), text);
}
