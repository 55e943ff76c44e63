/*
 * Names the computer and derives a stable identifier from a keyed SHA-256 hash of the OS machine
 * identifier or, lacking one, of a random value kept in a file.
 */
#include "platform/device_info.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMessageAuthenticationCode>
#include <QSaveFile>
#include <QStandardPaths>
#include <QSysInfo>
#include <QUuid>

namespace DeviceInfo {

QString computerName()
{
    const QString name = QSysInfo::machineHostName();
    return name.isEmpty() ? QStringLiteral("Computer") : name;
}

QString deviceIdFor(const QByteArray &machineId)
{
    // The 32-byte HMAC is cut to its first 16 bytes and printed as an upper-case UUID without
    // braces, 36 characters; the same machine identifier always gives the same text.
    const QByteArray mac = QMessageAuthenticationCode::hash(machineId, QByteArrayLiteral("tavlion-device-id"),
                                                            QCryptographicHash::Sha256);
    // Shaped like the GUID a Windows machine reports, which the API stores as text.
    return QUuid::fromRfc4122(mac.left(16)).toString(QUuid::WithoutBraces).toUpper();
}

QString deviceId(const QString &fallbackFile)
{
    return deviceIdFrom(QSysInfo::machineUniqueId(), fallbackFile);
}

QString deviceIdFrom(const QByteArray &machineId, const QString &fallbackFile)
{
    if (!machineId.isEmpty())
        return deviceIdFor(machineId);

    const QString path = fallbackFile.isEmpty()
                             ? QDir(QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation))
                                   .filePath(QStringLiteral("device-id"))
                             : fallbackFile;
    QFile existing(path);
    if (existing.open(QIODevice::ReadOnly)) {
        const QByteArray stored = existing.readAll().trimmed();
        // The stored text is hashed like a machine identifier, so the file's raw value is never
        // what is returned.
        if (!stored.isEmpty())
            return deviceIdFor(stored);
    }
    const QByteArray fresh = QUuid::createUuid().toRfc4122().toHex();
    QDir().mkpath(QFileInfo(path).absolutePath());
    // QSaveFile replaces the file only on commit; when writing fails the id is still returned, but
    // the next start derives a different one.
    QSaveFile file(path);
    if (file.open(QIODevice::WriteOnly)) {
        file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        file.write(fresh);
        file.commit();
    }
    return deviceIdFor(fresh);
}

} // namespace DeviceInfo
