/*
 * Implements the Registry interface with one JSON file per hive, a flat object that maps each
 * backslash-joined key path to an object of value names and their texts. Every call loads the
 * whole hive file again and works on that copy; a write saves the whole object back, and nothing
 * is cached between calls. Key and value names are found by a case-insensitive scan that keeps the
 * stored spelling of the match. Only the current-user hive is ever written.
 */
#include "platform/registry_linux.h"

#include "utils/log.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QSaveFile>
#include <QStandardPaths>
#include <QStringList>

namespace {

// "\\Software\\\\Classes\\" and "Software\\Classes" are the same key.
QString normalisedKey(const QString &key)
{
    // Empty pieces are dropped, so leading, trailing and doubled backslashes vanish: "\\A\\\\B\\"
    // splits into A and B and joins to "A\\B".
    return key.split(QLatin1Char('\\'), Qt::SkipEmptyParts).join(QLatin1Char('\\'));
}

// The stored spelling of `name` among `object`'s keys, compared without case; empty when absent.
QString findName(const QJsonObject &object, const QString &name)
{
    // A linear scan. If two stored names differ only by case, the first one met in iteration order
    // wins.
    for (auto it = object.begin(); it != object.end(); ++it) {
        if (it.key().compare(name, Qt::CaseInsensitive) == 0)
            return it.key();
    }
    // An empty result also comes from a stored empty name, so callers cannot use this to find the
    // default value.
    return QString();
}

// Unlike findName, this reports a match for the empty name too, which lets readString test for the
// default value.
bool contains(const QJsonObject &object, const QString &name)
{
    for (auto it = object.begin(); it != object.end(); ++it) {
        if (it.key().compare(name, Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

} // namespace

std::unique_ptr<Registry> Registry::createDefault(const QString &hiveDir)
{
    return std::make_unique<FileRegistry>(hiveDir.isEmpty() ? FileRegistry::defaultHiveDir() : hiveDir);
}

FileRegistry::FileRegistry(QString hiveDir) : m_hiveDir(std::move(hiveDir)) {}

QString FileRegistry::defaultHiveDir()
{
    return QDir(QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation))
        .filePath(QStringLiteral("registry"));
}

QString FileRegistry::hiveFile(RegistryHive hive) const
{
    return QDir(m_hiveDir).filePath(hive == RegistryHive::LocalMachine
                                        ? QStringLiteral("HKEY_LOCAL_MACHINE.json")
                                        : QStringLiteral("HKEY_CURRENT_USER.json"));
}

QJsonObject FileRegistry::load(RegistryHive hive) const
{
    QFile file(hiveFile(hive));
    // A missing file is an empty hive rather than an error. This is how the local-machine hive,
    // which nothing on Linux writes, reads as having no values.
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QJsonParseError error{};
    const QJsonDocument doc = QJsonDocument::fromJson(file.readAll(), &error);
    // Both a parse failure and a top-level array end up here.
    if (!doc.isObject()) {
        // A damaged hive reads as empty; the next write replaces it with what we know.
        qCWarning(lcTavlion) << "Registry hive unreadable:" << file.fileName() << error.errorString();
        return {};
    }
    return doc.object();
}

bool FileRegistry::save(RegistryHive hive, const QJsonObject &keys) const
{
    // The local-machine hive is refused before anything on disk is touched.
    if (hive != RegistryHive::CurrentUser)
        return false;
    // The folder and its parents are created on the first write.
    if (!QDir().mkpath(m_hiveDir))
        return false;
    QSaveFile file(hiveFile(hive));
    if (!file.open(QIODevice::WriteOnly))
        return false;
    file.write(QJsonDocument(keys).toJson(QJsonDocument::Indented));
    // QSaveFile's commit returns false if a write failed, and only then is the old hive left in
    // place.
    return file.commit();
}

std::optional<QString> FileRegistry::readString(RegistryHive hive, const QString &key,
                                                const QString &valueName) const
{
    const QJsonObject keys = load(hive);
    const QString storedKey = findName(keys, normalisedKey(key));
    // A key whose entry is not an object reads as missing.
    if (storedKey.isEmpty() || !keys.value(storedKey).isObject())
        return std::nullopt;
    const QJsonObject values = keys.value(storedKey).toObject();
    if (!contains(values, valueName))
        return std::nullopt;
    // findName cannot tell "" (the default value) from "absent", so look the value up directly
    // when its name is empty.
    const QJsonValue value = valueName.isEmpty() ? values.value(QString())
                                                 : values.value(findName(values, valueName));
    // Values stored as numbers or other non-text JSON read as missing.
    if (!value.isString())
        return std::nullopt;
    return value.toString();
}

bool FileRegistry::createKey(RegistryHive hive, const QString &key)
{
    const QString path = normalisedKey(key);
    // A path that normalises to nothing, such as "\\\\", is rejected.
    if (hive != RegistryHive::CurrentUser || path.isEmpty())
        return false;
    QJsonObject keys = load(hive);
    bool changed = false;
    // Like the native registry, every parent of the key exists as a key of its own.
    const QStringList parts = path.split(QLatin1Char('\\'));
    QString prefix;
    for (const QString &part : parts) {
        // For example, "A\\B\\C" checks and inserts A, then A\\B, then A\\B\\C, each as its own
        // flat entry.
        prefix = prefix.isEmpty() ? part : prefix + QLatin1Char('\\') + part;
        // An existing key with different case is kept as it is and not duplicated.
        if (findName(keys, prefix).isEmpty()) {
            keys.insert(prefix, QJsonObject());
            changed = true;
        }
    }
    // When nothing new was added, the file is not rewritten and the result is true, because the
    // key already exists.
    return !changed || save(hive, keys);
}

bool FileRegistry::writeString(RegistryHive hive, const QString &key, const QString &valueName,
                               const QString &value)
{
    if (hive != RegistryHive::CurrentUser)
        return false;
    QJsonObject keys = load(hive);
    const QString storedKey = findName(keys, normalisedKey(key));
    // Keys are never created here, so a caller must call createKey first.
    if (storedKey.isEmpty())
        return false;
    QJsonObject values = keys.value(storedKey).toObject();
    QString storedName = valueName;
    // The default value keeps the name "" because findName cannot find an empty name.
    if (!valueName.isEmpty()) {
        const QString existing = findName(values, valueName);
        if (!existing.isEmpty())
            storedName = existing;
    }
    // An unchanged value skips the rewrite of the file.
    if (values.value(storedName) == QJsonValue(value))
        return true;
    values.insert(storedName, value);
    // `values` is a copy, so it has to be put back into the hive object.
    keys.insert(storedKey, values);
    return save(hive, keys);
}
