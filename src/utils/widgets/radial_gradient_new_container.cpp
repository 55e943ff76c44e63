/*
 * Paints a rounded tile filled with a radial gradient and a white label, sized either to fixed
 * tile dimensions or to the label's text. The constructor fixes the widget at sizeHint(), and
 * tileRect() and paintEvent() then draw inside that fixed rectangle. gradientStops() is static and
 * depends only on its two arguments.
 */
#include "utils/widgets/radial_gradient_new_container.h"

#include "utils/app_colors.h"
#include "utils/widgets/widget_fonts.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>

#include <cmath>

namespace {

constexpr qreal kRadius = 5.0;

// The same font measures the compact size and draws the label, so the text fits the tile it sized.
QFont labelFont()
{
    return WidgetFonts::poppins(14, QFont::Bold);
}

} // namespace

RadialGradientNewContainer::RadialGradientNewContainer(const QString &labelText, const QColor &baseColor,
                                                       const QList<QColor> &gradientColors, bool isCompact,
                                                       bool isHighlighted, QWidget *parent)
    : QWidget(parent)
    , m_label(labelText)
    , m_base(baseColor)
    , m_further(gradientColors)
    , m_compact(isCompact)
    , m_highlighted(isHighlighted)
{
    // Fixed once here, since the label and the compact flag have no setters.
    setFixedSize(sizeHint());
}

QGradientStops RadialGradientNewContainer::gradientStops(const QColor &baseColor, const QList<QColor> &gradientColors)
{
    QList<QColor> colours{baseColor};
    colours.append(gradientColors);
    const qsizetype count = colours.size();
    QGradientStops stops;
    // Positions never reach 0 or 1, so with PadSpread the centre and the outer band take the first
    // and the last colour flat.
    for (qsizetype i = 0; i < count; ++i)
        stops.append({qreal(i + 1) / qreal(count + 1), colours[i]});
    return stops;
}

void RadialGradientNewContainer::setHighlighted(bool highlighted)
{
    // An unchanged value skips the repaint.
    if (highlighted == m_highlighted)
        return;
    m_highlighted = highlighted;
    update();
}

QSize RadialGradientNewContainer::sizeHint() const
{
    if (!m_compact)
        return {kTileWidth + 2 * kMargin, kTileHeight};
    const QFontMetricsF metrics(labelFont());
    // Compact width is the label's advance rounded up plus padding on both sides; a 62.3-pixel
    // label gives 63 + 10 = 73.
    return {int(std::ceil(metrics.horizontalAdvance(m_label))) + 2 * kPadding,
            int(std::ceil(metrics.height())) + 2 * kPadding};
}

QRect RadialGradientNewContainer::tileRect() const
{
    if (m_compact)
        return rect();
    return rect().adjusted(kMargin, 0, -kMargin, 0);
}

void RadialGradientNewContainer::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // The half-pixel inset puts the 1-pixel highlight stroke on whole pixels rather than splitting
    // it across two.
    const QRectF tile = QRectF(tileRect()).adjusted(0.5, 0.5, -0.5, -0.5);
    QPainterPath shape;
    shape.addRoundedRect(tile, kRadius, kRadius);

    // For the full tile, about 99 by 199 after the inset, the radius comes to about 198, longer
    // than the distance to any corner.
    QRadialGradient gradient(tile.center(), 2.0 * qMin(tile.width(), tile.height()));
    gradient.setSpread(QGradient::PadSpread);
    gradient.setStops(gradientStops(m_base, m_further));
    p.fillPath(shape, gradient);

    if (m_highlighted) {
        p.setPen(QPen(AppColors::accent, 1.0));
        p.drawPath(shape);
    }

    p.setPen(Qt::white);
    p.setFont(labelFont());
    // Compact labels stay on one line, matching the single-line width measured in sizeHint(); full
    // tiles wrap.
    if (m_compact)
        p.drawText(tile, Qt::AlignCenter | Qt::TextSingleLine, m_label);
    else
        p.drawText(tile, Qt::AlignCenter | Qt::TextWordWrap, m_label);
}
