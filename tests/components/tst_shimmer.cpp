#include "test_main.h"

#include "screenshot.h"
#include "window_fixture.h"

#include "utils/app_colors.h"
#include "utils/widgets/shimmer.h"

#include <QHBoxLayout>
#include <QLinearGradient>
#include <QVBoxLayout>
#include <QtTest>

// Skeleton placeholders: one clock for all of them, the theme's colours, a sweep that crosses the
// whole skeleton.
class TestShimmer : public QObject
{
    Q_OBJECT

    // A home-page-like skeleton: a row title, a "See More" pill and a strip of poster cards.
    static Shimmer *skeletonRows(QWidget *parent, int rows = 2, int cards = 6)
    {
        auto *area = new Shimmer(parent);
        auto *column = new QVBoxLayout(area);
        column->setContentsMargins(24, 24, 24, 24);
        column->setSpacing(14);
        for (int r = 0; r < rows; ++r) {
            auto *header = new QHBoxLayout;
            auto *title = new ShimmerBox(ShimmerBox::Shape::TextLine);
            title->setFixedSize(180, 18);
            auto *more = new ShimmerBox(ShimmerBox::Shape::Rectangle, 10);
            more->setFixedSize(90, 24);
            header->addWidget(title);
            header->addStretch();
            header->addWidget(more);
            column->addLayout(header);
            auto *strip = new QHBoxLayout;
            strip->setSpacing(16);
            for (int c = 0; c < cards; ++c) {
                auto *card = new QVBoxLayout;
                card->setSpacing(8);
                auto *poster = new ShimmerBox(ShimmerBox::Shape::Rectangle, 8);
                poster->setFixedSize(120, 170);
                auto *name = new ShimmerBox(ShimmerBox::Shape::TextLine);
                name->setFixedSize(100, 12);
                auto *year = new ShimmerBox(ShimmerBox::Shape::TextLine);
                year->setFixedSize(44, 10);
                card->addWidget(poster);
                card->addWidget(name);
                card->addWidget(year);
                strip->addLayout(card);
            }
            column->addLayout(strip);
        }
        return area;
    }

private Q_SLOTS:
    void cleanup() { ShimmerClock::instance()->freezeAt(std::nullopt); }

    void oneClockForEveryPlaceholder()
    {
        ShimmerClock *clock = ShimmerClock::instance();
        QCOMPARE(clock->subscriberCount(), 0);
        QVERIFY(!clock->isRunning());
        {
            QWidget window;
            Shimmer *area = skeletonRows(&window);
            const QList<ShimmerBox *> boxes = area->findChildren<ShimmerBox *>();
            QCOMPARE(boxes.size(), 2 * (2 + 6 * 3));
            QVERIFY(showActive(&window));
            QCOMPARE(clock->subscriberCount(), int(boxes.size()));
            QVERIFY(clock->isRunning());
            // No placeholder runs a timer of its own.
            QVERIFY(window.findChildren<QTimer *>().isEmpty());

            // Hidden placeholders cost nothing: the clock stops.
            window.hide();
            QCOMPARE(clock->subscriberCount(), 0);
            QVERIFY(!clock->isRunning());
            window.show();
            QVERIFY(clock->isRunning());
        }
        // Destroyed placeholders are dropped and the clock stops at its next tick.
        QTRY_VERIFY(!clock->isRunning());
        QCOMPARE(clock->subscriberCount(), 0);
    }

    void phaseRunsOverTwoSeconds()
    {
        ShimmerClock *clock = ShimmerClock::instance();
        QCOMPARE(ShimmerClock::kPeriodMs, 2000);
        const qreal first = clock->phase();
        QVERIFY(first >= 0.0 && first < 1.0);
        QTRY_VERIFY(!qFuzzyCompare(clock->phase() + 1, first + 1));
        clock->freezeAt(0.25);
        QCOMPARE(clock->phase(), 0.25);
    }

    void sweepUsesTheThemeColours()
    {
        QCOMPARE(Shimmer::baseColor(), QColor(0x3A, 0x3A, 0x3A));
        QCOMPARE(Shimmer::highlightColor(), QColor(0x42, 0x42, 0x42));
        const QLinearGradient g = Shimmer::gradient(QSizeF(400, 100), 0.5);
        const QGradientStops stops = g.stops();
        QCOMPARE(stops.size(), 3);
        QCOMPARE(stops[0], qMakePair(0.1, Shimmer::baseColor()));
        QCOMPARE(stops[1], qMakePair(0.3, Shimmer::highlightColor()));
        QCOMPARE(stops[2], qMakePair(0.4, Shimmer::baseColor()));
        // The band slants: from 0.3 above the centre on the left to 0.3 below it on the right.
        QCOMPARE(g.finalStop().y() - g.start().y(), 0.3 * 100);
        QCOMPARE(g.finalStop().x() - g.start().x(), 400.0);
    }

    void sweepCrossesTheWholeSkeleton()
    {
        // Two placeholders far apart in one area: the band lights the one it passes over.
        QWidget window;
        window.resize(800, 60);
        auto *area = new Shimmer(&window);
        area->setGeometry(0, 0, 800, 60);
        auto *left = new ShimmerBox(ShimmerBox::Shape::Rectangle, 0, area);
        left->setGeometry(0, 0, 100, 60);
        auto *right = new ShimmerBox(ShimmerBox::Shape::Rectangle, 0, area);
        right->setGeometry(700, 0, 100, 60);
        QVERIFY(showActive(&window));
        // The band slides from -0.5 to 1.0 of the width over a period and has its highlight at
        // 0.3 of the width: at phase 0.5 it stands at (0.25 + 0.3) * 800 = 440, between the boxes.
        ShimmerClock::instance()->freezeAt(0.5);
        QCOMPARE(left->grab().toImage().pixelColor(50, 30), Shimmer::baseColor());
        QCOMPARE(right->grab().toImage().pixelColor(50, 30), Shimmer::baseColor());
        // At phase (0.6375 + 0.5) / 1.5 it stands at 750, the middle of the right box.
        ShimmerClock::instance()->freezeAt((0.6375 + 0.5) / 1.5);
        const QColor lit = right->grab().toImage().pixelColor(50, 30);
        QVERIFY2(qAbs(lit.red() - Shimmer::highlightColor().red()) <= 1, qPrintable(lit.name()));
        QCOMPARE(left->grab().toImage().pixelColor(50, 30), Shimmer::baseColor());
    }

    void screenshot()
    {
        QWidget window;
        window.setAutoFillBackground(true);
        QPalette pal = window.palette();
        pal.setColor(QPalette::Window, AppColors::background);
        window.setPalette(pal);
        auto *layout = new QVBoxLayout(&window);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(skeletonRows(&window));
        QVERIFY(showActive(&window));
        ShimmerClock::instance()->freezeAt(0.42);
        QVERIFY(!Screenshot::save(&window, QStringLiteral("components_shimmer_placeholders")).isEmpty());
    }
};

TAVLION_TEST_MAIN(TestShimmer)
#include "tst_shimmer.moc"
