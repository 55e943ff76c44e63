#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>

#include <functional>

struct BuildSettings;

// The adult-content PIN check. The client holds only a salted PBKDF2-HMAC-SHA256 hash of the
// PIN (made at configure time); an entry is derived the same way and compared in constant time.
// Only a complete entry of four characters is ever derived, and never on the GUI thread.
namespace AdultPin {

inline constexpr int kLength = 4;

// Lower-case hex of PBKDF2-HMAC-SHA256(entry, salt, iterations), 32 bytes; empty on failure.
QByteArray derive(const QString &entry, const QByteArray &hexSalt, int iterations);

// True when `entry` is a complete entry whose hash equals the configured one. Blocking: call it
// off the GUI thread.
bool matches(const QString &entry, const BuildSettings &settings);

// Checks a complete entry on a worker thread and reports on `receiver`'s thread; nothing is
// reported once `receiver` has gone. An incomplete entry reports false at once, without deriving.
void check(const QString &entry, const BuildSettings &settings, QObject *receiver,
           std::function<void(bool matched)> done);

} // namespace AdultPin
