#pragma once

#include <QHash>
#include <QImage>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QSize>
#include <QString>
#include <QUrl>

#include "utils/widgets/picture_budget.h"

#include <functional>
#include <memory>

class QNetworkAccessManager;
class QNetworkReply;
class QThread;
class QThreadPool;

struct ImageLoaderSettings
{
    QString cacheDirectory;              // empty: "images" in the user's cache folder
    int maxConcurrentDownloads = 6;
    qint64 memoryCacheBytes = 48ll << 20; // every decoded picture of the process, all sizes
    qint64 diskCacheBytes = 256ll << 20;
    qint64 maxImageBytes = 32ll << 20;   // larger answers are no poster; they are cut off
    int transferTimeoutMs = 30000;
    // Judges a download's TLS errors: start-up hands over the API host's certificate pinning
    // (its images come from there). None accepts only what the system trusts.
    std::function<void(QNetworkReply *)> checkTls;
};

// Loads every poster, banner, logo and photo of the client.
// - Only http and https addresses are fetched; anything else fails at once (the view keeps its
//   placeholder).
// - Decoded images stay in one memory budget (per address and size, least recently shown out
//   first) that the views hold their pictures from; the downloaded bytes in a disk cache, so a
//   second request for the same address never downloads again.
// - Pictures without transparency are kept opaque, so showing them is a copy, not a blend.
// - Reading the disk cache, decoding and scaling run on a thread pool and come back by queued
//   signal; the GUI thread only starts downloads and hands out results.
// - At most `maxConcurrentDownloads` downloads run at once; the most recently requested address
//   goes first, and an address nobody waits for any more is not downloaded.
// - One request per address and size is in flight however many views ask for it.
class ImageLoader : public QObject
{
    Q_OBJECT
public:
    // Runs on the GUI thread, once: the image, or a null image and the reason.
    using Callback = std::function<void(const QImage &image, const QString &error)>;

    ImageLoader(QNetworkAccessManager *network, ImageLoaderSettings settings = {}, QObject *parent = nullptr);
    ~ImageLoader() override;

    // The application's loader: the one installed at start-up, or one made on first use with
    // the settings start-up handed over.
    static ImageLoader *instance();
    static void setInstance(ImageLoader *loader);
    static void setApplicationSettings(ImageLoaderSettings settings);

    static bool isSupportedUrl(const QUrl &url);

    // An image already decoded for this address and size, or a null image.
    QImage cached(const QUrl &url, const QSize &size = QSize()) const;
    // The budget's entry for the address and size, held by `holder` until it releases it or is
    // told of its eviction (see PictureBudget). A null image when the budget has no such entry.
    QImage hold(const QUrl &url, const QSize &size, PictureBudget::Holder *holder);
    static QString pictureKey(const QUrl &url, const QSize &size);
    PictureBudget &budget() { return m_budget; }
    const PictureBudget &budget() const { return m_budget; }
    // Loads `url` scaled to cover `size` (an empty size keeps the original size). The callback runs
    // later on the GUI thread, and not at all once `context` is gone.
    void load(const QUrl &url, const QSize &size, QObject *context, Callback callback);

    int activeDownloads() const { return m_active; }
    int queuedDownloads() const { return int(m_queue.size()); }
    QString cacheDirectory() const { return m_cacheDir; }
    // Diagnostics: the thread that decoded the most recent image.
    QThread *lastDecodeThread() const { return m_lastDecodeThread; }

    struct Task;
    struct Result;

private:
    struct Waiter
    {
        QPointer<QObject> context;
        bool hasContext = false;
        Callback callback;
    };
    struct Job
    {
        QUrl url;
        QList<QSize> sizes; // sizes asked for and not yet delivered
        QByteArray bytes;
        QNetworkReply *reply = nullptr;
    };

    static QString urlKey(const QUrl &url);
    static QString variantKey(const QString &urlKey, const QSize &size);
    QString cachePath(const QString &urlKey) const;

    void post(QObject *context, const Callback &callback, const QImage &image, const QString &error);
    void run(Task task);
    void onResult(const Result &result);
    void pump();
    void startDownload(const QString &key, Job &job);
    void onDownloaded(const QString &key, QNetworkReply *reply);
    void deliver(const QString &vkey, const QImage &image, const QString &error);
    void fail(const QString &key, const QString &error);
    bool isWanted(const QString &key, const Job &job) const;

    QNetworkAccessManager *m_network;
    ImageLoaderSettings m_settings;
    QString m_cacheDir;
    std::unique_ptr<QThreadPool> m_pool;
    PictureBudget m_budget;
    QHash<QString, QList<Waiter>> m_waiters; // by variant key
    QHash<QString, Job> m_jobs;              // by address key
    QList<QString> m_queue;                  // addresses waiting for a download slot
    QHash<QString, qint64> m_failures;       // address key -> time of the failure
    int m_active = 0;
    int m_writesSincePrune = 0;
    QThread *m_lastDecodeThread = nullptr;
};
