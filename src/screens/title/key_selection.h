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

// The property that names an element's selection key.
inline constexpr const char *kProperty = "selectionKey";

// The selection key of the element that holds the focus inside `root`, empty when none does.
QString focusedKey(const QWidget *root);

// The focusable element of `root` whose selection key is `key`, or null.
QWidget *withKey(QWidget *root, const QString &key);

// Every key event that reaches `element` (it holds the focus, or a child of it does) calls
// `select` with `key` before the element handles the event. Ends with the element.
void follow(QWidget *element, const QString &key, Select select);

// Whenever the focus moves onto an element of `page` that has a selection key, `select` gets
// that key: the highlight follows the focus even where no key event follows the move (a
// rebuild, a page closed above, a click). Ends with the page.
void followFocus(QWidget *page, Select select);

// Call from a page's showEvent: the element the page chose before it was shown (`pending`, a
// member of `page`) takes the focus just after the show, over the navigator's first focusable
// control, and `pending` is cleared.
void focusAfterShow(QWidget *page, QPointer<QWidget> &pending);

} // namespace KeySelection
