/*
 * Checks that the account, payment and version-check records decode each JSON key only from its
 * expected kind, and that a refused kind raises a DecodeError naming the record and the key. Table
 * tests pass their body to VERIFY_DECODE_OUTCOME from decode_helpers.h, where an empty failRecord
 * means the body must decode. The other tests decode through decodeBody, or through JsonDocument
 * and a record's listFromJson, and read the optional fields back. Absent keys leave fields empty,
 * and list readers refuse null, an object, text or an array of numbers at the top.
 */
#include "test_main.h"

#include "decode_helpers.h"
#include "model/account_models.h"

#include <QtTest>

class TestAccountRecords : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void profileKinds_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QString>("failRecord");
        QTest::addColumn<QString>("failKey");
        // A default QString is empty, so rows using ok expect a clean decode.
        const QString ok;
        const QString profile = u"ProfileData"_qs;
        // premium_life takes any JSON number, real or integer, but not a number written as text.
        QTest::newRow("premium_life real zero") << QByteArray(R"({"id":1,"premium_life":0.0})") << ok << ok;
        QTest::newRow("premium_life integer") << QByteArray(R"({"premium_life":1})") << ok << ok;
        QTest::newRow("premium_life text") << QByteArray(R"({"premium_life":"0"})") << profile << u"premium_life"_qs;
        QTest::newRow("id text") << QByteArray(R"({"id":"1"})") << profile << u"id"_qs;
        // id is stricter: even 1.0 is refused, so it must be an integer.
        QTest::newRow("id real") << QByteArray(R"({"id":1.0})") << profile << u"id"_qs;
        // These three flags take reals as well as integers, yet a boolean is refused.
        QTest::newRow("is_vip real") << QByteArray(R"({"is_vip":1.0,"popup_status":0,"isShowDevicesList":1.0})") << ok << ok;
        QTest::newRow("is_vip boolean") << QByteArray(R"({"is_vip":true})") << profile << u"is_vip"_qs;
        QTest::newRow("popup_status text") << QByteArray(R"({"popup_status":"1"})") << profile << u"popup_status"_qs;
        // Only the camel-case devices flag is read, so a bad value under the snake-case name never
        // fails the decode.
        QTest::newRow("snake-case devices key ignored") << QByteArray(R"({"is_show_devices_list":"x"})") << ok << ok;
        QTest::newRow("isShowDevicesList text") << QByteArray(R"({"isShowDevicesList":"1"})") << profile << u"isShowDevicesList"_qs;
        QTest::newRow("premium_expired_at number") << QByteArray(R"({"premium_expired_at":20250101})") << profile << u"premium_expired_at"_qs;
        QTest::newRow("devicesList object") << QByteArray(R"({"devicesList":{}})") << profile << u"devicesList"_qs;
        // A bad kind inside a devicesList entry is reported against DeviceLoginList, not
        // ProfileData; there id is an integer while device_id must be text.
        QTest::newRow("device id text") << QByteArray(R"({"devicesList":[{"id":"4"}]})") << u"DeviceLoginList"_qs << u"id"_qs;
        QTest::newRow("device_id number") << QByteArray(R"({"devicesList":[{"device_id":4}]})") << u"DeviceLoginList"_qs << u"device_id"_qs;
    }
    void profileKinds()
    {
        QFETCH(QByteArray, json);
        QFETCH(QString, failRecord);
        QFETCH(QString, failKey);
        // The macro runs decodeFailure on the body and, when a failure is expected, compares the
        // error's record and key with the row.
        VERIFY_DECODE_OUTCOME(ProfileData, json, failRecord, failKey);
    }

    void premiumLifeCountsAsZero()
    {
        // A present 0.0 is kept as a value and told apart from an absent key, which leaves the
        // optional empty.
        const auto profile = decodeBody<ProfileData>(R"({"id":1,"premium_life":0.0})");
        QVERIFY(profile.premiumLife.has_value());
        QCOMPARE(*profile.premiumLife, 0.0);
        QVERIFY(!decodeBody<ProfileData>(R"({"id":1})").premiumLife);
    }

    void devices_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QStringList>("names");
        // Absent, null and empty devicesList all give an empty list, while entries keep the body's
        // order.
        QTest::newRow("absent") << QByteArray(R"({"id":1})") << QStringList{};
        QTest::newRow("null") << QByteArray(R"({"devicesList":null})") << QStringList{};
        QTest::newRow("empty") << QByteArray(R"({"devicesList":[]})") << QStringList{};
        QTest::newRow("two in order") << QByteArray(R"({"devicesList":[{"device_name":"Desk"},{"device_name":"TV"}]})")
                                      << QStringList{u"Desk"_qs, u"TV"_qs};
    }
    void devices()
    {
        QFETCH(QByteArray, json);
        QFETCH(QStringList, names);
        QStringList got;
        // Each fixture entry carries device_name, so deviceName is only dereferenced when set.
        for (const DeviceLoginList &device : decodeBody<ProfileData>(json).devicesList)
            got.append(*device.deviceName);
        QCOMPARE(got, names);
    }

    void fullProfile()
    {
        const auto p = decodeBody<ProfileData>(R"({"id":31,"name":"Mara","email":"mara@example.org","photo":"m.jpg",
            "is_vip":1,"popup_status":0,"premium_expired_at":"2025-03-01","isShowDevicesList":1,"premium_life":12.5,
            "devicesList":[{"id":8,"device_os":"window","device_id":"a1b2","device_name":"Study PC",
            "last_login":"2024-12-01 08:00:00"}]})");
        QCOMPARE(*p.id, 31);
        QCOMPARE(*p.email, u"mara@example.org"_qs);
        QCOMPARE(*p.photo, u"m.jpg"_qs);
        // Integer JSON for the profile flags is read back as a real, so 1 compares with 1.0.
        QCOMPARE(*p.isVip, 1.0);
        QCOMPARE(*p.popupStatus, 0.0);
        QCOMPARE(*p.premiumExpiredAt, u"2025-03-01"_qs);
        QCOMPARE(*p.isShowDevicesList, 1.0);
        QCOMPARE(*p.premiumLife, 12.5);
        const DeviceLoginList &d = p.devicesList.at(0);
        // The device's id comes back as an integer while deviceId stays text, matching the kinds
        // refused in profileKinds.
        QCOMPARE(*d.id, 8);
        QCOMPARE(*d.deviceOs, u"window"_qs);
        QCOMPARE(*d.deviceId, u"a1b2"_qs);
        QCOMPARE(*d.lastLogin, u"2024-12-01 08:00:00"_qs);
    }

    void paymentKinds_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QString>("failRecord");
        QTest::addColumn<QString>("failKey");
        const QString ok;
        const QString payment = u"PaymentInfoData"_qs;
        // amount takes only integers, so 100.0 and "100" both fail naming amount.
        QTest::newRow("amount integer") << QByteArray(R"({"amount":100})") << ok << ok;
        QTest::newRow("amount text") << QByteArray(R"({"amount":"100"})") << payment << u"amount"_qs;
        QTest::newRow("amount real") << QByteArray(R"({"amount":100.0})") << payment << u"amount"_qs;
        // transaction_id is read as text, so leading zeros as in "00912" are accepted and a plain
        // number fails.
        QTest::newRow("transaction_id digits as text") << QByteArray(R"({"transaction_id":"00912"})") << ok << ok;
        QTest::newRow("transaction_id number") << QByteArray(R"({"transaction_id":912})") << payment << u"transaction_id"_qs;
        QTest::newRow("package_id text") << QByteArray(R"({"package_id":"2"})") << payment << u"package_id"_qs;
        QTest::newRow("status boolean") << QByteArray(R"({"status":true})") << payment << u"status"_qs;
    }
    void paymentKinds()
    {
        QFETCH(QByteArray, json);
        QFETCH(QString, failRecord);
        QFETCH(QString, failKey);
        VERIFY_DECODE_OUTCOME(PaymentInfoData, json, failRecord, failKey);
    }

    void paymentHistory()
    {
        // The history body is a top-level array, read through JsonDocument and
        // PaymentInfoData::listFromJson rather than a whole-body decode.
        const JsonDocument document(R"([{"id":5,"package_id":2,"package_name":"3 Months","amount":4500,
            "screenshot":"s.jpg","status":"approved","remarks":"","platform_title":"Wallet","transaction_id":"TX-77"},
            {"id":4,"status":"pending"}])", "history");
        const QList<PaymentInfoData> history = PaymentInfoData::listFromJson(document.root());
        QCOMPARE(history.size(), 2);
        const PaymentInfoData &p = history.at(0);
        QCOMPARE(*p.packageId, 2);
        QCOMPARE(*p.packageName, u"3 Months"_qs);
        QCOMPARE(*p.amount, 4500);
        QCOMPARE(*p.screenshot, u"s.jpg"_qs);
        QCOMPARE(*p.status, u"approved"_qs);
        // An empty remarks string still decodes as a present value, told apart from an absent key.
        QVERIFY(p.remarks && p.remarks->isEmpty());
        QCOMPARE(*p.platformTitle, u"Wallet"_qs);
        QCOMPARE(*p.transactionId, u"TX-77"_qs);
        // The second entry has only id and status, and still decodes.
        QCOMPARE(*history.at(1).status, u"pending"_qs);
    }

    void packagesAndPlatforms()
    {
        const JsonDocument document(R"([{"id":1,"title":"Monthly","months":1,"price":1500,"logo":"m.png",
            "description":"One month","transaction_sample_image":"sample.png"},{"id":2,"title":"Wallet","logo":"w.png"}])",
                                    "packages");
        const QList<PaymentPackageData> list = PaymentPackageData::listFromJson(document.root());
        QCOMPARE(list.size(), 2);
        QCOMPARE(*list.at(0).months, 1);
        QCOMPARE(*list.at(0).price, 1500);
        QCOMPARE(*list.at(0).description, u"One month"_qs);
        QCOMPARE(*list.at(0).transactionSampleImage, u"sample.png"_qs);
        // The second package has no price key, so its price stays empty.
        QVERIFY(!list.at(1).price);
        // price refuses text and months refuses a fractional real, each error naming its key.
        VERIFY_DECODE_OUTCOME(PaymentPackageData, QByteArray(R"({"price":"1500"})"), u"PaymentPackageData"_qs, u"price"_qs);
        VERIFY_DECODE_OUTCOME(PaymentPackageData, QByteArray(R"({"months":1.5})"), u"PaymentPackageData"_qs, u"months"_qs);
    }

    void listReadersRefuseOtherValues_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::newRow("null") << QByteArray("null");
        QTest::newRow("object") << QByteArray("{}");
        QTest::newRow("text") << QByteArray(R"("[]")");
        QTest::newRow("array of numbers") << QByteArray("[1]");
    }
    // Each list reader refuses these tops, including null, which does not fall back to an empty
    // list the way a null devicesList inside a profile does.
    void listReadersRefuseOtherValues()
    {
        QFETCH(QByteArray, json);
        const JsonDocument document(json, "list");
        QVERIFY_THROWS_EXCEPTION(DecodeError, DeviceLoginList::listFromJson(document.root()));
        QVERIFY_THROWS_EXCEPTION(DecodeError, PaymentInfoData::listFromJson(document.root()));
        QVERIFY_THROWS_EXCEPTION(DecodeError, PaymentPackageData::listFromJson(document.root()));
    }

    void versionKinds_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QString>("failRecord");
        QTest::addColumn<QString>("failKey");
        const QString ok;
        const QString version = u"VersionCheckModel"_qs;
        // restrict_list is the one required key: with it alone the record decodes.
        QTest::newRow("only restrict_list") << QByteArray(R"({"restrict_list":[]})") << ok << ok;
        QTest::newRow("without restrict_list") << QByteArray(R"({"api_version":12})") << version << u"restrict_list"_qs;
        // Unlike devicesList in a profile, a null restrict_list fails, as does text or an array
        // holding numbers.
        QTest::newRow("restrict_list null") << QByteArray(R"({"restrict_list":null})") << version << u"restrict_list"_qs;
        QTest::newRow("restrict_list text") << QByteArray(R"({"restrict_list":"IN"})") << version << u"restrict_list"_qs;
        QTest::newRow("restrict_list of numbers") << QByteArray(R"({"restrict_list":[1]})") << version << u"restrict_list"_qs;
        // isShowCasts and is_maintenance want integers, so true or false is refused while 1
        // passes.
        QTest::newRow("isShowCasts true") << QByteArray(R"({"restrict_list":[],"isShowCasts":true})") << version << u"isShowCasts"_qs;
        QTest::newRow("isShowCasts integer") << QByteArray(R"({"restrict_list":[],"isShowCasts":1})") << ok << ok;
        // api_version must be an integer: 12.0 and "12" are refused.
        QTest::newRow("api_version real") << QByteArray(R"({"api_version":12.0,"restrict_list":[]})") << version << u"api_version"_qs;
        QTest::newRow("api_version text") << QByteArray(R"({"api_version":"12","restrict_list":[]})") << version << u"api_version"_qs;
        QTest::newRow("is_maintenance boolean") << QByteArray(R"({"restrict_list":[],"is_maintenance":false})") << version << u"is_maintenance"_qs;
        // Keys are read in their order, so a bad kind before the list is what gets named.
        QTest::newRow("s_key number and no list") << QByteArray(R"({"s_key":5})") << version << u"s_key"_qs;
    }
    void versionKinds()
    {
        QFETCH(QByteArray, json);
        QFETCH(QString, failRecord);
        QFETCH(QString, failKey);
        VERIFY_DECODE_OUTCOME(VersionCheckModel, json, failRecord, failKey);
    }

    void versionFields()
    {
        // With only restrict_list every optional field stays empty and the list is empty too.
        const auto bare = decodeBody<VersionCheckModel>(R"({"restrict_list":[]})");
        QVERIFY(bare.restrictList.isEmpty());
        QVERIFY(!bare.apiVersion && !bare.downloadUrl && !bare.sKey && !bare.playstoreStatus && !bare.directDownloadUrl
                && !bare.storeUrl && !bare.isMaintenance && !bare.isShowCasts);

        const auto v = decodeBody<VersionCheckModel>(R"({"api_version":15,"download_url":"d","s_key":"c2tleQ==",
            "playstore_status":1,"direct_download_url":"dd","store_url":"s","restrict_list":["KP","IR"],
            "is_maintenance":0,"isShowCasts":1})");
        QCOMPARE(*v.apiVersion, 15);
        QCOMPARE(*v.downloadUrl, u"d"_qs);
        QCOMPARE(*v.sKey, u"c2tleQ=="_qs);
        QCOMPARE(*v.playstoreStatus, 1);
        QCOMPARE(*v.directDownloadUrl, u"dd"_qs);
        QCOMPARE(*v.storeUrl, u"s"_qs);
        // restrict_list keeps its strings in body order.
        QCOMPARE(v.restrictList, (QStringList{u"KP"_qs, u"IR"_qs}));
        // is_maintenance and isShowCasts come back as integers, unlike the profile flags, which
        // read back as reals.
        QCOMPARE(*v.isMaintenance, 0);
        QCOMPARE(*v.isShowCasts, 1);
    }
};

TAVLION_TEST_MAIN(TestAccountRecords)
#include "tst_account_records.moc"
