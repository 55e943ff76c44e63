#include "payment_form_steps.h"
#include "test_main.h"
#include "paint_record.h"

#include "provider/payment_subscribe_dialog.h"
#include "screens/dashboard/back_twice_guard.h"
#include "screens/dashboard/dashboard.h"
#include "screens/dashboard/dashboard_entries.h"
#include "screens/dashboard/side_menu.h"
#include "utils/widgets/toast.h"
#include "utils/widgets/image_view.h"

#include <QScreen>
#include <QScrollBar>

// The payment form as a member uses it, against the fake API: choosing with the keys, the real
// file dialog, validation, the upload and what the form keeps or resets afterwards.
class TestPaymentForm : public PaymentFormTest
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { startSuite(); }
    void init() { startCase(); }
    void cleanup() { endCase(); }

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

    // The back-twice notice never covers a control: with the form beside the side menu, scrolled
    // to its top or to Submit, at each window size, it shares no pixel with any control shown
    // (the menu, the form's fields and buttons).
    void backTwiceNoticeCoversNoControl_data()
    {
        QTest::addColumn<QSize>("size");
        QTest::addColumn<QString>("control"); // the form's control the member was on
        for (const QSize size : {QSize(900, 600), QSize(1280, 720), QSize(1920, 1080)}) {
            const QString tag = QStringLiteral("%1x%2").arg(size.width()).arg(size.height());
            QTest::addRow("%s, on the transaction", qPrintable(tag)) << size << "transactionFrame";
            QTest::addRow("%s, on Submit", qPrintable(tag)) << size << "submitButton";
        }
    }
    void backTwiceNoticeCoversNoControl()
    {
        QFETCH(QSize, size);
        QFETCH(QString, control);
        f.open();
        f.window->resize(size);
        f.app().getProfile(f.navigator);
        QTRY_VERIFY_WITH_TIMEOUT(f.app().profileData().has_value(), 15000);
        auto *dashboard = new Dashboard(*f.stores);
        dashboard->setPremiumCheck([] { return true; });
        dashboard->setSubscriptionPopup([](QWidget *) {});
        dashboard->setPageBuilder([](AppStores &stores, int index) -> QWidget * {
            if (index == DashboardEntries::kBuyVip)
                return new SelectPackage(stores, false);
            auto *other = new QWidget;
            other->setObjectName(QStringLiteral("otherPage"));
            return other;
        });
        f.push(dashboard);
        dashboard->tapEntry(DashboardEntries::kBuyVip);
        m_page = qobject_cast<SelectPackage *>(dashboard->page());
        QVERIFY(m_page);
        QTRY_VERIFY_WITH_TIMEOUT(f.settled() && submitButton() && submitButton()->isVisible(), 15000);
        QWidget *on = child<QWidget>(qPrintable(control));
        on->setFocus(Qt::OtherFocusReason);
        QTRY_VERIFY(inView(on));
        // Escape takes the focus back to the menu, the next one asks to leave.
        f.press(Qt::Key_Escape);
        QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget *>(dashboard->menu()));
        f.press(Qt::Key_Escape);
        QTRY_VERIFY(Toast::current() && Toast::current()->isVisible());
        Toast *notice = Toast::current();
        QCOMPARE(notice->text(), BackTwiceGuard::toastText(1));
        const QRect noticeRect = notice->geometry();
        QVERIFY(f.window->rect().contains(noticeRect));

        // Every control that shows: a focusable widget holding no focusable widget of its own,
        // as much of it as its parents leave in view.
        QWidget *window = f.window.get();
        const auto focusable = [](const QWidget *w) { return w->isVisible() && w->focusPolicy() != Qt::NoFocus; };
        int checked = 0;
        for (QWidget *w : window->findChildren<QWidget *>()) {
            if (w == notice || !focusable(w) || w->focusProxy() || w->property("passesTabFocus").toBool())
                continue;
            const QList<QWidget *> inner = w->findChildren<QWidget *>();
            if (std::any_of(inner.begin(), inner.end(), focusable))
                continue;
            QRect shown(w->mapTo(window, QPoint(0, 0)), w->size());
            for (QWidget *p = w->parentWidget(); p && p != window; p = p->parentWidget())
                shown &= QRect(p->mapTo(window, QPoint(0, 0)), p->size());
            if (shown.isEmpty())
                continue;
            ++checked;
            QVERIFY2(!shown.intersects(noticeRect),
                     qPrintable(QStringLiteral("the notice at %1,%2 %3x%4 covers %5 at %6,%7 %8x%9")
                                    .arg(noticeRect.x()).arg(noticeRect.y()).arg(noticeRect.width()).arg(noticeRect.height())
                                    .arg(w->objectName()).arg(shown.x()).arg(shown.y()).arg(shown.width()).arg(shown.height())));
        }
        // The menu and the form's own controls were among them.
        QVERIFY2(checked >= 3, qPrintable(QString::number(checked)));
        Screenshot::save(window, QStringLiteral("payment_form_back_twice_%1x%2_%3").arg(size.width()).arg(size.height()).arg(control));
        Toast::cancel();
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
            const QList<PaintedItem> arrow = PaintRecord::of(back).ofKind(PaintedItem::Text);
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
