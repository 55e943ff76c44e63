#pragma once

#include "fake_api_server.h"
#include "test_keys.h"

#include "../network/network_test_support.h"

#include "provider/app_stores.h"
#include "network/network_call_controller.h"
#include "provider/app_provider.h"
#include "routes/navigator.h"
#include "app/route_table.h"
#include "screens/placeholder_page.h"
#include "utils/connecitivity_helper.h"
#include "utils/dialogs.h"
#include "utils/share_preference_util.h"
#include "utils/theme.h"

#include <QAbstractButton>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTest>
#include <QVBoxLayout>

#include <functional>
#include <memory>

// The plain key the stored server key opens to; the fake API checks every "s_key" against it.
inline const QByteArray kTestServerKey = QByteArrayLiteral("account-test-server-key");

// True when the request carries a request key made from the stored server key.
inline bool hasValidRequestKey(const RecordedRequest &r)
{
    const QByteArray cipher = QByteArray::fromBase64(r.queryValue(QStringLiteral("s_key")).toLatin1());
    if (cipher.isEmpty())
        return false;
    const TestKeys::KeySet &keys = TestKeys::keys();
    return TestKeys::rsaDecrypt(keys.server.privatePem, cipher) == kTestServerKey + keys.suffix.toUtf8();
}

// A configuration whose API nobody answers: the connection is refused at once.
inline AppConfig unreachableConfig(const FakeApiServer &server)
{
    AppConfig config = TestKeys::configFor(server);
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost);
    const quint16 closedPort = probe.serverPort();
    probe.close();
    config.apiBaseUrl = QStringLiteral("https://127.0.0.1:%1/api").arg(closedPort);
    return config;
}

// The account store on its own stores, with a navigator in a shown window holding one page,
// "Caller", the screen every operation is called from. The device information, the connection
// check and the application's end are the test's own; the preferences are a temporary file.
class AccountFixture
{
public:
    explicit AccountFixture(const AppConfig &config)
    {
        prefs().setValue(QStringLiteral("tlLoginCred"), TestKeys::encryptedServerKey(kTestServerKey));
        stores = std::make_unique<AppStores>(config);
        stores->network().setTransferTimeout(std::chrono::seconds(10));

        window = std::make_unique<QWidget>();
        window->resize(900, 600);
        window->setPalette(Themes::current().palette); // as the application root does
        auto *layout = new QVBoxLayout(window.get());
        layout->setContentsMargins(0, 0, 0, 0);
        navigator = new Navigator(*stores, window.get());
        navigator->setRoutes(appRoutes());
        layout->addWidget(navigator);
        Navigator::setInstance(navigator);
        caller = new PlaceholderPage(*stores, QStringLiteral("Caller"), true, nullptr);
        caller->setObjectName(QStringLiteral("Caller"));
        navigator->push(caller);
        window->show();

        app().setConnectivity(ConnectivityHelper([this] { return std::optional<QStringList>(connectionKinds); }));
        AppProvider::setDeviceInfoQuery([this] {
            ++deviceQueries;
            return DeviceIdentity{QStringLiteral("dev-7f3a91"), QStringLiteral("Study PC")};
        });
        setAppCloser([this] { ++appClosed; });
        changes = std::make_unique<QSignalSpy>(&app(), &Store::changed);
    }

    ~AccountFixture()
    {
        setAppCloser({});
        AppProvider::setDeviceInfoQuery({});
        Navigator::setInstance(nullptr);
        changes.reset();
        window.reset();
        stores.reset();
    }

    static SharedPreferencesUtil &prefs() { return SharedPreferencesUtil::instance(); }
    AppProvider &app() const { return stores->get<AppProvider>(); }
    QNetworkAccessManager &nam() const { return stores->networkAccessManager(); }

    // The entries bottom to top by object name.
    QStringList stack() const
    {
        QStringList names;
        for (QWidget *entry : navigator->entries())
            names << (entry ? entry->objectName() : QStringLiteral("<gone>"));
        return names;
    }

    QWidget *top() const { return navigator->top(); }

    // The title and message of the dialog on top ("" when it has none).
    QString topTitle() const { return labelText(QStringLiteral("dialogTitle")); }
    QString topMessage() const { return labelText(QStringLiteral("dialogMessage")); }

    // Presses OK on the dialog on top, as a click does.
    void pressOk() const
    {
        QWidget *dialog = top();
        QVERIFY(dialog);
        auto *ok = dialog->findChild<QAbstractButton *>(QStringLiteral("okButton"));
        QVERIFY(ok);
        ok->click();
    }

    // True once every request has run its outcome.
    bool settled() const { return allRequestsDone(nam()); }

    std::unique_ptr<AppStores> stores;
    std::unique_ptr<QWidget> window;
    Navigator *navigator = nullptr;
    QWidget *caller = nullptr;
    QStringList connectionKinds{QStringLiteral("ethernet")};
    int deviceQueries = 0;
    int appClosed = 0;
    LogoutPresenterSpy forcedLogout;
    std::unique_ptr<QSignalSpy> changes;

private:
    QString labelText(const QString &name) const
    {
        QWidget *dialog = top();
        if (!dialog)
            return QString();
        auto *label = dialog->findChild<QLabel *>(name);
        return label ? label->text() : QString();
    }
};

// The password-changed text as the member reads it.
inline QString passwordChangedText()
{
    return QString::fromUtf8("Password ပြောင်းလဲခြင်း လုပ်ဆောင်ချက်အောင်မြင်ပါသည်");
}

inline ScriptedAnswer jsonAnswer(const char *body, int status = 200)
{
    return ScriptedAnswer::json(QByteArray(body), status);
}

// The JSON body of a recorded request.
inline QJsonObject jsonBody(const RecordedRequest &r)
{
    return QJsonDocument::fromJson(r.body).object();
}

// Answers for every load of the member's data, so a test can fill the store as a session does.
inline void serveMemberData(FakeApiServer &server)
{
    server.on("GET", QStringLiteral("/api/profile"),
              jsonAnswer("{\"data\":{\"id\":1000,\"name\":\"Ann\",\"email\":\"ann@tavlion.example\","
                         "\"premium_life\":1,\"devicesList\":[{\"id\":17,\"device_os\":\"window\","
                         "\"device_id\":\"dev-7f3a91\",\"device_name\":\"Study PC\","
                         "\"last_login\":\"2026-05-03 08:41:37\"}]}}"));
    server.on("GET", QStringLiteral("/api/banner-2"),
              jsonAnswer("{\"data\":[{\"banner\":\"https:\\/\\/img.example\\/1.png\",\"url\":\"https:\\/\\/tavlion.example\\/a\"}]}"));
    server.on("GET", QStringLiteral("/api/adult-mode-status"), jsonAnswer("{\"data\":{\"adult_mode_status\":1}}"));
    server.on("GET", QStringLiteral("/api/subscription/info"),
              jsonAnswer("{\"data\":{\"message\":\"Premium until June\",\"landing_url\":\"https:\\/\\/tavlion.example\\/subscribe\"}}"));
    server.on("GET", QStringLiteral("/api/payment-form-info"),
              jsonAnswer("{\"data\":{\"packages\":[{\"id\":1,\"title\":\"1 Month\",\"months\":1,\"price\":5000}],"
                         "\"platform\":[{\"id\":3,\"title\":\"Bank Transfer\"}]}}"));
    server.on("GET", QStringLiteral("/api/subscription/payment-info"), jsonAnswer("{\"data\":{\"Bank\":\"A\"}}"));
    server.on("GET", QStringLiteral("/api/payment-submit-status"),
              jsonAnswer("{\"data\":{\"is_suspend\":1},\"message\":\"Submissions are paused\"}"));
    server.on("GET", QStringLiteral("/api/payments"),
              jsonAnswer("{\"data\":[{\"id\":9001,\"package_id\":1,\"status\":\"Pending\",\"transaction_id\":\"77\"}]}"));
}

// Runs every load of the member's data and waits for the answers.
inline void loadMemberData(AccountFixture &f)
{
    AppProvider &app = f.app();
    app.getProfile(f.caller);
    app.getBanner();
    app.getAdultStatus();
    app.getSubscriptionInfo();
    app.getPaymentPackages();
    app.getPaymentInfo();
    app.getSubmitStatus();
    app.getPaymentHistories();
    QTRY_VERIFY_WITH_TIMEOUT(f.settled(), 15000);
}

// The account calls' routes.
inline const QString kLoginRoute = QStringLiteral("/api/login");
inline const QString kRegisterRoute = QStringLiteral("/api/register");
inline const QString kLogoutRoute = QStringLiteral("/api/logout");
inline const QString kChangeRoute = QStringLiteral("/api/change-password");
inline const QString kForgetRoute = QStringLiteral("/api/forget-password");
inline const QString kVerifyRoute = QStringLiteral("/api/verify-forget-password");
inline const QString kResetRoute = QStringLiteral("/api/update-forget-password");

// Where a failure leaves the member: an error dialog over the page the call came from.
inline const QStringList kDialogOnCaller{QStringLiteral("Caller"), QStringLiteral("errorDialog")};

// A test program of account calls: one fake API for the whole program, fresh preferences, routes
// and log for every case, and the fixture made by start() (at once, or when the case needs to).
class AccountTest : public QObject
{
protected:
    TempPreferences m_prefs;
    FakeApiServer m_server;
    std::unique_ptr<AccountFixture> f;

    // `serverDown`: an API address nobody answers at.
    void start(bool serverDown = false)
    {
        f = std::make_unique<AccountFixture>(serverDown ? unreachableConfig(m_server)
                                                        : TestKeys::configFor(m_server));
    }

    void waitSettled() { QTRY_VERIFY_WITH_TIMEOUT(f->settled(), 15000); }

    void startProgram() { QVERIFY(m_server.listen()); }

    // `ask` meets `body` at `path`: the answer is in and no notice opened over the caller.
    void expectNoNotice(const QString &path, const QByteArray &body, const std::function<void()> &ask)
    {
        m_server.on("GET", path, ScriptedAnswer::json(body));
        ask();
        QTRY_COMPARE_WITH_TIMEOUT(m_server.count("GET", path), 1, 15000);
        waitSettled();
        QCOMPARE(f->stack(), QStringList{"Caller"});
    }

    // Runs `load` against the `earlier` answer of `path` (the store changes once), then against
    // `body`, and waits until the second answer has run its outcome.
    void loadAgain(const QString &path, const char *earlier, const QByteArray &body, const std::function<void()> &load)
    {
        m_server.on("GET", path, jsonAnswer(earlier));
        load();
        QTRY_COMPARE_WITH_TIMEOUT(f->changes->count(), 1, 15000);

        m_server.on("GET", path, ScriptedAnswer::json(body));
        load();
        QTRY_COMPARE_WITH_TIMEOUT(m_server.count("GET", path), 2, 15000);
        waitSettled();
    }

    void startCase()
    {
        m_prefs.reset();
        m_server.clearRoutes();
        m_server.clearLog();
    }

    // Nothing may answer into a fixture that has gone.
    void endCase()
    {
        if (f)
            waitSettled();
        f.reset();
    }
};
