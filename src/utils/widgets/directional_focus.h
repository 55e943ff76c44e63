#pragma once

#include <QRect>
#include <QWidget>

class QKeyEvent;

// Arrow-key movement of the keyboard focus between controls, which Qt Widgets lacks on the
// desktop. A scope (a page, a dialog, the side menu) is a widget marked with install(); inside it
// an arrow key that the focused control leaves unhandled moves the focus to the nearest focusable
// widget of the scope in that direction, preferring widgets that overlap the focused one on the
// other axis. With nothing in that direction the key travels on to the scope's own handlers and
// then to the scope around it, which moves the focus in its turn (scopes nest: a page inside the
// dashboard, whose menu lies to the left of every page).
//
// Buttons and scroll areas would otherwise take arrow keys for themselves (buttons walk the tab
// order, scroll areas scroll): inside a scope they let them pass. A control that wants the arrow
// keys for itself sets the dynamic property "handlesArrowKeys" to true. Text fields, item views,
// sliders and the like keep the keys they use (Left and Right in a text field).
namespace DirectionalFocus {

enum class Direction { Left, Right, Up, Down };

inline constexpr const char *kScopeProperty = "directionalFocusScope";
inline constexpr const char *kHandlesArrowsProperty = "handlesArrowKeys";
inline constexpr const char *kPassesTabProperty = "passesTabFocus";

void install(QWidget *scope);
void uninstall(QWidget *scope);
// For a screen that may hold the focus itself (the keys then reach it) but draws no focus of its
// own: Tab and Shift+Tab pass it by, on to the next control of the window's tab chain. The
// navigator marks every screen it shows.
void passOnTab(QWidget *widget);
// True while a Tab or Shift+Tab key press is being delivered: a focusNextPrevChild() called now
// comes from it, not from Qt moving the focus off a widget being hidden.
bool tabKeyMovesFocus();
// The next (or previous) widget after `from` in the window's tab chain that Tab may stop on, and
// inside `within` when given: enabled, shown, taking Tab focus, drawing a focus of its own (not a
// scroll area around controls, not a widget marked with passOnTab). Null when there is none.
QWidget *nextTabStop(QWidget *from, bool forward, const QWidget *within = nullptr);
bool isScope(const QWidget *widget);
// The innermost scope around `widget` (the widget itself when it is one), or null.
QWidget *scopeOf(const QWidget *widget);

// The direction of an arrow key without modifiers (the keypad's arrows count), or false.
bool directionOf(const QKeyEvent *event, Direction *direction);

// The widget that the focus moves to from `from` in `direction` within `scope`, or null.
QWidget *nextInDirection(QWidget *scope, QWidget *from, Direction direction);
// Candidates given as rectangles: the index of the chosen one, or -1. The geometric rule that
// nextInDirection applies.
int pickInDirection(const QRect &from, const QList<QRect> &candidates, Direction direction);

// Moves the focus and brings the new focus widget into view inside scroll areas of the scope.
// Returns false when nothing lies in that direction.
bool move(QWidget *scope, QWidget *from, Direction direction);

} // namespace DirectionalFocus
