#pragma once

#include <QByteArray>
#include <QString>

// This computer as the API knows it: a name the member recognises in the devices list and an
// identifier that stays the same across starts and reinstalls.
namespace DeviceInfo {

QString computerName();

// Derived from the OS's machine identifier with a keyed hash, so the raw machine identifier
// (which other programs may use to track the machine) never leaves it. Without a machine
// identifier a random one is kept in `fallbackFile` (the app's data folder when empty).
QString deviceId(const QString &fallbackFile = QString());

// The same for a given machine identifier (empty: none), for tests.
QString deviceIdFrom(const QByteArray &machineId, const QString &fallbackFile);
QString deviceIdFor(const QByteArray &machineId);

} // namespace DeviceInfo
