/*
 * Builds and runs one control set over a video view: the constructor wires the fade, the two
 * timers and the player's notifications, then mounts the bars and starts the hide timer. Pointer
 * movement, entering and Tab go through onHover, which remakes the bars if they were removed,
 * fades in, shifts the subtitles and restarts the hide timer; the timer or leaving the set fades
 * out, and onFadeFinished removes the bars and blanks the pointer once a fade-out ends. Presses on
 * the picture pass through a small state machine (press timer and the active, recognised, dragging
 * and slipped flags) that tells a play/pause press, a double press for full screen and a vertical
 * volume drag apart. Every request goes through m_commands, so a substituted PlayerCommands sees
 * them all.
 */
#include "player/player_controls.h"

#include "player/control_button.h"
#include "player/controls_layers.h"
#include "player/controls_theme.h"
#include "player/mpv_player.h"
#include "player/player_commands.h"
#include "player/player_views.h"
#include "player/seek_bar.h"
#include "player/volume_button.h"
#include "routes/navigator.h"
#include "utils/widgets/directional_focus.h"

#include <QApplication>
#include <QEnterEvent>
#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPropertyAnimation>
#include <QTimer>
#include <QWheelEvent>

#include <algorithm>

namespace {

// A held press turns into a press after this long even without a release.
constexpr int kPressTimeoutMs = 100;

} // namespace

// m_player is taken from the view once; without a player the notification wiring below is skipped,
// seeks do nothing and the volume reads as 0.
PlayerControls::PlayerControls(VideoView &view, Options options, QWidget *parent)
    : QWidget(parent), m_view(view), m_options(std::move(options)), m_player(view.player())
{
    setObjectName(QStringLiteral("PlayerControls"));
    // Strong focus lets both Tab and a click give the set the focus that handleShortcut needs.
    setFocusPolicy(Qt::StrongFocus);
    // Tracking delivers moves with no button held, so any pointer movement reaches mouseMoveEvent
    // and brings the bars back.
    setMouseTracking(true);
    setCursor(Qt::ArrowCursor);
    // Escape and Back are ours: full screen is left before the player is.
    setProperty(Navigator::kHandlesBackKeysProperty, true);
    // Arrows are claimed as well, since Left and Right seek and Up and Down change the volume in
    // handleShortcut instead of moving the focus.
    setProperty(DirectionalFocus::kHandlesArrowsProperty, true);
    // A commands object from the options wins, so an observer sees each request; otherwise a plain
    // forwarder to this view's player is made.
    m_commands = m_options.commands ? m_options.commands : std::make_shared<PlayerCommands>(m_player);

    m_layer = new ControlsShadeLayer(this);
    // Parented to the layer, so the effect lives as long as the layer; opacity 1 matches the set
    // starting shown.
    m_opacity = new QGraphicsOpacityEffect(m_layer);
    m_opacity->setOpacity(1);
    // Only on while the bars fade or are faded: the page may come in with a fade of its own,
    // and Qt cannot paint one fade inside another (the inner one would not be drawn).
    m_opacity->setEnabled(false);
    m_layer->setGraphicsEffect(m_opacity);
    // The animation drives the effect's opacity property; fadeTo restarts it each time from the
    // current value.
    m_fade = new QPropertyAnimation(m_opacity, "opacity", this);
    m_fade->setDuration(int(ControlsTheme::kFade.count()));
    m_fade->setEasingCurve(QEasingCurve::InOutCubic);
    connect(m_fade, &QPropertyAnimation::finished, this, &PlayerControls::onFadeFinished);

    // The spinner is a child of the set, a sibling of the layer, so the fade never dims it.
    auto *spinner = new BufferingSpinner(this);
    m_spinner = spinner;

    m_hideTimer = new QTimer(this);
    // Single shot and restarted by every onHover, so it fires only after kHideDelay without
    // pointer activity.
    m_hideTimer->setSingleShot(true);
    m_hideTimer->setInterval(ControlsTheme::kHideDelay);
    connect(m_hideTimer, &QTimer::timeout, this, &PlayerControls::onHideTimer);

    // Fires recognisePress when a press is held without release; a drag, a slip or recognisePress
    // itself stops it first.
    m_pressTimer = new QTimer(this);
    m_pressTimer->setSingleShot(true);
    m_pressTimer->setInterval(kPressTimeoutMs);
    connect(m_pressTimer, &QTimer::timeout, this, &PlayerControls::recognisePress);

    if (m_player) {
        // Read now so the spinner is right from the start even if no buffering change signal ever
        // comes.
        m_buffering = m_player->buffering();
        spinner->setActive(m_buffering);
        connect(m_player, &MpvPlayer::playlistChanged, this, [this] {
            if (onScreen())
                update();
        });
        // Changes that arrive while the set is not shown are dropped, and m_buffering keeps its
        // old value.
        connect(m_player, &MpvPlayer::bufferingChanged, this, [this, spinner](bool buffering) {
            if (!onScreen())
                return;
            m_buffering = buffering;
            spinner->setActive(buffering);
        });
        // Any reported volume ends the pending request, so the next step starts from the player's
        // own value.
        connect(m_player, &MpvPlayer::volumeChanged, this, [this] { m_requestedVolume.reset(); });
    }

    // The bars are made at once, but the subtitles stay unshifted until the first onHover.
    mountBars();
    unshiftSubtitle();
    m_hideTimer->start();
}

PlayerControls::~PlayerControls() = default;

VideoView::ControlsBuilder PlayerControls::builder(Options options)
{
    // The options are copied into the closure, so every set made by one builder gets the same
    // options and shares one commands object.
    return [options](VideoView &view) -> QWidget * { return new PlayerControls(view, options); };
}

int PlayerControls::subtitleVerticalShiftOffset()
{
    // One value serves both the subtitle shift and the press guard in recognisePress.
    return ControlsTheme::kSubtitleShift;
}

void PlayerControls::shiftSubtitle()
{
    using namespace ControlsTheme;
    // Raises the bottom subtitle margin by the shift offset; unshiftSubtitle restores the plain
    // margins.
    m_view.setSubtitlePadding(
        QMargins(kSubtitleMarginSide, 0, kSubtitleMarginSide, kSubtitleMarginBottom + subtitleVerticalShiftOffset()));
}

void PlayerControls::unshiftSubtitle()
{
    using namespace ControlsTheme;
    m_view.setSubtitlePadding(QMargins(kSubtitleMarginSide, 0, kSubtitleMarginSide, kSubtitleMarginBottom));
}

ControlButton *PlayerControls::makeButton(QWidget *parent, const QString &name, const QString &accessible,
                                          std::function<void(QPainter &, const QRectF &)> paint,
                                          std::function<void()> press)
{
    auto *button = new ControlButton(name, std::move(paint), parent);
    button->setAccessibleName(accessible);
    // Connected with this as context, so the press action stops running once the set is destroyed.
    connect(button, &QAbstractButton::clicked, this, std::move(press));
    return button;
}

void PlayerControls::mountBars()
{
    using namespace ControlsTheme;
    // m_topBar stands for all three bar widgets, which are made and removed together, so a second
    // call does nothing.
    if (m_topBar)
        return;
    MpvPlayer *player = m_player;
    PlayerCommands &commands = *m_commands;

    m_topBar = new QWidget(m_layer);
    m_topBar->setObjectName(QStringLiteral("topBar"));
    m_topBar->setMouseTracking(true);
    auto *top = new QHBoxLayout(m_topBar);
    top->setContentsMargins(kBarMargin, 0, kBarMargin, 0);
    top->setSpacing(0);
    // The back button leaves full screen first and then goes back, the same path as closePlayer.
    top->addWidget(makeButton(m_topBar, QStringLiteral("controlsBackButton"), QStringLiteral("Back"),
                              &ControlIcons::backBadge, [this] { closePlayer(); }));
    top->addStretch(1);

    m_bottomBar = new QWidget(m_layer);
    m_bottomBar->setObjectName(QStringLiteral("bottomBar"));
    m_bottomBar->setMouseTracking(true);
    auto *bottom = new QHBoxLayout(m_bottomBar);
    bottom->setContentsMargins(kBarMargin, 0, kBarMargin, 0);
    bottom->setSpacing(0);
    const bool onDemand = m_options.bottomBar == BottomBar::OnDemand;
    // The skip buttons and the position text are made only for on-demand; barButtons skips names
    // that are absent.
    if (onDemand) {
        bottom->addWidget(makeButton(m_bottomBar, QStringLiteral("skipBackButton"), QStringLiteral("Back 10 seconds"),
                                     [](QPainter &p, const QRectF &box) { ControlIcons::skip(p, box, false); },
                                     [this] { seekBy(-kSkipStep.count()); }));
    }
    bottom->addWidget(new PlayPauseButton(player, commands, m_bottomBar));
    if (onDemand) {
        bottom->addWidget(makeButton(m_bottomBar, QStringLiteral("skipForwardButton"),
                                     QStringLiteral("Forward 10 seconds"),
                                     [](QPainter &p, const QRectF &box) { ControlIcons::skip(p, box, true); },
                                     [this] { seekBy(kSkipStep.count()); }));
    }
    // Kept for the accessor; unmountBars clears it again.
    m_volumeButton = new VolumeButton(player, commands, m_bottomBar);
    bottom->addWidget(m_volumeButton);
    if (onDemand)
        bottom->addWidget(new PositionLabel(player, m_bottomBar));
    bottom->addStretch(1);
    bottom->addWidget(makeButton(
        m_bottomBar, QStringLiteral("fullScreenButton"), QStringLiteral("Full screen"),
        [this](QPainter &p, const QRectF &box) { ControlIcons::fullScreen(p, box, !m_view.isFullScreen()); },
        [this] { toggleFullScreen(); }));
    bottom->addWidget(makeButton(
        m_bottomBar, QStringLiteral("fitButton"), QStringLiteral("Fit"),
        [this](QPainter &p, const QRectF &box) {
            // Without an isContain callback the fit counts as contain.
            ControlIcons::fit(p, box, m_options.isContain ? m_options.isContain() : true);
        },
        [this] {
            if (m_options.onFitToggle)
                m_options.onFitToggle(m_options.isContain ? m_options.isContain() : true);
            // Repainted after the callback, so the icon shows whatever isContain reports by then.
            if (auto *fit = findChild<QWidget *>(QStringLiteral("fitButton")))
                fit->update();
        }));

    // A child of the layer, not of the bottom bar, so it can overlap the bar; the hide timer is
    // held off while a seek is in progress so the bars cannot fade mid-drag.
    m_seekBar = new SeekBar(player, commands, m_layer);
    connect(m_seekBar, &SeekBar::seekStarted, this, [this] { m_hideTimer->stop(); });
    connect(m_seekBar, &SeekBar::seekEnded, this, [this] { m_hideTimer->start(); });

    // Sized before they are shown; the seek bar is raised over the bottom bar it overlaps, and the
    // spinner over the whole layer.
    layoutBars();
    for (QWidget *w : {m_topBar, m_bottomBar, static_cast<QWidget *>(m_seekBar)})
        w->show();
    m_seekBar->raise();
    m_spinner->raise();
}

void PlayerControls::unmountBars()
{
    if (!m_topBar)
        return;
    // The focus frame goes with the bars; the set itself keeps the keys.
    QWidget *focused = window()->focusWidget();
    // focused != this leaves the set itself out; only a bar widget inside it counts.
    const bool focusInBars = focused && focused != this && isAncestorOf(focused);
    for (QWidget *w : {m_topBar, m_bottomBar, static_cast<QWidget *>(m_seekBar)}) {
        w->hide();
        // Hidden at once, deleted from the event loop.
        w->deleteLater();
    }
    // Cleared now, so the accessors, barButtons and layoutBars see an unmounted set before the
    // deferred deletion runs.
    m_topBar = m_bottomBar = nullptr;
    m_seekBar = nullptr;
    m_volumeButton = nullptr;
    if (focusInBars)
        setFocus(Qt::OtherFocusReason);
}

void PlayerControls::layoutBars()
{
    using namespace ControlsTheme;
    // The layer and the spinner are laid out even while unmounted, so they always match the set's
    // size.
    m_layer->setGeometry(rect());
    // The spinner fills the band between the two bars; std::max keeps its height at 0 for a set
    // shorter than two bar heights.
    m_spinner->setGeometry(0, kBarHeight, width(), std::max(0, height() - 2 * kBarHeight));
    if (!m_topBar)
        return;
    const int w = width();
    const int h = height();
    m_topBar->setGeometry(0, 0, w, kBarHeight);
    m_bottomBar->setGeometry(0, h - kBarHeight, w, kBarHeight);
    // The hit area ends kSeekBarDrop below the bottom bar's top edge and spans the width minus
    // both margins, clamped to 0.
    m_seekBar->setGeometry(kBarMargin, h - kBarHeight - kSeekBarHitHeight + kSeekBarDrop, std::max(0, w - 2 * kBarMargin),
                           kSeekBarHitHeight);
}

void PlayerControls::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    layoutBars();
}

QList<QAbstractButton *> PlayerControls::barButtons() const
{
    QList<QAbstractButton *> buttons;
    if (!m_topBar)
        return buttons;
    static const char *const order[]{"controlsBackButton", "skipBackButton", "playPauseButton", "skipForwardButton",
                                     "volumeIconButton",   "fullScreenButton", "fitButton"};
    for (const char *name : order) {
        // The order comes from the names, not the layout; hidden buttons are left out, so Tab
        // never lands on one.
        if (auto *b = findChild<QAbstractButton *>(QLatin1String(name)); b && b->isVisibleTo(this))
            buttons.append(b);
    }
    return buttons;
}

bool PlayerControls::focusNextPrevChild(bool next)
{
    // Tab is a way to the buttons like the pointer: the bars come (back) first.
    onHover();
    const QList<QAbstractButton *> buttons = barButtons();
    // True in every case, so Tab never leaves the set, even with no button to go to.
    if (buttons.isEmpty())
        return true;
    const int current = buttons.indexOf(qobject_cast<QAbstractButton *>(window()->focusWidget()));
    int target;
    if (current < 0)
        target = next ? 0 : int(buttons.size()) - 1;
    else
        target = (current + (next ? 1 : -1) + int(buttons.size())) % int(buttons.size());
    buttons.at(target)->setFocus(next ? Qt::TabFocusReason : Qt::BacktabFocusReason);
    return true;
}

void PlayerControls::onHover()
{
    m_mount = true;
    mountBars();
    setCursor(Qt::ArrowCursor);
    // Fades in only when hidden or mid-fade; a fully shown set is left alone, so constant movement
    // does not restart the animation.
    if (!m_visible || m_fade->state() == QAbstractAnimation::Running || m_opacity->opacity() < 1)
        fadeTo(true);
    m_visible = true;
    shiftSubtitle();
    // Restarted on every hover, which is what delays hiding until the pointer rests.
    m_hideTimer->start();
}

void PlayerControls::onExit()
{
    fadeTo(false);
    unshiftSubtitle();
    // The timer is stopped so it cannot start a second fade-out; the bars go only when this fade
    // finishes.
    m_hideTimer->stop();
}

void PlayerControls::onHideTimer()
{
    // A set no longer shown does nothing, so its timer leaves the view's subtitle padding, shared
    // with the set now shown, alone.
    if (!onScreen())
        return;
    fadeTo(false);
    unshiftSubtitle();
}

void PlayerControls::fadeTo(bool visible)
{
    m_visible = visible;
    m_fade->stop();
    // Starting from the current opacity lets a reversed fade continue where the other stopped: a
    // fade-out halted at 0.4 fades back in from 0.4 to 1.
    m_fade->setStartValue(m_opacity->opacity());
    m_fade->setEndValue(visible ? 1.0 : 0.0);
    m_opacity->setEnabled(true);
    m_fade->start();
}

void PlayerControls::onFadeFinished()
{
    // The effect stays on only while the layer is below full opacity.
    m_opacity->setEnabled(m_opacity->opacity() < 1.0);
    // Only a fade-out that ran to its end on a shown set removes the bars; a hover during the fade
    // stops it without a finished signal and sets m_visible again.
    if (m_visible || !onScreen())
        return;
    m_mount = false;
    unmountBars();
    // The pointer is blanked only with the bars; onHover brings the arrow back.
    setCursor(Qt::BlankCursor);
}

void PlayerControls::enterEvent(QEnterEvent *event)
{
    QWidget::enterEvent(event);
    onHover();
}

void PlayerControls::leaveEvent(QEvent *event)
{
    QWidget::leaveEvent(event);
    onExit();
}

void PlayerControls::mousePressEvent(QMouseEvent *event)
{
    // Other buttons are ignored so they reach the parent.
    if (event->button() != Qt::LeftButton) {
        event->ignore();
        return;
    }
    m_pressActive = true;
    m_pressRecognised = false;
    m_dragging = false;
    m_pressSlipped = false;
    // Each left press resets the gesture flags; the timer, movement or release then decides what
    // it becomes.
    m_pressPos = m_lastDragPos = event->position().toPoint();
    m_pressTimer->start();
}

void PlayerControls::recognisePress()
{
    m_pressTimer->stop();
    // Runs at most once per press: from the timer after kPressTimeoutMs, or from the release if
    // that comes first.
    if (!m_pressActive || m_pressRecognised || m_dragging || m_pressSlipped)
        return;
    m_pressRecognised = true;
    // The seek bar and the bottom bar live down there while the bars are mounted.
    const int guard = height() - subtitleVerticalShiftOffset() - ControlsTheme::kPressGuard;
    if (m_mount && m_pressPos.y() >= guard)
        return;
    m_commands->playOrPause();
}

void PlayerControls::mouseMoveEvent(QMouseEvent *event)
{
    // Every move, pressed or not, shows the bars first.
    onHover();
    if (!m_pressActive || !(event->buttons() & Qt::LeftButton))
        return;
    const QPoint pos = event->position().toPoint();
    if (!m_dragging) {
        const QPoint moved = pos - m_pressPos;
        // Only a vertical move of the drag distance starts a drag; a shorter or sideways move of
        // that Manhattan length marks the press slipped, cancelling it, but it can still become a
        // drag later.
        if (std::abs(moved.y()) < QApplication::startDragDistance()) {
            // Slid sideways off the spot: neither a press nor (yet) a volume drag.
            if (moved.manhattanLength() >= QApplication::startDragDistance()) {
                m_pressSlipped = true;
                m_pressTimer->stop();
            }
            return;
        }
        m_dragging = true;
        m_pressTimer->stop();
    }
    // Measured from the previous move event, not the press point, so the step direction follows
    // the latest motion.
    const int dy = pos.y() - m_lastDragPos.y();
    m_lastDragPos = pos;
    // One step per movement, however far it went: down is quieter.
    if (dy > 0)
        stepVolume(-ControlsTheme::kVolumeStep);
    else if (dy < 0)
        stepVolume(ControlsTheme::kVolumeStep);
}

void PlayerControls::mouseReleaseEvent(QMouseEvent *event)
{
    // A release with no active press is ignored.
    if (event->button() != Qt::LeftButton || !m_pressActive) {
        event->ignore();
        return;
    }
    const bool dragged = m_dragging || m_pressSlipped;
    // Runs before the flags it reads are cleared.
    if (!dragged)
        recognisePress();
    m_pressActive = false;
    m_dragging = false;
    m_pressSlipped = false;
    if (dragged)
        return;
    // Two quick releases that were not drags each also ran recognisePress, so outside the guarded
    // band play toggles twice before full screen toggles.
    const bool doublePress = m_lastTapTime && m_lastTapTime->elapsed() < ControlsTheme::kDoublePress.count();
    m_lastTapTime.emplace();
    m_lastTapTime->start();
    if (doublePress)
        toggleFullScreen(); // this set goes; nothing of it is touched after
}

void PlayerControls::wheelEvent(QWheelEvent *event)
{
    // A scroll with no vertical part is ignored so it propagates; any vertical scroll, however
    // large, is one step.
    const int dy = event->angleDelta().y();
    if (dy == 0) {
        event->ignore();
        return;
    }
    stepVolume(dy > 0 ? ControlsTheme::kVolumeStep : -ControlsTheme::kVolumeStep);
}

double PlayerControls::currentVolume() const
{
    // The pending request wins over the player's value; with no player the volume reads 0.
    if (m_requestedVolume)
        return *m_requestedVolume;
    return m_player ? m_player->volume() : 0;
}

void PlayerControls::stepVolume(double step)
{
    // Clamped here too: at 98 a step of 5 gives 103, which becomes 100.
    const double target = std::clamp(currentVolume() + step, 0.0, 100.0);
    // Recorded before sending, so the next step in a burst adds to it before volumeChanged
    // arrives.
    m_requestedVolume = target;
    m_commands->setVolume(target);
}

void PlayerControls::seekBy(qint64 deltaMs)
{
    // Relative to the last published position and not clamped, so skipping back near the start
    // passes a negative target on.
    if (m_player)
        m_commands->seek(m_player->position() + deltaMs);
}

void PlayerControls::toggleFullScreen()
{
    m_view.toggleFullScreen();
}

Navigator *PlayerControls::owningNavigator() const
{
    // Only the stack that holds the player: a set outside any leaves the others alone.
    Navigator *navigator = Navigator::of(this);
    return navigator && navigator->isAncestorOf(this) ? navigator : nullptr;
}

void PlayerControls::closePlayer()
{
    // Looked up and held in a QPointer before full screen is left, so back() reaches the navigator
    // found before leaving and runs only if it still exists.
    QPointer<Navigator> navigator = owningNavigator();
    if (m_view.isFullScreen())
        m_view.exitFullScreen();
    if (navigator)
        navigator->back();
}

void PlayerControls::keyPressEvent(QKeyEvent *event)
{
    // Keys no shortcut takes go to QWidget, which passes them to the parent.
    if (!handleShortcut(event))
        QWidget::keyPressEvent(event);
}

bool PlayerControls::handleShortcut(QKeyEvent *event)
{
    using namespace ControlsTheme;
    // Only these four modifiers count, so an arrow with Keypad set still works.
    const Qt::KeyboardModifiers held =
        event->modifiers() & (Qt::ControlModifier | Qt::ShiftModifier | Qt::AltModifier | Qt::MetaModifier);
    const int key = event->key();
    // Any held modifier hands the key back, leaving combinations such as Ctrl+Left to others.
    if (held != Qt::NoModifier)
        return false;
    switch (key) {
    case Qt::Key_MediaPlay:
        m_commands->play();
        break;
    case Qt::Key_MediaPause:
        m_commands->pause();
        break;
    case Qt::Key_MediaTogglePlayPause:
    case Qt::Key_Space:
        m_commands->playOrPause();
        break;
    case Qt::Key_MediaNext:
        m_commands->next();
        break;
    case Qt::Key_MediaPrevious:
        m_commands->previous();
        break;
    case Qt::Key_J:
        seekBy(-kSkipStep.count());
        break;
    case Qt::Key_I:
        seekBy(kSkipStep.count());
        break;
    case Qt::Key_Left:
        seekBy(-kArrowStep.count());
        break;
    case Qt::Key_Right:
        seekBy(kArrowStep.count());
        break;
    case Qt::Key_Up:
        stepVolume(kVolumeStep);
        break;
    case Qt::Key_Down:
        stepVolume(-kVolumeStep);
        break;
    case Qt::Key_F:
        toggleFullScreen();
        break;
    case Qt::Key_Escape:
    case Qt::Key_Back:
        if (m_view.isFullScreen()) {
            m_view.exitFullScreen();
        } else if (!event->isAutoRepeat()) {
            // A held key is one request: it must not close page after page.
            if (Navigator *navigator = owningNavigator())
                navigator->back();
        }
        break;
    default:
        return false;
    }
    // Handled keys are accepted so they do not reach the parent.
    event->accept();
    return true;
}
