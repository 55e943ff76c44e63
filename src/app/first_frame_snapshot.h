#pragma once

#include <QByteArray>
#include <QImage>
#include <QSize>
#include <QString>

// A picture of the window's first frame, kept from an earlier start: a later start shows it
// before the rest of the program is loaded, and the real window, drawn the same, replaces it.
// It is only used when taken of the same build at the same size and pixel ratio.
//
// File: "TLFF", then as 32-bit little-endian numbers the format (2), the key's length, the width,
// the height and the pixel ratio in thousandths, then a 64-bit little-endian checksum of the
// pixels (checksum() below), the key's bytes and the rows of opaque 32-bit pixels
// (QImage::Format_RGB32), width * 4 bytes each. Anything else is not used: a picture whose
// pixels do not match their checksum is not shown, and the start then keeps a new one.
namespace FirstFrameSnapshot {

inline constexpr int kMaxSide = 16384;
inline constexpr qsizetype kMaxKeyBytes = 1024;

// The cache folder's "first-frame.raw".
QString defaultPath();

// What the picture depends on: the program's version and its client module (its size and
// time), the window's size and the pixel ratio.
QByteArray key(const QString &version, const QString &modulePath, const QSize &windowSize, qreal ratio);

// The picture kept under `key`, at `ratio`; a null image when there is none, it was taken under
// another key, or the file is damaged (its pixels included).
QImage load(const QString &path, const QByteArray &key);

// Keeps `image` under `key` (replacing the file whole). False when it could not be written.
bool save(const QString &path, const QByteArray &key, const QImage &image);

// The pixels' checksum: the 64-bit XXH64 hash (seed 0). Fast enough to check a whole picture
// before it is shown (a fraction of a millisecond for 900 by 600 pixels), and any damage a disk
// or a partial copy does to them changes it.
quint64 checksum(const uchar *bytes, qsizetype size);

} // namespace FirstFrameSnapshot
