/*
 * Reports which kinds of network connection are up and answers whether there is none.
 * platformConnectionKinds() asks Qt's network-information backend first and falls back to scanning
 * the interfaces. A ConnectivityHelper holds either that query or an injected one.
 * isNetworkUnConnected() runs the query from the event loop, logs the kinds and reduces them to a
 * yes or no.
 */
#include "utils/connecitivity_helper.h"

#include "utils/log.h"

#include <QNetworkInformation>
#include <QNetworkInterface>
#include <QTimer>

namespace {

QString transportName(QNetworkInformation::TransportMedium medium)
{
    // Qt's transport media map to the kind names this class reports; anything not listed here is
    // reported as "other".
    switch (medium) {
    case QNetworkInformation::TransportMedium::Ethernet:
        return QStringLiteral("ethernet");
    case QNetworkInformation::TransportMedium::WiFi:
        return QStringLiteral("wifi");
    case QNetworkInformation::TransportMedium::Cellular:
        return QStringLiteral("mobile");
    case QNetworkInformation::TransportMedium::Bluetooth:
        return QStringLiteral("bluetooth");
    default:
        return QStringLiteral("other");
    }
}

QString interfaceKind(const QNetworkInterface &iface)
{
    // Phonet and IEEE 802.16 interfaces count as mobile. The scan skips loopback before calling
    // this function.
    switch (iface.type()) {
    case QNetworkInterface::Ethernet:
        return QStringLiteral("ethernet");
    case QNetworkInterface::Wifi:
        return QStringLiteral("wifi");
    case QNetworkInterface::Phonet:
    case QNetworkInterface::Ieee80216:
        return QStringLiteral("mobile");
    case QNetworkInterface::Loopback:
        return QStringLiteral("loopback");
    default:
        return QStringLiteral("other");
    }
}

} // namespace

ConnectivityHelper::ConnectivityHelper() : m_query(&ConnectivityHelper::platformConnectionKinds) {}

ConnectivityHelper::ConnectivityHelper(Query query) : m_query(std::move(query)) {}

std::optional<QStringList> ConnectivityHelper::platformConnectionKinds()
{
    if (QNetworkInformation::loadDefaultBackend()) {
        // When reachability is Unknown, the code falls through to the interface scan instead of
        // trusting the backend.
        if (auto *info = QNetworkInformation::instance();
            info && info->reachability() != QNetworkInformation::Reachability::Unknown) {
            if (info->reachability() == QNetworkInformation::Reachability::Disconnected)
                return QStringList{QStringLiteral("none")};
            // A backend that knows the state gives a single kind, for example {"wifi"}.
            return QStringList{transportName(info->transportMedium())};
        }
    }
    // No backend here (a headless machine without a network manager): an interface that is up,
    // running and has an address counts as a connection.
    const QList<QNetworkInterface> interfaces = QNetworkInterface::allInterfaces();
    // An empty interface list is the only case this function reports as a failed query.
    if (interfaces.isEmpty())
        return std::nullopt;
    QStringList kinds;
    for (const QNetworkInterface &iface : interfaces) {
        const auto flags = iface.flags();
        // Example: a Wi-Fi adapter that is up, running and has an address adds "wifi"; an Ethernet
        // port that is up but has no address is skipped.
        if (!(flags & QNetworkInterface::IsUp) || !(flags & QNetworkInterface::IsRunning)
            || iface.type() == QNetworkInterface::Loopback || iface.addressEntries().isEmpty())
            continue;
        const QString kind = interfaceKind(iface);
        // Each kind appears once, in the order it is first seen.
        if (!kinds.contains(kind))
            kinds << kind;
    }
    // If interfaces exist but none of them qualifies, the result is "none", which means
    // disconnected.
    if (kinds.isEmpty())
        kinds << QStringLiteral("none");
    return kinds;
}

void ConnectivityHelper::isNetworkUnConnected(std::function<void(bool)> done) const
{
    // The query is copied into the lambda, so the deferred call does not read this helper again.
    const Query query = m_query;
    // With no context object, the zero-delay timer runs on this thread's event loop, so done never
    // runs inside this call.
    QTimer::singleShot(0, [query, done = std::move(done)] {
        const std::optional<QStringList> kinds = query();
        if (!kinds) {
            qCInfo(lcTavlion).noquote() << "Couldn't check connectivity status";
            // When the query fails, the answer is "connected", so not knowing is never taken for
            // being offline.
            done(false);
            return;
        }
        qCInfo(lcTavlion).noquote() << QStringLiteral("#ssss [%1]").arg(kinds->join(QStringLiteral(", ")));
        done(kinds->contains(QStringLiteral("none")));
    });
}
