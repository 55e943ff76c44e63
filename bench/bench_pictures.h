#pragma once
// The benchmarks' pictures: a gradient with a ring, encoded as `format`, so each of them decodes
// like a real poster, logo or banner. Qt alone, so the minimal reference programs use it too.
#include <QBuffer>
#include <QByteArray>
#include <QColor>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>

namespace benchpictures {

inline QByteArray picture(int width, int height, const QColor &colour, const char *format)
{
    QImage image(width, height, QImage::Format_RGB32);
    QPainter p(&image);
    QLinearGradient g(0, 0, width, height);
    g.setColorAt(0, colour);
    g.setColorAt(1, colour.darker(300));
    p.fillRect(image.rect(), g);
    p.setPen(Qt::white);
    p.drawEllipse(QRect(width / 4, height / 4, width / 2, width / 2));
    p.end();
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format, 85);
    return bytes;
}

} // namespace benchpictures
