#include "app/first_frame_snapshot.h"

#include "platform/set_aside.h"
#include "utils/log.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStandardPaths>
#include <QtEndian>

#include <array>
#include <bit>
#include <cstring>
#include <memory>

namespace FirstFrameSnapshot {

namespace {

constexpr char kMagic[4] = {'T', 'L', 'F', 'F'};
constexpr quint32 kFormat = 2;
constexpr qsizetype kFieldsAt = 4;
constexpr qsizetype kChecksumAt = kFieldsAt + 5 * 4;
constexpr qsizetype kHeaderBytes = kChecksumAt + 8;

constexpr quint64 kPrime1 = 0x9E3779B185EBCA87ULL;
constexpr quint64 kPrime2 = 0xC2B2AE3D27D4EB4FULL;
constexpr quint64 kPrime3 = 0x165667B19E3779F9ULL;
constexpr quint64 kPrime4 = 0x85EBCA77C2B2AE63ULL;
constexpr quint64 kPrime5 = 0x27D4EB2F165667C5ULL;

// The file is mapped at any offset: no load may assume alignment.
quint64 read64(const uchar *p)
{
    quint64 v;
    std::memcpy(&v, p, 8);
    return qFromLittleEndian(v);
}

quint32 read32(const uchar *p)
{
    quint32 v;
    std::memcpy(&v, p, 4);
    return qFromLittleEndian(v);
}

quint64 mixLane(quint64 acc, quint64 input)
{
    return std::rotl(acc + input * kPrime2, 31) * kPrime1;
}

quint64 merge(quint64 acc, quint64 lane)
{
    return (acc ^ mixLane(0, lane)) * kPrime1 + kPrime4;
}

qsizetype pixelBytes(quint32 width, quint32 height)
{
    return qsizetype(width) * 4 * qsizetype(height);
}

} // namespace

quint64 checksum(const uchar *bytes, qsizetype size)
{
    const uchar *p = bytes;
    const uchar *const end = bytes + size;
    quint64 h;
    if (size >= 32) {
        // Four independent lanes: the multiplications of one stripe overlap.
        quint64 v1 = kPrime1 + kPrime2, v2 = kPrime2, v3 = 0, v4 = 0 - kPrime1;
        for (const uchar *last = end - 32; p <= last; p += 32) {
            v1 = mixLane(v1, read64(p));
            v2 = mixLane(v2, read64(p + 8));
            v3 = mixLane(v3, read64(p + 16));
            v4 = mixLane(v4, read64(p + 24));
        }
        h = std::rotl(v1, 1) + std::rotl(v2, 7) + std::rotl(v3, 12) + std::rotl(v4, 18);
        h = merge(merge(merge(merge(h, v1), v2), v3), v4);
    } else {
        h = kPrime5;
    }
    h += quint64(size);
    for (; end - p >= 8; p += 8)
        h = std::rotl(h ^ mixLane(0, read64(p)), 27) * kPrime1 + kPrime4;
    if (end - p >= 4) {
        h = std::rotl(h ^ (quint64(read32(p)) * kPrime1), 23) * kPrime2 + kPrime3;
        p += 4;
    }
    for (; p < end; ++p)
        h = std::rotl(h ^ (quint64(*p) * kPrime5), 11) * kPrime1;
    h ^= h >> 33;
    h *= kPrime2;
    h ^= h >> 29;
    h *= kPrime3;
    h ^= h >> 32;
    return h;
}

QString defaultPath()
{
    const QString dir = QStandardPaths::writableLocation(QStandardPaths::CacheLocation);
    return dir.isEmpty() ? QString() : QDir(dir).filePath(QStringLiteral("first-frame.raw"));
}

QByteArray key(const QString &version, const QString &modulePath, const QSize &windowSize, qreal ratio)
{
    const QFileInfo module(modulePath);
    return QStringLiteral("%1|%2|%3|%4x%5|%6")
        .arg(version)
        .arg(module.size())
        .arg(module.lastModified().toMSecsSinceEpoch())
        .arg(windowSize.width())
        .arg(windowSize.height())
        .arg(qRound(ratio * 1000))
        .toUtf8();
}

QImage load(const QString &path, const QByteArray &key)
{
    // Mapped, not read: reading would fault in a fresh copy of every page, which takes longer
    // than the rest of the frame. The file stays open as long as the picture uses it.
    // Only a file is opened: a pipe in its place would hold the start up until someone writes.
    if (path.isEmpty() || !QFileInfo(path).isFile())
        return {};
    auto file = std::make_unique<QFile>(path);
    if (!file->open(QIODevice::ReadOnly))
        return {};
    std::array<char, kHeaderBytes> header {};
    if (file->read(header.data(), kHeaderBytes) != kHeaderBytes || !std::equal(kMagic, kMagic + 4, header.data()))
        return {};
    const auto field = [&](int i) { return qFromLittleEndian<quint32>(header.data() + kFieldsAt + 4 * i); };
    const quint32 format = field(0), keyBytes = field(1), width = field(2), height = field(3), ratio = field(4);
    const qsizetype pixelsAt = kHeaderBytes + qsizetype(keyBytes);
    if (format != kFormat || keyBytes != quint32(key.size()) || width == 0 || height == 0 || width > kMaxSide
        || height > kMaxSide || ratio == 0 || file->size() != pixelsAt + pixelBytes(width, height))
        return {};
    if (file->read(keyBytes) != key)
        return {};
    const uchar *bits = file->map(pixelsAt, pixelBytes(width, height));
    // Damaged pixels would be shown as noise at every start: not shown, so this start keeps a
    // new picture. The pages read here are the ones the first frame paints from right after.
    if (!bits || checksum(bits, pixelBytes(width, height)) != qFromLittleEndian<quint64>(header.data() + kChecksumAt))
        return {};
    QImage image(
        bits, int(width), int(height), qsizetype(width) * 4, QImage::Format_RGB32,
        [](void *opened) { delete static_cast<QFile *>(opened); }, file.get());
    if (image.isNull())
        return {};
    file.release();
    image.setDevicePixelRatio(ratio / 1000.0);
    return image;
}

bool save(const QString &path, const QByteArray &key, const QImage &image)
{
    if (path.isEmpty() || image.isNull() || key.size() > kMaxKeyBytes || image.width() > kMaxSide
        || image.height() > kMaxSide)
        return false;
    QImage pixels = image.convertToFormat(QImage::Format_RGB32);
    const qsizetype rowBytes = qsizetype(pixels.width()) * 4;
    // One run of rows, as the file has them: a picture over a foreign buffer may pad its rows.
    if (pixels.bytesPerLine() != rowBytes)
        pixels = pixels.copy();
    // A folder or a link to nowhere in the picture's place could never be replaced, and no later
    // start would show a picture again: it goes aside, as the protection key's stand-ins do.
    if (SetAside::holdsStandIn(path)) {
        const SetAside::Outcome outcome = SetAside::move(path);
        if (outcome.moved)
            qCWarning(lcTavlion).noquote() << "The first frame's picture is not a file - set aside as"
                                           << outcome.asideName;
        else
            qCWarning(lcTavlion).noquote() << "The first frame's picture is not a file and could not be set aside:"
                                           << outcome.error;
    }
    QDir().mkpath(QFileInfo(path).absolutePath());
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    std::array<char, kHeaderBytes> header {};
    std::copy(kMagic, kMagic + 4, header.data());
    const quint32 fields[] = {kFormat, quint32(key.size()), quint32(pixels.width()), quint32(pixels.height()),
                              quint32(qRound(pixels.devicePixelRatio() * 1000))};
    for (int i = 0; i < 5; ++i)
        qToLittleEndian(fields[i], header.data() + kFieldsAt + 4 * i);
    const qsizetype size = pixelBytes(quint32(pixels.width()), quint32(pixels.height()));
    qToLittleEndian(checksum(pixels.constBits(), size), header.data() + kChecksumAt);
    file.write(header.data(), kHeaderBytes);
    file.write(key);
    file.write(reinterpret_cast<const char *>(pixels.constBits()), size);
    return file.commit();
}

} // namespace FirstFrameSnapshot
