#pragma once

#include "platform/data_protection.h"

#include <QDateTime>
#include <QHash>
#include <QSet>
#include <QString>
#include <QVariant>

#include <memory>

// The application's single key-value preference store: loaded once at start-up, read
// synchronously afterwards. Values are booleans, integers or texts. "token" and "uPwd" are
// kept only in protected form on disk; readers see them in plain. A stored secret is opened
// when it is first read, not at loading: the start's first frame does not wait for the
// cryptography library.
class SharedPreferencesUtil
{
public:
    static SharedPreferencesUtil &instance();

    // Loads the store from `filePath` (the user's config folder when empty). Secrets go
    // through `protection`; when null, through the platform's default as the next overload
    // sets it up with the user's data folder.
    void init(const QString &filePath = {}, std::unique_ptr<DataProtection> protection = nullptr);
    // The application's set-up: the protection key lives in `keyDir` (the user's data folder
    // when empty), never beside the preferences. A key an older version left beside them is
    // moved there first, so the stored secrets stay readable.
    void init(const QString &filePath, const QString &keyDir);
    bool isInitialised() const { return m_initialised; }
    QString filePath() const { return m_filePath; }

    // The stored value, or an invalid QVariant when the key is absent.
    QVariant getValue(const QString &key) const;
    // Stores a bool, an integer or a text; any other kind throws
    // std::invalid_argument("Unsupported value type") and stores nothing.
    void setValue(const QString &key, const QVariant &value);
    // Deletes "token" and nothing else.
    void removeValue();
    // Deletes one key (for entries that are not the account's, like playback positions).
    void remove(const QString &key);

    // The secret `key` ("token", "uPwd") as this run has it: empty while it is still unread on
    // disk. Never opens it and changes nothing: the crash reporter asks from whichever thread
    // reports, to keep the secrets out of its reports (an unread secret can be in no text yet).
    QString openedSecret(const QString &key) const;

    // Typed readers that apply the default of the key table while the key is absent.
    QString getString(const QString &key) const;
    int getInt(const QString &key) const;
    bool getBool(const QString &key) const;

    // The stored date form: "yyyy-MM-dd HH:mm:ss.zzz" (local time), microseconds appended when
    // not zero; parsing accepts 3 or 6 fraction digits. An invalid QDateTime for other text.
    static QString dateText(const QDateTime &local);
    static QDateTime parseDateText(const QString &text);

    static QString defaultFilePath();
    // Moves `oldKeyFile` to `keyFile` when only the old one exists; an old one beside a key
    // already in place is removed. False when the key could not be moved (it stays put).
    static bool moveProtectionKey(const QString &oldKeyFile, const QString &keyFile);

private:
    SharedPreferencesUtil() = default;
    void persist() const;
    static bool isProtectedKey(const QString &key);
    QVariant defaultFor(const QString &key) const;
    // Opens the stored secret `key` when it has not been read yet.
    void reveal(const QString &key) const;

    bool m_initialised = false;
    QString m_filePath;
    mutable QHash<QString, QVariant> m_values; // plain values, secrets once read
    QHash<QString, QString> m_protectedForms; // what is on disk for the secrets
    mutable QSet<QString> m_unopened; // stored secrets not read yet (their forms are above)
    std::unique_ptr<DataProtection> m_protection;
};
