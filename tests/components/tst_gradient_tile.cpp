/*
 * Tests the gradient tile drawn by RadialGradientNewContainer and the YearTextWidget caption. Some
 * checks call the static gradientStops directly. Others render a widget with grab and sample
 * pixels at known points of its tileRect. The optional fourth and fifth constructor arguments are
 * left as bare booleans. Their effects are checked by size and by the colour of the top edge, and
 * the last test saves a screenshot that combines both widgets.
 */
#include "test_main.h"

#include "screenshot.h"
#include "window_fixture.h"

#include "utils/app_colors.h"
#include "utils/widgets/radial_gradient_new_container.h"
#include "utils/widgets/year_text_widget.h"

#include <QHBoxLayout>
#include <QImage>
#include <QtTest>

// The genre page's gradient tile and the poster cards' year caption.
class TestGradientTile : public QObject
{
    Q_OBJECT

    static QImage render(QWidget *widget)
    {
        // Polishing first applies the style before the grab, so the widget can be rendered without
        // being shown.
        widget->ensurePolished();
        return widget->grab().toImage();
    }

    static bool near(const QColor &a, const QColor &b, int tolerance = 3)
    {
        // Per-channel distance within the tolerance. Alpha is ignored.
        return qAbs(a.red() - b.red()) <= tolerance && qAbs(a.green() - b.green()) <= tolerance
            && qAbs(a.blue() - b.blue()) <= tolerance;
    }

private Q_SLOTS:
    // With n colours, the stops sit evenly at k/(n+1). For example, the base plus two further
    // colours gives three stops at 0.25, 0.5 and 0.75, and the base alone gives one stop at 0.5.
    void gradientStops_data()
    {
        QTest::addColumn<QList<QColor>>("further");
        QTest::addColumn<QList<qreal>>("positions");
        const QColor a(0x8E, 0x2D, 0xE2), b(0x4A, 0x00, 0xE0), c(0x00, 0xB4, 0xDB);
        QTest::newRow("base only") << QList<QColor>{} << QList<qreal>{0.5};
        QTest::newRow("two colours") << QList<QColor>{b} << QList<qreal>{1.0 / 3, 2.0 / 3};
        QTest::newRow("three colours") << QList<QColor>{b, c} << QList<qreal>{0.25, 0.5, 0.75};
        QTest::newRow("four colours") << QList<QColor>{b, c, a} << QList<qreal>{0.2, 0.4, 0.6, 0.8};
    }
    void gradientStops()
    {
        QFETCH(QList<QColor>, further);
        QFETCH(QList<qreal>, positions);
        const QColor base(0xF5, 0x6A, 0x79);
        const QGradientStops stops = RadialGradientNewContainer::gradientStops(base, further);
        QCOMPARE(stops.size(), positions.size());
        // The expected colour order is the base followed by the further colours, in the order they
        // were given.
        QList<QColor> colours{base};
        colours.append(further);
        for (int i = 0; i < stops.size(); ++i) {
            // Positions such as 1/3 cannot be represented exactly, so they are compared with a
            // relative fuzzy check rather than for equality.
            QVERIFY(qFuzzyCompare(stops[i].first, positions[i]));
            QCOMPARE(stops[i].second, colours[i]);
        }
    }

    void paintsTheGradient()
    {
        // Up to the first stop the tile shows the base colour; at the corners, beyond the middle
        // of the gradient, the further colours take over.
        const QColor base(0xF5, 0x6A, 0x79), further(0x20, 0x40, 0xC0);
        RadialGradientNewContainer tile(QString(), base, {further});
        const QImage image = render(&tile);
        const QRect r = tile.tileRect();
        QVERIFY(near(image.pixelColor(r.center()), base));
        const QColor corner = image.pixelColor(r.left() + 3, r.top() + 3);
        // Three pixels in from the tile's top-left corner, the blue further colour has to raise
        // the blue channel above the base's.
        QVERIFY(corner.blue() > base.blue());
    }

    void sizes()
    {
        RadialGradientNewContainer fixed(QStringLiteral("Science Fiction and Fantasy Adventures"), Qt::red, {Qt::blue});
        // Without the fourth argument the size is fixed at 110 by 200, however long the label is.
        // The tile keeps 5 pixels free on each side, since 5 + 100 + 5 = 110.
        QCOMPARE(fixed.size(), QSize(110, 200));
        QCOMPARE(fixed.tileRect(), QRect(5, 0, 100, 200));

        // With the fourth argument true, the width follows the label and the tile fills the whole
        // widget, staying under 40 pixels high.
        RadialGradientNewContainer shortLabel(QStringLiteral("War"), Qt::red, {Qt::blue}, true);
        RadialGradientNewContainer longLabel(QStringLiteral("Science Fiction and Fantasy"), Qt::red, {Qt::blue}, true);
        QVERIFY(longLabel.width() > shortLabel.width() + 100);
        QCOMPARE(longLabel.tileRect(), longLabel.rect());
        QVERIFY(longLabel.height() < 40);
    }

    void highlightFrame()
    {
        const QColor base(0x30, 0x30, 0x30);
        RadialGradientNewContainer plain(QString(), base, {base});
        RadialGradientNewContainer highlighted(QString(), base, {base}, false, true);
        // The sample is taken in the middle of the tile's top row, where a frame would be drawn.
        const QPoint edge(plain.tileRect().center().x(), 0);
        // "Yellow" here means strong red and green channels with a weak blue one. Base and further
        // colour are the same dark grey, so only a frame can produce it.
        const auto yellow = [](const QColor &c) { return c.red() > 0x90 && c.green() > 0x90 && c.blue() < 0x60; };
        const QColor none = render(&plain).pixelColor(edge);
        QVERIFY2(!yellow(none), qPrintable(none.name()));
        const QColor frame = render(&highlighted).pixelColor(edge);
        QVERIFY2(yellow(frame), qPrintable(frame.name()));
    }

    void yearCaption()
    {
        YearTextWidget plain(12, std::nullopt, QStringLiteral("2019"));
        // The default colour is D8D8D8 at 80 percent opacity, and 0.8 × 255 rounds to an alpha of
        // 204.
        QCOMPARE(plain.color().rgb(), QColor(0xD8, 0xD8, 0xD8).rgb());
        QCOMPARE(plain.color().alpha(), qRound(0.8 * 255));
        QCOMPARE(plain.font().pixelSize(), 12);

        YearTextWidget coloured(14, AppColors::accent, QStringLiteral("2019 - 2023, 4 Seasons"));
        QCOMPARE(coloured.color(), AppColors::accent);
        // At a width of 40 pixels the caption cannot fit, so the shown text is elided and ends
        // with an ellipsis character.
        coloured.resize(40, coloured.sizeHint().height());
        QVERIFY(coloured.shownText().endsWith(QChar(0x2026)));
        // At its size hint the full text fits again, so the caption shows it unchanged.
        coloured.resize(coloured.sizeHint());
        QCOMPARE(coloured.shownText(), QStringLiteral("2019 - 2023, 4 Seasons"));
    }

    void screenshots()
    {
        QWidget page;
        page.setAutoFillBackground(true);
        QPalette pal = page.palette();
        pal.setColor(QPalette::Window, AppColors::background);
        page.setPalette(pal);
        auto *row = new QHBoxLayout(&page);
        row->setContentsMargins(16, 16, 16, 16);
        row->addWidget(new RadialGradientNewContainer(QStringLiteral("Action"), QColor(0xF5, 0x6A, 0x79),
                                                      {QColor(0x8E, 0x2D, 0xE2)}));
        row->addWidget(new RadialGradientNewContainer(QStringLiteral("Drama"), QColor(0x11, 0x99, 0x8E),
                                                      {QColor(0x38, 0xEF, 0x7D), QColor(0x0B, 0x48, 0x6B)}, false, true));
        row->addWidget(new RadialGradientNewContainer(QStringLiteral("Science Fiction"), QColor(0xFF, 0x9A, 0x44),
                                                      {QColor(0xFC, 0x60, 0x76), QColor(0x44, 0x1E, 0x8A)}));
        // The compact tiles and the year caption are stacked in a column beside the fixed-size
        // tiles.
        auto *compact = new QVBoxLayout;
        compact->addWidget(new RadialGradientNewContainer(QStringLiteral("War"), QColor(0x4A, 0x00, 0xE0),
                                                          {QColor(0x8E, 0x2D, 0xE2)}, true));
        compact->addWidget(new RadialGradientNewContainer(QStringLiteral("Romantic Comedy"), QColor(0xF5, 0x6A, 0x79),
                                                          {QColor(0x8E, 0x2D, 0xE2)}, true, true));
        compact->addWidget(new YearTextWidget(12, std::nullopt, QStringLiteral("2019")));
        compact->addStretch();
        row->addLayout(compact);
        QVERIFY(showActive(&page));
        QVERIFY(!Screenshot::save(&page, QStringLiteral("components_gradient_tiles")).isEmpty());
    }
};

TAVLION_TEST_MAIN(TestGradientTile)
#include "tst_gradient_tile.moc"
