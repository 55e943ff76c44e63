/*
 * Tests the contact-info store and the search focus widget against the fixture's scripted fake
 * server. In each contact row, a good answer first fills the map with one "viber" entry. The row's
 * own answer is then served, and the number of changed signals and the resulting key list show
 * whether that answer replaced the map or left it alone. The focus test builds its own AppStores
 * so it can destroy them and watch the widget go.
 */
#include "test_main.h"

#include "detail_fixture.h"

#include "provider/contact_us_provider.h"
#include "provider/tv_search_provider.h"

#include <QPointer>
#include <QtTest>

using namespace detailtest;

// The contact information and the search focus handle.
class TestContactSearchStore : public QObject
{
    Q_OBJECT

    Fixture m_fx;

    // Not cached: each call goes back through the fixture's current stores.
    ContactUsProvider &contact() { return m_fx.stores().get<ContactUsProvider>(); }

private Q_SLOTS:
    // Qt Test calls init() before every data row as well, so each row starts from a reset fixture;
    // the empty-map check at the start of contactAnswers relies on this.
    void init() { m_fx.reset(); }

    // The "data" object replaces the whole map; anything else changes nothing.
    void contactAnswers_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<bool>("applied");
        QTest::addColumn<QStringList>("keys");
        // The seeded "viber" key disappears, so an applied answer replaces the map rather than
        // merging into it.
        QTest::newRow("replaced whole") << 200 << QByteArray(R"({"data":{"email":"help@example.org","tiktok":"@t"}})") << true
                                        << QStringList{"email", "tiktok"};
        // The expected keys are in sorted order because QJsonObject::keys() returns them sorted.
        // The row also shows that status 201 counts as success and that non-text values are kept.
        QTest::newRow("extra keys kept") << 201 << QByteArray(R"({"data":{"website":"w","hours":{"from":9},"open":true}})") << true
                                         << QStringList{"hours", "open", "website"};
        QTest::newRow("first of two equal keys") << 200 << QByteArray(R"({"data":{"email":"first","email":"second"}})")
                                                 << true << QStringList{"email"};
        QTest::newRow("first of two data members")
            << 200 << QByteArray(R"({"data":{"email":"e"},"data":"none"})") << true << QStringList{"email"};
        // Anything after the JSON value makes the whole body rejected, so only the seeded "viber"
        // key remains.
        QTest::newRow("trailing garbage") << 200 << QByteArray(R"({"data":{"email":"e"}} x)") << false
                                          << QStringList{"viber"};
        // An empty object is still applied: changed fires and the map becomes empty.
        QTest::newRow("an empty object") << 200 << QByteArray(R"({"data":{}})") << true << QStringList{};
        QTest::newRow("data an array") << 200 << QByteArray(R"({"data":[{"email":"x"}]})") << false << QStringList{"viber"};
        QTest::newRow("data a text") << 200 << QByteArray(R"({"data":"none"})") << false << QStringList{"viber"};
        QTest::newRow("data null") << 200 << QByteArray(R"({"data":null})") << false << QStringList{"viber"};
        QTest::newRow("data missing") << 200 << QByteArray(R"({"success":true})") << false << QStringList{"viber"};
        QTest::newRow("not an object") << 200 << QByteArray(R"([{"data":{}}])") << false << QStringList{"viber"};
        QTest::newRow("not JSON") << 200 << QByteArray("Service Unavailable") << false << QStringList{"viber"};
        // The body alone would be applied; the 500 status is what rejects it.
        QTest::newRow("server error") << 500 << QByteArray(R"({"data":{}})") << false << QStringList{"viber"};
    }
    void contactAnswers()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(bool, applied);
        QFETCH(QStringList, keys);

        QVERIFY(contact().contactInfo().isEmpty());
        // The answer is shared with the handler, so reassigning it below changes only what the
        // second request receives.
        auto answer = std::make_shared<ScriptedAnswer>(ScriptedAnswer::json(R"({"data":{"viber":"+1 555 0100"}})"));
        m_fx.server().on("GET", QStringLiteral("/api/contact-info"), [answer](const RecordedRequest &) { return *answer; });
        QSignalSpy changed(&contact(), &Store::changed);
        contact().getContactInfo();
        // Waiting for the seed to land first means the second request always starts from the
        // one-key map.
        QTRY_COMPARE_WITH_TIMEOUT(changed.count(), 1, 15000);
        QCOMPARE(contact().contactInfo().value("viber").toString(), QStringLiteral("+1 555 0100"));

        *answer = ScriptedAnswer::json(body, status);
        contact().getContactInfo();
        // A rejected answer emits no signal, so the wait is on the request being recorded and
        // finished instead.
        QTRY_VERIFY_WITH_TIMEOUT(m_fx.apiRequests().size() == 2 && m_fx.allRequestsDone(), 15000);
        // Each applied answer adds one changed signal on top of the seed's.
        QCOMPARE(changed.count(), applied ? 2 : 1);
        QCOMPARE(contact().contactInfo().keys(), keys);
        // For the duplicate-key row the first value, "first", must be the one kept. For the
        // duplicate "data" row the object must win over the later text, giving "e".
        if (keys == QStringList{"email"})
            QVERIFY(contact().contactInfo().value("email").toString() == "first"
                    || contact().contactInfo().value("email").toString() == "e");
        // Nested objects stay JSON objects, so hours.from reads back as 9.
        if (keys.contains("hours"))
            QCOMPARE(contact().contactInfo().value("hours").toObject().value("from").toInteger(), 9);

        for (const RecordedRequest &r : m_fx.apiRequests()) {
            // Both the seeding request and the row's request carry s_key as their only query key.
            QCOMPARE(r.queryKeys(), QStringList{"s_key"});
            QVERIFY(Fixture::validKey(r));
        }
    }

    // The handle is the store's own, attached to nothing, and goes with the store.
    void searchFocusHandle()
    {
        auto stores = std::make_unique<AppStores>(TestKeys::configFor(m_fx.server()));
        // QPointer becomes null once the widget is destroyed, which the final check uses.
        QPointer<QWidget> handle = stores->get<TVSearchProvider>().searchFocusNode();
        QVERIFY(handle);
        QVERIFY(!handle->parentWidget());
        QVERIFY(!handle->isVisible());
        QCOMPARE(handle->focusPolicy(), Qt::StrongFocus);
        // Destroying the stores must also delete the handle.
        stores.reset();
        QVERIFY(!handle);
    }
};

TAVLION_TEST_MAIN(TestContactSearchStore)
#include "tst_contact_search_store.moc"
