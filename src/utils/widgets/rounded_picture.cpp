/*
 * Shows a picture cut to a rounded rectangle, caching the rounded result as a pixmap at the
 * widget's device pixel size. The picture comes from the prefetch store when one is waiting, and
 * from the file otherwise. paintEvent() rebuilds the cache only when the pixel size or ratio
 * changes, and may then swap a prefetched picture for the file.
 */
#include "utils/widgets/rounded_picture.h"

#include "utils/app_colors.h"
#include "utils/assets.h"
#include "utils/log.h"

#include <QPainter>
#include <QPainterPath>

RoundedPicture::RoundedPicture(const QString &assetPath, const QSize &size, qreal radius,
                               QWidget *parent)
    : QWidget(parent)
    , m_assetPath(assetPath)
    , m_picture(Assets::takePrefetchedPicture(assetPath))
    , m_radius(radius)
{
    setFixedSize(size);
    // Set before the fallback read, so only a picture taken from the prefetch counts.
    m_prefetched = !m_picture.isNull();
    if (m_picture.isNull())
        m_picture = Assets::readPicture(assetPath);
    if (m_picture.isNull())
        qCWarning(lcTavlion).noquote() << "Missing picture" << assetPath;
}

void RoundedPicture::paintEvent(QPaintEvent *)
{
    const qreal ratio = devicePixelRatioF();
    // A 100 by 100 widget at ratio 1.5 needs a 150 by 150 pixmap.
    const QSize pixels = (QSizeF(size()) * ratio).toSize();
    if (m_rounded.size() != pixels || m_rounded.devicePixelRatio() != ratio) {
        // A prefetched picture comes at the size the screen wanted then; another takes the file.
        if (m_prefetched && m_picture.size() != pixels) {
            // Cleared even when the read fails, so the file is not read again on later rebuilds
            // and the prefetched image is scaled instead.
            m_prefetched = false;
            const QImage whole = Assets::readPicture(m_assetPath);
            if (!whole.isNull())
                m_picture = whole;
        }
        m_rounded = QPixmap(pixels);
        m_rounded.setDevicePixelRatio(ratio);
        m_rounded.fill(Qt::transparent);
        QPainter p(&m_rounded);
        p.setRenderHint(QPainter::Antialiasing);
        p.setRenderHint(QPainter::SmoothPixmapTransform);
        QPainterPath clip;
        // The clip is in logical coordinates, which the painter scales by the pixmap's pixel
        // ratio.
        clip.addRoundedRect(QRectF(rect()), m_radius, m_radius);
        p.setClipPath(clip);
        // A missing picture leaves a dark grey rounded placeholder.
        if (m_picture.isNull())
            p.fillRect(rect(), AppColors::darkGrey);
        else if (m_picture.size() == pixels)
            p.drawImage(QRectF(rect()), m_picture);
        else
            p.drawImage(QRectF(rect()), m_picture.scaled(pixels, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
    }
    QPainter(this).drawPixmap(0, 0, m_rounded);
}
