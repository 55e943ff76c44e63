/*
 * Tests RecycledImage::make, which hands out premultiplied ARGB32 images whose pixel buffers come
 * from a pool reached through static functions. The pool is therefore shared by every test in the
 * run. A buffer goes back only when the last QImage sharing it is gone. A later request may reuse
 * it, but must come out fully transparent.
 */
#include "test_main.h"

#include "utils/widgets/recycled_image.h"

#include <QPainter>
#include <QtTest>

#include <vector>

// Pictures whose pixel buffers go back to a small pool: a later picture of about the same size
// reuses one, starts transparent whatever was drawn on it before, and no buffer goes back while
// an image still uses it.
class TestRecycledImage : public QObject
{
    Q_OBJECT

    static void paintOver(QImage &image)
    {
        QPainter p(&image);
        p.fillRect(image.rect(), Qt::red);
    }

    static bool allTransparent(const QImage &image)
    {
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x) {
                // In premultiplied ARGB a pixel value of 0 is transparent black, so any leftover
                // red fails.
                if (image.pixel(x, y) != 0)
                    return false;
            }
        }
        return true;
    }

private Q_SLOTS:
    void aLaterPictureTakesTheBufferOfOneLetGo_data()
    {
        QTest::addColumn<QSize>("first");
        QTest::addColumn<QSize>("second");
        QTest::addColumn<bool>("reused");
        QTest::newRow("same size") << QSize(200, 300) << QSize(200, 300) << true;
        QTest::newRow("a little smaller") << QSize(200, 300) << QSize(200, 280) << true;
        // 100 x 150 is a quarter of the first picture's area and is not given its buffer; 200 x
        // 280 is about 93 % of it and is.
        QTest::newRow("far smaller") << QSize(200, 300) << QSize(100, 150) << false;
        QTest::newRow("larger") << QSize(200, 300) << QSize(210, 300) << false;
    }

    void aLaterPictureTakesTheBufferOfOneLetGo()
    {
        QFETCH(QSize, first);
        QFETCH(QSize, second);
        QFETCH(bool, reused);
        // Only the address is kept; the image dies at the end of the block and its buffer can
        // return to the pool.
        const uchar *firstBits = nullptr;
        {
            QImage image = RecycledImage::make(first, 1.0);
            QCOMPARE(image.size(), first);
            QCOMPARE(image.format(), QImage::Format_ARGB32_Premultiplied);
            paintOver(image);
            firstBits = image.constBits();
        }
        // The size stays in pixels while the ratio is set to 2.0, so reuse depends on pixel size
        // alone.
        QImage later = RecycledImage::make(second, 2.0);
        QCOMPARE(later.size(), second);
        QCOMPARE(later.devicePixelRatio(), 2.0);
        QCOMPARE(later.constBits() == firstBits, reused);
        QVERIFY2(allTransparent(later), "a reused buffer shows what was drawn on it before");
    }

    void aBufferStaysWhileAnyImageUsesIt()
    {
        QImage image = RecycledImage::make(QSize(120, 80), 1.0);
        paintOver(image);
        const QImage copy = image;
        // The copy still shares the buffer, so dropping image must not put it back in the pool.
        const qsizetype pooled = RecycledImage::pooledBytes();
        image = QImage();
        QCOMPARE(RecycledImage::pooledBytes(), pooled);
        QCOMPARE(copy.pixelColor(5, 5), QColor(Qt::red));
        // Drawing on a shared picture draws on a copy of its own, never on the other's pixels.
        QImage other = copy;
        // QImage's implicit sharing makes painting detach other, leaving copy's pixels red.
        paintOver(other);
        QPainter(&other).fillRect(0, 0, 10, 10, Qt::blue);
        QCOMPARE(copy.pixelColor(5, 5), QColor(Qt::red));
    }

    void thePoolKeepsNoMoreThanItsLimit()
    {
        std::vector<QImage> images;
        // 64 buffers of 256 x 256 x 4 = 262144 bytes, 16 MiB in all, so clearing them offers the
        // pool more than it may keep.
        for (int i = 0; i < 64; ++i)
            images.push_back(RecycledImage::make(QSize(256, 256), 1.0));
        images.clear();
        QVERIFY(RecycledImage::pooledBytes() > 0);
        QVERIFY(RecycledImage::pooledBytes() <= RecycledImage::poolLimitBytes());
    }

    void anEmptySizeMakesNoPicture()
    {
        // Zero width and an invalid size both yield a null image.
        QVERIFY(RecycledImage::make(QSize(0, 10), 1.0).isNull());
        QVERIFY(RecycledImage::make(QSize(), 1.0).isNull());
    }
};

TAVLION_TEST_MAIN(TestRecycledImage)
#include "tst_recycled_image.moc"
