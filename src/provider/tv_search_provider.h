#pragma once

#include "provider/store.h"

class AppStores;

class TVSearchProvider : public Store
{
    Q_OBJECT
public:
    explicit TVSearchProvider(AppStores &stores, QObject *parent = nullptr) : Store(parent), m_stores(stores) {}

private:
    [[maybe_unused]] AppStores &m_stores;
};
