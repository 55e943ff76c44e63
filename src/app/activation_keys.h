#pragma once

#include <QObject>

// Select (the remote control's centre key), Enter and Return activate the focused button,
// application-wide, exactly like a click. A widget that reads these keys itself says so with
// the dynamic property "handlesActivationKeys" = true and is left alone.
class ActivationKeyFilter : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;

    static bool isActivationKey(int key);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
};
