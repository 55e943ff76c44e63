/*
 * Tests drive a PinCodeField inside a small Form that records every change and completion
 * callback, typing through the window so keys reach whichever widget has focus. Completion must
 * fire only when the last cell fills, and again after a cell is changed and refilled. Other tests
 * cover dropping non-digits and pasted text, and the on-screen numeric keyboard typing through the
 * field's controller. Another checks that a controller the caller supplies keeps its own observers
 * first. The last checks how each cell looks with focus, digits, disabling and error.
 */
#include "test_main.h"

#include "screenshot.h"
#include "window_fixture.h"

#include "utils/app_colors.h"
#include "utils/widgets/pin_code_field.h"
#include "utils/widgets/virtual_keyboard_widget.h"

#include <QClipboard>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <QtTest>

// The PIN and one-time-code field, typed on the keyboard and on the numeric on-screen keyboard.
class TestPinCodeField : public QObject
{
    Q_OBJECT

    struct Form
    {
        // The field's whole text after each accepted character; completions gets an entry only
        // when the last cell is filled.
        QStringList changes;
        QStringList completions;
        QWidget window;
        PinCodeField *field = nullptr;
        QPushButton *other = nullptr;

        // The Back button gives the focus somewhere to go, which looks() and the loss of focus on
        // completion depend on.
        explicit Form(int cells)
        {
            window.setAutoFillBackground(true);
            QPalette pal = window.palette();
            pal.setColor(QPalette::Window, AppColors::background);
            window.setPalette(pal);
            auto *column = new QVBoxLayout(&window);
            field = new PinCodeField(cells);
            // Both callbacks capture this, so they write into this Form's lists.
            field->setOnChanged([this](const QString &text) { changes.append(text); });
            field->setOnCompleted([this](const QString &text) { completions.append(text); });
            other = new QPushButton(QStringLiteral("Back"));
            column->addWidget(field);
            column->addWidget(other);
        }

        // Each character is clicked on the window handle, not the field, so it goes to the focused
        // widget; toLatin1 limits this to Latin-1 keys.
        void type(const QString &keys)
        {
            for (const QChar c : keys)
                QTest::keyClick(window.windowHandle(), c.toLatin1());
        }
    };

private Q_SLOTS:
    void completesAfterTheLastCellOnly_data()
    {
        QTest::addColumn<int>("cells");
        QTest::newRow("one-time code") << 6;
        QTest::newRow("PIN") << 4;
    }
    void completesAfterTheLastCellOnly()
    {
        QFETCH(int, cells);
        Form form(cells);
        QVERIFY(showActive(&form.window));
        form.field->setFocus();
        // With 6 cells the code is "730291" and the first five digits give five changes and no
        // completion; with 4 cells it is "7302" and three digits are typed first.
        const QString code = QStringLiteral("7302915").left(cells);
        form.type(code.left(cells - 1));
        QCOMPARE(form.changes.size(), cells - 1);
        QVERIFY(form.completions.isEmpty());
        QVERIFY(form.field->hasFocus());

        form.type(code.right(1));
        QCOMPARE(form.completions, QStringList{code});
        QCOMPARE(form.changes.last(), code);
        // The field gives up the focus once complete; more digits go nowhere.
        QVERIFY(!form.field->hasFocus());
        // Focus is given back by hand, so the extra "9" reaches a full field and must be refused.
        form.field->setFocus();
        form.type(QStringLiteral("9"));
        QCOMPARE(form.field->text(), code);
        QCOMPARE(form.completions.size(), 1);

        // Changing a digit so that the field is full again completes again.
        QTest::keyClick(form.window.windowHandle(), Qt::Key_Backspace);
        // Backspace clears the last cell, e.g. "7302" becomes "730"; typing "4" then makes "7304"
        // and a second completion.
        QCOMPARE(form.field->text(), code.left(cells - 1));
        QCOMPARE(form.completions.size(), 1);
        form.type(QStringLiteral("4"));
        QCOMPARE(form.completions.size(), 2);
        QCOMPARE(form.completions.last(), code.left(cells - 1) + QStringLiteral("4"));
    }

    void numericInput()
    {
        Form form(4);
        QVERIFY(showActive(&form.window));
        form.field->setFocus();
        // Only 1 and 2 are accepted, and rejected characters add no entry to changes, hence two
        // entries.
        form.type(QStringLiteral("1a2-b"));
        QCOMPARE(form.field->text(), QStringLiteral("12"));
        QCOMPARE(form.changes, (QStringList{QStringLiteral("1"), QStringLiteral("12")}));

        // A code pasted from the e-mail: digits only, up to the cell count.
        QGuiApplication::clipboard()->setText(QStringLiteral(" 34 5 6"));
        // The spaces are dropped and 3 and 4 fill the two free cells; 5 and 6 do not fit, and the
        // single completion is "1234".
        QTest::keySequence(form.window.windowHandle(), QKeySequence::Paste);
        QCOMPARE(form.field->text(), QStringLiteral("1234"));
        QCOMPARE(form.completions, QStringList{QStringLiteral("1234")});
    }

    void anyCharacterWhenAllowed()
    {
        // A PIN typed on the computer's keyboard counts letters too; only the right PIN matches.
        Form form(4);
        // Set before showing, so the letters in "ab12" are accepted as cell content.
        form.field->setDigitsOnly(false);
        QVERIFY(showActive(&form.window));
        form.field->setFocus();
        form.type(QStringLiteral("ab12"));
        QCOMPARE(form.completions, QStringList{QStringLiteral("ab12")});
    }

    void onScreenKeyboardTypesIntoTheField()
    {
        Form form(4);
        // The keyboard writes into the field's controller; its bool callback is ignored here.
        VirtualKeyboardWidget keyboard(form.field->controller(), [](bool) {});
        keyboard.setKeyboardType(VirtualKeyboardWidget::KeyboardType::Numeric);
        keyboard.setKeyboardSize(240, 320);
        // Keys are found by the object name "key_" plus their label; 4, 0, backspace, 1, 9, 7
        // leaves "4197".
        form.field->setEnabled(false); // the sheet's keys are the only way in
        QVERIFY(showActive(&form.window));
        QVERIFY(showActive(&keyboard));
        for (const char *key : {"4", "0", "backspace", "1", "9", "7"})
            QTest::mouseClick(keyboard.findChild<QWidget *>(QStringLiteral("key_") + QLatin1String(key)), Qt::LeftButton);
        QCOMPARE(form.field->text(), QStringLiteral("4197"));
        QCOMPARE(form.completions, QStringList{QStringLiteral("4197")});
        // Beyond the last cell nothing more goes in.
        QTest::mouseClick(keyboard.findChild<QWidget *>(QStringLiteral("key_5")), Qt::LeftButton);
        // The fifth key, 5, arrives after all four cells are full and changes nothing.
        QCOMPARE(form.field->text(), QStringLiteral("4197"));
    }

    void suppliedController()
    {
        // The screen's own controller, observed by the screen before the field.
        QLineEdit controller;
        QStringList seenFirst;
        // This observer is connected before the field exists, and Qt calls slots in connection
        // order, so it sees each change first.
        QObject::connect(&controller, &QLineEdit::textChanged, [&seenFirst](const QString &t) { seenFirst.append(t); });
        PinCodeField field(4, &controller);
        QStringList changes;
        field.setOnChanged([&changes](const QString &t) { changes.append(t); });
        controller.setText(QStringLiteral("12"));
        QCOMPARE(seenFirst, QStringList{QStringLiteral("12")});
        QCOMPARE(changes, QStringList{QStringLiteral("12")});
        QCOMPARE(field.text(), QStringLiteral("12"));
        // The field limits the supplied controller to its cell count.
        QCOMPARE(controller.maxLength(), 4);
    }

    void looks()
    {
        using Look = PinCodeField::CellLook;
        Form form(4);
        QVERIFY(showActive(&form.window));
        form.other->setFocus();
        QCOMPARE(form.field->lookOf(0), Look::Plain);

        form.field->setFocus();
        // On an empty focused field cell 0 is Next and cell 1 Focused; after "58" those two looks
        // move on to cells 2 and 3.
        QCOMPARE(form.field->lookOf(0), Look::Next);
        QCOMPARE(form.field->lookOf(1), Look::Focused);
        form.type(QStringLiteral("58"));
        QCOMPARE(form.field->lookOf(0), Look::Filled);
        QCOMPARE(form.field->lookOf(1), Look::Filled);
        QCOMPARE(form.field->lookOf(2), Look::Next);
        QCOMPARE(form.field->lookOf(3), Look::Focused);
        // Waits the cell animation's length plus 100 ms so the screenshot shows the settled digit.
        QTest::qWait(form.field->cellStyle().animationMs + 100); // let the last digit grow in
        Screenshot::save(&form.window, QStringLiteral("components_pin_code_typing"));

        form.other->setFocus();
        QCOMPARE(form.field->lookOf(1), Look::Filled);
        QCOMPARE(form.field->lookOf(2), Look::Plain);

        form.field->setEnabled(false);
        // Cell 0 holds "5" yet shows Plain while the field is disabled.
        QCOMPARE(form.field->lookOf(0), Look::Plain);
        form.field->setEnabled(true);

        // The error look replaces every cell's look, filled or not.
        form.field->setError(true);
        for (int i = 0; i < 4; ++i)
            QCOMPARE(form.field->lookOf(i), Look::Error);
        Screenshot::save(&form.window, QStringLiteral("components_pin_code_error"));
    }
};

TAVLION_TEST_MAIN(TestPinCodeField)
#include "tst_pin_code_field.moc"
