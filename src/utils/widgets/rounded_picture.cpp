#include "utils/widgets/rounded_picture.h"

#include "utils/app_colors.h"
#include "utils/assets.h"
#include "utils/log.h"

#include <QFileInfo>
#include <QImageReader>
#include <QPainter>
#include <QPainterPath>

namespace {

// By the file's own kind first: without it the reader asks every image plugin (and loads the
// libraries behind them) before the built-in decoder gets the file.
QImage readPicture(const QString &path)
{
    QImageReader byKind(path, QFileInfo(path).suffix().toLower().toLatin1());
    byKind.setAutoDetectImageFormat(false);
    QImage image = byKind.read();
    if (image.isNull())
        image = QImageReader(path).read(); // a file whose name does not tell its kind
    return image;
}

} // namespace

RoundedPicture::RoundedPicture(const QString &assetPath, const QSize &size, qreal radius,
                               QWidget *parent)
    : QWidget(parent)
    , m_picture(readPicture(Assets::path(assetPath)))
    , m_radius(radius)
{
    setFixedSize(size);
    if (m_picture.isNull())
        qCWarning(lcTavlion).noquote() << "Missing picture" << assetPath;
}

void RoundedPicture::paintEvent(QPaintEvent *)
{
    const qreal ratio = devicePixelRatioF();
    const QSize pixels = (QSizeF(size()) * ratio).toSize();
    if (m_rounded.size() != pixels || m_rounded.devicePixelRatio() != ratio) {
        m_rounded = QPixmap(pixels);
        m_rounded.setDevicePixelRatio(ratio);
        m_rounded.fill(Qt::transparent);
        QPainter p(&m_rounded);
        p.setRenderHint(QPainter::Antialiasing);
        p.setRenderHint(QPainter::SmoothPixmapTransform);
        QPainterPath clip;
        clip.addRoundedRect(QRectF(rect()), m_radius, m_radius);
        p.setClipPath(clip);
        if (m_picture.isNull())
            p.fillRect(rect(), AppColors::darkGrey);
        else
            p.drawImage(QRectF(rect()), m_picture.scaled(pixels, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
    }
    QPainter(this).drawPixmap(0, 0, m_rounded);
}
