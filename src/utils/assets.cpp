/*
 * Finds the asset folder and loads pictures and fonts from it. dir() tries the TAVLION_ASSETS
 * variable first, then an assets folder holding fonts beside the executable, then the folder fixed
 * at build time; path() joins onto whichever it picks. prefetchPicture() stores a worker-thread
 * future in a process-wide table until takePrefetchedPicture() claims it. Both font loaders share
 * one set of file names, so each file is added once.
 */
#include "utils/assets.h"

#include "utils/log.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QFontDatabase>
#include <QFuture>
#include <QHash>
#include <QImageReader>
#include <QtConcurrent>
#include <QSet>

namespace Assets {

QString dir()
{
    const QString fromEnv = qEnvironmentVariable("TAVLION_ASSETS");
    if (!fromEnv.isEmpty())
        return fromEnv;
    if (QCoreApplication::instance()) {
        const QString beside = QCoreApplication::applicationDirPath() + QStringLiteral("/assets");
        // The fonts subfolder is the test, so an assets folder without fonts is passed over.
        // Without an application object, the build-time folder is used.
        if (QFileInfo(beside + QStringLiteral("/fonts")).isDir())
            return beside;
    }
    return QStringLiteral(TAVLION_BUILD_ASSET_DIR);
}

QString path(const QString &relative)
{
    return QDir(dir()).filePath(relative);
}

namespace {

QHash<QString, QFuture<QImage>> &prefetched()
{
    static QHash<QString, QFuture<QImage>> pictures;
    return pictures;
}

} // namespace

QImage readPicture(const QString &relative)
{
    const QString file = path(relative);
    // For "images/logo.PNG", the reader is given the format "png" and auto-detection is off.
    QImageReader byKind(file, QFileInfo(file).suffix().toLower().toLatin1());
    byKind.setAutoDetectImageFormat(false);
    QImage image = byKind.read();
    if (image.isNull())
        image = QImageReader(file).read(); // a file whose name does not tell its kind
    return image;
}

void prefetchPicture(const QString &relative, const QSize &pixels)
{
    // Prefetching the same name again replaces the earlier future in the table.
    prefetched().insert(relative, QtConcurrent::run([relative, pixels] {
        const QImage image = readPicture(relative);
        return image.isNull() || image.size() == pixels
                   ? image
                   : image.scaled(pixels, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    }));
}

QImage takePrefetchedPicture(const QString &relative)
{
    QFuture<QImage> picture = prefetched().take(relative);
    // result() blocks until the worker has finished. A name that was never prefetched gives a
    // default future, which is not valid, so the result is a null image.
    return picture.isValid() ? picture.result() : QImage();
}

namespace {

// Files already loaded, so that each is added once however the loads are split.
int loadFontFiles(const QDir &fonts, const QStringList &files)
{
    // A name is recorded before the add, so a file that failed to load is not tried again by a
    // later call.
    static QSet<QString> loaded;
    int faces = 0;
    for (const QString &file : files) {
        if (loaded.contains(file))
            continue;
        loaded.insert(file);
        if (QFontDatabase::addApplicationFont(fonts.filePath(file)) >= 0)
            ++faces;
        else
            qCWarning(lcTavlion) << "Could not load font" << file;
    }
    return faces;
}

} // namespace

int loadFonts()
{
    const QDir fonts(path(QStringLiteral("fonts")));
    // Only .ttf files are loaded, in name order; the faces loadFirstFrameFonts() already added are
    // skipped and not counted.
    return loadFontFiles(fonts, fonts.entryList({QStringLiteral("*.ttf")}, QDir::Files, QDir::Name));
}

int loadFirstFrameFonts()
{
    // Named, not listed: matching the folder against a pattern costs the start almost a
    // millisecond.
    const QDir fonts(path(QStringLiteral("fonts")));
    return loadFontFiles(fonts, {QStringLiteral("Poppins_400Regular.ttf"), QStringLiteral("Poppins_700Bold.ttf")});
}

} // namespace Assets
