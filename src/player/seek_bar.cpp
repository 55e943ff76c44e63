/*
 * Draws the player's seek bar and turns a press and release into a seek. The bar mirrors the
 * player's position, duration and buffer, and repaints only when a part's drawn edge moves by a
 * quarter device pixel. Hover drives an animated value from 0 to 1 that thickens the track and
 * grows the thumb. While the button is held, the played part follows the pointer instead of the
 * player. Release emits seekEnded and seeks through the commands to the pointer's share of the
 * duration.
 */
#include "player/seek_bar.h"

#include "player/controls_theme.h"
#include "player/mpv_player.h"
#include "player/player_commands.h"

#include <QEnterEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QVariantAnimation>

#include <algorithm>
#include <cmath>

namespace {

// Example: 30,000 of 120,000 gives 0.25. A zero part or whole gives 0 instead of dividing by zero.
// The clamp keeps a buffer past the end at 1 and a negative value at 0.
qreal fractionOf(qint64 part, qint64 whole)
{
    if (part == 0 || whole == 0)
        return 0;
    return std::clamp(qreal(part) / qreal(whole), 0.0, 1.0);
}

} // namespace

SeekBar::SeekBar(MpvPlayer *player, PlayerCommands &commands, QWidget *parent) : QWidget(parent), m_commands(commands)
{
    setObjectName(QStringLiteral("seekBar"));
    setCursor(Qt::PointingHandCursor);
    setMouseTracking(true);
    m_hoverAnimation = new QVariantAnimation(this);
    m_hoverAnimation->setDuration(int(ControlsTheme::kSeekBarAnimation.count()));
    connect(m_hoverAnimation, &QVariantAnimation::valueChanged, this, [this](const QVariant &v) {
        m_hoverValue = v.toReal();
        update();
    });
    if (!player)
        return;
    m_position = player->position();
    m_duration = player->duration();
    m_buffer = player->buffer();
    auto onScreen = [this] { return isVisible(); };
    connect(player, &MpvPlayer::playingChanged, this, [this, onScreen] {
        if (onScreen())
            update();
    });
    connect(player, &MpvPlayer::completedChanged, this, [this, onScreen] {
        if (!onScreen())
            return;
        // Once playback completes, the played part is drawn empty.
        m_position = 0;
        update();
    });
    // The position moves with every video frame; the bar is drawn again only when its played
    // part moved on the screen.
    connect(player, &MpvPlayer::positionChanged, this, [this, onScreen](qint64 ms) {
        // During a drag the player's position is not taken, so the played part stays under the
        // pointer.
        if (!onScreen() || m_dragging)
            return;
        // Example: width 400, pixel ratio 2 and fraction 0.25 give an extent of 800. A new
        // position that still rounds to 800 causes no repaint.
        const int before = drawnExtent(playedFraction());
        m_position = ms;
        if (drawnExtent(playedFraction()) != before)
            updateTrack();
    });
    connect(player, &MpvPlayer::durationChanged, this, [this, onScreen](qint64 ms) {
        if (!onScreen())
            return;
        m_duration = ms;
        update();
    });
    connect(player, &MpvPlayer::bufferChanged, this, [this, onScreen](qint64 ms) {
        if (!onScreen())
            return;
        const int before = drawnExtent(bufferPercent());
        m_buffer = ms;
        if (drawnExtent(bufferPercent()) != before)
            updateTrack();
    });
}

qreal SeekBar::positionPercent() const
{
    return fractionOf(m_position, m_duration);
}

int SeekBar::drawnExtent(qreal fraction) const
{
    // In quarter device pixels: what antialiasing still shows of a part's edge.
    return qRound(fraction * width() * devicePixelRatioF() * 4);
}

void SeekBar::updateTrack()
{
    // The thumb rides on the track while the pointer is over it: then the whole bar changes.
    if (m_hoverValue > 0) {
        update();
        return;
    }
    // Otherwise only the thin track: the bar's hit area reaches over the buttons below, and
    // they need not be drawn again for it.
    const qreal top = (height() - ControlsTheme::kSeekBarHeight) / 2;
    update(QRectF(0, top, width(), ControlsTheme::kSeekBarHeight).toAlignedRect());
}

qreal SeekBar::bufferPercent() const
{
    return fractionOf(m_buffer, m_duration);
}

qreal SeekBar::playedFraction() const
{
    return m_dragging ? m_pointerFraction : positionPercent();
}

QSize SeekBar::sizeHint() const
{
    return {200, ControlsTheme::kSeekBarHitHeight};
}

void SeekBar::onHover(qreal x)
{
    // The fraction is clamped to the bar. A zero-width bar gives 0.
    m_pointerFraction = width() > 0 ? std::clamp(x / width(), 0.0, 1.0) : 0.0;
    // Only the first hover starts the grow animation. Later moves just repaint.
    if (!m_hovering) {
        m_hovering = true;
        animateHover();
    }
    update();
}

void SeekBar::animateHover()
{
    // The target stays 1 while dragging, so the track stays thick even after the pointer leaves.
    const qreal target = m_hovering || m_dragging ? 1 : 0;
    m_hoverAnimation->stop();
    m_hoverAnimation->setStartValue(m_hoverValue);
    m_hoverAnimation->setEndValue(target);
    m_hoverAnimation->start();
}

void SeekBar::enterEvent(QEnterEvent *event)
{
    onHover(event->position().x());
}

void SeekBar::leaveEvent(QEvent *)
{
    m_hovering = false;
    // Setting the fraction to 0 hides the pointer segment.
    m_pointerFraction = 0;
    animateHover();
    update();
}

void SeekBar::mousePressEvent(QMouseEvent *event)
{
    // Other buttons are ignored and pass to the parent.
    if (event->button() != Qt::LeftButton) {
        event->ignore();
        return;
    }
    // A press does not seek by itself. The pointer fraction comes from the last hover or move.
    Q_EMIT seekStarted();
    m_dragging = true;
    animateHover();
    update();
}

void SeekBar::mouseMoveEvent(QMouseEvent *event)
{
    onHover(event->position().x());
    // Plain movement also reaches the control set, which shows itself on every one.
    if (!m_dragging)
        event->ignore();
}

void SeekBar::mouseReleaseEvent(QMouseEvent *event)
{
    // A release with no press on this bar is passed on.
    if (event->button() != Qt::LeftButton || !m_dragging) {
        event->ignore();
        return;
    }
    Q_EMIT seekEnded();
    m_dragging = false;
    // Example: a 600,000 ms duration at fraction 0.5 gives a target of 300,000 ms. Setting
    // m_position keeps the played part at the target until the player reports a new position.
    const qint64 target = std::llround(double(m_duration) * m_pointerFraction);
    m_commands.seek(target);
    m_position = target;
    animateHover();
    update();
}

void SeekBar::paintEvent(QPaintEvent *)
{
    using namespace ControlsTheme;
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const qreal w = width();
    // The height moves from kSeekBarHeight to kSeekBarHoverHeight as the hover value goes from 0
    // to 1.
    const qreal trackHeight = kSeekBarHeight + (kSeekBarHoverHeight - kSeekBarHeight) * m_hoverValue;
    const qreal top = (height() - trackHeight) / 2;
    auto segment = [&](qreal fraction, const QColor &color) {
        if (fraction > 0)
            p.fillRect(QRectF(0, top, w * fraction, trackHeight), color);
    };
    // Every segment starts at the left edge and is painted in this order, so each later segment
    // covers the ones before it.
    segment(1, kSeekTrackColor);
    segment(m_pointerFraction, kSeekPointerColor);
    segment(bufferPercent(), kSeekBufferColor);
    const qreal played = playedFraction();
    segment(played, kSeekPlayedColor);

    const qreal thumb = kSeekThumbSize * m_hoverValue;
    // The thumb is drawn only once it is larger than half a pixel. It is offset by half its
    // missing size, so it grows around a fixed centre.
    if (thumb > 0.5) {
        const qreal left = (w - kSeekThumbSize / 2.0) * played;
        p.setPen(Qt::NoPen);
        p.setBrush(kSeekThumbColor);
        p.drawEllipse(QRectF(left + (kSeekThumbSize - thumb) / 2, (height() - thumb) / 2, thumb, thumb));
    }
}
