/*
 * Implements the show/hide strip as a plain focusable widget. It emits toggled but never changes
 * its own state: the owner calls setKeyboardShown, which repaints only on a real change. An
 * activation key toggles once per press, ignoring auto-repeat. A left click toggles only when the
 * release lands inside the widget. Focus changes trigger a repaint, so the arrow's colour follows
 * the focus.
 */
#include "screens/search/keyboard_toggle.h"

#include "utils/app_colors.h"
#include "utils/widgets/activation_keys.h"
#include "utils/widgets/widget_fonts.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

namespace {
constexpr int kHeight = 40;
constexpr int kIconSize = 22;
} // namespace

KeyboardToggle::KeyboardToggle(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("keyboardToggle"));
    setFocusPolicy(Qt::StrongFocus);
    setCursor(Qt::PointingHandCursor);
    setFixedHeight(kHeight);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setAccessibleName(QStringLiteral("Keyboard"));
    ActivationKeys::markHandled(this);
}

void KeyboardToggle::setKeyboardShown(bool shown)
{
    // Setting the same value again skips the repaint.
    if (m_shown == shown)
        return;
    m_shown = shown;
    update();
}

QString KeyboardToggle::arrow() const
{
    return m_shown ? QStringLiteral("down") : QStringLiteral("up");
}

void KeyboardToggle::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::TextAntialiasing);
    p.setFont(WidgetFonts::icons(kIconSize));
    p.setPen(hasFocus() ? AppColors::accent : QColor(Qt::white));
    // angle-down / angle-up of the icon font
    p.drawText(rect(), Qt::AlignCenter, WidgetFonts::glyph(m_shown ? 0xF107 : 0xF106));
}

void KeyboardToggle::keyPressEvent(QKeyEvent *event)
{
    if (ActivationKeys::isActivation(event)) {
        event->accept();
        // A held key emits only on its first press, so holding Select does not flip the keyboard
        // back and forth.
        if (!event->isAutoRepeat())
            Q_EMIT toggled();
        return;
    }
    // The base handler ignores the key, so it propagates to the parent page, which moves the focus
    // by direction.
    QWidget::keyPressEvent(event);
}

void KeyboardToggle::mousePressEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton) {
        // A press only arms the toggle; the signal waits for the release.
        m_pressed = true;
        event->accept();
        return;
    }
    QWidget::mousePressEvent(event);
}

void KeyboardToggle::mouseReleaseEvent(QMouseEvent *event)
{
    // A release without an armed press, or of another button, goes to the base handler.
    if (event->button() == Qt::LeftButton && m_pressed) {
        m_pressed = false;
        event->accept();
        // Dragging out of the strip before releasing cancels the toggle.
        if (rect().contains(event->position().toPoint()))
            Q_EMIT toggled();
        return;
    }
    QWidget::mouseReleaseEvent(event);
}

void KeyboardToggle::focusInEvent(QFocusEvent *event)
{
    QWidget::focusInEvent(event);
    // Repaints because paintEvent picks the accent or white from hasFocus.
    update();
}

void KeyboardToggle::focusOutEvent(QFocusEvent *event)
{
    QWidget::focusOutEvent(event);
    update();
}
