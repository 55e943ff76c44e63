#include "network/pinned_certificate.h"
#include "test_main.h"

#include "fake_api_server.h"
#include "screenshot.h"
#include "test_keys.h"
#include "window_fixture.h"

#include "utils/widgets/image_loader.h"
#include "utils/widgets/image_view.h"
#include "utils/widgets/picture_budget.h"

#include <QNetworkReply>
#include <QBuffer>
#include <QGridLayout>
#include <QNetworkAccessManager>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <QSet>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

namespace {

// Records which entries were taken from it, as a view would drop them.
struct RecordingHolder : PictureBudget::Holder
{
    QStringList evicted;
    void pictureEvicted(const QString &key) override { evicted << key; }
};

QImage filled(int width, int height)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(Qt::darkCyan);
    return image;
}

QByteArray png(int width, int height, const QColor &colour, bool translucent)
{
    QImage image(width, height, QImage::Format_ARGB32);
    image.fill(colour);
    if (translucent)
        image.setPixelColor(width / 2, height / 2, QColor(0, 0, 0, 80));
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

} // namespace

// The one picture budget: what it keeps, what it lets go and who is told, and that the views of
// a listing never keep a picture the budget does not count.
class TestPictureBudget : public QObject
{
    Q_OBJECT

    FakeApiServer m_server;
    QNetworkAccessManager m_network;

private Q_SLOTS:
    void initTestCase() { QVERIFY(m_server.listen()); }

    // Each row: steps ("+k" adds a 100 x 100 opaque picture, 40000 bytes; "*k" shows one), the
    // limit, and the keys that remain in the order they were added.
    void leastRecentlyShownGoesFirst_data()
    {
        QTest::addColumn<QStringList>("steps");
        QTest::addColumn<qint64>("limit");
        QTest::addColumn<QStringList>("kept");

        QTest::newRow("under the limit keeps all") << QStringList{"+a", "+b", "+c"} << qint64(120000)
                                                   << QStringList{"a", "b", "c"};
        QTest::newRow("oldest out") << QStringList{"+a", "+b", "+c"} << qint64(80000) << QStringList{"b", "c"};
        QTest::newRow("shown one stays") << QStringList{"+a", "+b", "*a", "+c"} << qint64(80000)
                                         << QStringList{"a", "c"};
        QTest::newRow("order of showing") << QStringList{"+a", "+b", "+c", "*b", "*a", "+d"} << qint64(120000)
                                          << QStringList{"a", "b", "d"};
        QTest::newRow("newest stays over the limit") << QStringList{"+a", "+b"} << qint64(10000)
                                                     << QStringList{"b"};
        QTest::newRow("shown after the newest, still the newest stays")
            << QStringList{"+a", "+b", "*a", "+c"} << qint64(40000) << QStringList{"c"};
        QTest::newRow("same key again replaces") << QStringList{"+a", "+a", "+b"} << qint64(80000)
                                                 << QStringList{"a", "b"};
    }

    void leastRecentlyShownGoesFirst()
    {
        QFETCH(QStringList, steps);
        QFETCH(qint64, limit);
        QFETCH(QStringList, kept);

        PictureBudget budget(limit);
        QStringList added;
        for (const QString &step : steps) {
            const QString key = step.mid(1);
            if (step.startsWith(QLatin1Char('+'))) {
                budget.insert(key, filled(100, 100));
                if (!added.contains(key))
                    added << key;
            } else {
                budget.touch(key);
            }
        }
        QStringList remaining;
        for (const QString &key : std::as_const(added)) {
            if (budget.contains(key))
                remaining << key;
        }
        QCOMPARE(remaining, kept);
        QCOMPARE(budget.count(), int(kept.size()));
        QCOMPARE(budget.totalBytes(), qint64(kept.size()) * 40000);
    }

    void holdersAreToldAndNoLongerCounted()
    {
        PictureBudget budget(100000);
        RecordingHolder first, second;
        budget.insert(QStringLiteral("a"), filled(100, 100));
        const QImage held = budget.hold(QStringLiteral("a"), &first);
        QVERIFY(!held.isNull());
        // The holder's picture is the entry's, not a copy of its pixels.
        QCOMPARE(held.constBits(), budget.find(QStringLiteral("a")).constBits());
        budget.hold(QStringLiteral("a"), &second);
        budget.hold(QStringLiteral("a"), &second);
        QCOMPARE(budget.holderCount(QStringLiteral("a")), 2);
        budget.release(QStringLiteral("a"), &second);
        QCOMPARE(budget.holderCount(QStringLiteral("a")), 1);

        budget.insert(QStringLiteral("b"), filled(100, 100));
        budget.insert(QStringLiteral("c"), filled(100, 100)); // "a" goes
        QCOMPARE(first.evicted, QStringList{QStringLiteral("a")});
        QVERIFY(second.evicted.isEmpty());
        QVERIFY(budget.hold(QStringLiteral("a"), &first).isNull());
        QCOMPARE(budget.totalBytes(), qint64(80000));
    }

    // Pictures without transparency are kept opaque whatever their file says; translucent ones
    // keep their alpha.
    void opaquePicturesAreStoredOpaque_data()
    {
        QTest::addColumn<bool>("translucent");
        QTest::addColumn<int>("format");
        QTest::newRow("opaque PNG with an alpha channel") << false << int(QImage::Format_RGB32);
        QTest::newRow("translucent PNG") << true << int(QImage::Format_ARGB32_Premultiplied);
    }

    void opaquePicturesAreStoredOpaque()
    {
        QFETCH(bool, translucent);
        QFETCH(int, format);
        QTemporaryDir cache;
        const QString path = QStringLiteral("/images/alpha-%1.png").arg(translucent);
        m_server.on("GET", path, ScriptedAnswer{200, png(60, 90, QColor(0x30, 0x60, 0x90), translucent), "image/png"});
        ImageLoaderSettings settings;
        settings.cacheDirectory = cache.path();
        settings.checkTls = [pinned = TestKeys::configFor(m_server).pinnedCertificateFile()](QNetworkReply *reply) { PinnedCertificate::apply(reply, pinned); };
        ImageLoader loader(&m_network, settings);
        QImage got;
        loader.load(QUrl(m_server.origin() + path), QSize(60, 90), this,
                    [&got](const QImage &image, const QString &) { got = image; });
        QTRY_VERIFY_WITH_TIMEOUT(!got.isNull(), 15000);
        QCOMPARE(int(got.format()), format);
        QCOMPARE(got.size(), QSize(60, 90));
    }

    // A listing of 48 posters browsed from top to bottom with a budget for about a dozen of
    // them: after every step, each view shows the budget's own picture, and the budget's cost
    // is exactly the bytes of the pictures it holds.
    void viewsNeverHoldAPictureOutsideTheBudget()
    {
        constexpr int kPosters = 48;
        constexpr int kColumns = 4;
        const QSize posterSize(90, 135);
        m_server.onPrefix("GET", QStringLiteral("/images/listing/"), [](const RecordedRequest &request) {
            const int n = request.path.section('/', -1).section('.', 0, 0).toInt();
            return ScriptedAnswer{200, png(180, 270, QColor::fromHsv(n * 7 % 360, 150, 200), false), "image/png"};
        });
        QTemporaryDir cache;
        ImageLoaderSettings settings;
        settings.cacheDirectory = cache.path();
        settings.checkTls = [pinned = TestKeys::configFor(m_server).pinnedCertificateFile()](QNetworkReply *reply) { PinnedCertificate::apply(reply, pinned); };
        const qint64 perPicture = qint64(posterSize.width()) * posterSize.height() * 4;
        settings.memoryCacheBytes = perPicture * 12;
        ImageLoader loader(&m_network, settings);

        QScrollArea window;
        window.resize(4 * (posterSize.width() + 12) + 30, 2 * (posterSize.height() + 12));
        auto *content = new QWidget;
        auto *grid = new QGridLayout(content);
        grid->setSpacing(12);
        QList<ImageView *> views;
        for (int i = 0; i < kPosters; ++i) {
            auto *view = new ImageView(nullptr, &loader);
            view->setObjectName(QStringLiteral("poster%1").arg(i));
            view->setFixedSize(posterSize);
            view->setRadius(i % 2 ? 8 : 0);
            view->setUrl(m_server.origin() + QStringLiteral("/images/listing/%1.png").arg(i));
            grid->addWidget(view, i / kColumns, i % kColumns);
            views << view;
        }
        window.setWidget(content);
        QVERIFY(showActive(&window));

        auto check = [&](int step) {
            QSet<QString> keys;
            for (ImageView *view : std::as_const(views)) {
                if (view->image().isNull()) {
                    QVERIFY2(view->pictureKey().isEmpty(), qPrintable(view->objectName()));
                    continue;
                }
                const QString key = view->pictureKey();
                QVERIFY2(loader.budget().contains(key),
                         qPrintable(QStringLiteral("step %1: %2 holds a picture the budget let go")
                                        .arg(step)
                                        .arg(view->objectName())));
                QCOMPARE(view->image().constBits(), loader.budget().find(key).constBits());
                QCOMPARE(view->image().size(), posterSize);
                keys.insert(key);
            }
            qint64 held = 0;
            for (const QString &key : std::as_const(keys))
                held += loader.budget().find(key).sizeInBytes();
            QVERIFY(held <= loader.budget().totalBytes());
            // Whatever the budget counts beyond the views' pictures is the next pictures waiting
            // to be shown; it never passes the limit.
            QVERIFY2(loader.budget().totalBytes() <= settings.memoryCacheBytes,
                     qPrintable(QString::number(loader.budget().totalBytes())));
        };

        QScrollBar *bar = window.verticalScrollBar();
        int step = 0;
        for (int row = 0; row < kPosters / kColumns; ++row) {
            window.ensureWidgetVisible(views.at(row * kColumns), 0, 0);
            // The row in sight shows its pictures.
            for (int c = 0; c < kColumns; ++c)
                QTRY_COMPARE_WITH_TIMEOUT(views.at(row * kColumns + c)->state(), ImageView::State::Ready, 15000);
            check(step++);
            if (QTest::currentTestFailed())
                return;
        }
        // The listing's end: the last poster is in sight.
        QVERIFY(views.last()->visibleRegion().boundingRect().height() == posterSize.height());
        Screenshot::save(&window, QStringLiteral("components_picture_budget_listing"));

        // Back at the top, the first row is shown again (read back from the disk cache).
        bar->setValue(0);
        for (int c = 0; c < kColumns; ++c)
            QTRY_COMPARE_WITH_TIMEOUT(views.at(c)->state(), ImageView::State::Ready, 15000);
        check(step++);
        // At most one download per poster: the evicted ones came back from the disk.
        for (int i = 0; i < kPosters; ++i)
            QVERIFY(m_server.count("GET", QStringLiteral("/images/listing/%1.png").arg(i)) <= 1);

        // Views that go away release their pictures: the budget then holds no holder for them.
        const QString firstKey = views.first()->pictureKey();
        QVERIFY(!firstKey.isEmpty());
        QCOMPARE(loader.budget().holderCount(firstKey), 1);
        delete views.first();
        QCOMPARE(loader.budget().holderCount(firstKey), 0);
    }
};

TAVLION_TEST_MAIN(TestPictureBudget)
#include "tst_picture_budget.moc"
