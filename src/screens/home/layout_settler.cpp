#include "screens/home/layout_settler.h"

#include <QCoreApplication>
#include <QEvent>
#include <QLayout>
#include <QList>
#include <QPointer>
#include <QWidget>

#include <algorithm>
#include <utility>

namespace {

class Settler : public QObject
{
public:
    void add(QWidget *widget)
    {
        if (!m_pending.contains(widget))
            m_pending.append(widget);
        post();
    }

    void defer(QObject *owner, int role, std::function<void()> apply)
    {
        const auto known = std::find_if(m_deferred.begin(), m_deferred.end(), [owner, role](const Deferred &d) {
            return d.owner == owner && d.role == role;
        });
        if (known != m_deferred.end())
            known->apply = std::move(apply);
        else
            m_deferred.append({owner, role, std::move(apply)});
        post();
        // The frame that shows the change is painted in the same turn as the pass. Asked for by
        // the pass itself, it would come a turn later, and whatever moved in between (the next
        // animation tick, a key) would find the page waiting to be painted and paint it all.
        QWidget *widget = qobject_cast<QWidget *>(owner);
        if (!widget && owner)
            widget = qobject_cast<QWidget *>(owner->parent());
        if (widget && widget->isVisible()) {
            QWidget *window = widget->window();
            if (!m_windows.contains(window)) {
                m_windows.append(window);
                QCoreApplication::postEvent(window, new QEvent(QEvent::UpdateRequest), Qt::LowEventPriority);
            }
        }
    }

    void cancel(QObject *owner, int role)
    {
        m_deferred.removeIf([owner, role](const Deferred &d) { return d.owner == owner && d.role == role; });
    }

protected:
    bool event(QEvent *event) override
    {
        if (event->type() != QEvent::LayoutRequest)
            return QObject::event(event);
        m_posted = false;
        m_windows.clear();
        // What the deferred changes note is settled in this same pass.
        m_settling = true;
        const QList<Deferred> deferred = std::exchange(m_deferred, {});
        for (const Deferred &d : deferred) {
            if (d.owner)
                d.apply();
        }
        settle();
        m_settling = false;
        if (!m_pending.isEmpty() || !m_deferred.isEmpty())
            post();
        return true;
    }

private:
    struct Deferred
    {
        QPointer<QObject> owner;
        int role = 0;
        std::function<void()> apply;
    };

    void post()
    {
        if (m_posted || m_settling)
            return;
        m_posted = true;
        QCoreApplication::postEvent(this, new QEvent(QEvent::LayoutRequest));
    }

    void settle()
    {
        const QList<QPointer<QWidget>> pending = std::exchange(m_pending, {});
        // Every widget whose layout holds a changed child, with its depth.
        QList<QPair<int, QPointer<QWidget>>> parents;
        for (const QPointer<QWidget> &widget : pending) {
            if (!widget)
                continue;
            // Bottom up: each level's size hint takes the new size in (a layout asks its
            // children's hints when it runs). A parent without a layout (a scroll area's
            // viewport) sizes its child itself: the chain ends there.
            for (QWidget *w = widget; w->parentWidget() && w->parentWidget()->layout(); w = w->parentWidget()) {
                w->updateGeometry();
                QWidget *parent = w->parentWidget();
                int depth = 0;
                for (QWidget *up = parent; up; up = up->parentWidget())
                    ++depth;
                const auto known = std::find_if(parents.cbegin(), parents.cend(),
                                                [parent](const auto &p) { return p.second == parent; });
                if (known == parents.cend())
                    parents.append({depth, parent});
            }
        }
        // Top down: a parent gives its children their new geometry first, so no layout runs
        // with the old size of the widget that holds it.
        std::stable_sort(parents.begin(), parents.end(), [](const auto &a, const auto &b) { return a.first < b.first; });
        for (const auto &p : std::as_const(parents)) {
            if (p.second && p.second->layout())
                p.second->layout()->activate();
        }
    }

    QList<QPointer<QWidget>> m_pending;
    QList<Deferred> m_deferred;
    QList<QPointer<QWidget>> m_windows; // asked to paint after this pass
    bool m_posted = false;
    bool m_settling = false;
};

Settler *settler()
{
    static Settler *instance = new Settler;
    return instance;
}

} // namespace

void LayoutSettler::settleAbove(QWidget *widget)
{
    settler()->add(widget);
}

void LayoutSettler::defer(QObject *owner, int role, std::function<void()> apply)
{
    settler()->defer(owner, role, std::move(apply));
}

void LayoutSettler::cancel(QObject *owner, int role)
{
    settler()->cancel(owner, role);
}
