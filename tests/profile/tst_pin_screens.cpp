#include "profile_fixture.h"
#include "test_main.h"
#include "paint_record.h"

#include "screens/setting/ping_code.h"
#include "screens/setting/tl_keyboard_pin.h"
#include "utils/widgets/pin_code_field.h"
#include "utils/widgets/toast.h"
#include "utils/widgets/virtual_keyboard_widget.h"

#include <QFile>
#include <QLabel>
#include <QLoggingCategory>
#include <QMutex>

using namespace proftest;

namespace {

QMutex g_logMutex;
QStringList g_log;
QtMessageHandler g_previous = nullptr;

void recordMessage(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    {
        QMutexLocker lock(&g_logMutex);
        g_log << message;
    }
    if (g_previous)
        g_previous(type, context, message);
}

} // namespace

// The two adult PIN screens: what partial, wrong and right entries do, the on-screen keyboard
// sheet of the screen without a keyboard, and that the PIN is neither shown nor kept in clear.
class TestPinScreens : public QObject
{
    Q_OBJECT

    paytest::ScreenFixture f;
    QPointer<PinScreen> m_screen;
    bool m_matched = false;

    PinScreen *openScreen(const QString &kind)
    {
        m_matched = false;
        PinScreen *screen = kind == QLatin1String("PingCode") ? static_cast<PinScreen *>(new PingCode(*f.stores))
                                                               : static_cast<PinScreen *>(new TlKeyboardPin(*f.stores));
        screen->setOnMatched([this] { m_matched = true; });
        m_screen = f.push(screen);
        if (kind == QLatin1String("PingCode")) {
            [&] { QTRY_COMPARE(focusName(), QStringLiteral("pinField")); }();
        } else {
            // The numeric keyboard opens by itself.
            [&] { QTRY_VERIFY(tlScreen()->sheet() && tlScreen()->sheet()->isVisible()); }();
        }
        return screen;
    }

    TlKeyboardPin *tlScreen() const { return qobject_cast<TlKeyboardPin *>(m_screen.data()); }

    // Characters as the member types them: on the computer's keyboard, or on the sheet's keys.
    void type(const QString &kind, const QString &text)
    {
        for (const QChar c : text) {
            if (kind == QLatin1String("PingCode")) {
                QTest::keyClick(static_cast<QWidget *>(nullptr), c.toLatin1());
            } else {
                QWidget *key = sheetKey(tlScreen()->sheet(), QString(c));
                QVERIFY2(key, qPrintable(QStringLiteral("no key ") + c));
                QTest::mouseClick(key, Qt::LeftButton);
            }
        }
    }

private Q_SLOTS:
    void init()
    {
        useQuickPin();
        f.open();
    }

    void cleanup()
    {
        Toast::cancel();
        f.close();
    }

    void partialEntryDoesNothing_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("entry");
        for (const char *kind : {"PingCode", "TlKeyboardPin"}) {
            for (const char *entry : {"1", "12", "123"})
                QTest::newRow(qPrintable(QStringLiteral("%1 %2").arg(QString::fromLatin1(kind), QString::fromLatin1(entry)))) << kind << entry;
        }
    }
    void partialEntryDoesNothing()
    {
        QFETCH(QString, kind);
        QFETCH(QString, entry);
        openScreen(kind);
        type(kind, entry);
        QCOMPARE(m_screen->pinController()->text(), entry);
        QTest::qWait(100);
        QVERIFY(!m_screen->isChecking());
        QCOMPARE(m_screen->promptText(), QStringLiteral("Please enter this 4-digit code"));
        QCOMPARE(topPageName(f), kind);
        QVERIFY(!Toast::current() || !Toast::current()->isVisible());
        if (kind == QLatin1String("TlKeyboardPin"))
            QVERIFY(tlScreen()->sheet());
        else
            QCOMPARE(focusName(), QStringLiteral("pinField"));
    }

    // Without a keyboard: the sheet closes, the message shows for four seconds, the field is emptied
    // and focused, and Select, Enter or a click brings the keyboard back.
    void wrongEntryOnScreenKeyboard_data()
    {
        QTest::addColumn<QString>("reopen");
        QTest::newRow("Select") << "select";
        QTest::newRow("Enter") << "enter";
        QTest::newRow("click") << "click";
    }
    void wrongEntryOnScreenKeyboard()
    {
        QFETCH(QString, reopen);
        openScreen(QStringLiteral("TlKeyboardPin"));
        type(QStringLiteral("TlKeyboardPin"), QStringLiteral("5678"));
        QTRY_VERIFY(!tlScreen()->sheet());
        QTRY_COMPARE_WITH_TIMEOUT(m_screen->promptText(), QStringLiteral("Wrong PIN Code!"), 15000);
        Toast *toast = Toast::current();
        QVERIFY(toast && toast->isVisible());
        QCOMPARE(toast->text(), QStringLiteral("Wrong PIN Code!"));
        QCOMPARE(toast->duration(), 4000);
        QCOMPARE(m_screen->pinController()->text(), QString());
        QTRY_COMPARE(focusName(), QStringLiteral("pinWrapper"));
        QVERIFY(!m_matched);
        QCOMPARE(topPageName(f), QStringLiteral("TlKeyboardPin"));
        Screenshot::save(f.window.get(), QStringLiteral("pin_tl_keyboard_wrong"));

        if (reopen == "click")
            QTest::mouseClick(tlScreen()->fieldWrapper(), Qt::LeftButton);
        else
            f.press(reopen == "select" ? Qt::Key_Select : Qt::Key_Enter);
        QTRY_VERIFY(tlScreen()->sheet() && tlScreen()->sheet()->isVisible());
        // The prompt keeps saying so while the member types again.
        type(QStringLiteral("TlKeyboardPin"), QStringLiteral("12"));
        QCOMPARE(m_screen->promptText(), QStringLiteral("Wrong PIN Code!"));
    }

    // With a keyboard: the characters stay, the field lets go of the focus; after focusing it
    // again and correcting the entry, the screen closes with a match.
    void wrongEntryOnKeyboard_data()
    {
        QTest::addColumn<QString>("wrong");
        QTest::newRow("digits") << "5678";
        QTest::newRow("letters") << "abcd";
        QTest::newRow("almost") << "1235";
    }
    void wrongEntryOnKeyboard()
    {
        QFETCH(QString, wrong);
        openScreen(QStringLiteral("PingCode"));
        type(QStringLiteral("PingCode"), wrong);
        QTRY_COMPARE_WITH_TIMEOUT(m_screen->promptText(), QStringLiteral("Wrong PIN Code!"), 15000);
        QCOMPARE(m_screen->pinController()->text(), wrong);
        QVERIFY(!m_screen->pinField()->hasFocus());
        // Something keeps the focus on the screen meanwhile.
        QTRY_VERIFY(focused() && m_screen->isAncestorOf(focused()));
        QVERIFY(!Toast::current() || !Toast::current()->isVisible());
        QVERIFY(!m_matched);
        Screenshot::save(f.window.get(), QStringLiteral("pin_ping_code_wrong_%1").arg(QString::fromUtf8(QTest::currentDataTag())));

        QTest::mouseClick(m_screen->pinField(), Qt::LeftButton);
        QTRY_VERIFY(m_screen->pinField()->hasFocus());
        for (int i = 0; i < 4; ++i)
            f.press(Qt::Key_Backspace);
        QCOMPARE(m_screen->pinController()->text(), QString());
        type(QStringLiteral("PingCode"), QStringLiteral("1234"));
        QTRY_VERIFY_WITH_TIMEOUT(m_matched, 15000);
        QTRY_COMPARE(f.topName(), QStringLiteral("Base"));
    }

    void rightPin_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::newRow("PingCode") << "PingCode";
        QTest::newRow("TlKeyboardPin") << "TlKeyboardPin";
    }
    void rightPin()
    {
        QFETCH(QString, kind);
        openScreen(kind);
        if (kind == QLatin1String("TlKeyboardPin"))
            Screenshot::save(f.window.get(), QStringLiteral("pin_tl_keyboard_sheet"));
        else
            Screenshot::save(f.window.get(), QStringLiteral("pin_ping_code"));
        type(kind, QStringLiteral("1234"));
        QTRY_VERIFY_WITH_TIMEOUT(m_matched, 15000);
        QTRY_COMPARE(f.topName(), QStringLiteral("Base"));
        // A page taken off the stack is deleted later, by the event loop.
        QTRY_VERIFY(!m_screen);
    }

    // A click outside the on-screen keyboard or Escape closes the sheet and keeps the entry so
    // far; the keyboard comes back on Select. (The numeric panel has no Return key.)
    void sheetClosesKeepingEntry_data()
    {
        QTest::addColumn<QString>("how");
        QTest::newRow("click outside") << "outside";
        QTest::newRow("Escape") << "escape";
    }
    void sheetClosesKeepingEntry()
    {
        QFETCH(QString, how);
        openScreen(QStringLiteral("TlKeyboardPin"));
        type(QStringLiteral("TlKeyboardPin"), QStringLiteral("12"));
        KeyboardSheet *sheet = tlScreen()->sheet();
        QVERIFY(!sheetKey(sheet, QStringLiteral("return")));
        if (how == "outside") {
            QTest::mouseClick(sheet, Qt::LeftButton, {}, QPoint(10, 10));
        } else {
            f.press(Qt::Key_Escape);
        }
        QTRY_VERIFY(!tlScreen()->sheet());
        QCOMPARE(topPageName(f), QStringLiteral("TlKeyboardPin"));
        QCOMPARE(m_screen->pinController()->text(), QStringLiteral("12"));
        QTRY_COMPARE(focusName(), QStringLiteral("pinWrapper"));
        f.press(Qt::Key_Select);
        QTRY_VERIFY(tlScreen()->sheet());
        type(QStringLiteral("TlKeyboardPin"), QStringLiteral("34"));
        QTRY_VERIFY_WITH_TIMEOUT(m_matched, 15000);
    }

    // The header leaves without a result.
    void headerLeaves_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<int>("key");
        QTest::newRow("PingCode Select") << "PingCode" << int(Qt::Key_Select);
        QTest::newRow("PingCode Return") << "PingCode" << int(Qt::Key_Return);
        QTest::newRow("TlKeyboardPin Enter") << "TlKeyboardPin" << int(Qt::Key_Enter);
    }
    void headerLeaves()
    {
        QFETCH(QString, kind);
        QFETCH(int, key);
        openScreen(kind);
        if (tlScreen())
            tlScreen()->sheet()->closeSheet();
        QTRY_VERIFY(!tlScreen() || !tlScreen()->sheet());
        m_screen->header()->setFocus(Qt::OtherFocusReason);
        QTRY_VERIFY(m_screen->header()->hasFocus());
        f.press(key);
        QTRY_COMPARE(f.topName(), QStringLiteral("Base"));
        QVERIFY(!m_matched);
    }

    // Each cell shows a dot, whatever the character.
    void cellsAreMasked()
    {
        openScreen(QStringLiteral("PingCode"));
        PinCodeField *field = m_screen->pinField();
        QVERIFY(field->isMasked());
        const auto render = [field](const QString &text) {
            field->setText(text);
            return field->grab().toImage();
        };
        // Two entries of the same length look the same; a different length does not.
        field->setMasked(true);
        QCOMPARE(render(QStringLiteral("19")), render(QStringLiteral("70")));
        QVERIFY(render(QStringLiteral("19")) != render(QStringLiteral("190")));
        // The field would show the characters themselves unmasked.
        field->setMasked(false);
        QVERIFY(render(QStringLiteral("19")) != render(QStringLiteral("70")));
        field->setMasked(true);
        field->setText(QString());
    }

    // The build compiles in only the hash of the development PIN: its digits are in neither the
    // generated settings nor the log, and the compiled hash accepts exactly them.
    void pinNotKeptInClear()
    {
        QFile generated(QStringLiteral(QT_TESTCASE_BUILDDIR "/../generated/app_config_defaults.cpp"));
        QVERIFY2(generated.open(QIODevice::ReadOnly), qPrintable(generated.fileName()));
        const QByteArray source = generated.readAll();
        QVERIFY(source.contains("adultPinHash"));
        QVERIFY(!source.contains("\"1234\""));
        QVERIFY(!source.contains("(1234)"));

        const BuildSettings configured = BuildSettings::defaults();
        QVERIFY(configured.adultPinIterations >= 100000);
        QCOMPARE(configured.adultPinHash.size(), 64);
        QVERIFY(AdultPin::matches(QStringLiteral("1234"), configured));
        QVERIFY(!AdultPin::matches(QStringLiteral("1235"), configured));
        QVERIFY(!AdultPin::matches(QStringLiteral("123"), configured));
        QVERIFY(!AdultPin::matches(QStringLiteral("12345"), configured));

        {
            QMutexLocker lock(&g_logMutex);
            g_log.clear();
        }
        g_previous = qInstallMessageHandler(recordMessage);
        const QString wasRules = qEnvironmentVariable("QT_LOGGING_RULES");
        QLoggingCategory::setFilterRules(QStringLiteral("*.debug=true"));
        for (const QString &kind : {QStringLiteral("TlKeyboardPin"), QStringLiteral("PingCode")}) {
            openScreen(kind);
            type(kind, QStringLiteral("1243"));
            QTRY_COMPARE_WITH_TIMEOUT(m_screen->promptText(), QStringLiteral("Wrong PIN Code!"), 15000);
            if (kind == QLatin1String("PingCode")) {
                QTest::mouseClick(m_screen->pinField(), Qt::LeftButton);
                for (int i = 0; i < 4; ++i)
                    f.press(Qt::Key_Backspace);
            } else {
                f.press(Qt::Key_Select);
                QTRY_VERIFY(tlScreen()->sheet());
            }
            type(kind, QStringLiteral("1234"));
            QTRY_VERIFY_WITH_TIMEOUT(m_matched, 15000);
            QTRY_COMPARE(f.topName(), QStringLiteral("Base"));
        }
        qInstallMessageHandler(g_previous);
        QLoggingCategory::setFilterRules(wasRules);
        QMutexLocker lock(&g_logMutex);
        QVERIFY(!g_log.join(QLatin1Char('\n')).contains(QStringLiteral("1234")));
        QVERIFY(!g_log.join(QLatin1Char('\n')).contains(QStringLiteral("1243")));
    }

    void looks_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QSize>("size");
        for (const char *kind : {"PingCode", "TlKeyboardPin"}) {
            for (const QSize &size : {QSize(900, 600), QSize(1280, 720)})
                QTest::addRow("%s %dx%d", kind, size.width(), size.height()) << QString::fromLatin1(kind) << size;
        }
    }

    // What a member sees on either screen at two window sizes w x h, read from what it paints:
    // the header's arrow and "Enter PIN Code" white, in the accent while the header holds the
    // focus; the prompt "Please enter this 4-digit code" in white; four boxes of 50 by 50, 8 apart
    // and centred, with the next box's accent cursor line 22 by 1, 9 above its bottom, on the
    // screen with the keyboard; the numeric keyboard 0.4 h wide and 0.3 h high on the other.
    void looks()
    {
        QFETCH(QString, kind);
        QFETCH(QSize, size);
        f.window->resize(size);
        openScreen(kind);
        QTRY_COMPARE(m_screen->size(), size);
        const QColor accent(0xFE, 0xF1, 0x02);
        const QColor white(Qt::white);

        const PaintRecord screen = PaintRecord::of(m_screen);
        QCOMPARE(screen.text(QStringLiteral("Please enter this 4-digit code")).colour.rgba(), white.rgba());

        PinCodeField *field = m_screen->pinField();
        QCOMPARE(field->cellCount(), 4);
        for (int i = 0; i < 4; ++i) {
            QCOMPARE(field->cellRect(i).size(), QSize(50, 50));
            if (i > 0)
                QCOMPARE(field->cellRect(i).left() - field->cellRect(i - 1).right() - 1, 8);
        }
        const QRect cells = field->cellRect(0).united(field->cellRect(3));
        QVERIFY(qAbs(field->mapTo(m_screen, cells.center()).x() - size.width() / 2) <= 1);
        const PaintRecord painted = PaintRecord::of(field);
        const QList<PaintedItem> boxes = painted.where([](const PaintedItem &i) { return i.kind == PaintedItem::Shape && i.outline.isValid(); });
        QCOMPARE(boxes.size(), 4);
        for (int i = 0; i < 4; ++i)
            QVERIFY(nearRect(boxes.at(i).rect, QRectF(field->cellRect(i)), 1));

        if (kind == QLatin1String("PingCode")) {
            QCOMPARE(focusName(), QStringLiteral("pinField"));
            QCOMPARE(boxes.first().outline.rgba(), accent.rgba());
            const QList<PaintedItem> cursor = painted.filled(accent);
            QCOMPARE(cursor.size(), 1);
            const QRectF cell(field->cellRect(0));
            QVERIFY2(nearRect(cursor.first().rect, QRectF(cell.center().x() - 11, cell.bottom() - 9 - 1, 22, 1), 1),
                     qPrintable(QStringLiteral("%1 %2 %3").arg(cursor.first().rect.width()).arg(cursor.first().rect.height())
                                    .arg(cell.bottom() - cursor.first().rect.bottom())));
        } else {
            auto *keyboard = tlScreen()->sheet()->findChild<VirtualKeyboardWidget *>();
            QVERIFY(keyboard);
            QCOMPARE(keyboard->size(), QSizeF(size.height() * 0.4, size.height() * 0.3).toSize());
        }

        const auto header = [this] {
            const PaintRecord r = PaintRecord::of(m_screen->header());
            const QList<PaintedItem> inks = r.ofKind(PaintedItem::Text);
            return qMakePair(r.text(QStringLiteral("Enter PIN Code")).colour, inks.value(0).colour);
        };
        const auto [plainTitle, plainArrow] = header();
        QCOMPARE(plainTitle.name(QColor::HexArgb), white.name(QColor::HexArgb));
        QCOMPARE(plainArrow.name(QColor::HexArgb), white.name(QColor::HexArgb));
        if (kind != QLatin1String("PingCode")) {
            f.press(Qt::Key_Escape); // the sheet goes, the field keeps the focus
            QTRY_VERIFY(!tlScreen()->sheet() || !tlScreen()->sheet()->isVisible());
        }
        m_screen->header()->setFocus(Qt::TabFocusReason);
        QTRY_VERIFY(m_screen->header()->hasFocus());
        const auto [litTitle, litArrow] = header();
        QCOMPARE(litTitle.rgba(), accent.rgba());
        QCOMPARE(litArrow.rgba(), accent.rgba());
    }
};

TAVLION_TEST_MAIN(TestPinScreens)
#include "tst_pin_screens.moc"
