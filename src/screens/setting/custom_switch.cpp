/*
 * Paints a labelled on/off switch. The text for the current state is right-aligned in a column as
 * wide as the longer of the two texts, followed by a rounded track whose knob sits at its left or
 * right end. Every size is a fixed base measure times m_scale. The widget never takes focus and
 * never flips its own value: a press and release both inside the track pass the opposite value to
 * the callback. The drawn state changes only through setValue.
 */
#include "screens/setting/custom_switch.h"

#include "utils/widgets/widget_fonts.h"

#include <QMouseEvent>
#include <QPainter>

namespace {
constexpr int kGap = 8;
constexpr int kTrackWidth = 40;
constexpr int kTrackHeight = 22;
} // namespace

CustomSwitch::CustomSwitch(const QString &onText, const QString &offText, const QColor &onColor,
                           const QColor &offColor, ChangeCallback onChanged, bool value, QWidget *parent)
    : QWidget(parent)
    , m_onText(onText)
    , m_offText(offText)
    , m_onColor(onColor)
    , m_offColor(offColor)
    , m_onChanged(std::move(onChanged))
    , m_value(value)
{
    setFocusPolicy(Qt::NoFocus);
    setCursor(Qt::PointingHandCursor);
    setFont(WidgetFonts::poppins(16, QFont::Medium));
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

void CustomSwitch::setValue(bool value)
{
    if (value == m_value)
        return;
    m_value = value;
    update();
}

void CustomSwitch::setScale(qreal scale)
{
    // Non-positive scales and the current scale are ignored; otherwise the font, size hint and
    // painting all follow the new scale.
    if (qFuzzyCompare(scale, m_scale) || scale <= 0)
        return;
    m_scale = scale;
    setFont(WidgetFonts::poppins(16 * m_scale, QFont::Medium));
    updateGeometry();
    update();
}

int CustomSwitch::labelWidth() const
{
    const QFontMetrics metrics(font());
    // Sized for the wider text so the track stays put when the label changes.
    return qMax(metrics.horizontalAdvance(m_onText), metrics.horizontalAdvance(m_offText));
}

QRect CustomSwitch::switchRect() const
{
    const int trackWidth = qRound(kTrackWidth * m_scale);
    const int trackHeight = qRound(kTrackHeight * m_scale);
    // At scale 1.5 the track is 60 by 33 px and starts 12 px after the label column, vertically
    // centred.
    return QRect(labelWidth() + qRound(kGap * m_scale), (height() - trackHeight) / 2, trackWidth, trackHeight);
}

QSize CustomSwitch::sizeHint() const
{
    const int trackHeight = qRound(kTrackHeight * m_scale);
    // At scale 1 with a 100 px label, the hint is 100 + 8 + 40 + 2 = 150 px wide.
    return {labelWidth() + qRound(kGap * m_scale) + qRound(kTrackWidth * m_scale) + 2,
            qMax(trackHeight, QFontMetrics(font()).height()) + 4};
}

void CustomSwitch::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setFont(font());
    p.setPen(labelColor());
    p.drawText(QRect(0, 0, labelWidth(), height()), Qt::AlignVCenter | Qt::AlignRight, label());

    const QRectF track = QRectF(switchRect()).adjusted(0.5, 0.5, -0.5, -0.5);
    p.setPen(Qt::NoPen);
    p.setBrush(m_value ? kGreen.darker(130) : QColor(Qt::black));
    p.drawRoundedRect(track, track.height() / 2, track.height() / 2);
    // The knob is 4 px smaller than the track's height, leaving a 2 px rim all round.
    const qreal d = track.height() - 4;
    const qreal x = m_value ? track.right() - 2 - d : track.left() + 2;
    p.setBrush(m_value ? kGreen : QColor(0xBD, 0xBD, 0xBD));
    p.drawEllipse(QRectF(x, track.top() + 2, d, d));
}

void CustomSwitch::mousePressEvent(QMouseEvent *event)
{
    // Only a left-button press inside the track arms the switch.
    m_pressed = event->button() == Qt::LeftButton && switchRect().contains(event->position().toPoint());
    // A press beside the switch belongs to the row around it.
    event->setAccepted(m_pressed);
}

void CustomSwitch::mouseReleaseEvent(QMouseEvent *event)
{
    if (!m_pressed) {
        event->ignore();
        return;
    }
    // The release must also land inside the track, so dragging off it before letting go changes
    // nothing.
    const bool flip = switchRect().contains(event->position().toPoint());
    m_pressed = false;
    event->accept();
    if (flip && m_onChanged)
        m_onChanged(!m_value);
}
