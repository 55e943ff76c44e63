#pragma once

#include <QKeyEvent>
#include <QWidget>

// The keys that activate the focused control: the remote control's Select and the keyboard's
// Enter (both Return and the keypad's Enter).
namespace ActivationKeys {

inline bool isActivation(int key)
{
    return key == Qt::Key_Select || key == Qt::Key_Return || key == Qt::Key_Enter;
}

inline bool isActivation(const QKeyEvent *event)
{
    return event && isActivation(event->key());
}

// The application-wide activation binding leaves a widget with this property alone: the widget
// acts on the keys itself, so a key press never activates it twice.
inline constexpr const char *kHandledProperty = "handlesActivationKeys";

inline void markHandled(QWidget *widget)
{
    if (widget)
        widget->setProperty(kHandledProperty, true);
}

} // namespace ActivationKeys
