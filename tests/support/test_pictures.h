#pragma once
// Pictures for the fake API to serve: a diagonal gradient from `colour` to a darker shade,
// encoded as `format`, so each decodes like a real poster. Qt alone, so the benchmarks' minimal
// reference programs use it too.
#include <QBuffer>
#include <QByteArray>
#include <QColor>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>

namespace testpictures {

enum class Ring { None, Drawn };

// `quality` as QImage::save takes it (-1: the format's default). A drawn ring gives the picture
// detail to decode, as a real poster has.
inline QByteArray encoded(int width, int height, const QColor &colour, const char *format = "PNG",
                          Ring ring = Ring::None, int quality = -1)
{
    QImage image(width, height, QImage::Format_RGB32);
    QPainter p(&image);
    QLinearGradient g(0, 0, width, height);
    g.setColorAt(0, colour);
    g.setColorAt(1, colour.darker(300));
    p.fillRect(image.rect(), g);
    if (ring == Ring::Drawn) {
        p.setPen(Qt::white);
        p.drawEllipse(QRect(width / 4, height / 4, width / 2, width / 2));
    }
    p.end();
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format, quality);
    return bytes;
}

} // namespace testpictures
