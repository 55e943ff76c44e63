/*
 * Drives the payment history page and one payment's detail page against a fake API server, reached
 * through a shared screen fixture. Before each test, init() serves a three-entry history and the
 * subscription info. Each test then calls openHistory(), which pushes the page and waits until it
 * shows one card per stored entry, and cleanup() closes the fixture afterwards. Helpers reach each
 * card through its RemoteFocusContainer parent for focus, read labels by object name, and count
 * the navigator's top page as the detail only when it is a PaymentDetail. Data rows cover status
 * colours, the detail sections that are shown or hidden, and which landing addresses get opened.
 */
#include "payment_screen_fixture.h"
#include "test_main.h"

#include "utils/widgets/pull_to_refresh.h"
#include "screens/payment_form/payment_detail.h"
#include "screens/payment_form/payment_history.h"
#include "screens/payment_form/payment_widgets.h"
#include "utils/app_colors.h"
#include "utils/widgets/image_view.h"
#include "utils/widgets/remote_focus_container.h"

#include <QScrollArea>
#include <QScrollBar>
#include <QWheelEvent>

using paytest::data;
using paytest::json;

namespace {

// Both serveHistory and the request counts use this one path, so the counts in pullAsksAgain match
// the route the page fetches.
const QString kPayments = QStringLiteral("/api/payments");
// Expected foreground for an approved status in any letter case; kRed is the rejected colour and
// also the colour of the remarks text.
const QColor kGreen(0x4C, 0xAF, 0x50);
const QColor kRed(0xF4, 0x43, 0x36);

// Builds a record with every member set; tests then remove or overwrite members to reach the
// absent, null and empty cases.
QJsonObject entry(int id, const QString &status, const QString &transactionId = QStringLiteral("TX-1"))
{
    return {{"id", id},
            {"package_id", 1},
            {"package_name", "1 Month"},
            {"amount", 5000},
            {"screenshot", QString()},
            {"status", status},
            {"remarks", QJsonValue()},
            {"platform_title", "Mobile Wallet"},
            {"transaction_id", transactionId}};
}

} // namespace

// The payment history and one payment's details, against the fake API.
class TestPaymentHistory : public QObject
{
    Q_OBJECT

    paytest::ScreenFixture f;
    // A QPointer, so it reads null once the page is destroyed instead of dangling; openHistory
    // sets it.
    QPointer<PaymentHistory> m_page;

    // Replaces the registered answer, so every later request, refreshes included, receives this
    // list.
    void serveHistory(const QJsonArray &entries) { f.server.on("GET", kPayments, data(entries)); }

    void openHistory()
    {
        // The order matters: open the fixture, push a page built on the shared stores, wait up to
        // 15 s for outstanding work, then wait until the card count equals the store's count.
        f.open();
        m_page = f.push(new PaymentHistory(*f.stores));
        QTRY_VERIFY_WITH_TIMEOUT(f.settled(), 15000);
        QTRY_COMPARE(m_page->cards().size(), f.app().paymentHistories().size());
    }

    // Each card sits inside a focus container; a card whose parent is not one yields null in the
    // list, which openByKey rejects.
    QList<RemoteFocusContainer *> boxes() const
    {
        QList<RemoteFocusContainer *> out;
        for (PaymentHistoryCard *card : m_page->cards())
            out << qobject_cast<RemoteFocusContainer *>(card->parentWidget());
        return out;
    }

    // The "<missing>" text makes a missing label fail against any expected text, including an
    // empty one.
    static QString labelText(QWidget *in, const char *name)
    {
        auto *label = in ? in->findChild<QLabel *>(QString::fromLatin1(name)) : nullptr;
        return label ? label->text() : QStringLiteral("<missing>");
    }

    // Null while the history page is on top, so QTRY_VERIFY(detail()) waits for the push.
    PaymentDetail *detail() const { return qobject_cast<PaymentDetail *>(f.navigator->topPage()); }

    // The card's container takes the focus, as the arrows would leave it, and the key opens it.
    void openByKey(int index, int key)
    {
        // value() returns null for an index past the end instead of asserting, so QVERIFY reports
        // the failure.
        RemoteFocusContainer *box = boxes().value(index);
        QVERIFY(box);
        box->setFocus(Qt::OtherFocusReason);
        QTRY_VERIFY(box->hasFocus());
        f.press(key);
        QTRY_VERIFY(detail());
    }

private Q_SLOTS:
    void init()
    {
        f.server.clearLog();
        QJsonObject approved = entry(9003, "Approved", "84310027715");
        approved["screenshot"] = f.image("receipt-1.png");
        QJsonObject rejected = entry(9002, "Rejected", "TX-55012");
        rejected["remarks"] = "The transaction number does not match the screenshot.";
        rejected["package_name"] = "3 Months";
        rejected["amount"] = 14000;
        rejected["screenshot"] = f.image("receipt-2.png");
        QJsonObject pending = entry(9004, "Pending", "0042 7781");
        pending["screenshot"] = f.image("receipt-3.png");
        // Cards follow the served order: index 0 is 9004 Pending, index 1 is 9003 Approved and
        // index 2 is 9002 Rejected; later tests rely on these positions.
        serveHistory({pending, approved, rejected});
        f.server.on("GET", "/api/subscription/info",
                    data(QJsonObject{{"message", "Premium"}, {"landing_url", f.origin() + "/subscribe"}}));
    }

    // Each test opens its own page, so the fixture is closed after every test.
    void cleanup() { f.close(); }

    // Only the exact words approved and rejected are matched, in any case; padded text, any other
    // word and a missing status all give white.
    void statusColours_data()
    {
        QTest::addColumn<QJsonValue>("status");
        QTest::addColumn<QColor>("colour");
        QTest::newRow("APPROVED") << QJsonValue("APPROVED") << kGreen;
        QTest::newRow("Approved") << QJsonValue("Approved") << kGreen;
        QTest::newRow("Rejected") << QJsonValue("Rejected") << kRed;
        QTest::newRow("rEjEcTeD") << QJsonValue("rEjEcTeD") << kRed;
        QTest::newRow("pending") << QJsonValue("pending") << QColor(Qt::white);
        QTest::newRow("approved with blanks") << QJsonValue(" approved ") << QColor(Qt::white);
        QTest::newRow("absent") << QJsonValue(QJsonValue::Undefined) << QColor(Qt::white);
    }
    // The same colour on the card and on the detail page.
    void statusColours()
    {
        QFETCH(QJsonValue, status);
        QFETCH(QColor, colour);
        // The status member is removed so that the "absent" row really lacks it.
        QJsonObject e = entry(57, QString());
        e.remove("status");
        if (!status.isUndefined())
            e.insert("status", status);
        serveHistory({e});
        openHistory();
        QCOMPARE(m_page->cards().size(), 1);
        auto *cardStatus = m_page->cards().first()->findChild<QLabel *>("cardStatus");
        QCOMPARE(cardStatus->palette().color(cardStatus->foregroundRole()), colour);
        // The raw status is kept as fullText; for the absent row, toString() of an undefined value
        // gives an empty string.
        QCOMPARE(cardStatus->property("fullText").toString(), status.toString());
        // The colour helper is checked directly as well, with a missing status passed as nullopt.
        QCOMPARE(PaymentLook::getColors(status.isUndefined() ? std::nullopt : std::optional<QString>(status.toString())),
                 colour);
        openByKey(0, Qt::Key_Select);
        QVERIFY(detail());
        auto *detailStatus = detail()->findChild<QLabel *>("detailStatus");
        QCOMPARE(detailStatus->palette().color(detailStatus->foregroundRole()), colour);
    }

    // The card shows the record's id, never its transaction id.
    void cardTexts()
    {
        QJsonObject e = entry(57, "Pending", "998877");
        e["platform_title"] = "Bank Transfer";
        // A record with only an id checks how a card fills in every missing member.
        QJsonObject bare{{"id", 58}};
        serveHistory({e, bare});
        openHistory();
        QWidget *card = m_page->cards().at(0);
        // Entry 57 carries transaction id "998877", yet the label shows 57.
        QCOMPARE(labelText(card, "cardTransaction"), QStringLiteral("Transaction No/ID : 57"));
        QCOMPARE(labelText(card, "cardPackage"), QStringLiteral("1 Month"));
        QCOMPARE(labelText(card, "cardAmount"), QStringLiteral("5000 MMK"));
        QCOMPARE(labelText(card, "cardPlatform"), QStringLiteral("Bank Transfer"));
        auto *transaction = card->findChild<QLabel *>("cardTransaction");
        QCOMPARE(transaction->palette().color(transaction->foregroundRole()), QColor(Qt::white));
        auto *packageName = card->findChild<QLabel *>("cardPackage");
        QCOMPARE(packageName->palette().color(packageName->foregroundRole()), AppColors::accent);
        QCOMPARE(card->height(), PaymentHistoryCard::kHeight);
        QCOMPARE(card->findChild<ImageView *>("cardThumbnail")->width(), PaymentHistoryCard::kThumbnailWidth);
        // Missing members read as empty texts.
        QWidget *second = m_page->cards().at(1);
        QCOMPARE(labelText(second, "cardTransaction"), QStringLiteral("Transaction No/ID : 58"));
        QCOMPARE(labelText(second, "cardPackage"), QString());
        // With no amount, the label still gets its unit suffix, so only " MMK" remains.
        QCOMPARE(labelText(second, "cardAmount"), QStringLiteral(" MMK"));
        QCOMPARE(second->findChild<ImageView *>("cardThumbnail")->url(), QString());
    }

    // Nothing highlighted and the page itself holding the focus as it opens; the arrows pick the
    // cards and the back control, a key release highlights what holds the focus.
    void keysAndHighlight()
    {
        openHistory();
        QCOMPARE(m_page->cards().size(), 3);
        // As the page opens, it holds the focus itself and its selection key is empty.
        QTRY_VERIFY(m_page->hasFocus());
        QCOMPARE(m_page->selectionKey(), QString());
        // The screenshot waits for the first thumbnail to be Ready, so the image appears in it.
        QTRY_VERIFY(m_page->cards().first()->findChild<ImageView *>()->state() == ImageView::State::Ready);
        Screenshot::save(f.window.get(), "payment_history");
        // The first Down moves from the page to card 0, and the selection key becomes the card's
        // index as text.
        f.press(Qt::Key_Down);
        QTRY_VERIFY(boxes().at(0)->hasFocus());
        QCOMPARE(m_page->selectionKey(), QStringLiteral("0"));
        QVERIFY(m_page->cards().at(0)->isSelected());
        f.press(Qt::Key_Down);
        QTRY_VERIFY(boxes().at(1)->hasFocus());
        QCOMPARE(m_page->selectionKey(), QStringLiteral("1"));
        QVERIFY(!m_page->cards().at(0)->isSelected());
        // From card 1, two Ups pass card 0 and reach the back control, whose key is "backbtn".
        f.press(Qt::Key_Up);
        f.press(Qt::Key_Up);
        QTRY_COMPARE(f.focusName(), QStringLiteral("backButton"));
        QCOMPARE(m_page->selectionKey(), QStringLiteral("backbtn"));
        QVERIFY(m_page->findChild<PaymentBackButton *>("backButton")->isSelected());
        // Select on the back control returns to the page named "Base".
        f.press(Qt::Key_Select);
        QTRY_COMPARE(f.navigator->topPage()->objectName(), QStringLiteral("Base"));
    }

    // Four ways to open a card: three keys and a mouse click.
    void openingACard_data()
    {
        QTest::addColumn<QString>("how");
        QTest::newRow("Select") << "Select";
        QTest::newRow("Enter") << "Enter";
        QTest::newRow("keypad Enter") << "keypad Enter";
        QTest::newRow("click") << "click";
    }
    void openingACard()
    {
        QFETCH(QString, how);
        openHistory();
        RemoteFocusContainer *box = boxes().at(2);
        if (how == "click") {
            QTest::mouseClick(m_page->cards().at(2), Qt::LeftButton);
        } else {
            box->setFocus(Qt::OtherFocusReason);
            QTRY_VERIFY(box->hasFocus());
            // "Enter" maps to Key_Return and "keypad Enter" to Key_Enter.
            f.press(how == "Select" ? Qt::Key_Select : how == "Enter" ? Qt::Key_Return : Qt::Key_Enter);
        }
        QTRY_VERIFY(detail());
        // Index 2 is the rejected entry 9002 from init().
        QCOMPARE(detail()->paymentInfo().id, std::optional<qint64>(9002));
        // The focused "backButton" must be the detail's own, checked by ancestry, since the
        // history page has a control with the same name.
        QTRY_COMPARE(f.focusName(), QStringLiteral("backButton"));
        QVERIFY(detail()->isAncestorOf(QApplication::focusWidget()));
        QCOMPARE(labelText(detail(), "headerTitle"), QStringLiteral("Payment Details"));
    }

    // The platform section hides when its member is absent; the remarks section hides when its
    // member is absent, empty or null.
    void detailSections_data()
    {
        QTest::addColumn<QJsonValue>("platform");
        QTest::addColumn<QJsonValue>("remarks");
        QTest::addColumn<bool>("platformShown");
        QTest::addColumn<bool>("remarksShown");
        QTest::newRow("both") << QJsonValue("Mobile Wallet") << QJsonValue("Wrong amount.") << true << true;
        QTest::newRow("no platform") << QJsonValue(QJsonValue::Undefined) << QJsonValue("Wrong amount.") << false << true;
        QTest::newRow("empty remarks") << QJsonValue("Mobile Wallet") << QJsonValue("") << true << false;
        QTest::newRow("null remarks") << QJsonValue("Mobile Wallet") << QJsonValue(QJsonValue::Null) << true << false;
        QTest::newRow("neither") << QJsonValue(QJsonValue::Undefined) << QJsonValue(QJsonValue::Undefined) << false << false;
    }
    void detailSections()
    {
        QFETCH(QJsonValue, platform);
        QFETCH(QJsonValue, remarks);
        QFETCH(bool, platformShown);
        QFETCH(bool, remarksShown);
        QJsonObject e = entry(57, "Rejected");
        e.remove("platform_title");
        e.remove("remarks");
        // Undefined rows leave the member out of the record entirely.
        if (!platform.isUndefined())
            e.insert("platform_title", platform);
        if (!remarks.isUndefined())
            e.insert("remarks", remarks);
        serveHistory({e});
        openHistory();
        openByKey(0, Qt::Key_Select);
        QVERIFY(detail());
        QTRY_VERIFY(detail()->isVisible());
        // The package text joins the name and the amount: "1 Month" and 5000 give "1 Month, 5000
        // MMK".
        QCOMPARE(labelText(detail(), "packageText"), QStringLiteral("1 Month, 5000 MMK"));
        auto *platformSection = detail()->findChild<QWidget *>("platformSection");
        auto *remarksSection = detail()->findChild<QWidget *>("remarksSection");
        // A section that is not found at all counts as hidden.
        QCOMPARE(platformSection != nullptr && platformSection->isVisible(), platformShown);
        QCOMPARE(remarksSection != nullptr && remarksSection->isVisible(), remarksShown);
        if (platformShown)
            QCOMPARE(labelText(detail(), "platformText"), platform.toString());
        if (remarksShown) {
            QCOMPARE(labelText(detail(), "remarksText"), remarks.toString());
            QCOMPARE(detail()->findChild<QLabel *>("remarksText")->palette().color(QPalette::WindowText), kRed);
        }
        QCOMPARE(detail()->findChild<ImageView *>("detailScreenshot")->height(), 300);
        // Fixed texts around the landing link, checked as they stand.
        QCOMPARE(labelText(detail(), "landingLink"), QStringLiteral(" tavlion.example "));
        QCOMPARE(labelText(detail(), "landingBefore"), QStringLiteral("အသေးစိတ်သိရှိနိုင်ရန်"));
        QCOMPARE(labelText(detail(), "landingAfter"), QStringLiteral("မှာဖတ်ရှုနိုင်ပါသည်"));
        // Saved once, from the row where both sections are shown.
        if (QTest::currentDataTag() == QLatin1String("both"))
            Screenshot::save(f.window.get(), "payment_detail");
    }

    // The detail keeps the entry it was opened with, whatever a refresh brings.
    void detailSurvivesARefresh()
    {
        openHistory();
        // Index 1 is 9003 Approved, opened with Return this time.
        openByKey(1, Qt::Key_Return);
        QVERIFY(detail());
        QCOMPARE(detail()->paymentInfo().id, std::optional<qint64>(9003));
        // A new two-entry list is served and the store is asked to refresh; the wait ends when the
        // store's first id is 1.
        serveHistory({entry(1, "Pending"), entry(2, "Rejected")});
        f.app().getPaymentHistories();
        QTRY_COMPARE_WITH_TIMEOUT(f.app().paymentHistories().first().id, std::optional<qint64>(1), 15000);
        // The detail still reports 9003 and "Approved" after the store has changed.
        QCOMPARE(detail()->paymentInfo().id, std::optional<qint64>(9003));
        QCOMPARE(labelText(detail(), "detailStatus"), QStringLiteral("Approved"));
        // maybePop returns true when it popped; the history page then shows the refreshed two
        // cards.
        QVERIFY(f.navigator->maybePop());
        QTRY_VERIFY(f.navigator->topPage() == m_page);
        QTRY_COMPARE(m_page->cards().size(), 2);
    }

    // Turning the wheel on past the top asks again; the list follows the answer.
    void pullAsksAgain()
    {
        openHistory();
        // openHistory has already fetched once, so the count is taken as a baseline.
        const int before = f.server.count("GET", kPayments);
        auto *list = m_page->findChild<QScrollArea *>("historyList");
        QCOMPARE(list->verticalScrollBar()->value(), 0);
        serveHistory({entry(77, "Pending")});
        const QPoint at = list->viewport()->rect().center();
        // Four upward wheel notches (120 each) while the list is already at the top at 0 trigger
        // the pull.
        for (int i = 0; i < 4; ++i) {
            QWheelEvent wheel(at, list->viewport()->mapToGlobal(at), QPoint(), QPoint(0, 120), Qt::NoButton,
                              Qt::NoModifier, Qt::NoScrollPhase, false);
            QApplication::sendEvent(list->viewport(), &wheel);
        }
        // Exactly one more request is expected, so the four events must not each cause a fetch.
        QTRY_COMPARE_WITH_TIMEOUT(f.server.count("GET", kPayments), before + 1, 15000);
        QTRY_COMPARE(m_page->cards().size(), 1);
        QCOMPARE(labelText(m_page->cards().first(), "cardTransaction"), QStringLiteral("Transaction No/ID : 77"));
    }

    void emptyHistory()
    {
        // With no cards, the first Down goes straight from the page to the back control.
        serveHistory({});
        openHistory();
        QVERIFY(m_page->cards().isEmpty());
        QCOMPARE(labelText(m_page, "headerTitle"), QStringLiteral("Payment History"));
        QTRY_VERIFY(m_page->hasFocus());
        f.press(Qt::Key_Down);
        QTRY_COMPARE(f.focusName(), QStringLiteral("backButton"));
    }

    // A failed request keeps what the list showed.
    void failedRequestKeepsTheList()
    {
        openHistory();
        // The list now answers 500 with a message; after it settles, the three earlier cards must
        // remain.
        f.server.on("GET", kPayments, json({{"message", "Server error"}}, 500));
        f.app().getPaymentHistories();
        QTRY_VERIFY_WITH_TIMEOUT(f.settled(), 15000);
        QCOMPARE(m_page->cards().size(), 3);
    }

    void landingAddress_data()
    {
        QTest::addColumn<QString>("address");
        QTest::addColumn<bool>("opens");
        QTest::newRow("https") << "https://tavlion.example/subscribe" << true;
        QTest::newRow("http") << "http://tavlion.example/subscribe" << true;
        QTest::newRow("javascript") << "javascript:alert(1)" << false;
        QTest::newRow("file") << "file:///etc/passwd" << false;
        QTest::newRow("relative") << "/subscribe" << false;
        // An empty address must not open either.
        QTest::newRow("empty") << "" << false;
    }
    // The link answers a click; only an absolute http or https address reaches the browser.
    void landingAddress()
    {
        QFETCH(QString, address);
        QFETCH(bool, opens);
        f.server.on("GET", "/api/subscription/info", data(QJsonObject{{"message", "Premium"}, {"landing_url", address}}));
        openHistory();
        // Requests the info again with this row's answer and waits for it to settle.
        f.app().getSubscriptionInfo();
        QTRY_VERIFY_WITH_TIMEOUT(f.settled(), 15000);
        // The store keeps the address unchanged even when it is not one that opens; only the click
        // is filtered.
        QCOMPARE(f.app().landingUrl(), address);
        openByKey(0, Qt::Key_Select);
        QVERIFY(detail());
        QTRY_VERIFY(detail()->isVisible());
        auto *link = detail()->findChild<QLabel *>("landingLink");
        QVERIFY(link->isVisible());
        // The link takes no focus, so the arrow keys never land on it and only a click reaches it.
        QCOMPARE(link->focusPolicy(), Qt::NoFocus);
        QTest::mouseClick(link, Qt::LeftButton);
        // f.opened lists the addresses handed on to be opened; it is empty for every rejected row.
        QCOMPARE(f.opened, opens ? QStringList{address} : QStringList());
    }
};

TAVLION_TEST_MAIN(TestPaymentHistory)
#include "tst_payment_history.moc"
