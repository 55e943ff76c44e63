#include "utils/assets.h"

#include "utils/log.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QFontDatabase>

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

int loadFonts()
{
    int loaded = 0;
    const QDir fonts(path(QStringLiteral("fonts")));
    const QStringList files = fonts.entryList({QStringLiteral("*.ttf")}, QDir::Files, QDir::Name);
    for (const QString &file : files) {
        if (QFontDatabase::addApplicationFont(fonts.filePath(file)) >= 0)
            ++loaded;
        else
            qCWarning(lcTavlion) << "Could not load font" << file;
    }
    return loaded;
}

} // namespace Assets
