#include "utils/widgets/shimmer.h"

#include "utils/app_colors.h"

#include <QCoreApplication>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

namespace {

// The band slides across the area from fully before it to fully past it: its stops lie between
// 0.1 and 0.4 of the area, so it enters at an offset of -0.5 and leaves at 1.0.
constexpr qreal kSlideFrom = -0.5;
constexpr qreal kSlideTo = 1.0;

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
    static QPointer<ShimmerClock> clock;
    if (!clock)
        clock = new ShimmerClock(QCoreApplication::instance());
    return clock;
}

qreal ShimmerClock::phase() const
{
    if (m_frozen)
        return *m_frozen;
    return qreal(m_elapsed.elapsed() % kPeriodMs) / kPeriodMs;
}

void ShimmerClock::subscribe(QWidget *widget)
{
    if (!widget || m_subscribers.contains(widget))
        return;
    m_subscribers.append(widget);
    if (!m_timer.isActive() && !m_frozen)
        m_timer.start();
}

void ShimmerClock::unsubscribe(QWidget *widget)
{
    m_subscribers.removeAll(widget);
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
    tick();
}

void ShimmerClock::tick()
{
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

QColor Shimmer::baseColor()
{
    return AppColors::shimmerBase;
}

QColor Shimmer::highlightColor()
{
    return AppColors::shimmerHighlight;
}

QLinearGradient Shimmer::gradient(const QSizeF &size, qreal phase)
{
    const qreal offset = (kSlideFrom + (kSlideTo - kSlideFrom) * phase) * size.width();
    const qreal midY = size.height() / 2.0;
    const qreal dy = 0.3 * midY;
    QLinearGradient g(QPointF(offset, midY - dy), QPointF(size.width() + offset, midY + dy));
    g.setSpread(QGradient::PadSpread);
    g.setColorAt(0.1, baseColor());
    g.setColorAt(0.3, highlightColor());
    g.setColorAt(0.4, baseColor());
    return g;
}

ShimmerBox::ShimmerBox(Shape shape, qreal radius, QWidget *parent)
    : QWidget(parent)
    , m_shape(shape)
    , m_radius(radius)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void ShimmerBox::setRadius(qreal radius)
{
    m_radius = radius;
    update();
}

void ShimmerBox::showEvent(QShowEvent *event)
{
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

    QWidget *area = this;
    for (QWidget *w = parentWidget(); w; w = w->parentWidget()) {
        if (qobject_cast<Shimmer *>(w)) {
            area = w;
            break;
        }
    }
    QLinearGradient sweep = Shimmer::gradient(area->size(), ShimmerClock::instance()->phase());
    const QPointF origin = area == this ? QPointF() : QPointF(mapTo(area, QPoint(0, 0)));
    sweep.setStart(sweep.start() - origin);
    sweep.setFinalStop(sweep.finalStop() - origin);

    const QRectF r = rect();
    QPainterPath shape;
    switch (m_shape) {
    case Shape::Rectangle: shape.addRoundedRect(r, m_radius, m_radius); break;
    case Shape::TextLine: shape.addRoundedRect(r, r.height() / 2.0, r.height() / 2.0); break;
    case Shape::Circle: shape.addEllipse(r); break;
    }
    p.fillPath(shape, sweep);
}
