#pragma once

#include <QString>

#include <memory>
#include <optional>

// The two hives the client touches: it reads the local machine's (never writes it) and keeps its
// URL-scheme entries under the current user's.
enum class RegistryHive { LocalMachine, CurrentUser };

// Text values in a tree of backslash-separated keys. Only plain text values exist here; key and
// value names compare without regard to case, as on Windows.
class Registry
{
public:
    virtual ~Registry() = default;

    // The text value `valueName` ("" is the key's default value) of `key`; nothing when the key
    // or the value is missing.
    virtual std::optional<QString> readString(RegistryHive hive, const QString &key,
                                              const QString &valueName) const = 0;
    // Creates `key` and every missing parent. True when the key exists afterwards.
    virtual bool createKey(RegistryHive hive, const QString &key) = 0;
    // Writes a text value under an existing key, replacing what was there.
    virtual bool writeString(RegistryHive hive, const QString &key, const QString &valueName,
                             const QString &value) = 0;

    // The registry of this platform. On Linux the hives are files in `hiveDir` (the user's config
    // folder when empty); on Windows `hiveDir` is ignored.
    static std::unique_ptr<Registry> createDefault(const QString &hiveDir = {});
};
