#pragma once

#include <QLabel>
#include <QTimer>

// A short notice near the bottom of the window, above everything in it; it neither takes the
// focus nor catches the mouse, and goes by itself. It never covers a control shown in the window:
// when one is in its usual place, it sits in the nearest place where none is. One toast at a time: showing one replaces
// the one on screen.
class Toast : public QLabel
{
    Q_OBJECT
public:
    static constexpr int kShortMs = 2000;
    static constexpr int kBottomMargin = 48;

    // Shows `text` in the window of `context`; null when there is no window.
    static Toast *show(QWidget *context, const QString &text);
    // Removes the toast on screen, if any.
    static void cancel();
    static Toast *current();

    // How long the toast stays, counted from now.
    void setDuration(int ms) { m_timer.start(ms); }
    int duration() const { return m_timer.interval(); }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    Toast(QWidget *window, const QString &text);
    void place();

    QTimer m_timer;
};
