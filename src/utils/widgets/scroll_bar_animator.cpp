#include "utils/widgets/scroll_bar_animator.h"

#include <QScrollBar>
#include <QSignalBlocker>
#include <QVariantAnimation>

ScrollBarAnimator::ScrollBarAnimator(QScrollBar *bar, int durationMs, QObject *parent, QEasingCurve curve)
    : QObject(parent), m_bar(bar), m_animation(new QVariantAnimation(this))
{
    m_animation->setDuration(durationMs);
    m_animation->setEasingCurve(curve);
    connect(m_animation, &QVariantAnimation::valueChanged, this, [this](const QVariant &v) {
        if (m_bar)
            m_bar->setValue(v.toInt());
    });
    connect(m_animation, &QVariantAnimation::finished, this, &ScrollBarAnimator::finished);
}

void ScrollBarAnimator::scrollTo(int value, bool animate)
{
    m_animation->stop();
    if (!m_bar)
        return;
    if (!animate || m_bar->value() == value) {
        m_bar->setValue(value);
        return;
    }
    {
        // An animation that ran before reports a new end value at once, and the bar would jump
        // there and back before the move starts (the whole list repainted twice for nothing).
        const QSignalBlocker quiet(m_animation);
        m_animation->setStartValue(m_bar->value());
        m_animation->setEndValue(value);
    }
    m_animation->start();
}

int ScrollBarAnimator::target() const
{
    if (isRunning())
        return m_animation->endValue().toInt();
    return m_bar ? m_bar->value() : 0;
}

bool ScrollBarAnimator::isRunning() const
{
    return m_animation->state() == QAbstractAnimation::Running;
}

void ScrollBarAnimator::stop()
{
    m_animation->stop();
}
