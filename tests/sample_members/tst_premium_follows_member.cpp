/*
 * Checks that the premium_expired and success flags in movie, series and episode detail answers
 * follow the member whose token is stored. For the new-member row, accountCall drives the network
 * controller's registerUser and then login against the sample routes, and takes the access token
 * from the login answer; the other row uses a fixed token. The token is written to shared
 * preferences before any detail request. MovDetailsProvider and SeriesDetailProvider then load the
 * first non-adult movie and series, and the series store also loads the first episode of the first
 * season.
 */
#include "test_main.h"

#include "../stores/stores_fixture.h"
#include "../../tools/sample-service/catalogue_data.h"
#include "sample_routes_on_server.h"

#include "network/network_call_controller.h"
#include "provider/mov_details_provider.h"
#include "provider/series_detail_provider.h"
#include "utils/encrypt_helper.h"

using namespace storetest;

// The sample service's title answers say "premium_expired" for the member who asks: the
// sample member's premium runs, a newly registered member has none.
class TestPremiumFollowsMember : public QObject
{
    Q_OBJECT

    Fixture m_fx;
    // Created in init and released in cleanup.
    std::unique_ptr<SampleContext> m_sample;

    // Builds a query map holding only s_key, encrypted by a CryptoHelper built on the fixture's
    // config; every account call sends it.
    QueryMap keyOnly()
    {
        return {{QStringLiteral("s_key"), CryptoHelper(m_fx.stores().config()).getEncryptedSKey()}};
    }

    // Sends one account request and waits for its answer's "data".
    QJsonObject accountCall(void (NetworkCallController::*op)(const QJsonObject &, const QueryMap &, ApiFailure,
                                                             ApiSuccess),
                            const QJsonObject &body)
    {
        // data stays empty when the call fails, because the failure callback only logs the error
        // and sets done.
        QJsonObject data;
        bool done = false;
        (m_fx.stores().network().*op)(
            body, keyOnly(), [&](const ApiError &e) { qWarning() << e.toString(); done = true; },
            [&](const ApiResponse &r) {
                data = r.json().toObject().value(QStringLiteral("data")).toObject();
                done = true;
            });
        // QTRY_VERIFY_WITH_TIMEOUT returns from the enclosing function when it fails, so it runs
        // inside a lambda that returns void. As a result, a timeout records a failure but
        // accountCall still returns the empty data.
        [&] { QTRY_VERIFY_WITH_TIMEOUT(done, 15000); }();
        return data;
    }

    // Returns the id of the first title in catalogue order with the matching series flag that is
    // not adult, or 0 if there is none.
    qint64 firstId(bool series) const
    {
        for (const SampleTitle &t : SampleCatalogue::instance().titles) {
            if (t.series == series && !t.adult)
                return t.id;
        }
        return 0;
    }

private Q_SLOTS:
    void init()
    {
        m_fx.reset();
        m_sample = serveSampleRoutes(m_fx.server(), kServerKey);
    }
    void cleanup()
    {
        m_fx.server().clearRoutes();
        // Unlike init, this does not reset the fixture; the next init does that.
        m_sample.reset();
    }

    void premiumExpired_data()
    {
        QTest::addColumn<bool>("newMember");
        QTest::addColumn<bool>("expired");
        QTest::newRow("the sample member") << false << false;
        QTest::newRow("a new registration") << true << true;
    }
    void premiumExpired()
    {
        QFETCH(bool, newMember);
        QFETCH(bool, expired);
        QString token = QStringLiteral("any-token-of-the-sample-member");
        if (newMember) {
            const QString email = QStringLiteral("new.member@tavlion.example");
            // The registration answer is ignored; only the login answer's data is read.
            accountCall(&NetworkCallController::registerUser,
                        {{"name", "New Member"}, {"email", email}, {"password", "secret12"},
                         {"password_confirmation", "secret12"}});
            const QJsonObject login = accountCall(&NetworkCallController::login,
                                                  {{"email", email}, {"password", "secret12"}, {"device_os", "window"},
                                                   {"device_id", "dev-1"}, {"device_name", "Den PC"}});
            token = login.value(QStringLiteral("access_token")).toString();
            // An empty token means the login failed or its answer had no access_token.
            QVERIFY(!token.isEmpty());
        }
        SharedPreferencesUtil::instance().setValue(QStringLiteral("token"), token);

        MovDetailsProvider &movies = m_fx.stores().get<MovDetailsProvider>();
        // Clears any earlier detail, so the wait below can only be met by this load's answer.
        movies.updateMovieDetail(std::nullopt);
        movies.getMovieDetail(QString::number(firstId(false)));
        QTRY_VERIFY_WITH_TIMEOUT(movies.movieDetail().has_value(), 15000);
        // The expected values are wrapped in optionals, so a missing flag fails as well as a wrong
        // one.
        QCOMPARE(movies.movieDetail()->premiumExpired, std::optional<bool>(expired));
        // A member without premium gets the title with "success" false: it is still a title.
        QCOMPARE(movies.movieDetail()->success, std::optional<bool>(!expired));
        QVERIFY(movies.movieDetail()->data.has_value());
        QVERIFY(!movies.detailLoadFailed());

        SeriesDetailProvider &series = m_fx.stores().get<SeriesDetailProvider>();
        series.getSeriesWithId(QString::number(firstId(true)));
        QTRY_VERIFY_WITH_TIMEOUT(series.seriesDetail().has_value(), 15000);
        QCOMPARE(series.seriesDetail()->premiumExpired, std::optional<bool>(expired));
        QCOMPARE(series.seriesDetail()->success, std::optional<bool>(!expired));
        QVERIFY(!series.detailLoadFailed());
        const auto &seasons = series.seriesDetail()->data->seasons;
        // seasons and its episodes are optionals; both are checked present and non-empty before
        // first() is taken below.
        QVERIFY(seasons && !seasons->isEmpty() && seasons->first().episodes && !seasons->first().episodes->isEmpty());
        // getSeriesDetail is given an episode id here, and its premium flag is read from the
        // store's own premiumExpired() rather than from seriesDetail.
        series.getSeriesDetail(QString::number(*seasons->first().episodes->first().id));
        QTRY_VERIFY_WITH_TIMEOUT(series.premiumExpired().has_value(), 15000);
        QCOMPARE(*series.premiumExpired(), expired);
        QVERIFY(series.episodeDetail().has_value());
        QVERIFY(!series.episodeLoadFailed());
    }
};

TAVLION_TEST_MAIN(TestPremiumFollowsMember)
#include "tst_premium_follows_member.moc"
