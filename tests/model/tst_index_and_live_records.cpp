/*
 * Checks how the category, home-row, banner, live-channel, streaming-link and live-detail records
 * decode from JSON, which value kinds each key accepts, and which record and key a failure names.
 * Table-driven cases pair a body with the record and key expected to fail, where an empty record
 * means the body must decode; passing bodies are then decoded with fromJson so their optional
 * fields can be compared, with -1 standing for an unset value. Other cases build a JsonDocument
 * and call listFromJson or decodeBody directly, and one constructs LiveTvModel by hand to show
 * that defaults set during decoding are not member defaults.
 */
#include "test_main.h"

#include "decode_helpers.h"
#include "model/category_models.h"
#include "model/live_tv_model.h"

#include <QtTest>

class TestIndexAndLiveRecords : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // The entries and next columns are compared only for rows that decode; failing rows carry 0 in
    // both, which the test never reads.
    void categoryAnswer_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QString>("failRecord");
        QTest::addColumn<QString>("failKey");
        QTest::addColumn<int>("entries"); // -1: null
        QTest::addColumn<int>("next"); // -1: null
        const QString ok;
        // Failures on outer keys are named at CategoriesResponse, while a bad key inside a data
        // element is named at the element record MovieCategory, as the last two rows show.
        const QString answer = u"CategoriesResponse"_qs;
        QTest::newRow("empty data") << QByteArray(R"({"success": true, "data": [], "next": false})") << ok << ok << 0 << 0;
        // next is a boolean compared as int, so true becomes 1 here, and the missing data array
        // gives -1.
        QTest::newRow("without data") << QByteArray(R"({"success": true, "next": true})") << ok << ok << -1 << 1;
        QTest::newRow("data null") << QByteArray(R"({"data": null})") << ok << ok << -1 << -1;
        QTest::newRow("two entries") << QByteArray(R"({"data":[{"id":1,"name":"Action"},{"id":2,"name":"Drama"}]})") << ok << ok << 2 << -1;
        // data must be a JSON array; an object fails even though it is a well-formed record.
        QTest::newRow("data object") << QByteArray(R"({"data":{"id":1}})") << answer << u"data"_qs << 0 << 0;
        // The boolean reader takes only true or false, so the text "false" here and the number 1
        // below both fail.
        QTest::newRow("next text") << QByteArray(R"({"data":[],"next":"false"})") << answer << u"next"_qs << 0 << 0;
        QTest::newRow("success number") << QByteArray(R"({"success":1})") << answer << u"success"_qs << 0 << 0;
        // created_at is held as text, so a numeric timestamp is rejected rather than converted.
        QTest::newRow("created_at number") << QByteArray(R"({"data":[{"id":1,"created_at":1700000000}]})")
                                           << u"MovieCategory"_qs << u"created_at"_qs << 0 << 0;
        // The integer reader rejects 28.0 although its value is whole.
        QTest::newRow("genre id real") << QByteArray(R"({"data":[{"tmdb_genre_id":28.0}]})")
                                       << u"MovieCategory"_qs << u"tmdb_genre_id"_qs << 0 << 0;
    }
    void categoryAnswer()
    {
        QFETCH(QByteArray, json);
        QFETCH(QString, failRecord);
        QFETCH(QString, failKey);
        QFETCH(int, entries);
        QFETCH(int, next);
        VERIFY_DECODE_OUTCOME(CategoriesResponse, json, failRecord, failKey);
        // Rows expected to fail stop after the outcome check, since fromJson would throw on them.
        if (!failRecord.isEmpty())
            return;
        const CategoriesResponse answer = CategoriesResponse::fromJson(json);
        // An unset list maps to -1 so absent and empty stay distinguishable: "data null" gives -1
        // while "empty data" gives 0.
        QCOMPARE(answer.data ? int(answer.data->size()) : -1, entries);
        QCOMPARE(answer.next ? int(*answer.next) : -1, next);
    }

    void categoryEntry()
    {
        const auto answer = CategoriesResponse::fromJson(QByteArray(R"({"success":true,"message":"Categories",
            "data":[{"id":12,"tmdb_genre_id":28,"name":"Action","created_at":"2023-01-02T10:00:00.000000Z",
            "updated_at":"2023-05-06T11:00:00.000000Z"}],"next":false})"));
        const MovieCategory &c = answer.data->at(0);
        QCOMPARE(*c.id, 12);
        QCOMPARE(*c.tmdbGenreId, 28);
        QCOMPARE(*c.name, u"Action"_qs);
        // Timestamps are compared as exact source text, microseconds and Z included, so the
        // decoder keeps them as strings instead of parsing dates.
        QCOMPARE(*c.createdAt, u"2023-01-02T10:00:00.000000Z"_qs);
        QCOMPARE(*c.updatedAt, u"2023-05-06T11:00:00.000000Z"_qs);
        QCOMPARE(*answer.message, u"Categories"_qs);
    }

    void homeRows_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QList<int>>("titlesPerRow"); // -1: null data
        QTest::addColumn<bool>("fails");
        // The top level must be an array: an empty one gives no rows, while null or an object
        // makes listFromJson throw.
        QTest::newRow("no rows") << QByteArray("[]") << QList<int>{} << false;
        // A row with no data key decodes with data unset, recorded as -1, unlike an empty array
        // which gives 0.
        QTest::newRow("row without data") << QByteArray(R"([{"title":"Trending","type":"trending"}])") << QList<int>{-1} << false;
        QTest::newRow("row with empty data") << QByteArray(R"([{"title":"New","data":[]}])") << QList<int>{0} << false;
        QTest::newRow("rows in order") << QByteArray(R"([{"title":"A","data":[{"id":1},{"id":2}]},{"title":"B","data":[{"id":3}]}])")
                                       << QList<int>{2, 1} << false;
        QTest::newRow("null") << QByteArray("null") << QList<int>{} << true;
        QTest::newRow("object") << QByteArray(R"({"title":"A"})") << QList<int>{} << true;
        // The second row's element carries year as a number and the whole call must fail, so an
        // error in a later row returns none of the earlier ones.
        QTest::newRow("bad title in last row") << QByteArray(R"([{"data":[{"id":1}]},{"data":[{"id":2,"year":2020}]}])")
                                               << QList<int>{} << true;
        // keyword must be text.
        QTest::newRow("keyword number") << QByteArray(R"([{"keyword":5}])") << QList<int>{} << true;
    }
    void homeRows()
    {
        QFETCH(QByteArray, json);
        QFETCH(QList<int>, titlesPerRow);
        QFETCH(bool, fails);
        const JsonDocument document(json, "home");
        try {
            // listFromJson throws DecodeError on any failure, so the catch handles every
            // expected-failure row, and a successful decode of such a row trips the QVERIFY2
            // below.
            const QList<HomeMovieDataResponse> rows = HomeMovieDataResponse::listFromJson(document.root());
            QVERIFY2(!fails, "decoded, but should have failed");
            QList<int> got;
            // Sizes are collected row by row, so the comparison also checks that rows keep
            // document order.
            for (const HomeMovieDataResponse &row : rows)
                got.append(row.data ? int(row.data->size()) : -1);
            QCOMPARE(got, titlesPerRow);
        } catch (const DecodeError &e) {
            QVERIFY2(fails, e.what());
        }
    }

    void homeRowFields()
    {
        // The row's own type and its element's type are separate fields: "tag" belongs to the row
        // and "tv-show" to its first element.
        const auto row = decodeBody<HomeMovieDataResponse>(
            R"({"title":"Top Series","data":[{"id":4,"type":"tv-show"}],"type":"tag","keyword":"top-series"})");
        QCOMPARE(*row.title, u"Top Series"_qs);
        QCOMPARE(*row.type, u"tag"_qs);
        QCOMPARE(*row.keyword, u"top-series"_qs);
        QCOMPARE(*row.data->at(0).type, u"tv-show"_qs);
    }

    void banners()
    {
        // The escaped slashes must come back as plain slashes in url, and the empty third object
        // still yields a record with every field unset.
        const JsonDocument document(R"([{"banner":"b1.jpg","url":"https:\/\/example.org\/offer"},{"banner":"b2.jpg"},{}])", "banners");
        const QList<BannerPict> list = BannerPict::listFromJson(document.root());
        // All three elements decode, including {}, so missing keys never drop an element.
        QCOMPARE(list.size(), 3);
        QCOMPARE(*list.at(0).url, u"https://example.org/offer"_qs);
        QCOMPARE(*list.at(1).banner, u"b2.jpg"_qs);
        QVERIFY(!list.at(1).url);
        QVERIFY(!list.at(2).banner);
        // An array where text is expected fails at BannerPict.banner.
        VERIFY_DECODE_OUTCOME(BannerPict, QByteArray(R"({"banner":["b.jpg"]})"), u"BannerPict"_qs, u"banner"_qs);
    }

    void channelKinds_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QString>("failRecord");
        QTest::addColumn<QString>("failKey");
        const QString ok;
        // Failures in the channel itself are named at LiveTvModel, those inside a streaming_links
        // element at LiveStreamingLinks.
        const QString channel = u"LiveTvModel"_qs;
        const QString link = u"LiveStreamingLinks"_qs;
        // live_group_id accepts only a JSON integer: the text "3" and the real 3.0 below both
        // fail.
        QTest::newRow("live_group_id integer") << QByteArray(R"({"id":1,"live_group_id":3})") << ok << ok;
        QTest::newRow("live_group_id text") << QByteArray(R"({"id":1,"live_group_id":"3"})") << channel << u"live_group_id"_qs;
        QTest::newRow("live_group_id real") << QByteArray(R"({"live_group_id":3.0})") << channel << u"live_group_id"_qs;
        // streaming_links must be an array; an object or text fails.
        QTest::newRow("streaming_links object") << QByteArray(R"({"streaming_links":{}})") << channel << u"streaming_links"_qs;
        QTest::newRow("streaming_links text") << QByteArray(R"({"streaming_links":""})") << channel << u"streaming_links"_qs;
        // is_show_premium_btn is an integer field, as the match test shows with 1, so a boolean is
        // rejected.
        QTest::newRow("premium button boolean") << QByteArray(R"({"is_show_premium_btn":false})") << channel << u"is_show_premium_btn"_qs;
        // match_date is text, so the number 20240101 fails.
        QTest::newRow("match date number") << QByteArray(R"({"type":"sport","match_date":20240101})") << channel << u"match_date"_qs;
        // The first link decodes; the error comes from the second, whose server_id is text instead
        // of an integer.
        QTest::newRow("malformed link") << QByteArray(R"({"streaming_links":[{"id":1},{"server_id":"2"}]})") << link << u"server_id"_qs;
        // An element that is not an object fails at the element record with no key to name.
        QTest::newRow("link not object") << QByteArray(R"({"streaming_links":["https:\/\/x"]})") << link << ok;
        QTest::newRow("user-agent number") << QByteArray(R"({"streaming_links":[{"user-agent":1}]})") << link << u"user-agent"_qs;
        // drm_keys_list takes an object of any keys; the empty array and the text "{}" below fail
        // even though they look like an empty map.
        QTest::newRow("drm_keys_list object") << QByteArray(R"({"streaming_links":[{"drm_keys_list":{"k":"v"}}]})") << ok << ok;
        QTest::newRow("drm_keys_list empty array") << QByteArray(R"({"streaming_links":[{"drm_keys_list":[]}]})") << link << u"drm_keys_list"_qs;
        QTest::newRow("drm_keys_list text") << QByteArray(R"({"streaming_links":[{"drm_keys_list":"{}"}]})") << link << u"drm_keys_list"_qs;
        // is_peacock rejects 0.0 like the other integer fields.
        QTest::newRow("is_peacock real") << QByteArray(R"({"streaming_links":[{"is_peacock":0.0}]})") << link << u"is_peacock"_qs;
    }
    void channelKinds()
    {
        QFETCH(QByteArray, json);
        QFETCH(QString, failRecord);
        QFETCH(QString, failKey);
        VERIFY_DECODE_OUTCOME(LiveTvModel, json, failRecord, failKey);
    }

    void channelLinksDefaultToEmpty_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<int>("links");
        // Absent, null and empty all decode to an empty list, never to an unset one.
        QTest::newRow("absent") << QByteArray(R"({"id":1,"title":"News 24"})") << 0;
        QTest::newRow("null") << QByteArray(R"({"id":1,"streaming_links":null})") << 0;
        QTest::newRow("empty") << QByteArray(R"({"id":1,"streaming_links":[]})") << 0;
        QTest::newRow("two") << QByteArray(R"({"id":1,"streaming_links":[{"id":5},{"id":6}]})") << 2;
    }
    void channelLinksDefaultToEmpty()
    {
        QFETCH(QByteArray, json);
        QFETCH(int, links);
        const auto channel = decodeBody<LiveTvModel>(json);
        // A default-constructed LiveTvModel has streamingLinks unset, as channelBuiltByHand shows,
        // so this empty list comes from decoding and makes the dereference below defined.
        QVERIFY(channel.streamingLinks.has_value());
        QCOMPARE(channel.streamingLinks->size(), links);
    }

    void match()
    {
        // viewable and url are taken as the text given, and banner_text appears both on the
        // channel and on the link, each landing in its own field.
        const auto m = decodeBody<LiveTvModel>(R"json({"id":41,"live_group_id":2,"title":"Final","logo":"l.png",
            "league_title":"Cup","home_logo":"h.png","away_logo":"a.png","home_title":"Rovers","away_title":"United",
            "match_date":"2024-05-25 19:45:00","type":"sport","is_show_premium_btn":1,"is_show_player_logo":0,
            "streaming_links":[{"id":1,"server_id":3,"server_name":"S1","url":"ZW5j","viewable":"1","resolution":"720p",
                "referer":"https:\/\/ref.example\/","user-agent":"Mozilla/5.0 (X11)","type":"drm","drm_id":"d1",
                "drm_key":"k1","drm_keys_list":{"kid":"key"},"banner_text":"Live now","is_peacock":0,"is_mx_player":1}],
            "description":"d","banner_text":"b","freeable_text":"Free today","is_show_default_link":1})json");
        QCOMPARE(*m.id, 41);
        QCOMPARE(*m.leagueTitle, u"Cup"_qs);
        QCOMPARE(*m.homeLogo, u"h.png"_qs);
        QCOMPARE(*m.awayLogo, u"a.png"_qs);
        QCOMPARE(*m.homeTitle, u"Rovers"_qs);
        QCOMPARE(*m.awayTitle, u"United"_qs);
        QCOMPARE(*m.matchDate, u"2024-05-25 19:45:00"_qs);
        QCOMPARE(*m.type, u"sport"_qs);
        // These 0/1 flags are integers, not booleans.
        QCOMPARE(*m.isShowPremiumBtn, 1);
        QCOMPARE(*m.isShowPlayerLogo, 0);
        QCOMPARE(*m.isShowDefaultLink, 1);
        QCOMPARE(*m.description, u"d"_qs);
        QCOMPARE(*m.bannerText, u"b"_qs);
        QCOMPARE(*m.freeableText, u"Free today"_qs);
        const LiveStreamingLinks &l = m.streamingLinks->at(0);
        QCOMPARE(*l.serverId, 3);
        QCOMPARE(*l.referer, u"https://ref.example/"_qs);
        QCOMPARE(*l.userAgent, u"Mozilla/5.0 (X11)"_qs);
        QCOMPARE(*l.type, u"drm"_qs);
        QCOMPARE(*l.drmId, u"d1"_qs);
        QCOMPARE(*l.drmKey, u"k1"_qs);
        QCOMPARE(l.drmKeysList->size(), 1);
        // The map holds its values as QVariant, here carrying the text "key".
        QCOMPARE(l.drmKeysList->value(u"kid"_qs), QVariant(u"key"_qs));
        QCOMPARE(*l.bannerText, u"Live now"_qs);
        QCOMPARE(*l.isPeacock, 0);
        QCOMPARE(*l.isMxPlayer, 1);
    }

    void drmKeysKeepOrderAndFirstOfDuplicates()
    {
        // Keys keep document order rather than sorted order, and a repeated key keeps its first
        // value: "f00d" maps to k1 and the later k3 is dropped.
        const auto link = decodeBody<LiveStreamingLinks>(
            R"({"type":"drm","drm_keys_list":{"f00d":"k1","0abc":"k2","f00d":"k3","12":"k4"}})");
        QCOMPARE(link.drmKeysList->keys(), (QStringList{u"f00d"_qs, u"0abc"_qs, u"12"_qs}));
        QCOMPARE(link.drmKeysList->value(u"f00d"_qs), QVariant(u"k1"_qs));
        // Unlike streaming_links on a channel, a null drm_keys_list stays unset instead of
        // becoming an empty map.
        QVERIFY(!decodeBody<LiveStreamingLinks>(R"({"drm_keys_list":null})").drmKeysList);
    }

    void linkList()
    {
        // Elements come back in document order, not sorted by id.
        const JsonDocument document(R"([{"id":2},{"id":1}])", "links");
        const auto links = LiveStreamingLinks::listFromJson(document.root());
        QCOMPARE(*links.at(0).id, 2);
        QCOMPARE(*links.at(1).id, 1);
        const JsonDocument null("null", "links");
        // A null top level is not read as an empty list; both list decoders throw.
        QVERIFY_THROWS_EXCEPTION(DecodeError, LiveStreamingLinks::listFromJson(null.root()));
        QVERIFY_THROWS_EXCEPTION(DecodeError, LiveTvModel::listFromJson(null.root()));
    }

    void channelBuiltByHand()
    {
        // Every optional member starts unset when nothing is decoded.
        const LiveTvModel seeMore{};
        QVERIFY(!seeMore.id && !seeMore.title && !seeMore.type && !seeMore.streamingLinks && !seeMore.freeableText);
        // C++20 designated initializers must follow declaration order, so this line relies on id
        // being declared before type in LiveTvModel.
        const LiveTvModel fromLink{.id = 9, .type = u"live"_qs};
        QCOMPARE(*fromLink.id, 9);
        QCOMPARE(*fromLink.type, u"live"_qs);
        QVERIFY(!fromLink.title && !fromLink.streamingLinks);
    }

    void liveDetail_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QString>("failRecord");
        QTest::addColumn<QString>("failKey");
        QTest::addColumn<bool>("hasData");
        QTest::addColumn<int>("next"); // -1: null
        QTest::addColumn<int>("premiumExpired"); // -1: null
        const QString ok;
        const QString answer = u"LiveDetailResponse"_qs;
        // next false compares as 0 and the missing premium_expired as -1.
        QTest::newRow("without data") << QByteArray(R"({"success":true,"next":false})") << ok << ok << false << 0 << -1;
        QTest::newRow("with data") << QByteArray(R"({"success":true,"message":"ok","data":{"id":3},"next":true,"premium_expired":false})")
                                   << ok << ok << true << 1 << 0;
        // The top-level streaming_links array is not merged into data: the channel keeps only its
        // own single link.
        QTest::newRow("top-level links ignored") << QByteArray(R"({"data":{"id":3,"streaming_links":[{"id":1}]},
            "streaming_links":[{"id":7},{"id":8}]})") << ok << ok << true << -1 << -1;
        // The top-level key is not even type-checked, so a text value there does not fail the
        // response.
        QTest::newRow("top-level links never read") << QByteArray(R"({"data":{"id":3},"streaming_links":"broken"})")
                                                    << ok << ok << true << -1 << -1;
        QTest::newRow("success text") << QByteArray(R"({"success":"yes"})") << answer << u"success"_qs << false << -1 << -1;
        QTest::newRow("message number") << QByteArray(R"({"message":0})") << answer << u"message"_qs << false << -1 << -1;
        QTest::newRow("data array") << QByteArray(R"({"data":[{"id":3}]})") << answer << u"data"_qs << false << -1 << -1;
        QTest::newRow("next number") << QByteArray(R"({"next":0})") << answer << u"next"_qs << false << -1 << -1;
        // An error inside data is named at the nested LiveTvModel record, not at
        // LiveDetailResponse.
        QTest::newRow("bad channel") << QByteArray(R"({"data":{"live_group_id":"1"}})") << u"LiveTvModel"_qs << u"live_group_id"_qs
                                     << false << -1 << -1;
    }
    void liveDetail()
    {
        QFETCH(QByteArray, json);
        QFETCH(QString, failRecord);
        QFETCH(QString, failKey);
        QFETCH(bool, hasData);
        QFETCH(int, next);
        QFETCH(int, premiumExpired);
        VERIFY_DECODE_OUTCOME(LiveDetailResponse, json, failRecord, failKey);
        if (!failRecord.isEmpty())
            return;
        const LiveDetailResponse answer = LiveDetailResponse::fromJson(json);
        QCOMPARE(answer.data.has_value(), hasData);
        QCOMPARE(answer.next ? int(*answer.next) : -1, next);
        QCOMPARE(answer.premiumExpired ? int(*answer.premiumExpired) : -1, premiumExpired);
        // The expected link count comes from the raw body: only the "top-level links ignored" row
        // contains the literal "streaming_links":[{"id":1}], giving 1; every other row with data
        // has no links and expects the empty list that decoding supplies.
        if (hasData)
            QCOMPARE(answer.data->streamingLinks->size(), json.contains("\"streaming_links\":[{\"id\":1}]") ? 1 : 0);
    }
};

// The moc include that follows is needed because this Q_OBJECT class is declared in a .cpp file,
// whose moc output is not compiled on its own.
TAVLION_TEST_MAIN(TestIndexAndLiveRecords)
#include "tst_index_and_live_records.moc"
