#pragma once

// The control set laid over the player's picture: shortcuts, pointer gestures, the bars that
// show while the pointer moves and hide three seconds after it stops, and the buffering
// spinner. One class serves both sets; they differ only in the bottom bar: on-demand has the
// skip buttons and the position text, live has neither.
//
// Layers, bottom to top: the controls layer (the two shades and, while mounted, the top bar
// with the back button, the seek bar drawn 16 lower over the top of the bottom bar, and the
// bottom bar), faded as one; and the buffering spinner, which shows whether or not the bars do.
// Hiding fades the layer out and then removes the bars (and hides the pointer); the next
// pointer movement makes them anew, so their views start from the player's current values.
//
// Keys: the shortcuts work whenever the set or one of its buttons has the focus, also while
// the bars are hidden; Tab and Shift+Tab walk the bar buttons (showing the bars first) and
// Enter, Return or Select presses the one with the frame. Escape leaves full screen; when
// windowed it and the remote's Back close the player like any page.
//
// The video view makes a new set for full screen and another on the way back; each starts
// shown with its own timer. Nothing reacts once a set has left the screen.

#include "player/video_view.h"

#include <QElapsedTimer>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>

class ControlButton;
class QAbstractButton;
class MpvPlayer;
class Navigator;
class PlayerCommands;
class PlayPauseButton;
class PositionLabel;
class QGraphicsOpacityEffect;
class QPropertyAnimation;
class QTimer;
class QVariantAnimation;
class SeekBar;
class VolumeButton;

class PlayerControls : public QWidget
{
    Q_OBJECT
public:
    enum class BottomBar {
        OnDemand, // skip back, play/pause, skip forward, volume, position, | full screen, fit
        Live,     // play/pause, volume, | full screen, fit
    };

    struct Options
    {
        BottomBar bottomBar = BottomBar::OnDemand;
        // The fit button: called with whether the fit is contain now; the opener toggles it.
        std::function<void(bool isContain)> onFitToggle;
        std::function<bool()> isContain;
        // Where the requests go; null: straight to the view's player.
        std::shared_ptr<PlayerCommands> commands;
    };

    PlayerControls(VideoView &view, Options options, QWidget *parent = nullptr);
    ~PlayerControls() override;

    // What a video view takes as its controls slot.
    static VideoView::ControlsBuilder builder(Options options);

    BottomBar bottomBar() const { return m_options.bottomBar; }
    bool isMounted() const { return m_mount; }
    bool controlsVisible() const { return m_visible; }
    bool buffering() const { return m_buffering; }
    QTimer *hideTimer() const { return m_hideTimer; }
    // The bars' views while mounted, null otherwise.
    SeekBar *seekBar() const { return m_seekBar; }
    VolumeButton *volumeButton() const { return m_volumeButton; }
    // The bar buttons in Tab order.
    QList<QAbstractButton *> barButtons() const;

    // Pointer over the set (entering or moving): show, shift the subtitles, restart the timer.
    void onHover();
    // Pointer left the set: start hiding at once.
    void onExit();
    void shiftSubtitle();
    void unshiftSubtitle();
    static int subtitleVerticalShiftOffset();

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    bool focusNextPrevChild(bool next) override;

private:
    bool onScreen() const { return isVisible(); }
    void mountBars();
    void unmountBars();
    void layoutBars();
    void fadeTo(bool visible);
    void onFadeFinished();
    void onHideTimer();
    void recognisePress();
    void stepVolume(double step);
    double currentVolume() const;
    void seekBy(qint64 deltaMs);
    void toggleFullScreen();
    void closePlayer();
    Navigator *owningNavigator() const;
    bool handleShortcut(QKeyEvent *event);
    ControlButton *makeButton(QWidget *parent, const QString &name, const QString &accessible,
                              std::function<void(QPainter &, const QRectF &)> paint, std::function<void()> press);

    VideoView &m_view;
    Options m_options;
    QPointer<MpvPlayer> m_player;
    std::shared_ptr<PlayerCommands> m_commands;

    bool m_mount = true;
    bool m_visible = true;
    bool m_buffering = false;
    QTimer *m_hideTimer = nullptr;
    std::optional<QElapsedTimer> m_lastTapTime; // none: far in the past

    // A press on the picture becomes a press once it is held 100 ms or let go without
    // dragging; a vertical drag before that is a volume gesture instead.
    bool m_pressActive = false;
    bool m_pressRecognised = false;
    bool m_dragging = false;
    bool m_pressSlipped = false;
    QPoint m_pressPos;
    QPoint m_lastDragPos;
    QTimer *m_pressTimer = nullptr;
    // A volume set but not yet reported back: held keys step from it, not from a stale value.
    std::optional<double> m_requestedVolume;

    QWidget *m_layer = nullptr; // shades and bars, faded as one
    QGraphicsOpacityEffect *m_opacity = nullptr;
    QPropertyAnimation *m_fade = nullptr;
    QWidget *m_topBar = nullptr;
    QWidget *m_bottomBar = nullptr;
    SeekBar *m_seekBar = nullptr;
    VolumeButton *m_volumeButton = nullptr;
    QWidget *m_spinner = nullptr;
};
