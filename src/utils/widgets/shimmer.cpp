/*
 * Drives and paints skeleton placeholders. One application-wide ShimmerClock repaints every shown
 * ShimmerBox on a coarse 40 ms timer. Each box asks Shimmer::sweepFor for a gradient built from
 * the clock's phase, which is elapsed time modulo the theme's period unless frozen, so every box
 * paints from the same position. sweepFor lays that gradient over the nearest enclosing Shimmer
 * area and shifts it into the box's coordinates, so neighbouring boxes show one continuous band.
 * Boxes subscribe when shown and unsubscribe when hidden, and the timer stops once no live
 * subscriber is left.
 */
#include "utils/widgets/shimmer.h"

#include "utils/theme.h"

#include <QCoreApplication>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

namespace {

const SkeletonSettings &settings()
{
    // Read on every call rather than kept, so each paint uses whatever Themes::current() returns
    // at that moment.
    return Themes::current().skeleton;
}

// A point of the box's (-1..1) alignment space in an area of `size`.
QPointF inArea(const QPointF &alignment, const QSizeF &size)
{
    // Maps -1 to the near edge, 0 to the middle and 1 to the far edge: alignment (0.5, -1) in a
    // 200x40 area gives (150, 0).
    return {(alignment.x() + 1.0) / 2.0 * size.width(), (alignment.y() + 1.0) / 2.0 * size.height()};
}

} // namespace

ShimmerClock::ShimmerClock(QObject *parent)
    : QObject(parent)
{
    m_timer.setInterval(kFrameMs);
    m_timer.setTimerType(Qt::CoarseTimer);
    connect(&m_timer, &QTimer::timeout, this, &ShimmerClock::tick);
    m_elapsed.start();
}

ShimmerClock *ShimmerClock::instance()
{
    // QPointer turns null if the clock is destroyed with its parent, so a later call builds a new
    // clock instead of returning a dangling one.
    static QPointer<ShimmerClock> clock;
    if (!clock)
        clock = new ShimmerClock(QCoreApplication::instance());
    return clock;
}

qreal ShimmerClock::phase() const
{
    if (m_frozen)
        return *m_frozen;
    // qMax keeps the modulo and the division off zero when the theme's period is zero or negative.
    // With period 1500 and 4000 ms elapsed, the phase is 1000 / 1500 = 0.667.
    const int period = qMax(1, periodMs());
    return qreal(m_elapsed.elapsed() % period) / period;
}

void ShimmerClock::subscribe(QWidget *widget)
{
    // Null and already listed widgets are ignored, so a widget shown twice is updated once per
    // tick.
    if (!widget || m_subscribers.contains(widget))
        return;
    m_subscribers.append(widget);
    // A frozen clock keeps its timer off; freezeAt(nullopt) starts it again.
    if (!m_timer.isActive() && !m_frozen)
        m_timer.start();
}

void ShimmerClock::unsubscribe(QWidget *widget)
{
    m_subscribers.removeAll(widget);
    // Also drops entries whose widgets were destroyed without a hide event, so a clock whose
    // subscribers have all died stops its timer.
    m_subscribers.removeAll(nullptr);
    if (m_subscribers.isEmpty())
        m_timer.stop();
}

void ShimmerClock::freezeAt(std::optional<qreal> phase)
{
    m_frozen = phase;
    if (m_frozen)
        m_timer.stop();
    else if (!m_subscribers.isEmpty())
        m_timer.start();
    // Repaints at once, so subscribers show the frozen or resumed phase without waiting for a
    // timer tick.
    tick();
}

void ShimmerClock::tick()
{
    // Destroyed widgets leave null QPointers behind; they are removed before the loop calls update
    // through them.
    m_subscribers.removeAll(nullptr);
    if (m_subscribers.isEmpty()) {
        m_timer.stop();
        return;
    }
    // Qt merges these into one repaint per window.
    for (const QPointer<QWidget> &widget : std::as_const(m_subscribers))
        widget->update();
}

Shimmer::Shimmer(QWidget *parent)
    : QWidget(parent)
{
}

int ShimmerClock::periodMs()
{
    return settings().periodMs;
}

QColor Shimmer::baseColor()
{
    return settings().baseColor;
}

QColor Shimmer::highlightColor()
{
    return settings().highlightColor;
}

QLinearGradient Shimmer::gradient(const QSizeF &size, qreal phase)
{
    const SkeletonSettings &skeleton = settings();
    // The band slides across the area from fully before it to fully past it: it enters while its
    // last stop is still left of the area and leaves once its first stop has passed the right edge.
    const qreal from = -skeleton.stops[2] - 0.1;
    // With stops {0.3, 0.5, 0.7}, from = -0.8 and to = 0.8. For an area 200 wide, phase 0 slides
    // the gradient by -160 px, phase 0.5 by 0 and phase 1 by +160 px.
    const qreal to = 1.0 - skeleton.stops[0] + 0.1;
    const QPointF slide((from + (to - from) * phase) * size.width(), 0);
    QLinearGradient g(inArea(skeleton.begin, size) + slide, inArea(skeleton.end, size) + slide);
    // PadSpread fills everything outside the band with the edge stops' base colour.
    g.setSpread(QGradient::PadSpread);
    g.setColorAt(skeleton.stops[0], skeleton.baseColor);
    g.setColorAt(skeleton.stops[1], skeleton.highlightColor);
    g.setColorAt(skeleton.stops[2], skeleton.baseColor);
    return g;
}

QLinearGradient Shimmer::sweepFor(const QWidget *widget)
{
    const QWidget *area = widget;
    for (const QWidget *w = widget->parentWidget(); w; w = w->parentWidget()) {
        // Only the nearest enclosing Shimmer is used. Without one, the widget's own size is the
        // area.
        if (qobject_cast<const Shimmer *>(w)) {
            area = w;
            break;
        }
    }
    QLinearGradient sweep = gradient(area->size(), ShimmerClock::instance()->phase());
    // A box at (40, 10) inside its area gets the area's gradient moved by (-40, -10), so its slice
    // lines up with its neighbours' slices.
    const QPointF origin = area == widget ? QPointF() : QPointF(widget->mapTo(area, QPoint(0, 0)));
    sweep.setStart(sweep.start() - origin);
    sweep.setFinalStop(sweep.finalStop() - origin);
    return sweep;
}

ShimmerBox::ShimmerBox(Shape shape, qreal radius, QWidget *parent)
    : QWidget(parent)
    , m_shape(shape)
    , m_radius(radius)
{
    // Clicks pass through the placeholder to whatever lies under it.
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void ShimmerBox::setRadius(qreal radius)
{
    m_radius = radius;
    update();
}

void ShimmerBox::showEvent(QShowEvent *event)
{
    // Subscribing only while shown keeps the timer running just as long as a placeholder is on
    // screen.
    ShimmerClock::instance()->subscribe(this);
    QWidget::showEvent(event);
}

void ShimmerBox::hideEvent(QHideEvent *event)
{
    ShimmerClock::instance()->unsubscribe(this);
    QWidget::hideEvent(event);
}

void ShimmerBox::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);

    const QLinearGradient sweep = Shimmer::sweepFor(this);

    const QRectF r = rect();
    QPainterPath shape;
    switch (m_shape) {
    case Shape::Rectangle: shape.addRoundedRect(r, m_radius, m_radius); break;
    case Shape::TextLine: {
        const qreal radius = r.height() * settings().textRadiusFactor;
        shape.addRoundedRect(r, radius, radius);
        break;
    }
    case Shape::Circle: shape.addEllipse(r); break;
    }
    p.fillPath(shape, sweep);
}
