#pragma once

#include <QRectF>

// What a home tile's layout and its drawing both measure by.
namespace HomeTileGeometry {

// The height of the caption under a live tile's picture.
constexpr int kCaptionHeight = 20;

// `r` scaled by (sx, sy) about its own centre.
inline QRectF scaled(const QRectF &r, qreal sx, qreal sy)
{
    const QPointF c = r.center();
    return {c.x() - r.width() * sx / 2, c.y() - r.height() * sy / 2, r.width() * sx, r.height() * sy};
}

} // namespace HomeTileGeometry
