/*
 * Turns addresses into decoded pictures through a memory budget, a disk cache and a thread pool.
 * load() answers from the budget or the failure memo, otherwise records a waiter under the
 * address-and-size key and joins or creates one job per address. A new job first runs a Lookup
 * task that reads and decodes the disk cache file. A miss queues the address; pump() starts
 * downloads up to the limit, newest first, and a finished download runs a Store task that decodes,
 * writes the file and sometimes prunes. Every task result returns on the GUI thread to onResult(),
 * which delivers each size to its waiters and decodes any sizes asked for meanwhile.
 */
#include "utils/widgets/image_loader.h"

#include "utils/crash_guard.h"
#include "utils/log.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFutureWatcher>
#include <QImageReader>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QSaveFile>
#include <QStandardPaths>
#include <QThread>
#include <QThreadPool>
#include <QTimer>
#include <QtConcurrent>


namespace {

// A failed address is not asked again for a while: a list that rebuilds would otherwise
// download every broken poster again and again.
constexpr qint64 kFailureMemoMs = 60 * 1000;
// Every 32nd Store task also prunes the disk cache. The constructor sets the counter to this
// value, so the first write's increment reaches 33 and prunes.
constexpr int kPruneEveryWrites = 32;
// Cache files are the hex SHA-256 of the address key plus this suffix. Pruning only looks at files
// with it.
constexpr const char *kSuffix = ".img";

// Becomes null once the loader is destroyed, so instance() then builds a new one.
QPointer<ImageLoader> g_instance;

} // namespace

// Work for the thread pool. Everything it needs travels by value.
struct ImageLoader::Task
{
    // Lookup reads `path` and decodes it. Store decodes `bytes`, then writes them to `path` and
    // prunes when `prune` is set. Decode only decodes `bytes`.
    enum Kind { Lookup, Store, Decode } kind = Decode;
    QString key;
    QString path;
    QByteArray bytes;
    QList<QSize> sizes;
    qint64 maxBytes = 0;
    qint64 diskLimit = 0;
    QString cacheDir;
    bool prune = false;
};

// `images` follows the order of the task's sizes. `error` is set only when a Store or Decode fails
// to decode, and `found` is false only for a Lookup miss.
struct ImageLoader::Result
{
    Task::Kind kind = Task::Decode;
    QString key;
    bool found = true; // Lookup: the disk cache held the address
    QByteArray bytes;
    QList<QPair<QSize, QImage>> images;
    QString error;
    QThread *thread = nullptr;
};

namespace {

// Posters and banners are opaque, but PNG files often carry an alpha channel all the same: kept
// as they come, every paint would blend them pixel by pixel instead of copying them.
QImage opaqueWherePossible(QImage image)
{
    // A picture without an alpha channel only needs RGB32; one already in that format comes back
    // untouched.
    if (!image.hasAlphaChannel())
        return image.format() == QImage::Format_RGB32 ? image : image.convertToFormat(QImage::Format_RGB32);
    // Premultiplied ARGB32 lets each scan line be read as QRgb. The first pixel below full alpha
    // ends the scan, and the image stays premultiplied.
    image.convertTo(QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < image.height(); ++y) {
        const auto *line = reinterpret_cast<const QRgb *>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            if (qAlpha(line[x]) != 255)
                return image;
        }
    }
    // Every pixel was fully opaque, so the alpha channel is dropped.
    image.convertTo(QImage::Format_RGB32);
    return image;
}

// Decodes `bytes` to cover `target` without enlarging it. For example, a 2000x1000 source and a
// 300x300 target expand to 600x300; both sides are smaller, so the reader decodes at 600x300. An
// invalid or empty target keeps the original size.
QImage decodeScaled(const QByteArray &bytes, const QSize &target, QString *error)
{
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    reader.setAutoTransform(true);
    // Read from the header; it is invalid when the format does not report it, and then only the
    // scaling after decoding applies.
    const QSize source = reader.size();
    if (target.isValid() && !target.isEmpty() && source.isValid()) {
        // Big pictures are decoded straight at the size they are shown at where the format allows.
        const QSize scaled = source.scaled(target, Qt::KeepAspectRatioByExpanding);
        // Shrinks only: both sides must get smaller, or the picture is decoded at full size.
        if (scaled.width() < source.width() && scaled.height() < source.height())
            reader.setScaledSize(scaled);
    }
    QImage image;
    if (!reader.read(&image)) {
        *error = reader.errorString();
        return {};
    }
    // The reader may not honour the scaled size, so the decoded image is brought down to the same
    // covering size here.
    if (target.isValid() && !target.isEmpty()) {
        const QSize scaled = image.size().scaled(target, Qt::KeepAspectRatioByExpanding);
        if (scaled.width() < image.width() && scaled.height() < image.height())
            image = image.scaled(scaled, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    }
    return opaqueWherePossible(std::move(image));
}

// Files are sorted newest first, and the running total includes removed files. Once the total
// passes `limit`, that file and every older one go. For example, with a limit of 256 MB and three
// files of 100 MB, only the oldest is removed.
void pruneDiskCache(const QString &dir, qint64 limit)
{
    QDir folder(dir);
    const QFileInfoList files = folder.entryInfoList({QStringLiteral("*") + QLatin1String(kSuffix)}, QDir::Files,
                                                     QDir::Time); // newest first
    qint64 total = 0;
    for (const QFileInfo &file : files) {
        total += file.size();
        if (total > limit)
            QFile::remove(file.absoluteFilePath());
    }
}

// Runs on a pool thread and touches no loader state; everything comes from `task` and goes back in
// the Result.
ImageLoader::Result work(const ImageLoader::Task &task)
{
    ImageLoader::Result result;
    result.kind = task.kind;
    result.key = task.key;
    result.thread = QThread::currentThread();
    QByteArray bytes = task.bytes;

    // A missing file also ends up here, because open() fails.
    if (task.kind == ImageLoader::Task::Lookup) {
        QFile file(task.path);
        if (file.size() > task.maxBytes || !file.open(QIODevice::ReadOnly)) {
            result.found = false;
            return result;
        }
        bytes = file.readAll();
        file.close();
        // The file's time orders the cache for pruning: the least recently used goes first.
        if (file.open(QIODevice::ReadWrite))
            file.setFileTime(QDateTime::currentDateTimeUtc(), QFileDevice::FileModificationTime);
    }

    // Every size is decoded from the same bytes. A Store with no sizes left still writes its
    // bytes.
    for (const QSize &size : task.sizes) {
        QString error;
        const QImage image = decodeScaled(bytes, size, &error);
        if (image.isNull()) {
            if (task.kind == ImageLoader::Task::Lookup) {
                // A damaged cache file: forget it and download again.
                QFile::remove(task.path);
                result.found = false;
                result.images.clear();
                return result;
            }
            result.error = error.isEmpty() ? QStringLiteral("The image could not be decoded") : error;
            return result;
        }
        result.images.append({size, image});
    }

    // Reached only when every size decoded, so bytes that fail to decode are never written to the
    // cache.
    if (task.kind == ImageLoader::Task::Store) {
        QDir().mkpath(task.cacheDir);
        // QSaveFile writes to a temporary file and replaces the target only on commit().
        QSaveFile file(task.path);
        if (file.open(QIODevice::WriteOnly)) {
            file.write(bytes);
            if (!file.commit())
                qCDebug(lcTavlion) << "Image cache not written:" << file.errorString();
        }
        if (task.prune)
            pruneDiskCache(task.cacheDir, task.diskLimit);
    }
    // Handed back so the job keeps the bytes for a later Decode of sizes asked for meanwhile.
    result.bytes = bytes;
    return result;
}

} // namespace

ImageLoader::ImageLoader(QNetworkAccessManager *network, ImageLoaderSettings settings, QObject *parent)
    : QObject(parent)
    , m_network(network)
    , m_settings(std::move(settings))
    , m_pool(std::make_unique<QThreadPool>())
    , m_budget(m_settings.memoryCacheBytes)
{
    m_cacheDir = m_settings.cacheDirectory;
    // No directory in the settings: the "images" folder under the application's cache location.
    if (m_cacheDir.isEmpty())
        m_cacheDir = QStandardPaths::writableLocation(QStandardPaths::CacheLocation) + QStringLiteral("/images");
    // At least one download slot; zero or less would leave pump() never starting anything.
    m_settings.maxConcurrentDownloads = qMax(1, m_settings.maxConcurrentDownloads);
    // Decoding must not starve the rest of a small machine while a page of posters arrives.
    m_pool->setMaxThreadCount(qBound(1, QThread::idealThreadCount() - 1, 2));
    m_writesSincePrune = kPruneEveryWrites; // prune once with the first write of a session
}

// Replies are disconnected before being aborted, so their finished signal no longer reaches
// onDownloaded(). clear() drops pool tasks that have not started.
ImageLoader::~ImageLoader()
{
    for (Job &job : m_jobs) {
        if (job.reply) {
            job.reply->disconnect(this);
            job.reply->abort();
            job.reply->deleteLater();
        }
    }
    m_pool->clear();
}

namespace {
// The settings handed over by setApplicationSettings(); instance() reads them only when it
// constructs a loader.
ImageLoaderSettings &applicationSettings()
{
    static ImageLoaderSettings settings;
    return settings;
}
} // namespace

// The network manager is created under the application and then reparented to the loader, so it is
// deleted with the loader. The loader itself belongs to the application.
ImageLoader *ImageLoader::instance()
{
    if (!g_instance) {
        QCoreApplication *app = QCoreApplication::instance();
        auto *network = new QNetworkAccessManager(app);
        g_instance = new ImageLoader(network, applicationSettings(), app);
        network->setParent(g_instance);
    }
    return g_instance;
}

void ImageLoader::setApplicationSettings(ImageLoaderSettings settings)
{
    applicationSettings() = std::move(settings);
}

void ImageLoader::setInstance(ImageLoader *loader)
{
    g_instance = loader;
}

// Needs a valid http or https address with a host; file, data and relative addresses fail.
bool ImageLoader::isSupportedUrl(const QUrl &url)
{
    const QString scheme = url.scheme();
    return url.isValid() && (scheme == QLatin1String("http") || scheme == QLatin1String("https"))
        && !url.host().isEmpty();
}

// The address key indexes the jobs, the queue and the failure memo, and names the cache file.
QString ImageLoader::urlKey(const QUrl &url)
{
    return QString::fromLatin1(url.toEncoded());
}

// Appends "|WxH" to the address key, so one address gets one budget entry per size, e.g.
// "…|300x200"; the original size is "|0x0".
QString ImageLoader::variantKey(const QString &urlKey, const QSize &size)
{
    return urlKey + QStringLiteral("|%1x%2").arg(size.width()).arg(size.height());
}

QString ImageLoader::cachePath(const QString &urlKey) const
{
    const QByteArray hash = QCryptographicHash::hash(urlKey.toUtf8(), QCryptographicHash::Sha256).toHex();
    return QDir(m_cacheDir).filePath(QString::fromLatin1(hash) + QLatin1String(kSuffix));
}

QString ImageLoader::pictureKey(const QUrl &url, const QSize &size)
{
    // Invalid or empty sizes all become 0x0, the same way load() does, so both look up the same
    // entry.
    const QSize normal = size.isValid() && !size.isEmpty() ? size : QSize(0, 0);
    return variantKey(urlKey(url), normal);
}

QImage ImageLoader::cached(const QUrl &url, const QSize &size) const
{
    if (!isSupportedUrl(url))
        return {};
    return m_budget.find(pictureKey(url, size));
}

QImage ImageLoader::hold(const QUrl &url, const QSize &size, PictureBudget::Holder *holder)
{
    if (!isSupportedUrl(url))
        return {};
    return m_budget.hold(pictureKey(url, size), holder);
}

// Called through a zero-delay timer even when the answer is already known, so the callback never
// runs inside load(). The timer is tied to `context`, which drops it when the context goes first.
void ImageLoader::post(QObject *context, const Callback &callback, const QImage &image, const QString &error)
{
    QTimer::singleShot(0, context ? context : this, [callback, image, error] {
        guarded("ImageLoader callback", [&] { callback(image, error); });
    });
}

// A null callback is ignored, and every later path answers the callback exactly once.
void ImageLoader::load(const QUrl &url, const QSize &size, QObject *context, Callback callback)
{
    if (!callback)
        return;
    if (!isSupportedUrl(url)) {
        post(context, callback, {}, QStringLiteral("Only http and https images are loaded"));
        return;
    }
    const QSize normal = size.isValid() && !size.isEmpty() ? size : QSize(0, 0);
    const QString key = urlKey(url);
    const QString vkey = variantKey(key, normal);
    if (const QImage image = m_budget.find(vkey); !image.isNull()) {
        post(context, callback, image, {});
        return;
    }
    // A failure is remembered per address, so every size of it fails for 60 s. An expired entry is
    // erased and the load goes ahead.
    if (auto failed = m_failures.constFind(key); failed != m_failures.constEnd()) {
        if (QDateTime::currentMSecsSinceEpoch() - *failed < kFailureMemoMs) {
            post(context, callback, {}, QStringLiteral("The image could not be loaded"));
            return;
        }
        m_failures.erase(failed);
    }

    // `hasContext` tells a null context, which always counts as waiting, from one that has since
    // been destroyed.
    QList<Waiter> &waiters = m_waiters[vkey];
    waiters.append({context, context != nullptr, std::move(callback)});

    // A job already exists for this address: the new size joins it, and onResult() decodes it
    // after the current task.
    auto job = m_jobs.find(key);
    if (job != m_jobs.end()) {
        if (!job->sizes.contains(normal))
            job->sizes.append(normal);
        // A queued address asked for again moves to the front of the queue.
        if (m_queue.removeOne(key))
            m_queue.append(key);
        return;
    }
    // A new address starts with the disk cache; it joins the download queue only if the file is
    // missing or damaged.
    Job fresh;
    fresh.url = url;
    fresh.sizes = {normal};
    m_jobs.insert(key, fresh);

    Task task;
    task.kind = Task::Lookup;
    task.key = key;
    task.path = cachePath(key);
    task.sizes = fresh.sizes;
    task.maxBytes = m_settings.maxImageBytes;
    run(std::move(task));
}

void ImageLoader::run(Task task)
{
    // The watcher belongs to the loader, so its finished signal, and with it onResult(), runs on
    // the GUI thread.
    auto *watcher = new QFutureWatcher<Result>(this);
    connect(watcher, &QFutureWatcher<Result>::finished, this, [this, watcher] {
        const Result result = watcher->result();
        watcher->deleteLater();
        onResult(result);
    });
    watcher->setFuture(QtConcurrent::run(m_pool.get(), &work, std::move(task)));
}

void ImageLoader::onResult(const Result &result)
{
    auto job = m_jobs.find(result.key);
    if (job == m_jobs.end())
        return;
    // A cache miss joins the back of the queue, which pump() takes from first.
    if (result.kind == Task::Lookup && !result.found) {
        m_queue.append(result.key);
        pump();
        return;
    }
    if (!result.error.isEmpty()) {
        fail(result.key, result.error);
        return;
    }
    if (!result.images.isEmpty())
        m_lastDecodeThread = result.thread;
    job->bytes = result.bytes;
    // Delivered sizes leave the job before the callbacks run, so sizes the callbacks add stay
    // behind for the next Decode.
    for (const auto &decoded : result.images)
        job->sizes.removeAll(decoded.first);
    // Callbacks may ask for more, which changes the job table: no iterator survives them.
    for (const auto &[size, image] : result.images)
        deliver(variantKey(result.key, size), image, {});
    // Delivering ran callbacks, which may have asked for more sizes of this address.
    job = m_jobs.find(result.key);
    if (job == m_jobs.end())
        return;
    // With nothing left or nobody alive waiting, the job ends, and leftover waiters are dropped
    // without a call. Otherwise the remaining sizes are decoded from the kept bytes.
    if (job->sizes.isEmpty() || !isWanted(result.key, *job)) {
        for (const QSize &size : std::as_const(job->sizes))
            m_waiters.remove(variantKey(result.key, size));
        m_jobs.erase(job);
        return;
    }
    Task task;
    task.kind = Task::Decode;
    task.key = result.key;
    task.bytes = job->bytes;
    task.sizes = job->sizes;
    run(std::move(task));
}

// A waiter counts while it has no context or its context still exists.
bool ImageLoader::isWanted(const QString &key, const Job &job) const
{
    for (const QSize &size : job.sizes) {
        const auto waiters = m_waiters.constFind(variantKey(key, size));
        if (waiters == m_waiters.constEnd())
            continue;
        for (const Waiter &waiter : *waiters) {
            if (!waiter.hasContext || waiter.context)
                return true;
        }
    }
    return false;
}

void ImageLoader::pump()
{
    // Stale keys are skipped, and jobs nobody waits for are dropped without a download, so a slot
    // goes to the next wanted address.
    while (m_active < m_settings.maxConcurrentDownloads && !m_queue.isEmpty()) {
        const QString key = m_queue.takeLast();
        auto job = m_jobs.find(key);
        if (job == m_jobs.end())
            continue;
        if (!isWanted(key, *job)) {
            for (const QSize &size : std::as_const(job->sizes))
                m_waiters.remove(variantKey(key, size));
            m_jobs.erase(job);
            continue;
        }
        startDownload(key, *job);
    }
}

void ImageLoader::startDownload(const QString &key, Job &job)
{
    QNetworkRequest request(job.url);
    // Redirects to a less safe scheme are refused, and at most five are followed.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
    request.setMaximumRedirectsAllowed(5);
    request.setTransferTimeout(m_settings.transferTimeoutMs);
    request.setRawHeader("Accept", "image/*");
    QNetworkReply *reply = m_network->get(request);
    if (m_settings.checkTls)
        m_settings.checkTls(reply);
    job.reply = reply;
    ++m_active;

    const qint64 limit = m_settings.maxImageBytes;
    // Stops the download once the received or announced size passes the limit. The abort ends in
    // an error, so fail() reports it.
    connect(reply, &QNetworkReply::downloadProgress, reply, [reply, limit](qint64 received, qint64 total) {
        if (received > limit || total > limit)
            reply->abort();
    });
    connect(reply, &QNetworkReply::finished, this, [this, key, reply] { onDownloaded(key, reply); });
}

void ImageLoader::onDownloaded(const QString &key, QNetworkReply *reply)
{
    reply->deleteLater();
    // Every finished reply frees its slot, even when its job has been replaced or removed.
    --m_active;
    auto job = m_jobs.find(key);
    if (job == m_jobs.end() || job->reply != reply) {
        pump();
        return;
    }
    job->reply = nullptr;
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    // A network error or a status outside 200..299 fails the address; the network error text is
    // preferred.
    if (reply->error() != QNetworkReply::NoError || status < 200 || status >= 300) {
        const QString error = reply->error() != QNetworkReply::NoError ? reply->errorString()
                                                                       : QStringLiteral("HTTP status %1").arg(status);
        fail(key, error);
        pump();
        return;
    }
    const QByteArray bytes = reply->readAll();
    if (bytes.isEmpty()) {
        fail(key, QStringLiteral("The image is empty"));
        pump();
        return;
    }
    Task task;
    task.kind = Task::Store;
    task.key = key;
    task.path = cachePath(key);
    task.bytes = bytes;
    task.sizes = job->sizes;
    task.cacheDir = m_cacheDir;
    task.diskLimit = m_settings.diskCacheBytes;
    // Only downloaded bytes are written, so pruning is counted here.
    if (++m_writesSincePrune >= kPruneEveryWrites) {
        m_writesSincePrune = 0;
        task.prune = true;
    }
    run(std::move(task));
    // The slot this download freed goes to the next queued address.
    pump();
}

void ImageLoader::deliver(const QString &vkey, const QImage &image, const QString &error)
{
    // The picture enters the budget before any callback, so a callback's hold() finds it.
    if (!image.isNull())
        m_budget.insert(vkey, image);
    // The waiters are taken out first, so a callback that asks again starts a fresh list.
    const QList<Waiter> waiters = m_waiters.take(vkey);
    for (const Waiter &waiter : waiters) {
        if (waiter.hasContext && !waiter.context)
            continue;
        guarded("ImageLoader callback", [&] { waiter.callback(image, error); });
    }
}

void ImageLoader::fail(const QString &key, const QString &error)
{
    auto job = m_jobs.find(key);
    if (job == m_jobs.end())
        return;
    qCDebug(lcTavlion) << "Image not loaded:" << job->url.toDisplayString() << error;
    const QList<QSize> sizes = job->sizes;
    // The job is erased before the callbacks run, so a callback that asks again meets the failure
    // memo rather than this job.
    m_jobs.erase(job);
    const qint64 now = QDateTime::currentMSecsSinceEpoch();
    // Past 512 entries, expired failures are dropped before the new one is recorded.
    if (m_failures.size() > 512)
        m_failures.removeIf([now](const auto &failure) { return now - failure.value() >= kFailureMemoMs; });
    m_failures.insert(key, now);
    for (const QSize &size : sizes)
        deliver(variantKey(key, size), {}, error);
}
