#include "utils/widgets/rounded_picture.h"

#include "utils/app_colors.h"
#include "utils/assets.h"
#include "utils/log.h"

#include <QPainter>
#include <QPainterPath>

RoundedPicture::RoundedPicture(const QString &assetPath, const QSize &size, qreal radius,
                               QWidget *parent)
    : QWidget(parent)
    , m_pixmap(Assets::path(assetPath))
    , m_radius(radius)
{
    setFixedSize(size);
    if (m_pixmap.isNull())
        qCWarning(lcTavlion).noquote() << "Missing picture" << assetPath;
}

void RoundedPicture::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    QPainterPath clip;
    clip.addRoundedRect(QRectF(rect()), m_radius, m_radius);
    p.setClipPath(clip);
    if (m_pixmap.isNull())
        p.fillRect(rect(), AppColors::darkGrey);
    else
        p.drawPixmap(rect(), m_pixmap);
}
