#pragma once

#include <functional>

class QWidget;

// One-shot steps a form runs a little later (the login waits 300 ms before some focus moves).
// A step whose screen has gone by then does nothing.
namespace DelayedStep {

// Runs `step` after `ms` unless `screen` has been destroyed meanwhile.
void later(QWidget *screen, int ms, std::function<void()> step);

// Gives `target` the keyboard focus after `ms`, unless the screen or the target has gone, or the
// screen is no longer shown (a page above it covers it): the focus must never move on a screen
// the member cannot see.
void focusLater(QWidget *screen, QWidget *target, int ms);

} // namespace DelayedStep
