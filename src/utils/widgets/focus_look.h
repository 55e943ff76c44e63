#pragma once

#include <QRect>
#include <QVariant>
#include <QWidget>

// Whether a control is drawn as focused, as one answer every control gives. Qt's own widgets draw
// the focus where they hold it, so for them the answer is hasFocus(). Controls that paint their
// own highlight (cards, tiles, chips, menu entries, round buttons) or that leave it to a frame
// around them set the dynamic property "focusLook" from their paint state, so whoever needs to
// know (the keyboard tests, for one) reads the widgets instead of pixels.
//
// A control that draws the highlight on a part of itself (a row of painted cards) also names
// that part in "focusLookRect", in its own coordinates, so "is the highlight in view" can be
// answered for the part and not for the whole row.
namespace FocusLook {

inline constexpr const char *kProperty = "focusLook";
inline constexpr const char *kRectProperty = "focusLookRect";

inline void set(QWidget *widget, bool drawnFocused)
{
    if (!widget)
        return;
    const QVariant now = widget->property(kProperty);
    if (!now.isValid() || now.toBool() != drawnFocused)
        widget->setProperty(kProperty, drawnFocused);
}

// The part of `widget` that carries the highlight; an empty rectangle means the whole widget.
inline void setRect(QWidget *widget, const QRect &rect)
{
    if (widget && widget->property(kRectProperty).toRect() != rect)
        widget->setProperty(kRectProperty, rect);
}

// The answer for any widget: its own when it gives one, else whether it holds the focus.
inline bool isDrawnFocused(const QWidget *widget)
{
    if (!widget)
        return false;
    const QVariant look = widget->property(kProperty);
    return look.isValid() ? look.toBool() : widget->hasFocus();
}

inline QRect lookRect(const QWidget *widget)
{
    const QRect part = widget->property(kRectProperty).toRect();
    return part.isEmpty() ? widget->rect() : part;
}

} // namespace FocusLook
