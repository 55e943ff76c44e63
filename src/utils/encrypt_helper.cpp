/*
 * Builds the request key and opens the server's AES texts through the function table that
 * LibCrypto::functions() gives, reached only through crypto(). getEncryptedSKey chains the other
 * members: the stored server key is Base64-decoded, opened with the application's RSA private key
 * and checked as UTF-8. It then gets the suffix, is RSA-encrypted for the server's public key and
 * is Base64-encoded. Keys are parsed from their text at every call and freed by the RAII wrappers,
 * while Wiped clears buffers that held secret bytes. Every failure leaves as a CryptoError,
 * through fail() or crypto().
 */
#include "utils/encrypt_helper.h"

#include "config/app_config.h"
#include "platform/lib_crypto.h"
#include "utils/share_preference_util.h"

#include <QByteArray>
#include <QStringDecoder>

#include <memory>

namespace {

// The cryptography library; an operation without it fails as any other failure of it does.
const LibCrypto::Functions &crypto()
{
    // A null table means the library is unavailable; the throw skips fail() because there is no
    // error queue to clear.
    if (const LibCrypto::Functions *functions = LibCrypto::functions())
        return *functions;
    throw CryptoError("the cryptography library cannot be opened");
}

// Each wrapper frees its object with the library's own free function, so a fail() thrown midway
// still releases every key and context made so far.
struct PkeyFree { void operator()(EVP_PKEY *p) const { crypto().EVP_PKEY_free(p); } };
struct PkeyCtxFree { void operator()(EVP_PKEY_CTX *p) const { crypto().EVP_PKEY_CTX_free(p); } };
struct CipherCtxFree { void operator()(EVP_CIPHER_CTX *p) const { crypto().EVP_CIPHER_CTX_free(p); } };
using Pkey = std::unique_ptr<EVP_PKEY, PkeyFree>;
using PkeyCtx = std::unique_ptr<EVP_PKEY_CTX, PkeyCtxFree>;
using CipherCtx = std::unique_ptr<EVP_CIPHER_CTX, CipherCtxFree>;

// Clears a buffer that held a secret when it goes out of scope.
class Wiped
{
public:
    // Holds a reference, not a copy: every use declares it right after its buffer, so it is
    // destroyed first and wipes the bytes while they still exist.
    explicit Wiped(QByteArray &bytes) : m_bytes(bytes) {}
    ~Wiped()
    {
        if (m_bytes.isEmpty())
            return;
        if (const LibCrypto::Functions *functions = LibCrypto::functions()) {
            // OPENSSL_cleanse writes the zeros in a way the compiler cannot drop as a dead store.
            functions->OPENSSL_cleanse(m_bytes.data(), size_t(m_bytes.size()));
        } else {
            // Without the library nothing was decrypted into it; the plain text is cleared anyway.
            volatile char *p = m_bytes.data();
            // Writing through volatile keeps the loop from being removed as stores to memory that
            // is about to be freed.
            for (qsizetype i = 0; i < m_bytes.size(); ++i)
                p[i] = 0;
        }
    }
    Wiped(const Wiped &) = delete;
    Wiped &operator=(const Wiped &) = delete;

private:
    QByteArray &m_bytes;
};

// Marked noreturn, so each check that calls it needs no return or else branch after it.
[[noreturn]] void fail(const char *what)
{
    // The library's queue would otherwise leak into the next unrelated call's diagnostics.
    if (const LibCrypto::Functions *functions = LibCrypto::functions())
        functions->ERR_clear_error();
    throw CryptoError(what);
}

const unsigned char *bytes(const QByteArray &b)
{
    return reinterpret_cast<const unsigned char *>(b.constData());
}

unsigned char *bytes(QByteArray &b)
{
    return reinterpret_cast<unsigned char *>(b.data());
}

// Strict standard Base64: any character outside the alphabet fails the whole text.
QByteArray fromBase64(const QByteArray &text, const char *what)
{
    // AbortOnBase64DecodingErrors makes the result false on any stray character or bad padding
    // instead of skipping it; only the standard alphabet is accepted, so '-' and '_' fail.
    auto result = QByteArray::fromBase64Encoding(text, QByteArray::Base64Encoding
                                                           | QByteArray::AbortOnBase64DecodingErrors);
    if (!result)
        fail(what);
    return std::move(result.decoded);
}

// Key texts are PEM bodies and may be split over lines.
QByteArray keyDer(const QString &body)
{
    // Only newline, carriage return and space are stripped, so a tab or a "-----BEGIN" line
    // survives and fails the strict decode; any non-ASCII character fails the same way.
    QByteArray text = body.toLatin1();
    text.replace('\n', QByteArray()).replace('\r', QByteArray()).replace(' ', QByteArray());
    return fromBase64(text, "key text is not Base64");
}

Pkey privateKeyFrom(const QString &body)
{
    // The DER bytes are the private key itself, so they are wiped on return, whether the call
    // succeeds or throws.
    QByteArray der = keyDer(body);
    Wiped wipe(der);
    const unsigned char *p = bytes(der);
    // d2i_AutoPrivateKey advances p, a local copy, over the parsed bytes; der itself stays intact
    // for the wipe.
    Pkey key(crypto().d2i_AutoPrivateKey(nullptr, &p, long(der.size())));
    // A key that parses but is not RSA is refused too, since both RSA operations below set PKCS#1
    // padding.
    if (!key || crypto().EVP_PKEY_get_base_id(key.get()) != EVP_PKEY_RSA)
        fail("the application's private key cannot be read");
    return key;
}

Pkey publicKeyFrom(const QString &body)
{
    const QByteArray der = keyDer(body);
    const unsigned char *p = bytes(der);
    Pkey key(crypto().d2i_PUBKEY(nullptr, &p, long(der.size())));
    if (!key || crypto().EVP_PKEY_get_base_id(key.get()) != EVP_PKEY_RSA)
        fail("the request-key public key cannot be read");
    return key;
}

QString strictUtf8(QByteArrayView data, const char *what)
{
    // Stateless makes a multi-byte sequence cut off at the end count as an error, so truncated
    // text fails rather than decoding partially.
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = decoder.decode(data);
    if (decoder.hasError())
        fail(what);
    return text;
}

} // namespace

// Uses the shared preferences singleton as the source of the server key; the second constructor
// takes any other store.
CryptoHelper::CryptoHelper(const AppConfig &config) : CryptoHelper(config, SharedPreferencesUtil::instance()) {}

CryptoHelper::CryptoHelper(const AppConfig &config, SharedPreferencesUtil &prefs)
    : privateKey(config.rsaPrivateKey),
      publicKey(config.rsaPublicKey),
      keySuffix(config.keySuffix),
      m_aesKey(config.aesKey),
      m_aesIv(config.aesIv),
      m_prefs(prefs)
{
}

QString CryptoHelper::getEncryptedSKey() const
{
    // The suffix is appended to the decrypted text, not to the stored Base64, and the whole string
    // must then fit one RSA block.
    return encryptPublicKeyRSA(decryptPrivateKeyRSA(getServerKey()) + keySuffix);
}

QString CryptoHelper::getServerKey() const
{
    // Read through getString, so an absent key gives an empty string, which decryptPrivateKeyRSA
    // then refuses.
    return m_prefs.getString(QStringLiteral("tlLoginCred"));
}

QString CryptoHelper::decryptPrivateKeyRSA(const QString &text) const
{
    if (text.isEmpty())
        fail("no server key is stored");
    const QByteArray cipher = fromBase64(text.toLatin1(), "the server key is not Base64");
    Pkey key = privateKeyFrom(privateKey);
    // A ciphertext is exactly the key's size in bytes, for example 256 for a 2048-bit key;
    // anything shorter or longer cannot be one block.
    if (cipher.size() != crypto().EVP_PKEY_get_size(key.get()))
        fail("the server key is not one encrypted block");

    PkeyCtx ctx(crypto().EVP_PKEY_CTX_new(key.get(), nullptr));
    if (!ctx || crypto().EVP_PKEY_decrypt_init(ctx.get()) <= 0
        || crypto().EVP_PKEY_CTX_set_rsa_padding(ctx.get(), RSA_PKCS1_PADDING) <= 0)
        fail("RSA decryption cannot start");
    // Libraries with implicit rejection answer a bad block with random bytes instead of an
    // error; a damaged server key must fail here, not produce a wrong request key. Libraries
    // without the option reject bad blocks anyway, so its absence is not an error.
    if (crypto().EVP_PKEY_CTX_ctrl_str(ctx.get(), "rsa_pkcs1_implicit_rejection", "0") <= 0)
        crypto().ERR_clear_error();

    size_t outLen = 0;
    // The first call, with a null buffer, only asks for the largest possible output length; the
    // second call writes the text and lowers outLen to its real length.
    if (crypto().EVP_PKEY_decrypt(ctx.get(), nullptr, &outLen, bytes(cipher), size_t(cipher.size())) <= 0)
        fail("the server key cannot be opened");
    QByteArray plain(qsizetype(outLen), '\0');
    Wiped wipe(plain);
    if (crypto().EVP_PKEY_decrypt(ctx.get(), bytes(plain), &outLen, bytes(cipher), size_t(cipher.size())) <= 0)
        fail("the server key cannot be opened");
    // Not resized: the whole buffer must stay in reach of the wipe.
    return strictUtf8(QByteArrayView(plain.constData(), qsizetype(outLen)), "the server key is not UTF-8 text");
}

QString CryptoHelper::encryptPublicKeyRSA(const QString &text) const
{
    // The plain text holds the opened server key, so it is wiped when the call ends.
    QByteArray plain = text.toUtf8();
    Wiped wipe(plain);
    // Example: for a 2048-bit key EVP_PKEY_get_size gives 256, so at most 256 - 11 = 245 UTF-8
    // bytes can be encrypted.
    Pkey key = publicKeyFrom(publicKey);
    PkeyCtx ctx(crypto().EVP_PKEY_CTX_new(key.get(), nullptr));
    if (!ctx || crypto().EVP_PKEY_encrypt_init(ctx.get()) <= 0
        || crypto().EVP_PKEY_CTX_set_rsa_padding(ctx.get(), RSA_PKCS1_PADDING) <= 0)
        fail("RSA encryption cannot start");
    // PKCS#1 v1.5 needs 11 bytes of padding in the block.
    if (plain.size() > crypto().EVP_PKEY_get_size(key.get()) - 11)
        fail("the request key does not fit one block");
    size_t outLen = 0;
    // Same two-call pattern as decryption: a size query first, then the real output.
    if (crypto().EVP_PKEY_encrypt(ctx.get(), nullptr, &outLen, bytes(plain), size_t(plain.size())) <= 0)
        fail("the request key cannot be encrypted");
    QByteArray cipher(qsizetype(outLen), '\0');
    if (crypto().EVP_PKEY_encrypt(ctx.get(), bytes(cipher), &outLen, bytes(plain), size_t(plain.size())) <= 0)
        fail("the request key cannot be encrypted");
    cipher.resize(qsizetype(outLen));
    // Base64 output is ASCII, so the Latin-1 conversion is exact.
    return QString::fromLatin1(cipher.toBase64());
}

QString CryptoHelper::decryptAES(const QString &base64) const
{
    // The key is Base64 text of 32 raw bytes, while the vector is taken as its raw UTF-8 bytes and
    // must be 16 of them.
    QByteArray key = fromBase64(m_aesKey.toLatin1(), "the AES key is not Base64");
    Wiped wipeKey(key);
    const QByteArray iv = m_aesIv.toUtf8();
    if (key.size() != 32 || iv.size() != 16)
        fail("the AES key or vector has the wrong length");

    const QByteArray cipher = fromBase64(base64.toLatin1(), "the text is not Base64");
    // CBC with padding always produces whole 16-byte blocks and at least one, so empty or ragged
    // text is refused before the library is asked.
    if (cipher.isEmpty() || cipher.size() % 16 != 0)
        fail("the text is not a whole number of AES blocks");

    CipherCtx ctx(crypto().EVP_CIPHER_CTX_new());
    if (!ctx || crypto().EVP_DecryptInit_ex(ctx.get(), crypto().EVP_aes_256_cbc(), nullptr, bytes(key), bytes(iv)) != 1)
        fail("AES decryption cannot start");
    // One spare block covers everything Update and Final may write together; for example, a
    // 32-byte text gets a 48-byte buffer and yields at most 31 bytes, since padding takes at least
    // one.
    QByteArray plain(cipher.size() + 16, '\0');
    Wiped wipePlain(plain);
    int len = 0;
    // Update may hold back the last block; Final returns it without its padding and fails when the
    // padding bytes are wrong.
    if (crypto().EVP_DecryptUpdate(ctx.get(), bytes(plain), &len, bytes(cipher), int(cipher.size())) != 1)
        fail("the text cannot be decrypted");
    int total = len;
    if (crypto().EVP_DecryptFinal_ex(ctx.get(), bytes(plain) + total, &len) != 1)
        fail("the text has a wrong padding");
    total += len;
    // Only the first total bytes are text; the rest of the buffer stays allocated for the wipe.
    return strictUtf8(QByteArrayView(plain.constData(), total), "the decrypted text is not UTF-8");
}
