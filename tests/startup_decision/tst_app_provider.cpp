/*
 * Tests AppProvider, the account store inside AppStores. The tests cover its first state, its
 * focus updates and their change signals, its preference readers and writers, the password on
 * disk, the device identity lookup, its loading dialogs and requestKeyOrReport. Every test first
 * builds a TempPreferences so the shared preferences point at an empty file of their own. Tests
 * that need screens use AppWindow with the start-up decision turned off, so only the SplashScreen
 * is on the navigator's stack before a dialog opens.
 */
#include "test_main.h"

#include "decision_fixture.h"

#include "screenshot.h"
#include "test_keys.h"

#include "provider/loading_dialog.h"
#include "utils/dialogs.h"
#include "utils/widgets/app_dialog.h"

#include <QAbstractButton>
#include <QLabel>
#include <QSignalSpy>
#include <QtTest>

namespace {
// A fixed time, milliseconds included, handed to the provider through setClock so date defaults
// can be compared exactly.
const QDateTime kNow(QDate(2026, 3, 10), QTime(9, 30, 15, 500));

// Chooses which of the two focus updates a row calls.
enum class FocusOp { Focus, FocusEnter };
} // namespace

// Both types are declared to the meta-type system so QTest columns can hold them.
Q_DECLARE_METATYPE(FocusOp)
Q_DECLARE_METATYPE(FocusSelectType)

class TestAppProvider : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void aFreshStoreStartsEmpty()
    {
        // Built before the stores, so every store in this test uses the fresh preferences file.
        TempPreferences temp;
        AppStores stores{AppConfig{}};
        const AppProvider &p = stores.get<AppProvider>();
        QCOMPARE(p.focusType(), FocusSelectType::SLIDER);
        QCOMPARE(p.focusEnterType(), FocusSelectType::SLIDER);
        QCOMPARE(p.leftIndex(), 0);
        QCOMPARE(p.tapEnter(), false);
        QCOMPARE(p.versionCode(), 27);
        QVERIFY(!p.profileData().has_value());
        QVERIFY(p.deviceId().isEmpty() && p.deviceName().isEmpty());
        QVERIFY(p.subscriptionMessage().isEmpty() && p.landingUrl().isEmpty());
        QVERIFY(p.suspendMessage().isEmpty() && p.paymentInfoText().isEmpty());
        QVERIFY(!p.isSuspend() && !p.isPaymentSubmitted() && !p.isAdultMode());
        QVERIFY(p.paymentPackages().isEmpty() && p.paymentPlatforms().isEmpty());
        QVERIFY(p.paymentHistories().isEmpty() && p.banners().isEmpty());
        QCOMPARE(p.homeScrollController().offset(), 0);
        QVERIFY(!p.scaffoldKey());
        // The provider's preferences are the shared singleton itself, not a copy.
        QCOMPARE(&p.prefs(), &SharedPreferencesUtil::instance());
    }

    // An empty index means the update leaves leftIndex as it was.
    void focusOperations_data()
    {
        QTest::addColumn<FocusOp>("op");
        QTest::addColumn<FocusSelectType>("type");
        QTest::addColumn<std::optional<int>>("index");
        QTest::addColumn<int>("expectedLeftIndex");

        // leftIndex starts at 3 in each case, so an untouched index is visible.
        QTest::newRow("focus without index")
            << FocusOp::Focus << FocusSelectType::UI << std::optional<int>() << 3;
        QTest::newRow("focus with index 0")
            << FocusOp::Focus << FocusSelectType::SLIDER << std::optional<int>(0) << 0;
        QTest::newRow("focus with index 5")
            << FocusOp::Focus << FocusSelectType::IDLE << std::optional<int>(5) << 5;
        QTest::newRow("focus enter without index")
            << FocusOp::FocusEnter << FocusSelectType::ONLYENTER << std::optional<int>() << 3;
        QTest::newRow("focus enter with index 0")
            << FocusOp::FocusEnter << FocusSelectType::UI << std::optional<int>(0) << 0;
    }

    void focusOperations()
    {
        QFETCH(FocusOp, op);
        QFETCH(FocusSelectType, type);
        QFETCH(std::optional<int>, index);
        QFETCH(int, expectedLeftIndex);

        TempPreferences temp;
        AppStores stores{AppConfig{}};
        AppProvider &p = stores.get<AppProvider>();
        // Called before the spy exists, so this setup change is not counted.
        p.updateFocus(FocusSelectType::SLIDER, 3);
        QSignalSpy changed(&p, &Store::changed);

        if (op == FocusOp::Focus)
            p.updateFocus(type, index);
        else
            p.updateFocusEnter(type, index);

        // Each update emits changed exactly once.
        QCOMPARE(changed.count(), 1);
        QCOMPARE(p.leftIndex(), expectedLeftIndex);
        // The focus type the row updated takes the new value.
        QCOMPARE(op == FocusOp::Focus ? p.focusType() : p.focusEnterType(), type);
        // The other of the two stays as it was.
        QCOMPARE(op == FocusOp::Focus ? p.focusEnterType() : p.focusType(),
                 FocusSelectType::SLIDER);
    }

    // updateTapEnter announces its change, while resetLeftIndexOnly sets the index to 0 without a
    // signal.
    void tapEnterNotifiesAndResetLeftIndexIsQuiet()
    {
        TempPreferences temp;
        AppStores stores{AppConfig{}};
        AppProvider &p = stores.get<AppProvider>();
        p.updateFocusEnter(FocusSelectType::ONLYENTER, 4);
        QSignalSpy changed(&p, &Store::changed);

        p.updateTapEnter(true);
        QCOMPARE(p.tapEnter(), true);
        QCOMPARE(changed.count(), 1);

        p.resetLeftIndexOnly();
        QCOMPARE(p.leftIndex(), 0);
        // The count is still 1, so the reset stayed silent.
        QCOMPARE(changed.count(), 1);
    }

    void preferenceDefaults()
    {
        TempPreferences temp;
        AppStores stores{AppConfig{}};
        AppProvider &p = stores.get<AppProvider>();
        // Date defaults are taken from this clock.
        p.setClock([] { return kNow; });

        QCOMPARE(p.getToken(), QString());
        QCOMPARE(p.getUserName(), QString());
        QCOMPARE(p.getUserPwd(), QString());
        QCOMPARE(p.getUsedSystemKeyboard(), true);
        QCOMPARE(p.getIsShowCasts(), 0);
        QCOMPARE(p.getDefaultPlayer(), QString());
        QCOMPARE(p.getBaseUrl(), QString());
        // No date stored reads as now, so a token age taken from it is zero.
        QCOMPARE(p.getLastSaveDate(), SharedPreferencesUtil::dateText(kNow));
        QCOMPARE(p.getLastServerCheckDate(), SharedPreferencesUtil::dateText(kNow));
        // The date text keeps kNow's 500 ms, so parsing it back lands exactly on kNow.
        QCOMPARE(SharedPreferencesUtil::parseDateText(p.getLastSaveDate()).msecsTo(kNow), 0);
        // Reading a default writes nothing.
        QVERIFY(!temp.prefs().getValue("savedDate").isValid());
    }

    void preferenceWritersReadBack()
    {
        TempPreferences temp;
        AppStores stores{AppConfig{}};
        AppProvider &p = stores.get<AppProvider>();
        // One day before kNow, used for both stored dates.
        const QString date = SharedPreferencesUtil::dateText(kNow.addDays(-1));

        p.setToken("token-value");
        p.setLastSaveDate(date);
        p.setUserName("member@tavlion.example");
        p.setCasts(1);
        p.setServerKey("server-key");
        p.setLastServerCheckDate(date);
        p.setBaseUrl("https://api.tavlion.example");

        QCOMPARE(p.getToken(), QStringLiteral("token-value"));
        QCOMPARE(p.getLastSaveDate(), date);
        QCOMPARE(p.getUserName(), QStringLiteral("member@tavlion.example"));
        QCOMPARE(p.getIsShowCasts(), 1);
        // The server key is read straight from the preferences to show it is kept under
        // "tlLoginCred".
        QCOMPARE(temp.prefs().getString("tlLoginCred"), QStringLiteral("server-key"));
        QCOMPARE(p.getLastServerCheckDate(), date);
        QCOMPARE(p.getBaseUrl(), QStringLiteral("https://api.tavlion.example"));
    }

    void rememberedPasswordIsNeverStoredInPlain()
    {
        TempPreferences temp;
        AppStores stores{AppConfig{}};
        AppProvider &p = stores.get<AppProvider>();
        const QString password = QStringLiteral("Sunflower#2026");
        p.setUserPwd(password);
        QCOMPARE(p.getUserPwd(), password);
        const QByteArray onDisk = temp.fileContents();
        // The key name is written, but neither the password nor its base64 form appears in the
        // file.
        QVERIFY(onDisk.contains("uPwd"));
        QVERIFY(!onDisk.contains(password.toUtf8()));
        QVERIFY(!onDisk.contains(password.toUtf8().toBase64()));
    }

    void deviceIdentity()
    {
        TempPreferences temp;
        AppStores stores{AppConfig{}};
        AppProvider &p = stores.get<AppProvider>();

        // The platform's own answer: an identifier that stays the same, and a name.
        p.updateDeviceInfo();
        // The platform's identifier is kept so the checks below can compare against it.
        const QString platformId = p.deviceId();
        QVERIFY(!platformId.isEmpty());
        QVERIFY(!p.deviceName().isEmpty());
        // A second lookup must give the same identifier.
        p.updateDeviceInfo();
        QCOMPARE(p.deviceId(), platformId);

        // The query is set for AppProvider as a whole, and the next update uses it instead of the
        // platform lookup.
        AppProvider::setDeviceInfoQuery([] {
            return DeviceIdentity{"device-42", "Living room PC"};
        });
        p.updateDeviceInfo();
        QCOMPARE(p.deviceId(), QStringLiteral("device-42"));
        QCOMPARE(p.deviceName(), QStringLiteral("Living room PC"));
        // An empty query brings back the platform lookup, as the identifier check after it shows.
        AppProvider::setDeviceInfoQuery({});
        p.updateDeviceInfo();
        QCOMPARE(p.deviceId(), platformId);
    }

    void loadingDialogs_data()
    {
        QTest::addColumn<bool>("logout");
        QTest::addColumn<QString>("title");
        QTest::newRow("loading") << false << "Loading";
        QTest::newRow("logout") << true << "Logout";
    }

    void loadingDialogs()
    {
        QFETCH(bool, logout);
        QFETCH(QString, title);
        TempPreferences temp;
        // The decision is turned off before the root exists, so the splash screen stays alone on
        // the stack.
        AppWindow app(AppConfig{}, [](AppProvider &p) { p.setStartUpDecisionEnabled(false); });
        AppProvider &p = app.provider();

        // The handle becomes null once its dialog is gone, as the checks after closing show.
        AppProvider::LoadingHandle handle = logout ? p.showLogoutDialog(app.navigator->top())
                                                   : p.showLoadingDialog(app.navigator->top());
        QVERIFY(handle);
        QCOMPARE(app.stack(), (QStringList{"SplashScreen", "loadingDialog"}));
        QCOMPARE(handle->findChild<QLabel *>("dialogTitle")->text(), title);
        // The box around the spinner is 100 by 100.
        QCOMPARE(handle->findChild<QWidget *>("progressBox")->size(), QSize(100, 100));
        auto *spinner = handle->findChild<CircularProgressIndicator *>("progressIndicator");
        QVERIFY(spinner);
        QTRY_VERIFY(spinner->isSpinning());
        // No buttons, so the user has no way to close the dialog.
        QVERIFY(handle->findChildren<QAbstractButton *>().isEmpty());
        // The screenshot name follows the row, giving one picture per dialog kind.
        QVERIFY(!Screenshot::save(app.window.get(), "startup_" + title.toLower() + "_dialog")
                     .isEmpty());

        // Neither keys nor a click beside the card close it: only its operation does.
        for (Qt::Key key : {Qt::Key_Return, Qt::Key_Select, Qt::Key_Escape, Qt::Key_Back})
            pressKey(key);
        // A click near the dialog's corner, beside the card.
        QTest::mouseClick(handle.data(), Qt::LeftButton, {}, QPoint(5, 5));
        QCOMPARE(app.stack(), (QStringList{"SplashScreen", "loadingDialog"}));

        // Another dialog opened above it meanwhile: closing by handle takes the right one.
        showErrorDialog(app.navigator->top(), "Notice", "Something else");
        QCOMPARE(app.stack(), (QStringList{"SplashScreen", "loadingDialog", "errorDialog"}));
        // Closing by handle removes the loading dialog from under the error dialog and clears the
        // handle.
        AppProvider::closeLoadingDialog(handle);
        QVERIFY(handle.isNull());
        QCOMPARE(app.stack(), (QStringList{"SplashScreen", "errorDialog"}));
        AppProvider::closeLoadingDialog(handle); // already gone: nothing happens
        QCOMPARE(app.stack(), (QStringList{"SplashScreen", "errorDialog"}));
    }

    // The rows cover no stored key, a stored value that is not a valid encrypted key, and a valid
    // one.
    void requestKeyOrReport_data()
    {
        QTest::addColumn<QString>("storedKey");
        QTest::addColumn<bool>("keyMade");
        QTest::newRow("no server key") << QString() << false;
        QTest::newRow("damaged server key") << QStringLiteral("bm90IGEga2V5") << false;
        QTest::newRow("valid server key") << TestKeys::encryptedServerKey("server-key") << true;
    }

    void requestKeyOrReport()
    {
        QFETCH(QString, storedKey);
        QFETCH(bool, keyMade);
        TempPreferences temp;
        // The empty row stores nothing, leaving the key absent.
        if (!storedKey.isEmpty())
            temp.prefs().setValue("tlLoginCred", storedKey);
        AppConfig config;
        const TestKeys::KeySet &keys = TestKeys::keys();
        // The keys come from TestKeys, the same set that encrypted the valid row's key, so only
        // that row can be decrypted.
        config.rsaPrivateKey = keys.app.privateBody;
        config.rsaPublicKey = keys.server.publicBody;
        config.keySuffix = keys.suffix;
        config.aesKey = keys.aesKey;
        config.aesIv = keys.aesIv;
        AppWindow app(config, [](AppProvider &p) { p.setStartUpDecisionEnabled(false); });
        AppProvider &p = app.provider();

        AppProvider::LoadingHandle loading = p.showLoadingDialog(app.navigator->top());
        // On success the loading dialog stays open for the caller to close; on failure it is
        // closed and an error dialog shown.
        const std::optional<QString> key = p.requestKeyOrReport(app.navigator->top(), loading);
        QCOMPARE(key.has_value(), keyMade);
        if (keyMade) {
            QVERIFY(!key->isEmpty());
            QVERIFY(loading);
            QCOMPARE(app.stack(), (QStringList{"SplashScreen", "loadingDialog"}));
            return;
        }
        // Nothing is left waiting: the loading dialog went, the failure is said.
        QVERIFY(loading.isNull());
        // The error dialog took the loading dialog's place above the splash screen.
        QCOMPARE(app.stack(), (QStringList{"SplashScreen", "errorDialog"}));
        auto *dialog = app.navigator->top();
        QCOMPARE(dialog->findChild<QLabel *>("dialogTitle")->text(),
                 QStringLiteral("Server Error"));
        QCOMPARE(dialog->findChild<QLabel *>("dialogMessage")->text(),
                 QStringLiteral("Services unavailable please try again"));
    }
};

TAVLION_TEST_MAIN(TestAppProvider)
#include "tst_app_provider.moc"
