#include "test_main.h"

#include "account_fixture.h"

#include "app/forced_logout_presenter.h"
#include "network/api_service.h"
#include "platform/data_protection.h"
#include "provider/bookmark_provider.h"
#include "provider/mov_details_provider.h"
#include "provider/movie_provider.h"
#include "screenshot.h"

#include <QApplication>
#include <QPointer>
#include <QJsonArray>
#include <QTemporaryDir>
#include <QtTest>

#include <algorithm>

namespace {

// Who a request is for, by the token it carries.
QString memberOf(const RecordedRequest &r)
{
    const QByteArray auth = r.header("Authorization");
    if (auth.endsWith("tok-ann"))
        return QStringLiteral("Ann");
    if (auth.endsWith("tok-ben"))
        return QStringLiteral("Ben");
    return QString();
}

QByteArray compact(const QJsonObject &o)
{
    return QJsonDocument(o).toJson(QJsonDocument::Compact);
}

QJsonObject title(qint64 id, const QString &name)
{
    return QJsonObject{{"id", id}, {"title", name}, {"type", "movie"}};
}

// Every title and row name a member's answers carry starts with the member's name.
QByteArray homeAnswer(const QString &member)
{
    const QJsonObject row{{"title", member + QStringLiteral("'s picks")}, {"type", "movie"}, {"keyword", "picks"},
                          {"data", QJsonArray{title(1, member + QStringLiteral(" home title"))}}};
    return compact(QJsonObject{{"data", QJsonArray{row}}});
}

QByteArray bookmarksAnswer(const QString &member)
{
    return compact(QJsonObject{{"data", QJsonArray{QJsonArray{title(7, member + QStringLiteral(" bookmark"))}}},
                               {"next", false}});
}

QByteArray detailAnswer(const QString &member)
{
    QJsonObject data = title(101, member + QStringLiteral(" detail"));
    data.insert("is_bookmark", 0);
    return compact(QJsonObject{{"success", true}, {"data", data}});
}

} // namespace

// Sign-out and the forced logout as two members on one computer live them: whatever the
// first one was shown or had asked for must not reach the second, even when the first one's
// answers arrive late.
class TestMemberReset : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    FakeApiServer m_server;
    // Members whose answers to the loads are kept back until the test lets them go.
    QSet<QString> m_holding;
    bool m_annExpired = false;

    MovieProvider &movies(AccountFixture &f) { return f.stores->get<MovieProvider>(); }
    BookMarkProvider &bookmarks(AccountFixture &f) { return f.stores->get<BookMarkProvider>(); }
    MovDetailsProvider &details(AccountFixture &f) { return f.stores->get<MovDetailsProvider>(); }

    // Every name the stores hold in what the pages read.
    QStringList namesHeld(AccountFixture &f)
    {
        QStringList names;
        for (const HomeMovieDataResponse &row : movies(f).homeRows()) {
            names << row.title.value_or(QString());
            for (const MovieInfo &item : row.data.value_or(QList<MovieInfo>()))
                names << item.title.value_or(QString());
        }
        for (const auto &row : bookmarks(f).bookmarkRows()->rows()) {
            for (const MovieInfo &item : row)
                names << item.title.value_or(QString());
        }
        if (const auto &detail = details(f).movieDetail(); detail && detail->data)
            names << detail->data->title.value_or(QString());
        return names;
    }

    static bool anyOf(const QStringList &names, const QString &member)
    {
        for (const QString &name : names) {
            if (name.startsWith(member))
                return true;
        }
        return false;
    }

    void serve()
    {
        const auto answer = [this](QByteArray (*body)(const QString &)) {
            return [this, body](const RecordedRequest &r) {
                const QString member = memberOf(r);
                ScriptedAnswer a = ScriptedAnswer::json(body(member));
                a.hold = m_holding.contains(member);
                return a;
            };
        };
        m_server.on("GET", QStringLiteral("/api/home-3"), answer(&homeAnswer));
        m_server.on("GET", QStringLiteral("/api/v2/bookmark"), answer(&bookmarksAnswer));
        m_server.on("GET", QStringLiteral("/api/movies/101"), answer(&detailAnswer));
        m_server.on("POST", QStringLiteral("/api/login"), [](const RecordedRequest &r) {
            const QString email = jsonBody(r).value("email").toString();
            const QByteArray token = email.startsWith(QLatin1String("ann")) ? "tok-ann" : "tok-ben";
            return ScriptedAnswer::json("{\"data\":{\"access_token\":\"" + token + "\"}}");
        });
        m_server.on("POST", QStringLiteral("/api/logout"), jsonAnswer(R"({"message":"Logged out."})"));
        // Ann's session expires on the server: the forced logout's trigger.
        m_server.on("GET", QStringLiteral("/api/profile"), [this](const RecordedRequest &r) {
            const QString member = memberOf(r);
            if (member == QLatin1String("Ann") && m_annExpired)
                return jsonAnswer(R"({"message":"Unauthenticated."})", 401);
            return ScriptedAnswer::json("{\"data\":{\"id\":2,\"name\":\"" + member.toUtf8() + "\"}}");
        });
    }

    void signIn(AccountFixture &f, const QString &email)
    {
        f.app().login(email, QStringLiteral("pw-123456"), f.navigator->top());
        QTRY_COMPARE_WITH_TIMEOUT(f.stack(), QStringList{QStringLiteral("Dashboard")}, 15000);
    }

    // The three loads of a session: the home rows, the bookmarks and one movie.
    void load(AccountFixture &f)
    {
        movies(f).getHomeNewestMovies();
        bookmarks(f).getSavedList();
        details(f).updateMovieDetail(std::nullopt);
        details(f).getMovieDetail(QStringLiteral("101"));
    }

    // Requests of the stores still waiting for their outcome.
    static int inFlight(AccountFixture &f) { return int(f.nam().findChildren<ApiService *>().size()); }
    static QStringList pathsInFlight(AccountFixture &f)
    {
        QStringList paths;
        for (const ApiService *service : f.nam().findChildren<ApiService *>())
            paths << service->path;
        return paths;
    }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(m_server.listen());
        SharedPreferencesUtil::instance().init(m_dir.filePath(QStringLiteral("config/prefs.json")),
                                               DataProtection::createDefault(m_dir.filePath(QStringLiteral("data"))));
        serve();
    }

    void nextMemberSeesNothingOfThePrevious_data()
    {
        QTest::addColumn<bool>("forced");
        QTest::newRow("sign-out") << false;
        QTest::newRow("forced logout") << true;
    }
    void nextMemberSeesNothingOfThePrevious()
    {
        QFETCH(bool, forced);
        m_holding.clear();
        m_annExpired = false;
        m_server.releaseHeld(); // answers of an earlier case, for connections long gone
        m_server.clearLog();
        AccountFixture f(TestKeys::configFor(m_server));
        // Answers are held back for a while here: no request may give up on its own meanwhile.
        f.stores->network().setTransferTimeout(std::chrono::seconds(120));
        f.window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(f.window.get()));
        // The application's own forced sign-out: the dialog, and the reset its OK runs.
        if (forced)
            installForcedLogoutPresenter([&f] { f.stores->resetMemberState(); });

        // Ann signs in and her session loads its rows.
        signIn(f, QStringLiteral("ann@tavlion.example"));
        load(f);
        QTRY_VERIFY_WITH_TIMEOUT(namesHeld(f).size() == 4, 15000);
        QVERIFY(!anyOf(namesHeld(f), QStringLiteral("Ben")));

        // Her last loads are on their way when she leaves.
        m_holding.insert(QStringLiteral("Ann"));
        load(f);
        QTRY_COMPARE_WITH_TIMEOUT(m_server.heldCount(), 3, 15000);

        if (forced) {
            m_annExpired = true;
            f.app().getProfileFromDashboard(f.navigator->top());
            QTRY_COMPARE_WITH_TIMEOUT(f.stack(), (QStringList{"Dashboard", "forceLogoutDialog"}), 15000);
            f.pressOk();
        } else {
            f.app().logout(f.navigator->top());
        }
        QTRY_COMPARE_WITH_TIMEOUT(f.stack(), QStringList{QStringLiteral("LoginScreen")}, 15000);
        // Nothing of hers is left to show, at once.
        QCOMPARE(namesHeld(f), QStringList());
        QVERIFY(!f.app().profileData());
        QTRY_VERIFY(f.navigator->top()->isAncestorOf(QApplication::focusWidget()));

        // Her requests are still out (the answers wait on the server).
        QList<QPointer<ApiService>> hers;
        for (ApiService *service : f.nam().findChildren<ApiService *>())
            hers << service;
        QCOMPARE(hers.size(), 3);

        // Ben signs in and asks for the same things (the same movie too); his answers wait.
        m_holding = {QStringLiteral("Ben")};
        signIn(f, QStringLiteral("ben@tavlion.example"));
        load(f);
        // Connections per host are few: some of his go out only once hers are answered.
        QTRY_VERIFY2_WITH_TIMEOUT(m_server.heldCount() >= 5,
                                  qPrintable(QStringLiteral("held %1, in flight: %2")
                                                 .arg(m_server.heldCount())
                                                 .arg(pathsInFlight(f).join(", "))),
                                  15000);

        // Ann's late answers arrive first: they land nowhere.
        QCOMPARE(m_server.releaseHeld([](const RecordedRequest &r) { return memberOf(r) == QLatin1String("Ann"); }), 3);
        QTRY_VERIFY_WITH_TIMEOUT(std::all_of(hers.cbegin(), hers.cend(), [](const auto &s) { return s.isNull(); }),
                                 15000);
        QCOMPARE(namesHeld(f), QStringList());

        // Then his own, including those that went out once hers had freed a connection.
        m_holding.clear();
        QVERIFY(m_server.releaseHeld() >= 2);
        QTest::qWait(300);
        m_server.releaseHeld();
        QTRY_VERIFY_WITH_TIMEOUT(namesHeld(f).size() == 4, 15000);
        QVERIFY2(!anyOf(namesHeld(f), QStringLiteral("Ann")), qPrintable(namesHeld(f).join(", ")));
        QCOMPARE(details(f).movieDetail()->data->title, QStringLiteral("Ben detail"));
        QCOMPARE(movies(f).homeRows().value(0).title, std::optional<QString>(QStringLiteral("Ben's picks")));
        Screenshot::save(f.window.get(), forced ? QStringLiteral("member_reset_forced") : QStringLiteral("member_reset"));

        if (forced)
            removeForcedLogoutPresenter();
    }
};

TAVLION_TEST_MAIN(TestMemberReset)
#include "tst_member_reset.moc"
