/*
 * Implements the sign-in forms' clickable controls and a key-listening holder. FormButton carries
 * the shared key handling: event() reports each key press and release to the key-event hook before
 * normal dispatch, keyPressEvent applies the trigger mode to Select and Enter and offers arrows to
 * the arrow callback before letting them travel on, and keyReleaseEvent completes
 * release-triggered clicks. OutlinedFormButton, FormLink and ShowPasswordToggle only size and
 * paint themselves from their looks and the highlighted flag. Every callback is copied into a
 * local before it runs inside guarded(), so the running function object outlives any replacement
 * of the member during the call.
 */
#include "screens/auth/form/form_controls.h"

#include "utils/app_colors.h"
#include "utils/crash_guard.h"
#include "utils/theme.h"
#include "utils/widgets/activation_keys.h"
#include "utils/widgets/directional_focus.h"
#include "utils/widgets/widget_fonts.h"

#include <QKeyEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QVBoxLayout>

#include <cmath>

namespace {
constexpr int kButtonMinWidth = 150;
constexpr int kButtonPadding = 28;
constexpr int kButtonHeight = 42;
constexpr qreal kButtonRadius = 5.0;
constexpr int kBoxSize = 20;
constexpr int kBoxGap = 12;

// Takes the colour by value, so the caller's colour is untouched; withAlpha(Qt::white, 0.5) is
// white at half opacity.
QColor withAlpha(QColor color, qreal alpha)
{
    color.setAlphaF(float(alpha));
    return color;
}

// Ignores only the keypad flag, so Enter on the numeric keypad counts as plain while Shift+Enter
// or Ctrl+Enter does not.
bool plainKey(const QKeyEvent *event)
{
    return (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
}

// A check mark inside `box`.
QPainterPath tickPath(const QRectF &box)
{
    // Three points given as fractions of the box: down from (22 %, 53 %) to (42 %, 72 %), then up
    // to (78 %, 30 %), so the mark scales with whatever box it is given.
    QPainterPath tick;
    tick.moveTo(box.left() + box.width() * 0.22, box.top() + box.height() * 0.53);
    tick.lineTo(box.left() + box.width() * 0.42, box.top() + box.height() * 0.72);
    tick.lineTo(box.left() + box.width() * 0.78, box.top() + box.height() * 0.30);
    return tick;
}
} // namespace

// ---- FormButton ----

FormButton::FormButton(QWidget *parent) : QAbstractButton(parent)
{
    // StrongFocus lets both Tab and a click give the control the focus, so its key handlers can
    // run.
    setFocusPolicy(Qt::StrongFocus);
    setCursor(Qt::PointingHandCursor);
    // Keeps the application-wide activation binding off this control, since keyPressEvent and
    // keyReleaseEvent already act on Select and Enter.
    ActivationKeys::markHandled(this);
}

// bool(m_onArrow) also clears the property when an empty handler is set, handing the arrows back
// to the traversal.
void FormButton::setOnArrow(ArrowHandler handler)
{
    m_onArrow = std::move(handler);
    // Otherwise the traversal takes the arrow keys before the control sees them.
    setProperty(DirectionalFocus::kHandlesArrowsProperty, bool(m_onArrow));
}

void FormButton::setHighlighted(bool highlighted)
{
    // An unchanged state skips the relayout and repaint.
    if (highlighted == m_highlighted)
        return;
    m_highlighted = highlighted;
    updateGeometry();
    update();
}

bool FormButton::event(QEvent *event)
{
    // The hook sees presses and releases before QAbstractButton dispatches them to keyPressEvent
    // or keyReleaseEvent.
    if ((event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease)
        && m_onKeyEvent) {
        QPointer<FormButton> alive(this);
        const KeyEventHook hook = m_onKeyEvent;
        guarded("form control key event", [&] { hook(static_cast<QKeyEvent *>(event)); });
        // The hook may have destroyed this button; the event is then consumed and no member is
        // touched.
        if (!alive) {
            event->accept();
            return true;
        }
    }
    // Forgets a Release-trigger press when the focus leaves, so a later release after the focus
    // returns cannot click without a fresh press here.
    if (event->type() == QEvent::FocusOut)
        m_pressedHere = false;
    return QAbstractButton::event(event);
}

void FormButton::keyPressEvent(QKeyEvent *event)
{
    if (ActivationKeys::isActivation(event) && plainKey(event)) {
        // None ignores the key so it propagates to the holder; Press clicks on the first press
        // only; Release just remembers the press. Auto-repeats are accepted in both active modes,
        // so a held key clicks once and does not leak to the parent.
        switch (m_trigger) {
        case Trigger::None:
            event->ignore();
            return;
        case Trigger::Press:
            event->accept();
            if (!event->isAutoRepeat())
                click();
            return;
        case Trigger::Release:
            event->accept();
            if (!event->isAutoRepeat())
                m_pressedHere = true;
            return;
        }
    }
    DirectionalFocus::Direction direction;
    if (DirectionalFocus::directionOf(event, &direction)) {
        bool handled = false;
        // The callback is skipped for auto-repeats, so a held arrow leaves handled false and its
        // repeats go straight to the traversal.
        if (m_onArrow && !event->isAutoRepeat()) {
            const ArrowHandler handler = m_onArrow;
            guarded("form control arrow", [&] { handled = handler(Qt::Key(event->key())); });
        }
        // Unhandled, the key travels up to the screen's directional traversal.
        if (handled)
            event->accept();
        else
            event->ignore();
        return;
    }
    // Every other key gets the button's default handling.
    QAbstractButton::keyPressEvent(event);
}

void FormButton::keyReleaseEvent(QKeyEvent *event)
{
    // With None the release falls through to the base class; with Press it is swallowed so only
    // the press acts.
    if (ActivationKeys::isActivation(event) && plainKey(event) && m_trigger != Trigger::None) {
        event->accept();
        // std::exchange reads and clears the flag at once, so each recorded press gives at most
        // one click, and a release whose press happened on another control gives none.
        if (m_trigger == Trigger::Release && !event->isAutoRepeat()
            && std::exchange(m_pressedHere, false))
            click();
        return;
    }
    QAbstractButton::keyReleaseEvent(event);
}

// ---- OutlinedFormButton ----

OutlinedFormButton::Look OutlinedFormButton::selected(qreal scale)
{
    return {AppColors::accent, Qt::white, scale};
}

OutlinedFormButton::Look OutlinedFormButton::plain(qreal scale)
{
    return {withAlpha(Qt::white, 0.5), withAlpha(Qt::white, 0.8), scale};
}

// maxScale is clamped to at least 1 so the reserved room is never smaller than the unscaled
// outline.
OutlinedFormButton::OutlinedFormButton(const QString &text, qreal maxScale, QWidget *parent)
    : FormButton(parent)
    , m_look(plain(1.0))
    , m_maxScale(qMax<qreal>(1.0, maxScale))
{
    setText(text);
    // The accessible name is trimmed because the visible text may be padded with spaces.
    setAccessibleName(text.trimmed());
    setFont(Themes::current().textTheme.titleSmall.font);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

void OutlinedFormButton::setLook(const Look &look)
{
    m_look = look;
    update();
}

QSize OutlinedFormButton::bodySize() const
{
    // A 60-px label gives max(150, 60 + 56) = 150 wide; a 120-px label gives 176. Height is always
    // 42.
    const int textWidth = QFontMetrics(font()).horizontalAdvance(text());
    return {qMax(kButtonMinWidth, textWidth + 2 * kButtonPadding), kButtonHeight};
}

QSize OutlinedFormButton::sizeHint() const
{
    const QSize body = bodySize();
    // Room for the largest scale plus 4 px: a 150 x 42 body at 1.3 gives ceil(195) + 4 = 199 by
    // ceil(54.6) + 4 = 59.
    return {int(std::ceil(body.width() * m_maxScale)) + 4,
            int(std::ceil(body.height() * m_maxScale)) + 4};
}

QRectF OutlinedFormButton::bodyRect() const
{
    // The current scale, not maxScale, sets the outline, centred in the widget; in a 199 x 59
    // widget a 150 x 42 body at scale 1.0 spans x 24.5 to 174.5.
    const QSizeF body = QSizeF(bodySize()) * m_look.scale;
    const QPointF centre = QRectF(rect()).center();
    return QRectF(centre.x() - body.width() / 2, centre.y() - body.height() / 2, body.width(),
                  body.height());
}

bool OutlinedFormButton::hitButton(const QPoint &pos) const
{
    // Only presses inside the outline as drawn count, so the margin reserved for growth does not
    // take clicks.
    return bodyRect().contains(pos);
}

void OutlinedFormButton::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    const QRectF body = bodyRect();
    const QPointF centre = body.center();
    // The origin moves to the body's centre and is scaled, so the unscaled shape below grows about
    // its centre.
    p.translate(centre);
    p.scale(m_look.scale, m_look.scale);
    const QSizeF size = bodySize();
    // Inset by 1 px on each side so the 2-px pen, centred on the path, stays inside the body.
    const QRectF box(-size.width() / 2 + 1, -size.height() / 2 + 1, size.width() - 2,
                     size.height() - 2);
    p.setPen(QPen(m_look.border, 2.0));
    // A faint fill while pressed with the mouse, so the click is felt.
    p.setBrush(isDown() ? QBrush(withAlpha(Qt::white, 0.08)) : QBrush(Qt::NoBrush));
    p.drawRoundedRect(box, kButtonRadius, kButtonRadius);
    p.setPen(m_look.text);
    p.setFont(font());
    p.drawText(box, Qt::AlignCenter, text());
}

// ---- FormLink ----

FormLink::FormLink(const QString &text, QWidget *parent)
    : FormButton(parent)
    , m_highlightedColor(AppColors::accent)
    , m_glyphColor(AppColors::accent)
{
    setText(text);
    setAccessibleName(text);
    // The link uses the medium weight of the body font.
    QFont font = Themes::current().textTheme.bodyMedium.font;
    font.setWeight(QFont::Medium);
    setFont(font);
}

void FormLink::setColors(const QColor &normal, const QColor &highlighted)
{
    m_normal = normal;
    m_highlightedColor = highlighted;
    update();
}

void FormLink::setGlyph(char32_t glyph, int size, const QColor &color)
{
    m_glyph = WidgetFonts::glyph(glyph);
    m_glyphSize = size;
    m_glyphColor = color;
    updateGeometry();
    update();
}

void FormLink::setAlignment(Qt::Alignment alignment)
{
    m_alignment = alignment;
    update();
}

void FormLink::setHighlightScale(qreal scale)
{
    m_highlightScale = scale;
    updateGeometry();
    update();
}

QColor FormLink::textColor() const
{
    // Both colour and scale depend only on the highlighted flag set through setHighlighted.
    return isHighlighted() ? m_highlightedColor : m_normal;
}

qreal FormLink::scale() const
{
    return isHighlighted() ? m_highlightScale : 1.0;
}

QSize FormLink::sizeHint() const
{
    const QFontMetrics fm(font());
    // Width is the text plus 8, plus glyph size and an 8-px gap when a glyph is set, all
    // multiplied by the highlight scale when above 1. Example: text 100, glyph 14, scale 1.2 gives
    // (100 + 8 + 22) * 1.2 = 156; a 20-px font gives ceil(30 * 1.2) = 36 high, at least 32.
    int w = fm.horizontalAdvance(text()) + 8;
    if (!m_glyph.isEmpty())
        w += m_glyphSize + 8;
    const qreal grow = qMax<qreal>(1.0, m_highlightScale);
    return {int(std::ceil(w * grow)), qMax(32, int(std::ceil((fm.height() + 10) * grow)))};
}

QSize FormLink::minimumSizeHint() const
{
    // Layouts cannot shrink the link below the room it needs when grown.
    return sizeHint();
}

QRectF FormLink::contentRect() const
{
    // Measures text and glyph unscaled; x is 4 px from the left, centred, or 4 px from the right,
    // with AlignHCenter winning if both flags are set. The height is the font height, centred
    // vertically.
    const QFontMetrics fm(font());
    qreal w = fm.horizontalAdvance(text());
    if (!m_glyph.isEmpty())
        w += m_glyphSize + 8;
    const qreal h = fm.height();
    qreal x = 4;
    if (m_alignment & Qt::AlignHCenter)
        x = (width() - w) / 2.0;
    else if (m_alignment & Qt::AlignRight)
        x = width() - w - 4;
    return QRectF(x, (height() - h) / 2.0, w, h);
}

void FormLink::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    QRectF content = contentRect();
    const qreal s = scale();
    // Scaling about the content centre grows the link in place; an unscaled paint skips the
    // transform.
    if (!qFuzzyCompare(s, 1.0)) {
        const QPointF c = content.center();
        p.translate(c);
        p.scale(s, s);
        p.translate(-c);
    }
    if (!m_glyph.isEmpty()) {
        p.setFont(WidgetFonts::icons(m_glyphSize));
        p.setPen(m_glyphColor);
        // The glyph gets a cell 2 px wider than its size, then the text starts glyphSize + 8 to
        // the right, matching the width counted in contentRect.
        p.drawText(QRectF(content.left(), content.top(), m_glyphSize + 2, content.height()),
                   Qt::AlignCenter, m_glyph);
        content.setLeft(content.left() + m_glyphSize + 8);
    }
    p.setFont(font());
    p.setPen(textColor());
    p.drawText(content, Qt::AlignLeft | Qt::AlignVCenter, text());
}

// ---- ShowPasswordToggle ----

ShowPasswordToggle::BoxLook ShowPasswordToggle::accentBox()
{
    return {withAlpha(Qt::white, 0.8), AppColors::accent, AppColors::darkerGrey};
}

ShowPasswordToggle::BoxLook ShowPasswordToggle::filledBox(const QColor &fill, const QColor &tick)
{
    return {Qt::white, fill, tick};
}

ShowPasswordToggle::ShowPasswordToggle(const BoxLook &box, QWidget *parent)
    : FormButton(parent)
    , m_box(box)
    , m_highlightedColor(AppColors::accent)
{
    setText(QStringLiteral("Show Password"));
    setAccessibleName(text());
    setFont(Themes::current().textTheme.bodyMedium.font);
}

void ShowPasswordToggle::setShown(bool shown)
{
    if (shown == m_shown)
        return;
    m_shown = shown;
    update();
}

void ShowPasswordToggle::setTextColors(const QColor &normal, const QColor &highlighted)
{
    m_normal = normal;
    m_highlightedColor = highlighted;
    update();
}

QColor ShowPasswordToggle::textColor() const
{
    return isHighlighted() ? m_highlightedColor : m_normal;
}

QRect ShowPasswordToggle::boxRect() const
{
    // A 20-px square 4 px from the left edge, centred vertically.
    return QRect(4, (height() - kBoxSize) / 2, kBoxSize, kBoxSize);
}

QSize ShowPasswordToggle::sizeHint() const
{
    const int textWidth = QFontMetrics(font()).horizontalAdvance(text());
    // A 110-px text gives 4 + 20 + 12 + 110 + 8 = 154, raised to the 200-px minimum; the row is
    // always 50 high.
    return {qMax(200, 4 + kBoxSize + kBoxGap + textWidth + 8), 50};
}

void ShowPasswordToggle::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    // The outline path is inset 1 px so its 2-px pen stays within the 20-px square; the ticked
    // fill is grown back to the full square.
    const QRectF box = QRectF(boxRect()).adjusted(1, 1, -1, -1);
    if (m_shown) {
        p.setPen(Qt::NoPen);
        p.setBrush(m_box.checkedFill);
        p.drawRoundedRect(box.adjusted(-1, -1, 1, 1), 3, 3);
        p.setPen(QPen(m_box.tick, 2.4, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.setBrush(Qt::NoBrush);
        p.drawPath(tickPath(box));
    } else {
        p.setPen(QPen(m_box.border, 2.0));
        p.setBrush(Qt::NoBrush);
        p.drawRoundedRect(box, 3, 3);
    }
    p.setFont(font());
    p.setPen(textColor());
    // QRect::right() is left + width - 1, so with the box at x 4 the text starts at 23 + 12 = 35.
    const int textLeft = boxRect().right() + kBoxGap;
    p.drawText(QRect(textLeft, 0, width() - textLeft, height()), Qt::AlignLeft | Qt::AlignVCenter,
               text());
}

// ---- KeyListener ----

KeyListener::KeyListener(QWidget *child, Handler handler, QWidget *parent)
    : QWidget(parent)
    , m_handler(std::move(handler))
{
    // Zero margins and spacing make the child fill the listener exactly.
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    // A null child is allowed and leaves the listener empty.
    if (child)
        layout->addWidget(child);
}

void KeyListener::keyPressEvent(QKeyEvent *event)
{
    bool handled = false;
    if (m_handler) {
        const Handler handler = m_handler;
        guarded("key listener", [&] { handled = handler(event); });
    }
    // An ignored key keeps propagating to the listener's own parent.
    if (handled)
        event->accept();
    else
        event->ignore();
}
