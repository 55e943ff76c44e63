/*
 * Draws a fixed-size icon button whose glyph comes from a painter function: the glyph is centred
 * in a square, and a focus frame is drawn over it while the button holds the focus. Key and mouse
 * handling pass everything but an unmodified Enter, Return or Select press on to the parent
 * widget. ControlIcons holds the painters: each one maps fractions of the icon square to points
 * with at(), so every glyph scales with the box. playPause blends two shapes with mix() by a 0–1
 * factor.
 */
#include "player/control_button.h"

#include "player/controls_theme.h"

#include <QKeyEvent>
#include <QPainter>
#include <QPainterPath>

ControlButton::ControlButton(const QString &objectName, IconPainter paint, QWidget *parent)
    : QAbstractButton(parent), m_paint(std::move(paint))
{
    setObjectName(objectName);
    // TabFocus: a click never takes the focus, only Tab gives it.
    setFocusPolicy(Qt::TabFocus);
    setCursor(Qt::PointingHandCursor);
    setMouseTracking(true);
    // Fixed at kButtonSize square, so layouts never stretch the button.
    setFixedSize(sizeHint());
    setProperty("handlesActivationKeys", true);
}

void ControlButton::setIconPainter(IconPainter paint)
{
    m_paint = std::move(paint);
    // Repaints at once, since the painter is only called from paintEvent.
    update();
}

QSize ControlButton::sizeHint() const
{
    return {ControlsTheme::kButtonSize, ControlsTheme::kButtonSize};
}

void ControlButton::paintFocusFrame(QPainter &p)
{
    if (!hasFocus())
        return;
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(ControlsTheme::kFocusColor, 2));
    p.setBrush(Qt::NoBrush);
    // Inset by one pixel so the 2-pixel pen, which is centred on the edge, stays inside the
    // widget.
    p.drawRoundedRect(QRectF(rect()).adjusted(1, 1, -1, -1), 8, 8);
    p.restore();
}

void ControlButton::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const qreal side = ControlsTheme::kButtonIconSize;
    // With 44 and 28 the icon square starts 8 pixels in on each side: (44 - 28) / 2.
    const QRectF box((width() - side) / 2, (height() - side) / 2, side, side);
    if (m_paint)
        m_paint(p, box);
    paintFocusFrame(p);
}

void ControlButton::keyPressEvent(QKeyEvent *event)
{
    const int key = event->key();
    const bool activation = key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Select;
    // Keypad Enter carries KeypadModifier, so it is masked off; Ctrl+Return and other modified
    // presses fall through to the parent.
    if (activation && (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
        // A held key clicks only once, but its repeats are still accepted, so they do not reach
        // the parent.
        if (!event->isAutoRepeat())
            click();
        event->accept();
        return;
    }
    event->ignore();
}

void ControlButton::keyReleaseEvent(QKeyEvent *event)
{
    // Ignored without calling the base handler, so no key release ever clicks this button; every
    // release goes on to the parent.
    event->ignore();
}

void ControlButton::mouseMoveEvent(QMouseEvent *event)
{
    // The base handler updates hover and press state first; ignoring the event afterwards lets the
    // move go on to the parent as well.
    QAbstractButton::mouseMoveEvent(event);
    event->ignore();
}

namespace ControlIcons {

namespace {

QPointF at(const QRectF &box, qreal x, qreal y)
{
    // Fractions of the box: at(box, 0.5, 0.5) is its centre.
    return {box.left() + x * box.width(), box.top() + y * box.height()};
}

QPointF mix(QPointF a, QPointF b, qreal t)
{
    // t of 0 gives a, 1 gives b, and 0.5 the midpoint.
    return a + (b - a) * t;
}

} // namespace

void playPause(QPainter &p, const QRectF &box, qreal pause)
{
    // Two quads: the halves of the play triangle turn into the two pause bars.
    const qreal t = std::clamp(pause, 0.0, 1.0);
    const QPointF playLeft[4]{at(box, 0.28, 0.18), at(box, 0.55, 0.345), at(box, 0.55, 0.655), at(box, 0.28, 0.82)};
    // The second and third points coincide, so the right quad starts as a triangle, the tip of
    // play, and opens into the right bar.
    const QPointF playRight[4]{at(box, 0.55, 0.345), at(box, 0.82, 0.5), at(box, 0.82, 0.5), at(box, 0.55, 0.655)};
    const QPointF pauseLeft[4]{at(box, 0.25, 0.2), at(box, 0.42, 0.2), at(box, 0.42, 0.8), at(box, 0.25, 0.8)};
    const QPointF pauseRight[4]{at(box, 0.58, 0.2), at(box, 0.75, 0.2), at(box, 0.75, 0.8), at(box, 0.58, 0.8)};
    QPainterPath path;
    // Each vertex i of a play quad moves toward vertex i of its pause bar: at pause 0.5 the left
    // quad's first point sits at (0.265, 0.19).
    for (const auto &[from, to] : {std::pair{playLeft, pauseLeft}, std::pair{playRight, pauseRight}}) {
        QPolygonF quad;
        for (int i = 0; i < 4; ++i)
            quad << mix(from[i], to[i], t);
        path.addPolygon(quad);
        path.closeSubpath();
    }
    p.fillPath(path, ControlsTheme::kButtonColor);
}

void skip(QPainter &p, const QRectF &box, bool forward)
{
    QPainterPath path;
    // Two triangles 0.4 wide, starting at 0.12 and 0.48, so they overlap by 0.04 and their tips
    // lie at 0.52 and 0.88.
    for (qreal start : {0.12, 0.48}) {
        QPolygonF tri{at(box, start, 0.25), at(box, start + 0.4, 0.5), at(box, start, 0.75)};
        // Backward mirrors each point about the box's vertical centre line: x becomes left + right
        // - x.
        if (!forward) {
            for (QPointF &pt : tri)
                pt.setX(box.left() + box.right() - pt.x());
        }
        path.addPolygon(tri);
        path.closeSubpath();
    }
    p.fillPath(path, ControlsTheme::kButtonColor);
}

void volume(QPainter &p, const QRectF &box, Volume level)
{
    QPainterPath speaker;
    speaker.addPolygon(QPolygonF{at(box, 0.12, 0.38), at(box, 0.3, 0.38), at(box, 0.52, 0.18), at(box, 0.52, 0.82),
                                 at(box, 0.3, 0.62), at(box, 0.12, 0.62)});
    speaker.closeSubpath();
    p.fillPath(speaker, ControlsTheme::kButtonColor);
    // The stroke width scales with the box, at 8 % of its side.
    QPen pen(ControlsTheme::kButtonColor, box.width() * 0.08, Qt::SolidLine, Qt::RoundCap);
    p.save();
    p.setPen(pen);
    p.setBrush(Qt::NoBrush);
    // Off draws a cross beside the speaker; Down draws one arc, and Up adds a second, wider arc
    // around it.
    if (level == Volume::Off) {
        p.drawLine(at(box, 0.64, 0.36), at(box, 0.9, 0.64));
        p.drawLine(at(box, 0.9, 0.36), at(box, 0.64, 0.64));
    } else {
        const QRectF inner(at(box, 0.42, 0.32), at(box, 0.72, 0.68));
        // Qt angles are sixteenths of a degree, with 0 at three o'clock, so the arc spans -50 to
        // +50 degrees and opens to the right.
        p.drawArc(inner, -50 * 16, 100 * 16);
        if (level == Volume::Up) {
            const QRectF outer(at(box, 0.38, 0.16), at(box, 0.9, 0.84));
            p.drawArc(outer, -55 * 16, 110 * 16);
        }
    }
    p.restore();
}

void fullScreen(QPainter &p, const QRectF &box, bool enter)
{
    // Four corner brackets: pointing out to enter, in to leave.
    QPen pen(ControlsTheme::kButtonColor, box.width() * 0.09, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin);
    p.save();
    p.setPen(pen);
    const qreal a = 0.2, b = 0.4, c = 0.6, d = 0.8;
    struct Corner { qreal x, y, dx, dy; };
    // dx and dy point each corner's arms into the box: 1 is right or down, -1 is left or up.
    for (const Corner &k : {Corner{a, a, 1, 1}, Corner{d, a, -1, 1}, Corner{a, d, 1, -1}, Corner{d, d, -1, -1}}) {
        const qreal len = b - a;
        QPointF corner = at(box, k.x, k.y);
        // To leave, the corner point moves 0.2 inward on both axes and the sign flip below turns
        // its arms back outward.
        if (!enter)
            corner = at(box, k.x + k.dx * len, k.y + k.dy * len);
        const qreal sx = (enter ? 1 : -1) * k.dx * len * box.width();
        const qreal sy = (enter ? 1 : -1) * k.dy * len * box.height();
        p.drawPolyline(QPolygonF{corner + QPointF(sx, 0), corner, corner + QPointF(0, sy)});
    }
    Q_UNUSED(c);
    p.restore();
}

void fit(QPainter &p, const QRectF &box, bool outline)
{
    // The frame spans 80 % of the width and 60 % of the height; the inner rectangle is inset by 20
    // % and 22 % of the frame, outlined or filled.
    const QRectF frame(at(box, 0.1, 0.2), at(box, 0.9, 0.8));
    p.save();
    p.setPen(QPen(ControlsTheme::kButtonColor, box.width() * 0.07));
    p.setBrush(Qt::NoBrush);
    p.drawRoundedRect(frame, 2, 2);
    const QRectF inner = frame.adjusted(frame.width() * 0.2, frame.height() * 0.22, -frame.width() * 0.2,
                                        -frame.height() * 0.22);
    if (outline) {
        p.drawRect(inner);
    } else {
        p.setPen(Qt::NoPen);
        p.setBrush(ControlsTheme::kButtonColor);
        p.drawRect(inner);
    }
    p.restore();
}

void backBadge(QPainter &p, const QRectF &box)
{
    p.save();
    p.setPen(QPen(ControlsTheme::kButtonColor, box.width() * 0.07));
    p.setBrush(Qt::NoBrush);
    // The one-pixel inset keeps most of the pen, about 2 pixels wide at 0.07 × 28, inside the icon
    // square.
    p.drawEllipse(box.adjusted(1, 1, -1, -1));
    QPen chevron(ControlsTheme::kButtonColor, box.width() * 0.1, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    p.setPen(chevron);
    // A chevron pointing left, with its tip at 0.38 across.
    p.drawPolyline(QPolygonF{at(box, 0.56, 0.3), at(box, 0.38, 0.5), at(box, 0.56, 0.7)});
    p.restore();
}

} // namespace ControlIcons
