/*
 * Runs the account store's profile, go-premium notice, subscription, banner and adult-mode loads
 * against a fake HTTP server whose answers each case scripts per method and path. A case scripts
 * answers with m_server.on, calls one f->app() method, and waits with QTRY on the store's state,
 * the fixture's screen stack or the server's request log. It then checks the query keys the server
 * recorded and how many change notifications f->changes counted. Several cases script a route
 * twice, first to load a known state and then to show what a second answer keeps or replaces.
 */
#include "test_main.h"

#include "account_fixture.h"

#include <QtTest>

namespace {
// Request paths the fake server matches; re-scripting the same method and path replaces the
// earlier answer.
const QString kProfile = QStringLiteral("/api/profile");
const QString kPopup = QStringLiteral("/api/subscription-popup/info");
const QString kSubscription = QStringLiteral("/api/subscription/info");
const QString kBanner = QStringLiteral("/api/banner-2");
const QString kAdult = QStringLiteral("/api/adult-mode-status");

// premiumLife and devices are spliced in as raw JSON, so "0.0" and "null" reach the parser as a
// number and a null rather than strings; profileWith("1") yields
// {"data":{"id":1000,...,"premium_life":1,"devicesList":[]}}.
QByteArray profileWith(const QByteArray &premiumLife, const QByteArray &devices = "[]")
{
    QByteArray data = "{\"id\":1000,\"name\":\"Ann\",\"email\":\"ann@tavlion.example\"";
    // An empty premiumLife leaves the key out entirely, which is how the "absent" row is built.
    if (!premiumLife.isEmpty())
        data += ",\"premium_life\":" + premiumLife;
    data += ",\"devicesList\":" + devices + "}";
    return "{\"data\":" + data + "}";
}
} // namespace

// The profile with its devices, the go-premium notice, the subscription texts, the banners and
// the adult right against the fake API.
class TestProfileOperations : public AccountTest
{
    Q_OBJECT

private Q_SLOTS:
    // The program is started once for all cases; each case then gets its own state in init.
    void initTestCase() { startProgram(); }
    void init()
    {
        // startCase comes before start, and cleanup's endCase closes what startCase opened.
        startCase();
        start();
    }
    void cleanup() { endCase(); }

    void getProfileSendsTheDeviceFields()
    {
        // One known device, so the store has device fields it can echo back as query values.
        m_server.on("GET", kProfile, ScriptedAnswer::json(profileWith("1",
            R"([{"id":17,"device_os":"window","device_id":"dev-7f3a91","device_name":"Study PC","last_login":"2026-05-03 08:41:37"}])")));
        f->app().getProfile(f->caller);
        QTRY_VERIFY_WITH_TIMEOUT(f->app().profileData().has_value(), 15000);
        QCOMPARE(f->app().profileData()->devicesList.size(), 1);
        QCOMPARE(f->app().profileData()->devicesList.first().deviceName, std::optional<QString>(QStringLiteral("Study PC")));
        // The device information is looked up once, and the successful load counts as one change.
        QCOMPARE(f->deviceQueries, 1);
        QCOMPARE(f->changes->count(), 1);

        // Known by now: the second load asks the device information no more.
        f->app().getProfile(f->caller);
        // profileData already has a value from the first load, so the wait is on the server's
        // request count instead.
        QTRY_COMPARE_WITH_TIMEOUT(m_server.count("GET", kProfile), 2, 15000);
        // Settling first means a late second device lookup would have raised deviceQueries before
        // the check.
        waitSettled();
        QCOMPARE(f->deviceQueries, 1);
        for (const RecordedRequest &r : m_server.requests("GET", kProfile)) {
            QVERIFY(hasValidRequestKey(r));
            // Both profile requests carry the key plus the three device fields, in exactly this
            // order.
            QCOMPARE(r.queryKeys(), (QStringList{"s_key", "device_os", "device_name", "device_id"}));
            QCOMPARE(r.queryValue("device_os"), QStringLiteral("window"));
            QCOMPARE(r.queryValue("device_name"), QStringLiteral("Study PC"));
            QCOMPARE(r.queryValue("device_id"), QStringLiteral("dev-7f3a91"));
        }
    }

    void getProfileFailureKeepsTheProfile_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        // The rows cover an HTTP 500, a data array where an object is expected, and a body with no
        // data key.
        QTest::newRow("refused") << 500 << QByteArray(R"({"message":"Server error"})");
        QTest::newRow("data of another kind") << 200 << QByteArray(R"({"data":[1,2]})");
        QTest::newRow("no data") << 200 << QByteArray(R"({"message":"OK"})");
    }
    void getProfileFailureKeepsTheProfile()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        // A good load first, so there is a profile that the failing load must leave in place.
        m_server.on("GET", kProfile, ScriptedAnswer::json(profileWith("1")));
        f->app().getProfile(f->caller);
        QTRY_VERIFY_WITH_TIMEOUT(f->app().profileData().has_value(), 15000);

        m_server.on("GET", kProfile, ScriptedAnswer::json(body, status));
        f->app().getProfile(f->caller);
        // A failure pushes an error dialog over the caller instead of changing the profile.
        QTRY_COMPARE_WITH_TIMEOUT(f->stack(), (QStringList{"Caller", "errorDialog"}), 15000);
        QCOMPARE(f->topTitle(), QStringLiteral("Error"));
        QCOMPARE(f->topMessage(), QStringLiteral("Get profile error"));
        // The earlier name survives and the count stays at 1, so a failed load sends no change
        // notification.
        QCOMPARE(f->app().profileData()->name, std::optional<QString>(QStringLiteral("Ann")));
        QCOMPARE(f->changes->count(), 1);
    }

    // Only a member without a premium life is asked to go premium.
    void dashboardProfileAndTheGoPremiumDialog_data()
    {
        QTest::addColumn<QByteArray>("premiumLife");
        QTest::addColumn<bool>("asked");
        // premiumLife is raw JSON: zero, an absent key and null all lead to the notice; only 1 and
        // 1.0 count as premium.
        QTest::newRow("0") << QByteArray("0") << true;
        QTest::newRow("0.0") << QByteArray("0.0") << true;
        QTest::newRow("absent") << QByteArray() << true;
        QTest::newRow("null") << QByteArray("null") << true;
        QTest::newRow("1") << QByteArray("1") << false;
        QTest::newRow("1.0") << QByteArray("1.0") << false;
    }
    void dashboardProfileAndTheGoPremiumDialog()
    {
        QFETCH(QByteArray, premiumLife);
        QFETCH(bool, asked);
        m_server.on("GET", kProfile, ScriptedAnswer::json(profileWith(premiumLife)));
        m_server.on("GET", kPopup, jsonAnswer(R"({"data":{"message":"Go premium for full HD."}})"));

        f->app().getProfileFromDashboard(f->caller);
        QTRY_VERIFY_WITH_TIMEOUT(f->app().profileData().has_value(), 15000);
        // Settling lets the popup request, if one is made, finish before it is counted.
        waitSettled(); // the notice's request, if any, has been answered too
        const RecordedRequest profile = m_server.requests("GET", kProfile).value(0);
        // Unlike getProfile, the dashboard load sends only the key and makes no device lookup.
        QCOMPARE(profile.queryKeys(), QStringList{"s_key"});
        QVERIFY(hasValidRequestKey(profile));
        QCOMPARE(f->deviceQueries, 0);

        QCOMPARE(m_server.count("GET", kPopup), asked ? 1 : 0);
        if (asked) {
            // QTRY because the payment dialog appears only after the popup answer arrives.
            QTRY_COMPARE(f->stack(), (QStringList{"Caller", "toPaymentDialog"}));
            QCOMPARE(f->topMessage(), QStringLiteral("Go premium for full HD."));
            QCOMPARE(m_server.requests("GET", kPopup).value(0).queryKeys(), QStringList{"s_key"});
        } else {
            QCOMPARE(f->stack(), QStringList{"Caller"});
        }
    }

    void goPremiumNeedsATextMessage_data()
    {
        QTest::addColumn<QByteArray>("body");
        // None of these bodies carries a text message: no data, a number, null, or a body that is
        // not JSON.
        QTest::newRow("no data") << QByteArray(R"({"message":"Go premium"})");
        QTest::newRow("message a number") << QByteArray(R"({"data":{"message":5}})");
        QTest::newRow("message null") << QByteArray(R"({"data":{"message":null}})");
        QTest::newRow("not JSON") << QByteArray("<html></html>");
    }
    void goPremiumNeedsATextMessage()
    {
        QFETCH(QByteArray, body);
        // The popup path, the body and the call that requests it are passed together to
        // expectNoNotice.
        expectNoNotice(kPopup, body, [this] { f->app().getSubscriptionPopup(f->caller); });
    }

    void deleteDevice_data()
    {
        QTest::addColumn<QString>("id");
        QTest::addColumn<int>("deleteStatus");
        QTest::addColumn<int>("reloadStatus");
        QTest::addColumn<int>("devicesAfter");
        QTest::addColumn<QStringList>("stackAfter");
        // devicesAfter counts devices left after the delete and any reload; stackAfter is the
        // screen stack once the store has settled.
        QTest::newRow("removed") << QStringLiteral("17") << 200 << 200 << 0 << QStringList{"Caller"};
        QTest::newRow("refused") << QStringLiteral("17") << 404 << 200 << 1 << QStringList{"Caller"};
        // An id containing a path makes no request at all (see the else branch below), so the
        // device stays.
        QTest::newRow("not an id") << QStringLiteral("17/../1") << 200 << 200 << 1 << QStringList{"Caller"};
        // The delete succeeds but the reload fails, so the error dialog shows and the old
        // one-device profile is kept.
        QTest::newRow("reload fails") << QStringLiteral("17") << 200 << 500 << 1 << QStringList{"Caller", "errorDialog"};
    }
    void deleteDevice()
    {
        QFETCH(QString, id);
        QFETCH(int, deleteStatus);
        QFETCH(int, reloadStatus);
        QFETCH(int, devicesAfter);
        QFETCH(QStringList, stackAfter);
        m_server.on("GET", kProfile, ScriptedAnswer::json(profileWith("1",
            R"([{"id":17,"device_os":"android","device_id":"a7f3","device_name":"TV","last_login":"2026-05-02 20:14:05"}])")));
        f->app().getProfile(f->caller);
        QTRY_VERIFY_WITH_TIMEOUT(f->app().profileData().has_value(), 15000);
        waitSettled();
        // Clearing the log makes the DELETE the first recorded request.
        m_server.clearLog();

        // The reload answer has no devices, so only a reload that succeeds brings the count to 0.
        m_server.on("GET", kProfile, ScriptedAnswer::json(profileWith("1"), reloadStatus));
        // onPrefix answers every path under the device route with the row's delete status.
        m_server.onPrefix("DELETE", QStringLiteral("/api/device-infos/"), [deleteStatus](const RecordedRequest &) {
            return ScriptedAnswer::json(R"({"message":"done"})", deleteStatus);
        });
        f->app().deleteDevice(f->caller, id);
        QTRY_COMPARE_WITH_TIMEOUT(f->stack(), stackAfter, 15000);
        // Settling and comparing again proves the stack was final rather than passing through
        // stackAfter.
        waitSettled();
        QCOMPARE(f->stack(), stackAfter);
        QCOMPARE(f->app().profileData()->devicesList.size(), devicesAfter);
        if (id == QLatin1String("17")) {
            const RecordedRequest r = m_server.requests().value(0);
            QCOMPARE(r.method, QByteArray("DELETE"));
            QCOMPARE(r.path, QStringLiteral("/api/device-infos/17"));
            QVERIFY(hasValidRequestKey(r));
            // The profile is reloaded only after a 200 delete; a 404 leaves it untouched.
            QCOMPARE(m_server.count("GET", kProfile), deleteStatus == 200 ? 1 : 0);
        } else {
            QCOMPARE(m_server.requests().size(), 0);
        }
    }

    // Message and address come together or not at all.
    void subscriptionInfo_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("landingUrl");
        QTest::addColumn<int>("changes");
        // before and beforeUrl are what the first load below sets, so rows that reject the second
        // body expect them unchanged.
        const QString before = QStringLiteral("Premium until May");
        const QString beforeUrl = QStringLiteral("https://tavlion.example/old");
        QTest::newRow("both") << QByteArray(R"({"data":{"message":"Premium until June","landing_url":"https:\/\/tavlion.example\/new"}})")
                              << QStringLiteral("Premium until June") << QStringLiteral("https://tavlion.example/new") << 1;
        // A message without a landing_url is rejected whole, keeping both old values and sending
        // no change.
        QTest::newRow("address missing") << QByteArray(R"({"data":{"message":"Premium until June"}})") << before << beforeUrl << 0;
        QTest::newRow("message a number") << QByteArray(R"({"data":{"message":3,"landing_url":"https:\/\/x.example"}})") << before << beforeUrl << 0;
        QTest::newRow("address a number") << QByteArray(R"({"data":{"message":"Premium until June","landing_url":7}})") << before << beforeUrl << 0;
        QTest::newRow("no data") << QByteArray(R"({"message":"OK"})") << before << beforeUrl << 0;
    }
    void subscriptionInfo()
    {
        QFETCH(QByteArray, body);
        QFETCH(QString, message);
        QFETCH(QString, landingUrl);
        QFETCH(int, changes);
        // loadAgain receives the first body, then the row's body, and the call that loads them;
        // request 1 is the second load.
        loadAgain(kSubscription, R"({"data":{"message":"Premium until May","landing_url":"https:\/\/tavlion.example\/old"}})", body, [this] { f->app().getSubscriptionInfo(); });
        QCOMPARE(f->app().subscriptionMessage(), message);
        QCOMPARE(f->app().landingUrl(), landingUrl);
        // The first load always counts one change; the row adds one only when the second load is
        // accepted.
        QCOMPARE(f->changes->count(), 1 + changes);
        QCOMPARE(m_server.requests("GET", kSubscription).value(1).queryKeys(), QStringList{"s_key"});
    }

    void banners_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QStringList>("banners");
        QTest::addColumn<int>("changes");
        const QStringList before{"https://img.example/old.png"};
        // A null url is accepted; only the banner strings are compared.
        QTest::newRow("list") << QByteArray(R"({"data":[{"banner":"https:\/\/img.example\/1.png","url":"https:\/\/tavlion.example\/a"},{"banner":"https:\/\/img.example\/2.png","url":null}]})")
                              << QStringList{"https://img.example/1.png", "https://img.example/2.png"} << 1;
        // With no data the old list stays, yet a change is still counted.
        QTest::newRow("no data keeps them, still notifies") << QByteArray(R"({"message":"none"})") << before << 1;
        // One entry with a non-string banner rejects the whole list and sends no change.
        QTest::newRow("one malformed keeps them") << QByteArray(R"({"data":[{"banner":"https:\/\/img.example\/1.png"},{"banner":5}]})") << before << 0;
        QTest::newRow("data an object keeps them") << QByteArray(R"({"data":{"banner":"x"}})") << before << 0;
    }
    void banners()
    {
        QFETCH(QByteArray, body);
        QFETCH(QStringList, banners);
        QFETCH(int, changes);
        loadAgain(kBanner, R"({"data":[{"banner":"https:\/\/img.example\/old.png","url":"https:\/\/tavlion.example\/o"}]})", body, [this] { f->app().getBanner(); });
        QStringList got;
        // value_or turns a missing banner into an empty string so the lists compare.
        for (const BannerPict &b : f->app().banners())
            got << b.banner.value_or(QString());
        QCOMPARE(got, banners);
        QCOMPARE(f->changes->count(), 1 + changes);
        QCOMPARE(m_server.requests("GET", kBanner).value(1).queryKeys(), QStringList{"s_key"});
    }

    void adultStatus_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<bool>("adult");
        // Only the integer 1 turns adult mode on; the string "1", 1.0, an absent key and no data
        // all turn it off.
        QTest::newRow("1") << QByteArray(R"({"data":{"adult_mode_status":1}})") << true;
        QTest::newRow("0") << QByteArray(R"({"data":{"adult_mode_status":0}})") << false;
        QTest::newRow("text 1") << QByteArray(R"({"data":{"adult_mode_status":"1"}})") << false;
        QTest::newRow("real 1.0") << QByteArray(R"({"data":{"adult_mode_status":1.0}})") << false;
        QTest::newRow("absent") << QByteArray(R"({"data":{}})") << false;
        QTest::newRow("no data") << QByteArray(R"({"message":"OK"})") << false;
    }
    void adultStatus()
    {
        QFETCH(QByteArray, body);
        QFETCH(bool, adult);
        // Start from the opposite, so a load that changed nothing shows.
        m_server.on("GET", kAdult, ScriptedAnswer::json(adult ? R"({"data":{"adult_mode_status":0}})"
                                                              : R"({"data":{"adult_mode_status":1}})"));
        f->app().getAdultStatus();
        // The first load always counts one change and sets the opposite of the expected value.
        QTRY_COMPARE_WITH_TIMEOUT(f->changes->count(), 1, 15000);
        QCOMPARE(f->app().isAdultMode(), !adult);

        m_server.on("GET", kAdult, ScriptedAnswer::json(body));
        f->app().getAdultStatus();
        // Every row, including absent and no data, counts a second change, so such bodies still
        // set adult mode off and notify.
        QTRY_COMPARE_WITH_TIMEOUT(f->changes->count(), 2, 15000);
        QCOMPARE(f->app().isAdultMode(), adult);
        const RecordedRequest r = m_server.requests("GET", kAdult).value(1);
        // The adult request sends the key and the device OS, but not the device name or id.
        QCOMPARE(r.queryKeys(), (QStringList{"s_key", "device_os"}));
        QCOMPARE(r.queryValue("device_os"), QStringLiteral("window"));
    }

    void loadsDropTheirFailures()
    {
        serveMemberData(m_server);
        // Values checked at the end are the ones this first full load set.
        loadMemberData(*f);
        const int changes = f->changes->count();
        for (const QString &path : {kSubscription, kBanner, kAdult})
            m_server.on("GET", path, jsonAnswer(R"({"message":"Server error"})", 500));
        f->app().getSubscriptionInfo();
        f->app().getBanner();
        f->app().getAdultStatus();
        // The eight requests the member data load already logged, plus one for each of the three
        // loads.
        QTRY_COMPARE_WITH_TIMEOUT(m_server.requests().size(), 8 + 3, 15000);
        waitSettled();
        // 500 answers count no change, unlike the banner body without data, and leave every
        // earlier value.
        QCOMPARE(f->changes->count(), changes);
        QCOMPARE(f->app().subscriptionMessage(), QStringLiteral("Premium until June"));
        QCOMPARE(f->app().banners().size(), 1);
        QVERIFY(f->app().isAdultMode());
        // None of these three loads shows an error dialog on failure, unlike the profile load.
        QCOMPARE(f->stack(), QStringList{"Caller"});
    }
};

TAVLION_TEST_MAIN(TestProfileOperations)
#include "tst_profile_operations.moc"
