/*
 * Builds byte-range answers for fake media requests. answer parses a single "bytes=" Range header
 * into first and last offsets, clamps the end to the data, and returns 200, 206 or 416 with the
 * matching headers. mediaDir and mediaFile locate and read the build's generated media, and a
 * missing file stops the test program.
 */
#include "media_ranges.h"

#include <QFile>
#include <QRegularExpression>

namespace MediaRanges {

ScriptedAnswer answer(const RecordedRequest &request, const QByteArray &data, const QByteArray &contentType)
{
    ScriptedAnswer a;
    a.contentType = contentType;
    // Accept-Ranges is sent with every answer, including 200 and 416.
    a.headers.append(qMakePair(QByteArray("Accept-Ranges"), QByteArray("bytes")));
    const qint64 size = data.size();
    const QByteArray range = request.header("Range").trimmed();
    if (range.isEmpty()) {
        a.body = data;
        return a;
    }
    static const QRegularExpression re(QStringLiteral("^bytes=(\\d*)-(\\d*)$"));
    const auto m = re.match(QString::fromLatin1(range));
    qint64 first = -1;
    qint64 last = -1;
    // "bytes=-", several ranges or any other text that fails the pattern leaves first at -1, which
    // ends in 416 below.
    if (m.hasMatch() && !(m.capturedLength(1) == 0 && m.capturedLength(2) == 0)) {
        if (m.capturedLength(1) == 0) { // the last n bytes
            const qint64 n = m.captured(2).toLongLong();
            // With 1000 bytes, "bytes=-300" gives 700..999 and "bytes=-5000" starts at 0.
            // "bytes=-0" sets first to size, which is refused below.
            first = n > 0 ? std::max<qint64>(0, size - n) : size;
            last = size - 1;
        } else {
            first = m.captured(1).toLongLong();
            // An end past the data is clamped: "bytes=100-99999" on 1000 bytes gives 100..999.
            last = m.capturedLength(2) ? std::min(m.captured(2).toLongLong(), size - 1) : size - 1;
        }
    }
    // Empty data has size 0, so every range fails first >= size and gets 416.
    if (first < 0 || first >= size || last < first) {
        a.status = 416;
        a.body.clear();
        a.headers.append(qMakePair(QByteArray("Content-Range"), "bytes */" + QByteArray::number(size)));
        return a;
    }
    a.status = 206;
    // "bytes=10-19" on 1000 bytes returns 10 bytes with "Content-Range: bytes 10-19/1000".
    a.body = data.mid(first, last - first + 1);
    a.headers.append(qMakePair(QByteArray("Content-Range"), "bytes " + QByteArray::number(first) + '-'
                                                                + QByteArray::number(last) + '/' + QByteArray::number(size)));
    return a;
}

QString mediaDir()
{
    return QStringLiteral(TAVLION_MEDIA_DIR);
}

QByteArray mediaFile(const QString &name)
{
    QFile f(mediaDir() + QLatin1Char('/') + name);
    if (!f.open(QIODevice::ReadOnly))
        qFatal("Missing generated media %s (build the tavlion_media target)", qPrintable(f.fileName()));
    return f.readAll();
}

} // namespace MediaRanges
