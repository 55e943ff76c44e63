/*
 * Formats times and draws two of the bar views: the play/pause button and the position text.
 * durationLabel turns milliseconds into colon-separated fields, and how many fields it uses
 * depends on a reference length. PositionLabel uses it for its text, and again with every digit
 * set to 0 to get a width that holds still. PlayPauseButton animates a value between 0 and 1
 * toward the player's playing state and hands it to the icon painter. Both views skip player
 * signals that arrive while they are hidden.
 */
#include "player/player_views.h"

#include "player/controls_theme.h"
#include "player/mpv_player.h"
#include "player/player_commands.h"
#include "utils/assets.h"

#include <QFontMetrics>
#include <QPainter>
#include <QRegularExpression>
#include <QVariantAnimation>

#include <cstdlib>

namespace {

constexpr qint64 kHour = 3600 * 1000;
constexpr qint64 kDay = 24 * kHour;

QString padded(qint64 value, int width)
{
    return QString::number(value).rightJustified(width, QLatin1Char('0'));
}

QFont positionFont()
{
    QFont font(QString::fromLatin1(Assets::kAppFontFamily));
    font.setPixelSize(ControlsTheme::kPositionTextSize);
    return font;
}

} // namespace

// Example: 3,725,000 ms with a two-hour reference gives d = 3725 and "01:02:05". The same value
// with a thirty-minute reference gives "62:05".
QString durationLabel(qint64 valueMs, qint64 referenceMs)
{
    // The value is truncated to whole seconds. The reference stays in milliseconds because it is
    // compared with kHour and kDay.
    const qint64 d = std::llabs(valueMs) / 1000;
    const qint64 r = std::llabs(referenceMs);
    const qint64 seconds = d % 60;
    if (r <= kHour)
        return padded(d / 60, 2) + QLatin1Char(':') + padded(seconds, 2);
    const qint64 minutes = (d / 60) % 60;
    if (r <= kDay)
        return padded(d / 3600, 2) + QLatin1Char(':') + padded(minutes, 2) + QLatin1Char(':') + padded(seconds, 2);
    // Beyond a day, the day count is padded to three digits.
    return padded(d / 86400, 3) + QLatin1Char(':') + padded((d / 3600) % 24, 2) + QLatin1Char(':') + padded(minutes, 2)
        + QLatin1Char(':') + padded(seconds, 2);
}

PlayPauseButton::PlayPauseButton(MpvPlayer *player, PlayerCommands &commands, QWidget *parent)
    : ControlButton(QStringLiteral("playPauseButton"), {}, parent)
{
    setAccessibleName(QStringLiteral("Play or pause"));
    // A button made during playback starts at the player's state, with no animation.
    m_value = m_target = player && player->playing() ? 1 : 0;
    setIconPainter([this](QPainter &p, const QRectF &box) { ControlIcons::playPause(p, box, m_value); });
    m_animation = new QVariantAnimation(this);
    m_animation->setDuration(int(ControlsTheme::kPlayPauseAnimation.count()));
    connect(m_animation, &QVariantAnimation::valueChanged, this, [this](const QVariant &v) {
        m_value = v.toReal();
        update();
    });
    if (player)
        connect(player, &MpvPlayer::playingChanged, this, &PlayPauseButton::onPlaying);
    connect(this, &QAbstractButton::clicked, this, [&commands] { commands.playOrPause(); });
}

void PlayPauseButton::onPlaying(bool playing)
{
    if (!isVisible())
        return;
    m_target = playing ? 1 : 0;
    // The animation restarts from the current m_value, so a toggle during an animation turns back
    // from where it is instead of jumping to an end.
    m_animation->stop();
    m_animation->setStartValue(m_value);
    m_animation->setEndValue(m_target);
    m_animation->start();
}

PositionLabel::PositionLabel(MpvPlayer *player, QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("positionLabel"));
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFont(positionFont());
    if (!player)
        return;
    m_position = player->position();
    m_duration = player->duration();
    // The position moves with every video frame, the text once a second.
    connect(player, &MpvPlayer::positionChanged, this, [this](qint64 ms) {
        if (!isVisible())
            return;
        // The second is only repainted when the shown second changes. For example, 61,200 ms and
        // 61,900 ms both read "01:01" for a short title.
        const QString before = text();
        m_position = ms;
        if (text() != before)
            update();
    });
    connect(player, &MpvPlayer::durationChanged, this, [this](qint64 ms) {
        if (!isVisible())
            return;
        m_duration = ms;
        // The width from sizeHint depends on the duration, so the layout must ask again.
        updateGeometry();
        update();
    });
}

QString PositionLabel::text() const
{
    return durationLabel(m_position, m_duration) + QStringLiteral(" / ") + durationLabel(m_duration, m_duration);
}

QSize PositionLabel::sizeHint() const
{
    // Wide enough for the longest text of this duration, so the bar does not twitch as it ticks.
    const QFontMetrics metrics(font());
    // With every digit made 0, the width depends only on the field layout. It changes only when
    // the duration crosses an hour or a day. The extra 16 covers the 8 px left inset in paintEvent
    // and the same on the right.
    const QString widest = durationLabel(m_duration, m_duration).replace(QRegularExpression(QStringLiteral("\\d")),
                                                                          QStringLiteral("0"));
    return {metrics.horizontalAdvance(widest + QStringLiteral(" / ") + widest) + 16, ControlsTheme::kBarHeight};
}

void PositionLabel::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setPen(Qt::white);
    p.setFont(font());
    p.drawText(rect().adjusted(8, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter, text());
}
