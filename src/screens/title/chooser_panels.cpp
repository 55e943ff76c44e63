#include "screens/title/chooser_panels.h"

#include "utils/app_colors.h"

#include <QPainter>

void ShadedPanel::setShadeTop(int top)
{
    m_shadeTop = top;
    update();
}

void ShadedPanel::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    const QRect area = rect().adjusted(0, m_shadeTop, 0, 0);
    QLinearGradient shade(0, area.top(), 0, area.bottom());
    shade.setColorAt(0, QColor(0, 0, 0, qRound(255 * 0.09)));
    shade.setColorAt(0.5, QColor(0, 0, 0, qRound(255 * 0.9)));
    shade.setColorAt(1, QColor(0, 0, 0, 255));
    p.fillRect(area, shade);
}

void DarkPanel::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    QColor fill = AppColors::darkerGrey;
    fill.setAlphaF(0.9);
    p.fillRect(rect(), fill);
}
