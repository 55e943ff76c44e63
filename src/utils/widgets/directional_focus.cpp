#include "utils/widgets/directional_focus.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractScrollArea>
#include <QApplication>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPointer>
#include <QScrollArea>
#include <QTimer>

#include <cmath>
#include <limits>
#include <memory>
#include <utility>

namespace DirectionalFocus {

namespace {

struct Axis
{
    int nearEdge;    // the candidate's edge that faces the focused widget
    int farEdge;     // the focused widget's edge that faces the candidate
    int crossStart;
    int crossEnd;
};

bool horizontal(Direction d)
{
    return d == Direction::Left || d == Direction::Right;
}

// Distance along the direction from the focused widget's far edge to the candidate's near edge,
// negative when they overlap on that axis.
int primaryGap(const QRect &from, const QRect &c, Direction d)
{
    switch (d) {
    case Direction::Right: return c.x() - (from.x() + from.width());
    case Direction::Left: return from.x() - (c.x() + c.width());
    case Direction::Down: return c.y() - (from.y() + from.height());
    case Direction::Up: return from.y() - (c.y() + c.height());
    }
    return 0;
}

// True when the candidate lies in the direction: its centre is beyond the focused widget's centre
// and its near edge is beyond the focused widget's far edge, give or take a quarter of the smaller
// of the two (neighbours that overlap a little, as scaled cards do, still count).
bool lies(const QRect &from, const QRect &c, Direction d)
{
    const QPointF fc = QRectF(from).center();
    const QPointF cc = QRectF(c).center();
    bool beyondCentre = false;
    switch (d) {
    case Direction::Right: beyondCentre = cc.x() > fc.x(); break;
    case Direction::Left: beyondCentre = cc.x() < fc.x(); break;
    case Direction::Down: beyondCentre = cc.y() > fc.y(); break;
    case Direction::Up: beyondCentre = cc.y() < fc.y(); break;
    }
    const int extent = horizontal(d) ? qMin(from.width(), c.width()) : qMin(from.height(), c.height());
    return beyondCentre && primaryGap(from, c, d) >= -qMax(2, extent / 4);
}

int crossOverlap(const QRect &from, const QRect &c, Direction d)
{
    if (horizontal(d))
        return qMin(from.y() + from.height(), c.y() + c.height()) - qMax(from.y(), c.y());
    return qMin(from.x() + from.width(), c.x() + c.width()) - qMax(from.x(), c.x());
}

qreal crossCentreDistance(const QRect &from, const QRect &c, Direction d)
{
    const QPointF fc = QRectF(from).center();
    const QPointF cc = QRectF(c).center();
    return horizontal(d) ? std::abs(cc.y() - fc.y()) : std::abs(cc.x() - fc.x());
}

QRect rectIn(QWidget *scope, QWidget *widget)
{
    return QRect(widget->mapTo(scope, QPoint(0, 0)), widget->size());
}

bool canTakeFocus(QWidget *scope, QWidget *widget)
{
    return !widget->isWindow() && widget->isEnabled() && widget->isVisibleTo(scope)
        && (widget->focusPolicy() & Qt::TabFocus) && !widget->focusProxy() && !widget->size().isEmpty();
}

// While a Tab key is being delivered (the focus it moves arrives within its delivery). Qt moves
// the focus the same ways when a window without a focus widget is shown or activated, or the
// widget holding the focus is hidden: that focus goes where Qt puts it.
bool tabKeyInDelivery = false;

// Moves arrow keys past the widgets that would take them for something else inside a scope,
// and turns the keys that reach a scope into focus moves. One filter for the whole application.
class ArrowKeyRouter : public QObject
{
public:
    static void ensureInstalled()
    {
        static QPointer<ArrowKeyRouter> router;
        if (!router && qApp) {
            router = new ArrowKeyRouter(qApp);
            qApp->installEventFilter(router);
        }
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::FocusIn && watched->isWidgetType())
            return passTabFocusOn(static_cast<QWidget *>(watched), static_cast<QFocusEvent *>(event));
        if (event->type() != QEvent::KeyPress || !watched->isWidgetType())
            return false;
        auto *key = static_cast<QKeyEvent *>(event);
        if (key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab)
            noteTabKey();
        Direction direction;
        if (!directionOf(key, &direction))
            return false;
        auto *receiver = static_cast<QWidget *>(watched);
        QWidget *focus = QApplication::focusWidget();
        if (!focus || (receiver != focus && !receiver->isAncestorOf(focus)))
            return false;
        // Every scope from the focus outward gets its turn as the key travels up: an inner scope
        // (a page, a panel) that has nothing in that direction lets the key pass to the scope
        // around it (the dashboard), so the arrow toward the side menu reaches the menu.
        if (isScope(receiver)) {
            if (!move(receiver, focus, direction))
                return false;
            key->accept();
            return true;
        }
        QWidget *scope = scopeOf(receiver);
        if (!scope || !passesArrowsOn(receiver, receiver == focus, direction))
            return false;
        // Deliver the key as if the receiver had left it unhandled.
        QWidget *parent = receiver->parentWidget();
        if (!parent)
            return false;
        std::unique_ptr<QEvent> copy(key->clone());
        QCoreApplication::sendEvent(parent, copy.get());
        // The copy has travelled all the way up already; the original must not travel again.
        key->accept();
        return true;
    }

private:
    using QObject::QObject;

    void noteTabKey()
    {
        if (std::exchange(tabKeyInDelivery, true))
            return;
        QTimer::singleShot(0, this, [] { tabKeyInDelivery = false; });
    }

    // Tab or Shift+Tab that lands on a widget marked with passOnTab moves on to the next widget
    // of the chain that takes Tab focus, as Qt's own traversal picks them.
    static bool passTabFocusOn(QWidget *widget, const QFocusEvent *event)
    {
        const Qt::FocusReason reason = event->reason();
        if (!tabKeyInDelivery || (reason != Qt::TabFocusReason && reason != Qt::BacktabFocusReason)
            || !widget->property(kPassesTabProperty).toBool() || QApplication::focusWidget() != widget)
            return false;
        QWidget *next = nextTabStop(widget, reason == Qt::TabFocusReason);
        if (!next)
            return false;
        next->setFocus(reason);
        return true;
    }

    static bool passesArrowsOn(QWidget *receiver, bool isFocus, Direction direction)
    {
        if (receiver->property(kHandlesArrowsProperty).toBool())
            return false;
        // A text field keeps Left and Right while its cursor can move; at its edge the arrow
        // leaves it (Left from an empty search field reaches the side menu).
        if (auto *edit = qobject_cast<QLineEdit *>(receiver)) {
            if (!isFocus || edit->hasSelectedText())
                return false;
            if (direction == Direction::Left)
                return edit->cursorPosition() == 0;
            if (direction == Direction::Right)
                return edit->cursorPosition() == edit->text().size();
            return false;
        }
        if (auto *button = qobject_cast<QAbstractButton *>(receiver))
            return !button->autoExclusive() && !button->group();
        // A scroll area around the focused control would scroll instead; an item view or a scroll
        // area that holds the focus itself keeps its keys.
        if (!isFocus && qobject_cast<QAbstractScrollArea *>(receiver) && !qobject_cast<QAbstractItemView *>(receiver))
            return true;
        return false;
    }
};

} // namespace

void install(QWidget *scope)
{
    if (!scope)
        return;
    scope->setProperty(kScopeProperty, true);
    ArrowKeyRouter::ensureInstalled();
}

bool tabKeyMovesFocus()
{
    return tabKeyInDelivery;
}

QWidget *nextTabStop(QWidget *from, bool forward, const QWidget *within)
{
    for (QWidget *w = from;;) {
        w = forward ? w->nextInFocusChain() : w->previousInFocusChain();
        if (!w || w == from)
            return nullptr;
        if (w->window() == from->window() && (!within || within->isAncestorOf(w)) && w->isEnabled()
            && w->isVisible() && (w->focusPolicy() & Qt::TabFocus) && !w->focusProxy()
            && !w->property(kPassesTabProperty).toBool()
            && (!qobject_cast<QAbstractScrollArea *>(w) || qobject_cast<QAbstractItemView *>(w)))
            return w;
    }
}

void passOnTab(QWidget *widget)
{
    if (!widget)
        return;
    widget->setProperty(kPassesTabProperty, true);
    ArrowKeyRouter::ensureInstalled();
}

void uninstall(QWidget *scope)
{
    if (scope)
        scope->setProperty(kScopeProperty, QVariant());
}

bool isScope(const QWidget *widget)
{
    return widget && widget->property(kScopeProperty).toBool();
}

QWidget *scopeOf(const QWidget *widget)
{
    for (QWidget *w = const_cast<QWidget *>(widget); w; w = w->isWindow() ? nullptr : w->parentWidget()) {
        if (isScope(w))
            return w;
    }
    return nullptr;
}

bool directionOf(const QKeyEvent *event, Direction *direction)
{
    if (!event || (event->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier)
        return false;
    switch (event->key()) {
    case Qt::Key_Left: *direction = Direction::Left; return true;
    case Qt::Key_Right: *direction = Direction::Right; return true;
    case Qt::Key_Up: *direction = Direction::Up; return true;
    case Qt::Key_Down: *direction = Direction::Down; return true;
    default: return false;
    }
}

int pickInDirection(const QRect &from, const QList<QRect> &candidates, Direction direction)
{
    // First choice: the widgets that overlap the focused one across the direction (the same
    // column when moving up or down, the same row when moving left or right). Among them, those
    // in the nearest band along the direction, then the one whose centre lines up best.
    int nearestGap = std::numeric_limits<int>::max();
    for (const QRect &c : candidates) {
        if (lies(from, c, direction) && crossOverlap(from, c, direction) > 0)
            nearestGap = qMin(nearestGap, qMax(0, primaryGap(from, c, direction)));
    }
    if (nearestGap != std::numeric_limits<int>::max()) {
        // Rows of slightly different heights still count as one band.
        const int extent = horizontal(direction) ? from.width() : from.height();
        const int band = nearestGap + qMax(2, extent / 2);
        int best = -1;
        qreal bestCross = 0;
        int bestOverlap = 0;
        for (int i = 0; i < candidates.size(); ++i) {
            const QRect &c = candidates[i];
            const int overlap = crossOverlap(from, c, direction);
            if (!lies(from, c, direction) || overlap <= 0 || qMax(0, primaryGap(from, c, direction)) > band)
                continue;
            const qreal cross = crossCentreDistance(from, c, direction);
            if (best < 0 || cross < bestCross - 0.5 || (std::abs(cross - bestCross) <= 0.5 && overlap > bestOverlap)) {
                best = i;
                bestCross = cross;
                bestOverlap = overlap;
            }
        }
        return best;
    }
    // Nothing in line: the candidate whose nearest edge is closest, a step to the side counting
    // double, so the move stays as straight as it can.
    int best = -1;
    qreal bestDistance = 0;
    qreal bestCentre = 0;
    const QPointF fc = QRectF(from).center();
    for (int i = 0; i < candidates.size(); ++i) {
        const QRect &c = candidates[i];
        if (!lies(from, c, direction))
            continue;
        const qreal along = qMax(0, primaryGap(from, c, direction));
        const qreal aside = qMax(0, -crossOverlap(from, c, direction));
        const qreal distance = std::hypot(along, 2 * aside);
        const QPointF delta = QRectF(c).center() - fc;
        const qreal centre = std::hypot(delta.x(), delta.y());
        if (best < 0 || distance < bestDistance - 0.5 || (std::abs(distance - bestDistance) <= 0.5 && centre < bestCentre)) {
            best = i;
            bestDistance = distance;
            bestCentre = centre;
        }
    }
    return best;
}

QWidget *nextInDirection(QWidget *scope, QWidget *from, Direction direction)
{
    if (!scope || !from || (from != scope && !scope->isAncestorOf(from)))
        return nullptr;
    const QRect fromRect = rectIn(scope, from);
    QList<QWidget *> widgets;
    QList<QRect> rects;
    const QList<QWidget *> all = scope->findChildren<QWidget *>();
    for (QWidget *w : all) {
        if (w == from || from->isAncestorOf(w) || w->isAncestorOf(from) || !canTakeFocus(scope, w))
            continue;
        widgets.append(w);
        rects.append(rectIn(scope, w));
    }
    const int index = pickInDirection(fromRect, rects, direction);
    return index >= 0 ? widgets[index] : nullptr;
}

bool move(QWidget *scope, QWidget *from, Direction direction)
{
    QWidget *target = nextInDirection(scope, from, direction);
    if (!target)
        return false;
    // Styles draw the focus frame only after focus moves made with the keyboard.
    target->window()->setAttribute(Qt::WA_KeyboardFocusChange);
    target->setFocus(Qt::OtherFocusReason);
    for (QWidget *w = target->parentWidget(); w; w = w->parentWidget()) {
        if (auto *area = qobject_cast<QScrollArea *>(w))
            area->ensureWidgetVisible(target, 24, 24);
        if (w == scope)
            break;
    }
    return true;
}

} // namespace DirectionalFocus
