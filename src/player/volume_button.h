#pragma once

// The volume button: a speaker icon that mutes and unmutes, and beside it a small slider that
// opens while the pointer is over the button.
//
// The mute state is the button's own and starts cleared with every new button: the control
// set makes a new one whenever its bars come back, so a level muted by an earlier button is
// simply a level of 0 to the new one (pressing it then sets 100).

#include "player/control_button.h"

#include <QWidget>

class MpvPlayer;
class PlayerCommands;
class QVariantAnimation;

class VolumeSlider : public QWidget
{
    Q_OBJECT
public:
    explicit VolumeSlider(QWidget *parent = nullptr);
    double value() const { return m_value; }
    void setValue(double value);
    void setOpacity(qreal opacity);
    // The value a press or drag at `x` sets.
    double valueAt(qreal x) const;

Q_SIGNALS:
    void moved(double value);

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    double m_value = 0;
    qreal m_opacity = 0;
    bool m_pressed = false;
};

class VolumeButton : public QWidget
{
    Q_OBJECT
public:
    VolumeButton(MpvPlayer *player, PlayerCommands &commands, QWidget *parent = nullptr);

    double volume() const { return m_volume; }
    bool isMuted() const { return m_muted; }
    double volumeBeforeMute() const { return m_volumeBeforeMute; }
    bool isHovering() const { return m_hovering; }
    // The slider area's width now (12 closed, 82 open) and its opacity.
    qreal sliderAreaWidth() const { return m_open * (ControlsOpen - ControlsClosed) + ControlsClosed; }
    qreal sliderOpacity() const { return m_open; }
    ControlButton *iconButton() const { return m_icon; }
    VolumeSlider *slider() const { return m_slider; }

    // The icon press: mute, unmute, or from silence straight to full volume.
    void toggleMute();
    QSize sizeHint() const override;

protected:
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    static constexpr int ControlsOpen = 82;
    static constexpr int ControlsClosed = 12;
    void setHovering(bool hovering);
    void onVolume(double volume);
    void layoutChildren();

    PlayerCommands &m_commands;
    ControlButton *m_icon = nullptr;
    QWidget *m_area = nullptr;
    VolumeSlider *m_slider = nullptr;
    QVariantAnimation *m_openAnimation = nullptr;
    QVariantAnimation *m_iconFade = nullptr;
    double m_volume = 0;
    bool m_hovering = false;
    bool m_muted = false;
    double m_volumeBeforeMute = 0;
    qreal m_open = 0;
    int m_shownIcon = 0;    // ControlIcons::Volume as int
    int m_previousIcon = 0; // fading out
    qreal m_iconMix = 1;    // 1: only the shown icon
};
