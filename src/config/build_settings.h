#pragma once

#include <QByteArray>
#include <QString>

// Build settings that only a few screens read: the adult PIN (as its salted PBKDF2-HMAC-SHA256
// hash; the digits themselves never reach the client), the settings page's rights line and the
// client's version. `defaults()` is generated at configure time; tests may replace `current()`.
struct BuildSettings
{
    QByteArray adultPinHash; // lower-case hex
    QByteArray adultPinSalt; // lower-case hex
    int adultPinIterations = 0;
    QString rightsLine;      // the footer line naming the holder of the rights
    QString appVersion;      // e.g. "1.5.1"

    static BuildSettings defaults();
    static const BuildSettings &current();
    static void setCurrent(const BuildSettings &settings);
};
