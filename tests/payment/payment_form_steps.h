#pragma once

// The payment form's test programs share this: the fake API's answers for the form, the form
// opened as a member reaches it, its controls by name, and the steps a member takes on it
// (choosing with the keys, the real file dialog, typing the transaction, Submit).

#include "payment_screen_fixture.h"

#include "screens/payment_form/payment_form_parts.h"
#include "screens/payment_form/payment_widgets.h"
#include "screens/payment_form/select_package.h"
#include "utils/app_colors.h"

#include <QAbstractItemView>
#include <QDir>
#include <QFileDialog>
#include <QLineEdit>
#include <QPointer>
#include <QScrollArea>

using paytest::data;
using paytest::json;

class PaymentFormTest : public QObject
{
protected:
    static inline const QString kPayments = QStringLiteral("/api/payments");
    static inline const QString kPackages = QStringLiteral("/api/payment-form-info");
    static inline const QString kStatus = QStringLiteral("/api/payment-submit-status");
    static inline const QString kEnterTransaction = QStringLiteral(
        "Please enter Transaction No/ ID(ငွေလွှဲ လုပ်ဆောင်မှုအမှတ်/လုပ်ငန်းစဥ်အမှတ်)");
    static inline const QString kScreenshotHint = QStringLiteral(
        "Choose Image ကိုနှိပ်ပြီး ငွေလွှဲ screenshot ကို upload ပါ။");

    static QJsonObject package(int id, const QString &title, int price, const QString &description)
    {
        return {{"id", id}, {"title", title}, {"months", 1}, {"price", price}, {"description", description}};
    }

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

    // The share of the pixels of `rect` in `image` drawn in the accent colour.
    static double accentShare(const QImage &image, const QRect &rect)
    {
        const QRect area = rect.intersected(image.rect());
        if (area.isEmpty())
            return 0;
        int accent = 0;
        for (int y = area.top(); y <= area.bottom(); ++y) {
            for (int x = area.left(); x <= area.right(); ++x)
                accent += QColor(image.pixel(x, y)) == AppColors::accent;
        }
        return double(accent) / (area.width() * area.height());
    }

    void pressSubmit()
    {
        submitButton()->setFocus(Qt::OtherFocusReason);
        QTRY_VERIFY(submitButton()->hasFocus());
        f.press(Qt::Key_Return);
    }

    // The pictures a member can pick, once for the whole program.
    void startSuite()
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

    // The answers every case starts from.
    void startCase()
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

    void endCase() { f.close(); }
};
