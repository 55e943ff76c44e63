#pragma once

#include <QObject>

// Base of the application-wide stores: screens listen to changed() and rebuild.
class Store : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;

    // Tells listeners that the store's state changed ("notifyListeners").
    void notifyListeners() { Q_EMIT changed(); }

Q_SIGNALS:
    void changed();
};
