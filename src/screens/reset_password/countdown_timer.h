#pragma once

#include <QString>
#include <QTimer>
#include <QWidget>

#include <functional>

// A countdown shown as "(m:ss)": from `seconds` down to (0:00), which stays for one second,
// after which the end callback runs once with true. The text follows the clock rather than
// counting timer ticks, so a busy machine never makes the countdown run slow. Removing the view
// cancels it: the callback never runs afterwards.
class CountdownTimer : public QWidget
{
    Q_OBJECT
public:
    using EndCallback = std::function<void(bool)>;
    // Monotonic time in milliseconds.
    using Clock = std::function<qint64()>;

    CountdownTimer(int seconds, EndCallback onEnd, QWidget *parent = nullptr);

    int seconds() const { return m_seconds; }
    int remainingSeconds() const { return m_remaining; }
    bool isRunning() const { return !m_ended; }
    QString text() const { return format(m_remaining); }
    // "(" whole minutes ":" seconds as two digits ")".
    static QString format(int remainingSeconds);

    // The clock every countdown made afterwards reads; tests drive time with their own. An empty
    // clock restores the steady one.
    static void setClock(Clock clock);

    // Catches up with the clock; the countdown's timer runs it at each whole second.
    void tick();

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    qint64 elapsedMs() const;
    void scheduleNext();

    int m_seconds;
    EndCallback m_onEnd;
    Clock m_clock;
    qint64 m_startMs = 0;
    int m_remaining = 0;
    bool m_ended = false;
    QTimer m_timer;
};
