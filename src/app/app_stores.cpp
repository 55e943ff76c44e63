#include "app/app_stores.h"

#include "provider/store.h"

AppStores::AppStores(AppConfig config, QObject *parent) : QObject(parent), m_config(std::move(config)) {}

AppStores::~AppStores()
{
    // Newest first, so a store may rely on the ones it looked up while it was created.
    for (auto it = m_creationOrder.rbegin(); it != m_creationOrder.rend(); ++it)
        m_stores[size_t(*it)].reset();
}
