/*
 * Checks every NetworkCallController endpoint against a fake local API server. A table holds one
 * OperationCase row per endpoint: method, path, query keys, body kind and fields, whether the call
 * takes an error callback, and a lambda that adapts the shared Args to that operation's signature.
 * everyOperation runs each row with status 200 and with 500. It fills Args so each sent value can
 * be traced to its key, waits until the shared QNetworkAccessManager has no request left, then
 * compares the one recorded request and the Recorder's counts. Further tests cover path-argument
 * encoding and refusal, multipart file names, and AppStores sharing one controller.
 */
#include "test_main.h"

#include "fake_api_server.h"
#include "network_test_support.h"
#include "test_keys.h"

#include "app/app_stores.h"
#include "network/network_call_controller.h"

#include <QImage>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QtTest>

namespace {

using NC = NetworkCallController;

// Picks which branch of everyOperation's switch checks the request body.
enum class BodyKind { None, Json, Multipart };

// What a test hands to one operation; the row's call picks what its signature takes.
struct Args
{
    // argsFor fills every field; each row's call passes only those its operation's signature
    // takes.
    QJsonObject body;
    MultipartForm form;
    QString pathArgument;
    QueryMap query;
    // Both callbacks come from the test's Recorder, which counts the outcomes.
    ApiFailure onError;
    ApiSuccess onSuccess;
};

using Call = std::function<void(NC &, const Args &)>;

// One endpoint as the service defines it, plus the lambda that calls it.
struct OperationCase
{
    const char *name;
    QByteArray method;
    QString path; // below /api; "{}" stands for the path argument
    // Expected query keys, in the order they must be sent; the comparison of lists is ordered.
    QStringList query;
    BodyKind body;
    // For Json, the set of keys; for Multipart, the part names in sending order.
    QStringList bodyFields;
    // False for success-only operations, whose rows use the ONLY macros; on a 500 these record no
    // error at all.
    bool errorCallback;
    // Adapts Args to the operation's own parameter list.
    Call call;
};

// Shared query-key lists for rows that repeat them.
const QStringList kSKey{"s_key"};
const QStringList kPage{"offset", "is_adult", "s_key"};
const QStringList kSearch{"offset", "is_adult", "keyword", "s_key"};
const QStringList kDevice{"s_key", "device_os", "device_name", "device_id"};
// Short aliases keep each table row on one line.
constexpr BodyKind None = BodyKind::None;
constexpr BodyKind Json = BodyKind::Json;
constexpr BodyKind Multipart = BodyKind::Multipart;

// Lambdas for the six common signatures: BOTH passes onError and onSuccess, ONLY passes just
// onSuccess; the _BODY forms put the JSON body first and the _ARG forms put the path argument
// first. Rows with any other signature write their lambda inline.
#define BOTH(op) [](NC &c, const Args &a) { c.op(a.query, a.onError, a.onSuccess); }
#define BOTH_BODY(op) [](NC &c, const Args &a) { c.op(a.body, a.query, a.onError, a.onSuccess); }
#define BOTH_ARG(op) [](NC &c, const Args &a) { c.op(a.pathArgument, a.query, a.onError, a.onSuccess); }
#define ONLY(op) [](NC &c, const Args &a) { c.op(a.query, a.onSuccess); }
#define ONLY_BODY(op) [](NC &c, const Args &a) { c.op(a.body, a.query, a.onSuccess); }
#define ONLY_ARG(op) [](NC &c, const Args &a) { c.op(a.pathArgument, a.query, a.onSuccess); }

// The API as the service defines it: one row per endpoint.
const QList<OperationCase> &operations()
{
    // Static, so it is built once and lives for the whole run; everyOperation_data stores pointers
    // to its elements in data rows, and those pointers must stay valid while the rows run.
    static const QList<OperationCase> cases{
        {"login", "POST", "/login", kSKey, Json, {"email", "password", "device_os", "device_name", "device_id"}, true, BOTH_BODY(login)},
        {"register", "POST", "/register", kSKey, Json, {"name", "email", "password", "password_confirmation"}, true, BOTH_BODY(registerUser)},
        {"logout", "POST", "/logout", kSKey, Json, {"device_os", "device_name", "device_id"}, true, BOTH_BODY(logout)},
        {"changePassword", "POST", "/change-password", kSKey, Json, {"old_password", "password", "password_confirmation"}, true, BOTH_BODY(changePassword)},
        {"confirmEmail", "POST", "/forget-password", kSKey, Json, {"email"}, true, BOTH_BODY(confirmEmail)},
        {"confirmOtp", "POST", "/verify-forget-password", kSKey, Json, {"email", "otp_code"}, true, BOTH_BODY(confirmOtp)},
        {"resetPassword", "POST", "/update-forget-password", kSKey, Json, {"verify_token", "password", "password_confirmation"}, true, BOTH_BODY(resetPassword)},
        {"checkVersion", "GET", "/v2/check/version/window", {}, None, {}, true, [](NC &c, const Args &a) { c.checkVersion(a.onError, a.onSuccess); }},
        {"refreshToken", "GET", "/refresh", kSKey, None, {}, true, BOTH(refreshToken)},
        {"profile", "GET", "/profile", kDevice, None, {}, true, BOTH(profile)},
        {"deleteDevice", "DELETE", "/device-infos/{}", kSKey, None, {}, true, BOTH_ARG(deleteDevice)},
        {"getSubscriptionPopupInfo", "GET", "/subscription-popup/info", kSKey, None, {}, false, ONLY(getSubscriptionPopupInfo)},
        {"getSubscriptionInfo", "GET", "/subscription/info", kSKey, None, {}, true, BOTH(getSubscriptionInfo)},
        {"banner", "GET", "/banner-2", kSKey, None, {}, true, BOTH(banner)},
        {"getAdultStatus", "GET", "/adult-mode-status", {"s_key", "device_os"}, None, {}, true, BOTH(getAdultStatus)},
        {"getPaymentProcess", "GET", "/subscription/payment-process", {"s_key", "device_os"}, None, {}, false, ONLY(getPaymentProcess)},
        {"getPaymentInfo", "GET", "/subscription/payment-info", kSKey, None, {}, true, BOTH(getPaymentInfo)},
        {"getPaymentPackages", "GET", "/payment-form-info", kSKey, None, {}, true, BOTH(getPaymentPackages)},
        {"getSubmitStatus", "GET", "/payment-submit-status", kSKey, None, {}, true, BOTH(getSubmitStatus)},
        {"getPaymentHistory", "GET", "/payments", kSKey, None, {}, true, BOTH(getPaymentHistory)},
        {"submitPaymentForm", "POST", "/payments", kSKey, Multipart, {"member_id", "package_id", "transaction_id", "platform_id", "screenshot"}, true,
         [](NC &c, const Args &a) { c.submitPaymentForm(a.form, a.query, a.onError, a.onSuccess); }},
        {"getContactInfo", "GET", "/contact-info", kSKey, None, {}, true, BOTH(getContactInfo)},
        {"getHomeNewestMovies", "GET", "/home-3", {"is_adult", "s_key", "device_os", "device_name", "device_id"}, None, {}, false, ONLY(getHomeNewestMovies)},
        {"getAllMovies", "GET", "/v2/movies", {"offset", "is_adult", "s_key", "device_os"}, None, {}, false, ONLY(getAllMovies)},
        {"searchMovies", "GET", "/v2/movies", kSearch, None, {}, false, ONLY(searchMovies)},
        {"getAllSeries", "GET", "/v2/tv-shows", {"offset", "is_adult", "s_key", "device_os"}, None, {}, false, ONLY(getAllSeries)},
        {"searchSeries", "GET", "/search/tv-shows", kSearch, None, {}, false, ONLY(searchSeries)},
        {"searchByKeyword", "GET", "/v2/search-desktop/", kSearch, None, {}, false, ONLY(searchByKeyword)},
        {"getMovieCategories", "GET", "/movie-categories", kSKey, None, {}, false, ONLY(getMovieCategories)},
        {"getSeriesCategories", "GET", "/tv-show-categories", kSKey, None, {}, false, ONLY(getSeriesCategories)},
        {"getMoviesCollections", "GET", "/collections/movies", {"is_adult", "s_key"}, None, {}, false, ONLY(getMoviesCollections)},
        {"getSeriesCollections", "GET", "/collections/tv-shows", {"is_adult", "s_key"}, None, {}, false, ONLY(getSeriesCollections)},
        {"getAllTag", "GET", "/tags/", {"is_adult", "s_key"}, None, {}, false, ONLY(getAllTag)},
        {"getMoviesByTag", "GET", "/v2/tags/movies/{}", kPage, None, {}, false, ONLY_ARG(getMoviesByTag)},
        {"getSeriesByTag", "GET", "/v2/tags/tv-shows/{}", kPage, None, {}, false, ONLY_ARG(getSeriesByTag)},
        {"getMoviesByCategoryId", "GET", "/v2/movies-by-category/{}", kPage, None, {}, false, ONLY_ARG(getMoviesByCategoryId)},
        {"getSeriesByCategoryId", "GET", "/v2/tv-shows-by-category/{}", kPage, None, {}, false, ONLY_ARG(getSeriesByCategoryId)},
        {"getMoviesByCollections", "GET", "/v2/collections/movies/{}", kPage, None, {}, false, ONLY_ARG(getMoviesByCollections)},
        {"getSeriesByCollections", "GET", "/v2/collections/tv-shows/{}", kPage, None, {}, false, ONLY_ARG(getSeriesByCollections)},
        {"getMoviesByCasts", "GET", "/v2/casts/movies/{}", kPage, None, {}, false, ONLY_ARG(getMoviesByCasts)},
        {"getSeriesByCasts", "GET", "/v2/casts/tv-shows/{}", kPage, None, {}, false, ONLY_ARG(getSeriesByCasts)},
        {"setWatchMovie", "POST", "/watch/movies", kSKey, Json, {"stream_id"}, false, ONLY_BODY(setWatchMovie)},
        {"setWatchSeries", "POST", "/watch/tv-shows", kSKey, Json, {"stream_id"}, false, ONLY_BODY(setWatchSeries)},
        {"getMovieDetail", "GET", "/movies/{}", kDevice, None, {}, true, BOTH_ARG(getMovieDetail)},
        {"getYouMayAlsoLikeMovie", "GET", "/you-may-also-like/movies/{}", {"is_adult", "s_key", "device_os"}, None, {}, false, ONLY_ARG(getYouMayAlsoLikeMovie)},
        {"getSeriesSelection", "GET", "/tv-shows/{}", kDevice, None, {}, true, BOTH_ARG(getSeriesSelection)},
        {"getYouMayAlsoLikeSeries", "GET", "/you-may-also-like/tv-shows/{}", {"is_adult", "s_key", "device_os"}, None, {}, false, ONLY_ARG(getYouMayAlsoLikeSeries)},
        {"getEpisodeDetail", "GET", "/tv-shows/episodes/{}", kDevice, None, {}, true, BOTH_ARG(getEpisodeDetail)},
        {"addBookMark", "POST", "/bookmark", kSKey, Json, {"member_id", "post_id", "post_type"}, false, ONLY_BODY(addBookMark)},
        {"deleteBookMark", "DELETE", "/bookmark/{}", kSKey, Json, {"member_id", "post_id", "post_type"}, false,
         [](NC &c, const Args &a) { c.deleteBookMark(a.body, a.pathArgument, a.query, a.onSuccess); }},
        {"getAllBookmarks", "GET", "/v2/bookmark", {"offset", "s_key"}, None, {}, false, ONLY(getAllBookmarks)},
        {"getRecentList", "GET", "/v2/recent-lists", {"offset", "s_key"}, None, {}, false, ONLY(getRecentList)},
        {"deleteRecentId", "DELETE", "/recent-lists/{}", kSKey, None, {}, false, ONLY_ARG(deleteRecentId)},
        {"deleteRecentAll", "DELETE", "/delete-all-recent-lists", kSKey, None, {}, false, ONLY(deleteRecentAll)},
        {"getLiveDashboards", "GET", "/live/dashboard", {"s_key", "link_type", "device_os", "device_name", "device_id"}, None, {}, false, ONLY(getLiveDashboards)},
        {"getLiveChannelsGroup", "GET", "/v2/live/group", {"s_key", "link_type", "device_os"}, None, {}, false, ONLY(getLiveChannelsGroup)},
        {"getLiveByName", "GET", "/v2/live/all", {"offset", "type", "group", "s_key", "link_type", "device_os"}, None, {}, false, ONLY(getLiveByName)},
        {"getLiveChannels", "GET", "/live/{}", {"type", "s_key", "link_type", "device_os", "device_name", "device_id"}, None, {}, false, ONLY_ARG(getLiveChannels)},
        {"getLiveByGropAsList", "GET", "/live/group/list-two", {"s_key", "link_type", "device_os", "device_name", "device_id"}, None, {}, false, ONLY(getLiveByGropAsList)},
    };
    return cases;
}

} // namespace

// Lets a QTest data column carry a pointer to a table row.
Q_DECLARE_METATYPE(const OperationCase *)

// Every endpoint operation against the fake API: what goes out, and which callback the
// outcome reaches.
class TestEndpointCatalogue : public QObject
{
    Q_OBJECT

    TempPreferences m_prefs;
    FakeApiServer m_server;
    QNetworkAccessManager m_nam;
    AppConfig m_config;
    // Read by the server's answer at request time, so a test changes the reply by setting it,
    // without registering the handlers again.
    int m_status = 200;
    // Holds receipt.png, which every argsFor call attaches.
    QTemporaryDir m_dir;
    // Exact bytes of receipt.png, compared with the uploaded part.
    QByteArray m_png;

    // Every controller is built on the same m_nam, so allRequestsDone(m_nam) covers every request
    // the tests send.
    NC controller() { return NC(m_config, &m_nam); }
    void waitUntilDone() { QTRY_VERIFY_WITH_TIMEOUT(allRequestsDone(m_nam), 15000); }

    // Each query key gets "v-" plus the key and each body field gets "b-" plus the field; for
    // example "offset" is sent as "v-offset". The form always has the five parts in the order the
    // submitPaymentForm row lists, so parts 2, 3 and 4 can be checked by index.
    Args argsFor(const OperationCase &op, const Recorder &record)
    {
        Args a;
        for (const QString &key : op.query)
            a.query.append({key, QStringLiteral("v-") + key});
        for (const QString &field : op.bodyFields)
            a.body.insert(field, QStringLiteral("b-") + field);
        a.form.addField(QStringLiteral("member_id"), QStringLiteral("101"))
            .addField(QStringLiteral("package_id"), QStringLiteral("3"))
            .addField(QStringLiteral("transaction_id"), QStringLiteral("TX 55/6"))
            .addField(QStringLiteral("platform_id"), qint64(2));
        // Dereferenced without a check; this relies on initTestCase having written receipt.png.
        a.form.addFile(*MultipartForm::fileFromPath(QStringLiteral("screenshot"), m_dir.filePath(QStringLiteral("receipt.png"))));
        // Sent in place of "{}", so "/device-infos/{}" becomes "/device-infos/42".
        a.pathArgument = QStringLiteral("42");
        a.onError = record.failure();
        a.onSuccess = record.success();
        return a;
    }

private Q_SLOTS:
    void initTestCase()
    {
        // Must listen before configFor, which builds the configuration from this server.
        QVERIFY(m_server.listen());
        m_config = TestKeys::configFor(m_server);
        // On 200, answers with an empty data list; otherwise with the message "Server Error",
        // which everyOperation expects to see in the reported error.
        const auto answer = [this](const RecordedRequest &) {
            return ScriptedAnswer::json(m_status == 200 ? R"({"data":[]})" : R"({"message":"Server Error"})", m_status);
        };
        // One prefix handler per method answers every path below /api/.
        for (const QByteArray method : {"GET", "POST", "DELETE"})
            m_server.onPrefix(method, QStringLiteral("/api/"), answer);

        // An 8×8 image is written as PNG and then read back, so m_png holds exactly the bytes on
        // disk that the upload must carry.
        QImage image(8, 8, QImage::Format_RGB32);
        image.fill(Qt::yellow);
        QFile file(m_dir.filePath(QStringLiteral("receipt.png")));
        QVERIFY(file.open(QIODevice::WriteOnly));
        QVERIFY(image.save(&file, "PNG"));
        file.close();
        QVERIFY(file.open(QIODevice::ReadOnly));
        m_png = file.readAll();
    }
    void init()
    {
        // Each test starts with success replies and an empty log, so requests().size() counts only
        // its own requests.
        m_status = 200;
        m_server.clearLog();
    }
    // Waits so that no request from one test reaches the next test's log.
    void cleanup() { waitUntilDone(); }

    void everyOperation_data()
    {
        QTest::addColumn<const OperationCase *>("op");
        QTest::addColumn<int>("status");
        // Keeps the table in step with the controller; the literal 59 also stops both from
        // changing together unnoticed.
        QCOMPARE(operations().size(), NC::kEndpointCount);
        QCOMPARE(NC::kEndpointCount, 59);
        for (const OperationCase &op : operations()) {
            // Two rows per operation, 118 in all, named after the operation and the status.
            QTest::addRow("%s 200", op.name) << &op << 200;
            QTest::addRow("%s 500", op.name) << &op << 500;
        }
    }
    void everyOperation()
    {
        QFETCH(const OperationCase *, op);
        QFETCH(int, status);
        m_status = status;
        const Recorder record;
        NC c = controller();
        op->call(c, argsFor(*op, record));
        QCOMPARE(record->calls(), 0); // the outcome always comes later
        // Waits until the request and its callback have finished.
        waitUntilDone();

        QCOMPARE(m_server.requests().size(), 1);
        const RecordedRequest r = m_server.requests().first();
        QCOMPARE(r.method, op->method);
        // Replaces "{}" with "42" and prefixes "/api"; for example "/movies/{}" must arrive as
        // "/api/movies/42".
        QCOMPARE(QString::fromLatin1(r.rawPath), QStringLiteral("/api") + QString(op->path).replace(QLatin1String("{}"), QLatin1String("42")));
        QCOMPARE(r.queryKeys(), op->query);
        // Each value must be "v-" plus its key, so the controller sends the given values unchanged
        // and under the right keys.
        for (const auto &[key, value] : r.query)
            QCOMPARE(value, QStringLiteral("v-") + key);

        switch (op->body) {
        case BodyKind::None:
            QVERIFY(r.body.isEmpty());
            break;
        case BodyKind::Json: {
            QCOMPARE(r.header("Content-Type"), QByteArray("application/json"));
            const QJsonObject body = QJsonDocument::fromJson(r.body).object();
            QStringList keys = body.keys();
            QStringList expected = op->bodyFields;
            expected.sort();
            // Order is ignored for JSON, since the keys are sorted on both sides before the
            // comparison.
            QCOMPARE(keys, expected); // QJsonObject keeps its keys sorted
            for (const QString &field : op->bodyFields)
                QCOMPARE(body.value(field).toString(), QStringLiteral("b-") + field);
            break;
        }
        case BodyKind::Multipart: {
            QVERIFY(r.header("Content-Type").startsWith("multipart/form-data; boundary="));
            QStringList names;
            for (const auto &part : r.parts)
                names << QString::fromLatin1(part.name);
            // Parts must arrive in the order the form added them.
            QCOMPARE(names, op->bodyFields);
            // The blank and the slash in the transaction id reach the server unchanged in the part
            // data.
            QCOMPARE(r.parts.at(2).data, QByteArray("TX 55/6"));
            // The qint64 field is sent as its decimal text.
            QCOMPARE(r.parts.at(3).data, QByteArray("2"));
            QCOMPARE(r.parts.at(4).fileName, QByteArray("receipt.png"));
            QCOMPARE(r.parts.at(4).contentType, QByteArray("image/png"));
            QCOMPARE(r.parts.at(4).data, m_png);
            break;
        }
        }

        if (status == 200) {
            QCOMPARE(record->successes, 1);
            QCOMPARE(record->errors, 0);
        } else {
            // Success-only operations drop failures without a trace.
            QCOMPARE(record->successes, 0);
            // Only operations that take an error callback report the failure.
            QCOMPARE(record->errors, op->errorCallback ? 1 : 0);
            if (op->errorCallback)
                QCOMPARE(record->error().message(), QStringLiteral("Server Error"));
        }
    }

    void checkVersionSendsNoQueryString()
    {
        NC c = controller();
        // Both callbacks may be null; the request is still sent.
        c.checkVersion(nullptr, nullptr);
        waitUntilDone();
        QCOMPARE(m_server.requests().size(), 1);
        QCOMPARE(m_server.requests().first().rawPath, QByteArray("/api/v2/check/version/window"));
        // Neither a '?' nor any parameter may follow the path.
        QVERIFY(m_server.requests().first().rawQuery.isEmpty());
        QVERIFY(m_server.requests().first().query.isEmpty());
    }

    void textArgumentIsOneSegment_data()
    {
        QTest::addColumn<QString>("tag");
        QTest::addColumn<QByteArray>("rawPath");
        // Slash, '?', '=' and '#' are percent-encoded, so the tag stays one path segment and adds
        // no query or fragment; r.path holds the decoded form, which must equal the tag.
        QTest::newRow("path and query characters") << QStringLiteral("a/../b?x=1#y")
                                                   << QByteArray("/api/v2/tags/movies/a%2F..%2Fb%3Fx%3D1%23y");
        QTest::newRow("blank and ampersand") << QStringLiteral("Sci Fi & Fantasy")
                                             << QByteArray("/api/v2/tags/movies/Sci%20Fi%20%26%20Fantasy");
        // The percent sign is encoded as %25, so "100%25" arrives as the literal text and is not
        // read as an escape.
        QTest::newRow("percent") << QStringLiteral("100%25") << QByteArray("/api/v2/tags/movies/100%2525");
        // Each UTF-8 byte of a non-ASCII tag is percent-encoded.
        QTest::newRow("Burmese") << QStringLiteral("ဟာသ") << QByteArray("/api/v2/tags/movies/%E1%80%9F%E1%80%AC%E1%80%9E");
        // "..." is not a dot segment, so it is sent as it is, unlike "." and "..", which the rows
        // below refuse.
        QTest::newRow("dots inside a name") << QStringLiteral("...") << QByteArray("/api/v2/tags/movies/...");
    }
    void textArgumentIsOneSegment()
    {
        QFETCH(QString, tag);
        QFETCH(QByteArray, rawPath);
        const Recorder record;
        NC c = controller();
        c.getMoviesByTag(tag, {{QStringLiteral("offset"), QStringLiteral("0")}}, record.success());
        waitUntilDone();
        QCOMPARE(record->successes, 1);
        QCOMPARE(m_server.requests().size(), 1);
        const RecordedRequest r = m_server.requests().first();
        QCOMPARE(r.rawPath, rawPath);
        QCOMPARE(r.path, QStringLiteral("/api/v2/tags/movies/") + tag);
        QCOMPARE(r.queryKeys(), QStringList{QStringLiteral("offset")});
    }

    void refusedArgumentSendsNothing_data()
    {
        QTest::addColumn<QString>("operation");
        QTest::addColumn<QString>("argument");
        // Ids that are not plain ASCII digits are refused: empty, letters, sign, decimal point,
        // leading blank, path text and full-width digits.
        for (const char *id : {"", "12a", "-1", "1.5", " 7", "7/..", "４２"})
            QTest::addRow("deleteDevice '%s'", id) << QStringLiteral("deleteDevice") << QString::fromUtf8(id);
        QTest::newRow("getMovieDetail 'null'") << QStringLiteral("getMovieDetail") << QStringLiteral("null");
        QTest::newRow("getLiveChannels '3?x=1'") << QStringLiteral("getLiveChannels") << QStringLiteral("3?x=1");
        for (const char *text : {"", ".", ".."})
            QTest::addRow("getMoviesByTag '%s'", text) << QStringLiteral("getMoviesByTag") << QString::fromLatin1(text);
        QTest::newRow("getSeriesByCasts '..'") << QStringLiteral("getSeriesByCasts") << QStringLiteral("..");
    }
    void refusedArgumentSendsNothing()
    {
        QFETCH(QString, operation);
        QFETCH(QString, argument);
        const Recorder record;
        NC c = controller();
        // Each refusal must log a warning matching this pattern; QTest also fails the test if no
        // such message arrives.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("Refused the path argument")));
        if (operation == QLatin1String("deleteDevice"))
            c.deleteDevice(argument, {}, record.failure(), record.success());
        else if (operation == QLatin1String("getMovieDetail"))
            c.getMovieDetail(argument, {}, record.failure(), record.success());
        else if (operation == QLatin1String("getLiveChannels"))
            c.getLiveChannels(argument, {}, record.success());
        else if (operation == QLatin1String("getMoviesByTag"))
            c.getMoviesByTag(argument, {}, record.success());
        else
            c.getSeriesByCasts(argument, {}, record.success());
        QVERIFY(allRequestsDone(m_nam)); // no request object was even made

        // Only these two operations take an error callback; the success-only ones drop the refusal
        // silently.
        if (operation == QLatin1String("deleteDevice") || operation == QLatin1String("getMovieDetail")) {
            QCOMPARE(record->calls(), 0); // reported later, like any failure
            // QTRY keeps the event loop turning until the deferred error arrives.
            QTRY_COMPARE(record->errors, 1);
            QCOMPARE(record->error().kind, ApiError::Kind::InvalidRequest);
        }
        // A request made afterwards is the first the server sees.
        c.getAllMovies({}, nullptr);
        waitUntilDone();
        QCOMPARE(m_server.requests().size(), 1);
        QCOMPARE(m_server.requests().first().path, QStringLiteral("/api/v2/movies"));
        // The refused success-only call must never report success either.
        QCOMPARE(record->successes, 0);
    }

    void idArgumentIsSentAsGiven()
    {
        NC c = controller();
        // An id with leading zeros is sent as "0012", not normalised.
        c.deleteBookMark({{QStringLiteral("post_id"), QStringLiteral("9")}}, QStringLiteral("0012"), {}, nullptr);
        waitUntilDone();
        QCOMPARE(m_server.requests().first().rawPath, QByteArray("/api/bookmark/0012"));
        QCOMPARE(m_server.requests().first().method, QByteArray("DELETE"));
    }

    void unreadableUploadFileIsKnownBeforeSending()
    {
        // fileFromPath returns an empty result for a missing file and for a directory, before
        // anything is sent.
        QVERIFY(!MultipartForm::fileFromPath(QStringLiteral("screenshot"), m_dir.filePath(QStringLiteral("missing.png"))));
        QVERIFY(!MultipartForm::fileFromPath(QStringLiteral("screenshot"), m_dir.path()));
    }

    void uploadFileNameCannotBreakTheHeader()
    {
        MultipartForm form;
        // The file name holds a quote, a parameter and a line break; the server must still see one
        // part named "screenshot" with its data, and a file name without quotes.
        form.addFile({QStringLiteral("screenshot"), QStringLiteral("a\"; name=\"x\r\n.png"), "image/png", "data"});
        NC c = controller();
        c.submitPaymentForm(form, {}, nullptr, nullptr);
        waitUntilDone();
        const RecordedRequest r = m_server.requests().first();
        QCOMPARE(r.parts.size(), 1);
        QCOMPARE(r.parts.first().name, QByteArray("screenshot"));
        QCOMPARE(r.parts.first().data, QByteArray("data"));
        QVERIFY(!r.parts.first().fileName.contains('"'));
    }

    void storesShareOneControllerOnOneManager()
    {
        // AppStores builds its own controller and manager, so the same reference must come back on
        // every call.
        AppStores stores(m_config);
        QCOMPARE(&stores.network(), &stores.network());
        QCOMPARE(&stores.networkAccessManager(), &stores.networkAccessManager());
        const Recorder record;
        stores.network().getAllTag({}, record.success());
        // The request goes through the stores' manager, not m_nam, so waitUntilDone would not
        // cover it; the test waits on the success count instead.
        QTRY_COMPARE_WITH_TIMEOUT(record->successes, 1, 15000);
    }
};

TAVLION_TEST_MAIN(TestEndpointCatalogue)
#include "tst_endpoint_catalogue.moc"
