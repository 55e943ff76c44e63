#pragma once

// The icon buttons of the player's bars. They never take the focus from a click (the control
// set keeps it, so its shortcuts go on working); Tab gives it to them, and then they draw a
// focus frame and press on Enter, Return and Select. Every other key goes on to the control
// set: Space still plays or pauses while a button holds the focus.

#include <QAbstractButton>

#include <functional>

class ControlButton : public QAbstractButton
{
    Q_OBJECT
public:
    // `paint` draws the icon into the given square.
    using IconPainter = std::function<void(QPainter &, const QRectF &)>;

    ControlButton(const QString &objectName, IconPainter paint, QWidget *parent = nullptr);
    void setIconPainter(IconPainter paint);
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void keyReleaseEvent(QKeyEvent *event) override;
    // Pointer moves go on to the control set, which shows itself on every one.
    void mouseMoveEvent(QMouseEvent *event) override;
    void paintFocusFrame(QPainter &p);

private:
    IconPainter m_paint;
};

// The glyphs of the bars, drawn as paths so they scale with the icon size.
namespace ControlIcons {
void playPause(QPainter &p, const QRectF &box, qreal pause); // 0: play, 1: pause, between: morph
void skip(QPainter &p, const QRectF &box, bool forward);
enum class Volume { Off, Down, Up };
void volume(QPainter &p, const QRectF &box, Volume level);
void fullScreen(QPainter &p, const QRectF &box, bool enter);
void fit(QPainter &p, const QRectF &box, bool outline);
void backBadge(QPainter &p, const QRectF &box);
} // namespace ControlIcons
