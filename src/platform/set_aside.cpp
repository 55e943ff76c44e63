#include "platform/set_aside.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace SetAside {

bool holdsStandIn(const QString &path)
{
    if (path.isEmpty())
        return false;
    const QFileInfo info(path);
    return (info.exists() || info.isSymLink()) && !info.isFile();
}

Outcome move(const QString &path)
{
    const QString aside = path + QStringLiteral(".damaged-") + QString::number(QDateTime::currentMSecsSinceEpoch());
    // rename(3) rather than QFile::rename: it moves a folder or a link to nowhere as well.
    Outcome outcome;
    if (std::rename(QFile::encodeName(path).constData(), QFile::encodeName(aside).constData()) == 0) {
        outcome.moved = true;
        outcome.asideName = QFileInfo(aside).fileName();
    } else {
        outcome.error = QString::fromLocal8Bit(std::strerror(errno));
    }
    return outcome;
}

} // namespace SetAside
