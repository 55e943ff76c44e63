#include "test_main.h"

#include "app/first_frame_snapshot.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPainter>
#include <QTemporaryDir>
#include <QtEndian>
#include <QtTest>

#include <sys/stat.h>

namespace {

const QByteArray kKey = QByteArrayLiteral("1.5.1|123|456|900x600|1000");

// A picture with something in every corner, so a row or column out of place shows.
QImage picture(QSize size, qreal ratio)
{
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(QColor(0x26, 0x27, 0x30));
    QPainter p(&image);
    p.fillRect(0, 0, size.width(), 3, QColor(0x1b, 0x1c, 0x21));
    p.fillRect(size.width() - 5, size.height() - 7, 5, 7, Qt::yellow);
    p.drawLine(0, size.height() - 1, size.width() - 1, 0);
    p.end();
    image.setDevicePixelRatio(ratio);
    return image;
}

QByteArray readAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void writeAll(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QCOMPARE(file.write(bytes), bytes.size());
}

QByteArray withField(QByteArray bytes, int index, quint32 value)
{
    qToLittleEndian(value, bytes.data() + 4 + 4 * index);
    return bytes;
}

// The header: magic, five 32-bit fields and the pixels' 64-bit checksum.
constexpr int kHeader = 4 + 5 * 4 + 8;

QByteArray withByteFlipped(QByteArray bytes, qsizetype at)
{
    bytes[at] = char(bytes.at(at) ^ 0x10);
    return bytes;
}

} // namespace

class TestFirstFrameSnapshot : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;

private Q_SLOTS:
    void aKeptPictureComesBackAsItWas_data()
    {
        QTest::addColumn<QSize>("pixels");
        QTest::addColumn<qreal>("ratio");
        QTest::newRow("900 x 600") << QSize(900, 600) << 1.0;
        QTest::newRow("pixel ratio 2") << QSize(1800, 1200) << 2.0;
        QTest::newRow("pixel ratio 1.25") << QSize(1125, 750) << 1.25;
    }
    void aKeptPictureComesBackAsItWas()
    {
        QFETCH(QSize, pixels);
        QFETCH(qreal, ratio);
        const QString path = m_dir.filePath(QStringLiteral("folder/not/made/yet/first-frame.raw"));
        const QImage original = picture(pixels, ratio);
        QVERIFY(FirstFrameSnapshot::save(path, kKey, original));
        const QImage loaded = FirstFrameSnapshot::load(path, kKey);
        QCOMPARE(loaded.size(), pixels);
        QCOMPARE(loaded.devicePixelRatio(), ratio);
        QCOMPARE(loaded.format(), QImage::Format_RGB32);
        QCOMPARE(loaded, original.convertToFormat(QImage::Format_RGB32));
        // The picture outlives the file it came from being replaced.
        QVERIFY(FirstFrameSnapshot::save(path, kKey, picture(QSize(10, 10), 1.0)));
        QCOMPARE(loaded.pixelColor(pixels.width() - 1, pixels.height() - 1), QColor(Qt::yellow));
        QCOMPARE(FirstFrameSnapshot::load(path, kKey).size(), QSize(10, 10));
    }

    void aPictureThatIsNotTheRightOneIsNotUsed_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QByteArray>("key");
        const QString path = m_dir.filePath(QStringLiteral("good.raw"));
        QVERIFY(FirstFrameSnapshot::save(path, kKey, picture(QSize(40, 30), 1.0)));
        const QByteArray good = readAll(path);
        QCOMPARE(good.size(), kHeader + kKey.size() + 40 * 30 * 4);

        QTest::newRow("another build") << good << QByteArrayLiteral("1.5.2|123|456|900x600|1000");
        QTest::newRow("another size") << good << QByteArrayLiteral("1.5.1|123|456|900x601|1000");
        QTest::newRow("no key") << good << QByteArray();
        QTest::newRow("empty file") << QByteArray() << kKey;
        QTest::newRow("header only") << good.left(kHeader) << kKey;
        QTest::newRow("a row short") << good.left(good.size() - 40 * 4) << kKey;
        QTest::newRow("a byte more") << good + 'x' << kKey;
        QTest::newRow("another kind of file") << QByteArray("\x89PNG") + good.mid(4) << kKey;
        QTest::newRow("another format") << withField(good, 0, 3) << kKey;
        QTest::newRow("key length lies") << withField(good, 1, quint32(kKey.size() - 1)) << kKey;
        QTest::newRow("width lies") << withField(good, 2, 41) << kKey;
        QTest::newRow("height lies") << withField(good, 3, 29) << kKey;
        QTest::newRow("no width") << withField(good, 2, 0) << kKey;
        QTest::newRow("no pixel ratio") << withField(good, 4, 0) << kKey;
        QTest::newRow("huge sides") << withField(withField(good, 2, 0x40000000), 3, 0x40000000) << kKey;
        // Damaged pixels, a header that says so, and a picture of the older kind without a checksum.
        const qsizetype pixelsAt = kHeader + kKey.size();
        QTest::newRow("first pixel damaged") << withByteFlipped(good, pixelsAt) << kKey;
        QTest::newRow("a pixel in the middle damaged") << withByteFlipped(good, pixelsAt + 15 * 160 + 77) << kKey;
        QTest::newRow("last pixel damaged") << withByteFlipped(good, good.size() - 2) << kKey;
        QTest::newRow("checksum damaged") << withByteFlipped(good, kHeader - 1) << kKey;
        QByteArray zeroed = good;
        zeroed.replace(pixelsAt + 40 * 4, 40 * 4, QByteArray(40 * 4, '\0'));
        QTest::newRow("a row zeroed") << zeroed << kKey;
        QTest::newRow("older format") << withField(good.left(24) + good.mid(kHeader), 0, 1) << kKey;
        // Consistent in itself, but wider than any window.
        const int wide = FirstFrameSnapshot::kMaxSide + 1;
        QTest::newRow("side over the limit")
            << withField(withField(good.left(kHeader + kKey.size()), 2, wide), 3, 1) + QByteArray(wide * 4, '\0') << kKey;
    }
    void aPictureThatIsNotTheRightOneIsNotUsed()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QByteArray, key);
        const QString path = m_dir.filePath(QStringLiteral("bad.raw"));
        writeAll(path, bytes);
        QVERIFY(FirstFrameSnapshot::load(path, key).isNull());
    }

    void aMissingPictureIsNoPicture()
    {
        QVERIFY(FirstFrameSnapshot::load(m_dir.filePath(QStringLiteral("none.raw")), kKey).isNull());
        QVERIFY(FirstFrameSnapshot::load(QString(), kKey).isNull());
        QVERIFY(!FirstFrameSnapshot::save(QString(), kKey, picture(QSize(4, 4), 1.0)));
        QVERIFY(!FirstFrameSnapshot::save(m_dir.filePath(QStringLiteral("empty.raw")), kKey, QImage()));
        QVERIFY(!QFileInfo::exists(m_dir.filePath(QStringLiteral("empty.raw"))));
    }

    // Something other than a file where the picture belongs (left by a restore, a sync tool or a
    // hand) is set aside, kept under another name, and the picture is kept in its place, so the
    // next start shows it again instead of failing to keep it at every start.
    void aStandInIsSetAside_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::newRow("link to nowhere") << QStringLiteral("dangling link");
        QTest::newRow("link into a folder that is gone") << QStringLiteral("link into missing folder");
        QTest::newRow("link to a folder") << QStringLiteral("link to folder");
        QTest::newRow("empty folder") << QStringLiteral("folder");
        QTest::newRow("folder with a file") << QStringLiteral("full folder");
        QTest::newRow("pipe") << QStringLiteral("pipe");
    }
    void aStandInIsSetAside()
    {
        QFETCH(QString, kind);
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString path = dir.filePath(QStringLiteral("first-frame.raw"));
        if (kind == QLatin1String("dangling link")) {
            QVERIFY(QFile::link(dir.filePath(QStringLiteral("gone.raw")), path));
        } else if (kind == QLatin1String("link into missing folder")) {
            QVERIFY(QFile::link(dir.filePath(QStringLiteral("gone/first-frame.raw")), path));
        } else if (kind == QLatin1String("link to folder")) {
            QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("elsewhere")));
            QVERIFY(QFile::link(dir.filePath(QStringLiteral("elsewhere")), path));
        } else if (kind == QLatin1String("pipe")) {
            QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
        } else {
            QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("first-frame.raw")));
            if (kind == QLatin1String("full folder"))
                writeAll(path + QStringLiteral("/inside"), "kept");
        }
        QVERIFY(!QFileInfo(path).isFile());

        const QImage original = picture(QSize(90, 60), 1.0);
        QVERIFY2(FirstFrameSnapshot::save(path, kKey, original), "the picture is kept in the stand-in's place");
        QVERIFY(QFileInfo(path).isFile());
        QVERIFY(!QFileInfo(path).isSymLink());
        QCOMPARE(FirstFrameSnapshot::load(path, kKey), original.convertToFormat(QImage::Format_RGB32));
        // The stand-in is kept as it was, under another name, as the protection key's are.
        const QFileInfoList aside = QDir(dir.path()).entryInfoList({QStringLiteral("first-frame.raw.damaged-*")},
                                                                  QDir::AllEntries | QDir::System | QDir::Hidden);
        QCOMPARE(aside.size(), 1);
        if (kind.contains(QLatin1String("link")))
            QVERIFY(aside.first().isSymLink());
        else if (kind == QLatin1String("pipe"))
            QVERIFY(!aside.first().isFile() && !aside.first().isDir());
        else
            QVERIFY(aside.first().isDir());
        if (kind == QLatin1String("full folder"))
            QCOMPARE(readAll(aside.first().filePath() + QStringLiteral("/inside")), QByteArray("kept"));
        // The next start keeps its picture in place, with nothing more set aside.
        QVERIFY(FirstFrameSnapshot::save(path, kKey, picture(QSize(10, 10), 1.0)));
        QCOMPARE(QDir(dir.path()).entryList({QStringLiteral("first-frame.raw.damaged-*")},
                                           QDir::AllEntries | QDir::System | QDir::Hidden).size(), 1);
    }

    void theKeyFollowsWhatThePictureDependsOn()
    {
        const QString module = m_dir.filePath(QStringLiteral("libclient.so"));
        writeAll(module, QByteArray(100, 'a'));
        const QSize size(900, 600);
        const QByteArray key = FirstFrameSnapshot::key(QStringLiteral("1.5.1"), module, size, 1.0);
        QCOMPARE(FirstFrameSnapshot::key(QStringLiteral("1.5.1"), module, size, 1.0), key);
        QVERIFY(FirstFrameSnapshot::key(QStringLiteral("1.5.2"), module, size, 1.0) != key);
        QVERIFY(FirstFrameSnapshot::key(QStringLiteral("1.5.1"), module, QSize(900, 601), 1.0) != key);
        QVERIFY(FirstFrameSnapshot::key(QStringLiteral("1.5.1"), module, size, 1.5) != key);
        // A rebuilt module, even of the same length.
        writeAll(module, QByteArray(100, 'b'));
        QFile rebuilt(module);
        QVERIFY(rebuilt.open(QIODevice::ReadWrite));
        QVERIFY(rebuilt.setFileTime(QDateTime::currentDateTimeUtc().addSecs(60), QFileDevice::FileModificationTime));
        rebuilt.close();
        QVERIFY(FirstFrameSnapshot::key(QStringLiteral("1.5.1"), module, size, 1.0) != key);
    }
};

TAVLION_TEST_MAIN(TestFirstFrameSnapshot)
#include "tst_first_frame_snapshot.moc"
