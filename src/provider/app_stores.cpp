/*
 * Keeps the parts of the store registry that are not inline. The registry tears its stores down in
 * reverse order of creation and resets member state by dropping replies still in flight before
 * each store forgets its data. It creates the network manager and the endpoint controller on first
 * use, preferring a manager supplied by the application.
 */
#include "provider/app_stores.h"

#include "network/network_call_controller.h"
#include "provider/store.h"

#include <QNetworkAccessManager>

AppStores::AppStores(AppConfig config, QObject *parent, QNetworkAccessManager *network)
    : QObject(parent), m_config(std::move(config)), m_sharedNam(network)
{
}

AppStores::~AppStores()
{
    // Newest first, so a store may rely on the ones it looked up while it was created.
    for (auto it = m_creationOrder.rbegin(); it != m_creationOrder.rend(); ++it)
        m_stores[size_t(*it)].reset();
}

void AppStores::resetMemberState()
{
    // Replies are dropped first, so none still on its way can fill a store again after it has been
    // emptied.
    if (m_network)
        m_network->dropRepliesInFlight();
    for (const auto &store : m_stores) {
        if (store)
            store->resetMemberData();
    }
}

QNetworkAccessManager &AppStores::networkAccessManager()
{
    // A manager the application passes in is not owned here; the owned one is made only when none
    // was given.
    if (m_sharedNam)
        return *m_sharedNam;
    if (!m_nam)
        m_nam = std::make_unique<QNetworkAccessManager>();
    return *m_nam;
}

NetworkCallController &AppStores::network()
{
    if (!m_network)
        m_network = std::make_unique<NetworkCallController>(m_config, &networkAccessManager());
    return *m_network;
}
