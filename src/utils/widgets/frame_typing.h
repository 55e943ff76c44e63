#pragma once

class QKeyEvent;
class QLineEdit;

// Keys pressed on the focusable frame around a text entry (the sign-in forms' field wrappers,
// the payment form's transaction frame) that belong to the entry. The frame holds the focus
// while the member moves between fields; whatever is typed on it must land in the entry at once,
// the editing keys as much as the characters, or a prefilled field could take letters but not
// lose one.
namespace FrameTyping {

// True for a key that types or edits text: a printable character (with or without Shift, the
// keypad's digits included), BackSpace, Delete, and the usual editing shortcuts: select all,
// cut, paste, undo, redo and the word deletions.
bool isEditingKey(const QKeyEvent *event);

// When `event` is an editing key and `entry` takes typing (enabled and shown), the focus moves
// into `entry` and the key is delivered there; true then, and the event is accepted.
bool forward(QKeyEvent *event, QLineEdit *entry);

} // namespace FrameTyping
