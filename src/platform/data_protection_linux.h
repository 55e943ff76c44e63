#pragma once

#include "platform/data_protection.h"

// AES-256-GCM with a random key kept in a 0600 file. The user and the machine are bound in as
// associated data, so a copied value does not open for another account or computer.
class LinuxDataProtection : public DataProtection
{
public:
    // `context` defaults to this user and machine; tests pass another to play a second machine.
    explicit LinuxDataProtection(QString keyFilePath, QByteArray context = defaultContext());

    std::optional<QString> protect(const QString &plain) override;
    std::optional<QString> unprotect(const QString &protectedText) override;

    static QByteArray defaultContext();

private:
    // The key; a key file that cannot serve (of the wrong size, unreadable, not a file) is set
    // aside, and with `create` a new one made.
    std::optional<QByteArray> key(bool create);
    std::optional<QByteArray> createKey();
    void setAside(const QString &reason);

    QString m_keyFilePath;
    QByteArray m_context;
    QByteArray m_key;
};
