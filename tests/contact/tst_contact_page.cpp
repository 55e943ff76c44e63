/*
 * Runs the contact page against a scripted fake server through the payment screen fixture. init
 * scripts the contact-info answer and opens the fixture window, each test pushes a ContactUs page
 * and drives it with clicks and key presses, and cleanup closes the fixture. Opened links are read
 * from f.opened, or counted by an opener set through Browser::setOpener. A failed opening is read
 * off the Toast notice. Rows are looked up by key names such as web, viber and ticktok. For every
 * row but web the focus sits on the row's parent widget, which focusTarget returns.
 */
#include "../payment/payment_screen_fixture.h"
#include "test_main.h"
#include "paint_record.h"

#include "provider/contact_us_provider.h"
#include "screens/contact/contact_addresses.h"
#include "screens/contact/contact_us.h"
#include "utils/widgets/remote_focus_container.h"
#include "utils/widgets/toast.h"

#include <QProcess>

using paytest::data;

namespace {

// Path of the contact-info request that every test scripts and counts.
const QString kContact = QStringLiteral("/api/contact-info");

} // namespace

// The contact page against the fake API: what each row shows and opens, by a tap and by the
// keys, which addresses are refused, and how the page takes the focus.
class TestContactPage : public QObject
{
    Q_OBJECT

    paytest::ScreenFixture f;
    // A QPointer, so tests can wait for it to turn null after the page is popped and destroyed.
    QPointer<ContactUs> m_page;

    QJsonObject contactData() const
    {
        // Default server answer with every row filled. The website points at the fake server's own
        // origin. Tests insert single members into a copy to try refused values.
        return {{"website", f.origin() + "/site/from-server"},
                {"viber", "+959400000123"},
                {"telegram", "@tavlion_support"},
                {"facebook_page", "https://facebook.example/tavlion"},
                {"facebook_group", "https://facebook.example/groups/tavlion"},
                {"email", "support@tavlion.example"},
                {"tiktok", "https://tiktok.example/@tavlion"},
                {"working_hours", "Every day"}};
    }

    void openPage(bool waitForData = true)
    {
        // With waitForData false, which tests use when the answer is withheld, empty or failed,
        // this returns without waiting for rows or focus.
        m_page = f.push(new ContactUs(*f.stores));
        if (waitForData) {
            QTRY_VERIFY_WITH_TIMEOUT(m_page->row("web")->isVisible(), 15000);
            // The web-site row takes the focus a turn of the event loop after the rows show;
            // a click before that would see its selection moved back to the web site.
            QTRY_VERIFY(m_page->row("web")->hasFocus());
        }
    }

    QWidget *focusTarget(const QString &key) const
    {
        // The web row holds the focus itself, while every other row's focus is held by its parent
        // widget, so focus checks and setFocus go through here.
        ContactRow *row = m_page->row(key);
        return key == QLatin1String("web") ? static_cast<QWidget *>(row) : row->parentWidget();
    }

private Q_SLOTS:
    void init()
    {
        // Each test starts with an empty request log and the full contact answer. Tests needing
        // another answer script it before opening the page.
        f.server.clearLog();
        f.server.on("GET", kContact, data(contactData()));
        f.open();
    }

    void cleanup() { f.close(); }

    void spinnerWhileEmpty_data()
    {
        QTest::addColumn<QString>("answer");
        QTest::newRow("no answer yet") << "withhold";
        QTest::newRow("empty data") << "empty";
        QTest::newRow("failed") << "failed";
    }
    // In all three cases (no answer, empty data or a 500 error) the page keeps its spinner and
    // hides the rows.
    void spinnerWhileEmpty()
    {
        QFETCH(QString, answer);
        // Starts as empty data. withhold keeps it from ever being sent, and failed replaces it
        // with a 500 carrying a message.
        ScriptedAnswer a = data(QJsonObject());
        if (answer == "withhold")
            a.withhold = true;
        if (answer == "failed")
            a = paytest::json({{"message", "Server error"}}, 500);
        f.server.on("GET", kContact, a);
        openPage(false);
        QTRY_COMPARE_WITH_TIMEOUT(f.server.count("GET", kContact), 1, 15000);
        // Settling is waited on only when an answer is sent, since a withheld one never arrives.
        if (answer != "withhold")
            QTRY_VERIFY_WITH_TIMEOUT(f.settled(), 15000);
        auto *spinner = m_page->findChild<QWidget *>("contactSpinner");
        QVERIFY(spinner->isVisible());
        QVERIFY(!m_page->row("web")->isVisible());
        // The page holds the focus itself meanwhile.
        QTRY_VERIFY(m_page->hasFocus());
        // A withheld answer never comes: the request goes with the stores.
        f.waitForRequests = answer != "withhold";
    }

    // Every row: its text, what a tap opens and what Select opens; Enter does as Select does.
    void rows_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("tapOpens");
        QTest::addColumn<QString>("selectOpens");
        // A tap on the web row opens the server's address while Select opens the site path;
        // telegram opens the channel path either way.
        const QString site = f.origin() + "/site";
        const QString channel = f.origin() + "/channel";
        QTest::newRow("web site") << "web" << f.origin() + "/site/from-server" << f.origin() + "/site/from-server" << site;
        QTest::newRow("viber") << "viber" << "+959400000123" << "viber://add?number=+959400000123"
                               << "viber://add?number=+959400000123";
        QTest::newRow("telegram") << "telegram" << "@tavlion_support" << channel << channel;
        // Both Facebook rows show fixed labels, not the server's addresses.
        QTest::newRow("facebook page") << "facebookPage" << "TL App Page" << "https://facebook.example/tavlion"
                                       << "https://facebook.example/tavlion";
        QTest::newRow("facebook group") << "fbgroup" << "TL App User Group" << "https://facebook.example/groups/tavlion"
                                        << "https://facebook.example/groups/tavlion";
        // The e-mail row opens nothing, so its expected addresses are empty.
        QTest::newRow("e-mail") << "email" << "support@tavlion.example" << "" << "";
        QTest::newRow("tiktok") << "ticktok" << "https://tiktok.example/@tavlion" << "https://tiktok.example/@tavlion"
                                << "https://tiktok.example/@tavlion";
    }
    void rows()
    {
        QFETCH(QString, key);
        QFETCH(QString, text);
        QFETCH(QString, tapOpens);
        QFETCH(QString, selectOpens);
        // Maps an empty expected address to an empty list of opened links.
        const auto expected = [](const QString &address) { return address.isEmpty() ? QStringList() : QStringList{address}; };
        openPage();
        ContactRow *row = m_page->row(key);
        QCOMPARE(row->text(), text);

        // A tap selects the row, draws it at 1.1 and opens the tap address.
        QTest::mouseClick(row, Qt::LeftButton);
        QCOMPARE(m_page->selectionKey(), key);
        QVERIFY(row->isSelected());
        QCOMPARE(row->scale(), 1.1);
        QCOMPARE(f.opened, expected(tapOpens));

        // Each activation key is tried with the row's focus target focused and f.opened cleared,
        // so each must open exactly the Select address once and keep the selection.
        for (int activation : {int(Qt::Key_Select), int(Qt::Key_Return), int(Qt::Key_Enter)}) {
            f.opened.clear();
            focusTarget(key)->setFocus(Qt::OtherFocusReason);
            QTRY_VERIFY(focusTarget(key)->hasFocus());
            f.press(activation);
            QCOMPARE(f.opened, expected(selectOpens));
            QCOMPARE(m_page->selectionKey(), key);
        }
        // Unselected rows are drawn at 0.9; web and email are the two checked, skipping the row
        // under test.
        for (const QString &other : {QStringLiteral("web"), QStringLiteral("email")}) {
            if (other != key)
                QCOMPARE(m_page->row(other)->scale(), 0.9);
        }
    }

    // Server addresses that are not absolute http or https, and messenger numbers that are not
    // 6 to 15 digits, open nothing.
    void refusedAddresses_data()
    {
        QTest::addColumn<QString>("member");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("key");
        QTest::newRow("javascript web site") << "website" << "javascript:alert(1)" << "web";
        QTest::newRow("file page") << "facebook_page" << "file:///etc/passwd" << "facebookPage";
        QTest::newRow("relative group") << "facebook_group" << "/groups/tavlion" << "fbgroup";
        QTest::newRow("tiktok without scheme") << "tiktok" << "tiktok.example/@tavlion" << "ticktok";
        QTest::newRow("number with letters") << "viber" << "+95abc400123" << "viber";
        QTest::newRow("number with a query") << "viber" << "959400000123&text=hi" << "viber";
        // Five digits, one under the six allowed.
        QTest::newRow("number too short") << "viber" << "+12345" << "viber";
        // Sixteen digits, one over the fifteen allowed.
        QTest::newRow("number too long") << "viber" << "9594000001234567" << "viber";
        QTest::newRow("number with blanks") << "viber" << "+95 9400 000123" << "viber";
        QTest::newRow("two plus signs") << "viber" << "++959400000123" << "viber";
    }
    void refusedAddresses()
    {
        QFETCH(QString, member);
        QFETCH(QString, value);
        QFETCH(QString, key);
        QJsonObject d = contactData();
        d.insert(member, value);
        f.server.on("GET", kContact, data(d));
        openPage();
        QTest::mouseClick(m_page->row(key), Qt::LeftButton);
        // The web row is checked by tap only; the others are also checked by Select on their focus
        // target.
        if (key != QLatin1String("web")) {
            focusTarget(key)->setFocus(Qt::OtherFocusReason);
            f.press(Qt::Key_Select);
        }
        QCOMPARE(f.opened, QStringList());
    }

    // A link that does not open, refused by the client or by the system, says so on screen;
    // the row keeps the focus. One that opens says nothing, and the e-mail row opens nothing.
    void unopenedLinkSaysSo_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("how");       // "keys": Down to the row and Return; "tap"
        QTest::addColumn<bool>("systemOpens");  // what the system answers when asked
        QTest::addColumn<QString>("badMember"); // a server value that is refused before asking
        QTest::addColumn<bool>("says");
        QTest::newRow("telegram by the keys, no program") << "telegram" << "keys" << false << "" << true;
        QTest::newRow("web site by the keys, no program") << "web" << "keys" << false << "" << true;
        QTest::newRow("messenger by the keys, no program") << "viber" << "keys" << false << "" << true;
        QTest::newRow("facebook page tapped, no program") << "facebookPage" << "tap" << false << "" << true;
        QTest::newRow("tiktok refused address") << "ticktok" << "keys" << true << "tiktok.example/@tavlion" << true;
        QTest::newRow("messenger refused number") << "viber" << "tap" << true << "+12345" << true;
        QTest::newRow("telegram opened") << "telegram" << "keys" << true << "" << false;
        QTest::newRow("e-mail opens nothing") << "email" << "keys" << false << "" << false;
    }
    void unopenedLinkSaysSo()
    {
        QFETCH(QString, key);
        QFETCH(QString, how);
        QFETCH(bool, systemOpens);
        QFETCH(QString, badMember);
        QFETCH(bool, says);
        if (!badMember.isEmpty()) {
            QJsonObject d = contactData();
            // For the refused-address rows the bad value goes into viber for the viber key and
            // into tiktok otherwise, the only two keys those rows use.
            d.insert(key == QLatin1String("viber") ? "viber" : "tiktok", badMember);
            f.server.on("GET", kContact, data(d));
        }
        int asked = 0;
        // Replaces the opener so each request is counted and answered with systemOpens.
        Browser::setOpener([&asked, systemOpens](const QUrl &) {
            ++asked;
            return systemOpens;
        });
        openPage();
        // Removes any notice left from earlier, so Toast::current() reflects this test only.
        Toast::cancel();
        if (how == QLatin1String("tap")) {
            QTest::mouseClick(m_page->row(key), Qt::LeftButton);
        } else {
            // Row order from the top. Down is pressed once for each row above the target, starting
            // from web, which holds the focus.
            const QStringList order{"web", "viber", "telegram", "facebookPage", "fbgroup", "email", "ticktok"};
            for (int i = 0; i < order.indexOf(key); ++i)
                f.press(Qt::Key_Down);
            QTRY_VERIFY(focusTarget(key)->hasFocus());
            f.press(Qt::Key_Return);
        }
        // Only a valid address on a row other than e-mail reaches the opener, and only once; a
        // refused address stops before it.
        QCOMPARE(asked, badMember.isEmpty() && key != QLatin1String("email") ? 1 : 0);
        if (says) {
            QTRY_VERIFY(Toast::current() && Toast::current()->isVisible());
            QCOMPARE(Toast::current()->text(), QStringLiteral("This link could not be opened."));
            // The notice belongs to the fixture window, not to the page.
            QCOMPARE(Toast::current()->window(), f.window.get());
            // It covers none of the rows.
            const QRect notice = Toast::current()->geometry();
            // The notice must overlap none of the seven rows' focus targets, compared in window
            // coordinates.
            for (const QString &other : {"web", "viber", "telegram", "facebookPage", "fbgroup", "email", "ticktok"}) {
                const QWidget *target = focusTarget(other);
                QVERIFY2(!QRect(target->mapTo(f.window.get(), QPoint(0, 0)), target->size()).intersects(notice),
                         qPrintable(other));
            }
            Screenshot::save(f.window.get(), QStringLiteral("contact_link_not_opened_") + key);
        } else {
            // A short wait, so a notice shown a turn late would still be caught.
            QTest::qWait(50);
            QVERIFY(!Toast::current());
        }
        // Keys put the focus on the row, and after the attempt it must still be there.
        if (how == QLatin1String("keys"))
            QVERIFY(focusTarget(key)->hasFocus());
        Toast::cancel();
    }

    // The system's own handler (xdg-open here) takes the link and fails a moment later: the page
    // says so then. Its browser is chosen through $BROWSER, with no display and no desktop to
    // ask, so no real browser ever starts: "false" fails, "true" opens.
    void systemHandlerFails_data()
    {
        QTest::addColumn<QByteArray>("browser");
        QTest::addColumn<bool>("says");
        QTest::newRow("the browser fails") << QByteArray("false") << true;
        QTest::newRow("the browser opens it") << QByteArray("true") << false;
    }
    void systemHandlerFails()
    {
        QFETCH(QByteArray, browser);
        QFETCH(bool, says);
        // Every variable here is saved and unset, then BROWSER is set to the row's program.
        const QList<QByteArray> cleared{"DISPLAY", "WAYLAND_DISPLAY", "XDG_CURRENT_DESKTOP", "DESKTOP_SESSION",
                                        "KDE_FULL_SESSION", "GNOME_DESKTOP_SESSION_ID", "BROWSER"};
        QHash<QByteArray, QByteArray> saved;
        for (const QByteArray &name : cleared) {
            if (qEnvironmentVariableIsSet(name.constData()))
                saved.insert(name, qgetenv(name.constData()));
            qunsetenv(name.constData());
        }
        qputenv("BROWSER", browser);
        // Puts the saved environment back when the test leaves, including after a failed check
        // returns early.
        const auto restore = qScopeGuard([&] {
            for (const QByteArray &name : cleared)
                qunsetenv(name.constData());
            for (auto it = saved.cbegin(); it != saved.cend(); ++it)
                qputenv(it.key().constData(), it.value());
        });
        openPage();
        Toast::cancel();
        // Resets the opener so this test does not use one set by an earlier test.
        Browser::setOpener({});
        // Two Downs from web land on telegram, the third row.
        f.press(Qt::Key_Down);
        f.press(Qt::Key_Down);
        QTRY_VERIFY(focusTarget("telegram")->hasFocus());
        f.press(Qt::Key_Return);
        // The handler has ended and been answered once the client lets go of it.
        QTRY_VERIFY_WITH_TIMEOUT(!qApp->findChild<QProcess *>(QStringLiteral("systemLinkHandler")), 15000);
        if (says) {
            QVERIFY(Toast::current() && Toast::current()->isVisible());
            QCOMPARE(Toast::current()->text(), QStringLiteral("This link could not be opened."));
        } else {
            QVERIFY(!Toast::current());
        }
        QVERIFY(focusTarget("telegram")->hasFocus());
        Toast::cancel();
    }

    void messengerNumbers_data()
    {
        QTest::addColumn<QString>("number");
        QTest::addColumn<QString>("address");
        // Six and fifteen digits are the bounds that pass, and a plus is added when missing. Five
        // digits, non-ASCII digits and empty text give no address.
        QTest::newRow("six digits") << "123456" << "viber://add?number=+123456";
        QTest::newRow("fifteen digits with plus") << "+123456789012345" << "viber://add?number=+123456789012345";
        QTest::newRow("five digits") << "12345" << "";
        QTest::newRow("Myanmar digits") << QStringLiteral("၀၉၄၀၀၀၀၀၁၂၃") << "";
        QTest::newRow("empty") << "" << "";
    }
    void messengerNumbers()
    {
        QFETCH(QString, number);
        QFETCH(QString, address);
        // viberAddress returns an optional; value_or maps "no address" to an empty string.
        QCOMPARE(ContactAddresses::viberAddress(number).value_or(QString()), address);
    }

    // Links for other programs: only the messenger's scheme is handed over.
    void appLinks_data()
    {
        QTest::addColumn<QString>("link");
        QTest::addColumn<bool>("opens");
        QTest::newRow("messenger") << "viber://add?number=+959400000123" << true;
        // The scheme matches in any letter case.
        QTest::newRow("messenger in capitals") << "VIBER://add?number=+959400000123" << true;
        QTest::newRow("web address") << "https://tavlion.example" << false;
        QTest::newRow("javascript") << "javascript:alert(1)" << false;
        QTest::newRow("file") << "file:///etc/passwd" << false;
        QTest::newRow("other program") << "tg://resolve?domain=tavlion" << false;
    }
    void appLinks()
    {
        QFETCH(QString, link);
        QFETCH(bool, opens);
        // f.opened records each link handed over, so it has one entry exactly when openAppLink
        // returns true.
        QCOMPARE(Browser::openAppLink(link), opens);
        QCOMPARE(f.opened.size(), opens ? 1 : 0);
    }

    void tokenGap_data()
    {
        QTest::addColumn<QString>("token");
        QTest::newRow("signed in") << "tl_token";
        QTest::newRow("no token") << "";
    }
    // With a token set, the tokenGap widget shows and adds 20 px between the logo's bottom and the
    // web row; without it the gap is 8.
    void tokenGap()
    {
        QFETCH(QString, token);
        if (!token.isEmpty())
            f.app().setToken(token);
        openPage();
        QCOMPARE(m_page->findChild<QWidget *>("tokenGap")->isVisible(), !token.isEmpty());
        QWidget *logo = m_page->findChild<QWidget *>("logo");
        // Gap is the web row's top minus the logo's bottom, both mapped into page coordinates.
        const int gap = m_page->row("web")->mapTo(m_page, QPoint()).y() - logo->mapTo(m_page, QPoint(0, logo->height())).y();
        QCOMPARE(gap, token.isEmpty() ? 8 : 8 + 20);
        if (!token.isEmpty())
            Screenshot::save(f.window.get(), "contact_page");
    }

    // The web-site row takes the focus as it first shows; the arrows walk the rows and each key
    // release moves the highlight along.
    void focusAndArrows()
    {
        openPage();
        QTRY_VERIFY(m_page->row("web")->hasFocus());
        QCOMPARE(m_page->selectionKey(), QStringLiteral("web"));
        QCOMPARE(m_page->row("web")->scale(), 1.1);
        f.press(Qt::Key_Down);
        QTRY_VERIFY(focusTarget("viber")->hasFocus());
        QCOMPARE(m_page->selectionKey(), QStringLiteral("viber"));
        f.press(Qt::Key_Down);
        QTRY_VERIFY(focusTarget("telegram")->hasFocus());
        QCOMPARE(m_page->selectionKey(), QStringLiteral("telegram"));
        // Two Ups from telegram reach web again, and walking the rows never opens a link.
        f.press(Qt::Key_Up);
        f.press(Qt::Key_Up);
        QTRY_VERIFY(m_page->row("web")->hasFocus());
        QCOMPARE(m_page->selectionKey(), QStringLiteral("web"));
        QCOMPARE(f.opened, QStringList());
    }

    // Select on the side menu hands the focus to the web-site row.
    void onlyEnterFocusesTheWebSiteRow()
    {
        openPage();
        // A 1 by 1 focusable widget in the fixture window takes the focus off the page.
        QWidget *outside = new QWidget(f.window.get());
        outside->setFocusPolicy(Qt::StrongFocus);
        outside->setGeometry(0, 0, 1, 1);
        outside->show();
        outside->setFocus(Qt::OtherFocusReason);
        QTRY_VERIFY(outside->hasFocus());
        // Asking for ONLYENTER hands the focus to the web row, and the app's focus-enter type then
        // returns to IDLE.
        f.app().updateFocusEnter(FocusSelectType::ONLYENTER);
        QTRY_VERIFY(m_page->row("web")->hasFocus());
        QTRY_COMPARE(f.app().focusEnterType(), FocusSelectType::IDLE);
        QCOMPARE(m_page->selectionKey(), QStringLiteral("web"));
    }

    // The selected bar is drawn selected only while the page holds the focus: with the focus
    // back on the side menu the menu's entry is the one highlight; coming back shows the same bar.
    void selectedBarOnlyWhileThePageHasTheFocus()
    {
        openPage();
        QWidget *outside = new QWidget(f.window.get());
        outside->setFocusPolicy(Qt::StrongFocus);
        outside->setGeometry(0, 0, 1, 1);
        outside->show();
        focusTarget("viber")->setFocus(Qt::OtherFocusReason);
        QTRY_VERIFY(focusTarget("viber")->hasFocus());
        // Down then Up lands back on viber, so the selection comes from key navigation.
        f.press(Qt::Key_Down);
        f.press(Qt::Key_Up);
        QTRY_COMPARE(m_page->selectionKey(), QStringLiteral("viber"));
        QTRY_VERIFY(m_page->row("viber")->isSelected());
        outside->setFocus(Qt::OtherFocusReason);
        QTRY_VERIFY(outside->hasFocus());
        QTRY_VERIFY(!m_page->row("viber")->isSelected());
        // Losing the focus returns the bar to 0.9 while the page keeps viber as its selection key.
        QCOMPARE(m_page->row("viber")->scale(), 0.9);
        QCOMPARE(m_page->selectionKey(), QStringLiteral("viber"));
        focusTarget("viber")->setFocus(Qt::OtherFocusReason);
        QTRY_VERIFY(m_page->row("viber")->isSelected());
    }

    // A second visit shows the earlier data at once, then the new answer replaces it.
    void secondVisit()
    {
        openPage();
        // Popping destroys the page, which the QPointer shows by turning null.
        QVERIFY(f.navigator->maybePop());
        QTRY_VERIFY(!m_page);
        ScriptedAnswer later = data(QJsonObject{{"website", "https://new.example"}, {"email", "new@tavlion.example"}});
        // The new answer is held back 800 ms so the earlier data can be checked first.
        later.delayMs = 800;
        f.server.on("GET", kContact, later);
        m_page = f.push(new ContactUs(*f.stores));
        // The rows show at once from the earlier data, with no spinner.
        QVERIFY(m_page->row("web")->isVisible());
        QVERIFY(!m_page->findChild<QWidget *>("contactSpinner")->isVisible());
        QCOMPARE(m_page->row("web")->text(), f.origin() + "/site/from-server");
        QTRY_COMPARE_WITH_TIMEOUT(m_page->row("web")->text(), QStringLiteral("https://new.example"), 15000);
        QCOMPARE(m_page->row("email")->text(), QStringLiteral("new@tavlion.example"));
        // A member missing from the new answer clears its row, so viber is empty.
        QCOMPARE(m_page->row("viber")->text(), QString());
        // Both visits sent a request.
        QCOMPARE(f.server.count("GET", kContact), 2);
    }

    void looks_data()
    {
        QTest::addColumn<QSize>("size");
        QTest::addColumn<bool>("loaded");
        // Loading and loaded, each at 900x600 and 1280x720.
        for (const QSize &size : {QSize(900, 600), QSize(1280, 720)}) {
            QTest::addRow("loading %dx%d", size.width(), size.height()) << size << false;
            QTest::addRow("loaded %dx%d", size.width(), size.height()) << size << true;
        }
    }

    // What a member sees at two window widths w, read from what the page paints: the page
    // 0xFF37393F; while loading only the accent spinner, centred; then the 70 by 70 logo and the
    // seven rows, bars 0.8 w by 40 of 0xFF262730, 20 apart, the highlighted one at 1.1 and the
    // others at 0.9, showing their texts (the web site underlined, the fixed Facebook labels).
    void looks()
    {
        QFETCH(QSize, size);
        QFETCH(bool, loaded);
        f.window->resize(size);
        if (!loaded) {
            ScriptedAnswer a = data(QJsonObject());
            a.withhold = true;
            f.server.on("GET", kContact, a);
            // The withheld request stays pending, so the fixture is told not to wait for requests.
            f.waitForRequests = false;
        }
        openPage(loaded);
        QTRY_COMPARE(m_page->size(), size);
        const qreal w = size.width();
        const QColor accent(0xFE, 0xF1, 0x02);
        const PaintRecord page = PaintRecord::of(m_page);
        // The fill must cover the whole page apart from a 1 px border.
        const bool background = page.filledArea(QColor(0x37, 0x39, 0x3F)).contains(QRectF(1, 1, w - 2, size.height() - 2));
        QVERIFY(background);

        auto *spinner = m_page->findChild<QWidget *>(QStringLiteral("contactSpinner"));
        QCOMPARE(spinner->isVisible(), !loaded);
        if (!loaded) {
            QTRY_COMPARE_WITH_TIMEOUT(f.server.count("GET", kContact), 1, 15000);
            const QPoint centre = spinner->mapTo(m_page, spinner->rect().center());
            // The spinner's centre must lie within 2 px of the page's centre on each axis.
            QVERIFY2(qAbs(centre.x() - size.width() / 2) <= 2, qPrintable(QString::number(centre.x())));
            QVERIFY2(qAbs(centre.y() - size.height() / 2) <= 2, qPrintable(QString::number(centre.y())));
            const PaintRecord ring = PaintRecord::of(spinner);
            QVERIFY(!ring.items.isEmpty());
            // Every item the spinner paints is filled or outlined in the accent colour.
            for (const PaintedItem &item : ring.items)
                QVERIFY((item.colour.isValid() && item.colour.rgb() == accent.rgb()) || (item.outline.isValid() && item.outline.rgb() == accent.rgb()));
            // No text is painted while loading.
            QVERIFY(page.ofKind(PaintedItem::Text).isEmpty());
            QTRY_VERIFY(m_page->hasFocus()); // the page holds the focus itself meanwhile
            return;
        }

        QWidget *logo = m_page->findChild<QWidget *>(QStringLiteral("logo"));
        QCOMPARE(logo->size(), QSize(70, 70));
        const QList<PaintedItem> pictures = PaintRecord::of(logo).where([](const PaintedItem &i) { return i.kind == PaintedItem::Picture; });
        QCOMPARE(pictures.size(), 1);
        QVERIFY(nearRect(pictures.first().rect, QRectF(0, 0, 70, 70), 1));

        QTRY_VERIFY(m_page->row("web")->hasFocus());
        QCOMPARE(m_page->selectionKey(), QStringLiteral("web"));
        const QStringList keys{"web", "viber", "telegram", "facebookPage", "fbgroup", "email", "ticktok"};
        const QStringList texts{f.origin() + "/site/from-server", "+959400000123", "@tavlion_support", "TL App Page",
                                "TL App User Group", "support@tavlion.example", "https://tiktok.example/@tavlion"};
        qreal previousCentre = -1;
        for (int i = 0; i < keys.size(); ++i) {
            ContactRow *row = m_page->row(keys.at(i));
            const PaintRecord r = PaintRecord::of(row);
            const QList<PaintedItem> bars = r.filled(QColor(0x26, 0x27, 0x30));
            QCOMPARE(bars.size(), 1);
            // The web row is highlighted since it takes the focus, and the others are at 0.9. With
            // w = 900 the web bar is 900 * 0.8 * 1.1 = 792 wide and 44 high; the others are 648 by
            // 36.
            const qreal scale = i == 0 ? 1.1 : 0.9;
            const QRectF bar = bars.first().rect;
            QVERIFY2(qAbs(bar.width() - w * 0.8 * scale) <= 1, qPrintable(QStringLiteral("%1: %2").arg(keys.at(i)).arg(bar.width())));
            QVERIFY2(qAbs(bar.height() - 40 * scale) <= 0.5, qPrintable(QStringLiteral("%1: %2").arg(keys.at(i)).arg(bar.height())));
            const PaintedItem text = r.text(texts.at(i));
            QVERIFY2(!text.text.isEmpty(), qPrintable(r.allTexts().join(QLatin1Char(','))));
            // The row's text must sit inside its bar, and only the web row's text is underlined.
            QVERIFY(bar.contains(text.rect.center()));
            QCOMPARE(text.font.underline(), i == 0);
            const qreal centre = row->mapTo(m_page, bar.center().toPoint()).y();
            if (previousCentre >= 0)
                QVERIFY2(qAbs(centre - previousCentre - (40 + 20)) <= 1, qPrintable(QStringLiteral("%1: %2").arg(keys.at(i)).arg(centre - previousCentre)));
            previousCentre = centre;
        }
    }
};

TAVLION_TEST_MAIN(TestContactPage)
#include "tst_contact_page.moc"
