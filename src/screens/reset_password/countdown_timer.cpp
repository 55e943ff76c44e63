/*
 * Runs a countdown view that derives its remaining seconds from a millisecond clock read against
 * its start time, rather than from counting ticks. A single-shot precise timer is re-armed after
 * each tick to wake just past the next whole second. Each tick recomputes the remaining seconds,
 * repaints when they change, and after the last second fires the end callback once. A process-wide
 * clock override, set through setClock, is picked up by each countdown when it is built.
 */
#include "screens/reset_password/countdown_timer.h"

#include "utils/app_colors.h"
#include "utils/crash_guard.h"
#include "utils/theme.h"

#include <QElapsedTimer>
#include <QPainter>

namespace {

// Empty until setClock installs a clock; it is shared by every countdown built afterwards.
CountdownTimer::Clock &clockOverride()
{
    static CountdownTimer::Clock clock;
    return clock;
}

qint64 steadyNowMs()
{
    // Started on first use; only differences from a countdown's start are read, so its origin does
    // not matter.
    static QElapsedTimer started = [] {
        QElapsedTimer t;
        t.start();
        return t;
    }();
    return started.elapsed();
}

} // namespace

CountdownTimer::CountdownTimer(int seconds, EndCallback onEnd, QWidget *parent)
    : QWidget(parent)
    , m_seconds(qMax(0, seconds))
    , m_onEnd(std::move(onEnd))
    , m_clock(clockOverride() ? clockOverride() : Clock(&steadyNowMs))
    , m_remaining(m_seconds)
{
    setObjectName(QStringLiteral("countdown"));
    setFont(Themes::current().textTheme.labelSmall.font);
    m_startMs = m_clock();
    m_timer.setSingleShot(true);
    m_timer.setTimerType(Qt::PreciseTimer);
    connect(&m_timer, &QTimer::timeout, this, &CountdownTimer::tick);
    scheduleNext();
}

void CountdownTimer::setClock(Clock clock)
{
    clockOverride() = std::move(clock);
}

QString CountdownTimer::format(int remainingSeconds)
{
    const int s = qMax(0, remainingSeconds);
    // For example, 125 gives (2:05), and negative input shows (0:00).
    return QStringLiteral("(%1:%2)").arg(s / 60).arg(s % 60, 2, 10, QLatin1Char('0'));
}

qint64 CountdownTimer::elapsedMs() const
{
    // Clamped at zero in case a replaced clock reports a time before the start.
    return qMax<qint64>(0, m_clock() - m_startMs);
}

void CountdownTimer::scheduleNext()
{
    // Wake at the next whole second of the countdown, a hair late rather than early.
    const qint64 intoSecond = elapsedMs() % 1000;
    // For example, at 1370 ms elapsed the timer is 370 ms into the second, so it waits 1000 - 370
    // + 2 = 632 ms and wakes at 2002 ms.
    m_timer.start(int(1000 - intoSecond) + 2);
}

void CountdownTimer::tick()
{
    if (m_ended)
        return;
    const qint64 elapsedSeconds = elapsedMs() / 1000;
    const int remaining = int(qMax<qint64>(0, m_seconds - elapsedSeconds));
    if (remaining != m_remaining) {
        m_remaining = remaining;
        update();
    }
    // (0:00) stays for one second before the end.
    if (elapsedSeconds <= m_seconds) {
        scheduleNext();
        return;
    }
    m_ended = true;
    m_timer.stop();
    // The callback usually removes this view.
    const EndCallback onEnd = m_onEnd;
    if (onEnd)
        guarded("countdown end", [&] { onEnd(true); });
}

QSize CountdownTimer::sizeHint() const
{
    // Room for the widest text of this countdown, so the line does not shift as digits change.
    const QString widest = QStringLiteral("(%1:88)").arg(
        QString(QString::number(m_seconds / 60).size(), QLatin1Char('8')));
    const QFontMetrics fm(font());
    return {fm.horizontalAdvance(widest) + 4, fm.height()};
}

void CountdownTimer::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::TextAntialiasing);
    p.setFont(font());
    p.setPen(AppColors::secondaryText);
    p.drawText(rect(), Qt::AlignLeft | Qt::AlignVCenter, text());
}
