/*
 * Checks the store registry: each store type has a fixed index, is built only on its first get,
 * comes back as the same object on later gets, and is destroyed along with the registry.
 */
#include "test_main.h"

#include "provider/app_stores.h"
#include "provider/app_logic.h"
#include "provider/app_provider.h"
#include "provider/movie_provider.h"
#include "provider/tv_search_provider.h"

#include <QtTest>

class TestAppStores : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void storesAreCreatedOnFirstLookupOnly()
    {
        AppStores stores(AppConfig{});
        QVERIFY(!stores.isCreated<AppProvider>());
        QVERIFY(!stores.isCreated<AppLogic>());
        TVSearchProvider &search = stores.get<TVSearchProvider>();
        QCOMPARE(&stores.get<TVSearchProvider>(), &search);
        stores.get<AppLogic>();
        stores.get<AppProvider>();
        QVERIFY(!stores.isCreated<MovieProvider>());
        // creationOrder lists indexes in build order: TVSearchProvider 9, then AppLogic 8, then
        // AppProvider 0, matching the indexes checked below.
        QCOMPARE(stores.creationOrder(), (std::vector<int>{9, 8, 0}));
    }

    void registrationOrderIsFixed()
    {
        QCOMPARE(AppStores::indexOf<AppProvider>(), 0);
        QCOMPARE(AppStores::indexOf<MovieProvider>(), 1);
        QCOMPARE(AppStores::indexOf<AppLogic>(), 8);
        QCOMPARE(AppStores::indexOf<TVSearchProvider>(), 9);
    }

    void storesDieWithTheRegistry()
    {
        QPointer<AppLogic> logic;
        {
            AppStores stores(AppConfig{});
            logic = &stores.get<AppLogic>();
            QVERIFY(logic);
        }
        // QPointer nulls itself when its AppLogic is deleted, so this shows the registry's
        // destruction took the store with it.
        QVERIFY(!logic);
    }
};

TAVLION_TEST_MAIN(TestAppStores)
#include "tst_app_stores.moc"
