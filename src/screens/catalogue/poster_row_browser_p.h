#pragma once

// What the poster-row browser's source files share: animation lengths and the arrow test.

#include <QKeyEvent>

namespace posterrows {

constexpr int kRowMs = 200;    // a row growing or shrinking, a strip following its card
constexpr int kScrollMs = 300; // the list moving, a strip centring or rewinding

inline bool isArrow(const QKeyEvent *event)
{
    const int k = event->key();
    return k == Qt::Key_Up || k == Qt::Key_Down || k == Qt::Key_Left || k == Qt::Key_Right;
}

} // namespace posterrows
