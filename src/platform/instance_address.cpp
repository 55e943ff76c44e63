/*
 * Builds the per-user, per-configuration name the running client listens at, and the lock file
 * beside it.
 */
#include "platform/instance_address.h"

#include <QCryptographicHash>
#include <QDir>
#include <QStandardPaths>

namespace InstanceAddress {

QString serverName()
{
    const QByteArray configDir
        = QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation).toUtf8();
    // Only the first 16 hex digits of the folder path's SHA-256 are kept, keeping the name short
    // and free of path characters whatever the folder.
    const QString configKey = QString::fromLatin1(
        QCryptographicHash::hash(configDir, QCryptographicHash::Sha256).toHex().left(16));
    return QStringLiteral("tavlion-%1-%2").arg(userKey(), configKey);
}

QString lockFile(const QString &serverName)
{
    QString runtimeDir = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (runtimeDir.isEmpty())
        runtimeDir = QDir::tempPath();
    return QDir(runtimeDir).filePath(serverName + QStringLiteral(".lock"));
}

} // namespace InstanceAddress
