/*
 * Routes the key events of a focusable wrapper, and of every widget under it, to one activation
 * callback and one focus callback. It watches the child tree by installing itself as the event
 * filter of each widget, and extends the watch to widgets polished as children later, skipping
 * nested containers. Keys reach handleKey() through event() when the container itself holds the
 * focus, and through eventFilter() when a watched widget does. Both paths check afterwards whether
 * a callback deleted the receiver.
 */
#include "utils/widgets/remote_focus_container.h"

#include "utils/crash_guard.h"
#include "utils/widgets/activation_keys.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPointer>
#include <QVBoxLayout>

RemoteFocusContainer::RemoteFocusContainer(QWidget *child, QWidget *parent)
    : QWidget(parent)
{
    setFocusPolicy(Qt::StrongFocus);
    ActivationKeys::markHandled(this);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    if (child)
        setChild(child);
}

void RemoteFocusContainer::setChild(QWidget *child)
{
    // Setting the same child again does nothing, so the child being set is never deleted.
    if (child == m_child)
        return;
    if (m_child) {
        unwatch(m_child);
        // The old child's filters come off before it is deleted.
        delete m_child;
    }
    m_child = child;
    if (!m_child)
        return;
    layout()->addWidget(m_child);
    // Watching starts once the child is in the layout, and covers its whole existing subtree.
    watch(m_child);
}

bool RemoteFocusContainer::containsFocus() const
{
    // Gives false when no widget has the focus or when it lies outside the container.
    const QWidget *focus = QApplication::focusWidget();
    return focus && (focus == this || isAncestorOf(focus));
}

void RemoteFocusContainer::watch(QWidget *widget)
{
    // A container inside this one answers for its own views.
    if (qobject_cast<RemoteFocusContainer *>(widget))
        return;
    // Removing the filter first makes watching the same widget a second time harmless.
    widget->removeEventFilter(this);
    widget->installEventFilter(this);
    ActivationKeys::markHandled(widget);
    // The walk recurses into child widgets only; non-widget children are skipped.
    for (QObject *object : widget->children()) {
        if (object->isWidgetType())
            watch(static_cast<QWidget *>(object));
    }
}

void RemoteFocusContainer::unwatch(QWidget *widget)
{
    if (qobject_cast<RemoteFocusContainer *>(widget))
        return;
    widget->removeEventFilter(this);
    for (QObject *object : widget->children()) {
        if (object->isWidgetType())
            unwatch(static_cast<QWidget *>(object));
    }
}

bool RemoteFocusContainer::handleKey(QKeyEvent *event)
{
    if (event->type() == QEvent::KeyPress && ActivationKeys::isActivation(event)) {
        event->accept();
        // Auto-repeats are consumed but run nothing, so holding Select activates once.
        if (event->isAutoRepeat())
            return true;
        // The callback may close the dialog or page around this container.
        const ActivateCallback activate = m_onActivate;
        if (activate)
            guarded("RemoteFocusContainer activation", activate);
        return true;
    }
    // Releases and all other keys flip the flag before the callback sees it; a press and its
    // release flip it twice, back to where it was.
    m_flag = !m_flag;
    // Copied into locals for the same reason as the activation callback: the callback may delete
    // this container.
    const FocusCallback focus = m_onFocus;
    const bool flag = m_flag;
    if (focus)
        guarded("RemoteFocusContainer focus", [&] { focus(flag); });
    return false;
}

bool RemoteFocusContainer::event(QEvent *event)
{
    // Key events that a view inside left unhandled travel up to here as well; those were already
    // seen through the view's filter, so only events for the container's own focus count.
    if ((event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease) && hasFocus()) {
        // Tells afterwards whether a callback in handleKey() deleted the container.
        QPointer<RemoteFocusContainer> alive(this);
        if (handleKey(static_cast<QKeyEvent *>(event)))
            return true;
        if (!alive) {
            // Deleted by its callback: stop the event here, nothing may touch it any more.
            event->accept();
            return true;
        }
    }
    return QWidget::event(event);
}

bool RemoteFocusContainer::eventFilter(QObject *watched, QEvent *event)
{
    switch (event->type()) {
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
        // Only the focused widget counts, so a key that travels up through watched parents is
        // handled once.
        if (watched->isWidgetType() && watched == QApplication::focusWidget()) {
            // Tracking the focused widget covers the container too, since deleting the container
            // deletes its descendants.
            QPointer<QObject> alive(watched);
            if (handleKey(static_cast<QKeyEvent *>(event)))
                return true;
            if (!alive) {
                event->accept();
                return true;
            }
        }
        break;
    // Widgets added later under a watched one are watched once polished, which covers views built
    // after setChild().
    case QEvent::ChildPolished: {
        auto *child = static_cast<QChildEvent *>(event)->child();
        if (child && child->isWidgetType())
            watch(static_cast<QWidget *>(child));
        break;
    }
    default:
        break;
    }
    return QWidget::eventFilter(watched, event);
}
