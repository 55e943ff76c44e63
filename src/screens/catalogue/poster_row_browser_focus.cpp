// The poster-row browser's focus and movement: which row or stop an arrow key reaches, keeping
// the focused row and card in view, and the strips' centring and rewinding.

#include "screens/catalogue/poster_row_browser.h"
#include "screens/catalogue/poster_row_browser_p.h"

#include "screens/catalogue/pushed_header.h"
#include "screens/catalogue/row_strip.h"
#include "screens/home/home_widgets.h"
#include "utils/widgets/remote_focus_container.h"
#include "utils/widgets/scroll_bar_animator.h"

#include <QApplication>
#include <QKeyEvent>
#include <QScrollArea>
#include <QScrollBar>
#include <QtMath>

using posterrows::isArrow;
using posterrows::kRowMs;
using posterrows::kScrollMs;

void PosterRowBrowser::keepCardInView(int rowIndex, int column)
{
    HomeSection *r = row(rowIndex);
    RowStrip *s = rowStrip(rowIndex);
    if (!r || !s || column < 0)
        return;
    const QRectF box = s->cardBox(column);
    const int shown = r->width();
    const int at = r->targetOffset();
    int to = at;
    if (box.left() < at)
        to = qFloor(box.left());
    else if (box.right() > at + shown)
        to = qCeil(box.right()) - shown;
    if (to != at)
        r->animateTo(qBound(0, to, r->maximumOffset()), kRowMs, QEasingCurve::InOutCubic);
}

void PosterRowBrowser::tryAutofocus(bool shown)
{
    if (m_autofocusDone || !m_controller->options().rowZeroAutofocus || !isVisible() || !row(0))
        return;
    m_autofocusDone = true;
    // Only when nothing else holds the focus: the page itself held it while it was empty, or
    // the header had it as the page opened and no key has gone there since.
    QWidget *focus = QApplication::focusWidget();
    const bool opening = m_header && focus && m_header->isAncestorOf(focus) && (shown || !m_header->wasKeyed());
    if (!focus || focus == this || !focus->isVisible() || opening)
        row(0)->setFocus(Qt::OtherFocusReason);
}

void PosterRowBrowser::focusRow(int index)
{
    if (index < 0)
        return;
    HomeSection *r = ensureRow(index);
    if (!r) {
        m_pendingFocus = index; // taken as soon as that row is built
        return;
    }
    layoutRows();
    r->setFocus(Qt::OtherFocusReason);
    // The row-change handler may have started the follow-scroll (which keeps this row in view);
    // otherwise the row is brought into view here.
    if (!m_scroller->isRunning()) {
        const int now = m_scroll->verticalScrollBar()->value();
        const int shown = keepRowInView(now);
        if (shown != now)
            animateScroll(shown);
    }
}

int PosterRowBrowser::keepRowInView(int offset) const
{
    // The focused row stays whole on screen, whatever the follow-scroll's steps would do: rows
    // are taller than its 120 pixels.
    const int at = rowIndexOf(QApplication::focusWidget());
    HomeSection *r = row(at);
    if (!r)
        return offset;
    const int viewport = m_scroll->viewport()->height();
    const int top = r->y();
    const int bottom = r->y() + rowTargetHeight(at);
    int to = offset;
    if (bottom - to > viewport)
        to = bottom - viewport;
    if (top < to)
        to = top;
    return qBound(0, to, qMax(0, m_content->height() - viewport));
}

int PosterRowBrowser::scrollOffset() const
{
    // Where the list is heading: keys pressed during a move continue from its end.
    return m_scroller->target();
}

int PosterRowBrowser::maximumScrollOffset() const
{
    return m_scroll->verticalScrollBar()->maximum();
}

void PosterRowBrowser::animateScroll(int offset)
{
    m_scroller->scrollTo(keepRowInView(offset), isVisible());
}

void PosterRowBrowser::centreStrip(int rowIndex, int column)
{
    HomeSection *r = row(rowIndex);
    if (!r)
        return;
    // The nominal card width w / 5 puts the card about the middle of the strip.
    const qreal t = m_w / 5;
    const int to = qRound(column * t - m_w / 2 + t / 2);
    r->animateTo(qBound(0, to, r->maximumOffset()), kScrollMs, QEasingCurve::InOutCubic);
}

void PosterRowBrowser::rewindStrip(int rowIndex)
{
    if (HomeSection *r = row(rowIndex))
        r->animateTo(0, kScrollMs, QEasingCurve::InCubic);
}

int PosterRowBrowser::rowIndexOf(const QObject *object) const
{
    for (int i = 0; i < m_rows.size(); ++i) {
        if (m_rows.at(i) && (m_rows.at(i) == object || m_rows.at(i)->isAncestorOf(qobject_cast<const QWidget *>(object))))
            return i;
    }
    return -1;
}

bool PosterRowBrowser::moveFocus(QKeyEvent *event)
{
    const bool up = event->key() == Qt::Key_Up;
    const bool down = event->key() == Qt::Key_Down;
    if ((!up && !down) || (event->modifiers() & ~Qt::KeypadModifier))
        return false;
    QWidget *focus = QApplication::focusWidget();
    RemoteFocusContainer *back = m_header ? m_header->backButton() : nullptr;
    RemoteFocusContainer *stop = m_header ? m_header->topFocusStop() : nullptr;
    const int count = rowCount();
    const int at = rowIndexOf(focus);
    QWidget *lowestStop = nullptr;
    for (const QPointer<QWidget> &s : std::as_const(m_stopsAbove)) {
        if (s)
            lowestStop = s;
    }
    if (at >= 0) {
        if (up && at > 0)
            focusRow(at - 1);
        else if (up && lowestStop)
            lowestStop->setFocus(Qt::OtherFocusReason);
        else if (up && back)
            back->setFocus(Qt::OtherFocusReason);
        else if (down && at + 1 < count)
            focusRow(at + 1);
        return true;
    }
    if (back && focus && (focus == back || back->isAncestorOf(focus))) {
        // The back button is the top control: Up stays on it. The stop above draws nothing, so
        // a focus moved there would show no control focused.
        if (down && count > 0)
            focusRow(0);
        return true;
    }
    if (stop && focus == stop) {
        if (down)
            back->setFocus(Qt::OtherFocusReason);
        return true;
    }
    for (qsizetype i = 0; i < m_stopsAbove.size(); ++i) {
        QWidget *s = m_stopsAbove.at(i);
        if (!s || !focus || (focus != s && !s->isAncestorOf(focus)))
            continue;
        if (up && i > 0 && m_stopsAbove.at(i - 1))
            m_stopsAbove.at(i - 1)->setFocus(Qt::OtherFocusReason);
        else if (down && i + 1 < m_stopsAbove.size() && m_stopsAbove.at(i + 1))
            m_stopsAbove.at(i + 1)->setFocus(Qt::OtherFocusReason);
        else if (down && count > 0)
            focusRow(0);
        return true;
    }
    if (focus == this) {
        if (down && count > 0)
            focusRow(0);
        else if (up && lowestStop)
            lowestStop->setFocus(Qt::OtherFocusReason);
        else if (up && back)
            back->setFocus(Qt::OtherFocusReason);
        return true;
    }
    return false;
}

void PosterRowBrowser::keyPressEvent(QKeyEvent *event)
{
    if (moveFocus(event) || (isArrow(event) && hasFocus())) {
        event->accept();
        return;
    }
    QWidget::keyPressEvent(event);
}
