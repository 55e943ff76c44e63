#include "screens/series/series_tag_chips.h"

#include <QCoreApplication>
#include <QKeyEvent>

#include <memory>

bool TagKeys::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::KeyPress || m_chips.isEmpty())
        return false;
    // Keys of a chip are dealt with on the chip, before they travel up to the panel.
    if (watched == m_panel && !m_panel->hasFocus())
        return false;
    const int key = static_cast<QKeyEvent *>(event)->key();
    int at = -1;
    for (int i = 0; i < m_chips.size(); ++i) {
        if (m_chips.at(i)->containsFocus())
            at = i;
    }
    if (at < 0) {
        if (key == Qt::Key_Down && m_panel->scrollTarget() >= m_panel->maximumScroll()
            && m_panel->scrollOffset() >= m_panel->maximumScroll()) {
            m_chips.first()->setFocus(Qt::TabFocusReason);
            return true;
        }
        return false;
    }
    switch (key) {
    case Qt::Key_Left:
    case Qt::Key_Right: {
        const int next = key == Qt::Key_Left ? at - 1 : at + 1;
        if (next >= 0 && next < m_chips.size()) {
            m_chips.at(next)->setFocus(Qt::TabFocusReason);
            return true;
        }
        // Past either end the panel closes as it does from its text (the scroll area
        // between the chips and the panel would take the key for itself).
        std::unique_ptr<QEvent> copy(static_cast<QKeyEvent *>(event)->clone());
        QCoreApplication::sendEvent(m_panel, copy.get());
        return true;
    }
    case Qt::Key_Up:
        m_panel->setFocus(Qt::OtherFocusReason);
        return true;
    case Qt::Key_Down:
        return true;
    default:
        return false;
    }
}
