#pragma once

#include "provider/store.h"

class AppStores;

// An application-wide store with no state of its own; registered so the store tree is complete.
class AppLogic : public Store
{
    Q_OBJECT
public:
    explicit AppLogic(AppStores &, QObject *parent = nullptr) : Store(parent) {}
};
