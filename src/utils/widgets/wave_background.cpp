/*
 * Fills a wave-shaped area of one colour over the whole widget and passes mouse input through, so
 * it can sit behind a page's content; buildBackground makes the shared dark grey one.
 */
#include "utils/widgets/wave_background.h"

#include "utils/app_colors.h"

#include <QPainter>
#include <QPainterPath>

WaveBackground::WaveBackground(const QColor &color, qreal depth, QWidget *parent)
    : QWidget(parent)
    , m_color(color)
    , m_depth(depth)
{
    setObjectName(QStringLiteral("waveBackground"));
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

// The control point is the middle of the bottom edge, so the curve's lowest point lies halfway
// between d and h: a 400 by 100 box at depth 0.8 runs from (0,80) down to (200,90) and back to
// (400,80).
QPainterPath WaveBackground::wavePath(const QSizeF &size, qreal depth)
{
    const qreal w = size.width();
    const qreal h = size.height();
    const qreal d = depth * h;
    QPainterPath path;
    path.moveTo(0, 0);
    path.lineTo(0, d);
    path.quadTo(w / 2, h, w, d);
    path.lineTo(w, 0);
    path.closeSubpath();
    return path;
}

void WaveBackground::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.fillPath(wavePath(size(), m_depth), m_color);
}

WaveBackground *buildBackground(QWidget *parent)
{
    return new WaveBackground(AppColors::darkGrey, 0.8, parent);
}
