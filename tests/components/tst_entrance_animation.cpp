/*
 * Tests the entrance animation that slides a pushed page in from the left while the page below
 * fades out over it. Each test builds a navigator window, pushes a solid-coloured page under an
 * entering one and starts the entrance on the top page. The tests then read pixel colours from a
 * grab of the navigator, the page position and the widget that holds the keys. They find the
 * running entrance as the page's child animation named "entranceAnimation", and watch it through a
 * QPointer to see when it has been removed.
 */
#include "test_main.h"

#include "navigator_window.h"
#include "window_fixture.h"

#include "config/app_config.h"
#include "utils/widgets/entrance_animation.h"

#include <QAbstractAnimation>
#include <QLabel>
#include <QPointer>
#include <QtTest>

// A page pushed with the entrance (the player from a link chooser, the pages after sign-in)
// slides in from 100 pixels to the left while the page below fades out over it, and ends
// exactly in place with nothing of the entrance left over it.
class TestEntranceAnimation : public QObject
{
    Q_OBJECT

    static QWidget *solidPage(const QColor &colour, const QString &name)
    {
        // Builds an unparented page filled with one colour, so the colour of any grabbed pixel
        // shows which page is visible there.
        auto *page = new QWidget;
        page->setObjectName(name);
        QPalette palette = page->palette();
        palette.setColor(QPalette::Window, colour);
        page->setPalette(palette);
        page->setAutoFillBackground(true);
        // A control, so the page holds the keys as a real one does.
        auto *label = new QLabel(name, page);
        // StrongFocus lets the label take the keys, so the tests can check that the focus ends up
        // inside the top page.
        label->setFocusPolicy(Qt::StrongFocus);
        return page;
    }

    // Blends each RGB channel as the share of the page over the page below, ignoring alpha. For
    // example, blue (20,40,200) below red (220,30,10) at 0.5 gives (120,35,105).
    static QColor mix(const QColor &below, const QColor &page, qreal pageShare)
    {
        const auto channel = [&](int a, int b) { return qRound(a * (1 - pageShare) + b * pageShare); };
        return QColor(channel(below.red(), page.red()), channel(below.green(), page.green()),
                      channel(below.blue(), page.blue()));
    }

    // Compares the RGB channels one by one within the tolerance, which absorbs rounding in the
    // blend. Alpha is not compared.
    static bool near(const QColor &a, const QColor &b, int tolerance = 4)
    {
        return qAbs(a.red() - b.red()) <= tolerance && qAbs(a.green() - b.green()) <= tolerance
            && qAbs(a.blue() - b.blue()) <= tolerance;
    }

private Q_SLOTS:
    // Each row holds the animation at a fixed time. The rows expect the page to be invisible at
    // the start, half shown at 260 ms, and fully opaque at 600 ms while it is still sliding.
    void pageFadesInOverThePageBelow_data()
    {
        QTest::addColumn<int>("ms");         // into the 800 ms entrance
        QTest::addColumn<qreal>("pageShare"); // how much of the page shows
        QTest::newRow("start") << 0 << 0.0;
        QTest::newRow("half of the fade") << 260 << 0.5;
        QTest::newRow("fade over, still sliding") << 600 << 1.0;
    }
    void pageFadesInOverThePageBelow()
    {
        QFETCH(int, ms);
        QFETCH(qreal, pageShare);
        AppStores stores(AppConfig::defaults());
        NavigatorWindow w = NavigatorWindow::make(stores, QSize(600, 400));
        QVERIFY(showActive(w.window.get()));
        const QColor blue(20, 40, 200), red(220, 30, 10);
        w.navigator->push(solidPage(blue, QStringLiteral("below")));
        QWidget *page = solidPage(red, QStringLiteral("entering"));
        w.navigator->push(page);
        slideInFromLeft(page, 800, 100);
        auto *entrance = page->findChild<QAbstractAnimation *>(QStringLiteral("entranceAnimation"));
        QVERIFY(entrance);
        // Pausing before seeking keeps the animation at the chosen time while the grab is taken.
        entrance->pause();
        entrance->setCurrentTime(ms);
        // While the entrance runs, the page lies somewhere between its 100-pixel start offset and
        // its final place.
        QVERIFY(page->x() <= 0 && page->x() >= -100);
        const QImage shot = w.navigator->grab().toImage();
        const QColor seen = shot.pixelColor(shot.width() / 2, shot.height() / 2);
        QVERIFY2(near(seen, mix(blue, red, pageShare)), qPrintable(seen.name()));
        // The focus may arrive later than the frame does, so this waits for it.
        QTRY_VERIFY(w.navigator->top() == page && page->isAncestorOf(QApplication::focusWidget()));
    }

    void endsInPlaceWithNothingOverThePage()
    {
        AppStores stores(AppConfig::defaults());
        NavigatorWindow w = NavigatorWindow::make(stores, QSize(600, 400));
        QVERIFY(showActive(w.window.get()));
        w.navigator->push(solidPage(Qt::blue, QStringLiteral("below")));
        QWidget *page = solidPage(Qt::red, QStringLiteral("entering"));
        w.navigator->push(page);
        // With a short 200 ms entrance the page must start exactly 100 pixels to the left, and the
        // animation must remove itself soon after.
        slideInFromLeft(page, 200, 100);
        QCOMPARE(page->pos(), QPoint(-100, 0));
        QPointer<QAbstractAnimation> entrance = page->findChild<QAbstractAnimation *>(QStringLiteral("entranceAnimation"));
        QTRY_VERIFY(entrance.isNull());
        QCOMPARE(page->pos(), QPoint(0, 0));
        // Only the page's own control is left on it, and it holds the keys.
        const QList<QWidget *> children = page->findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly);
        QCOMPARE(children.size(), 1);
        QTRY_COMPARE(QApplication::focusWidget(), children.first());
        const QImage shot = w.navigator->grab().toImage();
        // The sample is taken two pixels in from the right edge, so it checks that the page covers
        // the full width once it is in place.
        QCOMPARE(shot.pixelColor(shot.width() - 2, shot.height() / 2), QColor(Qt::red));
    }

    void pageLeavingMidwayTakesTheEntranceAlong()
    {
        AppStores stores(AppConfig::defaults());
        NavigatorWindow w = NavigatorWindow::make(stores, QSize(600, 400));
        QVERIFY(showActive(w.window.get()));
        QWidget *below = solidPage(Qt::blue, QStringLiteral("below"));
        w.navigator->push(below);
        QPointer<QWidget> page = solidPage(Qt::red, QStringLiteral("entering"));
        w.navigator->push(page);
        slideInFromLeft(page, 800, 100);
        // A short wait lets the entrance get under way before the page is popped, so the pop
        // happens in the middle of the slide.
        QTest::qWait(50);
        w.navigator->back();
        // The page must be destroyed, and the blue page below must be left fully visible with the
        // keys.
        QTRY_VERIFY(page.isNull());
        QCOMPARE(w.navigator->top(), below);
        QTRY_VERIFY(below->isAncestorOf(QApplication::focusWidget()));
        const QImage shot = w.navigator->grab().toImage();
        QCOMPARE(shot.pixelColor(shot.width() / 2, shot.height() / 2), QColor(Qt::blue));
    }
};

TAVLION_TEST_MAIN(TestEntranceAnimation)
#include "tst_entrance_animation.moc"
