#include "devices_settings_fixture.h"
#include "test_main.h"

#include "app/activation_keys.h"
#include "focus_probe.h"
#include "utils/widgets/directional_focus.h"

using namespace proftest;

namespace {

// The lines of the client's own log category written while it lives, with their level.
class ClientLog
{
public:
    ClientLog()
    {
        s_lines.clear();
        s_previous = qInstallMessageHandler(&ClientLog::handle);
    }
    ~ClientLog() { qInstallMessageHandler(s_previous); }
    // The levels `text` was written at, in order.
    static QList<QtMsgType> levelsOf(const QString &text)
    {
        QList<QtMsgType> out;
        for (const auto &[type, message] : s_lines) {
            if (message == text)
                out << type;
        }
        return out;
    }

private:
    static void handle(QtMsgType type, const QMessageLogContext &context, const QString &message)
    {
        if (context.category && QByteArray(context.category) == "tavlion")
            s_lines.append({type, message});
        if (s_previous)
            s_previous(type, context, message);
    }
    static inline QtMessageHandler s_previous = nullptr;
    static inline QList<std::pair<QtMsgType, QString>> s_lines;
};

} // namespace

// What the settings page's and the logged-in devices page's keys and answers do against the fake
// API: the devices list and its back button, logging a device out, the Watch switch, the Login
// Devices row, logging out and the hand-over from the side menu. What the pages show is in
// tst_devices_settings_looks.cpp.
class TestDevicesSettings : public QObject, protected DevicesSettingsFixture
{
    Q_OBJECT

    static QVariant stored(const char *key) { return paytest::ScreenFixture::prefs().getValue(QLatin1String(key)); }

private Q_SLOTS:
    void init() { openWindow(); }
    void cleanup() { closeWindow(); }

    // The page opens on its back button and lists every device in order, a bad date as sent.
    void devicesPage()
    {
        DevicesList *page = openDevices();
        QTRY_COMPARE(focusName(), QStringLiteral("devicesBackButton"));
        QCOMPARE(page->cards().size(), 3);
        QCOMPARE(page->cards().at(0)->kindTitle(), QStringLiteral("Android tv"));
        QCOMPARE(page->cards().at(0)->loginDate(), QStringLiteral("02-May-2026"));
        QCOMPARE(page->cards().at(2)->loginDate(), QStringLiteral("last tuesday"));
        Screenshot::save(f.window.get(), QStringLiteral("devices"));

        // Keys: the back button highlights on a key, Down reaches the first row.
        f.press(Qt::Key_Down);
        QTRY_VERIFY(page->rowBox(0)->containsFocus());
        QCOMPARE(page->selectionKey(), QStringLiteral("0"));
        QVERIFY(page->cards().at(0)->isGlowing());
        f.press(Qt::Key_Up);
        QTRY_COMPARE(focusName(), QStringLiteral("devicesBackButton"));
        QCOMPARE(page->selectionKey(), QStringLiteral("backbtn"));
        f.press(Qt::Key_Select);
        QTRY_COMPARE(f.topName(), QStringLiteral("Base"));
    }

    // Select and Enter on the back button write "dpadbb" at the info level, which the default
    // log keeps; a click closes the page without the line.
    void backLineInTheDefaultLog_data()
    {
        QTest::addColumn<QString>("how");
        QTest::addColumn<int>("lines");
        QTest::newRow("Select") << "Select" << 1;
        QTest::newRow("Enter") << "Enter" << 1;
        QTest::newRow("click") << "click" << 0;
    }
    void backLineInTheDefaultLog()
    {
        QFETCH(QString, how);
        QFETCH(int, lines);
        DevicesList *page = openDevices();
        QTRY_COMPARE(focusName(), QStringLiteral("devicesBackButton"));
        ClientLog log;
        if (how == QLatin1String("click"))
            QTest::mouseClick(page->backButton(), Qt::LeftButton);
        else
            f.press(how == QLatin1String("Select") ? Qt::Key_Select : Qt::Key_Return);
        QTRY_COMPARE(f.topName(), QStringLiteral("Base"));
        QTRY_VERIFY(f.window->focusWidget() != nullptr);
        QCOMPARE(ClientLog::levelsOf(QStringLiteral("dpadbb")), QList<QtMsgType>(lines, QtInfoMsg));
    }

    void noDevices_data()
    {
        QTest::addColumn<bool>("profile");
        QTest::newRow("no profile") << false;
        QTest::newRow("empty list") << true;
    }
    void noDevices()
    {
        QFETCH(bool, profile);
        QJsonObject p = memberProfile();
        p.insert("devicesList", QJsonArray());
        serveProfile(p);
        auto *page = profile ? openDevices() : f.push(new DevicesList(*f.stores));
        QCOMPARE(page->cards().size(), 0);
        QTRY_COMPARE(focusName(), QStringLiteral("devicesBackButton"));
    }

    // Rows are told apart by position, so two with one device id never highlight together.
    void sameDeviceIdHighlightsOne()
    {
        QJsonObject p = memberProfile();
        p.insert("devicesList", QJsonArray{device(1, "android", "same", "A", "2026-01-01"),
                                           device(2, "ios", "same", "B", "2026-01-02")});
        serveProfile(p);
        DevicesList *page = openDevices();
        page->rowBox(1)->setFocus(Qt::OtherFocusReason);
        QTRY_VERIFY(page->rowBox(1)->hasFocus());
        f.press(Qt::Key_Shift);
        QTRY_COMPARE(page->selectionKey(), QStringLiteral("1"));
        QVERIFY(!page->cards().at(0)->isGlowing());
        QVERIFY(page->cards().at(1)->isGlowing());
    }

    // Logging a device out asks first, with Cancel focused: OK sends the DELETE and the reloaded
    // profile drops the row; Cancel, Escape or the asking key pressed again send nothing.
    void logoutDevice_data()
    {
        QTest::addColumn<QString>("how");
        QTest::addColumn<QString>("answer");
        QTest::addColumn<bool>("deleted");
        QTest::newRow("Select on the row, OK") << "row" << "ok" << true;
        QTest::newRow("Enter on the button, OK") << "button" << "ok" << true;
        QTest::newRow("click on the button, OK") << "click" << "ok" << true;
        QTest::newRow("Select on the row, Cancel") << "row" << "cancel" << false;
        QTest::newRow("Select on the row, Escape") << "row" << "escape" << false;
        QTest::newRow("Select on the row, Select again") << "row" << "select" << false;
        QTest::newRow("Enter on the button, Enter again") << "button" << "enter" << false;
        QTest::newRow("Enter on the button, Escape") << "button" << "escape" << false;
    }
    void logoutDevice()
    {
        QFETCH(QString, how);
        QFETCH(QString, answer);
        QFETCH(bool, deleted);
        // The application's Select / Enter binding answers the dialog's buttons, as in the client.
        ActivationKeyFilter activation;
        qApp->installEventFilter(&activation);
        DevicesList *page = openDevices();
        QTRY_COMPARE(focusName(), QStringLiteral("devicesBackButton"));
        const int before = f.server.count("GET", kProfile);
        QAbstractButton *button = page->cards().at(1)->logoutButton();
        if (how == "row") {
            page->rowBox(1)->setFocus(Qt::OtherFocusReason);
            f.press(Qt::Key_Select);
        } else if (how == "button") {
            button->setFocus(Qt::OtherFocusReason);
            f.press(Qt::Key_Enter);
        } else {
            QTest::mouseClick(button, Qt::LeftButton);
        }
        QTRY_COMPARE(f.topName(), QStringLiteral("optionalDialog"));
        QCOMPARE(f.dialogTitle(), QStringLiteral("Logout device"));
        QCOMPARE(f.dialogMessage(), QStringLiteral("Logout ပြုလုပ်ရန်သေချာပါသလား"));
        QTRY_COMPARE(focusName(), QStringLiteral("cancelButton"));
        if (answer == "ok") {
            f.press(Qt::Key_Left);
            QTRY_COMPARE(focusName(), QStringLiteral("okButton"));
            f.press(Qt::Key_Select);
        } else if (answer == "cancel") {
            f.top()->findChild<QWidget *>("cancelButton")->setFocus(Qt::OtherFocusReason);
            f.press(Qt::Key_Select);
        } else if (answer == "select") {
            f.press(Qt::Key_Select);
        } else if (answer == "enter") {
            f.press(Qt::Key_Return);
        } else {
            f.press(Qt::Key_Escape);
        }
        QTRY_COMPARE(f.topName(), QStringLiteral("DevicesList"));
        if (deleted) {
            QTRY_COMPARE_WITH_TIMEOUT(page->cards().size(), 2, 15000);
            QCOMPARE(f.server.count("DELETE", QStringLiteral("/api/device-infos/502")), 1);
            QCOMPARE(f.server.count("GET", kProfile), before + 1);
            QCOMPARE(page->cards().at(1)->kindTitle(), QStringLiteral("Window"));
            QTRY_VERIFY(focused() && page->isAncestorOf(focused()));
        } else {
            QTest::qWait(100);
            QVERIFY(f.settled());
            QCOMPARE(page->cards().size(), 3);
            for (const RecordedRequest &r : f.server.requests())
                QVERIFY(r.method != "DELETE");
        }
    }

    // A refused DELETE changes nothing and says nothing.
    void logoutDeviceRefused()
    {
        DevicesList *page = openDevices();
        m_refuseDelete = true;
        page->rowBox(0)->setFocus(Qt::OtherFocusReason);
        f.press(Qt::Key_Select);
        QTRY_COMPARE(f.topName(), QStringLiteral("optionalDialog"));
        f.press(Qt::Key_Left);
        QTRY_COMPARE(focusName(), QStringLiteral("okButton"));
        f.press(Qt::Key_Select);
        QTRY_COMPARE_WITH_TIMEOUT(f.server.count("DELETE", QStringLiteral("/api/device-infos/501")), 1, 15000);
        QTRY_VERIFY_WITH_TIMEOUT(f.settled(), 15000);
        QCOMPARE(f.topName(), QStringLiteral("DevicesList"));
        QCOMPARE(page->cards().size(), 3);
    }

    // Watch shows the stored value (On when none is stored) and each activation flips and stores it.
    void watchSwitch_data()
    {
        QTest::addColumn<QVariant>("storedValue");
        QTest::addColumn<QString>("how");
        QTest::newRow("absent, Select") << QVariant() << "select";
        QTest::newRow("absent, Enter") << QVariant() << "enter";
        QTest::newRow("absent, click on the row") << QVariant() << "row";
        QTest::newRow("absent, click on the switch") << QVariant() << "switch";
        QTest::newRow("false, Select") << QVariant(false) << "select";
    }
    void watchSwitch()
    {
        QFETCH(QVariant, storedValue);
        QFETCH(QString, how);
        if (storedValue.isValid())
            paytest::ScreenFixture::prefs().setValue(QStringLiteral("kyiMal"), storedValue);
        SettingWidget *page = openSettings();
        const bool initial = storedValue.isValid() ? storedValue.toBool() : true;
        QTRY_COMPARE(focusName(), QStringLiteral("watchRow"));
        QCOMPARE(page->selectionKey(), QStringLiteral("kyiYan"));
        CustomSwitch *sw = page->watchSwitch();
        QCOMPARE(sw->label(), initial ? QStringLiteral("On") : QStringLiteral("Off"));
        QCOMPARE(sw->labelColor(), initial ? CustomSwitch::kGreen : CustomSwitch::kRed);
        if (how == "select" || how == "enter")
            f.press(how == "select" ? Qt::Key_Select : Qt::Key_Return);
        else if (how == "row")
            QTest::mouseClick(page->watchRow(), Qt::LeftButton, {}, QPoint(60, page->watchRow()->height() / 2));
        else
            QTest::mouseClick(sw, Qt::LeftButton, {}, sw->switchRect().center());
        QCOMPARE(sw->label(), initial ? QStringLiteral("Off") : QStringLiteral("On"));
        QCOMPARE(stored("kyiMal"), QVariant(!initial));
        QCOMPARE(page->watchEnabled(), !initial);
        if (how == "select")
            Screenshot::save(f.window.get(), QStringLiteral("settings"));
    }

    // Login Devices only for "isShowDevicesList" 1, sent as an integer or a real number.
    void loginDevicesRow_data()
    {
        QTest::addColumn<QByteArray>("value"); // JSON text; empty: the member is absent
        QTest::addColumn<bool>("shown");
        QTest::newRow("1") << QByteArray("1") << true;
        QTest::newRow("1.0") << QByteArray("1.0") << true;
        QTest::newRow("0") << QByteArray("0") << false;
        QTest::newRow("2") << QByteArray("2") << false;
        QTest::newRow("0.5") << QByteArray("0.5") << false;
        QTest::newRow("text 1") << QByteArray("\"1\"") << false;
        QTest::newRow("absent") << QByteArray() << false;
    }
    void loginDevicesRow()
    {
        QFETCH(QByteArray, value);
        QFETCH(bool, shown);
        QByteArray body = "{\"data\":{\"id\":1000,\"email\":\"member@tavlion.example\"";
        if (!value.isEmpty())
            body += ",\"isShowDevicesList\":" + value;
        body += "}}";
        f.server.on("GET", kProfile, ScriptedAnswer::json(body));
        SettingWidget *page = openSettings();
        // A text where a number belongs makes the whole profile unreadable: the row stays hidden.
        if (value != "\"1\"")
            QTRY_VERIFY(f.app().profileData().has_value());
        QCOMPARE(page->devicesRow()->isVisible(), shown);
        if (!shown)
            return;
        // Select on the row opens the devices page, on its back button.
        page->devicesRow()->parentWidget()->setFocus(Qt::OtherFocusReason);
        f.press(Qt::Key_Select);
        QTRY_COMPARE(f.topName(), QStringLiteral("DevicesList"));
        QTRY_COMPARE(focusName(), QStringLiteral("devicesBackButton"));
    }

    // One Logout, by Select, Enter or a click, sends one logout request and leads to the login page.
    void logout_data()
    {
        QTest::addColumn<QString>("how");
        QTest::newRow("Select") << "select";
        QTest::newRow("Enter") << "enter";
        QTest::newRow("click") << "click";
    }
    void logout()
    {
        QFETCH(QString, how);
        paytest::ScreenFixture::prefs().setValue(QStringLiteral("token"), QStringLiteral("tl_token"));
        SettingWidget *page = openSettings();
        QWidget *box = page->logoutRow()->parentWidget();
        if (how == "click") {
            QTest::mouseClick(page->logoutRow(), Qt::LeftButton);
        } else {
            box->setFocus(Qt::OtherFocusReason);
            QTRY_VERIFY(box->hasFocus());
            f.press(how == "select" ? Qt::Key_Select : Qt::Key_Enter);
        }
        QTRY_COMPARE_WITH_TIMEOUT(f.topName(), QStringLiteral("LoginScreen"), 15000);
        QCOMPARE(f.server.count("POST", kLogout), 1);
        QCOMPARE(f.navigator->depth(), 1);
        QCOMPARE(paytest::ScreenFixture::prefs().getString(QStringLiteral("token")), QString());
    }

    // Select on the side menu puts the focus on Watch; until then the menu keeps it.
    void handOverFocusesWatch()
    {
        auto *page = new SettingWidget(*f.stores, false);
        MenuAndPage pair = besideMenu(page);
        f.push(pair.entry);
        QTRY_VERIFY(pair.menu->hasFocus());
        QTRY_VERIFY_WITH_TIMEOUT(f.app().profileData().has_value() && f.settled(), 15000);
        QVERIFY(pair.menu->hasFocus());
        f.app().updateFocus(FocusSelectType::UI);
        f.app().updateFocusEnter(FocusSelectType::ONLYENTER);
        QTRY_COMPARE(focusName(), QStringLiteral("watchRow"));
        QTRY_COMPARE(int(f.app().focusEnterType()), int(FocusSelectType::IDLE));
        // Arrows walk the rows in order.
        f.press(Qt::Key_Down);
        QTRY_COMPARE(focusName(), QStringLiteral("devicesBox"));
        QCOMPARE(page->selectionKey(), QStringLiteral("devices"));
        f.press(Qt::Key_Down);
        QTRY_COMPARE(focusName(), QStringLiteral("logoutBox"));
        QCOMPARE(page->selectionKey(), QStringLiteral("loggOut"));
    }

    // Left from a row goes back to the side menu, and the menu is then the one highlight: the
    // row it left keeps no frame (its key stays, so coming back frames it again).
    void leftToTheMenuLeavesOneHighlight_data()
    {
        QTest::addColumn<int>("downs");
        QTest::addColumn<QString>("box");
        QTest::addColumn<QString>("key");
        QTest::newRow("Watch") << 0 << "watchRow" << "kyiYan";
        QTest::newRow("Login Devices") << 1 << "devicesBox" << "devices";
        QTest::newRow("Logout") << 2 << "logoutBox" << "loggOut";
    }
    void leftToTheMenuLeavesOneHighlight()
    {
        QFETCH(int, downs);
        QFETCH(QString, box);
        QFETCH(QString, key);
        auto *page = new SettingWidget(*f.stores, false);
        MenuAndPage pair = besideMenu(page);
        // The menu lies to the left of the page in one arrow scope, as on the dashboard.
        DirectionalFocus::install(pair.entry);
        f.push(pair.entry);
        QTRY_VERIFY_WITH_TIMEOUT(f.app().profileData().has_value() && f.settled(), 15000);
        QTRY_VERIFY(page->devicesRow()->isVisible());
        f.app().updateFocusEnter(FocusSelectType::ONLYENTER);
        QTRY_COMPARE(focusName(), QStringLiteral("watchRow"));
        for (int i = 0; i < downs; ++i)
            f.press(Qt::Key_Down);
        QTRY_COMPARE(focusName(), box);
        QCOMPARE(page->selectionKey(), key);
        QString why;
        QVERIFY2(FocusProbe::exactlyOneInView(f.window.get(), &why), qPrintable(why));

        f.press(Qt::Key_Left);
        QTRY_VERIFY(pair.menu->hasFocus());
        QVERIFY2(FocusProbe::exactlyOneInView(f.window.get(), &why), qPrintable(why));
        for (SettingRow *row : {page->watchRow(), page->devicesRow(), page->logoutRow()})
            QVERIFY2(!row->isSelected(), qPrintable(row->objectName()));
        QCOMPARE(page->selectionKey(), key);
        Screenshot::save(f.window.get(), QStringLiteral("settings_left_to_menu_") + box);

        // Back on the page, the row it left is framed again.
        page->findChild<QWidget *>(box)->setFocus(Qt::OtherFocusReason);
        QTRY_COMPARE(focusName(), box);
        QVERIFY2(FocusProbe::exactlyOneInView(f.window.get(), &why), qPrintable(why));
        QVERIFY(!pair.menu->hasFocus());
    }
};

TAVLION_TEST_MAIN(TestDevicesSettings)
#include "tst_devices_settings.moc"
