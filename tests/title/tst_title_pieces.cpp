/*
 * Tests the title pages' shared helpers. A Gaussian blur is run on a flat image and on a
 * single-dot image. A blurred backdrop is loaded from a local fake server through the image loader
 * and then reused by a second backdrop. A flow layout's height is checked for several widths, and
 * a link row's key handling is checked for which presses emit activated. Each test builds its own
 * widgets. The backdrop test sets a global image loader instance and clears it again before it
 * returns.
 */
#include "network/pinned_certificate.h"
#include "fake_api_server.h"
#include "test_keys.h"
#include "test_main.h"

#include "screens/title/blurred_backdrop.h"
#include "screens/title/flow_layout.h"
#include "screens/title/title_buttons.h"
#include "utils/widgets/image_loader.h"

#include <QNetworkReply>
#include <QBuffer>
#include <QLabel>
#include <QNetworkAccessManager>
#include <QPainter>
#include <QSignalSpy>
#include <QTemporaryDir>

// The small pieces the title pages share: the blur and its cache, the wrapping chip layout and
// the keys of a title control.
class TestTitlePieces : public QObject
{
    Q_OBJECT

    static qreal sumOf(const QImage &image)
    {
        // Adds up only the red channel of every pixel. The dot picture is white on black, so red
        // alone stands for the total light; a lone white dot on black gives 255.
        qreal sum = 0;
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x)
                sum += qRed(image.pixel(x, y));
        }
        return sum;
    }

private Q_SLOTS:
    // Each row names a picture and a sigma. "dot" is used twice so that sigma 0 can be compared
    // with the untouched input.
    void gaussianBlur_data()
    {
        QTest::addColumn<QString>("picture");
        QTest::addColumn<qreal>("sigma");
        QTest::newRow("a flat colour stays flat") << "flat" << 6.0;
        QTest::newRow("a dot spreads evenly") << "dot" << 3.0;
        QTest::newRow("sigma 0 changes nothing") << "dot" << 0.0;
    }
    void gaussianBlur()
    {
        QFETCH(QString, picture);
        QFETCH(qreal, sigma);
        // At 41 by 41 the dot at 20,20 sits exactly in the centre, so points 3 and 6 pixels away
        // on every side stay inside the image and the symmetry checks below compare like with
        // like.
        QImage image(41, 41, QImage::Format_ARGB32_Premultiplied);
        image.fill(picture == QLatin1String("flat") ? QColor(90, 40, 200) : QColor(Qt::black));
        if (picture == QLatin1String("dot"))
            image.setPixel(20, 20, qRgb(255, 255, 255));
        const QImage blurred = BlurredBackdrop::gaussianBlur(image, sigma);
        QCOMPARE(blurred.size(), image.size());
        if (picture == QLatin1String("flat")) {
            // Corners and centre must all keep the fill colour exactly, so nothing darker may be
            // averaged in at the edges.
            for (const QPoint p : {QPoint(0, 0), QPoint(20, 20), QPoint(40, 3)})
                QCOMPARE(QColor(blurred.pixel(p)), QColor(90, 40, 200));
            return;
        }
        if (sigma == 0) {
            // Both sides are converted to plain ARGB32 so that a different output format alone
            // cannot fail the comparison.
            QCOMPARE(blurred.convertToFormat(QImage::Format_ARGB32), image.convertToFormat(QImage::Format_ARGB32));
            return;
        }
        // The light is kept (give or take rounding) and spread the same way in every direction.
        QVERIFY(qAbs(sumOf(blurred) - 255) < 40);
        // The centre must give some of its brightness to its neighbours.
        QVERIFY(qRed(blurred.pixel(20, 20)) < 255);
        // Equal distance to the left and right must give equal values, and so must right against
        // down.
        QCOMPARE(qRed(blurred.pixel(20 + 3, 20)), qRed(blurred.pixel(20 - 3, 20)));
        QCOMPARE(qRed(blurred.pixel(20, 20 + 3)), qRed(blurred.pixel(20 + 3, 20)));
        // Brightness falls with distance, so 3 pixels out must be brighter than 6 pixels out.
        QVERIFY(qRed(blurred.pixel(20 + 3, 20)) > qRed(blurred.pixel(20 + 6, 20)));
    }

    // The poster is fetched and blurred once per address and size; a second backdrop (the link
    // chooser over the movie page) takes the blurred picture from the cache at once.
    void backdropBlursOnceAndCaches()
    {
        // The fake server answers with a solid 120x180 PNG encoded in memory, so the blurred
        // result can be checked against one known colour.
        FakeApiServer server;
        QVERIFY(server.listen());
        QImage poster(120, 180, QImage::Format_RGB32);
        poster.fill(QColor(200, 60, 20));
        QByteArray png;
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        poster.save(&buffer, "PNG");
        ScriptedAnswer answer;
        answer.body = png;
        answer.contentType = "image/png";
        server.on("GET", QStringLiteral("/img/poster.png"), answer);

        // A fresh temporary directory starts the loader's disk cache empty, so the one request
        // counted at the end belongs to this test.
        QTemporaryDir cache;
        QNetworkAccessManager network;
        ImageLoaderSettings settings;
        settings.cacheDirectory = cache.path();
        // The TLS check pins the fake server's own certificate, taken from its test key
        // configuration.
        settings.checkTls = [pinned = TestKeys::configFor(server).pinnedCertificateFile()](QNetworkReply *reply) { PinnedCertificate::apply(reply, pinned); };
        ImageLoader loader(&network, settings);
        // Backdrops reach the loader through the global instance, so it is set before setUrl and
        // reset at the end of the test.
        ImageLoader::setInstance(&loader);

        const QString url = server.origin() + QStringLiteral("/img/poster.png");
        QWidget window;
        window.resize(400, 300);
        auto *first = new BlurredBackdrop(&window);
        first->setGeometry(0, 0, 400, 300);
        QSignalSpy ready(first, &BlurredBackdrop::ready);
        first->setUrl(url);
        window.show();
        // Fetching and blurring finish asynchronously, so the test polls for up to 15 seconds
        // until a blurred image exists.
        QTRY_VERIFY_WITH_TIMEOUT(!first->blurred().isNull(), 15000);
        QCOMPARE(first->blurred().size(), QSize(200, 150)); // blurred at half size
        // A uniform picture blurs to the same colour, so the centre pixel must equal the poster's
        // fill.
        QCOMPARE(QColor(first->blurred().pixel(100, 75)), QColor(200, 60, 20));
        // ready fires exactly once for the one completed load.
        QCOMPARE(ready.count(), 1);

        // Same address and the same 400x300 size as the first backdrop.
        auto *second = new BlurredBackdrop(&window);
        second->setGeometry(0, 0, 400, 300);
        second->setUrl(url);
        second->show();
        QVERIFY(!second->blurred().isNull()); // straight from the cache
        // Only one GET reached the server, so the second backdrop got its picture without a new
        // request.
        QCOMPARE(server.count("GET", QStringLiteral("/img/poster.png")), 1);
        ImageLoader::setInstance(nullptr);
    }

    // The expected line counts follow from four 100-pixel chips 10 pixels apart. One line needs
    // 4*100+3*10 = 430 pixels, so at 429 the fourth chip wraps. At 230, two chips fit (210) but
    // three do not (320). At 120, two chips (210) no longer fit.
    void flowLayoutWraps_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("lines");
        QTest::newRow("all on one line") << 430 << 1;
        QTest::newRow("three, then one") << 429 << 2;
        QTest::newRow("two per line") << 230 << 2;
        QTest::newRow("one per line") << 120 << 4;
    }
    void flowLayoutWraps()
    {
        QFETCH(int, width);
        QFETCH(int, lines);
        QWidget box;
        auto *flow = new FlowLayout(&box, 10);
        for (int i = 0; i < 4; ++i) {
            auto *chip = new QWidget;
            chip->setFixedSize(100, 30);
            flow->addWidget(chip);
        }
        // The height is the lines' heights plus a 10-pixel gap between lines; for example, 2 lines
        // give 2*30+10 = 70.
        QCOMPARE(flow->heightForWidth(width), lines * 30 + (lines - 1) * 10);
    }

    // Select, Return and the keypad's Enter activate a control once per press; other keys and
    // held keys do not.
    void controlKeys_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<bool>("repeat");
        QTest::addColumn<int>("activations");
        QTest::newRow("Select") << int(Qt::Key_Select) << int(Qt::NoModifier) << false << 1;
        QTest::newRow("Return") << int(Qt::Key_Return) << int(Qt::NoModifier) << false << 1;
        // The keypad's Enter arrives with KeypadModifier set.
        QTest::newRow("keypad Enter") << int(Qt::Key_Enter) << int(Qt::KeypadModifier) << false << 1;
        // An auto-repeated Return must not activate the control again.
        QTest::newRow("Return held") << int(Qt::Key_Return) << int(Qt::NoModifier) << true << 0;
        QTest::newRow("Space") << int(Qt::Key_Space) << int(Qt::NoModifier) << false << 0;
        QTest::newRow("Down") << int(Qt::Key_Down) << int(Qt::NoModifier) << false << 0;
    }
    void controlKeys()
    {
        QFETCH(int, key);
        QFETCH(int, modifiers);
        QFETCH(bool, repeat);
        QFETCH(int, activations);
        // The row is a TitleControl, which is why the spy can watch TitleControl::activated on it.
        LinkRow row(0, QStringLiteral("S1 : 1080p, HD"));
        QSignalSpy activated(&row, &TitleControl::activated);
        // The press is built by hand so that its auto-repeat flag can be set directly.
        QKeyEvent press(QEvent::KeyPress, key, Qt::KeyboardModifiers(modifiers), QString(), repeat);
        QApplication::sendEvent(&row, &press);
        QCOMPARE(activated.count(), activations);
        // A held Return is accepted without activating, so the repeat does not reach other
        // handlers. Every other key that does not activate is left unaccepted.
        QCOMPARE(press.isAccepted(), activations > 0 || (repeat && key == Qt::Key_Return));
    }
};

TAVLION_TEST_MAIN(TestTitlePieces)
#include "tst_title_pieces.moc"
