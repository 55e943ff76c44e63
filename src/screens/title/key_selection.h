#pragma once

#include <QPointer>
#include <QString>

#include <functional>

class QWidget;

// On the title pages the highlight follows the keyboard focus: whatever element receives a key
// event, press or release, becomes the page's selection. After an arrow key the focus has moved
// by the time the release arrives, so the release lands on the new element and selects it.
namespace KeySelection {

using Select = std::function<void(const QString &key)>;

// Every key event that reaches `element` (it holds the focus, or a child of it does) calls
// `select` with `key` before the element handles the event. Ends with the element.
void follow(QWidget *element, const QString &key, Select select);

// Call from a page's showEvent: the element the page chose before it was shown (`pending`, a
// member of `page`) takes the focus just after the show, over the navigator's first focusable
// control, and `pending` is cleared.
void focusAfterShow(QWidget *page, QPointer<QWidget> &pending);

} // namespace KeySelection
