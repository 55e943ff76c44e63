/*
 * Paints a fill colour, then a blurred picture loaded from a URL, then an optional dark gradient.
 * request loads the picture through ImageLoader at half the widget's size and crops it to cover
 * that size. It then blurs the picture with a separable Gaussian on a QtConcurrent worker. Results
 * go into a process-wide cache keyed by size and URL. A generation counter is raised on every
 * request, so only the newest load or blur sets the picture, and ready is emitted whenever a
 * picture is set.
 */
#include "screens/title/blurred_backdrop.h"

#include "utils/widgets/image_loader.h"

#include <QCache>
#include <QLinearGradient>
#include <QPainter>
#include <QPointer>
#include <QtConcurrent>

#include <cmath>
#include <vector>

namespace {

// Given in widget pixels; at blur time it is divided by kReduction, giving 3 in half-size pixels.
constexpr qreal kSigma = 6;
// The picture is blurred at half the widget's size (and the sigma with it): the result is
// the same to the eye at a quarter of the work.
constexpr int kReduction = 2;

QCache<QString, QImage> &cache()
{
    // Each entry's cost is its byte size, so the cache holds up to 24 MiB. Past that, QCache
    // deletes the least recently used images, which it owns.
    static QCache<QString, QImage> images(24ll << 20); // cost in bytes
    return images;
}

QString cacheKey(const QString &url, const QSize &size)
{
    // The size comes first: a 1920×1080 widget asks for 960×540, giving "960x540 " followed by the
    // URL.
    return QStringLiteral("%1x%2 ").arg(size.width()).arg(size.height()) + url;
}

std::vector<float> kernel(qreal sigma)
{
    // The kernel reaches three sigmas: sigma 3 gives radius 9 and 19 weights.
    const int radius = qMax(1, int(std::ceil(sigma * 3)));
    std::vector<float> k(size_t(2 * radius + 1));
    float sum = 0;
    for (int i = -radius; i <= radius; ++i) {
        k[size_t(i + radius)] = float(std::exp(-(i * i) / (2 * sigma * sigma)));
        sum += k[size_t(i + radius)];
    }
    // The weights are normalised to sum to 1, so the blur keeps brightness and opacity.
    for (float &v : k)
        v /= sum;
    return k;
}

// One pass along rows (horizontal) or columns; premultiplied ARGB keeps edges clean.
QImage pass(const QImage &in, const std::vector<float> &k, bool horizontal)
{
    const int w = in.width();
    const int h = in.height();
    const int radius = int(k.size() / 2);
    QImage out(w, h, QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < h; ++y) {
        auto *dst = reinterpret_cast<QRgb *>(out.scanLine(y));
        for (int x = 0; x < w; ++x) {
            float a = 0, r = 0, g = 0, b = 0;
            for (int i = -radius; i <= radius; ++i) {
                // Indices are clamped, so edge pixels repeat past the border and the image does
                // not darken toward its edges.
                const int sx = horizontal ? qBound(0, x + i, w - 1) : x;
                const int sy = horizontal ? y : qBound(0, y + i, h - 1);
                const QRgb px = reinterpret_cast<const QRgb *>(in.constScanLine(sy))[sx];
                const float f = k[size_t(i + radius)];
                a += f * qAlpha(px);
                r += f * qRed(px);
                g += f * qGreen(px);
                b += f * qBlue(px);
            }
            // Each channel is a weighted average of premultiplied values, rounded to an integer.
            dst[x] = qRgba(qRound(r), qRound(g), qRound(b), qRound(a));
        }
    }
    return out;
}

} // namespace

BlurredBackdrop::BlurredBackdrop(QWidget *parent) : QWidget(parent), m_fill(Qt::black)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

QImage BlurredBackdrop::gaussianBlur(const QImage &image, qreal sigma)
{
    // A null image or a non-positive sigma returns the input unchanged.
    if (image.isNull() || sigma <= 0)
        return image;
    // Converts the input so that pass can read every pixel as a premultiplied QRgb.
    const QImage source = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    const std::vector<float> k = kernel(sigma);
    // Rows and then columns: two 1-D passes match a 2-D Gaussian with 2·(2r+1) reads per pixel
    // instead of (2r+1)².
    return pass(pass(source, k, true), k, false);
}

void BlurredBackdrop::setUrl(const QString &url)
{
    if (url == m_url)
        return;
    // Clearing m_requested makes request load again even at the same size. Clearing m_blurred
    // shows only the fill until the new picture arrives.
    m_url = url;
    m_blurred = QImage();
    m_requested = QSize();
    request();
    update();
}

void BlurredBackdrop::setFill(const QColor &fill)
{
    m_fill = fill;
    update();
}

void BlurredBackdrop::setShade(bool shade)
{
    m_shade = shade;
    update();
}

void BlurredBackdrop::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // Resize and show both ask again; request returns early when the half size is unchanged.
    request();
}

void BlurredBackdrop::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    request();
}

void BlurredBackdrop::request()
{
    const QSize wanted = size() / kReduction;
    // Returns early when there is no URL, the widget is hidden, the half size is empty (under 2 px
    // in a dimension), or this size was already requested. m_requested is set before loading, so a
    // failed load is not tried again until the size or URL changes.
    if (m_url.isEmpty() || !isVisible() || wanted.isEmpty() || wanted == m_requested)
        return;
    m_requested = wanted;
    // Captured by each callback; any later request makes that callback's result stale.
    const quint64 generation = ++m_generation;
    const QString key = cacheKey(m_url, wanted);
    // On a cache hit, the picture is set and ready is emitted at once, with no load or blur.
    if (const QImage *hit = cache().object(key)) {
        m_blurred = *hit;
        update();
        Q_EMIT ready();
        return;
    }
    ImageLoader *loader = ImageLoader::instance();
    // With no loader or an unsupported URL, only the fill is shown.
    if (!loader || !ImageLoader::isSupportedUrl(QUrl(m_url)))
        return;
    loader->load(QUrl(m_url), wanted, this, [this, generation, key, wanted](const QImage &image, const QString &) {
        // Drops the result of a superseded request or a failed load.
        if (generation != m_generation || image.isNull())
            return;
        // Cover the wanted size, then blur away from the GUI thread.
        const QImage scaled = image.scaled(wanted, Qt::KeepAspectRatioByExpanding, Qt::SmoothTransformation);
        // Crops from the centre. Example: an 800×600 image scaled to cover 960×540 becomes
        // 960×720, and the crop starts at y = 90.
        const QImage cropped = scaled.copy(QRect(QPoint((scaled.width() - wanted.width()) / 2,
                                                        (scaled.height() - wanted.height()) / 2),
                                                 wanted));
        auto *watcher = new QFutureWatcher<QImage>(this);
        connect(watcher, &QFutureWatcher<QImage>::finished, this, [this, watcher, generation, key] {
            const QImage result = watcher->result();
            watcher->deleteLater();
            if (result.isNull())
                return;
            // Cached even when stale, so a later request for the same URL and size finds it. The
            // cost is clamped to fit an int.
            cache().insert(key, new QImage(result), int(qMin<qsizetype>(result.sizeInBytes(), INT_MAX)));
            if (generation != m_generation)
                return;
            m_blurred = result;
            update();
            Q_EMIT ready();
        });
        // The cropped image is captured by value, so the worker does not touch the widget.
        watcher->setFuture(QtConcurrent::run([cropped] { return gaussianBlur(cropped, kSigma / kReduction); }));
    });
}

void BlurredBackdrop::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.fillRect(rect(), m_fill);
    if (!m_blurred.isNull()) {
        p.setRenderHint(QPainter::SmoothPixmapTransform);
        // The half-size picture is stretched back over the whole widget, with smoothing.
        p.drawImage(rect(), m_blurred);
    }
    if (m_shade) {
        // The gradient goes from 9% black at the top to 90% at the middle and fully opaque at the
        // bottom.
        QLinearGradient shade(0, 0, 0, height());
        shade.setColorAt(0, QColor(0, 0, 0, qRound(255 * 0.09)));
        shade.setColorAt(0.5, QColor(0, 0, 0, qRound(255 * 0.9)));
        shade.setColorAt(1, QColor(0, 0, 0, 255));
        p.fillRect(rect(), shade);
    }
}
