#pragma once

#include "provider/store.h"

class AppStores;

class LiveTvProvider : public Store
{
    Q_OBJECT
public:
    explicit LiveTvProvider(AppStores &stores, QObject *parent = nullptr) : Store(parent), m_stores(stores) {}

private:
    [[maybe_unused]] AppStores &m_stores;
};
