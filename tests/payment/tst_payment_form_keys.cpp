#include "payment_form_steps.h"
#include "test_main.h"

#include "provider/app_provider.h"
#include "utils/widgets/image_view.h"
#include "utils/widgets/keyboard_sheet.h"

#include <QScrollBar>

// The payment form driven by the keys alone, against the fake API: moving between its
// controls, the transaction frame and its keyboards, the choosers' lists, typing on the frame,
// and the focused control always drawn alone and in view.
class TestPaymentFormKeys : public PaymentFormTest
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { startSuite(); }
    void init() { startCase(); }
    void cleanup() { endCase(); }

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
        // ...and the list draws it: the cursor's row in the accent colour, the others not.
        QTRY_VERIFY(box->view()->viewport()->isVisible());
        const QImage list = box->view()->viewport()->grab().toImage();
        for (int row = 0; row < box->count(); ++row) {
            const QRect rect = box->view()->visualRect(box->model()->index(row, 0));
            QCOMPARE(accentShare(list, rect) > 0.5, row == cursor.row());
        }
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
};

TAVLION_TEST_MAIN(TestPaymentFormKeys)
#include "tst_payment_form_keys.moc"
