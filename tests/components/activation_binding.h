#pragma once

#include <QAbstractButton>
#include <QApplication>
#include <QKeyEvent>

// The application-wide activation binding as the root installs it: Select and Enter on a focused
// button activate it, unless the button handles those keys itself ("handlesActivationKeys").
// The components' tests run under it, so a double activation shows up as a count of two.
class ActivationBinding : public QObject
{
public:
    ActivationBinding() { qApp->installEventFilter(this); }
    ~ActivationBinding() override { qApp->removeEventFilter(this); }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() != QEvent::KeyPress && event->type() != QEvent::KeyRelease)
            return false;
        auto *key = static_cast<QKeyEvent *>(event);
        if (key->key() != Qt::Key_Select && key->key() != Qt::Key_Return && key->key() != Qt::Key_Enter)
            return false;
        auto *button = qobject_cast<QAbstractButton *>(watched);
        if (!button || button != QApplication::focusWidget() || button->property("handlesActivationKeys").toBool())
            return false;
        if (event->type() == QEvent::KeyPress && !key->isAutoRepeat())
            button->click();
        return true;
    }
};
