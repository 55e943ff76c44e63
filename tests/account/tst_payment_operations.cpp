/*
 * Tests the payment operations of the app store against the fake API. They cover convertToString,
 * which renders a JSON object or list as one line of text, and the loads of payment info,
 * packages, submit status and history. They also cover the payment-process notice dialog and the
 * multipart payment submission. init runs startCase and then start(), so every case begins with a
 * fixture f, and cleanup ends it. Many cases load once, then load again with a different answer
 * through loadAgain or a second call, and check through f->changes whether the bad second answer
 * left the earlier state and its change count alone.
 */
#include "test_main.h"

#include "account_fixture.h"
#include "screenshot.h"

#include "model/json_reader.h"
#include "provider/payment_subscribe_dialog.h"

#include <QBuffer>
#include <QDir>
#include <QImage>
#include <QTemporaryDir>
#include <QtTest>

#include <stdexcept>

namespace {
// The routes the fake server answers; each case registers its answer with m_server.on before it
// triggers the load.
const QString kPackages = QStringLiteral("/api/payment-form-info");
const QString kInfo = QStringLiteral("/api/subscription/payment-info");
const QString kStatus = QStringLiteral("/api/payment-submit-status");
const QString kProcess = QStringLiteral("/api/subscription/payment-process");
const QString kPayments = QStringLiteral("/api/payments");

// Builds a solid w×h image and encodes it as PNG in memory, so the test can compare the received
// bytes exactly and check the decoded size.
QByteArray pngBytes(int w, int h)
{
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(QColor(0x2a, 0x6f, 0xd4));
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// Parses the text under the label "Test" and passes the root to AppProvider::convertToString; any
// exception thrown there reaches the caller, which the refusal case depends on.
QString convert(const QByteArray &json)
{
    const JsonDocument document(json, "Test");
    return AppProvider::convertToString(document.root());
}
} // namespace

// The payment form's loads, the payment-process notice, the multipart submission and the
// history against the fake API.
class TestPaymentOperations : public AccountTest
{
    Q_OBJECT

    QTemporaryDir m_files;

    // Puts the file in the case's temporary directory and returns an empty path if it cannot be
    // opened; callers check for that empty path.
    QString writeFile(const QString &name, const QByteArray &bytes)
    {
        const QString path = m_files.filePath(name);
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly))
            return QString();
        file.write(bytes);
        return path;
    }

private Q_SLOTS:
    void initTestCase() { startProgram(); }
    void init()
    {
        // start() runs for every case here; submitFailures calls start(true) again when it needs a
        // server that does not answer.
        startCase();
        start();
    }
    void cleanup() { endCase(); }

    void convertToString_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QString>("text");
        // Keys come out in the order the answer gives them, not sorted.
        QTest::newRow("object in the answer's order") << QByteArray(R"({"Bank":"A","Account":1})") << QStringLiteral("Bank: A, Account: 1");
        QTest::newRow("list") << QByteArray(R"(["Pay by wallet","Send the receipt"])") << QStringLiteral("Pay by wallet, Send the receipt");
        QTest::newRow("nested") << QByteArray(R"({"Info":{"Bank":"A","Codes":[1,2.5,"x"]},"Extra":[[1],{"k":"v"}]})")
                                << QStringLiteral("Info: {Bank: A, Codes: [1, 2.5, x]}, Extra: [[1], {k: v}]");
        QTest::newRow("null and booleans") << QByteArray(R"({"Note":null,"Open":true,"Closed":false})") << QStringLiteral("Note: null, Open: true, Closed: false");
        // Reals always keep a decimal point: 2.0 stays "2.0" and 1e3 becomes "1000.0".
        QTest::newRow("reals keep their point") << QByteArray(R"([2.0,-0.5,1e3])") << QStringLiteral("2.0, -0.5, 1000.0");
        // When a key appears twice, only its first value is kept.
        QTest::newRow("first of two keys") << QByteArray(R"({"Bank":"A","Bank":"B"})") << QStringLiteral("Bank: A");
        // An empty object gives an empty string, not an error.
        QTest::newRow("empty object") << QByteArray("{}") << QString();
    }
    void convertToString()
    {
        QFETCH(QByteArray, json);
        QFETCH(QString, text);
        QCOMPARE(convert(json), text);
    }

    void convertToStringRefusesOtherValues_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::newRow("text") << QByteArray(R"("Bank A")");
        QTest::newRow("number") << QByteArray("12");
        QTest::newRow("null") << QByteArray("null");
        QTest::newRow("boolean") << QByteArray("true");
    }
    void convertToStringRefusesOtherValues()
    {
        QFETCH(QByteArray, json);
        try {
            convert(json);
            // Reached only if convert returned instead of throwing.
            QFAIL("converted a value that is neither an object nor a list");
        } catch (const std::invalid_argument &e) {
            QCOMPARE(QString::fromUtf8(e.what()), QStringLiteral("Unsupported input type"));
        }
    }

    void paymentInfo_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("changes");
        // The text that the first load, {"Bank":"Old"}, leaves behind.
        const QString before = QStringLiteral("Bank: Old");
        QTest::newRow("object") << QByteArray(R"({"data":{"Bank":"A","Account":1}})") << QStringLiteral("Bank: A, Account: 1") << 1;
        QTest::newRow("list") << QByteArray(R"({"data":["one","two"]})") << QStringLiteral("one, two") << 1;
        // A missing data field or a data text leaves the earlier text and adds no change.
        QTest::newRow("absent") << QByteArray(R"({"message":"OK"})") << before << 0;
        QTest::newRow("a text") << QByteArray(R"({"data":"Bank A"})") << before << 0;
    }
    void paymentInfo()
    {
        QFETCH(QByteArray, body);
        QFETCH(QString, text);
        QFETCH(int, changes);
        // Arguments: the route, the first answer, the second answer and the call that triggers
        // each load.
        loadAgain(kInfo, R"({"data":{"Bank":"Old"}})", body, [this] { f->app().getPaymentInfo(); });
        QCOMPARE(f->app().paymentInfoText(), text);
        // The first load always makes one change; the second adds one only when it is accepted.
        QCOMPARE(f->changes->count(), 1 + changes);
        // The second request is checked, and it must carry only s_key.
        QCOMPARE(m_server.requests("GET", kInfo).value(1).queryKeys(), QStringList{"s_key"});
    }

    // Packages and platforms come from one answer: both change or neither does.
    void paymentPackages_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QStringList>("packages");
        QTest::addColumn<QStringList>("platforms");
        const QStringList oldPackages{"Old package"};
        const QStringList oldPlatforms{"Old platform"};
        QTest::newRow("both") << QByteArray(R"({"data":{"packages":[{"id":1,"title":"1 Month","months":1,"price":5000},{"id":2,"title":"3 Months","months":3,"price":14000}],"platform":[{"id":3,"title":"Bank Transfer","logo":"https:\/\/img.example\/bank.png"}]}})")
                              << QStringList{"1 Month", "3 Months"} << QStringList{"Bank Transfer"};
        QTest::newRow("platforms missing") << QByteArray(R"({"data":{"packages":[{"id":1,"title":"1 Month"}]}})") << oldPackages << oldPlatforms;
        QTest::newRow("packages missing") << QByteArray(R"({"data":{"platform":[{"id":3,"title":"Bank"}]}})") << oldPackages << oldPlatforms;
        // A price given as text spoils the whole answer, so neither list changes.
        QTest::newRow("a price as text") << QByteArray(R"({"data":{"packages":[{"id":1,"price":"5000"}],"platform":[]}})") << oldPackages << oldPlatforms;
    }
    void paymentPackages()
    {
        QFETCH(QByteArray, body);
        QFETCH(QStringList, packages);
        QFETCH(QStringList, platforms);
        loadAgain(kPackages, R"({"data":{"packages":[{"id":9,"title":"Old package"}],"platform":[{"id":8,"title":"Old platform"}]}})", body, [this] { f->app().getPaymentPackages(); });
        const auto titles = [](const QList<PaymentPackageData> &list) {
            QStringList out;
            for (const PaymentPackageData &p : list)
                out << p.title.value_or(QString());
            return out;
        };
        QCOMPARE(titles(f->app().paymentPackages()), packages);
        QCOMPARE(titles(f->app().paymentPlatforms()), platforms);
    }

    void submitStatus_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<bool>("suspended");
        QTest::addColumn<QString>("message");
        const QString earlier = QStringLiteral("Paused for maintenance");
        QTest::newRow("suspended with a message") << QByteArray(R"({"data":{"is_suspend":1},"message":"Paused until Monday"})") << true << QStringLiteral("Paused until Monday");
        // A suspension with no message empties the stored message.
        QTest::newRow("suspended without a message") << QByteArray(R"({"data":{"is_suspend":1}})") << true << QString();
        // An open status clears the flag but keeps the earlier message, even though this answer
        // brings its own.
        QTest::newRow("open keeps the earlier message") << QByteArray(R"({"data":{"is_suspend":0},"message":"Open again"})") << false << earlier;
        // Only the number 1 means suspended; the text "1" counts as open and changes no message.
        QTest::newRow("text 1 is not suspended") << QByteArray(R"({"data":{"is_suspend":"1"},"message":"x"})") << false << earlier;
    }
    void submitStatus()
    {
        QFETCH(QByteArray, body);
        QFETCH(bool, suspended);
        QFETCH(QString, message);
        m_server.on("GET", kStatus, jsonAnswer(R"({"data":{"is_suspend":1},"message":"Paused for maintenance"})"));
        f->app().getSubmitStatus();
        // The test waits for the first change before replacing the answer, so the second load
        // surely gets the new body.
        QTRY_COMPARE_WITH_TIMEOUT(f->changes->count(), 1, 15000);

        m_server.on("GET", kStatus, ScriptedAnswer::json(body));
        f->app().getSubmitStatus();
        QTRY_COMPARE_WITH_TIMEOUT(f->changes->count(), 2, 15000);
        QCOMPARE(f->app().isSuspend(), suspended);
        QCOMPARE(f->app().suspendMessage(), message);
    }

    void paymentProcessShowsTheNotice()
    {
        const QByteArray png = pngBytes(300, 400);
        ScriptedAnswer picture;
        picture.body = png;
        picture.contentType = "image/png";
        m_server.on("GET", QStringLiteral("/images/packages.png"), picture);
        // The picture's address points at the fake server itself, so the dialog really fetches and
        // decodes it.
        const QByteArray body = "{\"data\":{\"message\":\"1. Choose a package.\\n2. Pay.\",\"packages_photo\":\""
                                + m_server.origin().toUtf8() + "/images/packages.png\"}}";
        m_server.on("GET", kProcess, ScriptedAnswer::json(body));

        f->app().getPaymentProcess(f->caller);
        QTRY_COMPARE_WITH_TIMEOUT(f->stack(), (QStringList{"Caller", "paymentSubscribeDialog"}), 15000);
        QCOMPARE(f->topMessage(), QStringLiteral("1. Choose a package.\n2. Pay."));
        auto *image = f->top()->findChild<RemotePicture *>();
        QVERIFY(image);
        QTRY_VERIFY_WITH_TIMEOUT(!image->image().isNull(), 15000);
        // The decoded picture keeps the 300×400 size that pngBytes encoded.
        QCOMPARE(image->image().size(), QSize(300, 400));
        Screenshot::save(f->window.get(), QStringLiteral("account_payment_notice"));
        auto *ok = f->top()->findChild<QWidget *>(QStringLiteral("okButton"));
        // The dialog gives the OK button the focus when it opens.
        QVERIFY(ok && ok->hasFocus());
        const RecordedRequest r = m_server.requests("GET", kProcess).value(0);
        // This request carries device_os on top of s_key, with the value "window".
        QCOMPARE(r.queryKeys(), (QStringList{"s_key", "device_os"}));
        QCOMPARE(r.queryValue("device_os"), QStringLiteral("window"));

        f->pressOk();
        QTRY_COMPARE(f->stack(), QStringList{"Caller"});
    }

    // Only an answer without a "data" object shows nothing.
    void paymentProcessNeedsADataObject_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::newRow("no data") << QByteArray(R"({"message":"Pay"})");
        QTest::newRow("data null") << QByteArray(R"({"data":null,"message":"Pay"})");
        QTest::newRow("data a list") << QByteArray(R"({"data":[{"message":"Pay"}]})");
        QTest::newRow("data a text") << QByteArray(R"({"data":"Pay"})");
    }
    void paymentProcessNeedsADataObject()
    {
        QFETCH(QByteArray, body);
        // Each body lacks a data object of its own, so no notice may open.
        expectNoNotice(kProcess, body, [this] { f->app().getPaymentProcess(f->caller); });
    }

    // Any "data" object is a notice: without a picture (or with one that is no address) it shows
    // its message alone, without the picture's box; without a message, the picture and OK.
    void paymentProcessShowsAnyDataObject_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("message");
        QTest::addColumn<bool>("picture");
        QTest::newRow("no photo") << QByteArray(R"({"data":{"message":"Pay"}})") << "Pay" << false;
        QTest::newRow("photo a number") << QByteArray(R"({"data":{"message":"Pay","packages_photo":1}})") << "Pay" << false;
        // An address that cannot load still gets the picture box; only whether the box is there is
        // checked.
        QTest::newRow("no message") << QByteArray("{\"data\":{\"packages_photo\":\"https://img.invalid/p.png\"}}") << ""
                                    << true;
        // Even an empty data object opens the dialog, with an empty message and no picture.
        QTest::newRow("empty object") << QByteArray(R"({"data":{}})") << "" << false;
    }
    void paymentProcessShowsAnyDataObject()
    {
        QFETCH(QByteArray, body);
        QFETCH(QString, message);
        QFETCH(bool, picture);
        m_server.on("GET", kProcess, ScriptedAnswer::json(body));
        f->app().getPaymentProcess(f->caller);
        QTRY_COMPARE_WITH_TIMEOUT(f->stack(), (QStringList{"Caller", "paymentSubscribeDialog"}), 15000);
        QCOMPARE(f->topMessage(), message);
        QCOMPARE(f->top()->findChild<RemotePicture *>() != nullptr, picture);
        auto *ok = f->top()->findChild<QWidget *>(QStringLiteral("okButton"));
        // Retried, because the focus may arrive after the dialog appears.
        QTRY_VERIFY(ok && ok->hasFocus());
        f->pressOk();
        QTRY_COMPARE(f->stack(), QStringList{"Caller"});
    }

    // The fake API checks the form as the service does: the five parts in order, four of them
    // texts and the screenshot a file with its name alone.
    void submitSendsTheMultipartForm_data()
    {
        QTest::addColumn<QString>("fileName");
        QTest::addColumn<QString>("sentName");
        QTest::newRow("a plain path") << QStringLiteral("pay.png") << QStringLiteral("pay.png");
        QTest::newRow("back slashes") << QStringLiteral("C:\\shots\\pay.png") << QStringLiteral("pay.png");
    }
    void submitSendsTheMultipartForm()
    {
        QFETCH(QString, fileName);
        QFETCH(QString, sentName);
        const QByteArray png = pngBytes(20, 30);
        const QString path = writeFile(fileName, png);
        QVERIFY(!path.isEmpty());

        QStringList problems;
        // The handler gathers every difference from the expected form and answers 201 only when
        // there is none, so a wrong form ends in a failed dialog as well.
        m_server.on("POST", kPayments, [&problems, png](const RecordedRequest &r) {
            QStringList names;
            for (const auto &part : r.parts)
                names << QString::fromUtf8(part.name);
            if (names != QStringList{"member_id", "package_id", "transaction_id", "platform_id", "screenshot"})
                problems << QStringLiteral("parts: ") + names.join(',');
            // The expected texts follow the call below: member "1000", package "2", transaction
            // "TX 0042" and platform 3, sent in that part order.
            const QList<QByteArray> texts{"1000", "2", "TX 0042", "3"};
            // qMin keeps the loop inside the parts that really arrived when fewer than four came.
            for (int i = 0; i < qMin(4, int(r.parts.size())); ++i) {
                if (!r.parts.at(i).fileName.isEmpty() || r.parts.at(i).data != texts.at(i))
                    problems << QStringLiteral("text part %1").arg(i);
            }
            if (r.parts.size() == 5) {
                const auto &shot = r.parts.at(4);
                if (shot.data != png || shot.contentType != "image/png")
                    problems << QStringLiteral("screenshot bytes or kind");
                // Both rows expect "pay.png", so any folder part of the path must be dropped from
                // the file name.
                if (shot.fileName != "pay.png")
                    problems << QStringLiteral("file name ") + QString::fromUtf8(shot.fileName);
            }
            if (!r.header("Content-Type").startsWith("multipart/form-data"))
                problems << QStringLiteral("not multipart");
            return ScriptedAnswer::json(R"({"message":"Your payment has been submitted."})", problems.isEmpty() ? 201 : 422);
        });
        Q_UNUSED(sentName);

        QSignalSpy changed(&f->app(), &Store::changed);
        f->app().submitPaymentForm(f->caller, path, QStringLiteral("2"), QStringLiteral("1000"),
                                   QStringLiteral("TX 0042"), 3);
        // The flag stays false until the server has answered.
        QVERIFY(!f->app().isPaymentSubmitted());
        QCOMPARE(f->stack(), (QStringList{"Caller", "loadingDialog"}));
        // The result dialog goes on the stack as errorDialog whether the payment failed or
        // succeeded.
        QTRY_COMPARE_WITH_TIMEOUT(f->stack(), (QStringList{"Caller", "errorDialog"}), 15000);
        QVERIFY2(problems.isEmpty(), qPrintable(problems.join("; ")));
        QCOMPARE(f->topTitle(), QStringLiteral("Successful"));
        QCOMPARE(f->topMessage(), QStringLiteral("Your payment has been submitted."));
        QVERIFY(f->app().isPaymentSubmitted());
        // A successful submission makes exactly one change.
        QCOMPARE(changed.count(), 1);
        QVERIFY(hasValidRequestKey(m_server.requests().value(0)));
        QCOMPARE(m_server.requests().value(0).queryKeys(), QStringList{"s_key"});

        // updateRefresh clears the submitted flag and makes one more change.
        f->app().updateRefresh();
        QVERIFY(!f->app().isPaymentSubmitted());
        QCOMPARE(changed.count(), 2);
    }

    void submitFailures_data()
    {
        QTest::addColumn<int>("status"); // 0: nobody answers
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<bool>("fileReadable");
        QTest::addColumn<int>("requests");
        QTest::addColumn<QString>("message");
        const QString plain = QStringLiteral("The payment could not be submitted. Please try again.");
        QTest::newRow("refused with a message") << 422 << QByteArray(R"({"message":"This transaction was already submitted."})") << true << 1
                                                << QStringLiteral("This transaction was already submitted.");
        // A refusal with no message shows an empty message, not the plain fallback.
        QTest::newRow("refused without a message") << 422 << QByteArray(R"({"errors":{}})") << true << 1 << QString();
        // A body that is not JSON falls back to the plain text.
        QTest::newRow("refused without JSON") << 500 << QByteArray("<html>Internal error</html>") << true << 1 << plain;
        // With no server answering, nothing is recorded as received.
        QTest::newRow("server down") << 0 << QByteArray() << true << 0 << plain;
        // An unreadable screenshot stops the submission before any request goes out.
        QTest::newRow("file gone") << 201 << QByteArray(R"({"message":"OK"})") << false << 0
                                   << QStringLiteral("The screenshot could not be read. Please choose it again.");
    }
    void submitFailures()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(bool, fileReadable);
        QFETCH(int, requests);
        QFETCH(QString, message);
        if (status == 0)
            start(true);
        m_server.on("POST", kPayments, ScriptedAnswer::json(body, status));
        // missing.png is never written, so the path names no file.
        const QString path = fileReadable ? writeFile(QStringLiteral("shot.png"), pngBytes(10, 10))
                                          : m_files.filePath(QStringLiteral("missing.png"));

        f->app().submitPaymentForm(f->caller, path, QStringLiteral("2"), QStringLiteral("1000"),
                                   QStringLiteral("TX 1"), 3);
        if (!fileReadable)
            QCOMPARE(f->stack(), (QStringList{"Caller", "errorDialog"})); // no loading dialog first
        QTRY_COMPARE_WITH_TIMEOUT(f->stack(), (QStringList{"Caller", "errorDialog"}), 15000);
        waitSettled();
        QCOMPARE(f->topTitle(), QStringLiteral("Failed"));
        QCOMPARE(f->topMessage(), message);
        QCOMPARE(m_server.count("POST", kPayments), requests);
        QVERIFY(!f->app().isPaymentSubmitted());
    }

    void paymentHistories()
    {
        // The second entry lacks most fields and must still be accepted.
        m_server.on("GET", kPayments, jsonAnswer(R"({"data":[{"id":9002,"package_id":2,"package_name":"3 Months","amount":14000,"status":"Pending","platform_title":"Bank Transfer","transaction_id":"84310027715"},{"id":9001,"package_id":1,"status":"Rejected","remarks":"Wrong number"}]})"));
        f->app().getPaymentHistories();
        QTRY_COMPARE_WITH_TIMEOUT(f->changes->count(), 1, 15000);
        QCOMPARE(f->app().paymentHistories().size(), 2);
        QCOMPARE(f->app().paymentHistories().first().transactionId, std::optional<QString>(QStringLiteral("84310027715")));
        QCOMPARE(m_server.requests().value(0).queryKeys(), QStringList{"s_key"});

        // A malformed answer leaves the list as it was.
        m_server.on("GET", kPayments, jsonAnswer(R"({"data":[{"id":"9003"}]})"));
        f->app().getPaymentHistories();
        // The request count is awaited instead of a change, because a rejected answer makes no
        // change.
        QTRY_COMPARE_WITH_TIMEOUT(m_server.count("GET", kPayments), 2, 15000);
        waitSettled();
        QCOMPARE(f->app().paymentHistories().size(), 2);
        QCOMPARE(f->changes->count(), 1);
    }
};

TAVLION_TEST_MAIN(TestPaymentOperations)
#include "tst_payment_operations.moc"
