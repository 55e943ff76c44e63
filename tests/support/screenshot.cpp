/*
 * Saves PNG grabs of widgets into a shots folder taken from TAVLION_SHOTS_DIR or the build
 * default, created on each lookup; a null widget or failed write returns an empty path.
 */
#include "screenshot.h"

#include <QDir>
#include <QPixmap>
#include <QWidget>

namespace Screenshot {

QString directory()
{
    QString dir = qEnvironmentVariable("TAVLION_SHOTS_DIR");
    if (dir.isEmpty())
        dir = QStringLiteral(TAVLION_SHOTS_DEFAULT_DIR);
    QDir().mkpath(dir);
    return dir;
}

QString save(QWidget *widget, const QString &name)
{
    if (!widget)
        return QString();
    const QString file = QDir(directory()).filePath(name + QStringLiteral(".png"));
    return widget->grab().save(file, "PNG") ? file : QString();
}

} // namespace Screenshot
