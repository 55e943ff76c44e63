/*
 * Draws and drives the two controls above the history rows. RefreshStrip is an invisible focus
 * stop: Up, Select or Enter become its onRefresh callback, and each focus gain or loss is reported
 * through onFocusChange. DeleteAllButton paints a scaled box whose look follows setSelected, and
 * reports pointer entry through onHover and a completed left click through onClick. Neither class
 * decides anything itself; the owning page sets the callbacks and the selected state.
 */
#include "screens/recent/recent_controls.h"

#include "utils/app_colors.h"
#include "utils/theme.h"
#include "utils/widgets/activation_keys.h"
#include "utils/widgets/widget_fonts.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

namespace {

constexpr int kStripHeight = 10;
// "clock-rotate-left" of the icon font: the history icon.
constexpr char32_t kHistoryGlyph = 0xF1DA;
constexpr int kIconSize = 30;
constexpr int kBoxWidth = 150;
constexpr int kBoxHeight = 40;

} // namespace

RefreshStrip::RefreshStrip(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("refreshStrip"));
    setFocusPolicy(Qt::StrongFocus);
    // Zero width keeps the strip invisible, while its 10-pixel height still gives the layout a row
    // where the focus can land.
    setFixedSize(0, kStripHeight);
    // The strip acts on Select and Enter itself, as on Up.
    ActivationKeys::markHandled(this);
}

void RefreshStrip::keyPressEvent(QKeyEvent *event)
{
    // The keypad is the only modifier tolerated, so keypad Up still counts, while Shift+Up or
    // Ctrl+Enter fall through to the base class.
    const bool plain = !(event->modifiers() & ~Qt::KeypadModifier);
    if (plain && (event->key() == Qt::Key_Up || ActivationKeys::isActivation(event))) {
        event->accept();
        // Auto-repeats are accepted too, so a held key does not reach the parent, but only the
        // first press refreshes; a null onRefresh just swallows the key.
        if (!event->isAutoRepeat() && onRefresh)
            onRefresh();
        return;
    }
    QWidget::keyPressEvent(event);
}

void RefreshStrip::focusInEvent(QFocusEvent *event)
{
    QWidget::focusInEvent(event);
    if (onFocusChange)
        onFocusChange();
}

void RefreshStrip::focusOutEvent(QFocusEvent *event)
{
    QWidget::focusOutEvent(event);
    if (onFocusChange)
        onFocusChange();
}

DeleteAllButton::DeleteAllButton(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("deleteAllButton"));
    // The size hint of 165 by 44 is the 150 by 40 box grown by 1.1, so the selected box is never
    // clipped.
    setFixedSize(sizeHint());
    setCursor(Qt::PointingHandCursor);
    setAttribute(Qt::WA_Hover);
}

void DeleteAllButton::setSelected(bool selected)
{
    if (m_selected == selected)
        return;
    m_selected = selected;
    update();
}

void DeleteAllButton::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    // The 150 by 40 box, scaled about its centre; the widget has the room of the grown box.
    const qreal scale = m_selected ? 1.1 : 0.9;
    const QPointF centre = QRectF(rect()).center();
    p.translate(centre);
    p.scale(scale, scale);
    // After the translate the box is centred on the origin, so the scale grows or shrinks it about
    // the widget's centre; unselected at 0.9 it is 135 by 36.
    const QRectF box(-kBoxWidth / 2.0, -kBoxHeight / 2.0, kBoxWidth, kBoxHeight);
    p.fillRect(box, m_selected ? AppColors::accent : QColor(Qt::white));

    const QString icon = WidgetFonts::glyph(kHistoryGlyph);
    // The icon font fills more of its box than a 30-pixel icon of the usual set does.
    const QFont iconFont = WidgetFonts::icons(kIconSize * 0.8);
    const QFont textFont = Themes::current().textTheme.titleSmall.font;
    const QFontMetricsF iconMetrics(iconFont);
    const QFontMetricsF textMetrics(textFont);
    const qreal gap = 4;
    const qreal iconWidth = qMax<qreal>(kIconSize, iconMetrics.horizontalAdvance(icon));
    // The text gets what is left after 8 pixels of padding, the icon slot and the gap, e.g. 150 -
    // 8 - 30 - 4 = 108 pixels with a 30-pixel icon; longer text is elided.
    const qreal room = kBoxWidth - 8 - iconWidth - gap;
    const QString text = textMetrics.elidedText(QStringLiteral("Delete all"), Qt::ElideRight, room);
    const qreal total = iconWidth + gap + textMetrics.horizontalAdvance(text);
    // Icon and text are centred as one group, but they never start closer than 4 pixels to the
    // box's left edge.
    qreal x = box.left() + qMax<qreal>(4, (kBoxWidth - total) / 2);

    p.setPen(AppColors::darkerGrey);
    p.setFont(iconFont);
    p.drawText(QRectF(x, box.top(), iconWidth, kBoxHeight), Qt::AlignCenter, icon);
    x += iconWidth + gap;
    p.setFont(textFont);
    p.drawText(QRectF(x, box.top(), box.right() - x, kBoxHeight), Qt::AlignVCenter | Qt::AlignLeft, text);
}

void DeleteAllButton::enterEvent(QEnterEvent *event)
{
    QWidget::enterEvent(event);
    if (onHover)
        onHover();
}

void DeleteAllButton::mousePressEvent(QMouseEvent *event)
{
    // Only a left press arms the click; a press of any other button disarms it.
    m_pressed = event->button() == Qt::LeftButton;
    event->accept();
}

void DeleteAllButton::mouseReleaseEvent(QMouseEvent *event)
{
    // A click needs both the press and the release on the left button, and the release inside the
    // widget, so dragging off before releasing cancels it.
    const bool click = m_pressed && event->button() == Qt::LeftButton && rect().contains(event->position().toPoint());
    m_pressed = false;
    event->accept();
    if (click && onClick)
        onClick();
}
