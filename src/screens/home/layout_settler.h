#pragma once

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
}
