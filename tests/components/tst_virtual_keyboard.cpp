/*
 * Exercises the on-screen keyboard widget from the outside. Each test builds a page with a line
 * edit above the keyboard and shows it active. It then clicks keys by object name or sends key
 * events, and checks the field's text, the shift state, the labels in rows(), the key sizes and
 * the callbacks fired. Sheet owns the page and records every return-callback value and every
 * closeRequested signal, so tests can count them afterwards. Keys are found by the object name
 * "key_" plus a name such as "shift", "shift_2" or "backspace". The page must be shown and active
 * before any click or key event, because focus and arrow navigation depend on an active window.
 */
#include "test_main.h"

#include "screenshot.h"
#include "window_fixture.h"

#include "utils/app_colors.h"
#include "utils/widgets/virtual_keyboard_widget.h"

#include <QElapsedTimer>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QVBoxLayout>
#include <QtTest>

#include <memory>

// The on-screen keyboard driven as a person uses it: keys clicked with the mouse or activated
// with Select and Enter while focused.
class TestVirtualKeyboard : public QObject
{
    Q_OBJECT

    // A page with a field behind a keyboard sheet.
    struct Sheet
    {
        // The top-level window the tests show. The layout, field and keyboard become its children,
        // so they go with the Sheet.
        QWidget page;
        QLineEdit *field = nullptr;
        VirtualKeyboardWidget *keyboard = nullptr;
        // Every value the keyboard passes to its return callback, in order. Tests expect one true
        // after Return and nothing for other keys.
        QList<bool> returns;
        // Number of closeRequested signals received.
        int closes = 0;

        explicit Sheet(const QString &text = QString(), bool numeric = false)
        {
            // 900 wide so the default keyboard spans 900 px, which sizes() checks: Space 450 and q
            // 900/11.
            page.resize(900, 420);
            // Filled with the app background so screenshots show that colour rather than the
            // platform default.
            page.setAutoFillBackground(true);
            QPalette pal = page.palette();
            pal.setColor(QPalette::Window, AppColors::background);
            page.setPalette(pal);
            auto *column = new QVBoxLayout(&page);
            // No side margins, so the keyboard's width equals the page's 900.
            column->setContentsMargins(0, 16, 0, 0);
            field = new QLineEdit(text);
            column->addWidget(field);
            // The stretch pushes the keyboard to the bottom of the page, below the free space.
            column->addStretch();
            // The lambda captures this, so it records into this Sheet's returns for as long as the
            // keyboard lives.
            keyboard = new VirtualKeyboardWidget(field, [this](bool value) { returns.append(value); });
            if (numeric)
                keyboard->setKeyboardType(VirtualKeyboardWidget::KeyboardType::Numeric);
            QObject::connect(keyboard, &VirtualKeyboardWidget::closeRequested, [this] { ++closes; });
            column->addWidget(keyboard);
        }

        // Returns null when no key has that name, as with "return" on the numeric layout.
        QWidget *key(const QString &name) const { return keyboard->findChild<QWidget *>(QStringLiteral("key_") + name); }
    };

    static void click(const Sheet &sheet, const QString &name)
    {
        // A missing key fails with its name as the message; the failure returns only from this
        // helper.
        QWidget *key = sheet.key(name);
        QVERIFY2(key, qPrintable(name));
        QTest::mouseClick(key, Qt::LeftButton);
    }

private Q_SLOTS:
    // Compares the labels reported by rows() row by row; special keys appear there as bracketed
    // names. The numeric layout has no Return key, so looking it up gives null.
    void layouts()
    {
        Sheet alpha;
        const QList<QStringList> expected{
            {"1", "2", "3", "4", "5", "6", "7", "8", "9", "0"},
            {"q", "w", "e", "r", "t", "y", "u", "i", "o", "p", "<Backspace>"},
            {"a", "s", "d", "f", "g", "h", "j", "k", "l", ";", "'", "<Return>"},
            {"<Shift>", "z", "x", "c", "v", "b", "n", "m", ",", ".", "/", "<Shift>"},
            {"<Language>", "@", "<Space>", "&", "_"}};
        QCOMPARE(alpha.keyboard->rows(), expected);

        Sheet numeric(QString(), true);
        const QList<QStringList> digits{{"1", "2", "3"}, {"4", "5", "6"}, {"7", "8", "9"}, {".", "0", "<Backspace>"}};
        QCOMPARE(numeric.keyboard->rows(), digits);
        QVERIFY(!numeric.key(QStringLiteral("return")));
    }

    void sizes()
    {
        Sheet sheet;
        // Default size: 300 high, so keys are 60 = 300 / 5. The second row holds 11 keys, so q is
        // 900 / 11 ≈ 81.8, rounded to 82.
        QVERIFY(showActive(&sheet.page));
        // Default: 300 high, as wide as the sheet; keys a fifth of the height; Space half the width.
        QCOMPARE(sheet.keyboard->height(), 300);
        QCOMPARE(sheet.keyboard->width(), 900);
        QCOMPARE(sheet.key(QStringLiteral("q"))->height(), 60);
        QCOMPARE(sheet.key(QStringLiteral("space"))->width(), 450);
        QCOMPARE(sheet.key(QStringLiteral("q"))->width(), qRound(900.0 / 11));

        // Given a size, the numeric keyboard spreads its four rows over the height.
        Sheet numeric(QString(), true);
        // setKeyboardSize takes the height first, then the width, as the later QSize(320, 250)
        // comparison shows.
        numeric.keyboard->setKeyboardSize(250, 320);
        QVERIFY(showActive(&numeric.page));
        QCOMPARE(numeric.keyboard->size(), QSize(320, 250));
        const QWidget *one = numeric.key(QStringLiteral("1"));
        const QWidget *dot = numeric.key(QStringLiteral("."));
        // Four rows of 50 leave 250 - 200 = 50, split into five gaps of 10. The first row starts
        // at y 10, and the last ends at 10 + 4 * 50 + 3 * 10 = 240.
        QCOMPARE(one->height(), 50);
        QCOMPARE(one->y(), 10); // (250 - 4 * 50) / 5 above the first row
        QCOMPARE(dot->geometry().bottom() + 1, 240);
    }

    // Each row starts a Sheet with the start text, clicks the keys by name in order, and expects
    // the final text and shift state. shift_2 is the second Shift key. Shift stays on after a
    // letter and turns off only by another Shift press.
    void keyTable_data()
    {
        QTest::addColumn<QString>("start");
        QTest::addColumn<bool>("numeric");
        QTest::addColumn<QStringList>("keys");
        QTest::addColumn<QString>("expected");
        QTest::addColumn<bool>("shiftAfter");

        QTest::newRow("letters") << "" << false << QStringList{"q", "w", "e"} << "qwe" << false;
        QTest::newRow("appends at the end") << "ab" << false << QStringList{"c"} << "abc" << false;
        QTest::newRow("shift makes upper case") << "" << false << QStringList{"shift", "a", "b"} << "AB" << true;
        QTest::newRow("second shift turns it off") << "" << false << QStringList{"shift", "a", "shift_2", "b"} << "Ab" << false;
        QTest::newRow("shift leaves digits and signs") << "" << false << QStringList{"shift", "1", ";", "@"} << "1;@" << true;
        QTest::newRow("space and signs") << "" << false << QStringList{"@", "space", "_", "&"} << "@ _&" << false;
        QTest::newRow("backspace removes the last") << "abc" << false << QStringList{"backspace"} << "ab" << false;
        QTest::newRow("backspace on empty text") << "" << false << QStringList{"backspace", "backspace"} << "" << false;
        QTest::newRow("language changes nothing") << "x" << false << QStringList{"language", "y"} << "xy" << false;
        // 1, dot and 0 are typed, then Backspace removes the 0 and 9 follows, giving 1.9.
        QTest::newRow("numeric") << "" << true << QStringList{"1", ".", "0", "backspace", "9"} << "1.9" << false;
    }
    void keyTable()
    {
        QFETCH(QString, start);
        QFETCH(bool, numeric);
        QFETCH(QStringList, keys);
        QFETCH(QString, expected);
        QFETCH(bool, shiftAfter);
        Sheet sheet(start, numeric);
        QVERIFY(showActive(&sheet.page));
        for (const QString &key : keys)
            click(sheet, key);
        QCOMPARE(sheet.field->text(), expected);
        QCOMPARE(sheet.keyboard->isShiftEnabled(), shiftAfter);
        // No key here is Return, so the return callback must not have fired.
        QVERIFY(sheet.returns.isEmpty());
    }

    void shiftShowsUpperCaseLabels()
    {
        Sheet sheet;
        QVERIFY(showActive(&sheet.page));
        click(sheet, QStringLiteral("shift"));
        // With shift on, letter labels in rows() turn upper case while the digit row stays as it
        // is.
        QCOMPARE(sheet.keyboard->rows().at(1).first(), QStringLiteral("Q"));
        QCOMPARE(sheet.keyboard->rows().at(0).first(), QStringLiteral("1"));
    }

    void returnOnASingleLineField()
    {
        Sheet sheet(QStringLiteral("me@example.com"));
        QVERIFY(showActive(&sheet.page));
        // The keyboard must log this info message on Return. ignoreMessage keeps it out of the
        // output and fails the test if it never comes.
        QTest::ignoreMessage(QtInfoMsg, "#keyaction Return");
        click(sheet, QStringLiteral("return"));
        // No line break in an e-mail address; the sheet closes and the form hears true once.
        QCOMPARE(sheet.field->text(), QStringLiteral("me@example.com"));
        QCOMPARE(sheet.closes, 1);
        QCOMPARE(sheet.returns, QList<bool>{true});
    }

    void returnOnAMultiLineField()
    {
        // A plain-text target gets the newline inserted, as well as one close and one true. The
        // keyboard is shown on its own here, without a Sheet.
        QPlainTextEdit edit(QStringLiteral("Hello"));
        int closes = 0;
        QList<bool> returns;
        VirtualKeyboardWidget keyboard(&edit, [&returns](bool value) { returns.append(value); });
        QObject::connect(&keyboard, &VirtualKeyboardWidget::closeRequested, [&closes] { ++closes; });
        keyboard.resize(800, 300);
        QVERIFY(showActive(&keyboard));
        QTest::mouseClick(keyboard.findChild<QWidget *>(QStringLiteral("key_return")), Qt::LeftButton);
        QCOMPARE(edit.toPlainText(), QStringLiteral("Hello\n"));
        QCOMPARE(closes, 1);
        QCOMPARE(returns, QList<bool>{true});
    }

    void returnMayCloseTheSheetAtOnce()
    {
        // The sheet may delete the keyboard as soon as it is asked to close.
        QLineEdit field;
        QList<bool> returns;
        auto *keyboard = new VirtualKeyboardWidget(&field, [&returns](bool value) { returns.append(value); });
        // QPointer turns null when the keyboard is deleted, which lets the test wait for the
        // deletion without a dangling pointer.
        QPointer<VirtualKeyboardWidget> alive(keyboard);
        // Deletion is queued, so the click returns before the widget goes; QTRY_VERIFY spins the
        // event loop until the queued delete runs.
        QObject::connect(keyboard, &VirtualKeyboardWidget::closeRequested, keyboard, &QObject::deleteLater);
        keyboard->resize(800, 300);
        QVERIFY(showActive(keyboard));
        QTest::mouseClick(keyboard->findChild<QWidget *>(QStringLiteral("key_return")), Qt::LeftButton);
        QCOMPARE(returns, QList<bool>{true});
        QTRY_VERIFY(alive.isNull());
    }

    void keysByRemoteControl_data()
    {
        QTest::addColumn<int>("key");
        QTest::newRow("Select") << int(Qt::Key_Select);
        QTest::newRow("Return") << int(Qt::Key_Return);
        QTest::newRow("Enter") << int(Qt::Key_Enter);
    }
    // Focusing the keyboard puts the focus on its first key, 1; Down reaches q below it and Right
    // reaches w.
    void keysByRemoteControl()
    {
        QFETCH(int, key);
        Sheet sheet;
        QVERIFY(showActive(&sheet.page));
        // Arrows walk over the keys; the activation keys press the focused one.
        sheet.keyboard->setFocus();
        QCOMPARE(QApplication::focusWidget(), sheet.key(QStringLiteral("1")));
        QTest::keyClick(sheet.page.windowHandle(), Qt::Key_Down);
        QCOMPARE(QApplication::focusWidget(), sheet.key(QStringLiteral("q")));
        QTest::keyClick(sheet.page.windowHandle(), Qt::Key_Right);
        QCOMPARE(QApplication::focusWidget(), sheet.key(QStringLiteral("w")));
        QTest::keyClick(sheet.page.windowHandle(), Qt::Key(key));
        QCOMPARE(sheet.field->text(), QStringLiteral("w"));
        // A held key types once.
        QTest::keyPress(sheet.page.windowHandle(), Qt::Key(key));
        sendAutoRepeat(sheet.key(QStringLiteral("w")), Qt::Key(key));
        QTest::keyRelease(sheet.page.windowHandle(), Qt::Key(key));
        QCOMPARE(sheet.field->text(), QStringLiteral("ww"));
    }

    // The key callback: one report per key, after the key has edited the field.
    void keyCallback_data()
    {
        QTest::addColumn<QString>("start");
        QTest::addColumn<QStringList>("keys");
        QTest::addColumn<QStringList>("reports"); // action:text:capital|field when reported

        // A report holds the action name, the text and the capital text, then the field text at
        // that moment. So "Character:q:Q|q" shows the q already typed when reported.
        QTest::newRow("letters carry their text and capital")
            << "" << QStringList{"q", "w"} << QStringList{"Character:q:Q|q", "Character:w:W|qw"};
        // Shift reports with empty texts and an untouched field. The next letter types A, while
        // its report still carries both a and A.
        QTest::newRow("shift reports itself and letters still carry both")
            << "" << QStringList{"shift", "a"} << QStringList{"Shift::|", "Character:a:A|A"};
        QTest::newRow("space carries one blank")
            << "a" << QStringList{"space"} << QStringList{"Space: : |a "};
        QTest::newRow("digits and signs")
            << "" << QStringList{"7", "@"} << QStringList{"Character:7:7|7", "Character:@:@|7@"};
        // Backspace on empty text still reports once.
        QTest::newRow("backspace reports also on empty text")
            << "" << QStringList{"backspace"} << QStringList{"Backspace::|"};
        // Return inserts nothing into a line edit, and the callback checks that no close has
        // happened yet.
        QTest::newRow("return reports before the sheet closes")
            << "x" << QStringList{"return"} << QStringList{"Return::|x"};
    }
    void keyCallback()
    {
        QFETCH(QString, start);
        QFETCH(QStringList, keys);
        QFETCH(QStringList, reports);
        Sheet sheet(start);
        QStringList seen;
        // Indexed by the action's integer value, so the expected names rely on KeyAction's
        // enumerators being in this order.
        const QStringList names{"Character", "Backspace", "Return", "Shift", "Space", "Language"};
        sheet.keyboard->setKeyCallback([&](const VirtualKeyboardWidget::KeyPress &key) {
            seen << QStringLiteral("%1:%2:%3|%4").arg(names.at(int(key.action)), key.text, key.capitalText,
                                                      sheet.field->text());
            // A failing QCOMPARE here returns from the lambda only, but still marks the test
            // failed.
            QCOMPARE(sheet.closes, 0);
        });
        QVERIFY(showActive(&sheet.page));
        for (const QString &key : keys)
            click(sheet, key);
        QCOMPARE(seen, reports);
    }

    // A held Backspace reports every character it removes.
    void heldBackspaceReportsEachRepeat()
    {
        Sheet sheet(QStringLiteral("0123456789"));
        int reports = 0;
        sheet.keyboard->setKeyCallback([&](const VirtualKeyboardWidget::KeyPress &key) {
            QVERIFY(key.action == VirtualKeyboardWidget::KeyAction::Backspace);
            ++reports;
        });
        QVERIFY(showActive(&sheet.page));
        QWidget *backspace = sheet.key(QStringLiteral("backspace"));
        QTest::mousePress(backspace, Qt::LeftButton);
        // Waits up to 10 s until at least three characters are gone, which needs the long press
        // and the repeats to start.
        QTRY_VERIFY_WITH_TIMEOUT(sheet.field->text().size() <= 7, 10000);
        QTest::mouseRelease(backspace, Qt::LeftButton);
        // One report per removed character, so the count equals 10 minus the remaining length,
        // however many went before the release.
        QCOMPARE(reports, 10 - int(sheet.field->text().size()));
    }

    // A press and release shorter than the long-press delay removes exactly one character.
    void backspaceTapRemovesOne()
    {
        Sheet sheet(QStringLiteral("abcdef"));
        QVERIFY(showActive(&sheet.page));
        QWidget *backspace = sheet.key(QStringLiteral("backspace"));
        QTest::mousePress(backspace, Qt::LeftButton);
        QTest::mouseRelease(backspace, Qt::LeftButton);
        QCOMPARE(sheet.field->text(), QStringLiteral("abcde"));
        // Nothing keeps going after the release.
        QTest::qWait(VirtualKeyboardWidget::kLongPressMs + 2 * VirtualKeyboardWidget::kRepeatMs);
        QCOMPARE(sheet.field->text(), QStringLiteral("abcde"));
    }

    void backspaceRepeatsWhileHeld_data()
    {
        QTest::addColumn<bool>("byRemote");
        QTest::newRow("mouse") << false;
        QTest::newRow("Select held") << true;
    }
    void backspaceRepeatsWhileHeld()
    {
        // Select held on the focused backspace key must repeat just as a held mouse button does.
        QFETCH(bool, byRemote);
        Sheet sheet(QStringLiteral("0123456789"));
        QVERIFY(showActive(&sheet.page));
        QWidget *backspace = sheet.key(QStringLiteral("backspace"));
        QElapsedTimer held;
        held.start();
        if (byRemote) {
            backspace->setFocus();
            QTest::keyPress(sheet.page.windowHandle(), Qt::Key_Select);
        } else {
            QTest::mousePress(backspace, Qt::LeftButton);
        }
        // Recognised as a long press, it removes one character every 250 ms.
        QTRY_VERIFY_WITH_TIMEOUT(sheet.field->text().size() <= 7, 10000);
        const qint64 elapsed = held.elapsed();
        // Going from 10 to 7 characters must take at least the long-press delay plus two repeat
        // intervals, so removals never come faster than the timers allow.
        QVERIFY2(elapsed >= VirtualKeyboardWidget::kLongPressMs + 2 * VirtualKeyboardWidget::kRepeatMs,
                 qPrintable(QString::number(elapsed)));
        if (byRemote)
            QTest::keyRelease(sheet.page.windowHandle(), Qt::Key_Select);
        else
            QTest::mouseRelease(backspace, Qt::LeftButton);
        const QString afterRelease = sheet.field->text();
        // The text after release must be a prefix of the start, so only trailing characters were
        // removed.
        QVERIFY(QStringLiteral("0123456789").startsWith(afterRelease));
        // Three repeat intervals without change show that the release stopped the repeat.
        QTest::qWait(3 * VirtualKeyboardWidget::kRepeatMs);
        QCOMPARE(sheet.field->text(), afterRelease);
    }

    void respectsTheFieldsLimits()
    {
        // Keys type through the field's own editing: its length limit holds.
        Sheet sheet;
        // With a maximum length of 2, the QLineEdit itself drops the third click, c.
        sheet.field->setMaxLength(2);
        QVERIFY(showActive(&sheet.page));
        for (const char *k : {"a", "b", "c"})
            click(sheet, QString::fromLatin1(k));
        QCOMPARE(sheet.field->text(), QStringLiteral("ab"));
    }

    void screenshots()
    {
        Sheet alpha(QStringLiteral("me@example.com"));
        QVERIFY(showActive(&alpha.page));
        // Focus is put on g before each capture so a focused key shows in the picture. It is set
        // again after Shift is clicked.
        alpha.key(QStringLiteral("g"))->setFocus();
        QVERIFY(!Screenshot::save(&alpha.page, QStringLiteral("components_keyboard_alphanumeric")).isEmpty());
        click(alpha, QStringLiteral("shift"));
        alpha.key(QStringLiteral("g"))->setFocus();
        QVERIFY(!Screenshot::save(&alpha.page, QStringLiteral("components_keyboard_alphanumeric_shift")).isEmpty());

        Sheet numeric(QStringLiteral("12"), true);
        numeric.page.resize(420, 360);
        // Height first, then width: 240 high and 320 wide, on a page of 420 by 360.
        numeric.keyboard->setKeyboardSize(0.3 * 800, 0.4 * 800);
        // Centres the narrower keyboard in the page's column layout.
        numeric.page.layout()->setAlignment(numeric.keyboard, Qt::AlignHCenter);
        QVERIFY(showActive(&numeric.page));
        numeric.key(QStringLiteral("5"))->setFocus();
        QVERIFY(!Screenshot::save(&numeric.page, QStringLiteral("components_keyboard_numeric")).isEmpty());
    }
};

TAVLION_TEST_MAIN(TestVirtualKeyboard)
#include "tst_virtual_keyboard.moc"
