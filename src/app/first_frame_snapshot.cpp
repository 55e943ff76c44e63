#include "app/first_frame_snapshot.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStandardPaths>
#include <QtEndian>

#include <array>
#include <memory>

namespace FirstFrameSnapshot {

namespace {

constexpr char kMagic[4] = {'T', 'L', 'F', 'F'};
constexpr quint32 kFormat = 1;
constexpr qsizetype kHeaderBytes = 4 + 5 * 4;

qsizetype pixelBytes(quint32 width, quint32 height)
{
    return qsizetype(width) * 4 * qsizetype(height);
}

} // namespace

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
    auto file = std::make_unique<QFile>(path);
    if (path.isEmpty() || !file->open(QIODevice::ReadOnly))
        return {};
    std::array<char, kHeaderBytes> header {};
    if (file->read(header.data(), kHeaderBytes) != kHeaderBytes || !std::equal(kMagic, kMagic + 4, header.data()))
        return {};
    const auto field = [&](int i) { return qFromLittleEndian<quint32>(header.data() + 4 + 4 * i); };
    const quint32 format = field(0), keyBytes = field(1), width = field(2), height = field(3), ratio = field(4);
    const qsizetype pixelsAt = kHeaderBytes + qsizetype(keyBytes);
    if (format != kFormat || keyBytes != quint32(key.size()) || width == 0 || height == 0 || width > kMaxSide
        || height > kMaxSide || ratio == 0 || file->size() != pixelsAt + pixelBytes(width, height))
        return {};
    if (file->read(keyBytes) != key)
        return {};
    const uchar *bits = file->map(pixelsAt, pixelBytes(width, height));
    if (!bits)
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
    const QImage pixels = image.convertToFormat(QImage::Format_RGB32);
    QDir().mkpath(QFileInfo(path).absolutePath());
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    std::array<char, kHeaderBytes> header {};
    std::copy(kMagic, kMagic + 4, header.data());
    const quint32 fields[] = {kFormat, quint32(key.size()), quint32(pixels.width()), quint32(pixels.height()),
                              quint32(qRound(pixels.devicePixelRatio() * 1000))};
    for (int i = 0; i < 5; ++i)
        qToLittleEndian(fields[i], header.data() + 4 + 4 * i);
    file.write(header.data(), kHeaderBytes);
    file.write(key);
    const qsizetype rowBytes = qsizetype(pixels.width()) * 4;
    for (int y = 0; y < pixels.height(); ++y)
        file.write(reinterpret_cast<const char *>(pixels.constScanLine(y)), rowBytes);
    return file.commit();
}

} // namespace FirstFrameSnapshot
