// What the dashboard's search page looks like to a person at each window size: its result rows'
// sizes, its hint, and screenshots.

#include "window_search_fixture.h"
#include "test_main.h"

using namespace searchtest;

class TestWindowSearchLooks : public QObject, protected WindowSearchFixture
{
    Q_OBJECT

private Q_SLOTS:
    void cleanup() { m_f.reset(); }

    void pageSizes_data() { screenSizeRows(); }

    // The page's sizes from the window's width w (side menu included): the query box 0.8 w by
    // 50 with its hint, the current row w / 5.5 x 1.6 high and the others w / 6.4 x 1.7, cards
    // (w - 90) / 7.5 wide and the selected one 14 wider in the current row only; a card the
    // pointer highlights in another row keeps its width. The selected card's year turns yellow.
    void pageSizes()
    {
        QFETCH(QSize, size);
        WindowSearch *page = open(size);
        QVERIFY(page);
        const qreal ww = size.width();
        const auto same = [](qreal a, qreal b) { return qAbs(a - b) < 0.01; };
        auto *box = page->findChild<QWidget *>(QStringLiteral("queryBox"));
        QVERIFY(box);
        QTRY_COMPARE(box->width(), qRound(ww * 0.8));
        QTRY_COMPARE(box->height(), 50);
        QCOMPARE(page->queryField()->placeholderText(), QStringLiteral("  Type here to search"));

        m_f->setPages(QStringLiteral("s"), {grid(3, 9, 400)});
        type(page, QStringLiteral("s"));
        QTRY_VERIFY(rowsShown(page, 3));
        PosterRowBrowser *rows = page->results();
        press(Qt::Key_Down);
        QTRY_VERIFY(rows->row(0)->hasFocus());
        press(Qt::Key_Right);
        QCOMPARE(rows->windowWidth(), ww);
        const qreal cw = (ww - 90) / 7.5;
        QVERIFY2(same(rows->cardWidth(), cw), qPrintable(QString::number(rows->cardWidth())));
        const int current = qRound(ww / 5.5 * 1.6);
        const int other = qRound(ww / 6.4 * 1.7);
        QCOMPARE(rows->rowTargetHeight(0), current);
        QCOMPARE(rows->rowTargetHeight(1), other);
        QTRY_COMPARE(rows->row(0)->height(), current);
        QTRY_COMPARE(rows->row(1)->height(), other);

        PosterStrip *strip = rows->strip(0);
        QCOMPARE(strip->selectedColumn(), 1);
        QVERIFY(strip->isWidened());
        QVERIFY(same(strip->cardBox(1).width(), cw + 14));
        QVERIFY(same(strip->cardBox(0).width(), cw));
        QCOMPARE(strip->geometry(1).yearColor.rgba(), QColor(0xFE, 0xF1, 0x02).rgba());
        QVERIFY(same(strip->geometry(1).title.top() - strip->geometry(1).poster.bottom(), 8));

        PosterStrip *below = rows->strip(1);
        QTRY_VERIFY(below && below->isVisible());
        QTest::mouseMove(below, below->cardBox(3).center().toPoint());
        QTRY_COMPARE(below->selectedColumn(), 3);
        QCOMPARE(rows->controller().currentRow(), 0);
        QVERIFY(!below->isWidened());
        QVERIFY(same(below->cardBox(3).width(), cw));
        QVERIFY(same(below->geometry(3).poster.width(), cw));
        QCOMPARE(below->geometry(3).yearColor.rgba(), QColor(0xFE, 0xF1, 0x02).rgba());
        QCOMPARE(rows->rowTargetHeight(0), current);
        QCOMPARE(rows->rowTargetHeight(1), other);
        QTest::mouseMove(m_f->window(), QPoint(-10, -10));
    }

    void screenshots_data() { screenSizeRows(); }

    void screenshots()
    {
        QFETCH(QSize, size);
        WindowSearch *page = open(size);
        QVERIFY(page);
        const QString tag = QStringLiteral("%1x%2").arg(size.width()).arg(size.height());
        QTest::qWait(50);
        QVERIFY(!Screenshot::save(m_f->window(), QStringLiteral("window_search_empty_") + tag).isEmpty());
        m_f->setPages(QStringLiteral("star"), {grid(3, 9, 400)});
        type(page, QStringLiteral("Star"));
        QTRY_VERIFY(rowsShown(page, 3));
        press(Qt::Key_Down);
        QTRY_VERIFY(page->results()->row(0)->hasFocus());
        press(Qt::Key_Right);
        QTest::qWait(400); // the highlight's animation
        QVERIFY(!Screenshot::save(m_f->window(), QStringLiteral("window_search_results_") + tag).isEmpty());
    }

    void hintLook_data() { screenSizeRows(); }

    // The empty query field's hint "  Type here to search" is drawn in 0xFFF6F8FC at 80 % in the
    // medium body style.
    void hintLook()
    {
        QFETCH(QSize, size);
        WindowSearch *page = open(size);
        QVERIFY(page);
        QLineEdit *field = page->queryField();
        const PaintRecord empty = PaintRecord::of(field);
        const PaintedItem hint = empty.text(QStringLiteral("  Type here to search"));
        QVERIFY2(!hint.text.isEmpty(), qPrintable(empty.allTexts().join(QLatin1Char('|'))));
        QColor expected(0xF6, 0xF8, 0xFC);
        expected.setAlphaF(0.8f);
        QVERIFY2(qAbs(hint.colour.alpha() - expected.alpha()) <= 1 && hint.colour.rgb() == expected.rgb(),
                 qPrintable(QStringLiteral("%1 at %2").arg(hint.colour.name()).arg(hint.colour.alpha())));
        QCOMPARE(hint.font.pixelSize(), Themes::current().textTheme.bodyMedium.font.pixelSize());
    }
};

TAVLION_TEST_MAIN(TestWindowSearchLooks)
#include "tst_window_search_looks.moc"
