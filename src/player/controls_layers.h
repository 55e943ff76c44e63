#pragma once

// The two painted layers of the player controls: the shades behind the bars and the
// buffering spinner.

#include <QWidget>

class QTimer;
class QVariantAnimation;

// Black at 38 % fading out downwards over the top fifth, and in towards the bottom edge over
// the lower half. Clicks fall through to the control set.
class ControlsShadeLayer : public QWidget
{
    Q_OBJECT
public:
    explicit ControlsShadeLayer(QWidget *parent = nullptr);

protected:
    void paintEvent(QPaintEvent *event) override;
};

// A white ring that turns while the player buffers; it fades in and out and draws nothing
// (and runs no timer) while fully faded out. Never takes the pointer.
class BufferingSpinner : public QWidget
{
    Q_OBJECT
public:
    explicit BufferingSpinner(QWidget *parent = nullptr);
    void setActive(bool active);
    bool isActive() const { return m_active; }
    qreal opacity() const { return m_opacity; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    bool m_active = false;
    qreal m_opacity = 0;
    int m_angle = 0;
    QVariantAnimation *m_fade = nullptr;
    QTimer *m_turn = nullptr;
};
