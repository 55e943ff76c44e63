#include "utils/widgets/quiet_scroll_bar.h"

#include <QStyle>
#include <QStyleOptionSlider>

QuietScrollBar::QuietScrollBar(Qt::Orientation orientation, QWidget *parent) : QScrollBar(orientation, parent) {}

QRect QuietScrollBar::handleRect() const
{
    QStyleOptionSlider option;
    initStyleOption(&option);
    return style()->subControlRect(QStyle::CC_ScrollBar, &option, QStyle::SC_ScrollBarSlider, this);
}

void QuietScrollBar::sliderChange(SliderChange change)
{
    // Value and range changes that leave the handle in place need no paint; the value itself is
    // still set and signalled by the slider.
    if ((change == SliderValueChange || change == SliderRangeChange) && !m_painted.isNull()
        && handleRect() == m_painted)
        return;
    ++m_repaints;
    QScrollBar::sliderChange(change);
}

void QuietScrollBar::paintEvent(QPaintEvent *event)
{
    m_painted = handleRect();
    QScrollBar::paintEvent(event);
}
