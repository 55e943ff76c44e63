#pragma once

#include <functional>

class QObject;

// SIGTERM (the desktop session ends, the system shuts down, `kill`) and SIGINT (Ctrl+C in the
// terminal that started the client) end a process at once by default: whatever the client keeps
// when it closes, a playing title's position among them, would be lost. Routed here into the
// event loop instead, through a pipe the handler writes one byte to (the one thing a signal
// handler may safely do), so the client closes there as when its window is closed.
//
// Only the first of each kind is routed: a second one, while that close is under way, ends the
// process as it would have. A signal the process was started ignoring (SIGINT of a job started
// in the background) stays ignored.
namespace TerminationSignals {

// Routes both signals to `onSignal`, run on the GUI thread with the signal's number while
// `context` lives. Once per process; false when they keep their default action.
bool route(QObject *context, std::function<void(int)> onSignal);

// The client's use: either signal closes every window and leaves the event loop, so the client
// is taken down as after a close of its window (its pages close, the player keeps its position).
bool closeApplicationOnSignals();

} // namespace TerminationSignals
