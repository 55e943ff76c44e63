#include "utils/widgets/frame_typing.h"

#include <QApplication>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLineEdit>

#include <memory>

namespace FrameTyping {

bool isEditingKey(const QKeyEvent *event)
{
    if (!event || event->type() != QEvent::KeyPress)
        return false;
    const Qt::KeyboardModifiers modifiers = event->modifiers() & ~Qt::KeypadModifier;
    if (event->key() == Qt::Key_Backspace || event->key() == Qt::Key_Delete)
        return modifiers == Qt::NoModifier || modifiers == Qt::ShiftModifier || modifiers == Qt::ControlModifier;
    for (QKeySequence::StandardKey editing :
         {QKeySequence::SelectAll, QKeySequence::Cut, QKeySequence::Paste, QKeySequence::Undo,
          QKeySequence::Redo, QKeySequence::DeleteStartOfWord, QKeySequence::DeleteEndOfWord}) {
        if (event->matches(editing))
            return true;
    }
    const QString text = event->text();
    return !text.isEmpty() && text.at(0).isPrint()
        && !(modifiers & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier));
}

bool forward(QKeyEvent *event, QLineEdit *entry)
{
    if (!entry || !entry->isEnabled() || !entry->isVisible() || entry->hasFocus() || !isEditingKey(event))
        return false;
    event->accept();
    // The entry keeps its cursor where it was (at the end of a prefilled text): a character is
    // added there and BackSpace takes the last one away, as in any text field.
    entry->setFocus(Qt::OtherFocusReason);
    std::unique_ptr<QEvent> copy(event->clone());
    QApplication::sendEvent(entry, copy.get());
    return true;
}

} // namespace FrameTyping
