#include "utils/widgets/image_view.h"

#include "utils/app_colors.h"
#include "utils/widgets/image_loader.h"
#include "utils/widgets/widget_fonts.h"

#include <QPainter>
#include <QPainterPath>
#include <QRegion>
#include <QTimer>
#include <QtMath>

namespace {

QPainterPath roundedPath(const QRectF &r, const qreal radii[4])
{
    QPainterPath path;
    const qreal tl = qMin(radii[0], qMin(r.width(), r.height()) / 2);
    const qreal tr = qMin(radii[1], qMin(r.width(), r.height()) / 2);
    const qreal br = qMin(radii[2], qMin(r.width(), r.height()) / 2);
    const qreal bl = qMin(radii[3], qMin(r.width(), r.height()) / 2);
    path.moveTo(r.left() + tl, r.top());
    path.lineTo(r.right() - tr, r.top());
    path.arcTo(QRectF(r.right() - 2 * tr, r.top(), 2 * tr, 2 * tr), 90, -90);
    path.lineTo(r.right(), r.bottom() - br);
    path.arcTo(QRectF(r.right() - 2 * br, r.bottom() - 2 * br, 2 * br, 2 * br), 0, -90);
    path.lineTo(r.left() + bl, r.bottom());
    path.arcTo(QRectF(r.left(), r.bottom() - 2 * bl, 2 * bl, 2 * bl), 270, -90);
    path.lineTo(r.left(), r.top() + tl);
    path.arcTo(QRectF(r.left(), r.top(), 2 * tl, 2 * tl), 180, -90);
    path.closeSubpath();
    return path;
}

} // namespace

ImageView::ImageView(QWidget *parent, ImageLoader *loader)
    : QWidget(parent)
    , m_loader(loader)
    , m_placeholder(AppColors::darkGrey)
{
}

ImageView::~ImageView()
{
    letGo();
}

ImageLoader *ImageView::heldFrom() const
{
    return m_holdingLoader.data();
}

ImageLoader *ImageView::loader() const
{
    return m_loader ? m_loader.data() : ImageLoader::instance();
}

void ImageView::setUrl(const QString &url)
{
    if (url == m_url && m_state != State::Failed)
        return;
    m_url = url;
    letGo();
    m_requested = QSize();
    m_state = State::Empty;
    ++m_generation;
    update();
    if (isVisible())
        request();
}

void ImageView::setFit(Fit fit)
{
    m_fit = fit;
    update();
}

void ImageView::setPictureSize(const QSize &pixels)
{
    if (pixels == m_pictureSize)
        return;
    m_pictureSize = pixels;
    if (isVisible())
        request();
}

void ImageView::letGo()
{
    if (m_holdingLoader && !m_key.isEmpty())
        m_holdingLoader->budget().release(m_key, this);
    m_holdingLoader = nullptr;
    m_key.clear();
    m_image = QImage();
    m_cornersKey.clear();
    for (QImage &corner : m_corners)
        corner = QImage();
}

void ImageView::pictureEvicted(const QString &key)
{
    if (key != m_key)
        return;
    // Called from inside the budget: no release, the entry is gone already.
    m_holdingLoader = nullptr;
    m_key.clear();
    m_image = QImage();
    m_cornersKey.clear();
    for (QImage &corner : m_corners)
        corner = QImage();
    m_requested = QSize();
    if (m_state == State::Ready)
        m_state = State::Loading;
    // Shown again, it asks again (the loader reads its disk cache). Only a paint tells that it
    // is on screen: a view scrolled out of sight is still "visible" to Qt, and asking at once
    // would push the next picture out of the budget, over and over.
    update();
}

void ImageView::showPicture(const QSize &size)
{
    ImageLoader *images = loader();
    const QUrl url(m_url);
    const QString key = ImageLoader::pictureKey(url, size);
    if (key == m_key && m_holdingLoader == images)
        return;
    // Held from the budget before the old one is let go: the same pixels, counted once.
    const QImage held = images->hold(url, size, this);
    if (held.isNull())
        return;
    letGo();
    m_image = held;
    m_key = key;
    m_holdingLoader = images;
    m_state = State::Ready;
    update();
    Q_EMIT loaded();
}

void ImageView::setCornerRadii(qreal topLeft, qreal topRight, qreal bottomRight, qreal bottomLeft)
{
    m_radii[0] = topLeft;
    m_radii[1] = topRight;
    m_radii[2] = bottomRight;
    m_radii[3] = bottomLeft;
    update();
}

void ImageView::setPlaceholderColor(const QColor &color)
{
    m_placeholder = color;
    update();
}

void ImageView::setPlaceholderIconVisible(bool visible)
{
    m_placeholderIcon = visible;
    update();
}

QSize ImageView::wantedSize() const
{
    if (!m_pictureSize.isEmpty())
        return m_pictureSize;
    const qreal ratio = devicePixelRatioF();
    return QSize(qCeil(width() * ratio), qCeil(height() * ratio));
}

void ImageView::request()
{
    if (m_url.isEmpty() || size().isEmpty())
        return;
    const QUrl url(m_url);
    if (!ImageLoader::isSupportedUrl(url)) {
        if (m_state != State::Failed) {
            m_state = State::Failed;
            update();
            Q_EMIT failed(QStringLiteral("Only http and https images are loaded"));
        }
        return;
    }
    const QSize wanted = wantedSize();
    // One copy per size shown: a view asks again whenever the size it shows changes (keeping the
    // copy it has until the new one is there), and the budget lets the old one go in time.
    if (m_requested == wanted)
        return;
    m_requested = wanted;
    ImageLoader *images = loader();
    showPicture(wanted);
    if (m_state == State::Ready && m_key == ImageLoader::pictureKey(url, wanted))
        return;
    if (m_state != State::Ready)
        m_state = State::Loading;
    const quint64 generation = m_generation;
    images->load(url, wanted, this, [this, generation, wanted, url](const QImage &image, const QString &error) {
        // An answer for another address, or for a size no longer shown, is late.
        if (generation != m_generation || wanted != m_requested)
            return;
        if (image.isNull()) {
            if (m_state == State::Ready)
                return; // the copy of the other size stays
            m_state = State::Failed;
            update();
            Q_EMIT failed(error);
            return;
        }
        showPicture(wanted);
        if (m_key != ImageLoader::pictureKey(url, wanted)) {
            // The budget let the answer go before it got here (many pictures at once): the
            // next paint asks again, from the loader's disk cache.
            m_requested = QSize();
            update();
        }
    });
}

void ImageView::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    if (isVisible())
        request();
}

void ImageView::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    request();
}

void ImageView::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    const QRectF area = rect();
    const QPainterPath shape = roundedPath(area, m_radii);

    if (m_image.isNull()) {
        if (m_requested.isEmpty() && m_state == State::Loading)
            QTimer::singleShot(0, this, [this] {
                if (m_image.isNull() && m_requested.isEmpty() && isVisible())
                    request();
            });
        p.setClipPath(shape);
        p.fillPath(shape, m_placeholder);
        if (m_placeholderIcon && area.width() >= 24 && area.height() >= 24) {
            QColor sign = AppColors::secondaryText;
            sign.setAlphaF(0.35f);
            p.setPen(sign);
            p.setFont(WidgetFonts::icons(qMin<qreal>(28, qMin(area.width(), area.height()) / 3), false));
            p.drawText(area, Qt::AlignCenter, WidgetFonts::glyph(0xF03E)); // image
        }
        return;
    }

    if (m_holdingLoader)
        m_holdingLoader->budget().touch(m_key); // least recently shown goes first
    p.setRenderHint(QPainter::Antialiasing, false);
    const bool rounded = m_radii[0] > 0 || m_radii[1] > 0 || m_radii[2] > 0 || m_radii[3] > 0;
    if (!rounded) {
        paintPicture(p, area);
        return;
    }
    // Only the corners need the antialiased clip; the rest of the picture is copied as it is.
    // Clipping the whole picture to the rounded shape would make every pixel of it a blend.
    const QRect whole = rect();
    QRegion plain(whole);
    QRect corners[4];
    for (int i = 0; i < 4; ++i) {
        const int r = qCeil(qMin(m_radii[i], qMin(area.width(), area.height()) / 2));
        if (r <= 0)
            continue;
        const int x = (i == 0 || i == 3) ? whole.left() : whole.right() - r + 1;
        const int y = (i == 0 || i == 1) ? whole.top() : whole.bottom() - r + 1;
        corners[i] = QRect(x, y, r, r);
        plain -= corners[i];
    }
    // One rectangle at a time: under a rectangular clip the copy is a plain blit, where a clip of
    // several rectangles makes Qt blend the picture line by line (on a pool of threads that the
    // painting thread then waits for).
    for (const QRect &part : plain) {
        p.save();
        p.setClipRect(part);
        paintPicture(p, area);
        p.restore();
    }
    // The corners, antialiased against the rounded shape, are drawn once into small images and
    // reused until the picture, the size or the shape changes: clipping to the whole rounded
    // path on every paint cost more than the rest of the picture.
    const qreal ratio = devicePixelRatioF();
    const QString cornersKey = QStringLiteral("%1|%2x%3|%4|%5,%6,%7,%8|%9")
                                   .arg(m_image.cacheKey())
                                   .arg(width())
                                   .arg(height())
                                   .arg(ratio)
                                   .arg(m_radii[0])
                                   .arg(m_radii[1])
                                   .arg(m_radii[2])
                                   .arg(m_radii[3])
                                   .arg(int(m_fit));
    if (cornersKey != m_cornersKey) {
        m_cornersKey = cornersKey;
        for (int i = 0; i < 4; ++i) {
            m_corners[i] = QImage();
            if (corners[i].isEmpty())
                continue;
            QImage piece(corners[i].size() * ratio, QImage::Format_ARGB32_Premultiplied);
            piece.setDevicePixelRatio(ratio);
            piece.fill(Qt::transparent);
            QPainter c(&piece);
            c.setRenderHint(QPainter::Antialiasing);
            c.setRenderHint(QPainter::SmoothPixmapTransform);
            c.translate(-corners[i].topLeft());
            c.setClipPath(shape);
            paintPicture(c, area);
            c.end();
            // A picture once painted on keeps its paint engine (more than a kilobyte) for as long
            // as it lives; a copy of the few pixels leaves it behind.
            m_corners[i] = piece.copy();
        }
    }
    for (int i = 0; i < 4; ++i) {
        if (!m_corners[i].isNull())
            p.drawImage(corners[i].topLeft(), m_corners[i]);
    }
}

void ImageView::paintPicture(QPainter &p, const QRectF &area)
{
    const QSizeF source = m_image.deviceIndependentSize();
    QRectF target = area;
    QRectF from(QPointF(0, 0), m_image.size());
    if (m_fit == Fit::Cover) {
        // Crop the middle of the picture to the view's proportions.
        const QSizeF shown = area.size().scaled(m_image.size(), Qt::KeepAspectRatio);
        from = QRectF(QPointF((m_image.width() - shown.width()) / 2, (m_image.height() - shown.height()) / 2), shown);
    } else if (m_fit == Fit::Contain) {
        const QSizeF shown = source.scaled(area.size(), Qt::KeepAspectRatio);
        target = QRectF(area.center() - QPointF(shown.width() / 2, shown.height() / 2), shown);
    }
    // At the size it was decoded for this is a plain copy; a view between two sizes (an
    // animation) scales its copy.
    const qreal ratio = devicePixelRatioF();
    const bool exact = qAbs(from.width() - target.width() * ratio) < 0.5
                       && qAbs(from.height() - target.height() * ratio) < 0.5;
    p.setRenderHint(QPainter::SmoothPixmapTransform, !exact);
    if (exact)
        from = QRectF(QPointF(qRound(from.x()), qRound(from.y())), from.size());
    p.drawImage(target, m_image, from);
}
