/*
 * Tests ImageLoader and ImageView against FakeApiServer over TLS with the test's pinned
 * certificate, using a fresh temporary disk cache for each test. The init routine scripts the
 * server's answers under /images/ and records when each request arrives. Each test drives loads
 * through the load helper, which keeps the result in a shared Outcome. The tests cover the memory
 * cache, the disk cache and request merging. They also check decoding off the GUI thread, the
 * concurrent-download limit, dropping queued requests whose context is gone, failures, pinning,
 * and pixel-exact drawing with rounded corners.
 */
#include "test_main.h"

#include "fake_api_server.h"
#include "screenshot.h"
#include "test_keys.h"
#include "test_pictures.h"
#include "window_fixture.h"

#include "utils/app_colors.h"
#include "network/pinned_certificate.h"
#include "utils/widgets/image_loader.h"
#include "utils/widgets/image_view.h"

#include <QBuffer>
#include <QDir>
#include <QElapsedTimer>
#include <QHBoxLayout>
#include <QLinearGradient>
#include <QNetworkAccessManager>
#include <QPainter>
#include <QTemporaryDir>
#include <QThread>
#include <QtMath>
#include <QtTest>

#include <memory>

// The image loader against the fake API over TLS with the pinned certificate: real downloads,
// a real disk cache in a temporary folder.
class TestImageLoader : public QObject
{
    Q_OBJECT

    FakeApiServer m_server;
    // One network manager is shared by the loaders of all the tests, except for the pinning test.
    QNetworkAccessManager m_network;
    // Recreated in init, so each test starts with an empty cache folder that is removed
    // afterwards.
    std::unique_ptr<QTemporaryDir> m_cache;
    // Milliseconds on m_clock at which each /images/ request reached the server, recorded before
    // any scripted delay applies.
    QList<qint64> m_arrivals;
    QElapsedTimer m_clock;
    // The delay the server adds before answering with a picture. It is reset to 0 in init.
    int m_delayMs = 0;

    ImageLoaderSettings settings(const QString &cacheDir = QString()) const
    {
        ImageLoaderSettings s;
        // An empty argument selects the current test's cache folder. Passing another folder
        // simulates a client with a separate cache.
        s.cacheDirectory = cacheDir.isEmpty() ? m_cache->path() : cacheDir;
        // The pinned certificate file is looked up once and captured, then applied to every reply
        // the loader makes.
        s.checkTls = [pinned = TestKeys::configFor(m_server).pinnedCertificateFile()](QNetworkReply *reply) {
            PinnedCertificate::apply(reply, pinned);
        };
        return s;
    }

    QUrl url(const QString &path) const { return QUrl(m_server.origin() + path); }

    struct Outcome
    {
        bool done = false;
        QImage image;
        QString error;
    };

    // The result lives in a shared Outcome, so the callback can still write to it after this
    // function returns. The QVERIFY inside the callback fails the test if it ever runs twice.
    static std::shared_ptr<Outcome> load(ImageLoader &loader, const QUrl &url, const QSize &size, QObject *context)
    {
        auto outcome = std::make_shared<Outcome>();
        loader.load(url, size, context, [outcome](const QImage &image, const QString &error) {
            QVERIFY(!outcome->done);
            outcome->done = true;
            outcome->image = image;
            outcome->error = error;
        });
        return outcome;
    }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(m_server.listen());
        m_clock.start();
    }

    void init()
    {
        m_cache = std::make_unique<QTemporaryDir>();
        QVERIFY(m_cache->isValid());
        m_server.clearRoutes();
        m_server.clearLog();
        m_arrivals.clear();
        m_delayMs = 0;
        // Only paths under /images/ are answered. A name ending in missing.png gets a 404, one
        // ending in broken.png gets a PNG type with a body that is not a picture, and any other
        // name gets a 400 by 600 picture after m_delayMs.
        m_server.onPrefix("GET", QStringLiteral("/images/"), [this](const RecordedRequest &request) {
            m_arrivals.append(m_clock.elapsed());
            if (request.path.endsWith(QLatin1String("missing.png")))
                return ScriptedAnswer{404, "Not found", "text/plain"};
            if (request.path.endsWith(QLatin1String("broken.png")))
                return ScriptedAnswer{200, "this is no picture", "image/png"};
            ScriptedAnswer answer{200, testpictures::encoded(400, 600, QColor(0x8E, 0x2D, 0xE2)), "image/png"};
            answer.delayMs = m_delayMs;
            return answer;
        });
    }

    void refusesOtherSchemes_data()
    {
        QTest::addColumn<QString>("address");
        QTest::newRow("file") << "file:///etc/hosts";
        QTest::newRow("file without slashes") << "file:images/poster.png";
        QTest::newRow("ftp") << "ftp://127.0.0.1/poster.png";
        QTest::newRow("data") << "data:image/png;base64,iVBORw0KGgo=";
        QTest::newRow("qrc") << "qrc:/images/poster.png";
        QTest::newRow("javascript") << "javascript:alert(1)";
        QTest::newRow("no host") << "https:///images/poster.png";
        QTest::newRow("relative") << "/images/poster.png";
        // Every row must fail without reaching the network, including the empty string.
        QTest::newRow("empty") << "";
    }
    void refusesOtherSchemes()
    {
        QFETCH(QString, address);
        ImageLoader loader(&m_network, settings());
        QVERIFY(!ImageLoader::isSupportedUrl(QUrl(address)));
        auto outcome = load(loader, QUrl(address), QSize(100, 150), this);
        // The callback runs even for a refused address, so a caller never waits forever.
        QTRY_VERIFY(outcome->done);
        QVERIFY(outcome->image.isNull());
        QVERIFY(!outcome->error.isEmpty());

        // The view keeps its placeholder.
        ImageView view(nullptr, &loader);
        view.resize(100, 150);
        view.setUrl(address);
        view.show();
        // An empty address may leave the view in a state other than Failed, so that row is exempt
        // from the state check, but not from the image check.
        QTRY_VERIFY(view.state() == ImageView::State::Failed || address.isEmpty());
        QVERIFY(view.image().isNull());
        // The server's log must stay empty, which proves that no refused address caused a request.
        QCOMPARE(m_server.requests().size(), 0);
    }

    void loadsAndScalesOverTls()
    {
        ImageLoader loader(&m_network, settings());
        auto outcome = load(loader, url(QStringLiteral("/images/poster.png")), QSize(100, 100), this);
        QTRY_VERIFY_WITH_TIMEOUT(outcome->done, 15000);
        QVERIFY2(outcome->error.isEmpty(), qPrintable(outcome->error));
        // Scaled to cover 100 by 100, keeping the 2:3 shape.
        QCOMPARE(outcome->image.size(), QSize(100, 150));
        QCOMPARE(m_server.count("GET", QStringLiteral("/images/poster.png")), 1);
    }

    void secondRequestComesFromTheCaches()
    {
        const QUrl address = url(QStringLiteral("/images/cached.png"));
        {
            ImageLoader loader(&m_network, settings());
            auto first = load(loader, address, QSize(100, 150), this);
            QTRY_VERIFY_WITH_TIMEOUT(first->done, 15000);
            QVERIFY(!first->image.isNull());
            QCOMPARE(m_server.count("GET", QStringLiteral("/images/cached.png")), 1);

            // The same size: from memory, at once.
            QVERIFY(!loader.cached(address, QSize(100, 150)).isNull());
            auto second = load(loader, address, QSize(100, 150), this);
            QTRY_VERIFY(second->done);
            QCOMPARE(second->image, first->image);
            // Another size: decoded again from the disk cache, not downloaded.
            auto bigger = load(loader, address, QSize(200, 300), this);
            QTRY_VERIFY_WITH_TIMEOUT(bigger->done, 15000);
            QCOMPARE(bigger->image.size(), QSize(200, 300));
            QCOMPARE(m_server.count("GET", QStringLiteral("/images/cached.png")), 1);
            // The two sizes share a single file in the cache folder, so the cache holds the
            // download rather than each scaled result.
            QCOMPARE(QDir(m_cache->path()).entryList(QDir::Files).size(), 1);
        }
        // The next start of the client: still no download.
        ImageLoader restarted(&m_network, settings());
        auto again = load(restarted, address, QSize(100, 150), this);
        QTRY_VERIFY_WITH_TIMEOUT(again->done, 15000);
        QVERIFY(!again->image.isNull());
        QCOMPARE(m_server.count("GET", QStringLiteral("/images/cached.png")), 1);

        // With another cache folder it downloads: the count above is the cache's doing.
        QTemporaryDir other;
        ImageLoader fresh(&m_network, settings(other.path()));
        auto downloaded = load(fresh, address, QSize(100, 150), this);
        QTRY_VERIFY_WITH_TIMEOUT(downloaded->done, 15000);
        // The count rises to 2 only here, which shows that the earlier single count came from the
        // caches.
        QCOMPARE(m_server.count("GET", QStringLiteral("/images/cached.png")), 2);
    }

    void manyViewsOneDownload()
    {
        ImageLoader loader(&m_network, settings());
        QList<std::shared_ptr<Outcome>> outcomes;
        // All eight loads are started before any answer arrives, so they can only be served by one
        // shared request.
        for (int i = 0; i < 8; ++i)
            outcomes.append(load(loader, url(QStringLiteral("/images/shared.png")), QSize(120, 180), this));
        for (const auto &outcome : outcomes)
            QTRY_VERIFY_WITH_TIMEOUT(outcome->done, 15000);
        for (const auto &outcome : outcomes)
            QVERIFY(!outcome->image.isNull());
        QCOMPARE(m_server.count("GET", QStringLiteral("/images/shared.png")), 1);
    }

    void decodesOffTheGuiThread()
    {
        ImageLoader loader(&m_network, settings());
        auto outcome = load(loader, url(QStringLiteral("/images/threaded.png")), QSize(64, 64), this);
        QTRY_VERIFY_WITH_TIMEOUT(outcome->done, 15000);
        QVERIFY(!outcome->image.isNull());
        // Compared against both the test's thread and the application's thread, so decoding on
        // either one fails the test.
        QVERIFY(loader.lastDecodeThread() != nullptr);
        QVERIFY(loader.lastDecodeThread() != QThread::currentThread());
        QVERIFY(loader.lastDecodeThread() != qApp->thread());
    }

    void boundsTheDownloadsAtOnce()
    {
        ImageLoaderSettings limited = settings();
        limited.maxConcurrentDownloads = 2;
        ImageLoader loader(&m_network, limited);
        // Each answer is held for 600 ms, so the first two downloads are still running while the
        // others queue.
        m_delayMs = 600;
        QList<std::shared_ptr<Outcome>> outcomes;
        for (int i = 0; i < 5; ++i)
            outcomes.append(load(loader, url(QStringLiteral("/images/slow%1.png").arg(i)), QSize(50, 75), this));
        // Two downloads run; the other three wait for a slot (once their disk lookups are done).
        QTRY_COMPARE_WITH_TIMEOUT(loader.queuedDownloads(), 3, 15000);
        QCOMPARE(loader.activeDownloads(), 2);
        for (const auto &outcome : outcomes)
            QTRY_VERIFY_WITH_TIMEOUT(outcome->done, 15000);
        QCOMPARE(m_arrivals.size(), 5);
        // A third download starts only once one of the first two has been answered.
        QVERIFY2(m_arrivals[2] - m_arrivals[0] >= m_delayMs - 20,
                 qPrintable(QStringLiteral("%1 ms").arg(m_arrivals[2] - m_arrivals[0])));
    }

    void nobodyWaitingNoDownload()
    {
        ImageLoaderSettings limited = settings();
        limited.maxConcurrentDownloads = 1;
        ImageLoader loader(&m_network, limited);
        m_delayMs = 200;
        // With one slot and a 200 ms delay, this first download holds the slot while the next load
        // waits in the queue.
        auto first = load(loader, url(QStringLiteral("/images/visible.png")), QSize(50, 75), this);
        QTRY_COMPARE_WITH_TIMEOUT(m_arrivals.size(), 1, 15000);
        {
            // A view scrolled away while waiting for its turn.
            QObject gone;
            // The context is destroyed at the closing brace while its request is still queued, so
            // the loader must drop the request instead of downloading it.
            load(loader, url(QStringLiteral("/images/scrolled-away.png")), QSize(50, 75), &gone);
            QTRY_COMPARE_WITH_TIMEOUT(loader.queuedDownloads(), 1, 15000);
        }
        auto last = load(loader, url(QStringLiteral("/images/next.png")), QSize(50, 75), this);
        QTRY_VERIFY_WITH_TIMEOUT(first->done && last->done, 15000);
        // The next load is served, but the dropped address is never requested.
        QCOMPARE(m_server.count("GET", QStringLiteral("/images/scrolled-away.png")), 0);
    }

    void failuresKeepThePlaceholder_data()
    {
        QTest::addColumn<QString>("path");
        QTest::newRow("not found") << "/images/missing.png";
        QTest::newRow("not a picture") << "/images/broken.png";
    }
    void failuresKeepThePlaceholder()
    {
        QFETCH(QString, path);
        ImageLoader loader(&m_network, settings());
        ImageView view(nullptr, &loader);
        view.resize(100, 150);
        QSignalSpy failed(&view, &ImageView::failed);
        view.setUrl(url(path).toString());
        view.show();
        QTRY_COMPARE_WITH_TIMEOUT(failed.size(), 1, 15000);
        QCOMPARE(view.state(), ImageView::State::Failed);
        QVERIFY(view.image().isNull());
        // A failed answer leaves nothing in the disk cache.
        QVERIFY(QDir(m_cache->path()).entryList(QDir::Files).isEmpty());
        // A list that rebuilds does not download a broken picture again at once.
        auto again = load(loader, url(path), QSize(100, 150), this);
        QTRY_VERIFY(again->done);
        QVERIFY(again->image.isNull());
        // The failure is remembered. A second load of the same address fails without a new
        // request, so the count stays at 1.
        QCOMPARE(m_server.count("GET", path), 1);
    }

    void refusesAnUnpinnedCertificate()
    {
        ImageLoaderSettings unpinned = settings();
        // Without the pin check, the connection to the test server's certificate must be refused,
        // and the load ends with no image.
        unpinned.checkTls = nullptr;
        // A network of its own: the shared one keeps connections that were accepted before.
        QNetworkAccessManager network;
        ImageLoader loader(&network, unpinned);
        auto outcome = load(loader, url(QStringLiteral("/images/unpinned.png")), QSize(50, 75), this);
        QTRY_VERIFY_WITH_TIMEOUT(outcome->done, 15000);
        QVERIFY(outcome->image.isNull());
    }

    void viewShowsThePicture()
    {
        ImageLoader loader(&m_network, settings());
        QWidget window;
        window.setAutoFillBackground(true);
        QPalette pal = window.palette();
        pal.setColor(QPalette::Window, AppColors::background);
        window.setPalette(pal);
        auto *row = new QHBoxLayout(&window);
        auto *poster = new ImageView(nullptr, &loader);
        poster->setFixedSize(120, 180);
        poster->setCornerRadii(10, 10, 0, 0);
        auto *placeholder = new ImageView(nullptr, &loader);
        placeholder->setFixedSize(120, 180);
        placeholder->setCornerRadii(10, 10, 0, 0);
        row->addWidget(poster);
        row->addWidget(placeholder);
        poster->setUrl(url(QStringLiteral("/images/view.png")).toString());
        placeholder->setUrl(QStringLiteral("file:///etc/passwd"));
        QVERIFY(showActive(&window));
        QTRY_COMPARE_WITH_TIMEOUT(poster->state(), ImageView::State::Ready, 15000);
        // The file address fails at once, without waiting for the network.
        QCOMPARE(placeholder->state(), ImageView::State::Failed);
        // Asked for at the shown size, rounded up to a step.
        QVERIFY(poster->image().width() >= 120 && poster->image().width() <= 192);
        Screenshot::save(&window, QStringLiteral("components_image_view"));

        // Another address replaces the picture; the old answer cannot come back late.
        poster->setUrl(url(QStringLiteral("/images/other.png")).toString());
        // The new address clears the old picture at once, before the new download finishes.
        QVERIFY(poster->image().isNull());
        QTRY_COMPARE_WITH_TIMEOUT(poster->state(), ImageView::State::Ready, 15000);
    }

    // A rounded view copies its picture pixel for pixel everywhere but in its rounded corners,
    // which show the page through them.
    void roundedViewCopiesEveryPixelOfThePicture_data()
    {
        // The radii are given in the order top-left, top-right, bottom-right, bottom-left,
        // matching the cornerAt array below.
        QTest::addColumn<QList<qreal>>("radii");
        QTest::newRow("four corners") << QList<qreal>{10, 10, 10, 10};
        QTest::newRow("top corners only") << QList<qreal>{10, 10, 0, 0};
        QTest::newRow("one large corner") << QList<qreal>{40, 0, 0, 0};
        QTest::newRow("no corners") << QList<qreal>{0, 0, 0, 0};
    }

    void roundedViewCopiesEveryPixelOfThePicture()
    {
        QFETCH(QList<qreal>, radii);
        ImageLoader loader(&m_network, settings());
        QWidget window;
        auto *row = new QHBoxLayout(&window);
        auto *view = new ImageView(nullptr, &loader);
        view->setFixedSize(120, 180);
        view->setCornerRadii(radii[0], radii[1], radii[2], radii[3]);
        row->addWidget(view);
        view->setUrl(url(QStringLiteral("/images/rounded.png")).toString());
        QVERIFY(showActive(&window));
        QTRY_COMPARE_WITH_TIMEOUT(view->state(), ImageView::State::Ready, 15000);
        const QImage picture = view->image();
        // The loaded picture must match the view's size exactly, so that pixels can be compared
        // one to one.
        QCOMPARE(picture.size(), view->size());

        const QImage shown = view->grab().toImage();
        const QRect whole = view->rect();
        const QPoint cornerAt[4] = {whole.topLeft(), whole.topRight(), whole.bottomRight(), whole.bottomLeft()};
        // Each rounded corner excludes an r by r square, with r the radius rounded up. For
        // example, a radius of 10 at the top left excludes x and y from 0 to 9. A zero radius
        // excludes nothing, so the "no corners" row compares every pixel.
        auto inCorner = [&](const QPoint &at) {
            for (int i = 0; i < 4; ++i) {
                const int r = qCeil(radii[i]);
                if (r > 0 && qAbs(at.x() - cornerAt[i].x()) < r && qAbs(at.y() - cornerAt[i].y()) < r)
                    return true;
            }
            return false;
        };
        int differing = 0;
        for (int y = 0; y < whole.height(); ++y) {
            for (int x = 0; x < whole.width(); ++x) {
                // Outside the excluded squares, the grab has to match the picture exactly, with no
                // tolerance.
                if (!inCorner(QPoint(x, y)) && shown.pixel(x, y) != picture.pixel(x, y))
                    ++differing;
            }
        }
        QCOMPARE(differing, 0);
        for (int i = 0; i < 4; ++i) {
            // The exact corner pixel of each rounded corner must differ from the picture, which
            // shows that the rounding is drawn there.
            if (radii[i] > 0)
                QVERIFY2(shown.pixel(cornerAt[i]) != picture.pixel(cornerAt[i]), "a rounded corner shows the picture");
        }
    }
};

TAVLION_TEST_MAIN(TestImageLoader)
#include "tst_image_loader.moc"
