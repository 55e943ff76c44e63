/*
 * Draws one line of text, left-aligned and centred vertically, in a widget of fixed height,
 * eliding at the right when the width is short. The size hint asks for the full text's width,
 * while the minimum lets a layout shrink the width to zero and rely on the ellipsis.
 */
#include "utils/widgets/year_text_widget.h"

#include "utils/widgets/widget_fonts.h"

#include <QFontMetrics>
#include <QFontMetricsF>
#include <QPainter>

#include <cmath>

YearTextWidget::YearTextWidget(qreal yearFontSize, std::optional<QColor> yearColor, const QString &yearText,
                               QWidget *parent)
    : QWidget(parent)
    , m_size(yearFontSize)
    , m_color(std::move(yearColor))
    , m_text(yearText)
{
    setFont(WidgetFonts::poppins(m_size));
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
}

QColor YearTextWidget::defaultColor()
{
    QColor grey(0xD8, 0xD8, 0xD8);
    grey.setAlphaF(0.8f);
    return grey;
}

void YearTextWidget::setYearText(const QString &text)
{
    // Unchanged text skips the relayout and repaint; new text asks the layout again, because the
    // size hint follows the text.
    if (text == m_text)
        return;
    m_text = text;
    updateGeometry();
    update();
}

QString YearTextWidget::shownText() const
{
    return fontMetrics().elidedText(m_text, Qt::ElideRight, width());
}

QSize YearTextWidget::sizeHint() const
{
    const QFontMetricsF metrics(font());
    // The fractional advance is rounded up and given one spare pixel, so the integer width is
    // never below what the text really needs.
    return {int(std::ceil(metrics.horizontalAdvance(m_text))) + 1, fontMetrics().height()};
}

QSize YearTextWidget::minimumSizeHint() const
{
    return {0, fontMetrics().height()};
}

void YearTextWidget::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setPen(color());
    p.setFont(font());
    p.drawText(rect(), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, shownText());
}
