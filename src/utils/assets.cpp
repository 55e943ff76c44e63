#include "utils/assets.h"

#include "utils/log.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QFontDatabase>
#include <QSet>

namespace Assets {

QString dir()
{
    const QString fromEnv = qEnvironmentVariable("TAVLION_ASSETS");
    if (!fromEnv.isEmpty())
        return fromEnv;
    if (QCoreApplication::instance()) {
        const QString beside = QCoreApplication::applicationDirPath() + QStringLiteral("/assets");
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

int loadFontFiles(const QStringList &patterns)
{
    // Files already loaded, so that each is added once however the loads are split.
    static QSet<QString> loaded;
    int faces = 0;
    const QDir fonts(path(QStringLiteral("fonts")));
    const QStringList files = fonts.entryList(patterns, QDir::Files, QDir::Name);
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
    return loadFontFiles({QStringLiteral("*.ttf")});
}

int loadFirstFrameFonts()
{
    return loadFontFiles({QStringLiteral("Poppins_400Regular.ttf"), QStringLiteral("Poppins_700Bold.ttf")});
}

} // namespace Assets
