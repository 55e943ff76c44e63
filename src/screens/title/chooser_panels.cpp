/*
 * Paints the two chooser panels and builds the frame they stand on. chooserFrame stacks the
 * blurred backdrop and an empty panel row in the same cell of a grid on the host, so the row is
 * drawn over the backdrop; callers then add their panels to the row.
 */
#include "screens/title/chooser_panels.h"

#include "screens/title/blurred_backdrop.h"
#include "utils/app_colors.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>

void ShadedPanel::setShadeTop(int top)
{
    m_shadeTop = top;
    update();
}

void ShadedPanel::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    // Only the strip below m_shadeTop is shaded, and a top of 0 shades the whole panel. The
    // gradient spans that strip's height, so the 90 % stop falls halfway down the strip, not
    // halfway down the panel.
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

ChooserFrame chooserFrame(QWidget *host)
{
    ChooserFrame frame{};
    frame.grid = new QGridLayout(host);
    frame.grid->setContentsMargins(0, 0, 0, 0);
    frame.backdrop = new BlurredBackdrop(host);
    frame.backdrop->setObjectName(QStringLiteral("backdrop"));
    frame.backdrop->setFill(AppColors::background);
    frame.grid->addWidget(frame.backdrop, 0, 0);

    frame.panels = new QWidget(host);
    frame.row = new QHBoxLayout(frame.panels);
    frame.row->setContentsMargins(0, 0, 0, 0);
    frame.row->setSpacing(0);
    // This goes in the same cell (0, 0) as the backdrop and is added after it, so the panels lie
    // on top and both fill the host.
    frame.grid->addWidget(frame.panels, 0, 0);
    return frame;
}

QLabel *chooserNotice(const QString &text, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    // Plain text, so a notice is never read as rich-text markup.
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    label->setAlignment(Qt::AlignCenter);
    QPalette pal = label->palette();
    pal.setColor(QPalette::WindowText, Qt::white);
    label->setPalette(pal);
    return label;
}
