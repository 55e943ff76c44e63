#include "utils/scroll_behavior.h"

#include <QAbstractItemView>
#include <QAbstractScrollArea>
#include <QScroller>
#include <QScrollerProperties>

void MyCustomScrollBehavior::apply(QAbstractScrollArea *area)
{
    if (!area)
        return;
    QWidget *viewport = area->viewport();
    QScroller::grabGesture(viewport, QScroller::LeftMouseButtonGesture);

    // A desktop list stops at its ends instead of springing back.
    QScrollerProperties props = QScroller::scroller(viewport)->scrollerProperties();
    props.setScrollMetric(QScrollerProperties::HorizontalOvershootPolicy,
                          QVariant::fromValue(QScrollerProperties::OvershootAlwaysOff));
    props.setScrollMetric(QScrollerProperties::VerticalOvershootPolicy,
                          QVariant::fromValue(QScrollerProperties::OvershootAlwaysOff));
    // A short press still reaches the item under the pointer (a click is a click).
    props.setScrollMetric(QScrollerProperties::MousePressEventDelay, 0.0);
    QScroller::scroller(viewport)->setScrollerProperties(props);

    // Item views scroll by item by default, which makes a drag jump row by row.
    if (auto *view = qobject_cast<QAbstractItemView *>(area)) {
        view->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
        view->setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    }
}

bool MyCustomScrollBehavior::isApplied(const QAbstractScrollArea *area)
{
    return area && QScroller::hasScroller(area->viewport());
}
