// The live TV dashboard's keys and focus: rows taking the focus, the list's and the strips'
// scrolling, the arrows that no row takes, and the pages its tiles and rows open.

#include "screens/live_tv/new_live_tv_dashboard.h"

#include "model/live_tv_model.h"
#include "provider/app_provider.h"
#include "provider/live_tv_provider.h"
#include "routes/navigator.h"
#include "screens/catalogue/pushed_header.h"
#include "screens/home/home_common.h"
#include "screens/home/home_openers.h"
#include "screens/home/home_widgets.h"
#include "screens/live_tv/live_tile.h"
#include "screens/live_tv/player_selection.h"
#include "utils/log.h"
#include "utils/widgets/pull_to_refresh.h"
#include "utils/widgets/remote_focus_container.h"
#include "utils/widgets/scroll_bar_animator.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QScrollArea>
#include <QScrollBar>

namespace {

void console(const QString &line)
{
    qCInfo(lcTavlion).noquote() << line;
}

bool isArrow(const QKeyEvent *event)
{
    const int k = event->key();
    return k == Qt::Key_Up || k == Qt::Key_Down || k == Qt::Key_Left || k == Qt::Key_Right;
}

} // namespace

void NewLiveTvDashboard::rowFocusChanged(int row)
{
    if (!m_app.tapEnter()) {
        // Only the id: the entries carry encrypted addresses and clear keys.
        const LiveGroup *g = group(row);
        if (g && !g->data.isEmpty())
            console(QStringLiteral("#oxoo ") + HomeCommon::idText(g->data.constFirst().id));
    }
    m_controller->rowFocusChanged(row);
}

void NewLiveTvDashboard::tryAutofocus()
{
    if (m_autofocusDone || !isVisible() || !row(0) || !row(0)->isVisible())
        return;
    m_autofocusDone = true;
    // Only when nothing else holds the focus: the page itself while it was empty, or the back
    // button it opened on, before any key reached it.
    QWidget *focus = window()->focusWidget();
    const bool opening = m_header && focus && m_header->isAncestorOf(focus) && !m_header->wasKeyed();
    if (!focus || focus == this || !focus->isVisible() || opening)
        row(0)->setFocus(Qt::OtherFocusReason);
}

void NewLiveTvDashboard::focusRow(int index)
{
    HomeSection *r = row(index);
    if (!r || !m_rows.at(index).block->isVisible()) {
        if (index >= 0 && index >= rowCount())
            return; // a hand-over that finds no row moves no focus
        m_pendingFocus = index;
        return;
    }
    r->setFocus(Qt::OtherFocusReason);
    if (!m_scroller->isRunning())
        m_scroll->ensureWidgetVisible(m_rows.at(index).block, 0, 0);
}

int NewLiveTvDashboard::scrollOffset() const
{
    // Where the list is heading: keys pressed during a move continue from its end.
    return m_scroller->target();
}

int NewLiveTvDashboard::scrollTarget() const
{
    return scrollOffset();
}

int NewLiveTvDashboard::maximumScrollOffset() const
{
    return m_scroll->verticalScrollBar()->maximum();
}

void NewLiveTvDashboard::animateScroll(int offset)
{
    m_scroller->scrollTo(offset, isVisible());
}

void NewLiveTvDashboard::showRefresh()
{
    m_pull->show();
}

void NewLiveTvDashboard::openTitle(int rowIndex, int column)
{
    const LiveGroup *g = group(rowIndex);
    if (!g || column < 0 || column >= g->data.size())
        return;
    const LiveTvModel entry = g->data.at(column);
    console(QStringLiteral("movieInofOK ") + HomeCommon::idText(entry.id));
    // The channel page starts without the channel shown last.
    m_live.clearLiveTvDetail();
    if (Navigator *navigator = Navigator::of(this))
        navigator->push(new PlayerSelection(m_stores, entry));
}

void NewLiveTvDashboard::centreStrip(int rowIndex, int column)
{
    if (HomeSection *r = row(rowIndex))
        r->animateTo(centreOffset(m_w, column, r->maximumOffset()), kScrollMs, QEasingCurve::InOutCubic);
}

void NewLiveTvDashboard::rewindStrip(int rowIndex)
{
    if (HomeSection *r = row(rowIndex))
        r->animateTo(0, kScrollMs, QEasingCurve::InCubic);
}

void NewLiveTvDashboard::openRow(int rowIndex)
{
    openGroup(rowIndex);
}

void NewLiveTvDashboard::openGroup(int rowIndex)
{
    const LiveGroup *g = group(rowIndex);
    if (!g)
        return;
    QWidget *page = HomeOpeners::liveTvByGroup(m_stores, g->title, g->type.value_or(QString()));
    if (Navigator *navigator = Navigator::of(this))
        navigator->push(page);
    else
        delete page;
}

void NewLiveTvDashboard::closePage()
{
    if (Navigator *navigator = Navigator::of(this))
        navigator->back();
}

int NewLiveTvDashboard::rowIndexOf(const QObject *object) const
{
    const auto *widget = qobject_cast<const QWidget *>(object);
    for (int i = 0; i < m_rows.size(); ++i) {
        const QWidget *section = m_rows.at(i).section;
        if (widget && (section == widget || section->isAncestorOf(widget)))
            return i;
    }
    return -1;
}

bool NewLiveTvDashboard::moveFocus(QKeyEvent *event)
{
    const bool up = event->key() == Qt::Key_Up;
    const bool down = event->key() == Qt::Key_Down;
    if ((!up && !down) || (event->modifiers() & ~Qt::KeypadModifier))
        return false;
    QWidget *focus = window()->focusWidget();
    RemoteFocusContainer *back = m_header ? m_header->backButton() : nullptr;
    const int count = rowCount();
    const int at = rowIndexOf(focus);
    if (at >= 0) {
        if (up && at > 0)
            focusRow(at - 1);
        else if (up && back)
            back->setFocus(Qt::OtherFocusReason);
        else if (down && at + 1 < count)
            focusRow(at + 1);
        return true;
    }
    if (back && focus && (focus == back || back->isAncestorOf(focus))) {
        if (down && count > 0)
            focusRow(0);
        return true;
    }
    if (focus == this) {
        if (down && count > 0)
            focusRow(0);
        else if (up && back)
            back->setFocus(Qt::OtherFocusReason);
        return true;
    }
    return false;
}

bool NewLiveTvDashboard::eventFilter(QObject *watched, QEvent *event)
{
    if (m_going)
        return false;
    if (watched == m_scroll && event->type() == QEvent::KeyPress) {
        auto *key = static_cast<QKeyEvent *>(event);
        if (isArrow(key)) {
            moveFocus(key);
            return true; // the list never scrolls by arrow keys; the rows and follow-scroll do
        }
    }
    if (auto *label = qobject_cast<QLabel *>(watched); label && label->objectName() == QLatin1String("seeMorePill")) {
        int index = -1;
        for (int i = 0; i < m_rows.size(); ++i) {
            if (m_rows.at(i).pill == label)
                index = i;
        }
        if (index >= 0 && index < rowCount()) {
            if (event->type() == QEvent::Enter)
                m_controller->pointerSelected(index, pillKey(rowTitle(index)));
            else if (event->type() == QEvent::MouseButtonRelease
                     && static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton
                     && label->rect().contains(static_cast<QMouseEvent *>(event)->position().toPoint()))
                openGroup(index);
        }
    }
    return QWidget::eventFilter(watched, event);
}

void NewLiveTvDashboard::keyPressEvent(QKeyEvent *event)
{
    if (moveFocus(event) || (isArrow(event) && hasFocus())) {
        event->accept();
        return;
    }
    QWidget::keyPressEvent(event);
}
