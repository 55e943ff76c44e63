/*
 * Paints the controls of the title pages: a round back button, action buttons and link rows. Each
 * one draws from isHighlighted() and scale(), so a change of highlight alters fill, text colour
 * and drawn size together. ActionButton centres its icon and label as one group inside a box
 * scaled to 1 / 1.1 at rest, with a stacked-outline shadow under it.
 */
#include "screens/title/title_buttons.h"

#include "utils/app_colors.h"
#include "utils/theme.h"
#include "utils/widgets/widget_fonts.h"

#include <QPainter>
#include <QPainterPath>

namespace {

constexpr char32_t kChevronLeft = 0xF053;

// A soft shadow under a rounded box: a few widening, fading outlines.
void paintShadow(QPainter &p, const QRectF &box, qreal radius, qreal offsetY, int blur, qreal opacity)
{
    // There is one ring per 3 pixels of blur, and at least one; a blur of 20 gives 6 rings.
    const int steps = qMax(1, blur / 3);
    for (int i = steps; i >= 1; --i) {
        // Rings are drawn outermost first, each growing by half the blur times i / steps. With
        // blur 20 and 6 steps they grow from about 1.7 to 10 pixels. Each ring adds opacity /
        // steps, so the shade builds toward the full opacity where they all overlap, close to the
        // box.
        const qreal grow = blur * qreal(i) / steps / 2;
        QColor c(0, 0, 0);
        c.setAlphaF(opacity / steps);
        p.setPen(Qt::NoPen);
        p.setBrush(c);
        p.drawRoundedRect(box.adjusted(-grow, -grow, grow, grow).translated(0, offsetY), radius + grow, radius + grow);
    }
}

} // namespace

RoundBackButton::RoundBackButton(Look look, QWidget *parent) : TitleControl(parent), m_look(look)
{
    setObjectName(QStringLiteral("backButton"));
    setAccessibleName(QStringLiteral("Back"));
    setFixedSize(64, 64);
}

QColor RoundBackButton::fill() const
{
    // Only the FillsWhenHighlighted look turns to the accent colour; the other look keeps the
    // background fill.
    return m_look == Look::FillsWhenHighlighted && isHighlighted() ? AppColors::accent : AppColors::background;
}

void RoundBackButton::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // A 50-pixel circle at scale 1, centred in the fixed 64 by 64 widget.
    const qreal d = 50 * scale();
    const QRectF circle(QPointF(width() / 2.0 - d / 2, height() / 2.0 - d / 2), QSizeF(d, d));
    p.setPen(Qt::NoPen);
    p.setBrush(fill());
    p.drawEllipse(circle);
    // The chevron turns dark only on the accent fill and stays white on the background fill.
    const bool dark = m_look == Look::FillsWhenHighlighted && isHighlighted();
    p.setPen(dark ? AppColors::darkerGrey : QColor(Qt::white));
    p.setFont(WidgetFonts::icons(20 * scale()));
    p.drawText(circle, Qt::AlignCenter, WidgetFonts::glyph(kChevronLeft));
}

ActionButton::ActionButton(const Look &look, QWidget *parent) : TitleControl(parent), m_look(look)
{
    setAccessibleName(look.text);
    setMinimumHeight(60);
}

void ActionButton::setIconColor(const QColor &color)
{
    m_iconColor = color;
    update();
}

QColor ActionButton::iconColor() const
{
    // Only a white icon swaps, to black, on the highlighted accent fill; any other colour is kept.
    return isHighlighted() && m_iconColor == QColor(Qt::white) ? QColor(Qt::black) : m_iconColor;
}

void ActionButton::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // The box is the highlighted size; at rest the button is drawn at 1 / 1.1 of it.
    const qreal s = scale() / 1.1;
    // Example: a width of 200 at scale 1 gives s of about 0.909 and a box about 181.8 wide.
    const QSizeF size(width() * s, height() * s);
    const QRectF box(QPointF((width() - size.width()) / 2, (height() - size.height()) / 2), size);
    const bool on = isHighlighted();
    // When highlighted, the shadow drops by highlightedOffset and spreads 20 pixels. At rest it
    // has no offset and spreads restBlur.
    paintShadow(p, box, 16, on ? m_look.highlightedOffset : 0, on ? 20 : m_look.restBlur, 0.2);
    p.setBrush(on ? AppColors::accent : AppColors::background);
    p.drawRoundedRect(box, 16, 16);

    const QColor content = on ? QColor(Qt::black) : QColor(Qt::white);
    const QFont iconFont = WidgetFonts::icons(m_look.iconSize * s);
    QFont textFont = Themes::current().textTheme.titleMedium.font;
    textFont.setPixelSize(qMax(1, qRound(18 * s)));
    const QString glyph = WidgetFonts::glyph(m_look.icon);
    const int iconWidth = QFontMetrics(iconFont).horizontalAdvance(glyph);
    const int textWidth = QFontMetrics(textFont).horizontalAdvance(m_look.text);
    // Icon, gap and text are measured together so the group is centred. The gap scales with s like
    // the fonts do.
    const qreal total = iconWidth + m_look.gap * s + textWidth;
    qreal x = box.center().x() - total / 2;
    p.setFont(iconFont);
    p.setPen(iconColor());
    p.drawText(QRectF(x, box.top(), iconWidth, box.height()), Qt::AlignCenter, glyph);
    x += iconWidth + m_look.gap * s;
    p.setFont(textFont);
    p.setPen(content);
    // Two extra pixels keep the rounded-down text width from clipping the last glyph.
    p.drawText(QRectF(x, box.top(), textWidth + 2, box.height()), Qt::AlignVCenter | Qt::AlignLeft, m_look.text);
}

LinkRow::LinkRow(int index, const QString &label, QWidget *parent)
    : TitleControl(parent), m_index(index), m_label(label)
{
    setObjectName(QStringLiteral("linkRow%1").arg(index));
    setAccessibleName(label);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

QSize LinkRow::sizeHint() const
{
    const QFontMetrics fm(Themes::current().textTheme.titleSmall.font);
    // The label width plus 16 pixels of padding on each side, and the font height plus 24.
    return {fm.horizontalAdvance(m_label) + 32, fm.height() + 24};
}

void LinkRow::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QColor fill = AppColors::background;
    // At rest the fill is the background colour at 10 % opacity, so the panel shows through.
    if (isHighlighted())
        fill = AppColors::accent;
    else
        fill.setAlphaF(0.1);
    p.setPen(Qt::NoPen);
    p.setBrush(fill);
    p.drawRoundedRect(QRectF(rect()).adjusted(1, 1, -1, -1), 3, 3);
    p.setFont(Themes::current().textTheme.titleSmall.font);
    p.setPen(isHighlighted() ? QColor(Qt::black) : QColor(Qt::white));
    const QRect text = rect().adjusted(16, 0, -16, 0);
    // A label that does not fit between the 16-pixel paddings is cut with an ellipsis on the
    // right.
    p.drawText(text, Qt::AlignVCenter | Qt::AlignLeft,
               p.fontMetrics().elidedText(m_label, Qt::ElideRight, text.width()));
}
