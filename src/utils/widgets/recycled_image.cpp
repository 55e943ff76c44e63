#include "utils/widgets/recycled_image.h"

#include <QMutex>

#include <cstdlib>
#include <vector>

namespace RecycledImage {

namespace {

// About six cards' content at 1080p: the few a key drops and makes again.
constexpr qsizetype kPoolLimit = 2 * 1024 * 1024;
// A buffer serves a picture down to this part of its size, so one size class does not hold
// memory far beyond what is drawn on it.
constexpr double kLeastUse = 0.8;

struct Buffer
{
    uchar *data = nullptr;
    qsizetype bytes = 0;
};

struct Pool
{
    QMutex mutex;
    std::vector<Buffer> free;
    qsizetype pooled = 0;

    Buffer take(qsizetype bytes)
    {
        const QMutexLocker lock(&mutex);
        auto best = free.end();
        for (auto it = free.begin(); it != free.end(); ++it) {
            if (it->bytes >= bytes && it->bytes * kLeastUse <= bytes && (best == free.end() || it->bytes < best->bytes))
                best = it;
        }
        if (best == free.end())
            return {};
        const Buffer found = *best;
        free.erase(best);
        pooled -= found.bytes;
        return found;
    }

    void give(const Buffer &buffer)
    {
        {
            const QMutexLocker lock(&mutex);
            if (pooled + buffer.bytes <= kPoolLimit) {
                free.push_back(buffer);
                pooled += buffer.bytes;
                return;
            }
        }
        std::free(buffer.data);
    }
};

Pool &pool()
{
    // Never destroyed: a picture may be let go of while the process ends.
    static Pool *instance = new Pool;
    return *instance;
}

struct Lease
{
    Buffer buffer;
};

void giveBack(void *info)
{
    auto *lease = static_cast<Lease *>(info);
    pool().give(lease->buffer);
    delete lease;
}

} // namespace

QImage make(const QSize &pixels, qreal ratio)
{
    if (pixels.isEmpty())
        return QImage();
    const qsizetype bytesPerLine = qsizetype(pixels.width()) * 4;
    const qsizetype bytes = bytesPerLine * pixels.height();
    Buffer buffer = pool().take(bytes);
    if (!buffer.data) {
        buffer.data = static_cast<uchar *>(std::malloc(size_t(bytes)));
        if (!buffer.data)
            return QImage();
        buffer.bytes = bytes;
    }
    auto *lease = new Lease{buffer};
    QImage image(buffer.data, pixels.width(), pixels.height(), bytesPerLine, QImage::Format_ARGB32_Premultiplied,
                 giveBack, lease);
    image.setDevicePixelRatio(ratio);
    image.fill(Qt::transparent);
    return image;
}

qsizetype poolLimitBytes()
{
    return kPoolLimit;
}

qsizetype pooledBytes()
{
    const QMutexLocker lock(&pool().mutex);
    return pool().pooled;
}

} // namespace RecycledImage
