#pragma once

#include "utils/app_style.h"

#include <QElapsedTimer>
#include <QWidget>

class QTimer;

// A text that fades in, holds, fades out, pauses and starts again, a fixed number of runs;
// after the last run it stays fully shown.
class FadingText : public QWidget
{
    Q_OBJECT
public:
    static constexpr int kRunMs = 2000; // fade in over the first half, out over the last fifth
    static constexpr int kPauseMs = 1000; // between runs, with the text shown
    static constexpr int kRuns = 3;

    FadingText(const QString &text, const TextStyle &style, QWidget *parent = nullptr);

    QString text() const { return m_text; }
    qreal opacity() const { return m_opacity; }
    bool isAnimating() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

    // The opacity `elapsedMs` after the start.
    static qreal opacityAt(qint64 elapsedMs);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void tick();

    QString m_text;
    TextStyle m_style;
    qreal m_opacity = 0.0;
    QTimer *m_ticker;
    QElapsedTimer m_clock;
};
