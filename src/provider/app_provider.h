#pragma once

#include "provider/store.h"

class AppStores;

class AppProvider : public Store
{
    Q_OBJECT
public:
    explicit AppProvider(AppStores &stores, QObject *parent = nullptr) : Store(parent), m_stores(stores) {}

private:
    [[maybe_unused]] AppStores &m_stores;
};
