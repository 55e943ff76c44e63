#include "profile_fixture.h"
#include "test_main.h"
#include "paint_record.h"

#include "app/activation_keys.h"

#include "screens/setting/custom_switch.h"
#include "screens/setting/devices_list.h"
#include "screens/setting/setting_widget.h"
#include "utils/widgets/remote_focus_container.h"

#include <QLabel>
#include <QScrollArea>
#include <QRegularExpression>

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

// The settings page and the logged-in devices page against the fake API.
class TestDevicesSettings : public QObject
{
    Q_OBJECT

    paytest::ScreenFixture f;
    QJsonObject m_profile;
    bool m_refuseDelete = false;

    static QVariant stored(const char *key) { return paytest::ScreenFixture::prefs().getValue(QLatin1String(key)); }

    // The profile as the fake API holds it; a DELETE of a device drops it from there.
    void serveProfile(const QJsonObject &profile)
    {
        m_profile = profile;
        f.server.on("GET", kProfile, [this](const RecordedRequest &) { return data(m_profile); });
        m_refuseDelete = false;
        f.server.onPrefix("DELETE", QStringLiteral("/api/device-infos/"), [this](const RecordedRequest &r) {
            if (m_refuseDelete)
                return json({{"message", "no"}}, 500);
            const QString id = r.path.section(QLatin1Char('/'), -1);
            QJsonArray kept;
            for (const QJsonValue &d : m_profile.value("devicesList").toArray()) {
                if (QString::number(d.toObject().value("id").toInt()) != id)
                    kept.append(d);
            }
            m_profile.insert("devicesList", kept);
            return json({{"message", "The device has been logged out."}});
        });
    }

    SettingWidget *openSettings()
    {
        auto *page = f.push(new SettingWidget(*f.stores, false));
        [&] { QTRY_VERIFY_WITH_TIMEOUT(f.settled() && f.server.count("GET", kProfile) >= 1, 15000); }();
        return page;
    }

    DevicesList *openDevices()
    {
        f.app().getProfile(f.navigator);
        [&] { QTRY_VERIFY_WITH_TIMEOUT(f.app().profileData().has_value() && f.settled(), 15000); }();
        return f.push(new DevicesList(*f.stores));
    }

private Q_SLOTS:
    void init()
    {
        f.server.clearLog();
        serveProfile(memberProfile());
        f.server.on("POST", kLogout, json({{"message", "Logged out"}}));
        f.open();
    }

    void cleanup() { f.close(); }

    void kindTitleAndIcon_data()
    {
        QTest::addColumn<QString>("os");
        QTest::addColumn<QString>("title");
        QTest::addColumn<int>("icon");
        using I = DevicesList::DeviceIcon;
        QTest::newRow("android_tv") << "android_tv" << "Android tv" << int(I::Television);
        QTest::newRow("android") << "android" << "Android" << int(I::AndroidPhone);
        QTest::newRow("ios") << "ios" << "Ios" << int(I::IPhone);
        QTest::newRow("mac") << "mac" << "Mac" << int(I::MacLaptop);
        QTest::newRow("window") << "window" << "Window" << int(I::WindowsDesktop);
        QTest::newRow("empty") << "" << "" << int(I::WindowsDesktop);
        QTest::newRow("two kinds") << "android,ios" << "Android, Ios" << int(I::WindowsDesktop);
        QTest::newRow("two kinds with a blank") << "android, ios" << "Android,  ios" << int(I::WindowsDesktop);
        QTest::newRow("upper case kept") << "ANDROID_TV" << "ANDROID TV" << int(I::WindowsDesktop);
        QTest::newRow("empty parts") << ",mac," << ", Mac, " << int(I::WindowsDesktop);
    }
    void kindTitleAndIcon()
    {
        QFETCH(QString, os);
        QFETCH(QString, title);
        QFETCH(int, icon);
        QCOMPARE(DevicesList::formatText(os), title);
        QCOMPARE(int(DevicesList::getIcon(os)), icon);
    }

    void loginDates_data()
    {
        QTest::addColumn<QVariant>("lastLogin"); // invalid: absent
        QTest::addColumn<QString>("shown");
        QTest::newRow("date and time") << QVariant("2025-03-05 10:20:30") << "05-Mar-2025";
        QTest::newRow("ISO with zone") << QVariant("2024-11-05T08:00:00Z") << "05-Nov-2024";
        QTest::newRow("date only") << QVariant("2026-01-31") << "31-Jan-2026";
        QTest::newRow("absent") << QVariant() << "";
        QTest::newRow("not a date") << QVariant("last tuesday") << "last tuesday";
        QTest::newRow("impossible date") << QVariant("2025-02-30 10:00:00") << "2025-02-30 10:00:00";
        QTest::newRow("empty") << QVariant("") << "";
    }
    void loginDates()
    {
        QFETCH(QVariant, lastLogin);
        QFETCH(QString, shown);
        const std::optional<QString> value = lastLogin.isValid() ? std::optional<QString>(lastLogin.toString())
                                                                  : std::nullopt;
        QCOMPARE(DevicesList::loginDateText(value), shown);
    }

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

    void footer()
    {
        SettingWidget *page = openSettings();
        const auto text = [page](const char *name) { return page->findChild<QLabel *>(name)->text(); };
        QCOMPARE(text("footerName"), QStringLiteral("TL App for Window"));
        QCOMPARE(text("footerVersion"), QStringLiteral("App version (%1)").arg(BuildSettings::defaults().appVersion));
        QVERIFY(QRegularExpression(QStringLiteral("^\\d+\\.\\d+\\.\\d+$")).match(BuildSettings::defaults().appVersion).hasMatch());
        QCOMPARE(text("footerRights"), BuildSettings::current().rightsLine);
        QVERIFY(!BuildSettings::current().rightsLine.isEmpty());
        QCOMPARE(text("footerReserved"), QStringLiteral("All right reserved"));
        // The empty stop after the footer clears the highlight.
        page->findChild<QWidget *>("settingEndStop")->setFocus(Qt::OtherFocusReason);
        f.press(Qt::Key_Down);
        QCOMPARE(page->selectionKey(), QStringLiteral("nnn"));
        QVERIFY(!page->watchRow()->isSelected());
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

    void settingsLooks_data()
    {
        QTest::addColumn<QSize>("size");
        QTest::addColumn<bool>("besideMenu");
        for (const QSize &size : {QSize(900, 600), QSize(1280, 720)}) {
            QTest::addRow("%dx%d", size.width(), size.height()) << size << false;
            QTest::addRow("beside the side menu %dx%d", size.width(), size.height()) << size << true;
        }
    }

    // What a member sees on the settings page at two window widths w, alone and beside the side
    // menu, read from what it paints:
    // the page 0xFF37393F; the rows "Watch", "Login Devices" and "Logout" in boxes 0.8 w wide,
    // the highlighted one at full size and framed in the accent, the others at 0.9; the Watch
    // switch reading "On" in green while nothing is stored; the footer lines centred; no back
    // control.
    void settingsLooks()
    {
        QFETCH(QSize, size);
        QFETCH(bool, besideMenu);
        f.window->resize(size);
        SettingWidget *page = nullptr;
        if (besideMenu) {
            page = new SettingWidget(*f.stores, false);
            f.push(proftest::besideMenu(page).entry);
            QTRY_VERIFY_WITH_TIMEOUT(f.app().profileData().has_value() && f.settled(), 15000);
            f.app().updateFocusEnter(FocusSelectType::ONLYENTER); // Select on the side menu
        } else {
            page = openSettings();
        }
        QTRY_COMPARE(f.window->size(), size);
        QTRY_COMPARE(focusName(), QStringLiteral("watchRow"));
        QTRY_VERIFY(page->devicesRow()->isVisible());
        const qreal w = size.width();
        const qreal pw = page->width();
        QCOMPARE(pw < w, besideMenu);
        const QColor accent(0xFE, 0xF1, 0x02);

        const PaintRecord painted = PaintRecord::of(page);
        const bool background = painted.filledArea(QColor(0x37, 0x39, 0x3F)).contains(QRectF(1, 1, pw - 2, page->height() - 2));
        QVERIFY(background);
        QVERIFY(!page->findChild<QAbstractButton *>(QStringLiteral("backButton")));

        const struct { SettingRow *row; QString text; bool selected; } rows[] = {
            {page->watchRow(), QStringLiteral("Watch"), true},
            {page->devicesRow(), QStringLiteral("Login Devices"), false},
            {page->logoutRow(), QStringLiteral("Logout"), false},
        };
        for (const auto &[row, text, selected] : rows) {
            const PaintRecord r = PaintRecord::of(row);
            QVERIFY2(r.hasText(text), qPrintable(r.allTexts().join(QLatin1Char(','))));
            const QList<PaintedItem> boxes = r.filled(QColor(0x26, 0x27, 0x30));
            QVERIFY(!boxes.isEmpty());
            const qreal scale = selected ? 1.0 : 0.9;
            QVERIFY2(qAbs(boxes.first().rect.width() - w * 0.8 * scale) <= 2.5,
                     qPrintable(QStringLiteral("%1: %2").arg(text).arg(boxes.first().rect.width())));
            QCOMPARE(!r.outlined(accent).isEmpty(), selected);
        }
        const PaintRecord watchSwitch = PaintRecord::of(page->watchSwitch());
        QCOMPARE(watchSwitch.text(QStringLiteral("On")).colour.rgba(), QColor(0x4C, 0xAF, 0x50).rgba());

        for (const char *line : {"footerName", "footerVersion", "footerRights", "footerReserved"}) {
            auto *label = page->findChild<QLabel *>(QString::fromLatin1(line));
            QVERIFY2(label && label->isVisible(), line);
            const PaintedItem text = PaintRecord::of(label).text(label->text());
            QVERIFY2(!text.text.isEmpty(), line);
            const qreal centre = label->mapTo(page, text.rect.center().toPoint()).x();
            QVERIFY2(qAbs(centre - pw / 2) <= 3, qPrintable(QStringLiteral("%1 at %2").arg(QLatin1String(line)).arg(centre)));
        }
    }

    void devicesLooks_data()
    {
        QTest::addColumn<QSize>("size");
        QTest::newRow("900x600") << QSize(900, 600);
        QTest::newRow("1280x720") << QSize(1280, 720);
    }

    // What a member sees on the devices page at two window sizes w x h: the 0xFF37393F wave
    // meeting the sides at 0.8 h and reaching 0.9 h in the middle; the back button a circle of
    // the accent with a 0xFF1F2022 chevron at 1.2 while highlighted, of 0xFF262730 with a white
    // one at 0.9 otherwise; the devices picture and "Login Devices"; the list 0.8 w wide of white
    // cards, the highlighted one glowing in the accent, each with "Last login :" and a red
    // "Logout this device".
    void devicesLooks()
    {
        QFETCH(QSize, size);
        f.window->resize(size);
        DevicesList *page = openDevices();
        QTRY_COMPARE(page->size(), size);
        QTRY_COMPARE(focusName(), QStringLiteral("devicesBackButton"));
        const qreal w = size.width();
        const qreal h = size.height();
        const QColor accent(0xFE, 0xF1, 0x02);

        const PaintRecord painted = PaintRecord::of(page);
        const QList<PaintedItem> waves = painted.filled(QColor(0x37, 0x39, 0x3F));
        QVERIFY(!waves.isEmpty());
        QVERIFY2(nearRect(waves.first().rect, QRectF(0, 0, w, h * 0.9), 1), qPrintable(QString::number(waves.first().rect.bottom())));
        QVERIFY(painted.hasText(QStringLiteral("Login Devices")));
        QVERIFY(!painted.where([](const PaintedItem &i) { return i.kind == PaintedItem::Picture; }).isEmpty());

        const auto backLook = [page]() {
            const PaintRecord r = PaintRecord::of(page->backButton());
            const QList<PaintedItem> shapes = r.ofKind(PaintedItem::Shape);
            const QList<PaintedItem> texts = r.ofKind(PaintedItem::Text);
            return qMakePair(shapes.value(0), texts.value(0));
        };
        f.press(Qt::Key_Shift); // a key released on the button highlights it
        QTRY_COMPARE(page->selectionKey(), QStringLiteral("backbtn"));
        const auto [lit, litIcon] = backLook();
        QCOMPARE(lit.colour.rgba(), accent.rgba());
        QCOMPARE(litIcon.colour.rgba(), QColor(0x1F, 0x20, 0x22).rgba());
        f.press(Qt::Key_Down);
        QTRY_VERIFY(page->rowBox(0)->containsFocus());
        QTRY_COMPARE(page->selectionKey(), QStringLiteral("0"));
        const auto [plain, plainIcon] = backLook();
        QCOMPARE(plain.colour.rgba(), QColor(0x26, 0x27, 0x30).rgba());
        QCOMPARE(plainIcon.colour.rgba(), QColor(Qt::white).rgba());
        QVERIFY2(qAbs(lit.rect.width() / plain.rect.width() - 1.2 / 0.9) < 0.01, qPrintable(QString::number(lit.rect.width())));

        QCOMPARE(page->cards().size(), 3);
        auto *list = page->findChild<QScrollArea *>();
        QVERIFY(list);
        QCOMPARE(list->width(), qRound(w * 0.8));
        for (DeviceCard *card : page->cards()) {
            QVERIFY(list->isAncestorOf(card));
            const PaintRecord r = PaintRecord::of(card);
            QVERIFY(!r.filled(QColor(Qt::white)).isEmpty());
            QCOMPARE(card->isGlowing(), card->index() == 0);
            const bool glow = !r.where([&accent](const PaintedItem &i) {
                                    return i.outline.isValid() && i.outline.rgb() == accent.rgb();
                                }).isEmpty();
            QCOMPARE(glow, card->index() == 0);
            QVERIFY(r.hasText(QStringLiteral("Last login :")));
            const PaintedItem logout = r.text(QStringLiteral("Logout this device"));
            QVERIFY(!logout.text.isEmpty());
            QVERIFY2(logout.colour.red() > 180 && logout.colour.green() < 90 && logout.colour.blue() < 90,
                     qPrintable(logout.colour.name()));
        }
    }
};

TAVLION_TEST_MAIN(TestDevicesSettings)
#include "tst_devices_settings.moc"
