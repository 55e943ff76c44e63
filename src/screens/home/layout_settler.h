#pragma once

#include <functional>

class QObject;
class QWidget;

// Finishes at once the layouts that a change of a widget's fixed size sets off above it.
//
// Qt redoes a widget's layout on a posted request, and each layout that changes its size posts
// the next request to its parent's layout: a section that grows inside a row inside the page is
// laid out over three or four turns of the event loop, each of which may paint a half-done page
// (the row grown over the next one) and repaint it on the next turn. Worse, two sections that
// trade heights in one animation frame moved everything below them and back again.
//
// `settleAbove` notes the widget and posts one layout request of its own; when it runs (after
// the requests posted before it, in the same turn) every layout above the noted widgets is redone
// from the top down, so the page is painted once per frame, complete.
namespace LayoutSettler {
void settleAbove(QWidget *widget);

// Runs `apply` in that same pass, before the layouts are redone: the last `apply` given for an
// (owner, role) pair in a turn wins, and none runs once its owner is gone.
//
// Animation frames hand their geometry changes here instead of making them as they tick. The
// page's own scroll then moves its pixels first, in the tick, while nothing on the page is
// waiting to be painted: Qt copies the pixels of a move only when none of them is out of date,
// and one card or row resized before it in the same frame made it paint the whole page again.
void defer(QObject *owner, int role, std::function<void()> apply);
// Drops what is deferred for (owner, role): a value set at once replaces an eased one.
void cancel(QObject *owner, int role);
}
