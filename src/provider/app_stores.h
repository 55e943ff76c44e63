#pragma once

#include "config/app_config.h"

#include <QObject>

#include <array>
#include <memory>
#include <type_traits>
#include <vector>

class Store;
class QNetworkAccessManager;
class NetworkCallController;
class AppProvider;
class MovieProvider;
class BookMarkProvider;
class LiveTvProvider;
class ContactUsProvider;
class MovieGenreProvider;
class MovDetailsProvider;
class SeriesDetailProvider;
class AppLogic;
class TVSearchProvider;

// The registry of the ten application-wide stores. Each store is created on its first get<T>()
// (never before), lives as long as the registry and is destroyed with it, newest first.
// A test makes its own AppStores with its own configuration.
class AppStores : public QObject
{
    Q_OBJECT
public:
    // `network`, when given, is the application's one manager for the API host (it must outlive
    // the stores); without it the stores make their own on first use.
    explicit AppStores(AppConfig config, QObject *parent = nullptr, QNetworkAccessManager *network = nullptr);
    ~AppStores() override;

    const AppConfig &config() const { return m_config; }

    // The one network manager of the stores (connections are reused across requests) and the
    // endpoint catalogue on it; both made on first use.
    QNetworkAccessManager &networkAccessManager();
    NetworkCallController &network();

    // What sign-out and the forced logout do, in one call: replies still on their way for the
    // member who leaves are dropped, and every store created so far forgets that member's data,
    // so nothing of it can appear for whoever signs in next.
    void resetMemberState();

    // The include of T's header must be visible where get<T>() is used.
    template <typename T>
    T &get()
    {
        constexpr int i = indexOf<T>();
        if (!m_stores[i]) {
            m_stores[i] = std::make_unique<T>(*this);
            m_creationOrder.push_back(i);
        }
        return static_cast<T &>(*m_stores[i]);
    }

    template <typename T>
    bool isCreated() const
    {
        return m_stores[indexOf<T>()] != nullptr;
    }

    // Registration indices in the order the stores were created (for diagnostics and tests).
    const std::vector<int> &creationOrder() const { return m_creationOrder; }

    template <typename T>
    static constexpr int indexOf()
    {
        return indexIn<T, AppProvider, MovieProvider, BookMarkProvider, LiveTvProvider,
                       ContactUsProvider, MovieGenreProvider, MovDetailsProvider,
                       SeriesDetailProvider, AppLogic, TVSearchProvider>();
    }
    static constexpr int kStoreCount = 10;

private:
    template <typename T, typename First, typename... Rest>
    static constexpr int indexIn()
    {
        if constexpr (std::is_same_v<T, First>)
            return 0;
        else {
            static_assert(sizeof...(Rest) > 0, "not a registered store");
            return 1 + indexIn<T, Rest...>();
        }
    }

    AppConfig m_config;
    std::array<std::unique_ptr<Store>, kStoreCount> m_stores;
    std::vector<int> m_creationOrder;
    QNetworkAccessManager *m_sharedNam = nullptr;
    std::unique_ptr<QNetworkAccessManager> m_nam;
    std::unique_ptr<NetworkCallController> m_network;
};
