/*
 * Encrypts short secrets with AES-256-GCM under a 32-byte random key kept in a file, and binds
 * each result to m_context as additional authenticated data (defaultContext() builds one from the
 * user id and machine id). key() loads the key lazily and caches it in m_key. protect() may create
 * the key; unprotect() never does, so reading with no key file simply fails. The protected form is
 * "v1:" followed by Base64 of the nonce, the ciphertext and the 16-byte tag. Each crypto call is
 * reached only after LibCrypto::functions() has been checked.
 */
#include "platform/data_protection_linux.h"

#include "platform/lib_crypto.h"
#include "platform/set_aside.h"
#include "utils/log.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include <unistd.h>

#include <memory>

namespace {

// Every caller has checked LibCrypto::functions() first.
const LibCrypto::Functions &crypto()
{
    return *LibCrypto::functions();
}

// A 12-byte nonce and a 16-byte tag; changing any of these sizes, or the prefix, leaves existing
// protected values unreadable.
constexpr int kKeySize = 32;
constexpr int kNonceSize = 12;
constexpr int kTagSize = 16;
const QString kPrefix = QStringLiteral("v1:");

struct CipherCtxFree
{
    void operator()(EVP_CIPHER_CTX *ctx) const { crypto().EVP_CIPHER_CTX_free(ctx); }
};
using CipherCtx = std::unique_ptr<EVP_CIPHER_CTX, CipherCtxFree>;

QByteArray readMachineId()
{
    // The first readable file wins; when neither exists the machine part of the context is empty.
    for (const char *path : {"/etc/machine-id", "/var/lib/dbus/machine-id"}) {
        QFile f(QString::fromLatin1(path));
        if (f.open(QIODevice::ReadOnly))
            return f.readAll().trimmed();
    }
    return QByteArray();
}

} // namespace

std::unique_ptr<DataProtection> DataProtection::createDefault(const QString &keyDir)
{
    return std::make_unique<LinuxDataProtection>(defaultKeyFile(keyDir));
}

QString DataProtection::defaultKeyFile(const QString &keyDir)
{
    QString dir = keyDir;
    if (dir.isEmpty())
        dir = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    return QDir(dir).filePath(QStringLiteral("protection.key"));
}

LinuxDataProtection::LinuxDataProtection(QString keyFilePath, QByteArray context)
    : m_keyFilePath(std::move(keyFilePath)), m_context(std::move(context))
{
}

QByteArray LinuxDataProtection::defaultContext()
{
    // Used as additional data: a value protected under one context fails its tag check under
    // another, such as a different user id or machine id.
    return QByteArray("tavlion-protect|uid=") + QByteArray::number(uint(getuid())) + "|machine="
           + readMachineId();
}

std::optional<QByteArray> LinuxDataProtection::key(bool create)
{
    // An empty cache means not yet loaded, since a valid key is never empty.
    if (!m_key.isEmpty())
        return m_key;
    const QFileInfo info(m_keyFilePath);
    // A link to nowhere is there too: it would keep a new key from being made in its place.
    if (info.exists() || info.isSymLink()) {
        // Anything but a file (a folder, a link to nowhere, a pipe that would block the start)
        // or a file this user cannot read, like a key of the wrong size, can never open or
        // protect anything: kept for inspection under another name, and a new one made, so
        // the member signs in once more instead of at every start.
        QFile file(m_keyFilePath);
        if (!info.isFile()) {
            setAside(QStringLiteral("is not a file"));
        } else if (!file.open(QIODevice::ReadOnly)) {
            setAside(QStringLiteral("cannot be read (%1)").arg(file.errorString()));
        } else {
            const QByteArray bytes = file.readAll();
            file.close();
            // Only exactly 32 bytes are accepted; a file of any other size is set aside like a
            // damaged one.
            if (bytes.size() == kKeySize) {
                m_key = bytes;
                return m_key;
            }
            setAside(QStringLiteral("is damaged"));
        }
        // unprotect() passes create=false: it sets a bad file aside but makes no new key, because
        // a new key could not open the old values anyway.
        if (!create)
            return std::nullopt;
    } else if (!create) {
        return std::nullopt;
    }
    return createKey();
}

void LinuxDataProtection::setAside(const QString &reason)
{
    // The warning reports either the name the file was moved to or why the move failed.
    const SetAside::Outcome outcome = SetAside::move(m_keyFilePath);
    if (outcome.moved)
        qCWarning(lcTavlion).noquote() << "The protection key" << reason << "- set aside as"
                                       << outcome.asideName + QStringLiteral("; a new key takes its place");
    else
        qCWarning(lcTavlion).noquote() << "The protection key" << reason << "and could not be set aside:"
                                       << outcome.error;
}

std::optional<QByteArray> LinuxDataProtection::createKey()
{
    const QString dir = QFileInfo(m_keyFilePath).absolutePath();
    if (!QDir().mkpath(dir)) {
        qCWarning(lcTavlion) << "The protection key folder cannot be made";
        return std::nullopt;
    }
    // The folder is ours alone, so nobody else even sees which keys it holds.
    QFile::setPermissions(dir, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    // Checked here because crypto() assumes the library was found.
    if (!LibCrypto::functions())
        return std::nullopt;
    QByteArray fresh(kKeySize, '\0');
    if (crypto().RAND_bytes(reinterpret_cast<unsigned char *>(fresh.data()), kKeySize) != 1)
        return std::nullopt;
    // Created exclusively with owner-only rights, so the key is never readable by others,
    // not even for a moment. (Through QFile rather than open/close: a bare close() call binds to
    // the web engine's own close() and makes it load at process start.)
    QFile out(m_keyFilePath);
    // NewOnly fails if the file already exists, so two instances never overwrite each other's key.
    if (!out.open(QIODevice::WriteOnly | QIODevice::NewOnly, QFileDevice::ReadOwner | QFileDevice::WriteOwner)) {
        // Another instance created it in the meantime: use that one.
        m_key.clear();
        QFile again(m_keyFilePath);
        // The other instance's key is accepted only when it is already full length; a file still
        // being written counts as failure.
        if (again.open(QIODevice::ReadOnly) && again.size() == kKeySize)
            return m_key = again.readAll();
        qCWarning(lcTavlion).noquote() << "The protection key cannot be made:" << out.errorString();
        return std::nullopt;
    }
    // All 32 bytes must be written and flushed; otherwise the partial file is removed so that a
    // later start does not find a damaged key.
    const bool written = out.write(fresh) == kKeySize && out.flush();
    out.close();
    if (!written) {
        QFile::remove(m_keyFilePath);
        return std::nullopt;
    }
    m_key = fresh;
    return m_key;
}

std::optional<QString> LinuxDataProtection::protect(const QString &plain)
{
    if (!LibCrypto::functions())
        return std::nullopt;
    // Creates the key when it is missing, so the first protect() on a new machine succeeds.
    const auto k = key(true);
    if (!k)
        return std::nullopt;
    const QByteArray input = plain.toUtf8();
    // A fresh random nonce on each call makes two protections of the same text differ.
    QByteArray nonce(kNonceSize, '\0');
    if (crypto().RAND_bytes(reinterpret_cast<unsigned char *>(nonce.data()), kNonceSize) != 1)
        return std::nullopt;

    CipherCtx ctx(crypto().EVP_CIPHER_CTX_new());
    // GCM adds no padding, so the ciphertext is as long as the input, and the extra bytes hold the
    // tag after it.
    QByteArray out(input.size() + kTagSize, '\0');
    int len = 0;
    int total = 0;
    auto *o = reinterpret_cast<unsigned char *>(out.data());
    // The order matters: choose the cipher, set the nonce length, then load the key and nonce,
    // feed the context as additional data (null output), and only then the text.
    if (!ctx || crypto().EVP_EncryptInit_ex(ctx.get(), crypto().EVP_aes_256_gcm(), nullptr, nullptr, nullptr) != 1
        || crypto().EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_SET_IVLEN, kNonceSize, nullptr) != 1
        || crypto().EVP_EncryptInit_ex(ctx.get(), nullptr, nullptr,
                                       reinterpret_cast<const unsigned char *>(k->constData()),
                                       reinterpret_cast<const unsigned char *>(nonce.constData())) != 1
        || crypto().EVP_EncryptUpdate(ctx.get(), nullptr, &len,
                                      reinterpret_cast<const unsigned char *>(m_context.constData()),
                                      int(m_context.size())) != 1
        || crypto().EVP_EncryptUpdate(ctx.get(), o, &len,
                                      reinterpret_cast<const unsigned char *>(input.constData()),
                                      int(input.size())) != 1)
        return std::nullopt;
    total = len;
    if (crypto().EVP_EncryptFinal_ex(ctx.get(), o + total, &len) != 1)
        return std::nullopt;
    total += len;
    // The tag is placed right after the ciphertext. Example: a 5-byte input gives 12 + 5 + 16 = 33
    // bytes, or 44 Base64 characters after the prefix.
    if (crypto().EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_GET_TAG, kTagSize, o + total) != 1)
        return std::nullopt;
    out.resize(total + kTagSize);
    return kPrefix + QString::fromLatin1((nonce + out).toBase64());
}

std::optional<QString> LinuxDataProtection::unprotect(const QString &protectedText)
{
    if (!protectedText.startsWith(kPrefix))
        return std::nullopt;
    // Any bad Base64 character fails the decode instead of being skipped.
    const auto decoded = QByteArray::fromBase64Encoding(protectedText.mid(kPrefix.size()).toLatin1(),
                                                        QByteArray::AbortOnBase64DecodingErrors);
    // Nonce and tag must both fit; an empty ciphertext is allowed and gives back an empty text.
    if (!decoded || decoded.decoded.size() < kNonceSize + kTagSize)
        return std::nullopt;
    const auto k = key(false);
    if (!k || !LibCrypto::functions())
        return std::nullopt;

    const QByteArray &all = decoded.decoded;
    const QByteArray nonce = all.left(kNonceSize);
    // Splits the layout that protect() produced: the first 12 bytes, the middle, and the last 16.
    const QByteArray cipher = all.mid(kNonceSize, all.size() - kNonceSize - kTagSize);
    QByteArray tag = all.right(kTagSize);

    CipherCtx ctx(crypto().EVP_CIPHER_CTX_new());
    // Leaves room beyond the ciphertext length for the update and final calls.
    QByteArray plain(cipher.size() + 16, '\0');
    int len = 0;
    auto *p = reinterpret_cast<unsigned char *>(plain.data());
    if (!ctx || crypto().EVP_DecryptInit_ex(ctx.get(), crypto().EVP_aes_256_gcm(), nullptr, nullptr, nullptr) != 1
        || crypto().EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_SET_IVLEN, kNonceSize, nullptr) != 1
        || crypto().EVP_DecryptInit_ex(ctx.get(), nullptr, nullptr,
                                       reinterpret_cast<const unsigned char *>(k->constData()),
                                       reinterpret_cast<const unsigned char *>(nonce.constData())) != 1
        || crypto().EVP_DecryptUpdate(ctx.get(), nullptr, &len,
                                      reinterpret_cast<const unsigned char *>(m_context.constData()),
                                      int(m_context.size())) != 1
        || crypto().EVP_DecryptUpdate(ctx.get(), p, &len,
                                      reinterpret_cast<const unsigned char *>(cipher.constData()),
                                      int(cipher.size())) != 1)
        return std::nullopt;
    int total = len;
    // The expected tag is set before Final, which fails when the data, the key or the context
    // differ from those used to protect.
    if (crypto().EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_SET_TAG, kTagSize, tag.data()) != 1
        || crypto().EVP_DecryptFinal_ex(ctx.get(), p + total, &len) != 1)
        return std::nullopt;
    total += len;
    plain.resize(total);
    return QString::fromUtf8(plain);
}
