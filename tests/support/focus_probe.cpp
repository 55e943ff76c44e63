/*
 * Reads what a keyboard user would see of the focus from the widgets' own FocusLook answers
 * instead of from pixels. drawnFocused gathers the visible widgets under a top widget that report
 * themselves as drawn focused, and inView measures how much of one widget's highlighted rectangle
 * survives clipping by its ancestors and the window. exactlyOneInView combines both with the
 * application's focus widget into a pass or a written reason, and describe turns widgets into
 * "Class/objectName" lists for those reasons.
 */
#include "focus_probe.h"

#include "utils/widgets/focus_look.h"

#include <QApplication>
#include <QStringList>
#include <QWidget>

namespace FocusProbe {

QList<QWidget *> drawnFocused(QWidget *top)
{
    QList<QWidget *> found;
    if (!top || !top->isVisible())
        return found;
    // findChildren searches recursively but leaves out the object itself, so the top widget is
    // added first to be checked too.
    QList<QWidget *> all{top};
    all += top->findChildren<QWidget *>();
    for (QWidget *w : std::as_const(all)) {
        // A widget that hands its focus to a proxy (a scroll area's viewport) draws nothing.
        if (w->isVisible() && !w->focusProxy() && FocusLook::isDrawnFocused(w))
            found.append(w);
    }
    return found;
}

bool inView(const QWidget *widget)
{
    if (!widget || !widget->isVisible())
        return false;
    const QWidget *window = widget->window();
    const QRect part = FocusLook::lookRect(widget);
    // The highlighted part is moved into window coordinates by mapping its top-left corner and
    // keeping its size.
    const QRect target(widget->mapTo(window, part.topLeft()), part.size());
    QRect visible = target;
    // Each ancestor clips the rectangle to its own area in window coordinates, so a part scrolled
    // outside any parent's bounds shrinks here.
    for (const QWidget *w = widget->parentWidget(); w; w = w->parentWidget()) {
        visible &= QRect(w->mapTo(window, QPoint(0, 0)), w->size());
        if (w == window)
            break;
    }
    visible &= window->rect();
    const qint64 whole = qint64(target.width()) * target.height();
    const qint64 seen = visible.isEmpty() ? 0 : qint64(visible.width()) * visible.height();
    // The three-quarters test uses integers: a 40x20 part (800) with 30x20 seen (600) passes
    // because 2400 >= 2400, while 29x20 seen (580) fails. A part with no area counts as out of
    // view.
    return whole > 0 && seen * 4 >= whole * 3;
}

QString describe(const QList<QWidget *> &widgets)
{
    QStringList names;
    for (const QWidget *w : widgets)
        names << QString::fromLatin1(w->metaObject()->className()) + QLatin1Char('/') + w->objectName();
    return QLatin1Char('[') + names.join(QStringLiteral(", ")) + QLatin1Char(']');
}

bool exactlyOneInView(QWidget *top, QString *why)
{
    auto fail = [why](const QString &reason) {
        if (why)
            *why = reason;
        return false;
    };
    const QList<QWidget *> drawn = drawnFocused(top);
    QWidget *focus = QApplication::focusWidget();
    // Where the focus is gets appended to every failure message, so a reason can be read without a
    // debugger.
    const QString where = QStringLiteral(" (focus on %1)").arg(focus ? describe({focus}) : QStringLiteral("nothing"));
    if (drawn.size() != 1)
        return fail(QStringLiteral("%1 drawn focused: %2").arg(drawn.size()).arg(describe(drawn)) + where);
    QWidget *one = drawn.first();
    // The drawn widget passes when it is the focus widget, contains it, or lies inside it; any
    // other pairing fails.
    if (!focus || (one != focus && !one->isAncestorOf(focus) && !focus->isAncestorOf(one)))
        return fail(QStringLiteral("drawn focused %1 is not where the focus is").arg(describe(drawn)) + where);
    if (!inView(one)) {
        const QRect part = FocusLook::lookRect(one);
        // The position is reported in window coordinates, so it can be compared directly with the
        // window size printed next to it.
        const QPoint at = one->mapTo(one->window(), part.topLeft());
        return fail(QStringLiteral("%1 is drawn focused but out of view (at %2,%3 %4x%5 in a %6x%7 window)")
                        .arg(describe(drawn))
                        .arg(at.x()).arg(at.y()).arg(part.width()).arg(part.height())
                        .arg(one->window()->width()).arg(one->window()->height())
                    + where);
    }
    // On success any earlier reason is cleared, so the caller cannot read a stale one.
    if (why)
        why->clear();
    return true;
}

} // namespace FocusProbe
