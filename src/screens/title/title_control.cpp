/*
 * Turns key, mouse and focus events into the control's signals and keeps the highlight flag that
 * the owner sets. The same flag drives the focus look and the repaint.
 */
#include "screens/title/title_control.h"

#include "utils/widgets/activation_keys.h"
#include "utils/widgets/focus_look.h"

#include <QKeyEvent>
#include <QMouseEvent>

TitleControl::TitleControl(QWidget *parent) : QWidget(parent)
{
    setFocusPolicy(Qt::StrongFocus);
    setCursor(Qt::PointingHandCursor);
    // The application-wide activation binding leaves these keys to the control.
    ActivationKeys::markHandled(this);
    FocusLook::set(this, false);
}

void TitleControl::setHighlighted(bool highlighted)
{
    // An unchanged value returns early, so repeated calls with the same state neither touch the
    // focus look nor repaint.
    if (m_highlighted == highlighted)
        return;
    m_highlighted = highlighted;
    FocusLook::set(this, highlighted);
    update();
}

void TitleControl::keyPressEvent(QKeyEvent *event)
{
    if (ActivationKeys::isActivation(event)) {
        event->accept();
        if (!event->isAutoRepeat())
            Q_EMIT activated();
        return;
    }
    QWidget::keyPressEvent(event);
}

void TitleControl::mousePressEvent(QMouseEvent *event)
{
    // Only a left press arms a click; any other button clears the armed state.
    m_pressed = event->button() == Qt::LeftButton;
    event->accept();
}

void TitleControl::mouseReleaseEvent(QMouseEvent *event)
{
    // A click needs a left press on this widget and a left release inside its rectangle. Dragging
    // out before releasing cancels it, and releasing a button that was not pressed here emits
    // nothing.
    const bool click = m_pressed && event->button() == Qt::LeftButton && rect().contains(event->position().toPoint());
    m_pressed = false;
    event->accept();
    if (click)
        Q_EMIT clicked();
}

void TitleControl::focusInEvent(QFocusEvent *event)
{
    QWidget::focusInEvent(event);
    Q_EMIT focusChanged(true);
    update();
}

void TitleControl::focusOutEvent(QFocusEvent *event)
{
    QWidget::focusOutEvent(event);
    Q_EMIT focusChanged(false);
    update();
}
