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

    // Sign-out and the forced logout: forgets everything the signed-in member's session loaded
    // or asked for (lists emptied, their generations bumped, details and ids of the last
    // request forgotten) and notifies. Stores without member data keep the default. Called
    // through AppStores::resetMemberState, never one store at a time.
    virtual void resetMemberData() {}

Q_SIGNALS:
    void changed();
};
