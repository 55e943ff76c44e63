#pragma once

#include <QList>
#include <QString>

class QWidget;

// What a keyboard user sees of the focus on one page or dialog, read from the widgets' own
// answers (FocusLook) rather than from pixels: which controls are drawn focused, and whether the
// focused one lies inside the visible area of the window.
namespace FocusProbe {

// The visible widgets under `top` (itself included) drawn as focused.
QList<QWidget *> drawnFocused(QWidget *top);

// Whether the highlighted part of `widget` lies in the visible area: at least three quarters of
// it inside every ancestor's clip up to the window, and the window's own rectangle.
bool inView(const QWidget *widget);

// True when exactly one widget under `top` is drawn focused, it holds or contains the keyboard
// focus, and it is in view. Otherwise false with the reason in `why`.
bool exactlyOneInView(QWidget *top, QString *why = nullptr);

// "ClassName/objectName" of each widget, for failure messages.
QString describe(const QList<QWidget *> &widgets);

} // namespace FocusProbe
