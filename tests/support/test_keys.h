#pragma once

#include "config/app_config.h"

#include <QByteArray>
#include <QSslCertificate>
#include <QSslKey>
#include <QString>

class FakeApiServer;

// Key material made for a test run: RSA pairs, AES settings, a TLS identity for 127.0.0.1.
namespace TestKeys {

struct RsaPair
{
    QByteArray privatePem; // PKCS#8
    QByteArray publicPem;  // SubjectPublicKeyInfo
    QString privateBody;   // Base64 body without marker lines, as the build settings hold it
    QString publicBody;
};

struct TlsIdentity
{
    QSslCertificate certificate;
    QSslKey key;
    QByteArray certificatePem;
    QByteArray keyPem;
};

// The two RSA pairs of the request key: the client holds app.private and server.public;
// the server holds app.public (to hand out the server key) and server.private.
struct KeySet
{
    RsaPair app;
    RsaPair server;
    QString aesKey; // 32 bytes, Base64
    QString aesIv;  // 16 characters
    QString suffix; // 6 characters
};

RsaPair generateRsa(int bits = 1024);
RsaPair rsaFromPrivatePem(const QByteArray &privatePem);
TlsIdentity generateTls(const QString &commonName = QStringLiteral("127.0.0.1"));

// Made once per test process.
const KeySet &keys();
const TlsIdentity &runTlsIdentity();

// PKCS#1 v1.5 (what the request key uses). Empty on failure.
QByteArray rsaEncrypt(const QByteArray &publicPem, const QByteArray &plain);
QByteArray rsaDecrypt(const QByteArray &privatePem, const QByteArray &cipher);
// AES-256-CBC with PKCS#7, Base64 out.
QString aesEncrypt(const QString &keyBase64, const QString &iv, const QByteArray &plain);

// The server key as the version check hands it out: Base64 of `plainKey` encrypted for the app.
QString encryptedServerKey(const QByteArray &plainKey, const KeySet &set = keys());

// A configuration pointing at `server`, with the run's keys. The pinned certificate is the
// server's certificate, written to a temporary file (pinnedCertificatePath).
AppConfig configFor(const FakeApiServer &server, const KeySet &set = keys());
QString pinnedCertificateDir();

} // namespace TestKeys
