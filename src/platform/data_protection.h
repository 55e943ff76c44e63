#pragma once

#include <QByteArray>
#include <QString>

#include <memory>
#include <optional>

// Protects short secrets (the remembered password, the access token) so that only the same
// user on the same computer can read them back. On Windows this is the OS's per-user
// protection; on Linux an AES-256-GCM key in a file that only the user can read.
class DataProtection
{
public:
    virtual ~DataProtection() = default;

    // Returns a printable protected form of `plain`, or nothing when protection is impossible.
    virtual std::optional<QString> protect(const QString &plain) = 0;
    // Returns the plain text, or nothing when the value was damaged or protected elsewhere.
    virtual std::optional<QString> unprotect(const QString &protectedText) = 0;

    // The implementation of this platform, keeping its key material in `keyDir`
    // (the user's data folder when empty).
    static std::unique_ptr<DataProtection> createDefault(const QString &keyDir = {});
    // Where that implementation keeps its key file, if it keeps one: in `keyDir`, by default the
    // user's data folder, never beside the values it protects (the config folder may be copied
    // or synchronised as a whole).
    static QString defaultKeyFile(const QString &keyDir = {});
};
