#pragma once

#include <QStringList>

#include <functional>
#include <optional>

// Asks the platform once which kinds of connection are up ("wifi", "ethernet", "mobile",
// "other", or "none"). Installs no listener.
class ConnectivityHelper
{
public:
    // Returns the connection kinds, or nothing when the platform query itself failed.
    using Query = std::function<std::optional<QStringList>()>;

    ConnectivityHelper();
    explicit ConnectivityHelper(Query query);

    // Runs `done` (later, on this thread) with true when the kinds include "none".
    void isNetworkUnConnected(std::function<void(bool)> done) const;

    // The real platform query: Qt's network information, or the interface list when no
    // backend can be loaded.
    static std::optional<QStringList> platformConnectionKinds();

private:
    Query m_query;
};
