/*
 * Paints two layers over the video. The shade layer fills a top and a bottom gradient sized by the
 * theme's fractions of its height. The spinner turns an arc on a 16 ms timer while a
 * QVariantAnimation fades its opacity. setActive restarts the fade from the current opacity, so a
 * reversal mid-fade does not jump, and the fade's value handler stops the timer once a fade-out
 * reaches zero.
 */
#include "player/controls_layers.h"

#include "player/controls_theme.h"

#include <QLinearGradient>
#include <QPainter>
#include <QTimer>
#include <QVariantAnimation>

ControlsShadeLayer::ControlsShadeLayer(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("controlsLayer"));
    setMouseTracking(true);
}

void ControlsShadeLayer::paintEvent(QPaintEvent *)
{
    using namespace ControlsTheme;
    QPainter p(this);
    const qreal h = height();
    QLinearGradient top(0, 0, 0, h * kTopShadeEnd);
    top.setColorAt(0, kShadeColor);
    top.setColorAt(1, Qt::transparent);
    // With a height of 500, the top shade covers 0–100 and the bottom one 250–500.
    p.fillRect(QRectF(0, 0, width(), h * kTopShadeEnd), top);
    QLinearGradient bottom(0, h * kBottomShadeStart, 0, h);
    bottom.setColorAt(0, Qt::transparent);
    bottom.setColorAt(1, kShadeColor);
    p.fillRect(QRectF(0, h * kBottomShadeStart, width(), h - h * kBottomShadeStart), bottom);
}

BufferingSpinner::BufferingSpinner(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("bufferingSpinner"));
    setAttribute(Qt::WA_TransparentForMouseEvents);
    m_fade = new QVariantAnimation(this);
    m_fade->setDuration(int(ControlsTheme::kFade.count()));
    connect(m_fade, &QVariantAnimation::valueChanged, this, [this](const QVariant &v) {
        m_opacity = v.toReal();
        // Stopping only when fully faded and inactive lets the ring keep turning through the whole
        // fade-out.
        if (m_opacity <= 0 && !m_active)
            m_turn->stop();
        update();
    });
    m_turn = new QTimer(this);
    m_turn->setInterval(16);
    connect(m_turn, &QTimer::timeout, this, [this] {
        // 8 degrees every 16 ms makes one turn in 45 ticks, about 0.72 s.
        m_angle = (m_angle + 8) % 360;
        update();
    });
}

void BufferingSpinner::setActive(bool active)
{
    if (active == m_active)
        return;
    m_active = active;
    if (active)
        m_turn->start();
    m_fade->stop();
    m_fade->setStartValue(m_opacity);
    m_fade->setEndValue(active ? 1.0 : 0.0);
    m_fade->start();
}

void BufferingSpinner::paintEvent(QPaintEvent *)
{
    using namespace ControlsTheme;
    if (m_opacity <= 0)
        return;
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setOpacity(m_opacity);
    p.setPen(QPen(Qt::white, kSpinnerStroke, Qt::SolidLine, Qt::RoundCap));
    const qreal side = kSpinnerSize;
    const QRectF ring((width() - side) / 2, (height() - side) / 2, side, side);
    // Three quarters of a ring; the start angle is m_angle negated, so as m_angle grows the arc
    // turns clockwise on screen.
    p.drawArc(ring, -m_angle * 16, 270 * 16);
}
