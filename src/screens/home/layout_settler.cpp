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
        if (!m_posted) {
            m_posted = true;
            QCoreApplication::postEvent(this, new QEvent(QEvent::LayoutRequest));
        }
    }

protected:
    bool event(QEvent *event) override
    {
        if (event->type() != QEvent::LayoutRequest)
            return QObject::event(event);
        m_posted = false;
        settle();
        return true;
    }

private:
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
    bool m_posted = false;
};

} // namespace

void LayoutSettler::settleAbove(QWidget *widget)
{
    static Settler *settler = new Settler;
    settler->add(widget);
}
