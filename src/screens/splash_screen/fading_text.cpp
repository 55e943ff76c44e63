/*
 * Animates the text's opacity from a QElapsedTimer started at construction. A 16 ms timer samples
 * opacityAt and repaints while the widget is visible. opacityAt is a pure function of elapsed
 * time, so late or missed ticks do not stretch the animation. The timer stops once the total time
 * has passed, with the opacity left at 1.
 */
#include "screens/splash_screen/fading_text.h"

#include <QPainter>
#include <QTimer>

namespace {
constexpr int kTickMs = 16;
constexpr qreal kFadeInEnd = 0.5;
constexpr qreal kFadeOutBegin = 0.8;
// Each cycle lasts 2000 + 1000 = 3000 ms, so the whole animation takes 3 × 3000 − 1000 = 8000 ms.
constexpr qint64 kCycleMs = FadingText::kRunMs + FadingText::kPauseMs;
// The last run ends without its pause.
constexpr qint64 kTotalMs = FadingText::kRuns * kCycleMs - FadingText::kPauseMs;
} // namespace

FadingText::FadingText(const QString &text, const TextStyle &style, QWidget *parent)
    : QWidget(parent)
    , m_text(text)
    , m_style(style)
    , m_ticker(new QTimer(this))
{
    setAttribute(Qt::WA_TranslucentBackground);
    setFont(style.font);
    m_ticker->setInterval(kTickMs);
    connect(m_ticker, &QTimer::timeout, this, &FadingText::tick);
    // The animation runs from construction whether or not the text is on screen, and ends on
    // its own after the last run.
    m_clock.start();
    m_ticker->start();
}

bool FadingText::isAnimating() const
{
    return m_ticker->isActive();
}

qreal FadingText::opacityAt(qint64 elapsedMs)
{
    if (elapsedMs < 0)
        return 0.0;
    if (elapsedMs >= kTotalMs)
        return 1.0;
    // Example at 4500 ms: inCycle is 1500 and t is 0.75, which falls in the hold, so the opacity
    // is 1. At 5800 ms inCycle is 2800, which is in the pause, so the opacity is also 1.
    const qint64 inCycle = elapsedMs % kCycleMs;
    if (inCycle >= kRunMs)
        return 1.0; // the pause shows the whole text
    const qreal t = qreal(inCycle) / kRunMs;
    if (t < kFadeInEnd)
        return t / kFadeInEnd;
    if (t < kFadeOutBegin)
        return 1.0;
    // At t 0.9 this gives 1 − 0.1 / 0.2 = 0.5. The last moment of a run is near 0, and the pause
    // then jumps straight to 1.
    return 1.0 - (t - kFadeOutBegin) / (1.0 - kFadeOutBegin);
}

void FadingText::tick()
{
    const qint64 elapsed = m_clock.elapsed();
    m_opacity = opacityAt(elapsed);
    // The opacity is set to 1 before the timer stops, so the final paint shows the whole text.
    if (elapsed >= kTotalMs)
        m_ticker->stop();
    if (isVisible())
        update();
}

QSize FadingText::sizeHint() const
{
    const QFontMetrics fm(m_style.font);
    return {fm.horizontalAdvance(m_text) + 4, fm.height()};
}

void FadingText::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::TextAntialiasing);
    p.setOpacity(m_opacity);
    p.setFont(m_style.font);
    p.setPen(m_style.color);
    p.drawText(rect(), Qt::AlignCenter, m_text);
}
