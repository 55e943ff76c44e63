/*
 * Tests of MainWindow as it is shown at start. It opens centred on the screen's available area at
 * 900 by 600 and cannot be shrunk below that. Its caption buttons and title bar maximize, restore,
 * minimize, close and drag it, and content handed to it is reparented and replaced. Each test
 * builds its own window on the stack, calls showCentred and waits for exposure before acting. The
 * last test grabs one window's pixels and starts a second window from that picture, then checks
 * that adding the real content keeps the same pixels.
 */
#include "test_main.h"

#include "screenshot.h"

#include "app/main_window.h"

#include <QAbstractButton>
#include <QLabel>
#include <QMouseEvent>
#include <QPointer>
#include <QScreen>
#include <QSignalSpy>
#include <QtTest>

namespace {

// Sends one synthetic mouse event straight to target, so that press, move and release arrive as
// separate events with chosen held buttons. The global position is mapped from the local one
// because a window drag is measured in screen coordinates. The triggering button is always
// Qt::LeftButton, even for the release where buttons is Qt::NoButton.
void sendMouse(QWidget *target, QEvent::Type type, const QPoint &local, Qt::MouseButtons buttons)
{
    const QPointF global = target->mapToGlobal(QPointF(local));
    QMouseEvent event(type, QPointF(local), global, Qt::LeftButton, buttons, Qt::NoModifier);
    QApplication::sendEvent(target, &event);
}

} // namespace

class TestMainWindow : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void opensCentredAtItsSizeWithItsTitle()
    {
        MainWindow window;
        // The spy is attached before showCentred so the first-frame signal cannot be missed;
        // further down the test waits up to 10 seconds for exactly one emission.
        QSignalSpy firstFrame(&window, &MainWindow::firstFramePainted);
        window.showCentred();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QCOMPARE(window.size(), QSize(900, 600));
        QCOMPARE(window.minimumSize(), QSize(900, 600));
        QCOMPARE(window.windowTitle(), QStringLiteral("Tavlion"));
        QVERIFY(window.windowFlags() & Qt::FramelessWindowHint);
        QCOMPARE(window.findChild<QLabel *>(QStringLiteral("titleLabel"))->text(), QStringLiteral("Tavlion"));
        const QRect available = window.screen()->availableGeometry();
        // Allows one pixel either way on each axis to absorb integer rounding between the two
        // centres.
        QVERIFY2(qAbs(window.geometry().center().x() - available.center().x()) <= 1
                     && qAbs(window.geometry().center().y() - available.center().y()) <= 1,
                 qPrintable(QStringLiteral("window %1,%2 on screen centre %3,%4")
                                .arg(window.geometry().center().x()).arg(window.geometry().center().y())
                                .arg(available.center().x()).arg(available.center().y())));
        QTRY_COMPARE_WITH_TIMEOUT(firstFrame.size(), 1, 10000);
        // Saved only after the first frame was painted, so the picture holds the drawn window
        // rather than an empty surface.
        Screenshot::save(&window, QStringLiteral("startup_main_window"));
    }

    void cannotBeMadeSmaller_data()
    {
        QTest::addColumn<QSize>("asked");
        QTest::addColumn<QSize>("expected");
        // Each dimension is clamped to the 900 by 600 minimum on its own. For example, 899 by 700
        // becomes 900 by 700, while a size at or above the minimum passes unchanged.
        QTest::newRow("both smaller") << QSize(400, 300) << QSize(900, 600);
        QTest::newRow("narrower") << QSize(899, 700) << QSize(900, 700);
        QTest::newRow("lower") << QSize(1000, 599) << QSize(1000, 600);
        QTest::newRow("larger") << QSize(1200, 800) << QSize(1200, 800);
    }
    void cannotBeMadeSmaller()
    {
        QFETCH(QSize, asked);
        QFETCH(QSize, expected);
        MainWindow window;
        window.showCentred();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        // Resized after exposure so the minimum is checked on a window that is really shown.
        window.resize(asked);
        QCOMPARE(window.size(), expected);
    }

    void captionButtonsDriveTheWindow()
    {
        MainWindow window;
        window.showCentred();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        auto *maximize = window.findChild<QAbstractButton *>(QStringLiteral("maximizeButton"));
        auto *close = window.findChild<QAbstractButton *>(QStringLiteral("closeButton"));
        auto *minimize = window.findChild<QAbstractButton *>(QStringLiteral("minimizeButton"));
        QVERIFY(maximize && close && minimize);
        // The maximize button takes no keyboard focus.
        QCOMPARE(maximize->focusPolicy(), Qt::NoFocus);

        QTest::mouseClick(maximize, Qt::LeftButton);
        QTRY_VERIFY(window.isMaximized());
        QTest::mouseClick(maximize, Qt::LeftButton);
        QTRY_VERIFY(!window.isMaximized());
        // Restoring returns the window to its 900 by 600 starting size, not to some other size.
        QCOMPARE(window.size(), QSize(900, 600));

        QWidget *bar = window.findChild<QWidget *>(QStringLiteral("titleBar"));
        // A double-click on the title bar toggles maximized just as the button does.
        QTest::mouseDClick(bar, Qt::LeftButton, Qt::NoModifier, QPoint(200, 10));
        QTRY_VERIFY(window.isMaximized());
        QTest::mouseDClick(bar, Qt::LeftButton, Qt::NoModifier, QPoint(200, 10));
        QTRY_VERIFY(!window.isMaximized());

        QTest::mouseClick(minimize, Qt::LeftButton);
        QTRY_VERIFY(window.windowState() & Qt::WindowMinimized);
        // Restored before the close click so that click lands on a visible, normal window.
        window.showNormal();

        QTest::mouseClick(close, Qt::LeftButton);
        // The window lives on the stack, so closing is checked as hiding rather than destruction.
        QTRY_VERIFY(!window.isVisible());
    }

    // Without a window manager to hand the drag to, the title bar moves the window itself.
    void draggingTheTitleBarMovesTheWindow()
    {
        MainWindow window;
        window.showCentred();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QWidget *bar = window.findChild<QWidget *>(QStringLiteral("titleBar"));
        const QPoint start = window.pos();
        // Press at (300, 12) and move to (340, 32), a step of (40, 20); the window must move by
        // exactly that step.
        sendMouse(bar, QEvent::MouseButtonPress, QPoint(300, 12), Qt::LeftButton);
        sendMouse(bar, QEvent::MouseMove, QPoint(340, 32), Qt::LeftButton);
        sendMouse(bar, QEvent::MouseButtonRelease, QPoint(340, 32), Qt::NoButton);
        QTRY_COMPARE(window.pos(), start + QPoint(40, 20));
    }

    void contentIsReplacedAndOwned()
    {
        MainWindow window;
        // QPointer becomes null once the label is destroyed, which lets the test see that
        // replacing the content deletes the old one.
        QPointer<QWidget> first = new QLabel(QStringLiteral("first"));
        window.setContent(first);
        QCOMPARE(window.content(), first.data());
        QCOMPARE(first->parentWidget(), &window);
        auto *second = new QLabel(QStringLiteral("second"));
        // The name is set before setContent to check that taking the widget does not rename it.
        second->setObjectName(QStringLiteral("page"));
        window.setContent(second);
        QCOMPARE(window.content(), second);
        QCOMPARE(second->objectName(), QStringLiteral("page"));
        // QTRY allows the old content to be deleted later in the event loop rather than inside
        // setContent.
        QTRY_VERIFY(first.isNull());
    }

    // A later start shows a picture of the first frame before the rest of the program is there;
    // the window it then builds must look the same, or the member would see it change.
    void aPictureOfTheFirstFrameIsShownUntilTheWindowIsBuiltTheSame()
    {
        // Both windows get the same kind of content, so their pixels can be compared.
        const auto page = [] {
            auto *label = new QLabel(QStringLiteral("Tavlion TV"));
            label->setAlignment(Qt::AlignCenter);
            return label;
        };
        QImage picture;
        {
            MainWindow drawn;
            drawn.setContent(page());
            drawn.showCentred();
            QVERIFY(QTest::qWaitForWindowExposed(&drawn));
            picture = drawn.grab().toImage();
        }

        // A window made from a picture starts without chrome: there is no titleBar child and its
        // grab equals the picture.
        MainWindow window(picture);
        QSignalSpy firstFrame(&window, &MainWindow::firstFramePainted);
        window.showCentred();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QTRY_COMPARE_WITH_TIMEOUT(firstFrame.size(), 1, 10000);
        QVERIFY(!window.hasChrome());
        QCOMPARE(window.findChild<QWidget *>(QStringLiteral("titleBar")), nullptr);
        QCOMPARE(window.grab().toImage(), picture);

        // Setting content builds the chrome. The grab must still equal the picture, and
        // firstFramePainted must not fire a second time.
        window.setContent(page());
        QVERIFY(window.hasChrome());
        QCOMPARE(window.findChild<QLabel *>(QStringLiteral("titleLabel"))->text(), QStringLiteral("Tavlion"));
        QTRY_VERIFY(window.findChild<QWidget *>(QStringLiteral("titleBar"))->isVisible());
        QCOMPARE(window.grab().toImage(), picture);
        QCOMPARE(firstFrame.size(), 1);

        // The caption works as in a window built at once.
        auto *maximize = window.findChild<QAbstractButton *>(QStringLiteral("maximizeButton"));
        QVERIFY(maximize->isVisible());
        maximize->click();
        QTRY_VERIFY(window.isMaximized());
        // Once maximized, the button's tooltip switches to Restore.
        QCOMPARE(maximize->toolTip(), QStringLiteral("Restore"));
    }
};

TAVLION_TEST_MAIN(TestMainWindow)
#include "tst_main_window.moc"
