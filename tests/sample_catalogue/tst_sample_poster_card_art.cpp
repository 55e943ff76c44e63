#include "test_main.h"

#include "sample_routes_on_server.h"
#include "screenshot.h"

#include <QDir>
#include <QImage>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QtTest>

#include <memory>

// The sample service's posters as cards show them. A card draws its rating pill over the
// poster's bottom right corner (a seventh of its height on the smallest cards): the title drawn
// into the poster stays above that band, and inside the side margins, so neither the pill nor
// the picture's edge cuts a word; a title too long for its room ends with "…".
class TestSamplePosterCardArt : public QObject
{
    Q_OBJECT

    FakeApiServer m_server{false};
    std::unique_ptr<SampleContext> m_sample;
    QNetworkAccessManager m_nam;

    void fetch(const QString &name, const QSize &size, QImage &out)
    {
        QNetworkRequest request(QUrl(m_server.origin() + QStringLiteral("/images/%1.png?w=%2&h=%3")
                                                            .arg(name)
                                                            .arg(size.width())
                                                            .arg(size.height())));
        std::unique_ptr<QNetworkReply> reply(m_nam.get(request));
        QTRY_VERIFY_WITH_TIMEOUT(reply->isFinished(), 30000);
        out = QImage::fromData(reply->readAll(), "PNG");
    }

    // The title's pixels: white type on the darkened lower half of the picture.
    static int typePixels(const QImage &image, const QRect &area)
    {
        int count = 0;
        for (int y = area.top(); y <= area.bottom(); ++y) {
            for (int x = area.left(); x <= area.right(); ++x) {
                const QColor c = image.pixelColor(x, y);
                if (c.red() > 200 && c.green() > 200 && c.blue() > 200)
                    ++count;
            }
        }
        return count;
    }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(m_server.listen());
        m_sample = serveSampleRoutes(m_server, QByteArrayLiteral("poster-art-server-key"));
    }

    void titleStaysClearOfThePill_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QSize>("size");
        QTest::newRow("two words") << QStringLiteral("last-frontier") << QSize(400, 600);
        QTest::newRow("two words, small") << QStringLiteral("last-frontier") << QSize(160, 240);
        QTest::newRow("three words") << QStringLiteral("the-velvet-orchard") << QSize(400, 600);
        QTest::newRow("long title") << QStringLiteral("the-crimson-kingdom-the-long-road-home-through-the-northern-valleys")
                                    << QSize(400, 600);
        QTest::newRow("a word wider than the poster")
            << QStringLiteral("northgatewanderersandriversidegiantsunited-cup") << QSize(400, 600);
        QTest::newRow("more words than fit")
            << QStringLiteral("a-b-c-d-e-f-g-h-i-j-k-l-m-n-o-p-q-r-s-t-u-v-w-x-y-z-a-b-c-d-e-f-g-h-i-j-k-l-m")
            << QSize(160, 240);
    }
    void titleStaysClearOfThePill()
    {
        QFETCH(QString, name);
        QFETCH(QSize, size);
        QImage image;
        fetch(name, size, image);
        image.save(QDir(Screenshot::directory())
                       .filePath(QStringLiteral("sample_poster_%1_%2x%3.png").arg(name.left(24)).arg(size.width()).arg(size.height())));
        QCOMPARE(image.size(), size);
        const int band = qCeil(size.height() / 7.0);
        const int margin = qFloor(size.width() * 0.08);
        QVERIFY2(typePixels(image, QRect(0, size.height() / 2, size.width(), size.height() / 2 - band)) > 0,
                 "the title is drawn");
        QCOMPARE(typePixels(image, QRect(0, size.height() - band, size.width(), band)), 0);
        QCOMPARE(typePixels(image, QRect(size.width() - margin + 1, 0, margin - 1, size.height())), 0);
        QCOMPARE(typePixels(image, QRect(0, 0, margin - 1, size.height())), 0);
    }
};

TAVLION_TEST_MAIN(TestSamplePosterCardArt)
#include "tst_sample_poster_card_art.moc"
