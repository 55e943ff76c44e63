#pragma once

#include <QRect>
#include <QScrollBar>

// A scroll bar that repaints only when what it shows moves. A page whose sections grow and
// shrink changes its range on every frame of the animation; a plain QScrollBar repaints for each
// of those changes, even when its handle stays where it is.
class QuietScrollBar : public QScrollBar
{
    Q_OBJECT
public:
    explicit QuietScrollBar(Qt::Orientation orientation, QWidget *parent = nullptr);

    // Diagnostics: changes that asked for a repaint.
    int repaintRequests() const { return m_repaints; }

protected:
    void sliderChange(SliderChange change) override;
    void paintEvent(QPaintEvent *event) override;

private:
    QRect handleRect() const;

    QRect m_painted; // where the handle was when last painted
    int m_repaints = 0;
};
