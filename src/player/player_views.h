#pragma once

// The views of the bars that follow the player's state: the play/pause button and the
// position text (the seek bar and the volume button have files of their own).
//
// Each view reads the player's current values when it is made, follows its notifications
// until it goes, and ignores any that arrive once it is no longer on screen. The control set
// makes them anew whenever its bars come back. Fast values (the position) only mark the view
// for repainting, so they reach the screen at most once per frame however often they change.

#include "player/control_button.h"

#include <QPointer>
#include <QString>
#include <QWidget>

class MpvPlayer;
class PlayerCommands;
class QVariantAnimation;

// "mm:ss" for a reference up to an hour (minutes counted on past 59), "hh:mm:ss" up to a day,
// "ddd:hh:mm:ss" beyond; a negative value is shown as its absolute value.
QString durationLabel(qint64 valueMs, qint64 referenceMs);

class PlayPauseButton : public ControlButton
{
    Q_OBJECT
public:
    PlayPauseButton(MpvPlayer *player, PlayerCommands &commands, QWidget *parent = nullptr);
    // 0 shows play, 1 pause; animated between them.
    qreal animationValue() const { return m_value; }
    qreal animationTarget() const { return m_target; }

private:
    void onPlaying(bool playing);

    QVariantAnimation *m_animation = nullptr;
    qreal m_value = 0;
    qreal m_target = 0;
};

class PositionLabel : public QWidget
{
    Q_OBJECT
public:
    explicit PositionLabel(MpvPlayer *player, QWidget *parent = nullptr);
    QString text() const;
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    qint64 m_position = 0;
    qint64 m_duration = 0;
};
