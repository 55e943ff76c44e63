#pragma once

#include <QString>

#include <stdexcept>

struct AppConfig;
class SharedPreferencesUtil;

// A request key or a server text could not be made or read.
class CryptoError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

// Makes the request key "s_key" that goes with almost every API request, and decrypts the
// texts the server sends encrypted (stream addresses). Keeps no state: made where it is used.
// Keys are parsed at every call; nothing secret outlives the call.
class CryptoHelper
{
public:
    explicit CryptoHelper(const AppConfig &config);
    CryptoHelper(const AppConfig &config, SharedPreferencesUtil &prefs);

    // The application's private key (Base64 body of PKCS#8), the key the request key is
    // encrypted for (Base64 body of SubjectPublicKeyInfo), and the 6-character suffix.
    QString privateKey;
    QString publicKey;
    QString keySuffix;

    // A fresh request key: the stored server key, opened with the application's key, followed
    // by the suffix, encrypted for the server. Throws CryptoError when it cannot be made (no
    // stored server key, a damaged one, or one too long to fit one block), so no request goes
    // out without a valid key.
    QString getEncryptedSKey() const;
    // The preference "tlLoginCred", empty when none is stored.
    QString getServerKey() const;
    // Base64 of `text`'s UTF-8 bytes encrypted with `publicKey` (PKCS#1 v1.5). Throws CryptoError.
    QString encryptPublicKeyRSA(const QString &text) const;
    // A Base64 AES-256-CBC text of the server opened with the build's key and vector. Throws
    // CryptoError for text that is not Base64, not whole blocks, badly padded or not UTF-8.
    QString decryptAES(const QString &base64) const;

private:
    // Base64 `text` opened with `privateKey` (PKCS#1 v1.5) as UTF-8 text. Throws CryptoError.
    QString decryptPrivateKeyRSA(const QString &text) const;

    QString m_aesKey;
    QString m_aesIv;
    SharedPreferencesUtil &m_prefs;
};
