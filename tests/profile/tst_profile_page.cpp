#include "profile_fixture.h"
#include "test_main.h"
#include "paint_record.h"

#include "app/activation_keys.h"
#include "routes/app_router.h"
#include "screens/profile/profile_screen.h"
#include "screens/setting/custom_switch.h"
#include "screens/setting/ping_code.h"
#include "utils/widgets/directional_focus.h"
#include "utils/widgets/remote_focus_container.h"

#include <QHBoxLayout>
#include <QPushButton>

#include <QScrollArea>
#include <QScrollBar>

using namespace proftest;

// The profile page against the fake API: the rows and their fall-backs, the Adult switch with its
// age question and PIN screens, and how the page takes and moves the keyboard focus.
class TestProfilePage : public QObject
{
    Q_OBJECT

    paytest::ScreenFixture f;
    QPointer<ProfileScreen> m_page;
    // The application's Select / Enter binding, as the root installs it.
    ActivationKeyFilter m_activation;

    void openPage(bool waitForProfile = true)
    {
        m_page = f.push(new ProfileScreen(*f.stores));
        if (waitForProfile)
            QTRY_VERIFY_WITH_TIMEOUT(f.app().profileData().has_value(), 15000);
        QTRY_VERIFY_WITH_TIMEOUT(f.server.count("GET", kAdult) == 1 && f.settled(), 15000);
    }

    static bool storedLugi() { return paytest::ScreenFixture::prefs().getValue(QStringLiteral("lugi")).toBool(); }

    // Select on the Adult row, as the remote sends it.
    void selectAdultRow()
    {
        m_page->adultBox()->setFocus(Qt::OtherFocusReason);
        QTRY_VERIFY(m_page->adultBox()->hasFocus());
        f.press(Qt::Key_Select);
    }

    // The adult row activated with adult content off: the age question opens.
    void openWarning()
    {
        selectAdultRow();
        QTRY_COMPARE(f.topName(), QStringLiteral("warningDialog"));
        QCOMPARE(f.dialogTitle(), QStringLiteral("Warning"));
        QCOMPARE(f.dialogMessage(), QStringLiteral("Are you over 18 years old?"));
        QTRY_COMPARE(focusName(), QStringLiteral("yesButton"));
    }

private Q_SLOTS:
    void initTestCase() { qApp->installEventFilter(&m_activation); }
    void cleanupTestCase() { qApp->removeEventFilter(&m_activation); }

    void init()
    {
        f.server.clearLog();
        f.server.on("GET", kProfile, data(memberProfile()));
        f.server.on("GET", kAdult, adultStatus(1));
        useQuickPin();
        f.open();
    }

    void cleanup() { f.close(); }

    void rowsAndFallbacks_data()
    {
        QTest::addColumn<QJsonValue>("profile"); // undefined: the request fails
        QTest::addColumn<QString>("email");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("expiry");
        QTest::addColumn<QString>("premium");
        QTest::addColumn<bool>("green");
        QTest::addColumn<bool>("vip");

        const QString noPremium = QStringLiteral("Premium - 0 Day");
        QTest::newRow("no profile") << QJsonValue(QJsonValue::Undefined) << "Email" << "Username"
                                    << "Not premium user yet!" << noPremium << false << false;
        QTest::newRow("empty profile") << QJsonValue(QJsonObject()) << "Email" << "Username"
                                       << "Not premium user yet!" << noPremium << false << false;
        const auto with = [](const QJsonObject &extra) {
            QJsonObject p{{"email", "a@b.example"}, {"name", "Aung"}, {"premium_expired_at", "2027-01-02 03:04:05"}};
            for (auto it = extra.begin(); it != extra.end(); ++it)
                p.insert(it.key(), it.value());
            return QJsonValue(p);
        };
        QTest::newRow("is_vip 0") << with({{"is_vip", 0}}) << "a@b.example" << "Aung" << "2027-01-02 03:04:05"
                                  << noPremium << false << false;
        QTest::newRow("is_vip absent") << with({}) << "a@b.example" << "Aung" << "2027-01-02 03:04:05" << noPremium
                                       << false << false;
        QTest::newRow("is_vip 1") << with({{"is_vip", 1}}) << "a@b.example" << "Aung" << "2027-01-02 03:04:05"
                                  << noPremium << false << true;
        QTest::newRow("is_vip 2") << with({{"is_vip", 2}}) << "a@b.example" << "Aung" << "2027-01-02 03:04:05"
                                  << noPremium << false << true;
        QTest::newRow("is_vip 0.5") << with({{"is_vip", 0.5}}) << "a@b.example" << "Aung" << "2027-01-02 03:04:05"
                                    << noPremium << false << true;
        QTest::newRow("premium_life 1") << with({{"premium_life", 1}}) << "a@b.example" << "Aung"
                                        << "2027-01-02 03:04:05" << "Premium - 1 Days" << true << false;
        QTest::newRow("premium_life 0") << with({{"premium_life", 0}}) << "a@b.example" << "Aung"
                                        << "2027-01-02 03:04:05" << noPremium << false << false;
        QTest::newRow("premium_life -1") << with({{"premium_life", -1}}) << "a@b.example" << "Aung"
                                         << "2027-01-02 03:04:05" << noPremium << false << false;
        QTest::newRow("premium_life 45") << with({{"premium_life", 45}}) << "a@b.example" << "Aung"
                                         << "2027-01-02 03:04:05" << "Premium - 45 Days" << true << false;
    }
    void rowsAndFallbacks()
    {
        QFETCH(QJsonValue, profile);
        QFETCH(QString, email);
        QFETCH(QString, name);
        QFETCH(QString, expiry);
        QFETCH(QString, premium);
        QFETCH(bool, green);
        QFETCH(bool, vip);
        const bool fails = profile.isUndefined();
        f.server.on("GET", kProfile, fails ? json({{"message", "down"}}, 500) : data(profile));
        openPage(!fails);
        if (fails) {
            QTRY_COMPARE_WITH_TIMEOUT(f.dialogMessage(), QStringLiteral("Get profile error"), 15000);
            QCOMPARE(f.dialogTitle(), QStringLiteral("Error"));
        }
        QCOMPARE(m_page->field("emailField")->label(), email);
        QCOMPARE(m_page->field("nameField")->label(), name);
        QCOMPARE(m_page->field("expiryField")->label(), expiry);
        QCOMPARE(m_page->field("premiumField")->label(), premium);
        QCOMPARE(m_page->field("premiumField")->labelColor() == CustomSwitch::kGreen, green);
        QCOMPARE(m_page->vipBadge()->isVisible(), vip);
        if (!fails)
            QTRY_COMPARE(focusName(), QStringLiteral("paymentHistoryEntry"));
        Screenshot::save(f.window.get(), QStringLiteral("profile_%1").arg(QString::fromUtf8(QTest::currentDataTag())).replace(QLatin1Char(' '), QLatin1Char('_')));
    }

    void adultRowOnlyWithAdultMode_data()
    {
        QTest::addColumn<QJsonValue>("status");
        QTest::addColumn<bool>("shown");
        QTest::newRow("1") << QJsonValue(1) << true;
        QTest::newRow("0") << QJsonValue(0) << false;
        QTest::newRow("2") << QJsonValue(2) << false;
        QTest::newRow("text 1") << QJsonValue("1") << false;
        QTest::newRow("absent") << QJsonValue(QJsonValue::Undefined) << false;
    }
    void adultRowOnlyWithAdultMode()
    {
        QFETCH(QJsonValue, status);
        QFETCH(bool, shown);
        f.server.on("GET", kAdult, adultStatus(status));
        openPage();
        QCOMPARE(m_page->adultBox()->isVisible(), shown);
        if (shown) {
            QCOMPARE(m_page->adultSwitch()->label(), QStringLiteral("Off"));
            QCOMPARE(m_page->adultSwitch()->labelColor(), CustomSwitch::kRed);
        }
    }

    // With adult content on, the row turns it off at once, whichever way it is activated.
    void onToOffWithoutQuestion_data()
    {
        QTest::addColumn<QString>("how");
        QTest::newRow("Select") << "select";
        QTest::newRow("Enter") << "enter";
        QTest::newRow("click on the row") << "row";
        QTest::newRow("click on the switch") << "switch";
    }
    void onToOffWithoutQuestion()
    {
        QFETCH(QString, how);
        paytest::ScreenFixture::prefs().setValue(QStringLiteral("lugi"), true);
        openPage();
        QCOMPARE(m_page->adultSwitch()->label(), QStringLiteral("On"));
        if (how == "select" || how == "enter") {
            m_page->adultBox()->setFocus(Qt::OtherFocusReason);
            QTRY_VERIFY(m_page->adultBox()->hasFocus());
            f.press(how == "select" ? Qt::Key_Select : Qt::Key_Return);
        } else if (how == "row") {
            QTest::mouseClick(m_page->adultBox()->child(), Qt::LeftButton, {}, QPoint(20, 20));
        } else {
            QTest::mouseClick(m_page->adultSwitch(), Qt::LeftButton, {}, m_page->adultSwitch()->switchRect().center());
        }
        QCOMPARE(m_page->adultSwitch()->label(), QStringLiteral("Off"));
        QVERIFY(!storedLugi());
        QCOMPARE(f.topName(), QStringLiteral("ProfileScreen"));
    }

    void warningNoOrOutsideChangesNothing_data()
    {
        QTest::addColumn<QString>("how");
        QTest::newRow("No by Select") << "no";
        QTest::newRow("No by Enter") << "noEnter";
        QTest::newRow("click outside") << "outside";
        QTest::newRow("Escape") << "escape";
    }
    void warningNoOrOutsideChangesNothing()
    {
        QFETCH(QString, how);
        openPage();
        openWarning();
        if (how.startsWith("no")) {
            auto *no = f.top()->findChild<QWidget *>("noButton");
            no->setFocus(Qt::OtherFocusReason);
            f.press(how == "no" ? Qt::Key_Select : Qt::Key_Return);
        } else if (how == "outside") {
            QTest::mouseClick(f.top(), Qt::LeftButton, {}, QPoint(5, 5));
        } else {
            f.press(Qt::Key_Escape);
        }
        QTRY_COMPARE(f.topName(), QStringLiteral("ProfileScreen"));
        QVERIFY(!storedLugi());
        QCOMPARE(m_page->adultSwitch()->label(), QStringLiteral("Off"));
        QTRY_VERIFY(focused() && m_page->isAncestorOf(focused()));
    }

    void yesOpensPinScreen_data()
    {
        QTest::addColumn<QVariant>("kboard");
        QTest::addColumn<QString>("screen");
        QTest::newRow("kboard absent") << QVariant() << "PingCode";
        QTest::newRow("kboard true") << QVariant(true) << "PingCode";
        QTest::newRow("kboard false") << QVariant(false) << "TlKeyboardPin";
    }
    void yesOpensPinScreen()
    {
        QFETCH(QVariant, kboard);
        QFETCH(QString, screen);
        if (kboard.isValid())
            paytest::ScreenFixture::prefs().setValue(QStringLiteral("kboard"), kboard);
        openPage();
        openWarning();
        f.press(Qt::Key_Select); // on Yes
        QTRY_COMPARE(topPageName(f), screen);
        // On the screen, or on its keyboard sheet above it.
        QTRY_VERIFY(focused() && f.top()->isAncestorOf(focused()));
    }

    // The right PIN stores true; leaving by the header (Select or Enter) or Escape leaves it off.
    void pinOutcome_data()
    {
        QTest::addColumn<QString>("how");
        QTest::addColumn<bool>("on");
        QTest::newRow("right PIN") << "pin" << true;
        QTest::newRow("header by Select") << "headerSelect" << false;
        QTest::newRow("header by Enter") << "headerEnter" << false;
        QTest::newRow("Escape") << "escape" << false;
    }
    void pinOutcome()
    {
        QFETCH(QString, how);
        QFETCH(bool, on);
        openPage();
        openWarning();
        f.press(Qt::Key_Select);
        QTRY_COMPARE(topPageName(f), QStringLiteral("PingCode"));
        QTRY_COMPARE(focusName(), QStringLiteral("pinField"));
        if (how == "pin") {
            for (int key : {Qt::Key_1, Qt::Key_2, Qt::Key_3, Qt::Key_4})
                f.press(key);
        } else if (how == "escape") {
            f.press(Qt::Key_Escape);
        } else {
            f.navigator->topPage()->findChild<QWidget *>("pinHeader")->setFocus(Qt::OtherFocusReason);
            f.press(how == "headerSelect" ? Qt::Key_Select : Qt::Key_Enter);
        }
        QTRY_COMPARE_WITH_TIMEOUT(f.topName(), QStringLiteral("ProfileScreen"), 15000);
        QCOMPARE(storedLugi(), on);
        QCOMPARE(m_page->lugi(), on);
        QCOMPARE(m_page->adultSwitch()->label(), on ? QStringLiteral("On") : QStringLiteral("Off"));
        QTRY_VERIFY(focused() && m_page->isAncestorOf(focused()));
    }

    // Select (or Enter) on the side menu hands the focus to the payment-history entry.
    void handOverFromMenu_data()
    {
        QTest::addColumn<int>("enterType");
        QTest::addColumn<int>("focusType");
        QTest::newRow("Select on the menu") << int(FocusSelectType::ONLYENTER) << int(FocusSelectType::UI);
        QTest::newRow("Right on the menu") << int(FocusSelectType::SLIDER) << int(FocusSelectType::UI);
    }
    void handOverFromMenu()
    {
        QFETCH(int, enterType);
        QFETCH(int, focusType);
        auto *page = new ProfileScreen(*f.stores);
        m_page = page;
        MenuAndPage pair = besideMenu(page);
        f.push(pair.entry);
        QTRY_VERIFY(pair.menu->hasFocus());
        QTRY_VERIFY_WITH_TIMEOUT(f.settled() && f.app().profileData().has_value(), 15000);
        // The page does not take the focus from the menu by itself.
        QTest::qWait(50);
        QVERIFY(pair.menu->hasFocus());
        f.app().updateFocusEnter(FocusSelectType(enterType));
        f.app().updateFocus(FocusSelectType(focusType));
        QTRY_COMPARE(focusName(), QStringLiteral("paymentHistoryEntry"));
        QTRY_COMPARE(int(f.app().focusType()), int(FocusSelectType::IDLE));
        if (enterType == int(FocusSelectType::ONLYENTER))
            QTRY_COMPARE(int(f.app().focusEnterType()), int(FocusSelectType::IDLE));
        QCOMPARE(m_page->selectionKey(), QStringLiteral("payment"));
    }

    // The selected row is drawn selected only while the page holds the focus: with the focus
    // back on the side menu the menu is the one highlight; coming back shows the same row.
    void selectedRowOnlyWhileThePageHasTheFocus()
    {
        auto *page = new ProfileScreen(*f.stores);
        m_page = page;
        MenuAndPage pair = besideMenu(page);
        f.push(pair.entry);
        QTRY_VERIFY_WITH_TIMEOUT(f.settled() && f.app().profileData().has_value(), 15000);
        f.app().updateFocusEnter(FocusSelectType::ONLYENTER);
        QTRY_COMPARE(focusName(), QStringLiteral("paymentHistoryEntry"));
        auto *payment = static_cast<ProfileField *>(m_page->paymentEntry());
        QTRY_VERIFY(payment->isFramed());
        pair.menu->setFocus(Qt::OtherFocusReason);
        QTRY_VERIFY(pair.menu->hasFocus());
        QTRY_VERIFY(!payment->isFramed());
        QCOMPARE(m_page->selectionKey(), QStringLiteral("payment"));
        payment->setFocus(Qt::OtherFocusReason);
        QTRY_VERIFY(payment->isFramed());
    }

    void paymentAndPasswordKeys_data()
    {
        QTest::addColumn<int>("activation");
        QTest::newRow("Select") << int(Qt::Key_Select);
        QTest::newRow("Return") << int(Qt::Key_Return);
        QTest::newRow("keypad Enter") << int(Qt::Key_Enter);
    }
    void paymentAndPasswordKeys()
    {
        QFETCH(int, activation);
        f.window->resize(900, 420); // room for less than the whole column, so it scrolls
        openPage();
        QTRY_COMPARE(focusName(), QStringLiteral("paymentHistoryEntry"));
        QScrollBar *bar = m_page->scrollArea()->verticalScrollBar();
        QTRY_VERIFY(bar->maximum() > 0);
        bar->setValue(bar->maximum());
        f.press(Qt::Key_Up);
        QTRY_COMPARE(bar->value(), 0);
        QCOMPARE(focusName(), QStringLiteral("paymentHistoryEntry"));
        f.press(Qt::Key_Down);
        QCOMPARE(focusName(), QStringLiteral("changePasswordButton"));
        QTRY_COMPARE(bar->value(), bar->maximum());
        QCOMPARE(m_page->selectionKey(), QStringLiteral("changePwd"));
        f.press(activation);
        QTRY_COMPARE(f.topName(), QStringLiteral("ChangePassword"));
        QTRY_VERIFY(focused() && f.top()->isAncestorOf(focused()));
        f.press(Qt::Key_Escape);
        QTRY_COMPARE(f.topName(), QStringLiteral("ProfileScreen"));

        // Activation on the payment-history entry opens the history.
        m_page->paymentEntry()->setFocus(Qt::OtherFocusReason);
        QTRY_VERIFY(m_page->paymentEntry()->hasFocus());
        f.press(activation);
        QTRY_COMPARE(f.topName(), QStringLiteral("PaymentHistory"));
    }

    // Up from the password button reaches the entry, Down the Adult row; Left at the page's edge
    // leaves the page for the scope around it.
    void passwordArrows()
    {
        openPage();
        m_page->passwordButton()->setFocus(Qt::OtherFocusReason);
        QTRY_VERIFY(m_page->passwordButton()->hasFocus());
        f.press(Qt::Key_Down);
        QTRY_COMPARE(focusName(), QStringLiteral("adultBox"));
        QCOMPARE(m_page->selectionKey(), QStringLiteral("lugyi"));
        f.press(Qt::Key_Up);
        QTRY_COMPARE(focusName(), QStringLiteral("changePasswordButton"));
        f.press(Qt::Key_Up);
        QTRY_COMPARE(focusName(), QStringLiteral("paymentHistoryEntry"));
        m_page->passwordButton()->setFocus(Qt::OtherFocusReason);
        QTRY_VERIFY(m_page->passwordButton()->hasFocus());
    }

    // On the dashboard the page sits beside the side menu inside the dashboard's own arrow scope:
    // the arrow toward the menu, at the page's edge, gives the menu the focus (the page's scope
    // passes the key it cannot use outward), and Right comes back into the page.
    void leftAtTheEdgeReachesTheMenuBeside()
    {
        auto *frame = new QWidget;
        frame->setObjectName(QStringLiteral("Frame"));
        auto *row = new QHBoxLayout(frame);
        auto *menu = new QPushButton(QStringLiteral("Menu"), frame);
        menu->setObjectName(QStringLiteral("menuStandIn"));
        menu->setFixedWidth(120);
        row->addWidget(menu);
        m_page = new ProfileScreen(*f.stores, frame);
        row->addWidget(m_page, 1);
        DirectionalFocus::install(frame);
        f.push(frame);
        QTRY_VERIFY_WITH_TIMEOUT(f.app().profileData().has_value(), 15000);
        QTRY_VERIFY_WITH_TIMEOUT(f.server.count("GET", kAdult) == 1 && f.settled(), 15000);

        m_page->passwordButton()->setFocus(Qt::OtherFocusReason);
        QTRY_VERIFY(m_page->passwordButton()->hasFocus());
        for (int i = 0; i < 6 && focused() != menu; ++i) {
            QVERIFY2(focused() && m_page->isAncestorOf(focused()), qPrintable(focusName()));
            f.press(Qt::Key_Left);
        }
        QTRY_COMPARE(focused(), static_cast<QWidget *>(menu));
        f.press(Qt::Key_Right);
        QTRY_VERIFY(focused() && m_page->isAncestorOf(focused()));
    }

    // The Adult row is drawn at its full size while selected and at 0.9 otherwise: its frame,
    // label and switch shrink together about the row's centre.
    void adultRowScale_data()
    {
        QTest::addColumn<QString>("from");  // where the focus comes from
        QTest::addColumn<int>("key");
        QTest::addColumn<bool>("selected");
        QTest::addColumn<QString>("focus"); // where it is afterwards
        QTest::newRow("Down from the password button") << "changePasswordButton" << int(Qt::Key_Down) << true << "adultBox";
        QTest::newRow("Up from the row") << "adultBox" << int(Qt::Key_Up) << false << "changePasswordButton";
    }
    void adultRowScale()
    {
        QFETCH(QString, from);
        QFETCH(int, key);
        QFETCH(bool, selected);
        QFETCH(QString, focus);
        openPage();
        QWidget *row = m_page->findChild<QWidget *>(QStringLiteral("adultRow"));
        QVERIFY(row && row->isVisible());
        // The page opens with the row unselected.
        QCOMPARE(row->property("drawScale").toReal(), 0.9);
        const int plainSwitch = m_page->adultSwitch()->switchRect().width();
        QWidget *start = from == QLatin1String("adultBox") ? static_cast<QWidget *>(m_page->adultBox())
                                                           : m_page->passwordButton();
        if (from == QLatin1String("adultBox")) {
            m_page->passwordButton()->setFocus(Qt::OtherFocusReason);
            f.press(Qt::Key_Down);
        }
        start->setFocus(Qt::OtherFocusReason);
        QTRY_VERIFY(start->hasFocus());
        f.press(key);
        QTRY_COMPARE(focusName(), focus);
        QCOMPARE(m_page->selectionKey() == QLatin1String("lugyi"), selected);

        const qreal scale = selected ? 1.0 : 0.9;
        QCOMPARE(row->property("drawScale").toReal(), scale);
        const QRectF frame = row->property("frameRect").toRectF();
        const QRectF full = QRectF(row->rect()).adjusted(1, 1, -1, -1);
        QCOMPARE(qRound(frame.width()), qRound(full.width() * scale));
        QCOMPARE(qRound(frame.height()), qRound(full.height() * scale));
        QCOMPARE(frame.center(), full.center());
        // The switch and the label are drawn inside the frame, at its scale.
        QCOMPARE(m_page->adultSwitch()->scale(), scale);
        QCOMPARE(m_page->adultSwitch()->switchRect().width(), qRound(plainSwitch / 0.9 * scale));
        const QRect switchBox(m_page->adultSwitch()->mapTo(row, QPoint(0, 0)), m_page->adultSwitch()->size());
        QVERIFY(frame.contains(QRectF(switchBox)));
        auto *label = row->findChild<QWidget *>(QStringLiteral("adultLabel"));
        QCOMPARE(label->font().pixelSize(), qRound(17 * scale));
        if (selected)
            Screenshot::save(f.window.get(), QStringLiteral("profile_adult_row_selected"));
    }

    // An answer that withholds adult content while it is on switches it off and stores that.
    void adultModeWithdrawn_data()
    {
        QTest::addColumn<QJsonValue>("status");
        QTest::addColumn<bool>("staysOn");
        QTest::newRow("granted") << QJsonValue(1) << true;
        QTest::newRow("0") << QJsonValue(0) << false;
        QTest::newRow("absent") << QJsonValue(QJsonValue::Undefined) << false;
    }
    void adultModeWithdrawn()
    {
        QFETCH(QJsonValue, status);
        QFETCH(bool, staysOn);
        paytest::ScreenFixture::prefs().setValue(QStringLiteral("lugi"), true);
        f.server.on("GET", kAdult, adultStatus(status));
        openPage();
        QTRY_COMPARE(storedLugi(), staysOn);
        QCOMPARE(m_page->lugi(), staysOn);
        QCOMPARE(m_page->adultBox()->isVisible(), staysOn);
    }

    // A failed adult-mode request is no answer: adult content stays as it was.
    // A load that fails at once (no server key yet) reports above the page it was asked for,
    // with the dialog's button focused, whichever of the two pages asked.
    void failureAtOnceReportsAboveThePage_data()
    {
        QTest::addColumn<QString>("route");
        QTest::addColumn<QString>("page");
        QTest::newRow("profile") << "/profile" << "ProfileScreen";
        QTest::newRow("settings") << "/setting" << "SettingWidget";
    }

    void failureAtOnceReportsAboveThePage()
    {
        QFETCH(QString, route);
        QFETCH(QString, page);
        paytest::ScreenFixture::prefs().remove(QStringLiteral("tlLoginCred"));
        AppRouter::navigateTo(f.navigator, route);
        QTRY_COMPARE(f.dialogMessage(), QStringLiteral("Get profile error"));
        const QList<QWidget *> entries = f.navigator->entries();
        QVERIFY(entries.size() >= 2);
        QCOMPARE(entries.at(entries.size() - 2)->objectName(), page);
        QTRY_COMPARE(f.top()->window()->focusWidget(), f.top()->findChild<QWidget *>(QStringLiteral("okButton")));
        f.waitForRequests = false;
    }

    void adultModeRequestFails()
    {
        paytest::ScreenFixture::prefs().setValue(QStringLiteral("lugi"), true);
        f.server.on("GET", kAdult, json({{"message", "down"}}, 500));
        openPage();
        QVERIFY(storedLugi());
        QVERIFY(!m_page->adultBox()->isVisible());
    }

    void looks_data()
    {
        QTest::addColumn<QSize>("size");
        QTest::addColumn<bool>("besideMenu");
        for (const QSize &size : {QSize(900, 600), QSize(1280, 720)}) {
            QTest::addRow("%dx%d", size.width(), size.height()) << size << false;
            QTest::addRow("beside the side menu %dx%d", size.width(), size.height()) << size << true;
        }
    }

    // What a member sees at two window sizes w x h, alone and beside the side menu, read from what
    // the page paints: the page 0xFF262730 under the 0xFF37393F wave that meets the sides at 0.9 h and reaches down to
    // 0.95 h in the middle; the read-only rows inset by 0.2 w on each side; "VIP" in black on the
    // accent; "Payment history" in the accent, underlined, framed in the accent while selected;
    // the password button framed in the accent with white text and 1.2 / 0.9 times as large
    // while selected, faded otherwise; the Adult row 0.45 w wide, framed in the accent while
    // selected, its switch reading "Off" in red.
    void looks()
    {
        QFETCH(QSize, size);
        QFETCH(bool, besideMenu);
        f.window->resize(size);
        if (besideMenu) {
            m_page = new ProfileScreen(*f.stores);
            f.push(proftest::besideMenu(m_page).entry);
            QTRY_VERIFY_WITH_TIMEOUT(f.app().profileData().has_value(), 15000);
            QTRY_VERIFY_WITH_TIMEOUT(f.server.count("GET", kAdult) == 1 && f.settled(), 15000);
            f.app().updateFocusEnter(FocusSelectType::ONLYENTER); // Select on the side menu
        } else {
            openPage();
        }
        QTRY_COMPARE(f.window->size(), size);
        QTRY_COMPARE(focusName(), QStringLiteral("paymentHistoryEntry"));
        const qreal w = size.width();
        const qreal pw = m_page->width();
        const qreal h = m_page->height();
        QCOMPARE(pw < w, besideMenu);
        const QColor accent(0xFE, 0xF1, 0x02);

        PaintRecord page = PaintRecord::of(m_page);
        const bool background = page.filledArea(QColor(0x26, 0x27, 0x30)).contains(QRectF(1, 1, pw - 2, h - 2));
        QVERIFY(background);
        const QList<PaintedItem> waves = page.filled(QColor(0x37, 0x39, 0x3F));
        QVERIFY(!waves.isEmpty());
        QVERIFY2(nearRect(waves.first().rect, QRectF(0, 0, pw, h * 0.95), 1),
                 qPrintable(QStringLiteral("%1 %2").arg(waves.first().rect.width()).arg(waves.first().rect.bottom())));

        for (const char *name : {"emailField", "nameField", "expiryField", "premiumField", "paymentHistoryEntry"}) {
            ProfileField *row = m_page->field(QString::fromLatin1(name));
            // 0.2 w in from each side of the page, in the middle of what the scroll view shows
            // (its thin bar aside).
            QVERIFY2(qAbs(row->width() - (pw - w * 0.4)) <= 1, qPrintable(QStringLiteral("%1 %2 wide").arg(QLatin1String(name)).arg(row->width())));
            const int shown = m_page->scrollArea()->viewport()->width();
            QVERIFY(shown >= pw - 6);
            const int left = row->mapTo(m_page->scrollArea()->viewport(), QPoint(0, 0)).x();
            QVERIFY2(qAbs(left - (shown - row->width()) / 2.0) <= 1, qPrintable(QStringLiteral("%1 at %2").arg(QLatin1String(name)).arg(left)));
        }

        const PaintRecord vip = PaintRecord::of(m_page->vipBadge());
        QCOMPARE(vip.text(QStringLiteral("VIP")).colour.rgba(), QColor(Qt::black).rgba());
        QVERIFY(!vip.filled(accent).isEmpty());

        const PaintRecord payment = PaintRecord::of(m_page->paymentEntry());
        const PaintedItem link = payment.text(QStringLiteral("Payment history"));
        QCOMPARE(link.colour.rgba(), accent.rgba());
        QVERIFY(link.font.underline());
        QCOMPARE(m_page->selectionKey(), QStringLiteral("payment"));
        QVERIFY(!payment.outlined(accent).isEmpty());

        const auto passwordBox = [this](const QColor &ink) {
            const PaintRecord painted = PaintRecord::of(m_page->passwordButton());
            const QList<PaintedItem> frames = painted.outlined(ink);
            const PaintedItem text = painted.text(QStringLiteral("Change Password"));
            return qMakePair(frames.isEmpty() ? QRectF() : frames.first().rect, text.colour);
        };
        const QColor faded(255, 255, 255, 150);
        const auto [plainBox, plainInk] = passwordBox(faded);
        QVERIFY(plainBox.isValid());
        QCOMPARE(plainInk.rgba(), faded.rgba());

        f.press(Qt::Key_Down);
        QTRY_COMPARE(focusName(), QStringLiteral("changePasswordButton"));
        QTRY_COMPARE(m_page->selectionKey(), QStringLiteral("changePwd"));
        QVERIFY(PaintRecord::of(m_page->paymentEntry()).outlined(accent).isEmpty());
        const auto [selectedBox, selectedInk] = passwordBox(accent);
        QVERIFY(selectedBox.isValid());
        QCOMPARE(selectedInk.rgba(), QColor(Qt::white).rgba());
        QVERIFY(qAbs(selectedBox.width() / plainBox.width() - 1.2 / 0.9) < 0.01);
        QVERIFY(qAbs(selectedBox.height() / plainBox.height() - 1.2 / 0.9) < 0.01);
        QCOMPARE(selectedBox.center(), plainBox.center());

        QWidget *adult = m_page->adultBox();
        QTRY_VERIFY(adult->isVisible());
        QVERIFY(qAbs(adult->width() - w * 0.45) <= 1);
        QVERIFY(PaintRecord::of(adult).outlined(accent).isEmpty());
        const PaintRecord off = PaintRecord::of(m_page->adultSwitch());
        QCOMPARE(off.text(QStringLiteral("Off")).colour.rgba(), QColor(0xF4, 0x43, 0x36).rgba());
        QVERIFY(PaintRecord::of(m_page).hasText(QStringLiteral("Adult")));
        f.press(Qt::Key_Down);
        QTRY_COMPARE(m_page->selectionKey(), QStringLiteral("lugyi"));
        QVERIFY(!PaintRecord::of(adult).outlined(accent).isEmpty());
    }
};

TAVLION_TEST_MAIN(TestProfilePage)
#include "tst_profile_page.moc"
