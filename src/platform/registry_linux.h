#pragma once

#include "platform/registry.h"

#include <QJsonObject>

// File-backed hives: one JSON file per hive, {"Key\\Path": {"Value name": "text"}}. The
// local-machine hive is read-only: nothing on Linux fills it, so a missing file simply has no
// values (no "CurrentBuild" in particular). Writes go through QSaveFile so a crash never leaves a
// half-written hive.
class FileRegistry : public Registry
{
public:
    explicit FileRegistry(QString hiveDir);

    std::optional<QString> readString(RegistryHive hive, const QString &key,
                                      const QString &valueName) const override;
    bool createKey(RegistryHive hive, const QString &key) override;
    bool writeString(RegistryHive hive, const QString &key, const QString &valueName,
                     const QString &value) override;

    QString hiveFile(RegistryHive hive) const;
    static QString defaultHiveDir();

private:
    QJsonObject load(RegistryHive hive) const;
    bool save(RegistryHive hive, const QJsonObject &keys) const;

    QString m_hiveDir;
};
