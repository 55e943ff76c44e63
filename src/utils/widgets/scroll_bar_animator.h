#pragma once

// Moves a scroll bar to a value over a short eased animation. While it moves, `target()` is
// where it is heading, so keys pressed during a move continue from its end.

#include <QEasingCurve>
#include <QObject>
#include <QPointer>

class QScrollBar;
class QVariantAnimation;

class ScrollBarAnimator : public QObject
{
    Q_OBJECT
public:
    ScrollBarAnimator(QScrollBar *bar, int durationMs, QObject *parent,
                      QEasingCurve curve = QEasingCurve::InOutCubic);

    // Heads for `value`: at once when `animate` is false or the bar is there already, otherwise
    // from where the bar stands now (a move under way is dropped).
    void scrollTo(int value, bool animate = true);
    int target() const;
    bool isRunning() const;
    void stop();

Q_SIGNALS:
    // An animated move reached its end.
    void finished();

private:
    QPointer<QScrollBar> m_bar;
    QVariantAnimation *m_animation;
};
