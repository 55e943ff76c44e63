/*
 * Turns wheel turns and scroller drags at the top of a scroll area into a pull amount, draws that
 * amount as an arc, and runs the refresh callback once the pull reaches its threshold. Wheel
 * events arrive through an event filter on the viewport, and drags through the viewport's
 * QScroller state changes; both feed pull(), which either arms the settle timer or hands over to
 * runRefresh(). runRefresh() waits out the delay through the hold timer or the injected wait
 * function, and isRefreshing() reads those two so a second refresh cannot start meanwhile. reset()
 * ends each path by zeroing the pull and hiding the indicator.
 */
#include "utils/widgets/pull_to_refresh.h"

#include "utils/app_colors.h"

#include <QAbstractScrollArea>
#include <QCursor>
#include <QPainter>
#include <QScrollBar>
#include <QScroller>
#include <QWheelEvent>

namespace {

constexpr int kIndicatorSize = 36;
constexpr qreal kStroke = 2.5;
// A pause in the pull this long lets it go.
constexpr int kSettleMs = 400;

// Reads the owner's state on every paint, so callers need only update() it after the pull changes.
class Indicator : public QWidget
{
public:
    Indicator(QWidget *parent, const PullToRefresh *owner)
        : QWidget(parent)
        , m_owner(owner)
    {
        // Lets clicks and drags on the list's top pass through the indicator lying over it.
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setFixedSize(kIndicatorSize, kIndicatorSize);
        hide();
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const QRectF disc = QRectF(rect()).adjusted(2, 2, -2, -2);
        p.setPen(Qt::NoPen);
        p.setBrush(AppColors::darkerGrey);
        p.drawEllipse(disc);
        p.setPen(QPen(AppColors::accent, kStroke, Qt::SolidLine, Qt::RoundCap));
        p.setBrush(Qt::NoBrush);
        // QPainter angles are in sixteenths of a degree, so a full pull draws 300 degrees; a wheel
        // pull of 180 out of 360 gives 0.5 * 300 * 16 = 2400 units. While a refresh waits, the arc
        // stays full.
        const int span = qRound((m_owner->isRefreshing() ? 1.0 : m_owner->progress()) * 300 * 16);
        // The arc starts at twelve o'clock, and the negative span runs clockwise.
        p.drawArc(disc.adjusted(8, 8, -8, -8), 90 * 16, -span);
    }

private:
    const PullToRefresh *m_owner;
};

} // namespace

PullToRefresh::PullToRefresh(QAbstractScrollArea *area, std::function<void()> onRefresh)
    : QObject(area)
    , m_area(area)
    , m_onRefresh(std::move(onRefresh))
{
    // The indicator is parented to the area and raised when shown; the filter goes on the
    // viewport, where the area's wheel events arrive.
    m_indicator = new Indicator(area, this);
    area->viewport()->installEventFilter(this);
    m_settle.setSingleShot(true);
    m_settle.setInterval(kSettleMs);
    // A pull that pauses short of the threshold is dropped, because each pull() restarts this
    // timer.
    connect(&m_settle, &QTimer::timeout, this, [this] { reset(); });
    m_hold.setSingleShot(true);
    connect(&m_hold, &QTimer::timeout, this, [this] {
        reset();
        if (m_onRefresh)
            m_onRefresh();
    });
    // Drags are followed only when the viewport already has a scroller; without one, only the
    // wheel pulls.
    if (QScroller::hasScroller(area->viewport())) {
        connect(QScroller::scroller(area->viewport()), &QScroller::stateChanged, this,
                [this](QScroller::State state) { onScrollerState(int(state)); });
    }
}

qreal PullToRefresh::progress() const
{
    // The threshold is floored at 1 so that zero cannot divide; for example, 240 pulled of 360
    // gives about 0.67.
    return qBound(0.0, qreal(m_pulled) / qMax(1, m_threshold), 1.0);
}

bool PullToRefresh::indicatorVisible() const
{
    return m_indicator->isVisible();
}

bool PullToRefresh::atTop() const
{
    // An area that is gone counts as not at the top.
    return m_area && m_area->verticalScrollBar()->value() <= m_area->verticalScrollBar()->minimum();
}

void PullToRefresh::pull(int amount, int threshold)
{
    m_threshold = threshold;
    // Negative amounts count as no pull at all.
    m_pulled = qMax(0, amount);
    // Wheel deltas add up: three notches of 120 reach 360 and refresh at once, while two leave the
    // arc at two thirds.
    if (m_pulled >= threshold) {
        runRefresh();
        return;
    }
    // Centred horizontally, 8 pixels below the area's top.
    m_indicator->move((m_area->width() - m_indicator->width()) / 2, 8);
    m_indicator->show();
    m_indicator->raise();
    m_indicator->update();
    m_settle.start();
}

void PullToRefresh::show()
{
    runRefresh();
}

void PullToRefresh::setPullEnabled(bool enabled)
{
    m_pullEnabled = enabled;
    // A refresh that is already waiting keeps its indicator and still runs.
    if (!enabled && !isRefreshing())
        reset();
}

void PullToRefresh::runRefresh()
{
    // A pending hold timer or wait blocks a second start; show() relies on this.
    if (isRefreshing())
        return;
    // Without a delay, the indicator is hidden before the callback runs.
    if (m_delayMs <= 0) {
        reset();
        if (m_onRefresh)
            m_onRefresh();
        return;
    }
    m_settle.stop();
    // Pinning the pull at its threshold makes progress() read 1 while the refresh waits.
    m_pulled = m_threshold;
    if (m_wait) {
        // reset() leaves this set, so only the wait's own callback clears it and ends
        // isRefreshing().
        m_waiting = true;
        // The QPointer lets a callback that arrives after this object is gone return without
        // touching it.
        m_wait(m_delayMs, [self = QPointer<PullToRefresh>(this)] {
            if (!self || !self->m_waiting)
                return;
            self->m_waiting = false;
            self->reset();
            if (self->m_onRefresh)
                self->m_onRefresh();
        });
    } else {
        m_hold.start(m_delayMs);
    }
    if (m_area)
        m_indicator->move((m_area->width() - m_indicator->width()) / 2, 8);
    m_indicator->show();
    m_indicator->raise();
    m_indicator->update();
}

void PullToRefresh::reset()
{
    m_settle.stop();
    m_pulled = 0;
    m_indicator->hide();
}

bool PullToRefresh::eventFilter(QObject *watched, QEvent *event)
{
    // Events are never consumed here, so the list still scrolls by the same wheel turns.
    if (isRefreshing() || !m_pullEnabled)
        return QObject::eventFilter(watched, event);
    if (event->type() == QEvent::Wheel && m_area && watched == m_area->viewport()) {
        const auto *wheel = static_cast<QWheelEvent *>(event);
        const int dy = wheel->angleDelta().y();
        // Only an upward turn at the top pulls; any downward turn cancels the pull under way.
        if (dy > 0 && atTop())
            pull(m_pulled + dy, kWheelThreshold);
        else if (dy < 0)
            reset();
    }
    return QObject::eventFilter(watched, event);
}

void PullToRefresh::onScrollerState(int state)
{
    if (!m_pullEnabled) {
        m_dragFromTop = false;
        return;
    }
    // The drag itself goes to the scroller; where the pointer went tells how far it pulled.
    if (state == QScroller::Pressed) {
        // Only a drag that began at the top counts, not one that scrolled up to it.
        m_dragFromTop = atTop();
        m_dragStartY = QCursor::pos().y();
    } else if (state == QScroller::Inactive || state == QScroller::Scrolling) {
        // Screen coordinates grow downwards, so a positive value is a downward drag.
        const int dragged = QCursor::pos().y() - m_dragStartY;
        // A drag short of the threshold shows nothing; one at or past it refreshes at once through
        // pull(), for example 150 pixels against 120.
        if (m_dragFromTop && atTop() && dragged >= kDragThreshold)
            pull(dragged, kDragThreshold);
        m_dragFromTop = false;
    }
}
