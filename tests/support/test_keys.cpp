/*
 * Builds the test key material with OpenSSL and hands it on in Qt types. Keys are generated or
 * parsed into EVP_PKEY objects owned through unique_ptr deleters, then written through memory BIOs
 * as PEM text and as bare Base64 bodies. keys() and runTlsIdentity() build their material once per
 * process, and configFor() joins the key set with a fake server's address and certificate in an
 * AppConfig. The RSA and AES helpers return empty results on failure, while key generation aborts.
 */
#include "test_keys.h"

#include "fake_api_server.h"

#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <openssl/bio.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/rand.h>
#include <openssl/rsa.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>

#include <memory>

namespace TestKeys {
namespace {

struct PkeyFree { void operator()(EVP_PKEY *p) const { EVP_PKEY_free(p); } };
struct PkeyCtxFree { void operator()(EVP_PKEY_CTX *p) const { EVP_PKEY_CTX_free(p); } };
struct BioFree { void operator()(BIO *p) const { BIO_free(p); } };
struct X509Free { void operator()(X509 *p) const { X509_free(p); } };
struct CipherCtxFree { void operator()(EVP_CIPHER_CTX *p) const { EVP_CIPHER_CTX_free(p); } };
using Pkey = std::unique_ptr<EVP_PKEY, PkeyFree>;
using PkeyCtx = std::unique_ptr<EVP_PKEY_CTX, PkeyCtxFree>;
using Bio = std::unique_ptr<BIO, BioFree>;

// Any failure in creating the context or generating the key ends the process through qFatal, so
// callers always get a usable key.
Pkey generateKey(int bits)
{
    PkeyCtx ctx(EVP_PKEY_CTX_new_id(EVP_PKEY_RSA, nullptr));
    EVP_PKEY *raw = nullptr;
    if (!ctx || EVP_PKEY_keygen_init(ctx.get()) <= 0
        || EVP_PKEY_CTX_set_rsa_keygen_bits(ctx.get(), bits) <= 0 || EVP_PKEY_keygen(ctx.get(), &raw) <= 0)
        qFatal("RSA key generation failed");
    return Pkey(raw);
}

// Copies the bytes written so far into the memory BIO; QByteArray copies them, so the result stays
// valid after the BIO is freed.
QByteArray bioText(BIO *bio)
{
    char *data = nullptr;
    const long len = BIO_get_mem_data(bio, &data);
    return QByteArray(data, int(len));
}

QString pemBody(const QByteArray &pem)
{
    QStringList lines;
    for (const QByteArray &line : pem.split('\n')) {
        // Keeps only the Base64 lines: a PEM with a BEGIN marker, two body lines, an END marker
        // and a trailing newline becomes the two body lines joined by one newline.
        if (!line.isEmpty() && !line.startsWith("-----"))
            lines << QString::fromLatin1(line);
    }
    return lines.join(QLatin1Char('\n'));
}

RsaPair pairFromKey(EVP_PKEY *key)
{
    RsaPair pair;
    Bio priv(BIO_new(BIO_s_mem()));
    // With no cipher or passphrase the private PEM is written unencrypted, so rsaFromPrivatePem
    // and rsaDecrypt can read it back without a password.
    PEM_write_bio_PrivateKey(priv.get(), key, nullptr, nullptr, 0, nullptr, nullptr);
    pair.privatePem = bioText(priv.get());
    Bio pub(BIO_new(BIO_s_mem()));
    PEM_write_bio_PUBKEY(pub.get(), key);
    pair.publicPem = bioText(pub.get());
    pair.privateBody = pemBody(pair.privatePem);
    pair.publicBody = pemBody(pair.publicPem);
    return pair;
}

QString randomText(int length, const char *alphabet)
{
    const QByteArray chars(alphabet);
    QString out;
    for (int i = 0; i < length; ++i)
        out += QLatin1Char(chars.at(QRandomGenerator::global()->bounded(int(chars.size()))));
    return out;
}

} // namespace

RsaPair generateRsa(int bits)
{
    Pkey key = generateKey(bits);
    return pairFromKey(key.get());
}

RsaPair rsaFromPrivatePem(const QByteArray &privatePem)
{
    // The BIO reads privatePem's buffer in place, so privatePem must outlive it; input that does
    // not parse gives an empty RsaPair.
    Bio bio(BIO_new_mem_buf(privatePem.constData(), int(privatePem.size())));
    Pkey key(PEM_read_bio_PrivateKey(bio.get(), nullptr, nullptr, nullptr));
    if (!key)
        return RsaPair();
    return pairFromKey(key.get());
}

TlsIdentity generateTls(const QString &commonName)
{
    Pkey key = generateKey(2048);
    std::unique_ptr<X509, X509Free> cert(X509_new());
    X509_set_version(cert.get(), 2);
    ASN1_INTEGER_set(X509_get_serialNumber(cert.get()), QRandomGenerator::global()->bounded(1, 1 << 30));
    // Valid from an hour in the past to a year ahead, so small clock differences do not reject the
    // certificate.
    X509_gmtime_adj(X509_getm_notBefore(cert.get()), -3600);
    X509_gmtime_adj(X509_getm_notAfter(cert.get()), 3600L * 24 * 365);
    X509_set_pubkey(cert.get(), key.get());
    X509_NAME *name = X509_get_subject_name(cert.get());
    const QByteArray cn = commonName.toUtf8();
    X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_UTF8, reinterpret_cast<const unsigned char *>(cn.constData()), -1, -1, 0);
    // Issuer equals subject and the certificate's own key signs it below, which makes it
    // self-signed.
    X509_set_issuer_name(cert.get(), name);
    X509V3_CTX v3;
    X509V3_set_ctx_nodb(&v3);
    X509V3_set_ctx(&v3, cert.get(), cert.get(), nullptr, nullptr, 0);
    if (X509_EXTENSION *ext = X509V3_EXT_conf_nid(nullptr, &v3, NID_subject_alt_name, "IP:127.0.0.1,DNS:localhost")) {
        X509_add_ext(cert.get(), ext, -1);
        X509_EXTENSION_free(ext);
    }
    X509_sign(cert.get(), key.get(), EVP_sha256());

    TlsIdentity id;
    Bio certBio(BIO_new(BIO_s_mem()));
    PEM_write_bio_X509(certBio.get(), cert.get());
    id.certificatePem = bioText(certBio.get());
    Bio keyBio(BIO_new(BIO_s_mem()));
    PEM_write_bio_PrivateKey(keyBio.get(), key.get(), nullptr, nullptr, 0, nullptr, nullptr);
    id.keyPem = bioText(keyBio.get());
    id.certificate = QSslCertificate(id.certificatePem, QSsl::Pem);
    id.key = QSslKey(id.keyPem, QSsl::Rsa, QSsl::Pem);
    return id;
}

const KeySet &keys()
{
    // A function-local static set by a lambda, so the key set is built on the first call and every
    // later call in the process gets the same one.
    static const KeySet set = [] {
        KeySet s;
        s.app = generateRsa(1024);
        s.server = generateRsa(1024);
        QByteArray aes(32, '\0');
        RAND_bytes(reinterpret_cast<unsigned char *>(aes.data()), 32);
        // 32 random bytes give a 44-character Base64 string, which aesEncrypt decodes back into
        // the 32-byte key it requires.
        s.aesKey = QString::fromLatin1(aes.toBase64());
        s.aesIv = randomText(16, "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789");
        s.suffix = randomText(6, "abcdefghijklmnopqrstuvwxyz0123456789");
        return s;
    }();
    return set;
}

const TlsIdentity &runTlsIdentity()
{
    static const TlsIdentity id = generateTls();
    return id;
}

QByteArray rsaEncrypt(const QByteArray &publicPem, const QByteArray &plain)
{
    Bio bio(BIO_new_mem_buf(publicPem.constData(), int(publicPem.size())));
    Pkey key(PEM_read_bio_PUBKEY(bio.get(), nullptr, nullptr, nullptr));
    if (!key)
        return QByteArray();
    PkeyCtx ctx(EVP_PKEY_CTX_new(key.get(), nullptr));
    // Sizes first: with a null output buffer EVP_PKEY_encrypt only reports the needed length, and
    // the second call writes the data and sets outLen to the real size.
    size_t outLen = 0;
    const auto *in = reinterpret_cast<const unsigned char *>(plain.constData());
    if (!ctx || EVP_PKEY_encrypt_init(ctx.get()) <= 0
        || EVP_PKEY_CTX_set_rsa_padding(ctx.get(), RSA_PKCS1_PADDING) <= 0
        || EVP_PKEY_encrypt(ctx.get(), nullptr, &outLen, in, size_t(plain.size())) <= 0)
        return QByteArray();
    QByteArray out(int(outLen), '\0');
    if (EVP_PKEY_encrypt(ctx.get(), reinterpret_cast<unsigned char *>(out.data()), &outLen, in, size_t(plain.size())) <= 0)
        return QByteArray();
    out.resize(int(outLen));
    return out;
}

QByteArray rsaDecrypt(const QByteArray &privatePem, const QByteArray &cipher)
{
    Bio bio(BIO_new_mem_buf(privatePem.constData(), int(privatePem.size())));
    Pkey key(PEM_read_bio_PrivateKey(bio.get(), nullptr, nullptr, nullptr));
    if (!key)
        return QByteArray();
    PkeyCtx ctx(EVP_PKEY_CTX_new(key.get(), nullptr));
    size_t outLen = 0;
    const auto *in = reinterpret_cast<const unsigned char *>(cipher.constData());
    if (!ctx || EVP_PKEY_decrypt_init(ctx.get()) <= 0
        || EVP_PKEY_CTX_set_rsa_padding(ctx.get(), RSA_PKCS1_PADDING) <= 0)
        return QByteArray();
    // Newer OpenSSL answers a bad block with random bytes unless told otherwise.
    EVP_PKEY_CTX_ctrl_str(ctx.get(), "rsa_pkcs1_implicit_rejection", "0");
    if (EVP_PKEY_decrypt(ctx.get(), nullptr, &outLen, in, size_t(cipher.size())) <= 0)
        return QByteArray();
    QByteArray out(int(outLen), '\0');
    if (EVP_PKEY_decrypt(ctx.get(), reinterpret_cast<unsigned char *>(out.data()), &outLen, in, size_t(cipher.size())) <= 0)
        return QByteArray();
    out.resize(int(outLen));
    return out;
}

QString aesEncrypt(const QString &keyBase64, const QString &iv, const QByteArray &plain)
{
    const QByteArray key = QByteArray::fromBase64(keyBase64.toLatin1());
    const QByteArray ivBytes = iv.toUtf8();
    std::unique_ptr<EVP_CIPHER_CTX, CipherCtxFree> ctx(EVP_CIPHER_CTX_new());
    // CBC with PKCS#7 padding adds 1 to 16 bytes, so plain.size() + 32 always fits; for example 20
    // input bytes become 32 bytes of ciphertext, and 16 also become 32.
    QByteArray out(plain.size() + 32, '\0');
    int len = 0;
    int total = 0;
    auto *o = reinterpret_cast<unsigned char *>(out.data());
    // A key that does not decode to exactly 32 bytes, or an IV whose UTF-8 is not exactly 16
    // bytes, gives an empty string before any encryption.
    if (key.size() != 32 || ivBytes.size() != 16
        || EVP_EncryptInit_ex(ctx.get(), EVP_aes_256_cbc(), nullptr,
                              reinterpret_cast<const unsigned char *>(key.constData()),
                              reinterpret_cast<const unsigned char *>(ivBytes.constData())) != 1
        || EVP_EncryptUpdate(ctx.get(), o, &len, reinterpret_cast<const unsigned char *>(plain.constData()),
                             int(plain.size())) != 1)
        return QString();
    total = len;
    // The final call writes the padding block after the bytes Update produced, which is why it
    // starts at o + total.
    if (EVP_EncryptFinal_ex(ctx.get(), o + total, &len) != 1)
        return QString();
    total += len;
    out.resize(total);
    return QString::fromLatin1(out.toBase64());
}

QString encryptedServerKey(const QByteArray &plainKey, const KeySet &set)
{
    // Encrypted with the app public key, so only the holder of the app private key can open it; a
    // failed encryption yields an empty string.
    return QString::fromLatin1(rsaEncrypt(set.app.publicPem, plainKey).toBase64());
}

QString pinnedCertificateDir()
{
    // Static, so the directory and every pinned file in it last until the process ends, when
    // QTemporaryDir removes them.
    static QTemporaryDir dir;
    return dir.path();
}

AppConfig configFor(const FakeApiServer &server, const KeySet &set)
{
    AppConfig c;
    c.apiHost = QStringLiteral("127.0.0.1:%1").arg(server.port());
    c.apiBaseUrl = server.origin() + QStringLiteral("/api");
    c.hostedBackendUrl = server.origin() + QStringLiteral("/hosted");
    c.hostedBackendAnonKey = QStringLiteral("test-anon-key");
    // The scheme follows whether the fake server uses TLS and the port is the server's, so the
    // endpoint points at the fake server.
    c.crashReportEndpoint = QStringLiteral("%1://0123456789abcdef0123456789abcdef@127.0.0.1:%2/crash/1")
                                .arg(server.isTls() ? QStringLiteral("https") : QStringLiteral("http"))
                                .arg(server.port());
    c.rsaPrivateKey = set.app.privateBody;
    c.rsaPublicKey = set.server.publicBody;
    c.aesKey = set.aesKey;
    c.aesIv = set.aesIv;
    c.keySuffix = set.suffix;
    c.adultPin = QStringLiteral("1234");
    c.downloadsPage = server.origin() + QStringLiteral("/downloads");
    c.webSiteHost = QStringLiteral("tavlion.example");
    c.webSiteUrl = server.origin() + QStringLiteral("/site");
    c.telegramChannelUrl = server.origin() + QStringLiteral("/channel");
    c.pinnedCertificateName = QStringLiteral("127.0.0.1.pem");
    // Putting the port in the file name keeps configs for different servers from overwriting each
    // other's pinned certificate.
    c.pinnedCertificatePath = pinnedCertificateDir() + QStringLiteral("/127.0.0.1-%1.pem").arg(server.port());
    QFile pin(c.pinnedCertificatePath);
    if (pin.open(QIODevice::WriteOnly))
        pin.write(server.certificate().toPem());
    return c;
}

} // namespace TestKeys
