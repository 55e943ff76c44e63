#pragma once

#include <QList>
#include <QSslCertificate>
#include <QString>

class QNetworkReply;

// The API host's certificate is pinned: when the system's own validation of a server certificate
// fails, the connection is still accepted if the server presents exactly the pinned certificate.
// Certificates are compared as DER, so the asset's line endings do not matter; a missing or
// empty asset accepts nothing.
namespace PinnedCertificate {

QList<QSslCertificate> load(const QString &pemFile);
bool matches(const QSslCertificate &peer, const QString &pemFile);
// Lets `reply` go on despite TLS errors only when its peer presents the pinned certificate.
void apply(QNetworkReply *reply, const QString &pemFile);

} // namespace PinnedCertificate
