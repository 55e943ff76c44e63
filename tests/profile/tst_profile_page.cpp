#include "profile_page_fixture.h"
#include "test_main.h"

#include "routes/app_router.h"
#include "screens/setting/ping_code.h"
#include "utils/widgets/directional_focus.h"

#include <QHBoxLayout>
#include <QPushButton>

#include <QScrollArea>
#include <QScrollBar>

using namespace proftest;

// What the profile page's keys and answers do: the Adult switch with its age question and PIN
// screens, adult mode withdrawn or not answered, a failed load, and how the page takes and moves
// the keyboard focus. What it shows is in tst_profile_page_looks.cpp.
class TestProfilePage : public QObject, protected ProfilePageFixture
{
    Q_OBJECT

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
    void initTestCase() { bindActivation(); }
    void cleanupTestCase() { unbindActivation(); }
    void init() { openWindow(); }
    void cleanup() { closeWindow(); }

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

    // A failed adult-mode request is no answer: adult content stays as it was.
    void adultModeRequestFails()
    {
        paytest::ScreenFixture::prefs().setValue(QStringLiteral("lugi"), true);
        f.server.on("GET", kAdult, json({{"message", "down"}}, 500));
        openPage();
        QVERIFY(storedLugi());
        QVERIFY(!m_page->adultBox()->isVisible());
    }
};

TAVLION_TEST_MAIN(TestProfilePage)
#include "tst_profile_page.moc"
