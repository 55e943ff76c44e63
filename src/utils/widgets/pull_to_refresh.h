#pragma once

#include <QObject>
#include <QPointer>
#include <QTimer>

#include <functional>

class QAbstractScrollArea;
class QWidget;

// Pull-to-refresh for a vertical scroll area on the desktop. Pulling past the top (the wheel or a
// trackpad turned on upwards while the list is already at its top, or the content dragged down
// there) runs the refresh once the pull is long enough. An arc at the top shows how far the pull
// has gone; it goes as soon as the refresh starts, since the refresh reports through the stores.
// A page with a refresh delay keeps the indicator up for that long and refreshes at its end; code
// (a key) can show the indicator and so run the refresh as a pull would.
class PullToRefresh : public QObject
{
    Q_OBJECT
public:
    // Three notches of a mouse wheel; a drag of this many pixels.
    static constexpr int kWheelThreshold = 360;
    static constexpr int kDragThreshold = 120;

    PullToRefresh(QAbstractScrollArea *area, std::function<void()> onRefresh);

    // How long the indicator stays before the refresh runs; 0 (the default) refreshes at once.
    void setRefreshDelay(int ms) { m_delayMs = qMax(0, ms); }
    int refreshDelay() const { return m_delayMs; }
    // Shows the indicator as a completed pull does and runs the refresh (after the delay). A
    // refresh already waiting is not started twice.
    void show();
    bool isRefreshing() const { return m_hold.isActive() || m_waiting; }

    // A page that has nothing to pull (still loading) turns pulling off; show() still works.
    void setPullEnabled(bool enabled);
    bool isPullEnabled() const { return m_pullEnabled; }
    // Runs the refresh delay through `wait` instead of a timer of its own (tests run the wait by
    // hand). `wait` calls its callback once the delay is over.
    using Wait = std::function<void(int ms, std::function<void()> done)>;
    void setWait(Wait wait) { m_wait = std::move(wait); }

    // How far the current pull has gone, 0 to 1.
    qreal progress() const;
    bool indicatorVisible() const;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    bool atTop() const;
    void pull(int amount, int threshold);
    void reset();
    void onScrollerState(int state);
    void runRefresh();

    QPointer<QAbstractScrollArea> m_area;
    std::function<void()> m_onRefresh;
    QWidget *m_indicator = nullptr;
    QTimer m_settle;
    QTimer m_hold;
    int m_delayMs = 0;
    int m_pulled = 0;
    int m_threshold = kWheelThreshold;
    bool m_dragFromTop = false;
    int m_dragStartY = 0;
    bool m_pullEnabled = true;
    bool m_waiting = false;
    Wait m_wait;
};
