#include "app/activation_keys.h"

#include <QAbstractButton>
#include <QKeyEvent>

bool ActivationKeyFilter::isActivationKey(int key)
{
    return key == Qt::Key_Select || key == Qt::Key_Return || key == Qt::Key_Enter;
}

bool ActivationKeyFilter::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::KeyPress)
        return false;
    auto *key = static_cast<QKeyEvent *>(event);
    if (!isActivationKey(key->key()) || (key->modifiers() & ~Qt::KeypadModifier))
        return false;
    // Only the key's first delivery, to the focused button itself: a key the button passed on
    // to its parents is not a second activation.
    auto *button = qobject_cast<QAbstractButton *>(watched);
    if (!button || !button->hasFocus() || !button->isEnabled())
        return false;
    if (button->property("handlesActivationKeys").toBool())
        return false;
    // A held key would otherwise click again and again (and close dialog after dialog).
    if (!key->isAutoRepeat())
        button->click();
    return true;
}
