#include "test_main.h"

#include "app/main_window.h"

#include <QLineEdit>
#include <QVBoxLayout>
#include <QtTest>

// The client's window on an X server with no window manager (as on a bare Xvfb): nobody else
// hands it the keyboard, so it must take it itself when it opens.
class TestWindowKeyboard : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void theWindowTakesTheKeyboardWhenItOpens()
    {
        if (QGuiApplication::platformName() != QStringLiteral("xcb"))
            QSKIP("needs an X server");
        MainWindow window;
        auto *page = new QWidget;
        auto *layout = new QVBoxLayout(page);
        auto *email = new QLineEdit;
        auto *password = new QLineEdit;
        layout->addWidget(email);
        layout->addWidget(password);
        window.setContent(page);
        email->setFocus();
        window.showCentred();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QVERIFY2(QTest::qWaitForWindowActive(&window, 5000), "the window never became the active one");
        QCOMPARE(QApplication::focusWidget(), email);
        QVERIFY(email->hasFocus());

        // Keys go where the focus is drawn.
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("member@tavlion.example"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QTRY_COMPARE(QApplication::focusWidget(), password);
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("secret"));
        QCOMPARE(email->text(), QStringLiteral("member@tavlion.example"));
        QCOMPARE(password->text(), QStringLiteral("secret"));
    }
};

TAVLION_TEST_MAIN(TestWindowKeyboard)
#include "tst_window_keyboard.moc"
