/*
 * Draws a button that shrinks slightly when idle, and grows, lifts and takes the accent colour
 * while it or any widget inside it holds the keyboard focus. A single progress value from 0 to 1
 * drives every part of the look: the scale of a graphics effect that scales the whole rendered
 * button, the shadow depth, the focus fill and the frame colour. A 200 ms animation moves that
 * value whenever the application's focus enters or leaves the button. An optional child is
 * reparented into the button and centred in a body at least 36 pixels tall. Clicks and focus
 * changes are reported through callbacks handed to guarded().
 */
#include "utils/widgets/focus_base_widget.h"

#include "utils/app_colors.h"
#include "utils/crash_guard.h"
#include "utils/widgets/activation_keys.h"
#include "utils/widgets/widget_fonts.h"

#include <QApplication>
#include <QGraphicsEffect>
#include <QKeyEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QVariantAnimation>

namespace {

constexpr int kMinWidth = 88;
constexpr int kMinHeight = 36;
constexpr int kTapTargetHeight = 48; // the padded tap target around the 36-pixel body
constexpr int kHorizontalPadding = 16;
constexpr qreal kRadius = 5.0;
constexpr int kAnimationMs = 200;

const QColor kTextColour(0x80, 0x80, 0x80);

// The two ends of the focus animation; each field is interpolated between them by the progress
// value.
struct Look
{
    qreal scaleX;
    qreal scaleY;
    qreal elevation;
};
// Idle, the button is drawn at 93 % of its width and 89 % of its height; focused, at full width
// and 94 % of its height, with the shadow lifted from 1 to 20.
constexpr Look kUnfocused{0.93, 0.89, 1.0};
constexpr Look kFocused{1.0, 0.94, 20.0};

qreal lerp(qreal a, qreal b, qreal t)
{
    return a + (b - a) * t;
}

// Blends channel by channel in floating point, alpha included, so t = 0.5 gives the colour halfway
// between.
QColor lerp(const QColor &a, const QColor &b, qreal t)
{
    return QColor::fromRgbF(float(lerp(a.redF(), b.redF(), t)), float(lerp(a.greenF(), b.greenF(), t)),
                            float(lerp(a.blueF(), b.blueF(), t)), float(lerp(a.alphaF(), b.alphaF(), t)));
}

} // namespace

// Scales the whole button, its content included, about its centre.
class FocusScaleEffect : public QGraphicsEffect
{
public:
    using QGraphicsEffect::QGraphicsEffect;

    // Called on every animation step; an unchanged scale skips the repaint.
    void setScale(qreal sx, qreal sy)
    {
        if (qFuzzyCompare(sx, m_sx) && qFuzzyCompare(sy, m_sy))
            return;
        m_sx = sx;
        m_sy = sy;
        update();
    }

protected:
    // The button's own rendering is scaled about its centre. Both scales stay at most 1 in the
    // looks used, so the picture stays inside the area the button covers.
    void draw(QPainter *painter) override
    {
        QPoint offset;
        const QPixmap pixmap = sourcePixmap(Qt::LogicalCoordinates, &offset, QGraphicsEffect::NoPad);
        if (pixmap.isNull())
            return;
        const QRectF area(offset, pixmap.deviceIndependentSize());
        painter->save();
        painter->setRenderHint(QPainter::SmoothPixmapTransform);
        painter->translate(area.center());
        painter->scale(m_sx, m_sy);
        painter->translate(-area.center());
        painter->drawPixmap(offset, pixmap);
        painter->restore();
    }

private:
    qreal m_sx = 1.0;
    qreal m_sy = 1.0;
};

FocusBaseWidget::FocusBaseWidget(QWidget *child, PressedCallback onPressed, FocusChangeCallback onFocusChange,
                                 QWidget *parent)
    : QAbstractButton(parent)
    , m_child(child)
    , m_onPressed(std::move(onPressed))
    , m_onFocusChange(std::move(onFocusChange))
{
    // Takes focus by Tab and by click; the arrow-key focus movement only picks widgets that take
    // Tab focus.
    setFocusPolicy(Qt::StrongFocus);
    ActivationKeys::markHandled(this);
    setFont(WidgetFonts::poppins(15, QFont::Bold));
    QPalette pal = palette();
    pal.setColor(QPalette::WindowText, kTextColour);
    pal.setColor(QPalette::ButtonText, kTextColour);
    pal.setColor(QPalette::Text, kTextColour);
    setPalette(pal);
    // Content takes its colours from the window roles, as elsewhere, not the button roles (an
    // icon given a white text colour stays white).
    setBackgroundRole(QPalette::Window);

    // The child is given its place in resizeEvent, not here.
    if (m_child)
        m_child->setParent(this);

    m_effect = new FocusScaleEffect(this);
    setGraphicsEffect(m_effect);

    m_animation = new QVariantAnimation(this);
    m_animation->setDuration(kAnimationMs);
    m_animation->setEasingCurve(QEasingCurve::InOutCubic);
    connect(m_animation, &QVariantAnimation::valueChanged, this,
            [this](const QVariant &value) { setProgress(value.toReal()); });

    connect(this, &QAbstractButton::clicked, this, [this] {
        // A local copy keeps the callable alive even if the call reassigns m_onPressed.
        const PressedCallback pressed = m_onPressed;
        if (pressed)
            guarded("FocusBaseWidget pressed", pressed);
    });
    // Every focus change in the application arrives here; onApplicationFocusChanged decides by
    // ancestry whether it concerns this button.
    connect(qApp, &QApplication::focusChanged, this, &FocusBaseWidget::onApplicationFocusChanged);
    // Needs m_effect from above; starts at the idle look without animating.
    setProgress(0.0);
}

FocusBaseWidget::~FocusBaseWidget()
{
    // Destroying widgets moves the focus; nothing may be reported from a half-destroyed button.
    disconnect(qApp, nullptr, this, nullptr);
}

qreal FocusBaseWidget::horizontalScale() const
{
    return lerp(kUnfocused.scaleX, kFocused.scaleX, m_progress);
}

qreal FocusBaseWidget::verticalScale() const
{
    return lerp(kUnfocused.scaleY, kFocused.scaleY, m_progress);
}

QColor FocusBaseWidget::frameColor() const
{
    return lerp(AppColors::darkGrey, AppColors::accent, m_progress);
}

qreal FocusBaseWidget::elevation() const
{
    return lerp(kUnfocused.elevation, kFocused.elevation, m_progress);
}

QSize FocusBaseWidget::sizeHint() const
{
    // expandedTo turns an invalid child hint of -1 into 0. A 60×20 hint gives a body 92 wide and
    // 36 tall, returned as 92×48.
    QSize content = m_child ? m_child->sizeHint().expandedTo(QSize(0, 0)) : QSize();
    const int bodyWidth = qMax(kMinWidth, content.width() + 2 * kHorizontalPadding);
    const int bodyHeight = qMax(kMinHeight, content.height());
    return {bodyWidth, qMax(kTapTargetHeight, bodyHeight)};
}

QSize FocusBaseWidget::minimumSizeHint() const
{
    return {kMinWidth, kTapTargetHeight};
}

QRectF FocusBaseWidget::bodyRect() const
{
    const qreal contentHeight = m_child ? m_child->sizeHint().height() : 0;
    // The body is the content height, at least 36, capped at the widget height and centred; a
    // 48-pixel widget with 20-pixel content gets a body 36 tall starting at 6.
    const qreal bodyHeight = qMin<qreal>(height(), qMax<qreal>(kMinHeight, contentHeight));
    const qreal top = (height() - bodyHeight) / 2.0;
    return QRectF(0, top, width(), bodyHeight);
}

void FocusBaseWidget::resizeEvent(QResizeEvent *event)
{
    QAbstractButton::resizeEvent(event);
    if (!m_child)
        return;
    const QRectF body = bodyRect();
    const QSize hint = m_child->sizeHint();
    // The child keeps its hint but never exceeds the body less 16 pixels of padding on each side.
    const QSize size(qMin(hint.width(), int(body.width()) - 2 * kHorizontalPadding), qMin(hint.height(), int(body.height())));
    m_child->setGeometry(QRect(QPoint(int(body.center().x() - size.width() / 2.0), int(body.center().y() - size.height() / 2.0)), size));
}

void FocusBaseWidget::setProgress(qreal progress)
{
    m_progress = progress;
    m_effect->setScale(horizontalScale(), verticalScale());
    update();
}

void FocusBaseWidget::onApplicationFocusChanged()
{
    const QWidget *focus = QApplication::focusWidget();
    // Focus on the child or anything inside counts as focus on the button.
    const bool focused = focus && (focus == this || isAncestorOf(focus));
    if (focused == m_focused)
        return;
    m_focused = focused;
    m_animation->stop();
    // Restarting from the current progress lets a quick reversal turn back from where the look is,
    // without a jump.
    m_animation->setStartValue(m_progress);
    m_animation->setEndValue(focused ? 1.0 : 0.0);
    m_animation->start();
    const FocusChangeCallback report = m_onFocusChange;
    if (report)
        guarded("FocusBaseWidget focus change", [&] { report(focused); });
}

void FocusBaseWidget::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // The half-pixel inset puts the 1-pixel frame on whole pixels.
    const QRectF body = bodyRect().adjusted(0.5, 0.5, -0.5, -0.5);

    // Elevation: a soft shadow that reaches further down the higher the button stands; it stays
    // inside the padded tap target.
    const qreal lift = elevation();
    p.setPen(Qt::NoPen);
    constexpr int kLayers = 8;
    // Layers go from the widest to the narrowest, so the translucent fills pile up toward the
    // body. At lift 20 the outer layer spreads 6, shifts down 3 and has alpha 16.
    for (int i = kLayers; i >= 1; --i) {
        const qreal spread = lift * 0.3 * i / kLayers;
        const QRectF shadow = body.translated(0, lift * 0.15).adjusted(-spread * 0.6, -spread * 0.3, spread * 0.6, spread);
        p.setBrush(QColor(0, 0, 0, int(4 + lift * 0.6)));
        p.drawRoundedRect(shadow, kRadius + spread, kRadius + spread);
    }

    QPainterPath shape;
    shape.addRoundedRect(body, kRadius, kRadius);
    p.fillPath(shape, AppColors::background);
    // The focus colour covers the fill while the button holds the focus.
    QColor focusFill = AppColors::accent;
    // The accent fill's opacity equals the progress, so it fades in with the scale.
    focusFill.setAlphaF(float(m_progress));
    p.fillPath(shape, focusFill);
    if (isDown()) {
        QColor splash = Qt::white;
        splash.setAlphaF(0.12f);
        p.fillPath(shape, splash);
    }
    p.setPen(QPen(frameColor(), 1.0));
    p.setBrush(Qt::NoBrush);
    p.drawPath(shape);

    // Text is painted only when there is no child to show.
    if (!m_child && !text().isEmpty()) {
        p.setPen(kTextColour);
        p.setFont(font());
        p.drawText(body, Qt::AlignCenter, text());
    }
}

void FocusBaseWidget::keyPressEvent(QKeyEvent *event)
{
    if (ActivationKeys::isActivation(event)) {
        event->accept();
        // A held key clicks once, not on every repeat.
        if (!event->isAutoRepeat())
            click();
        return;
    }
    QAbstractButton::keyPressEvent(event);
}

void FocusBaseWidget::keyReleaseEvent(QKeyEvent *event)
{
    if (ActivationKeys::isActivation(event)) {
        // The release is swallowed too, so the base class does not act on the same key again.
        event->accept();
        return;
    }
    QAbstractButton::keyReleaseEvent(event);
}
