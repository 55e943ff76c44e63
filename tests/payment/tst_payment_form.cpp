#include "payment_screen_fixture.h"
#include "test_main.h"
#include "paint_record.h"

#include "provider/payment_subscribe_dialog.h"
#include "screens/payment_form/payment_form_parts.h"
#include "screens/payment_form/payment_widgets.h"
#include "screens/payment_form/select_package.h"
#include "utils/app_colors.h"
#include "utils/widgets/image_view.h"
#include "utils/widgets/keyboard_sheet.h"

#include <QAbstractItemView>
#include <QDir>
#include <QFileDialog>
#include <QLineEdit>
#include <QScrollArea>
#include <QScreen>
#include <QScrollBar>

using paytest::data;
using paytest::json;

namespace {

const QString kPayments = QStringLiteral("/api/payments");
const QString kPackages = QStringLiteral("/api/payment-form-info");
const QString kStatus = QStringLiteral("/api/payment-submit-status");
const QString kEnterTransaction = QStringLiteral(
    "Please enter Transaction No/ ID(ငွေလွှဲ လုပ်ဆောင်မှုအမှတ်/လုပ်ငန်းစဥ်အမှတ်)");
const QString kScreenshotHint = QStringLiteral(
    "Choose Image ကိုနှိပ်ပြီး ငွေလွှဲ screenshot ကို upload ပါ။");

QJsonObject package(int id, const QString &title, int price, const QString &description)
{
    return {{"id", id}, {"title", title}, {"months", 1}, {"price", price}, {"description", description}};
}

} // namespace

// The payment form as a member uses it, against the fake API: choosing with the keys, the real
// file dialog, validation, the upload and what the form keeps or resets afterwards.
class TestPaymentForm : public QObject
{
    Q_OBJECT

    paytest::ScreenFixture f;
    QTemporaryDir m_files;
    QPointer<SelectPackage> m_page;
    QString m_shot;      // a screenshot the member can pick
    QString m_otherShot; // and another one

    QJsonArray packages(int count = 3) const
    {
        const QJsonArray all{package(11, "1 Month", 5000, "Every movie, series and live channel for 30 days."),
                             package(12, "3 Months", 14000, "Three months of everything."),
                             package(13, "6 Months", 27000, "Half a year of everything.")};
        QJsonArray out;
        for (int i = 0; i < count; ++i)
            out.append(all.at(i));
        return out;
    }

    QJsonArray platforms(int count = 2) const
    {
        QJsonArray out;
        const char *titles[] = {"Mobile Wallet", "Bank Transfer"};
        for (int i = 0; i < count; ++i) {
            out.append(QJsonObject{{"id", 21 + i},
                                   {"title", titles[i]},
                                   {"logo", f.image(QStringLiteral("platform-%1.png").arg(21 + i))},
                                   {"transaction_sample_image", f.image(QStringLiteral("sample-%1.png").arg(21 + i))}});
        }
        return out;
    }

    void serveForm(const QJsonArray &packageList, const QJsonArray &platformList)
    {
        f.server.on("GET", kPackages,
                    data(QJsonObject{{"packages", packageList}, {"platform", platformList}}));
    }

    void serveStatus(bool suspended, const QString &message = QString())
    {
        QJsonObject answer{{"data", QJsonObject{{"is_suspend", suspended ? 1 : 0}}}};
        if (!message.isNull())
            answer.insert("message", message);
        f.server.on("GET", kStatus, json(answer));
    }

    // The form through the given door, with the answers it asks for already in place.
    void openForm(bool showHeader = true, bool withProfile = true)
    {
        f.open();
        if (withProfile) {
            f.app().getProfile(f.navigator);
            QTRY_VERIFY_WITH_TIMEOUT(f.app().profileData().has_value(), 15000);
        }
        m_page = f.push(new SelectPackage(*f.stores, showHeader));
        QTRY_VERIFY_WITH_TIMEOUT(f.settled(), 15000);
    }

    template <typename T> T *child(const char *name) const
    {
        T *w = m_page ? m_page->findChild<T *>(QString::fromLatin1(name)) : nullptr;
        if (!w)
            qWarning("no child %s", name);
        return w;
    }

    PaymentChooser *packageChooser() const { return child<PaymentChooser>("packageChooser"); }
    PaymentChooser *platformChooser() const { return child<PaymentChooser>("platformChooser"); }
    TransactionFrame *frame() const { return child<TransactionFrame>("transactionFrame"); }
    QLineEdit *entry() const { return child<QLineEdit>("transactionEntry"); }
    ScreenshotBox *screenshotBox() const { return child<ScreenshotBox>("screenshotBox"); }
    PaymentButton *chooseImage() const { return child<PaymentButton>("chooseImageButton"); }
    PaymentButton *submitButton() const { return child<PaymentButton>("submitButton"); }

    // Opens a chooser with Select, highlights the item and picks it with Select.
    void choose(PaymentChooser *chooser, int index)
    {
        chooser->setFocus(Qt::OtherFocusReason);
        QTRY_VERIFY(chooser->hasFocus());
        f.press(Qt::Key_Select);
        QTRY_VERIFY(chooser->view()->isVisible());
        chooser->view()->setCurrentIndex(chooser->model()->index(index, 0));
        f.press(Qt::Key_Select);
        QTRY_VERIFY(!chooser->view()->isVisible());
        QCOMPARE(chooser->currentIndex(), index);
        QApplication::setActiveWindow(f.window.get());
    }

    // Choose Image by Enter, then the real file dialog: the file's path typed into its name field
    // and Return, or Escape to cancel.
    void pickThroughDialog(const QString &path, bool accept = true)
    {
        chooseImage()->setFocus(Qt::OtherFocusReason);
        f.press(Qt::Key_Return);
        QTRY_VERIFY(m_page->imageDialog() && m_page->imageDialog()->isVisible());
        QFileDialog *dialog = m_page->imageDialog();
        QCOMPARE(dialog->fileMode(), QFileDialog::ExistingFile);
        QCOMPARE(dialog->nameFilters(), QStringList{QStringLiteral("Images (*.bmp *.gif *.jpeg *.jpg *.png)")});
        QVERIFY(dialog->isModal() || dialog->windowModality() != Qt::NonModal);
        if (accept) {
            auto *name = dialog->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
            QVERIFY(name);
            name->setText(path);
            QTest::keyClick(name, Qt::Key_Return);
        } else {
            QTest::keyClick(dialog, Qt::Key_Escape);
        }
        QTRY_VERIFY(!m_page->imageDialog());
        QApplication::setActiveWindow(f.window.get());
        QTRY_VERIFY(QApplication::activeWindow() == f.window.get());
    }

    // Select on the frame puts the cursor in the entry (the computer's keyboard); then typing.
    void typeTransaction(const QString &text)
    {
        frame()->setFocus(Qt::OtherFocusReason);
        f.press(Qt::Key_Select);
        QTRY_VERIFY(entry()->hasFocus());
        entry()->clear();
        QTest::keyClicks(entry(), text);
    }

    QScrollArea *formScroll() const { return child<QScrollArea>("paymentFormScroll"); }

    // True when the whole of `w` shows inside the form's scroll view.
    bool inView(const QWidget *w) const
    {
        QScrollArea *area = formScroll();
        if (!w || !area)
            return false;
        const QRect r(w->mapTo(area->viewport(), QPoint(0, 0)), w->size());
        return area->viewport()->rect().contains(r);
    }

    // The controls of the form drawn focused: those that say so (focusLook), the others when they
    // hold the focus.
    QStringList drawnFocused() const
    {
        QStringList out;
        for (QWidget *w : m_page->findChildren<QWidget *>()) {
            if (w->focusPolicy() == Qt::NoFocus || !w->isVisible())
                continue;
            const QVariant look = w->property("focusLook");
            if (look.isValid() ? look.toBool() : w->hasFocus())
                out << w->objectName();
        }
        return out;
    }

    // The boxes drawn with the accent outline and the buttons drawn with the accent fill.
    int accentMarks() const
    {
        int marks = 0;
        for (OutlinedBox *box : m_page->findChildren<OutlinedBox *>())
            marks += box->isVisible() && box->outlineColor() == AppColors::accent;
        for (PaymentButton *button : m_page->findChildren<PaymentButton *>())
            marks += button->isVisible() && button->fillColor() == AppColors::accent;
        return marks;
    }

    void pressSubmit()
    {
        submitButton()->setFocus(Qt::OtherFocusReason);
        QTRY_VERIFY(submitButton()->hasFocus());
        f.press(Qt::Key_Return);
    }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(m_files.isValid());
        QDir().mkpath(m_files.filePath("phone/DCIM"));
        m_shot = m_files.filePath("phone/DCIM/receipt shot.png");
        m_otherShot = m_files.filePath("other.jpg");
        QImage image(360, 640, QImage::Format_RGB32);
        image.fill(QColor(0x10, 0x80, 0x40));
        QVERIFY(image.save(m_shot, "PNG"));
        image.fill(QColor(0x80, 0x10, 0x40));
        QVERIFY(image.save(m_otherShot, "JPG"));
    }

    void init()
    {
        f.server.clearLog();
        serveForm(packages(), platforms());
        f.server.on("GET", "/api/subscription/payment-info",
                    data(QJsonObject{{"Account name", "Tavlion Media"}, {"Wallet", "09 400 000 123"}}));
        serveStatus(false);
        f.server.on("GET", "/api/subscription/payment-process", json({{"message", "OK"}}));
        f.server.on("GET", "/api/profile", data(QJsonObject{{"id", 1000}, {"name", "Ann"}, {"devicesList", QJsonArray()}}));
        f.server.on("POST", kPayments, json({{"message", "Your payment has been submitted."}}, 201));
    }

    void cleanup() { f.close(); }

    // The four loads of every opening, the transaction frame holding the focus, the first
    // package chosen with its description in the empty screenshot box, no platform yet.
    void opening()
    {
        openForm();
        QStringList paths;
        for (const RecordedRequest &r : f.server.requests()) {
            if (r.path.startsWith("/api/") && r.path != "/api/profile")
                paths << r.path;
        }
        paths.sort();
        QCOMPARE(paths, (QStringList{"/api/payment-form-info", "/api/payment-submit-status",
                                     "/api/subscription/payment-info", "/api/subscription/payment-process"}));
        QTRY_COMPARE(f.focusName(), QStringLiteral("transactionFrame"));
        QCOMPARE(packageChooser()->itemTexts(), (QStringList{"1 Month,5000 MMK", "3 Months,14000 MMK", "6 Months,27000 MMK"}));
        QCOMPARE(packageChooser()->currentIndex(), 0);
        QCOMPARE(platformChooser()->itemTexts(), (QStringList{"Mobile Wallet", "Bank Transfer"}));
        QCOMPARE(platformChooser()->currentIndex(), -1);
        QCOMPARE(platformChooser()->placeholderText(), QStringLiteral("Select platform"));
        QCOMPARE(child<QLineEdit>("paymentInfo")->placeholderText(),
                 QStringLiteral("Account name: Tavlion Media, Wallet: 09 400 000 123"));
        QVERIFY(!child<QLineEdit>("paymentInfo")->isEnabled());
        QCOMPARE(screenshotBox()->text(), QStringLiteral("Every movie, series and live channel for 30 days."));
        QVERIFY(!child<ImageView>("sampleImage")->isVisible());
        QCOMPARE(entry()->placeholderText().indexOf(QChar(0x200C)), QStringLiteral("အမှတ်စဥ်ရဲ့").size());
        // Only the frame is outlined while it holds the focus: neither the payment info nor the
        // platform box lights up beside it.
        QCOMPARE(frame()->box()->outlineColor(), AppColors::accent);
        QCOMPARE(child<OutlinedBox>("paymentInfoBox")->outlineColor(), AppColors::darkGrey);
        QCOMPARE(child<OutlinedBox>("platformBox")->outlineColor(), AppColors::darkGrey);
        QCOMPARE(child<OutlinedBox>("packageBox")->outlineColor(), AppColors::darkGrey);
        QCOMPARE(drawnFocused(), QStringList{"transactionFrame"});
        QVERIFY(inView(frame()));
        packageChooser()->setFocus(Qt::OtherFocusReason);
        QTRY_COMPARE(child<OutlinedBox>("packageBox")->outlineColor(), AppColors::accent);
        QCOMPARE(frame()->box()->outlineColor(), AppColors::darkGrey);
    }

    void header_data()
    {
        QTest::addColumn<bool>("showHeader");
        QTest::newRow("pushed") << true;
        QTest::newRow("side menu") << false;
    }
    // Only a pushed form has the header; the form starts at the same place either way.
    void header()
    {
        QFETCH(bool, showHeader);
        openForm(showHeader);
        auto *header = m_page->findChild<QWidget *>("header");
        QCOMPARE(header != nullptr && header->isVisible(), showHeader);
        if (showHeader) {
            QCOMPARE(child<QLabel>("headerTitle")->text(), QStringLiteral("Payment Form"));
            QVERIFY(child<PaymentBackButton>("backButton")->isVisible());
        }
        QCOMPARE(child<QScrollArea>("paymentFormScroll")->geometry().top(), SelectPackage::kHeaderHeight);
        Screenshot::save(f.window.get(), showHeader ? "payment_form_pushed" : "payment_form_side_menu");
    }

    void backControl_data()
    {
        QTest::addColumn<int>("key");
        QTest::newRow("Select") << int(Qt::Key_Select);
        QTest::newRow("Enter") << int(Qt::Key_Return);
        QTest::newRow("keypad Enter") << int(Qt::Key_Enter);
    }
    void backControl()
    {
        QFETCH(int, key);
        openForm(true);
        auto *back = child<PaymentBackButton>("backButton");
        back->setFocus(Qt::OtherFocusReason);
        QTRY_VERIFY(back->hasFocus());
        f.press(key);
        QTRY_COMPARE(f.navigator->topPage()->objectName(), QStringLiteral("Base"));
        QTRY_VERIFY(f.window->focusWidget() != nullptr);
    }

    // Each failing test in its order, with its exact text; nothing is sent, nothing is lost.
    void validation_data()
    {
        QTest::addColumn<int>("packageCount");
        QTest::addColumn<bool>("image");
        QTest::addColumn<bool>("platform");
        QTest::addColumn<QString>("transaction");
        QTest::addColumn<QString>("message");
        QTest::newRow("empty packages") << 0 << true << true << "123456" << "Please select package";
        QTest::newRow("package only") << 3 << false << false << "" << "Please attach an image ";
        QTest::newRow("package and transaction") << 3 << false << true << "123456" << "Please attach an image ";
        QTest::newRow("package and image") << 3 << true << false << "123456" << "Please select platform";
        QTest::newRow("blanks in the transaction") << 3 << true << true << "   " << kEnterTransaction;
        QTest::newRow("empty transaction") << 3 << true << true << "" << kEnterTransaction;
    }
    void validation()
    {
        QFETCH(int, packageCount);
        QFETCH(bool, image);
        QFETCH(bool, platform);
        QFETCH(QString, transaction);
        QFETCH(QString, message);
        serveForm(packages(packageCount), platforms());
        openForm();
        if (packageCount == 0) {
            QVERIFY(!packageChooser()->isEnabled());
            QCOMPARE(packageChooser()->placeholderText(), QStringLiteral("Select a package"));
            QCOMPARE(packageChooser()->currentIndex(), -1);
            QCOMPARE(screenshotBox()->text(), kScreenshotHint);
        }
        if (image)
            pickThroughDialog(m_shot);
        if (platform)
            choose(platformChooser(), 1);
        typeTransaction(transaction);
        pressSubmit();
        QTRY_COMPARE(f.topName(), QStringLiteral("errorDialog"));
        QCOMPARE(f.dialogTitle(), QStringLiteral("Notice"));
        QCOMPARE(f.dialogMessage(), message);
        if (QTest::currentDataTag() == QLatin1String("package and image"))
            Screenshot::save(f.window.get(), "payment_form_notice");
        f.pressOk();
        QTRY_VERIFY(f.top() == m_page);
        QCOMPARE(f.server.count("POST", kPayments), 0);
        QCOMPARE(entry()->text(), transaction);
        QCOMPARE(m_page->pickedImage(), image ? m_shot : QString());
        QCOMPARE(m_page->selectedPlatformIndex(), platform ? std::optional<int>(1) : std::optional<int>());
    }

    // The whole road: keys and the dialog fill the form, the upload carries the fields, the
    // success dialog shows and the form is reset but for the package.
    void validSubmission()
    {
        openForm();
        choose(packageChooser(), 1);
        QCOMPARE(screenshotBox()->text(), QStringLiteral("Three months of everything."));
        choose(platformChooser(), 1);
        QTRY_VERIFY(child<ImageView>("sampleImage")->isVisible());
        QCOMPARE(child<ImageView>("sampleImage")->url(), f.image("sample-22.png"));
        pickThroughDialog(m_shot);
        QCOMPARE(m_page->pickedImage(), m_shot);
        QVERIFY(screenshotBox()->showsImage());
        typeTransaction("  0042 7781  ");
        QTRY_VERIFY(child<ImageView>("sampleImage")->state() == ImageView::State::Ready);
        m_page->findChild<QScrollArea *>("paymentFormScroll")->verticalScrollBar()->setValue(0);
        Screenshot::save(f.window.get(), "payment_form_filled");
        pressSubmit();

        QTRY_COMPARE_WITH_TIMEOUT(f.server.count("POST", kPayments), 1, 15000);
        const RecordedRequest upload = f.server.requests("POST", kPayments).first();
        QHash<QByteArray, RecordedRequest::Part> parts;
        for (const RecordedRequest::Part &part : upload.parts)
            parts.insert(part.name, part);
        QCOMPARE(parts.value("member_id").data, QByteArray("1000"));
        QCOMPARE(parts.value("package_id").data, QByteArray("12"));
        QCOMPARE(parts.value("transaction_id").data, QByteArray("0042 7781"));
        QCOMPARE(parts.value("platform_id").data, QByteArray("22"));
        QCOMPARE(parts.value("screenshot").fileName, QByteArray("receipt shot.png"));
        QVERIFY(parts.value("screenshot").contentType.startsWith("image/"));
        QCOMPARE(parts.value("screenshot").data.size(), QFileInfo(m_shot).size());

        QTRY_COMPARE_WITH_TIMEOUT(f.dialogTitle(), QStringLiteral("Successful"), 15000);
        QCOMPARE(f.dialogMessage(), QStringLiteral("Your payment has been submitted."));
        QTRY_VERIFY(!f.app().isPaymentSubmitted());
        QCOMPARE(m_page->pickedImage(), QString());
        QCOMPARE(entry()->text(), QString());
        QCOMPARE(m_page->selectedPlatformIndex(), std::optional<int>());
        QCOMPARE(platformChooser()->currentIndex(), -1);
        QVERIFY(!child<ImageView>("sampleImage")->isVisible());
        QCOMPARE(m_page->selectedPackageIndex(), 1);
        QCOMPARE(packageChooser()->currentIndex(), 1);
        QVERIFY(!screenshotBox()->showsImage());
        QCOMPARE(screenshotBox()->text(), QStringLiteral("Three months of everything."));
        f.pressOk();
        QTRY_VERIFY(f.top() == m_page);
    }

    void failedUploadKeepsEverything()
    {
        f.server.on("POST", kPayments, json({{"message", "The selected package is invalid."}}, 422));
        openForm();
        choose(platformChooser(), 0);
        pickThroughDialog(m_shot);
        typeTransaction("778899");
        pressSubmit();
        QTRY_COMPARE_WITH_TIMEOUT(f.dialogTitle(), QStringLiteral("Failed"), 15000);
        QCOMPARE(f.dialogMessage(), QStringLiteral("The selected package is invalid."));
        f.pressOk();
        QTRY_VERIFY(f.top() == m_page);
        QCOMPARE(entry()->text(), QStringLiteral("778899"));
        QCOMPARE(m_page->pickedImage(), m_shot);
        QCOMPARE(m_page->selectedPlatformIndex(), std::optional<int>(0));
        QCOMPARE(m_page->selectedPackageIndex(), 0);
    }

    // A second choice replaces the first; a cancelled dialog keeps what was chosen.
    void dialogChoices()
    {
        openForm();
        pickThroughDialog(m_shot);
        QCOMPARE(m_page->pickedImage(), m_shot);
        pickThroughDialog(m_otherShot);
        QCOMPARE(m_page->pickedImage(), m_otherShot);
        pickThroughDialog(m_shot, false);
        QCOMPARE(m_page->pickedImage(), m_otherShot);
        QVERIFY(screenshotBox()->showsImage());
        QCOMPARE(screenshotBox()->imagePath(), m_otherShot);
    }

    void suspended_data()
    {
        QTest::addColumn<QString>("message");
        QTest::newRow("with a message") << QStringLiteral("Payments are paused for your account.");
        QTest::newRow("without a message") << QString();
    }
    void suspended()
    {
        QFETCH(QString, message);
        serveStatus(true, message);
        openForm();
        QTRY_VERIFY(f.app().isSuspend());
        QVERIFY(!screenshotBox()->isVisible());
        QVERIFY(!chooseImage()->isVisible());
        QVERIFY(!submitButton()->isVisible());
        auto *red = child<QLabel>("suspendMessage");
        QVERIFY(red->isVisible());
        QCOMPARE(red->text(), message);
        QCOMPARE(red->palette().color(QPalette::WindowText), QColor(0xF4, 0x43, 0x36));
        // Down on the frame is used up: there is no Choose Image to go to.
        frame()->setFocus(Qt::OtherFocusReason);
        QTRY_VERIFY(frame()->hasFocus());
        f.press(Qt::Key_Down);
        QTest::qWait(50);
        QCOMPARE(f.focusName(), QStringLiteral("transactionFrame"));
        // The choosers and the entry still work.
        choose(platformChooser(), 1);
        typeTransaction("123456");
        QCOMPARE(entry()->text(), QStringLiteral("123456"));
        if (!message.isEmpty())
            Screenshot::save(f.window.get(), "payment_form_suspended");
    }

    void downFromTheFrame()
    {
        openForm();
        frame()->setFocus(Qt::OtherFocusReason);
        f.press(Qt::Key_Down);
        QTRY_COMPARE(f.focusName(), QStringLiteral("chooseImageButton"));
        QCOMPARE(chooseImage()->fillColor(), AppColors::accent);
        QCOMPARE(submitButton()->fillColor(), QColor(Qt::white));
        f.press(Qt::Key_Down);
        QTRY_COMPARE(f.focusName(), QStringLiteral("submitButton"));
        // Arrows on a chooser move the focus and never change the choice.
        packageChooser()->setFocus(Qt::OtherFocusReason);
        f.press(Qt::Key_Down);
        QTRY_VERIFY(!packageChooser()->hasFocus());
        QCOMPARE(packageChooser()->currentIndex(), 0);
    }

    // A reload with shorter lists: the package goes back to the first, the platform to none.
    void shorterListsAfterReload()
    {
        openForm();
        choose(packageChooser(), 2);
        choose(platformChooser(), 1);
        serveForm(packages(1), platforms(1));
        f.app().getPaymentPackages();
        QTRY_COMPARE_WITH_TIMEOUT(packageChooser()->count(), 1, 15000);
        QCOMPARE(m_page->selectedPackageIndex(), 0);
        QCOMPARE(packageChooser()->currentIndex(), 0);
        QCOMPARE(m_page->selectedPlatformIndex(), std::optional<int>());
        QCOMPARE(platformChooser()->currentIndex(), -1);
        QCOMPARE(screenshotBox()->text(), QStringLiteral("Every movie, series and live channel for 30 days."));
    }

    // Nothing goes out before the member's profile is there; the profile is asked for.
    void noProfile()
    {
        openForm(true, false);
        const int profileRequests = f.server.count("GET", "/api/profile");
        choose(platformChooser(), 0);
        pickThroughDialog(m_shot);
        typeTransaction("123456");
        pressSubmit();
        QTRY_COMPARE(f.dialogTitle(), QStringLiteral("Notice"));
        QCOMPARE(f.dialogMessage(), QStringLiteral("Your profile is still loading. Please try again."));
        QTRY_COMPARE_WITH_TIMEOUT(f.server.count("GET", "/api/profile"), profileRequests + 1, 15000);
        QCOMPARE(f.server.count("POST", kPayments), 0);
        f.pressOk();
        QTRY_VERIFY(f.top() == m_page);
        QCOMPARE(entry()->text(), QStringLiteral("123456"));
    }

    void transactionFrameKeys_data()
    {
        QTest::addColumn<bool>("systemKeyboard");
        QTest::addColumn<int>("key");
        QTest::newRow("on-screen keyboard, Select") << false << int(Qt::Key_Select);
        QTest::newRow("on-screen keyboard, Enter") << false << int(Qt::Key_Return);
        QTest::newRow("system keyboard, Select") << true << int(Qt::Key_Select);
        QTest::newRow("system keyboard, keypad Enter") << true << int(Qt::Key_Enter);
    }
    void transactionFrameKeys()
    {
        QFETCH(bool, systemKeyboard);
        QFETCH(int, key);
        f.open();
        f.prefs().setValue(QStringLiteral("kboard"), systemKeyboard);
        f.app().getProfile(f.navigator);
        m_page = f.push(new SelectPackage(*f.stores, true));
        QTRY_VERIFY_WITH_TIMEOUT(f.settled(), 15000);
        frame()->setFocus(Qt::OtherFocusReason);
        QTRY_VERIFY(frame()->hasFocus());
        f.press(key);
        if (systemKeyboard) {
            QTRY_VERIFY(entry()->hasFocus());
            QScrollBar *bar = m_page->findChild<QScrollArea *>("paymentFormScroll")->verticalScrollBar();
            QTRY_COMPARE(bar->value(), bar->maximum());
            QCOMPARE(f.topName(), QStringLiteral("SelectPackage"));
            // Still the frame's: the outline stays lit while the cursor is in the entry.
            QCOMPARE(frame()->box()->outlineColor(), AppColors::accent);
        } else {
            QTRY_COMPARE(f.topName(), QStringLiteral("keyboardSheet"));
            auto *sheet = qobject_cast<KeyboardSheet *>(f.top());
            QVERIFY(sheet);
            QVERIFY(sheet->keyboard());
            f.press(Qt::Key_Escape);
            QTRY_VERIFY(f.top() == m_page);
        }
    }

    // Select on the side menu hands the focus to the transaction frame; Right does not.
    void handOverFromTheSideMenu_data()
    {
        QTest::addColumn<bool>("select");
        QTest::newRow("Select") << true;
        QTest::newRow("Right") << false;
    }
    void handOverFromTheSideMenu()
    {
        QFETCH(bool, select);
        openForm(false);
        // The side menu shares the dashboard's entry with the page, so it stands inside the
        // top entry here too (the navigator hands the focus back to an entry that lost it).
        auto *menu = new QWidget(m_page);
        menu->setObjectName(QStringLiteral("sideMenu"));
        menu->setFocusPolicy(Qt::StrongFocus);
        menu->setGeometry(0, 0, 2, 2);
        menu->show();
        menu->setFocus(Qt::OtherFocusReason);
        QTRY_VERIFY(menu->hasFocus());
        if (select) {
            f.app().updateFocus(FocusSelectType::UI);
            f.app().updateFocusEnter(FocusSelectType::ONLYENTER);
            QTRY_COMPARE(f.focusName(), QStringLiteral("transactionFrame"));
            QTRY_COMPARE(f.app().focusEnterType(), FocusSelectType::IDLE);
        } else {
            f.app().updateFocus(FocusSelectType::UI);
            QTest::qWait(50);
            QCOMPARE(f.focusName(), QStringLiteral("sideMenu"));
        }
    }

    // Whatever takes the focus is scrolled into view, and exactly one control is drawn focused:
    // Down from the frame reaches Choose Image and Submit below the fold, the arrows walk back up
    // to the choosers, in both window sizes, with and without the sample receipt above.
    void focusedControlInView_data()
    {
        QTest::addColumn<QSize>("size");
        QTest::addColumn<bool>("platformChosen");
        QTest::addColumn<QString>("start");
        QTest::addColumn<QList<int>>("keys");
        QTest::addColumn<QStringList>("focus"); // after each key
        const QList<int> down2{Qt::Key_Down, Qt::Key_Down};
        const QList<int> down3{Qt::Key_Down, Qt::Key_Down, Qt::Key_Down};
        const QList<int> up4{Qt::Key_Up, Qt::Key_Up, Qt::Key_Up, Qt::Key_Up};
        const QStringList toSubmit{"chooseImageButton", "submitButton"};
        const QStringList fromPlatform{"transactionFrame", "chooseImageButton", "submitButton"};
        const QStringList upToPackage{"chooseImageButton", "transactionFrame", "platformChooser", "packageChooser"};
        for (const QSize &size : {QSize(900, 600), QSize(1280, 720)}) {
            const QByteArray tag = QByteArray::number(size.width()) + 'x' + QByteArray::number(size.height());
            QTest::newRow(tag + ": Down from the frame") << size << false << "transactionFrame" << down2 << toSubmit;
            QTest::newRow(tag + ": Down under the sample receipt")
                << size << true << "platformChooser" << down3 << fromPlatform;
            QTest::newRow(tag + ": Up from Submit") << size << false << "submitButton" << up4 << upToPackage;
            QTest::newRow(tag + ": Up over the sample receipt") << size << true << "submitButton" << up4 << upToPackage;
        }
    }
    void focusedControlInView()
    {
        QFETCH(QSize, size);
        QFETCH(bool, platformChosen);
        QFETCH(QString, start);
        QFETCH(QList<int>, keys);
        QFETCH(QStringList, focus);
        openForm();
        f.window->resize(size);
        QTRY_COMPARE(m_page->size().width(), size.width());
        QTRY_COMPARE(f.focusName(), QStringLiteral("transactionFrame"));
        if (platformChosen) {
            choose(platformChooser(), 0);
            QTRY_VERIFY(child<ImageView>("sampleImage")->isVisible());
        }
        QWidget *first = child<QWidget>(qPrintable(start));
        QVERIFY(first);
        first->setFocus(Qt::OtherFocusReason);
        QTRY_COMPARE(f.focusName(), start);
        QTRY_VERIFY(inView(first));
        for (int i = 0; i < keys.size(); ++i) {
            f.press(keys.at(i));
            QTRY_COMPARE(f.focusName(), focus.at(i));
            QWidget *now = QApplication::focusWidget();
            QVERIFY2(inView(now), qPrintable(focus.at(i)));
            QCOMPARE(drawnFocused(), QStringList{focus.at(i)});
            QCOMPARE(accentMarks(), 1);
        }
        if (QTest::currentDataTag() == QByteArray("900x600: Down under the sample receipt"))
            Screenshot::save(f.window.get(), "payment_form_choose_image_in_view");
    }

    // Select, Enter and the keypad's Enter on a chooser open its list as Space does, with a
    // visible cursor on a row (the first while nothing is chosen) and the box lit for it alone;
    // Escape closes the list and the chooser keeps the focus and its choice.
    void chooserKeys_data()
    {
        QTest::addColumn<QString>("chooser");
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("chosen"); // -1: nothing chosen before
        QTest::newRow("platform, Return") << "platformChooser" << int(Qt::Key_Return) << -1;
        QTest::newRow("platform, keypad Enter") << "platformChooser" << int(Qt::Key_Enter) << -1;
        QTest::newRow("platform, Select") << "platformChooser" << int(Qt::Key_Select) << -1;
        QTest::newRow("platform, Space") << "platformChooser" << int(Qt::Key_Space) << -1;
        QTest::newRow("platform chosen, Return") << "platformChooser" << int(Qt::Key_Return) << 1;
        QTest::newRow("package, Return") << "packageChooser" << int(Qt::Key_Return) << 2;
    }
    void chooserKeys()
    {
        QFETCH(QString, chooser);
        QFETCH(int, key);
        QFETCH(int, chosen);
        openForm(false);
        QTRY_COMPARE(f.focusName(), QStringLiteral("transactionFrame"));
        auto *box = child<PaymentChooser>(qPrintable(chooser));
        if (chosen >= 0)
            choose(box, chosen);
        const int before = box->currentIndex();
        box->setFocus(Qt::OtherFocusReason);
        QTRY_VERIFY(box->hasFocus());
        QCOMPARE(drawnFocused(), QStringList{chooser});
        QCOMPARE(accentMarks(), 1);
        f.press(key);
        QTRY_VERIFY(box->view()->isVisible());
        const QModelIndex cursor = box->view()->currentIndex();
        QVERIFY(cursor.isValid());
        QCOMPARE(cursor.row(), qMax(0, chosen));
        QVERIFY(box->view()->selectionModel()->isSelected(cursor));
        QCOMPARE(f.top(), m_page.data());
        if (QTest::currentDataTag() == QByteArray("platform, Return"))
            Screenshot::save(f.window.get(), "payment_form_platform_list");
        f.press(Qt::Key_Escape);
        QTRY_VERIFY(!box->view()->isVisible());
        QApplication::setActiveWindow(f.window.get());
        QTRY_VERIFY(box->hasFocus());
        QCOMPARE(box->currentIndex(), before);
        QCOMPARE(f.top(), m_page.data());
        QCOMPARE(drawnFocused(), QStringList{chooser});
    }

    // Characters and editing keys typed on the frame act in the entry at once: nothing waits for
    // Return and nothing is lost. Up and Down still move between the controls.
    void typingOnTheFrame_data()
    {
        QTest::addColumn<QString>("before");
        QTest::addColumn<QList<int>>("keys"); // key | modifiers
        QTest::addColumn<QString>("after");
        QTest::addColumn<QString>("focus");
        const int ctrlA = int(Qt::ControlModifier) | Qt::Key_A;
        QTest::newRow("digits") << "" << QList<int>{Qt::Key_4, Qt::Key_2, Qt::Key_7} << "427" << "transactionEntry";
        QTest::newRow("keypad digits")
            << "" << QList<int>{int(Qt::KeypadModifier) | Qt::Key_8, int(Qt::KeypadModifier) | Qt::Key_1} << "81"
            << "transactionEntry";
        QTest::newRow("digits after a number") << "0042" << QList<int>{Qt::Key_9} << "00429" << "transactionEntry";
        QTest::newRow("BackSpace") << "778899" << QList<int>{Qt::Key_Backspace} << "77889" << "transactionEntry";
        QTest::newRow("select all and Delete") << "778899" << QList<int>{ctrlA, Qt::Key_Delete} << "" << "transactionEntry";
        QTest::newRow("select all and a digit") << "778899" << QList<int>{ctrlA, Qt::Key_5} << "5" << "transactionEntry";
        QTest::newRow("letters too") << "" << QList<int>{Qt::Key_T, Qt::Key_X} << "tx" << "transactionEntry";
        QTest::newRow("Down still moves on") << "12" << QList<int>{Qt::Key_Down} << "12" << "chooseImageButton";
    }
    void typingOnTheFrame()
    {
        QFETCH(QString, before);
        QFETCH(QList<int>, keys);
        QFETCH(QString, after);
        QFETCH(QString, focus);
        openForm();
        QTRY_COMPARE(f.focusName(), QStringLiteral("transactionFrame"));
        entry()->setText(before);
        QCOMPARE(drawnFocused(), QStringList{"transactionFrame"});
        for (int k : keys) {
            const QKeyCombination combination = QKeyCombination::fromCombined(k);
            f.press(combination.key(), combination.keyboardModifiers());
            QCOMPARE(f.focusName(), focus);
        }
        QCOMPARE(entry()->text(), after);
        QCOMPARE(f.top(), m_page.data());
        QCOMPARE(drawnFocused(), QStringList{focus});
        QCOMPARE(accentMarks(), 1);
        if (focus == QLatin1String("transactionEntry"))
            QCOMPARE(frame()->box()->outlineColor(), AppColors::accent);
    }

    // The transaction entry's placeholder is drawn green, as the widget paints it, not white.
    void transactionPlaceholderIsGreen()
    {
        openForm();
        packageChooser()->setFocus(Qt::OtherFocusReason); // the entry shows its placeholder
        QTRY_VERIFY(packageChooser()->hasFocus());
        QLineEdit *edit = entry();
        QVERIFY(edit->text().isEmpty());
        const QColor green(0x4C, 0xAF, 0x50);
        QCOMPARE(edit->palette().color(QPalette::PlaceholderText), green);
        // What the entry paints: its placeholder's strongest pixels are green.
        const QImage shot = edit->grab().toImage().convertToFormat(QImage::Format_ARGB32);
        int greenish = 0;
        int whitish = 0;
        for (int y = 0; y < shot.height(); ++y) {
            for (int x = 0; x < shot.width(); ++x) {
                const QColor c = shot.pixelColor(x, y);
                if (c.alpha() < 128)
                    continue; // the see-through background and the faintest edges of the letters
                if (c.green() > 120 && c.green() > c.red() + 40 && c.green() > c.blue() + 40)
                    ++greenish;
                else if (c.red() > 120 && c.green() > 120 && c.blue() > 120)
                    ++whitish;
            }
        }
        QVERIFY2(greenish > 20, qPrintable(QString::number(greenish)));
        QCOMPARE(whitish, 0);
        Screenshot::save(f.window.get(), "payment_form_placeholder");
    }

    // The payment-process notice opens over the form when the server sends one.
    void paymentProcessNotice()
    {
        f.server.on("GET", "/api/subscription/payment-process",
                    data(QJsonObject{{"message", "Pay, then send the screenshot."},
                                     {"packages_photo", f.image("packages.png")}}));
        openForm();
        QTRY_COMPARE_WITH_TIMEOUT(f.topName(), QStringLiteral("paymentSubscribeDialog"), 15000);
        QTRY_COMPARE(f.focusName(), QStringLiteral("okButton"));
        f.pressOk();
        QTRY_VERIFY(f.top() == m_page);
        QTRY_VERIFY(f.window->focusWidget() != nullptr);
    }

    // The notice stays within the window: its picture's box is at most half the window's height,
    // so the message and OK are in view below it, also in a window lower than the screen. A
    // notice without a picture is still shown, its message alone.
    void paymentProcessNoticeInView_data()
    {
        QTest::addColumn<int>("height"); // 0: the screen's height less 120
        QTest::addColumn<bool>("photo");
        QTest::newRow("900x600") << 600 << true;
        QTest::newRow("a window lower than the screen") << 0 << true;
        QTest::newRow("message only") << 600 << false;
    }
    void paymentProcessNoticeInView()
    {
        QFETCH(int, height);
        QFETCH(bool, photo);
        QJsonObject notice{{"message", "1. Choose a package.\n2. Pay with the platform.\n3. Send the screenshot."}};
        if (photo)
            notice.insert("packages_photo", f.image("packages.png"));
        f.server.on("GET", "/api/subscription/payment-process", data(notice));
        f.open();
        if (height == 0)
            height = f.window->screen()->geometry().height() - 120;
        f.window->resize(900, height);
        QTRY_COMPARE(f.window->height(), height);
        m_page = f.push(new SelectPackage(*f.stores, true));
        QTRY_COMPARE_WITH_TIMEOUT(f.topName(), QStringLiteral("paymentSubscribeDialog"), 15000);
        QWidget *dialog = f.top();
        QTRY_COMPARE(f.focusName(), QStringLiteral("okButton"));
        QCOMPARE(f.dialogMessage(), notice.value("message").toString());

        auto *picture = dialog->findChild<RemotePicture *>();
        QCOMPARE(picture != nullptr, photo);
        if (photo) {
            QVERIFY(picture->height() > 0);
            QVERIFY2(picture->height() <= height / 2, qPrintable(QString::number(picture->height())));
        }
        // Message and OK lie whole inside the window, the picture (when there is one) above them.
        const QRect window = f.window->rect();
        auto *message = dialog->findChild<QLabel *>(QStringLiteral("dialogMessage"));
        auto *ok = dialog->findChild<QWidget *>(QStringLiteral("okButton"));
        QTRY_VERIFY(message->isVisible() && ok->isVisible());
        const auto inWindow = [this](QWidget *w) { return QRect(w->mapTo(f.window.get(), QPoint(0, 0)), w->size()); };
        QVERIFY2(window.contains(inWindow(message)), qPrintable(QStringLiteral("%1 %2").arg(inWindow(message).top()).arg(inWindow(message).bottom())));
        QVERIFY(window.contains(inWindow(ok)));
        // Nothing of the message is scrolled out of view.
        QVERIFY(!message->visibleRegion().isEmpty());
        QCOMPARE(message->visibleRegion().boundingRect().size(), message->size());
        if (photo)
            QVERIFY(inWindow(picture).bottom() < inWindow(message).top());
        Screenshot::save(f.window.get(), photo ? QStringLiteral("payment_notice_%1").arg(height)
                                               : QStringLiteral("payment_notice_message_only"));
        f.pressOk();
        QTRY_VERIFY(f.top() == m_page);
        QTRY_VERIFY(f.window->focusWidget() && m_page->isAncestorOf(f.window->focusWidget()));
    }

    void looks_data()
    {
        QTest::addColumn<QSize>("size");
        QTest::addColumn<bool>("showHeader");
        for (const QSize &size : {QSize(900, 600), QSize(1280, 720)}) {
            QTest::addRow("pushed %dx%d", size.width(), size.height()) << size << true;
            QTest::addRow("side menu %dx%d", size.width(), size.height()) << size << false;
        }
    }

    // What a member sees at two window sizes, read from what the form paints: the pushed form's
    // header with a white left arrow and "Payment Form", none from the side menu; the section
    // titles in their order; the package box, the platform box and the screenshot box of the
    // form's full width, the screenshot box 300 high with the chosen package's description;
    // "Choose Image" and "Submit" filled white, and with the accent while they hold the focus.
    void looks()
    {
        QFETCH(QSize, size);
        QFETCH(bool, showHeader);
        f.open();
        f.window->resize(size);
        f.app().getProfile(f.navigator);
        QTRY_VERIFY_WITH_TIMEOUT(f.app().profileData().has_value(), 15000);
        m_page = f.push(new SelectPackage(*f.stores, showHeader));
        QTRY_VERIFY_WITH_TIMEOUT(f.settled(), 15000);
        QTRY_COMPARE(m_page->size(), size);
        QTRY_COMPARE(f.focusName(), QStringLiteral("transactionFrame"));
        const QColor accent(0xFE, 0xF1, 0x02);

        auto *back = m_page->findChild<PaymentBackButton *>(QStringLiteral("backButton"));
        QCOMPARE(back && back->isVisible(), showHeader);
        const PaintRecord page = PaintRecord::of(m_page);
        QCOMPARE(page.hasText(QStringLiteral("Payment Form")), showHeader);
        if (showHeader) {
            const QList<PaintedItem> arrow = PaintRecord::of(back).where([](const PaintedItem &i) { return i.kind == PaintedItem::Text; });
            QCOMPARE(arrow.size(), 1);
            QCOMPARE(arrow.first().colour.rgba(), QColor(Qt::white).rgba());
        }

        const QStringList titles{QStringLiteral("Select Premium Package"), QStringLiteral("Select Platform"),
                                 QStringLiteral("Payment Info"), kEnterTransaction.mid(QStringLiteral("Please enter ").size())};
        int above = -1;
        for (const QString &title : titles) {
            QLabel *label = nullptr;
            for (QLabel *l : m_page->findChildren<QLabel *>()) {
                if (l->text() == title && l->isVisible())
                    label = l;
            }
            QVERIFY2(label && PaintRecord::of(label).joinedText() == title, qPrintable(title));
            const int top = label->mapTo(m_page, QPoint(0, 0)).y();
            QVERIFY2(top > above, qPrintable(title));
            above = top;
        }

        QWidget *packages = child<QWidget>("packageBox");
        const int formWidth = packages->width();
        QVERIFY(formWidth > 0);
        QCOMPARE(child<QWidget>("platformBox")->width(), formWidth);
        QCOMPARE(screenshotBox()->width(), formWidth);
        QCOMPARE(screenshotBox()->height(), 300);
        QVERIFY(PaintRecord::of(screenshotBox()).hasText(QStringLiteral("Every movie, series and live channel for 30 days.")));

        for (PaymentButton *button : {chooseImage(), submitButton()}) {
            QCOMPARE(PaintRecord::of(button).filled(QColor(Qt::white)).size(), 1);
            QVERIFY(PaintRecord::of(button).filled(accent).isEmpty());
            QVERIFY(PaintRecord::of(button).hasText(button->text()));
            button->setFocus(Qt::TabFocusReason);
            QTRY_VERIFY(button->hasFocus());
            QCOMPARE(PaintRecord::of(button).filled(accent).size(), 1);
            QVERIFY(PaintRecord::of(button).filled(QColor(Qt::white)).isEmpty());
        }
        QCOMPARE(chooseImage()->text(), QStringLiteral("Choose Image"));
        QCOMPARE(submitButton()->text(), QStringLiteral("Submit"));
    }
};

TAVLION_TEST_MAIN(TestPaymentForm)
#include "tst_payment_form.moc"
