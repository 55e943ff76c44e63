// Links opened on a dashboard: which page each link opens (built with what), what it closes
// and what it clears first; links that open nothing; where links come from and when they count.

#include "deeplinks_fixture.h"
#include "test_main.h"

#include "platform/deep_link_source.h"
#include "provider/live_tv_provider.h"
#include "provider/mov_details_provider.h"
#include "provider/movie_genre_provider.h"
#include "provider/series_detail_provider.h"
#include "screens/dashboard/deep_link_dispatcher.h"
#include "screens/gener/movies_by_collections.h"
#include "screens/gener/movies_by_tags.h"
#include "screens/gener/series_by_collections.h"
#include "screens/gener/series_by_tags.h"
#include "screens/live_tv/live_tv_by_group.h"
#include "screens/live_tv/player_selection.h"
#include "screens/movie/movie_detail.h"
#include "screens/series/serie_selection.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QSignalSpy>
#include <QtTest>

using deeplinktest::Fixture;
using deeplinktest::entry;

namespace {

QString text(const std::optional<QString> &value)
{
    return value ? *value : QStringLiteral("<none>");
}

// Joins the page's arguments as key=value pairs separated by ';', in the map's own iteration
// order; the expected strings list keys alphabetically (e.g. "category=7;title=Drama"), so they
// rely on that order.
QString describe(const ArgumentMap &map)
{
    QStringList parts;
    for (auto it = map.cbegin(); it != map.cend(); ++it)
        parts << it.key() + QLatin1Char('=') + text(it.value());
    return parts.join(QLatin1Char(';'));
}

// The page's class and what it was built with, e.g. "MovieDetail movieId=5".
QString describe(QWidget *page)
{
    if (!page)
        return QStringLiteral("<none>");
    // Stays empty for a page of none of the classes below, giving just the object name and a
    // trailing blank.
    QString args;
    if (auto *p = qobject_cast<MovieDetail *>(page))
        args = QStringLiteral("movieId=") + text(p->movieId());
    else if (auto *p = qobject_cast<SerieSelection *>(page))
        args = QStringLiteral("seriesId=") + text(p->seriesId());
    else if (auto *p = qobject_cast<MoviesByTags *>(page))
        args = describe(p->argumentMap());
    else if (auto *p = qobject_cast<MoviesByCollections *>(page))
        args = describe(p->argumentMap());
    else if (auto *p = qobject_cast<SeriesByTags *>(page))
        args = describe(p->argumentMap());
    else if (auto *p = qobject_cast<SeriesByCollections *>(page))
        args = describe(p->argumentMap());
    else if (auto *p = qobject_cast<PlayerSelection *>(page))
        args = QStringLiteral("id=%1;type=%2")
                   .arg(p->liveTvModel().id ? QString::number(*p->liveTvModel().id) : QStringLiteral("<none>"),
                        text(p->liveTvModel().type));
    else if (auto *p = qobject_cast<LiveTvByGroup *>(page))
        args = QStringLiteral("groupTitle=%1;groupType=%2").arg(p->groupTitle(), p->groupType());
    // The object name comes first, so a row such as "MovieDetail movieId=5" checks both which page
    // class opened and what it was built with.
    return page->objectName() + QLatin1Char(' ') + args;
}

// The decoded form of the keyword "a%2Fb%3Fc%23d%2F..%2F..", used both by the table row and by the
// request test; slash, '?', '#' and ".." must survive as plain characters of one value.
const QString kTricky = QStringLiteral("a/b?c#d/../..");

} // namespace

// Tests the dispatcher that turns app links into pages above a dashboard, plus the source that
// feeds it start and stream links.
class TestDeepLinkDispatch : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Clears any installed DeepLinkSource before each test; the tests here that need a source hand
    // it to the dispatcher directly.
    void init() { DeepLinkSource::setInstance(nullptr); }

    // Each row gives a link, the description of the page it should open on top, and which detail
    // store must be cleared before that page is built.
    void opensThePageDirectlyAboveTheDashboard_data()
    {
        QTest::addColumn<QString>("link");
        QTest::addColumn<QString>("opened"); // "" when nothing opens
        QTest::addColumn<QString>("cleared"); // the detail store cleared first: movie, serie or ""

        // Every row of the table.
        QTest::newRow("movie details") << "tlapp://x/movies?type=details&id=5" << "MovieDetail movieId=5" << "movie";
        // "%20" in the title decodes to a blank.
        QTest::newRow("movie tag") << "tlapp://x/movies?type=movie-tag&keyword=Action&title=Best%20Action"
                                   << "MoviesByTags tag=Action;title=Best Action" << "";
        QTest::newRow("movie collection") << "tlapp://x/movies?type=movie-collection&keyword=Marvel&title=Heroes"
                                          << "MoviesByCollections tag=Marvel;title=Heroes" << "";
        // Categories open the tag page but under a "category" key instead of "tag".
        QTest::newRow("movie categories") << "tlapp://x/movies?type=movie-categories&title=Drama&category=7"
                                          << "MoviesByTags category=7;title=Drama" << "";
        QTest::newRow("movie tag without values") << "tlapp://x/movies?type=movie-tag"
                                                  << "MoviesByTags tag=<none>;title=<none>" << "";
        // A type belonging to the series branch is not accepted under movies.
        QTest::newRow("movies, other type") << "tlapp://x/movies?type=serie-tag&keyword=a" << "" << "";
        // An id without a type opens nothing.
        QTest::newRow("movies, no type") << "tlapp://x/movies?id=5" << "" << "";
        // A series page clears the series detail store, not the movie one.
        QTest::newRow("series details") << "tlapp://x/series?type=details&id=9" << "SerieSelection seriesId=9" << "serie";
        QTest::newRow("serie tag") << "tlapp://x/series?type=serie-tag&keyword=Crime&title=Crime"
                                   << "SeriesByTags tag=Crime;title=Crime" << "";
        QTest::newRow("serie collection") << "tlapp://x/series?type=serie-collection&keyword=K&title=Korean"
                                          << "SeriesByCollections tag=K;title=Korean" << "";
        QTest::newRow("serie categories") << "tlapp://x/series?type=serie-categories&category=3"
                                          << "SeriesByTags category=3;title=<none>" << "";
        QTest::newRow("series, other type") << "tlapp://x/series?type=movie-tag" << "" << "";
        QTest::newRow("series, no type") << "tlapp://x/series" << "" << "";
        // The "live" value becomes the player page's type; the id is kept as a number.
        QTest::newRow("live details") << "tlapp://x/live?type=details&id=42&live=sport"
                                      << "PlayerSelection id=42;type=sport" << "";
        // Without "live" the type is present but empty, unlike absent tag values.
        QTest::newRow("live details without live") << "tlapp://x/live?type=details&id=42"
                                                   << "PlayerSelection id=42;type=" << "";
        QTest::newRow("live group") << "tlapp://x/live?type=group&title=News&live=tv"
                                    << "LiveTvByGroup groupTitle=News;groupType=tv" << "";
        // A live link with no type falls through to the group page, built with empty title and
        // type.
        QTest::newRow("live, no type, no values") << "tlapp://x/live" << "LiveTvByGroup groupTitle=;groupType=" << "";
        // The path holds none of movies, series or live, so the query is never read.
        QTest::newRow("none of the three") << "tlapp://x/home?type=details&id=5" << "" << "";

        // How the link is read.
        QTest::newRow("&amp; between values") << "tlapp://x/movies?type=details&amp;id=5" << "MovieDetail movieId=5"
                                              << "movie";
        // Here "movies" is the host, not a path segment, so nothing opens; the trailing slash in
        // the next row changes nothing.
        QTest::newRow("host only") << "tlapp://movies?type=details&id=5" << "" << "";
        QTest::newRow("host only with a slash") << "tlapp://movies/?type=details&id=5" << "" << "";
        // With both segments in the path a movie opens either way round, so movies is tested ahead
        // of series.
        QTest::newRow("series and movies: a movie") << "tlapp://x/series/movies?type=details&id=5"
                                                    << "MovieDetail movieId=5" << "movie";
        QTest::newRow("movies and series: a movie") << "tlapp://x/movies/series?type=details&id=5"
                                                    << "MovieDetail movieId=5" << "movie";
        // The segment may sit anywhere in a longer path.
        QTest::newRow("longer path") << "tlapp://x/app/movies/latest?type=details&id=5" << "MovieDetail movieId=5"
                                     << "movie";
        // Only whole type values count; a shortened prefix is not matched.
        QTest::newRow("movie-cate is a key, not a type") << "tlapp://x/movies?type=movie-cate&category=3" << "" << "";
        QTest::newRow("serie-cate is a key, not a type") << "tlapp://x/series?type=serie-cate&category=3" << "" << "";
        // The escaped separators decode into one keyword and are not treated as path or query
        // structure.
        QTest::newRow("tag of / ? # ..") << "tlapp://x/movies?type=movie-tag&keyword=a%2Fb%3Fc%23d%2F..%2F..&title=t"
                                         << "MoviesByTags tag=" + kTricky + ";title=t" << "";
        // In query values '+' decodes to a blank, while "%2B" decodes to a literal plus.
        QTest::newRow("'+' is a blank, %2B a plus") << "tlapp://x/series?type=serie-tag&keyword=Sci+Fi&title=A%2BB"
                                                    << "SeriesByTags tag=Sci Fi;title=A+B" << "";
        // Ids are read as numbers, so "007" reaches the page as 7.
        QTest::newRow("id with leading zeros") << "tlapp://x/series?type=details&id=007" << "SerieSelection seriesId=7"
                                               << "serie";
        // The scheme is matched without regard to case.
        QTest::newRow("scheme in capitals") << "TLAPP://x/movies?type=details&id=5" << "MovieDetail movieId=5"
                                            << "movie";

        // Ids must be whole numbers.
        QTest::newRow("live id not a number") << "tlapp://x/live?type=details&id=abc" << "" << "";
        // A details link needs an id; without one, or with an empty one, nothing opens.
        QTest::newRow("live id absent") << "tlapp://x/live?type=details&live=sport" << "" << "";
        QTest::newRow("live id empty") << "tlapp://x/live?type=details&id=" << "" << "";
        // A sign makes the id no longer a whole number in this sense, so it is refused.
        QTest::newRow("live id negative") << "tlapp://x/live?type=details&id=-4" << "" << "";
        // "4.0" is refused even though its value is whole.
        QTest::newRow("live id real") << "tlapp://x/live?type=details&id=4.0" << "" << "";
        // A value too large for the id type is refused rather than wrapped or clipped.
        QTest::newRow("live id too large") << "tlapp://x/live?type=details&id=9999999999999999999" << "" << "";
        // After decoding the id holds a slash and dots, so it is not all digits.
        QTest::newRow("movie id with a path") << "tlapp://x/movies?type=details&id=5%2F..%2F6" << "" << "";
        // A decoded leading blank is not trimmed away.
        QTest::newRow("movie id with blanks") << "tlapp://x/movies?type=details&id=%205" << "" << "";
        QTest::newRow("movie id absent") << "tlapp://x/movies?type=details" << "" << "";
        // A digit outside the ASCII range is refused.
        QTest::newRow("series id in other digits") << QString::fromUtf8("tlapp://x/series?type=details&id=\u0665")
                                                   << "" << "";

        // Malformed or not ours.
        QTest::newRow("empty") << "" << "" << "";
        QTest::newRow("no link") << "movies?type=details&id=5" << "" << "";
        QTest::newRow("another scheme") << "https://x/movies?type=details&id=5" << "" << "";
        // One bad escape anywhere refuses the whole link, even in a value the page would not use.
        QTest::newRow("bad escape") << "tlapp://x/movies?type=details&id=5&title=%zz" << "" << "";
        // One character over DeepLink::kMaxValueLength is refused; the next row shows that exactly
        // the cap is accepted and passed on whole.
        QTest::newRow("value over the cap") << "tlapp://x/live?title=" + QString(DeepLink::kMaxValueLength + 1, 'a')
                                            << "" << "";
        QTest::newRow("value at the cap") << "tlapp://x/live?title=" + QString(DeepLink::kMaxValueLength, 'a')
                                          << "LiveTvByGroup groupTitle=" + QString(DeepLink::kMaxValueLength, 'a')
                                                 + ";groupType="
                                          << "";
        // The prefix plus kMaxLinkLength characters always exceeds the link cap, whatever the
        // value cap allows.
        QTest::newRow("link over the cap") << "tlapp://x/live?x=" + QString(DeepLink::kMaxLinkLength, 'a') << "" << "";
    }
    // Opens each row's link on a stack already holding a title page, a player and a dialog, then
    // checks what remains and which stores were cleared.
    void opensThePageDirectlyAboveTheDashboard()
    {
        QFETCH(QString, link);
        QFETCH(QString, opened);
        QFETCH(QString, cleared);

        QWidget *dashboard = entry(QStringLiteral("Dashboard"));
        Fixture f(dashboard);
        // Whatever was open above the dashboard: a title page, the player, a dialog.
        f.navigator->push(new MovieDetail(*f.stores, QStringLiteral("1")));
        f.navigator->push(entry(QStringLiteral("player")));
        f.navigator->showDialog(entry(QStringLiteral("dialog")));
        // Taken after every push, so a link that opens nothing must leave all four entries
        // untouched.
        const QStringList before = f.stack();

        auto &movies = f.stores->get<MovDetailsProvider>();
        auto &series = f.stores->get<SeriesDetailProvider>();
        // Both stores start with a value so that a clear shows up as has_value() turning false;
        // the spies are made afterwards so this seeding is not counted.
        movies.updateMovieDetail(MovieDetailModel{});
        series.updateSerieDetail(SeriesModel{});
        QSignalSpy moviesChanged(&movies, &Store::changed);
        QSignalSpy seriesChanged(&series, &Store::changed);

        // With no source the dispatcher only opens links it is handed and listens to nothing.
        DeepLinkDispatcher dispatcher(dashboard, *f.stores, nullptr);
        const bool didOpen = dispatcher.openAppLink(link);

        // openAppLink returns true exactly when a page opened.
        QCOMPARE(didOpen, !opened.isEmpty());
        if (opened.isEmpty()) {
            QCOMPARE(f.stack(), before);
        } else {
            // Depth 2 means the title page, player and dialog were all closed and the new page
            // sits right on the dashboard.
            QCOMPARE(f.navigator->depth(), 2);
            QCOMPARE(f.navigator->entries().at(0), dashboard);
            QCOMPARE(describe(f.navigator->top()), opened);
        }
        // Exactly one change signal on the store that was cleared and none on the other, which
        // keeps its value.
        QCOMPARE(moviesChanged.size(), cleared == QLatin1String("movie") ? 1 : 0);
        QCOMPARE(movies.movieDetail().has_value(), cleared != QLatin1String("movie"));
        QCOMPARE(seriesChanged.size(), cleared == QLatin1String("serie") ? 1 : 0);
        QCOMPARE(series.seriesDetail().has_value(), cleared != QLatin1String("serie"));
    }

    // A live link empties the channel store without a change signal, and the page it opens then
    // asks the server for its own channel.
    void liveLinkClearsTheChannelQuietlyAndThePageAsksForItsChannel()
    {
        QWidget *dashboard = entry(QStringLiteral("Dashboard"));
        Fixture f(dashboard);
        // Builds the server's channel answer, a "data" object holding the id and a title.
        const auto channel = [](int id) {
            return QJsonDocument(QJsonObject{{QStringLiteral("data"), QJsonObject{{QStringLiteral("id"), id},
                                                                                  {QStringLiteral("title"), QStringLiteral("Channel")}}}})
                .toJson(QJsonDocument::Compact);
        };
        // Channel 1 is answered so the store can be filled first; channel 42 is held back so the
        // page's own request cannot refill the store before the check below.
        f.server().on("GET", QStringLiteral("/api/live/1"), ScriptedAnswer::json(channel(1)));
        ScriptedAnswer never = ScriptedAnswer::json(channel(42));
        never.withhold = true;
        f.server().on("GET", QStringLiteral("/api/live/42"), never);
        auto &live = f.stores->get<LiveTvProvider>();
        // Fills the store with channel 1, with an empty type.
        live.getLiveTvDetail(QStringLiteral("1"), QString());
        QTRY_VERIFY(live.liveTvDetail().has_value());
        // Made after the store is filled, so only what the link does is counted.
        QSignalSpy liveChanged(&live, &Store::changed);

        DeepLinkDispatcher dispatcher(dashboard, *f.stores, nullptr);
        // The "live" value travels as one encoded query value, '&' and '=' included.
        QVERIFY(dispatcher.openAppLink(QStringLiteral("tlapp://x/live?type=details&id=42&live=sport%26x%3D1")));
        // Cleared, yet liveChanged stays at zero: the clear is quiet.
        QVERIFY(!live.liveTvDetail().has_value());
        QCOMPARE(liveChanged.size(), 0);

        // The page's request goes out asynchronously, hence the retry.
        QTRY_COMPARE(f.requests(QStringLiteral("/live/42")).size(), 1);
        const RecordedRequest request = f.requests(QStringLiteral("/live/42")).first();
        // The decoded "live" value reaches the request as one re-encoded type value, so '&' and
        // '=' do not split off an extra "x" key.
        QCOMPARE(request.queryValue(QStringLiteral("type")), QStringLiteral("sport&x=1"));
        QVERIFY(!request.queryKeys().contains(QStringLiteral("x")));
    }

    // Checks that a tag full of separators stays one value on the page and one escaped path
    // segment in the request.
    void trickyTagReachesTheRequestAsOneEncodedSegment()
    {
        QWidget *dashboard = entry(QStringLiteral("Dashboard"));
        Fixture f(dashboard);
        // Any tag listing gets an empty first page, so the listing's request completes.
        f.server().onPrefix("GET", QStringLiteral("/api/v2/tags/movies/"), [](const RecordedRequest &) {
            return ScriptedAnswer::json(QByteArrayLiteral("{\"data\":[],\"next\":false}"));
        });
        DeepLinkDispatcher dispatcher(dashboard, *f.stores, nullptr);
        QVERIFY(dispatcher.openAppLink(
            QStringLiteral("tlapp://x/movies?type=movie-tag&keyword=a%2Fb%3Fc%23d%2F..%2F..&title=t")));
        auto *page = qobject_cast<MoviesByTags *>(f.navigator->top());
        QVERIFY(page);
        // An absent tag would compare as empty text rather than fail on the optional.
        const QString tag = page->argumentMap().value(QStringLiteral("tag")).value_or(QString());
        QCOMPARE(tag, kTricky);

        // What the tag listing asks for page 0.
        QTRY_VERIFY(!f.requests(QStringLiteral("/v2/tags/movies/")).isEmpty());
        const RecordedRequest request = f.requests(QStringLiteral("/v2/tags/movies/")).first();
        // The listing's first request asks from offset 0.
        QCOMPARE(request.queryValue(QStringLiteral("offset")), QStringLiteral("0"));
        // On the wire the tag keeps its escapes, so the server sees one segment; decoded, the path
        // is the prefix plus kTricky.
        QCOMPARE(request.rawPath, QByteArray("/api/v2/tags/movies/a%2Fb%3Fc%23d%2F..%2F.."));
        QCOMPARE(request.path, QStringLiteral("/api/v2/tags/movies/") + kTricky);
    }

    // The start link opens once, for the first dashboard only; stream links open only while a
    // listening dispatcher's dashboard lives.
    void startLinkOpensOnceStreamLinksWhileTheDashboardLives()
    {
        // Passed straight to the dispatchers, not installed as the shared instance.
        DeepLinkSource source;
        source.setInitialLink(QStringLiteral("tlapp://x/movies?type=details&id=5"));
        // Sent while no dashboard exists (the sign-in screen): nobody opens it.
        source.deliver(QStringLiteral("tlapp://x/series?type=details&id=1"));

        QWidget *dashboard = entry(QStringLiteral("Dashboard"));
        Fixture f(dashboard);
        // QPointer turns null once the dispatcher is destroyed, which the test waits for further
        // down.
        QPointer<DeepLinkDispatcher> dispatcher = new DeepLinkDispatcher(dashboard, *f.stores, &source);
        dispatcher->initDeepLinks();
        // Right after initDeepLinks nothing has opened: the start link is opened after the current
        // event, so QTRY waits for it.
        QCOMPARE(f.navigator->depth(), 1); // the start link comes after the current event
        QTRY_COMPARE(describe(f.navigator->top()), QStringLiteral("MovieDetail movieId=5"));
        QCOMPARE(f.stack(), QStringList({"Dashboard", "MovieDetail"}));

        // A later link closes the movie page and opens its own above the dashboard.
        source.deliver(QStringLiteral("tlapp://x/live?title=News&live=tv"));
        // A stream link opens at once, closing the movie page first.
        QCOMPARE(f.stack(), QStringList({"Dashboard", "LiveTvByGroup"}));

        // A dashboard made later (signing in again) finds no start link to reopen.
        f.navigator->pushAndRemoveAll(entry(QStringLiteral("Dashboard")));
        // The replacement dashboard; pushAndRemoveAll has taken the first one off the stack.
        QWidget *second = f.navigator->top();
        auto *again = new DeepLinkDispatcher(second, *f.stores, &source);
        again->initDeepLinks();
        // Gives a deferred start link time to appear; none should, as it was used already.
        QTest::qWait(50);
        QCOMPARE(f.stack(), QStringList({"Dashboard"}));

        // The first dashboard has gone with its listening; the new one opens.
        QTRY_VERIFY(dispatcher.isNull());
        // Only the dispatcher of the dashboard on the stack opens this link.
        source.deliver(QStringLiteral("tlapp://x/series?type=details&id=2"));
        QCOMPARE(f.stack(), QStringList({"Dashboard", "SerieSelection"}));
        QCOMPARE(f.navigator->entries().at(0), second);
    }

    // A bad link and a reported source error are both dropped, and the next good link still opens.
    void badLinksAndSourceErrorsLeaveTheListeningOn()
    {
        DeepLinkSource source;
        QWidget *dashboard = entry(QStringLiteral("Dashboard"));
        Fixture f(dashboard);
        auto *dispatcher = new DeepLinkDispatcher(dashboard, *f.stores, &source);
        dispatcher->initDeepLinks();

        // The bad escape in the id makes this link open nothing.
        source.deliver(QStringLiteral("tlapp://x/movies?type=details&id=%zz"));
        // QTest fails the test unless this exact info message is logged, so the error must be
        // reported with this prefix and text.
        QTest::ignoreMessage(QtInfoMsg, "Error listening to deep links: a message over 8192 bytes");
        source.reportError(QStringLiteral("a message over 8192 bytes"));
        QCOMPARE(f.stack(), QStringList({"Dashboard"}));

        // Listening continues after both failures.
        source.deliver(QStringLiteral("tlapp://x/movies?type=details&id=5"));
        QCOMPARE(f.stack(), QStringList({"Dashboard", "MovieDetail"}));
    }

    // A dashboard that is not on the navigator's stack gets no pages.
    void linkForADashboardNotOnTheStackOpensNothing()
    {
        Fixture f;
        // Owned here, since no navigator takes it.
        auto dashboard = std::make_unique<QWidget>();
        DeepLinkDispatcher dispatcher(dashboard.get(), *f.stores, nullptr);
        QVERIFY(!dispatcher.openAppLink(QStringLiteral("tlapp://x/movies?type=details&id=5")));
        QCOMPARE(f.navigator->depth(), 0);
    }

    void startLinkFromTheCommandLine_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("link"); // "<none>" for none
        // A link after "--" is taken, and so is one given directly after the program name.
        QTest::newRow("desktop entry") << QStringList{"tavlion", "--", "tlapp://x/live"} << "tlapp://x/live";
        QTest::newRow("registry command") << QStringList{"tavlion", "tlapp://x/live"} << "tlapp://x/live";
        // The case of the scheme is kept in the returned link.
        QTest::newRow("capital scheme") << QStringList{"tavlion", "TLAPP://x/live"} << "TLAPP://x/live";
        QTest::newRow("nothing") << QStringList{"tavlion"} << "<none>";
        QTest::newRow("only --") << QStringList{"tavlion", "--"} << "<none>";
        // A file path or a link of another scheme is not taken.
        QTest::newRow("not a link") << QStringList{"tavlion", "/home/user/film.mkv"} << "<none>";
        QTest::newRow("another scheme") << QStringList{"tavlion", "--", "https://x/live"} << "<none>";
        // Only the first argument after the program name, or after "--", is looked at.
        QTest::newRow("link not first") << QStringList{"tavlion", "--verbose", "tlapp://x/live"} << "<none>";
    }
    void startLinkFromTheCommandLine()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QString, link);
        QCOMPARE(text(DeepLinkSource::linkFromArguments(arguments)), link);
    }
};

TAVLION_TEST_MAIN(TestDeepLinkDispatch)
#include "tst_deep_link_dispatch.moc"
