#include "utils/widgets/image_view.h"

#include "utils/app_colors.h"
#include "utils/widgets/image_loader.h"
#include "utils/widgets/widget_fonts.h"

#include <QPainter>
#include <QPainterPath>

namespace {

// Sizes asked for are rounded up to this step, so resizing a window does not decode every poster
// again for each pixel of width.
constexpr int kSizeStep = 64;

int roundUp(int value)
{
    return ((qMax(1, value) + kSizeStep - 1) / kSizeStep) * kSizeStep;
}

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

ImageLoader *ImageView::loader() const
{
    return m_loader ? m_loader.data() : ImageLoader::instance();
}

void ImageView::setUrl(const QString &url)
{
    if (url == m_url && m_state != State::Failed)
        return;
    m_url = url;
    m_image = QImage();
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
    m_rendered = QPixmap();
    update();
}

void ImageView::setCornerRadii(qreal topLeft, qreal topRight, qreal bottomRight, qreal bottomLeft)
{
    m_radii[0] = topLeft;
    m_radii[1] = topRight;
    m_radii[2] = bottomRight;
    m_radii[3] = bottomLeft;
    m_rendered = QPixmap();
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
    const qreal ratio = devicePixelRatioF();
    return QSize(roundUp(qCeil(width() * ratio)), roundUp(qCeil(height() * ratio)));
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
    // A picture at least as big as needed is kept; only growing asks again.
    if (m_requested.isValid() && m_requested.width() >= wanted.width() && m_requested.height() >= wanted.height())
        return;
    m_requested = wanted;
    ImageLoader *images = loader();
    const QImage ready = images->cached(url, wanted);
    if (!ready.isNull()) {
        m_image = ready;
        m_state = State::Ready;
        update();
        Q_EMIT loaded();
        return;
    }
    if (m_state != State::Ready)
        m_state = State::Loading;
    const quint64 generation = m_generation;
    images->load(url, wanted, this, [this, generation, wanted](const QImage &image, const QString &error) {
        // An answer for another address, or a smaller copy overtaken by a bigger one, is late.
        if (generation != m_generation || (wanted != m_requested && m_state == State::Ready))
            return;
        if (image.isNull()) {
            if (m_state == State::Ready)
                return; // a bigger copy failed; the smaller one stays
            m_state = State::Failed;
            update();
            Q_EMIT failed(error);
            return;
        }
        m_image = image;
        m_state = State::Ready;
        update();
        Q_EMIT loaded();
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

    // Scaling and clipping a picture is the costly part of a frame; a tile repaints far more often
    // (scrolling, a neighbour's highlight) than its picture or its size change.
    const qreal ratio = devicePixelRatioF();
    const QSize pixels(qCeil(area.width() * ratio), qCeil(area.height() * ratio));
    if (m_rendered.size() != pixels || m_renderedFrom != m_image.cacheKey()) {
        m_rendered = QPixmap(pixels);
        m_rendered.setDevicePixelRatio(ratio);
        m_rendered.fill(Qt::transparent);
        QPainter r(&m_rendered);
        r.setRenderHint(QPainter::Antialiasing);
        r.setRenderHint(QPainter::SmoothPixmapTransform);
        r.setClipPath(shape);
        paintPicture(r, area);
        m_renderedFrom = m_image.cacheKey();
    }
    p.drawPixmap(0, 0, m_rendered);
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
    p.drawImage(target, m_image, from);
}
