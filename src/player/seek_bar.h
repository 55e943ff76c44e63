#pragma once

// The seek bar: the played, buffered and pointed-at parts of the media on one track, and a
// press-drag-release that seeks to where the pointer was let go.
//
// While a press lasts, the played part follows the pointer and the player's position reports
// do not move it; the release seeks to duration × the pointer's fraction and shows that
// position at once, before the player has got there. A press without any movement uses the
// fraction of the pointer's last movement over the bar.

#include <QWidget>

class MpvPlayer;
class PlayerCommands;
class QVariantAnimation;

class SeekBar : public QWidget
{
    Q_OBJECT
public:
    SeekBar(MpvPlayer *player, PlayerCommands &commands, QWidget *parent = nullptr);

    bool isHovering() const { return m_hovering; }
    bool isDragging() const { return m_dragging; }
    qreal pointerFraction() const { return m_pointerFraction; }
    qint64 position() const { return m_position; }
    qint64 duration() const { return m_duration; }
    qint64 buffer() const { return m_buffer; }
    qreal positionPercent() const;
    qreal bufferPercent() const;
    // What the red part covers now: the pointer while dragging, else the position.
    qreal playedFraction() const;

    QSize sizeHint() const override;

Q_SIGNALS:
    void seekStarted();
    void seekEnded();

protected:
    void paintEvent(QPaintEvent *event) override;
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    // Where a part ending at `fraction` ends on the screen, for telling whether it moved.
    int drawnExtent(qreal fraction) const;
    // Asks for the track to be drawn again (position or buffer moved).
    void updateTrack();
    void onHover(qreal x);
    void animateHover();

    PlayerCommands &m_commands;
    bool m_hovering = false;
    bool m_dragging = false;
    qreal m_pointerFraction = 0;
    qint64 m_position = 0;
    qint64 m_duration = 0;
    qint64 m_buffer = 0;
    // 0 at rest, 1 under the pointer: the track's height and the thumb's size.
    QVariantAnimation *m_hoverAnimation = nullptr;
    qreal m_hoverValue = 0;
};
