// The title pages' endpoints: movie and series details with their seasons, episodes, casts and
// encrypted stream links, the you-may-also-like rows, the member's library (member_library.cpp)
// and the contact information. Playing a link (its watch report) puts its title on top of the
// history.
#include "member_library.h"
#include "member_status.h"

#include "test_keys.h"

#include <QDateTime>
#include <QHash>
#include <QJsonArray>
#include <QJsonObject>

#include <algorithm>
#include <memory>
#include <optional>

namespace {

using Handler = FakeApiServer::Handler;

// Upper bound on a you-may-also-like answer: suggestionsFor cuts its sorted list with mid(0,
// kSuggestions), so fewer come back when fewer titles share a category.
constexpr int kSuggestions = 12;

using SampleAnswers::failure;
using SampleAnswers::idAfter;
using SampleAnswers::json;
using SampleAnswers::success;

QString two(qint64 n)
{
    // Zero-pads to a minimum width of two: 7 gives "07", 12 gives "12", and 123 stays "123". Used
    // for the month and day of air dates and for the season and episode numbers in slugs.
    return QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0'));
}

// --- Seasons and episodes ---------------------------------------------------------------------
//
// Made from the series' id, so they stay put between runs: season ids are the series id times
// ten plus the season's number, episode ids the season id times a hundred plus the episode's.

struct SampleEpisode
{
    // Season id times a hundred plus the episode number. For series 42, season 3, episode 5:
    // 42*10+3 = 423, then 423*100+5 = 42305. findEpisode undoes this with two divisions.
    qint64 id;
    qint64 seasonId;
    int seasonNumber;
    int number;
    QString name;
    // The series slug plus "-sSSeEE", for example "<slug>-s03e05". Names the episode's picture and
    // its media and download files.
    QString slug;
    // Text in yyyy-MM-dd form, one week after the previous episode of the same season.
    QString airDate;
    QString overview;
};

// A season as seasonsOf builds it, rebuilt on every call and kept nowhere.
struct SampleSeason
{
    qint64 id;
    int number;
    QString airDate;
    // In episode order from number 1. episodeJson relies on this order to find neighbours, and on
    // the list never being empty when it calls constFirst and constLast.
    QList<SampleEpisode> episodes;
};

// Sixteen names picked by (series id + 7*season + 3*episode) modulo the list size, so names repeat
// across episodes and series.
const QStringList kEpisodeWords{"Arrival", "The Offer", "Crossing", "Old Debts", "Low Tide", "Signals",
                                "The Visitor", "Northbound", "Blackout", "Homecoming", "Fault Lines",
                                "The Long Night", "Paper Trail", "Reckoning", "Second Chances", "Undertow"};

// Works only from the series' id, year, slug and title, so the same series gets the same seasons
// on every call and in every run. seriesJson and findEpisode both rely on this to agree on ids.
QList<SampleSeason> seasonsOf(const SampleTitle &series)
{
    QList<SampleSeason> seasons;
    // One to four seasons. Series 42 gives 1 + 42 % 4 = 3.
    const int seasonCount = 1 + int(series.id % 4);
    for (int s = 1; s <= seasonCount; ++s) {
        SampleSeason season;
        season.number = s;
        // Series 42 gets seasons 421, 422 and 423. With at most four seasons, the last digit never
        // reaches the 9 that seriesJson gives the extras season.
        season.id = series.id * 10 + s;
        // Season s airs s-1 years after the series' year, but never after a fixed last year.
        const int year = qMin(series.year + s - 1, 2026);
        // The day stays between 1 and 28, so the date exists in every month. For series 42, season
        // 1: month 1 + 43 % 12 = 8 and day 1 + 42 % 28 = 15, giving <year>-08-15.
        season.airDate = QStringLiteral("%1-%2-%3").arg(year).arg(two(1 + (series.id + s) % 12)).arg(two(1 + (series.id * s) % 28));
        // Six to ten episodes. Series 42, season 1 gives 6 + 43 % 5 = 9.
        const int episodeCount = 6 + int((series.id + s) % 5);
        for (int e = 1; e <= episodeCount; ++e) {
            SampleEpisode episode;
            episode.id = season.id * 100 + e;
            episode.seasonId = season.id;
            episode.seasonNumber = s;
            episode.number = e;
            episode.name = kEpisodeWords.at(int((series.id + s * 7 + e * 3) % kEpisodeWords.size()));
            episode.slug = QStringLiteral("%1-s%2e%3").arg(series.slug, two(s), two(e));
            // The season date is parsed back and pushed by whole weeks, so episode 3 airs 14 days
            // after the season's date.
            episode.airDate = QDateTime::fromString(season.airDate, QStringLiteral("yyyy-MM-dd"))
                                  .addDays(7 * (e - 1))
                                  .toString(QStringLiteral("yyyy-MM-dd"));
            episode.overview = QStringLiteral("Episode %1 of season %2 of %3: %4.")
                                   .arg(e)
                                   .arg(s)
                                   .arg(series.title, episode.name.toLower());
            season.episodes << episode;
        }
        seasons << season;
    }
    return seasons;
}

// The series and episode of an episode id. A season id names no episode: the season page has
// its episodes from the series answer and never asks with it.
struct EpisodeHit
{
    // A null series means not found. Every failed lookup returns a default-built hit, and callers
    // test only this field.
    const SampleTitle *series = nullptr;
    // The full season list of the series, kept so episodeJson can find neighbours across a season
    // boundary.
    QList<SampleSeason> seasons;
    // Positions in seasons and in that season's episodes, not numbers: season 1, episode 1 is 0
    // and 0.
    int season = -1;
    int episode = -1;
};

// Reverses the id scheme. 42305 gives season 423 and series 42. It then regenerates that series'
// seasons and scans for the exact ids. Ids whose season or episode number was never generated,
// such as 42399, 42505 or anything in the extras season 429, come back empty.
EpisodeHit findEpisode(qint64 id)
{
    const SampleCatalogue &catalogue = SampleCatalogue::instance();
    const qint64 seasonId = id / 100;
    const SampleTitle *series = catalogue.title(seasonId / 10);
    // A movie's id can land here too; it is rejected because only series have seasons.
    if (!series || !series->series)
        return {};
    EpisodeHit hit{series, seasonsOf(*series)};
    for (int s = 0; s < hit.seasons.size(); ++s) {
        if (hit.seasons.at(s).id != seasonId)
            continue;
        for (int e = 0; e < hit.seasons.at(s).episodes.size(); ++e) {
            if (hit.seasons.at(s).episodes.at(e).id == id) {
                hit.season = s;
                hit.episode = e;
                return hit;
            }
        }
    }
    return {};
}

// The opening episode of a second season is a special whose runtime the service does not know.
bool runtimeKnown(const SampleSeason &season, const SampleEpisode &episode)
{
    // True for every episode except episode 1 of season 2. seriesJson leaves "runtime" out for
    // that episode, and episodeJson removes it.
    return !(season.number == 2 && episode.number == 1);
}

// --- Links ------------------------------------------------------------------------------------

struct LinkKind
{
    const char *server;
    const char *quality;
    int qualityId;
    const char *resolution;
    int resolutionId;
    // Added to the slug in file names: the first kind uses "<slug>.mp4", the second
    // "<slug>-sd.mp4".
    const char *suffix;
    const char *size;
};

// The position in this array, counted from 1, becomes the last digit of every link id. Adding a
// third kind still fits in one digit, but the watch-report handler assumes exactly one digit.
const LinkKind kLinks[] = {
    {"Server 1", "FHD", 3, "1080p", 3, "", "1.8 GB"},
    {"Server 2", "HD", 2, "720p", 2, "-sd", "920 MB"},
};

// Stream ids name their title: a movie's links are its id times ten plus one or two, an
// episode's the episode id times ten plus one or two.
QJsonArray streamLinks(qint64 ownerId, const QString &slug, const SampleContext &ctx)
{
    // Link ids are the owner id times ten plus the position: movie 7 gets 71 and 72, and episode
    // 42305 gets 423051 and 423052. "movie_id" carries the owner id even for an episode. The
    // address <origin>/media/<slug><suffix>.mp4 is sent only AES-encrypted, with the context's key
    // and IV.
    QJsonArray links;
    int i = 1;
    for (const LinkKind &kind : kLinks) {
        const QString address = QStringLiteral("%1/media/%2%3.mp4").arg(ctx.origin, slug, QLatin1String(kind.suffix));
        links.append(QJsonObject{{QStringLiteral("id"), ownerId * 10 + i},
                                 {QStringLiteral("movie_id"), ownerId},
                                 {QStringLiteral("streaming_link_id"), i},
                                 {QStringLiteral("server_name"), QLatin1String(kind.server)},
                                 {QStringLiteral("url"), TestKeys::aesEncrypt(ctx.aesKey, ctx.aesIv, address.toUtf8())},
                                 {QStringLiteral("quality_id"), kind.qualityId},
                                 {QStringLiteral("quality"), QLatin1String(kind.quality)},
                                 {QStringLiteral("resolution_id"), kind.resolutionId},
                                 {QStringLiteral("resolution"), QLatin1String(kind.resolution)},
                                 {QStringLiteral("viewable"), QStringLiteral("1")}});
        ++i;
    }
    return links;
}

// Uses the same ids and kinds as streamLinks, but with plain addresses under /downloads/ and the
// file size. "server_name_id" stands in for "streaming_link_id".
QJsonArray downloadLinks(qint64 ownerId, const QString &slug, const QString &origin)
{
    QJsonArray links;
    int i = 1;
    for (const LinkKind &kind : kLinks) {
        links.append(QJsonObject{{QStringLiteral("id"), ownerId * 10 + i},
                                 {QStringLiteral("movie_id"), ownerId},
                                 {QStringLiteral("server_name_id"), i},
                                 {QStringLiteral("server_name"), QLatin1String(kind.server)},
                                 {QStringLiteral("url"), QStringLiteral("%1/downloads/%2%3.mp4")
                                                             .arg(origin, slug, QLatin1String(kind.suffix))},
                                 {QStringLiteral("size"), QLatin1String(kind.size)},
                                 {QStringLiteral("quality_id"), kind.qualityId},
                                 {QStringLiteral("quality"), QLatin1String(kind.quality)},
                                 {QStringLiteral("resolution_id"), kind.resolutionId},
                                 {QStringLiteral("resolution"), QLatin1String(kind.resolution)},
                                 {QStringLiteral("viewable"), QStringLiteral("1")}});
        ++i;
    }
    return links;
}

// --- Answers ----------------------------------------------------------------------------------

QJsonObject seriesJson(const SampleTitle &t, const MemberLibrary &state, const QString &origin)
{
    // Starts from the listing record of the title, so library flags from the state come along,
    // then strips the movie-only keys.
    QJsonObject o = titleFor(t, state, origin);
    // The series record carries none of the listing's movie fields.
    for (const char *key : {"type", "poster_path", "tmdb_id", "imdb_id", "resolution", "is_adult"})
        o.remove(QLatin1String(key));
    // Series from 2022 on are reported as still running; older ones as ended.
    o.insert(QStringLiteral("tvshow_status"), t.year >= 2022 ? QStringLiteral("Returning Series") : QStringLiteral("Ended"));
    o.insert(QStringLiteral("tvshow_type"), QStringLiteral("Scripted"));

    // A series never played gives 0 here. The watch-report listener below fills this map, and each
    // matching episode is flagged with is_last_play 1.
    const qint64 lastPlayed = state.lastPlayedEpisode.value(t.id);
    QJsonArray seasons;
    for (const SampleSeason &s : seasonsOf(t)) {
        QJsonArray episodes;
        for (const SampleEpisode &e : s.episodes) {
            QJsonObject episode{{QStringLiteral("id"), e.id},
                                {QStringLiteral("tv_show_id"), t.id},
                                {QStringLiteral("season_id"), s.id},
                                {QStringLiteral("season_number"), s.number},
                                {QStringLiteral("episode_number"), e.number},
                                {QStringLiteral("name"), e.name},
                                {QStringLiteral("overview"), e.overview},
                                {QStringLiteral("poster"), SampleCatalogue::imageUrl(origin, e.slug, 640, 360)},
                                {QStringLiteral("rating"), t.rating},
                                {QStringLiteral("air_date"), e.airDate},
                                {QStringLiteral("is_last_play"), e.id == lastPlayed ? 1 : 0}};
            // The runtime goes out as text, and only where runtimeKnown allows it.
            if (runtimeKnown(s, e))
                episode.insert(QStringLiteral("runtime"), QString::number(t.runtime));
            episodes.append(episode);
        }
        // tmdb_season_id is derived, not stored: season 421 gives 421*7+3 = 2950.
        seasons.append(QJsonObject{{QStringLiteral("id"), s.id},
                                   {QStringLiteral("tv_show_id"), t.id},
                                   {QStringLiteral("tmdb_season_id"), s.id * 7 + 3},
                                   {QStringLiteral("name"), QStringLiteral("Season %1").arg(s.number)},
                                   {QStringLiteral("episode_count"), s.episodes.size()},
                                   {QStringLiteral("overview"), QStringLiteral("Season %1 of %2.").arg(s.number).arg(t.title)},
                                   {QStringLiteral("poster"), SampleCatalogue::imageUrl(origin, QStringLiteral("%1-season-%2").arg(t.slug).arg(s.number), 300, 450)},
                                   {QStringLiteral("season_number"), s.number},
                                   {QStringLiteral("rating"), t.rating},
                                   {QStringLiteral("air_date"), s.airDate},
                                   {QStringLiteral("episodes"), episodes}});
    }
    // Every third series has an extras season announced without its episodes yet.
    if (t.id % 3 == 0) {
        // Id t.id*10+9 is one no generated season uses. The entry has no "episodes" key at all,
        // and findEpisode never builds it, so no episode id resolves into it.
        seasons.append(QJsonObject{{QStringLiteral("id"), t.id * 10 + 9},
                                   {QStringLiteral("tv_show_id"), t.id},
                                   {QStringLiteral("name"), QStringLiteral("Extras")},
                                   {QStringLiteral("episode_count"), 0},
                                   {QStringLiteral("season_number"), 9}});
    }
    o.insert(QStringLiteral("seasons"), seasons);
    return o;
}

// Expects a hit from findEpisode with a non-null series. Its two positions then index valid
// entries.
QJsonObject episodeJson(const EpisodeHit &hit, const SampleContext &ctx)
{
    const SampleSeason &season = hit.seasons.at(hit.season);
    const SampleEpisode &e = season.episodes.at(hit.episode);
    // The neighbours run on across seasons.
    QJsonValue next = QJsonValue::Null;
    QJsonValue previous = QJsonValue::Null;
    // At the end of a season, "next" is the first episode of the following season; after the last
    // episode of the last season it stays null. Every generated season has at least six episodes,
    // so constFirst and constLast have an element.
    if (hit.episode + 1 < season.episodes.size())
        next = season.episodes.at(hit.episode + 1).id;
    else if (hit.season + 1 < hit.seasons.size())
        next = hit.seasons.at(hit.season + 1).episodes.constFirst().id;
    if (hit.episode > 0)
        previous = season.episodes.at(hit.episode - 1).id;
    else if (hit.season > 0)
        previous = hit.seasons.at(hit.season - 1).episodes.constLast().id;

    // tmdb_episode_id and vote_count are derived: episode 42305 gets 42305*3+1 = 126916, and
    // vote_count is the series' votes / 10 plus the episode number. "is_last_play" is 0 here
    // whatever the library holds.
    QJsonObject episode{{QStringLiteral("id"), e.id},
            {QStringLiteral("tv_show_id"), hit.series->id},
            {QStringLiteral("season_id"), season.id},
            {QStringLiteral("season_number"), season.number},
            {QStringLiteral("tmdb_episode_id"), e.id * 3 + 1},
            {QStringLiteral("name"), e.name},
            {QStringLiteral("overview"), e.overview},
            {QStringLiteral("poster"), SampleCatalogue::imageUrl(ctx.origin, e.slug, 640, 360)},
            {QStringLiteral("episode_number"), e.number},
            {QStringLiteral("runtime"), QString::number(hit.series->runtime)},
            {QStringLiteral("rating"), hit.series->rating},
            {QStringLiteral("vote_count"), QString::number(hit.series->votes / 10 + e.number)},
            {QStringLiteral("air_date"), e.airDate},
            {QStringLiteral("is_last_play"), 0},
            {QStringLiteral("next_episode_id"), next},
            {QStringLiteral("previous_episode_id"), previous},
            {QStringLiteral("tvshow_streaming_links"), streamLinks(e.id, e.slug, ctx)},
            {QStringLiteral("tvshow_download_links"), downloadLinks(e.id, e.slug, ctx.origin)}};
    // The runtime is put in above for every episode and taken out again only for the special.
    if (!runtimeKnown(season, e))
        episode.remove(QStringLiteral("runtime"));
    return episode;
}

// Titles of the same kind sharing a category with `t`, most shared first, then most watched.
QList<const SampleTitle *> suggestionsFor(const SampleTitle &t, bool adult)
{
    // Skips the title itself, titles of the other kind, and adult titles unless adult is asked.
    // The score counts the other title's categories that `t` also has.
    QList<QPair<int, const SampleTitle *>> scored;
    for (const SampleTitle &other : SampleCatalogue::instance().titles) {
        if (other.id == t.id || other.series != t.series || (other.adult && !adult))
            continue;
        int shared = 0;
        for (int c : other.categoryIds)
            shared += t.categoryIds.contains(c) ? 1 : 0;
        // Titles that share no category are left out entirely, not ranked last.
        if (shared > 0)
            scored.append({shared, &other});
    }
    // Ties on both the score and views keep catalogue order. Example: (2 shared, 10 views) comes
    // before (2, 5), which comes before (1, 100).
    std::stable_sort(scored.begin(), scored.end(), [](const auto &a, const auto &b) {
        return a.first != b.first ? a.first > b.first : a.second->views > b.second->views;
    });
    QList<const SampleTitle *> out;
    for (const auto &entry : scored.mid(0, kSuggestions))
        out << entry.second;
    return out;
}

// A title's answer. The service answers a member without a running premium with "success"
// false, the title still in "data" and "premium_expired" true: the title is shown, and its
// link choosers tell the member about the premium.
QJsonObject titleEnvelope(const QJsonObject &data, const RecordedRequest &r)
{
    // Answers about the premium are decided per request, so the same title gives a success to one
    // member and a failure to another.
    const bool expired = SampleMembers::premiumExpired(r);
    return {{QStringLiteral("success"), !expired},
            {QStringLiteral("data"), data},
            {QStringLiteral("message"), expired ? QStringLiteral("Your premium has expired.") : QStringLiteral("Success")},
            {QStringLiteral("premium_expired"), expired}};
}

} // namespace

TAVLION_SAMPLE_ROUTES(detailRoutes)
{
    // Handlers keep this pointer, so they rely on ctx staying alive as long as the server can call
    // them.
    const SampleContext *context = &ctx;
    const QString origin = ctx.origin;
    // One library shared by the detail answers, the member library routes and the watch-report
    // listener. A play recorded by one shows up in the others' later answers.
    const std::shared_ptr<MemberLibrary> state = seededMemberLibrary();

    // Wraps every handler registered through on and onPrefix: a request that fails the key check
    // gets a 400 failure and never reaches the handler.
    auto keyed = [context](Handler handler) -> Handler {
        return [context, handler](const RecordedRequest &r) {
            if (!context->validRequestKey(r))
                return failure(QStringLiteral("The request could not be verified."), 400);
            return handler(r);
        };
    };
    auto on = [&](const QByteArray &method, const QString &path, Handler handler) {
        ctx.server.on(method, path, keyed(std::move(handler)));
    };
    auto onPrefix = [&](const QByteArray &method, const QString &prefix, Handler handler) {
        ctx.server.onPrefix(method, prefix, keyed(std::move(handler)));
    };

    // Details.
    onPrefix("GET", QStringLiteral("/api/movies/"), [context, state](const RecordedRequest &r) {
        // A missing or unparsable id and an unknown title both end in the same 404.
        const auto id = idAfter(r, QStringLiteral("/api/movies/"));
        const SampleTitle *t = id ? SampleCatalogue::instance().title(*id) : nullptr;
        // A series id asked for on the movie path is a 404, just like an unknown id.
        if (!t || t->series)
            return failure(QStringLiteral("Movie not found."), 404);
        QJsonObject data = titleFor(*t, *state, context->origin);
        data.insert(QStringLiteral("movie_streaming_links"), streamLinks(t->id, t->slug, *context));
        data.insert(QStringLiteral("movie_download_links"), downloadLinks(t->id, t->slug, context->origin));
        return json(titleEnvelope(data, r));
    });
    onPrefix("GET", QStringLiteral("/api/tv-shows/"), [origin, state](const RecordedRequest &r) {
        const auto id = idAfter(r, QStringLiteral("/api/tv-shows/"));
        const SampleTitle *t = id ? SampleCatalogue::instance().title(*id) : nullptr;
        if (!t || !t->series)
            return failure(QStringLiteral("Series not found."), 404);
        return json(titleEnvelope(seriesJson(*t, *state, origin), r));
    });
    onPrefix("GET", QStringLiteral("/api/tv-shows/episodes/"), [context](const RecordedRequest &r) {
        const auto id = idAfter(r, QStringLiteral("/api/tv-shows/episodes/"));
        // findEpisode does the whole lookup, including rejecting movie ids, so only the series
        // pointer needs testing.
        const EpisodeHit hit = id ? findEpisode(*id) : EpisodeHit();
        if (!hit.series)
            return failure(QStringLiteral("Episode not found."), 404);
        return json(titleEnvelope(episodeJson(hit, *context), r));
    });

    // You may also like.
    for (const bool series : {false, true}) {
        const QString prefix = series ? QStringLiteral("/api/you-may-also-like/tv-shows/")
                                      : QStringLiteral("/api/you-may-also-like/movies/");
        // prefix and series are captured by value because the loop variables end with each pass.
        onPrefix("GET", prefix, [origin, state, prefix, series](const RecordedRequest &r) {
            const auto id = idAfter(r, prefix);
            const SampleTitle *t = id ? SampleCatalogue::instance().title(*id) : nullptr;
            // A title of the other kind gets the 404 message of the kind the path asks for.
            if (!t || t->series != series)
                return failure(series ? QStringLiteral("Series not found.") : QStringLiteral("Movie not found."), 404);
            QJsonArray data;
            // Adult titles are offered only when is_adult is exactly "true".
            const bool adult = r.queryValue(QStringLiteral("is_adult")) == QLatin1String("true");
            for (const SampleTitle *other : suggestionsFor(*t, adult))
                data.append(titleFor(*other, *state, origin));
            return success(data);
        });
    }

    // Receives the same state, so the library answers and the title answers agree.
    installMemberLibraryRoutes(ctx, state);

    // A watch report (answered by the catalogue routes) puts the title on top of the history.
    QObject::connect(&ctx.server, &FakeApiServer::requestReceived, &ctx.server, [keys = ctx, state](const RecordedRequest &r) {
        // Runs for every request the server receives, next to the route that answers it. It only
        // updates the shared library.
        const bool movie = r.path == QLatin1String("/api/watch/movies");
        // Ignores anything but a POST to one of the two watch paths with a valid request key.
        if (r.method != "POST" || !(movie || r.path == QLatin1String("/api/watch/tv-shows")) || !keys.validRequestKey(r))
            return;
        bool ok = false;
        // stream_id must be a JSON string. A number turns into an empty string, fails the parse,
        // and the report is ignored.
        const qint64 streamId = QJsonDocument::fromJson(r.body).object().value(QStringLiteral("stream_id")).toString().toLongLong(&ok);
        if (!ok)
            return;
        // A stream id divided by ten gives back its owner (see streamLinks). Movie stream 72 gives
        // title 7. Episode stream 423052 gives episode 42305, whose series 42 moves to the top of
        // the history and records 42305 as its last played episode.
        if (movie) {
            const SampleTitle *t = SampleCatalogue::instance().title(streamId / 10);
            if (t && !t->series)
                state->watched(t->id);
        } else if (const EpisodeHit hit = findEpisode(streamId / 10); hit.series) {
            state->watched(hit.series->id);
            state->lastPlayedEpisode.insert(hit.series->id, streamId / 10);
        }
    });

    // Contact information.
    // The addresses are pages of this service (see routes_contact_pages.cpp).
    on("GET", QStringLiteral("/api/contact-info"), [origin](const RecordedRequest &) {
        // The website and social entries are built from the origin, so they open pages of this
        // service. The other entries are fixed text.
        return success(QJsonObject{{QStringLiteral("website"), origin + QStringLiteral("/site")},
                                   {QStringLiteral("viber"), QStringLiteral("+959400000123")},
                                   {QStringLiteral("telegram"), QStringLiteral("@tavlion_support")},
                                   {QStringLiteral("facebook_page"), origin + QStringLiteral("/social/facebook-page")},
                                   {QStringLiteral("facebook_group"), origin + QStringLiteral("/social/facebook-group")},
                                   {QStringLiteral("email"), QStringLiteral("support@tavlion.example")},
                                   {QStringLiteral("tiktok"), origin + QStringLiteral("/social/tiktok")},
                                   {QStringLiteral("working_hours"), QStringLiteral("Every day, 9:00 - 21:00")}});
    });
}
