/*
 * Decides whether a TLS connection that failed the system's checks may still go on. apply hooks
 * the reply's sslErrors signal. matches compares the peer's DER bytes with each certificate that
 * load reads from the PEM asset.
 */
#include "network/pinned_certificate.h"

#include "utils/log.h"

#include <QFile>
#include <QNetworkReply>
#include <QSslConfiguration>
#include <QSslError>

namespace PinnedCertificate {

QList<QSslCertificate> load(const QString &pemFile)
{
    QFile file(pemFile);
    // An empty path or an unreadable file gives an empty list, so matches then finds nothing and
    // returns false.
    if (pemFile.isEmpty() || !file.open(QIODevice::ReadOnly))
        return {};
    return QSslCertificate::fromData(file.readAll(), QSsl::Pem);
}

bool matches(const QSslCertificate &peer, const QString &pemFile)
{
    if (peer.isNull())
        return false;
    const QByteArray der = peer.toDer();
    for (const QSslCertificate &pinned : load(pemFile)) {
        if (!pinned.isNull() && pinned.toDer() == der)
            return true;
    }
    return false;
}

void apply(QNetworkReply *reply, const QString &pemFile)
{
    QObject::connect(reply, &QNetworkReply::sslErrors, reply, [reply, pemFile](const QList<QSslError> &errors) {
        const QSslCertificate peer = reply->sslConfiguration().peerCertificate();
        if (matches(peer, pemFile)) {
            // Ignoring exactly the reported errors lets the handshake continue; without a match
            // the errors stand and the reply fails.
            reply->ignoreSslErrors(errors);
            return;
        }
        qCWarning(lcTavlion) << "Refused the server certificate of" << reply->url().host();
    });
}

} // namespace PinnedCertificate
