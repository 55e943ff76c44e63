/*
 * Volume control: an icon button that mutes, followed by a slider area that opens while the
 * pointer is over the widget and closes when it leaves. Slider drags, wheel turns and icon clicks
 * all ask PlayerCommands::setVolume, while m_volume and the icon change only in onVolume, on the
 * player's volumeChanged reports. Each step of the open animation sets the slider's opacity and
 * lays the children out again, and layoutChildren fixes the widget's width from sizeHint. When the
 * icon's kind changes, the old icon fades out as the new one fades in.
 */
#include "player/volume_button.h"

#include "player/controls_theme.h"
#include "player/mpv_player.h"
#include "player/player_commands.h"

#include <QEnterEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QVariantAnimation>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>

namespace {

constexpr int kGapBeforeIcon = 4;

// Only exactly 0 gives Off; otherwise 49.9 gives Down and 50 gives Up.
ControlIcons::Volume iconFor(double volume)
{
    if (volume == 0)
        return ControlIcons::Volume::Off;
    return volume < 50 ? ControlIcons::Volume::Down : ControlIcons::Volume::Up;
}

} // namespace

// The layout here is checked against these two theme widths at build time, so changing either
// stops the build.
static_assert(ControlsTheme::kVolumeAreaOpen == 82 && ControlsTheme::kVolumeAreaClosed == 12);

VolumeSlider::VolumeSlider(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("volumeSlider"));
    setFixedSize(ControlsTheme::kVolumeSliderWidth, ControlsTheme::kBarHeight);
    setCursor(Qt::PointingHandCursor);
    setMouseTracking(true); // plain moves pass on to the control set
}

void VolumeSlider::setValue(double value)
{
    // Clamped here as well because values from the player arrive through this setter too.
    m_value = std::clamp(value, 0.0, 100.0);
    update();
}

void VolumeSlider::setOpacity(qreal opacity)
{
    m_opacity = opacity;
    update();
}

double VolumeSlider::valueAt(qreal x) const
{
    // Example: width 60, x 45 gives 0.75, so 75; a pointer past either end clamps, and a zero
    // width gives 0 instead of dividing by zero.
    return width() > 0 ? std::clamp(x / width(), 0.0, 1.0) * 100.0 : 0.0;
}

void VolumeSlider::paintEvent(QPaintEvent *)
{
    using namespace ControlsTheme;
    // A fully closed slider paints nothing.
    if (m_opacity <= 0)
        return;
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setOpacity(m_opacity);
    const qreal w = width();
    const qreal top = (height() - kVolumeTrackHeight) / 2;
    const qreal active = w * m_value / 100.0;
    p.fillRect(QRectF(0, top, w, kVolumeTrackHeight), kVolumeInactiveColor);
    p.fillRect(QRectF(0, top, active, kVolumeTrackHeight), kVolumeActiveColor);
    p.setPen(Qt::NoPen);
    p.setBrush(kVolumeThumbColor);
    const qreal r = kVolumeThumbSize / 2.0;
    // The thumb's centre is kept r inside both ends, so at volume 0 or 100 the whole circle stays
    // within the widget.
    p.drawEllipse(QPointF(std::clamp(active, r, w - r), height() / 2.0), r, r);
}

void VolumeSlider::mousePressEvent(QMouseEvent *event)
{
    // Ignored presses go on to the parent.
    if (event->button() != Qt::LeftButton) {
        event->ignore();
        return;
    }
    m_pressed = true;
    setValue(valueAt(event->position().x()));
    Q_EMIT moved(m_value);
}

void VolumeSlider::mouseMoveEvent(QMouseEvent *event)
{
    // Mouse tracking is on, so plain moves reach here and must be ignored to pass on.
    if (!m_pressed) {
        event->ignore();
        return;
    }
    const double value = valueAt(event->position().x());
    // Emitting only on a real change keeps setVolume from repeating the same value.
    if (value != m_value) {
        setValue(value);
        Q_EMIT moved(m_value);
    }
}

void VolumeSlider::mouseReleaseEvent(QMouseEvent *event)
{
    if (!m_pressed) {
        event->ignore();
        return;
    }
    m_pressed = false;
}

VolumeButton::VolumeButton(MpvPlayer *player, PlayerCommands &commands, QWidget *parent)
    : QWidget(parent), m_commands(commands)
{
    setObjectName(QStringLiteral("volumeButton"));
    setMouseTracking(true);
    // No player starts the control at 0.
    m_volume = player ? std::clamp(player->volume(), 0.0, 100.0) : 0.0;
    // Both equal, so nothing cross-fades before the first change.
    m_shownIcon = m_previousIcon = int(iconFor(m_volume));

    m_icon = new ControlButton(QStringLiteral("volumeIconButton"), {}, this);
    m_icon->setAccessibleName(QStringLiteral("Mute"));
    m_icon->setIconPainter([this](QPainter &p, const QRectF &box) {
        const qreal side = ControlsTheme::kVolumeIconSize;
        const QRectF small(box.center().x() - side / 2, box.center().y() - side / 2, side, side);
        const qreal opacity = p.opacity();
        // m_iconMix runs 0 to 1; at 1 only the current icon is painted.
        if (m_iconMix < 1) {
            p.setOpacity(opacity * (1 - m_iconMix));
            ControlIcons::volume(p, small, ControlIcons::Volume(m_previousIcon));
        }
        p.setOpacity(opacity * m_iconMix);
        ControlIcons::volume(p, small, ControlIcons::Volume(m_shownIcon));
        p.setOpacity(opacity);
    });
    connect(m_icon, &QAbstractButton::clicked, this, &VolumeButton::toggleMute);

    // The slider area clips its content while it is narrower than it.
    m_area = new QWidget(this);
    m_area->setObjectName(QStringLiteral("volumeSliderArea"));
    m_area->setMouseTracking(true);
    m_slider = new VolumeSlider(m_area);
    m_slider->move(ControlsTheme::kVolumeSliderGapBefore, 0);
    m_slider->setValue(m_volume);
    // Clearing the mute makes the next icon click mute again rather than restore.
    connect(m_slider, &VolumeSlider::moved, this, [this](double value) {
        m_commands.setVolume(value);
        m_muted = false;
    });

    m_openAnimation = new QVariantAnimation(this);
    m_openAnimation->setDuration(int(ControlsTheme::kVolumeAnimation.count()));
    connect(m_openAnimation, &QVariantAnimation::valueChanged, this, [this](const QVariant &v) {
        m_open = v.toReal();
        m_slider->setOpacity(m_open);
        updateGeometry();
        layoutChildren();
    });
    m_iconFade = new QVariantAnimation(this);
    m_iconFade->setDuration(int(ControlsTheme::kVolumeAnimation.count()));
    m_iconFade->setStartValue(0.0);
    m_iconFade->setEndValue(1.0);
    connect(m_iconFade, &QVariantAnimation::valueChanged, this, [this](const QVariant &v) {
        m_iconMix = v.toReal();
        m_icon->update();
    });

    if (player)
        connect(player, &MpvPlayer::volumeChanged, this, &VolumeButton::onVolume);
    layoutChildren();
}

QSize VolumeButton::sizeHint() const
{
    // The area's width is rounded up so a fractional width is not cut off.
    return {kGapBeforeIcon + ControlsTheme::kButtonSize + int(std::ceil(sliderAreaWidth())), ControlsTheme::kBarHeight};
}

void VolumeButton::layoutChildren()
{
    const int iconTop = (height() - m_icon->height()) / 2;
    m_icon->move(kGapBeforeIcon, iconTop);
    m_area->setGeometry(kGapBeforeIcon + m_icon->width(), 0, int(std::ceil(sliderAreaWidth())), height());
    // The fixed width makes the parent layout give exactly the current width on each animation
    // step.
    setFixedWidth(sizeHint().width());
}

void VolumeButton::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    layoutChildren();
}

void VolumeButton::onVolume(double volume)
{
    if (!isVisible())
        return;
    m_volume = std::clamp(volume, 0.0, 100.0);
    m_slider->setValue(m_volume);
    const int icon = int(iconFor(m_volume));
    // Only a change of icon kind fades: 49 to 30 stays Down and does not animate.
    if (icon != m_shownIcon) {
        m_previousIcon = m_shownIcon;
        m_shownIcon = icon;
        // Stopping first restarts the fade from 0 even when one is still running.
        m_iconFade->stop();
        m_iconFade->start();
    }
    m_icon->update();
}

void VolumeButton::toggleMute()
{
    // Three cases: muted restores the saved volume; a nonzero volume is saved and set to 0; a
    // volume already at 0 without a mute (say, the slider dragged there) jumps to 100.
    if (m_muted) {
        m_commands.setVolume(m_volumeBeforeMute);
        m_muted = false;
    } else if (m_volume != 0) {
        m_volumeBeforeMute = m_volume;
        m_commands.setVolume(0);
        m_muted = true;
    } else {
        m_volumeBeforeMute = 100;
        m_commands.setVolume(100);
        m_muted = false;
    }
}

void VolumeButton::setHovering(bool hovering)
{
    if (hovering == m_hovering)
        return;
    m_hovering = hovering;
    // Starting from the current m_open lets a reversal mid-animation continue from where it is
    // instead of jumping.
    m_openAnimation->stop();
    m_openAnimation->setStartValue(m_open);
    m_openAnimation->setEndValue(hovering ? 1.0 : 0.0);
    m_openAnimation->start();
}

void VolumeButton::enterEvent(QEnterEvent *event)
{
    QWidget::enterEvent(event);
    setHovering(true);
}

void VolumeButton::leaveEvent(QEvent *event)
{
    QWidget::leaveEvent(event);
    setHovering(false);
}

void VolumeButton::wheelEvent(QWheelEvent *event)
{
    // A purely horizontal wheel gives 0 here and is passed on.
    const int dy = event->angleDelta().y();
    if (dy == 0) {
        event->ignore();
        return;
    }
    // Away from the user is louder.
    const double step = dy > 0 ? ControlsTheme::kVolumeStep : -ControlsTheme::kVolumeStep;
    // One step per wheel event whatever its size, taken from the last volume the player reported.
    m_commands.setVolume(std::clamp(m_volume + step, 0.0, 100.0));
}
