// The protected sample clip: ffmpeg's own decryption must give back the clear frames, and its
// host must answer byte ranges and cross-origin requests the way the web player needs.
#include "clear_key_clip.h"
#include "fake_api_server.h"
#include "test_main.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QProcess>
#include <QTemporaryDir>
#include <QtEndian>

namespace {

// ffmpeg's frame checksums of `file`, decrypted with `keyHex` when given.
QStringList frameSums(const QString &file, const QString &keyHex = {})
{
    // -nostdin keeps ffmpeg from reading standard input, and -v error keeps the error stream to
    // errors only.
    QStringList args{QStringLiteral("-nostdin"), QStringLiteral("-v"), QStringLiteral("error")};
    // A key is passed only for encrypted input; clear files are read as they are.
    if (!keyHex.isEmpty())
        args << QStringLiteral("-decryption_key") << keyHex;
    // Only the video stream is mapped, and framemd5 writes one checksum line per frame to standard
    // output.
    args << QStringLiteral("-i") << file << QStringLiteral("-map") << QStringLiteral("0:v")
         << QStringLiteral("-f") << QStringLiteral("framemd5") << QStringLiteral("-");
    QProcess ffmpeg;
    ffmpeg.start(QStringLiteral("ffmpeg"), args);
    // A timeout of two minutes or a nonzero exit gives an empty list, which then fails the
    // caller's size check.
    if (!ffmpeg.waitForFinished(120000) || ffmpeg.exitCode() != 0)
        return {};
    QStringList sums;
    // Lines starting with # are framemd5's header. Of every other line only the last
    // comma-separated field, the checksum, is kept.
    for (const QByteArray &line : ffmpeg.readAllStandardOutput().split('\n')) {
        if (!line.startsWith('#') && !line.trimmed().isEmpty())
            sums << QString::fromLatin1(line.split(',').last().trimmed());
    }
    return sums;
}

// ftyp + moov, then each moof + mdat; anything else (mfra) is left out.
QList<QByteArray> fragmentsOf(const QByteArray &file, QByteArray *init)
{
    // Walks the top-level boxes. Each box starts with a 4-byte big-endian size that includes its
    // own 8-byte header, followed by a 4-byte type.
    QList<QByteArray> fragments;
    qint64 at = 0;
    while (at + 8 <= file.size()) {
        const qint64 size = qFromBigEndian<quint32>(file.constData() + at);
        const QByteArray type = file.mid(at + 4, 4);
        // A size below 8 cannot cover even its own header, so the walk stops there. This includes
        // 0 and 1, which the MP4 box format uses for a box running to the end and for a 64-bit
        // size.
        if (size < 8)
            break;
        // The init part collects ftyp and moov in file order.
        if (type == "ftyp" || type == "moov")
            *init += file.mid(at, size);
        else if (type == "moof")
            fragments << file.mid(at, size);
        else if (type == "mdat" && !fragments.isEmpty())
            fragments.last() += file.mid(at, size);
        // A size running past the end is cut short by mid, and the next at + 8 check then ends the
        // loop.
        at += size;
    }
    return fragments;
}

// Returns the written path, or an empty string if the file cannot be opened. An empty path makes
// ffmpeg fail and frameSums return an empty list.
QString writeFile(const QTemporaryDir &dir, const QString &name, const QByteArray &data)
{
    QFile f(dir.filePath(name));
    if (!f.open(QIODevice::WriteOnly))
        return {};
    f.write(data);
    return f.fileName();
}

} // namespace

class TestClearKeyClip : public QObject
{
    Q_OBJECT

    std::optional<ClearKeyClip> m_clip;
    // Holds the per-segment files that the decryption test writes for ffmpeg.
    QTemporaryDir m_dir;

private Q_SLOTS:
    void initTestCase()
    {
        QString error;
        // Six seconds matches the three 2-second segments of 50 frames each that the checks below
        // expect.
        m_clip = ClearKeyClip::generate(6, &error);
        QVERIFY2(m_clip, qPrintable(error));
    }

    void decryptsToTheClearFrames_data()
    {
        QTest::addColumn<bool>("rightKey");
        QTest::newRow("right key") << true;
        QTest::newRow("wrong key") << false;
    }

    // ffmpeg 5.1 applies the sample information of the last fragment it parsed to every packet
    // of a whole multi-fragment file, so each segment is checked on its own, behind the init part.
    void decryptsToTheClearFrames()
    {
        QFETCH(bool, rightKey);
        // Each file is split into its init part and its fragments, so that every fragment can be
        // decoded behind the init part alone.
        QByteArray clearInit;
        QByteArray encryptedInit;
        const QList<QByteArray> clear = fragmentsOf(m_clip->clear, &clearInit);
        const QList<QByteArray> encrypted = fragmentsOf(m_clip->encrypted, &encryptedInit);
        QCOMPARE(clear.size(), 3);
        QCOMPARE(encrypted.size(), clear.size());
        int frames = 0;
        for (qsizetype i = 0; i < clear.size(); ++i) {
            // An encrypted fragment equal to its clear one would mean nothing was encrypted.
            QVERIFY(encrypted.at(i) != clear.at(i));
            const QStringList expected =
                frameSums(writeFile(m_dir, QStringLiteral("clear%1.mp4").arg(i), clearInit + clear.at(i)));
            QCOMPARE(expected.size(), 50); // 2 s at 25 frames per second
            frames += int(expected.size());
            const QStringList got =
                frameSums(writeFile(m_dir, QStringLiteral("enc%1.mp4").arg(i), encryptedInit + encrypted.at(i)),
                          rightKey ? m_clip->keyHex() : QStringLiteral("00112233445566778899aabbccddeeff"));
            if (rightKey)
                QCOMPARE(got, expected);
            else
                QVERIFY(got != expected);
        }
        // 3 segments × 50 frames = 150.
        QCOMPARE(frames, 150);
    }

    void manifestDescribesTheFile()
    {
        // Segments are inclusive byte ranges given as first and last offsets. The first starts
        // right after the init part's last byte, the last ends at the file's last byte, and the
        // loop checks that each range begins one byte after the previous one ends.
        QCOMPARE(m_clip->segments.size(), 3);
        QCOMPARE(m_clip->segments.first().first, m_clip->initEnd + 1);
        QCOMPARE(m_clip->segments.last().second, qint64(m_clip->encrypted.size()) - 1);
        for (qsizetype i = 1; i < m_clip->segments.size(); ++i)
            QCOMPARE(m_clip->segments.at(i).first, m_clip->segments.at(i - 1).second + 1);
        // Every segment starts with its fragment header.
        for (const auto &[first, last] : m_clip->segments)
            QCOMPARE(m_clip->encrypted.mid(first + 4, 4), QByteArray("moof"));
        // The manifest is built for a given file name, which must appear as its BaseURL.
        const QString mpd = QString::fromUtf8(m_clip->manifest(QStringLiteral("clip.mp4")));
        QVERIFY(mpd.contains(QStringLiteral("<BaseURL>clip.mp4</BaseURL>")));
        // The initialization range is inclusive as well, from 0 to initEnd.
        QVERIFY(mpd.contains(QStringLiteral("<Initialization range=\"0-%1\"/>").arg(m_clip->initEnd)));
        QVERIFY(mpd.contains(QStringLiteral("codecs=\"%1\"").arg(m_clip->codecs)));
        const QString kid = m_clip->keyIdHex();
        // The 32 hex digits of the key id are regrouped 8-4-4-4-12 with dashes, as a UUID is
        // written.
        QVERIFY(mpd.contains(QStringLiteral("cenc:default_KID=\"%1-%2-%3-%4-%5\"")
                                 .arg(kid.mid(0, 8), kid.mid(8, 4), kid.mid(12, 4), kid.mid(16, 4), kid.mid(20))));
    }

    void hostAnswers_data()
    {
        QTest::addColumn<QByteArray>("method");
        QTest::addColumn<QString>("path");
        QTest::addColumn<QByteArray>("origin");
        QTest::addColumn<QByteArray>("range");
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("contentRange"); // "<size>" stands for the file's size
        QTest::addColumn<bool>("cors");

        // The origin of a page served on the loopback address; the host is expected to echo it
        // back as the allowed origin.
        const QByteArray page = "http://127.0.0.1:41234";
        QTest::newRow("whole file") << QByteArray("GET") << QStringLiteral("/c.mp4") << page << QByteArray() << 200 << QByteArray() << true;
        QTest::newRow("first bytes") << QByteArray("GET") << QStringLiteral("/c.mp4") << page << QByteArray("bytes=0-99") << 206
                                     << QByteArray("bytes 0-99/<size>") << true;
        // An open range runs from byte 100 to the file's last byte.
        QTest::newRow("open range") << QByteArray("GET") << QStringLiteral("/c.mp4") << page << QByteArray("bytes=100-") << 206
                                    << QByteArray("bytes 100-<last>/<size>") << true;
        // bytes=-10 asks for the last ten bytes of the file.
        QTest::newRow("last bytes") << QByteArray("GET") << QStringLiteral("/c.mp4") << page << QByteArray("bytes=-10") << 206
                                    << QByteArray("bytes <size-10>-<last>/<size>") << true;
        // A start beyond the file and a unit other than bytes both get 416, with only the size in
        // Content-Range.
        QTest::newRow("past the end") << QByteArray("GET") << QStringLiteral("/c.mp4") << page << QByteArray("bytes=999999999-") << 416
                                      << QByteArray("bytes */<size>") << true;
        QTest::newRow("not a range") << QByteArray("GET") << QStringLiteral("/c.mp4") << page << QByteArray("lines=1-2") << 416
                                     << QByteArray("bytes */<size>") << true;
        QTest::newRow("manifest") << QByteArray("GET") << QStringLiteral("/c.mpd") << page << QByteArray() << 200 << QByteArray() << true;
        // A CORS preflight is answered with 204.
        QTest::newRow("preflight") << QByteArray("OPTIONS") << QStringLiteral("/c.mp4") << page << QByteArray() << 204 << QByteArray() << true;
        // An origin from another site still gets the bytes, but without any CORS headers.
        QTest::newRow("another site gets no CORS") << QByteArray("GET") << QStringLiteral("/c.mp4")
                                                   << QByteArray("https://elsewhere.example") << QByteArray("bytes=0-9") << 206
                                                   << QByteArray("bytes 0-9/<size>") << false;
    }

    void hostAnswers()
    {
        QFETCH(QByteArray, method);
        QFETCH(QString, path);
        QFETCH(QByteArray, origin);
        QFETCH(QByteArray, range);
        QFETCH(int, status);
        QFETCH(QByteArray, contentRange);
        QFETCH(bool, cors);

        // The routes are installed under /c, so /c.mp4 and /c.mpd are the clip's file and its
        // manifest.
        FakeApiServer host(false);
        QVERIFY(host.listen());
        installClearKeyClipRoutes(host, QStringLiteral("/c"), *m_clip);
        QNetworkAccessManager network;
        QNetworkRequest request(QUrl(host.origin() + path));
        request.setRawHeader("Origin", origin);
        if (!range.isEmpty())
            request.setRawHeader("Range", range);
        // A preflight names the method and the header that a range request from the player will
        // use.
        if (method == "OPTIONS") {
            request.setRawHeader("Access-Control-Request-Method", "GET");
            request.setRawHeader("Access-Control-Request-Headers", "range");
        }
        // sendCustomRequest sends any method name, including OPTIONS.
        QNetworkReply *reply = network.sendCustomRequest(request, method);
        QTRY_VERIFY_WITH_TIMEOUT(reply->isFinished(), 10000);
        reply->deleteLater();
        QCOMPARE(reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(), status);
        const QByteArray size = QByteArray::number(m_clip->encrypted.size());
        // The placeholders are filled from the encrypted file's size. For a 1000-byte file, bytes
        // <size-10>-<last>/<size> becomes bytes 990-999/1000.
        contentRange.replace("<size-10>", QByteArray::number(m_clip->encrypted.size() - 10))
            .replace("<last>", QByteArray::number(m_clip->encrypted.size() - 1))
            .replace("<size>", size);
        QCOMPARE(reply->rawHeader("Content-Range"), contentRange);
        const QByteArray body = reply->readAll();
        if (status == 206) {
            // The span is read back from the expected header: after the 6 characters of "bytes ",
            // the part before the slash splits into first and last. For example, bytes
            // 100-999/1000 expects 900 bytes from offset 100.
            const QList<QByteArray> span = contentRange.mid(6).split('/').first().split('-');
            QCOMPARE(body, m_clip->encrypted.mid(span.at(0).toLongLong(), span.at(1).toLongLong() - span.at(0).toLongLong() + 1));
        } else if (status == 200 && path.endsWith(QLatin1String(".mp4"))) {
            QCOMPARE(body, m_clip->encrypted);
        }
        // The allowed origin must be the request's origin exactly, or absent for the other site.
        QCOMPARE(reply->rawHeader("Access-Control-Allow-Origin"), cors ? origin : QByteArray());
        // GET answers must list Content-Range as exposed, and preflight answers must allow the
        // Range header.
        if (cors && method == "GET")
            QVERIFY(reply->rawHeader("Access-Control-Expose-Headers").contains("Content-Range"));
        if (cors && method == "OPTIONS")
            QVERIFY(reply->rawHeader("Access-Control-Allow-Headers").contains("Range"));
    }
};

TAVLION_TEST_MAIN(TestClearKeyClip)
#include "tst_clear_key_clip.moc"
