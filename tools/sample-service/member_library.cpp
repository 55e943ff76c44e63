/*
 * Serves the member's bookmarks and watch history from one MemberLibrary that all the route
 * handlers share. seededMemberLibrary creates the library and fills it, so a first listing already
 * has entries. installMemberLibraryRoutes registers handlers that first check the request key and
 * then read or change that shared library, so an add or delete shows in the next listing. titleFor
 * adds the member's bookmark to a catalogue title, and both listings build their items through it.
 */
#include "member_library.h"

#include <QJsonArray>
#include <QJsonDocument>

#include <algorithm>

namespace {

using SampleAnswers::failure;
using SampleAnswers::idAfter;
using SampleAnswers::offsetOf;
using SampleAnswers::page;
using SampleAnswers::success;

// Listings page by rows: 8 titles a row and 4 rows a page give the 32 titles a page that the seed
// aims past.
constexpr int kTitlesPerRow = 8;
constexpr int kRowsPerPage = 4;

// A first visit should not find empty pages: a few popular titles are bookmarked and watched.
void seed(MemberLibrary &state)
{
    // Titles are taken by pointer into the catalogue's list; this holds because the catalogue is a
    // single instance that these routes never change.
    const SampleCatalogue &catalogue = SampleCatalogue::instance();
    QList<const SampleTitle *> popular;
    for (const SampleTitle &t : catalogue.titles) {
        if (!t.adult)
            popular << &t;
    }
    // Most viewed first. stable_sort keeps catalogue order among titles with equal views, so the
    // seed comes out the same on every run.
    std::stable_sort(popular.begin(), popular.end(), [](const SampleTitle *a, const SampleTitle *b) { return a->views > b->views; });
    // Enough of both for more than one page (32 titles a page).
    int movies = 0;
    int series = 0;
    for (const SampleTitle *t : popular) {
        // Caps each kind at 20, for at most 40 bookmarks. Appending in views order puts the most
        // viewed title first, so every bookmark added later by POST goes in front of the seeded
        // ones.
        if ((t->series ? series : movies) >= 20)
            continue;
        ++(t->series ? series : movies);
        state.bookmarks.append({state.nextBookmarkId++, QString(), t->id});
    }
    // Steps from the least viewed title towards the most viewed, taking every fifth one, up to 40
    // entries. With 300 titles it takes indices 299, 294, ... 104. Because watched() prepends, the
    // last title taken ends up first in the history.
    for (qsizetype i = popular.size() - 1; i >= 0 && state.history.size() < 40; i -= 5)
        state.watched(popular.at(i)->id);
    // The oldest entry dates from before entries had ids: it comes without "recent_id" and
    // cannot be deleted alone.
    if (!state.history.isEmpty())
        state.history.last().id = 0;
}

} // namespace

// The shared_ptr lets every handler that installMemberLibraryRoutes captures see the same state.
std::shared_ptr<MemberLibrary> seededMemberLibrary()
{
    auto library = std::make_shared<MemberLibrary>();
    seed(*library);
    return library;
}

QJsonObject titleFor(const SampleTitle &t, const MemberLibrary &library, const QString &origin)
{
    QJsonObject o = SampleCatalogue::titleJson(t, origin);
    // Only bookmarked titles get is_bookmark and bookmark_id; other titles leave both keys out
    // instead of sending 0.
    if (const Bookmark *b = library.bookmarkOf(t.id)) {
        o.insert(QStringLiteral("is_bookmark"), 1);
        o.insert(QStringLiteral("bookmark_id"), b->id);
    }
    return o;
}

void installMemberLibraryRoutes(SampleContext &ctx, const std::shared_ptr<MemberLibrary> &state)
{
    const QString origin = ctx.origin;
    // The wrapper stores a pointer to ctx rather than a copy, so ctx must outlive the server's
    // handlers. An unverified request gets 400 and never reaches the handler.
    auto on = [&](const QByteArray &method, const QString &path, FakeApiServer::Handler handler) {
        ctx.server.on(method, path, [keys = &ctx, handler = std::move(handler)](const RecordedRequest &r) {
            if (!keys->validRequestKey(r))
                return failure(QStringLiteral("The request could not be verified."), 400);
            return handler(r);
        });
    };
    auto onPrefix = [&](const QByteArray &method, const QString &prefix, FakeApiServer::Handler handler) {
        ctx.server.onPrefix(method, prefix, [keys = &ctx, handler = std::move(handler)](const RecordedRequest &r) {
            if (!keys->validRequestKey(r))
                return failure(QStringLiteral("The request could not be verified."), 400);
            return handler(r);
        });
    };

    // Bookmarks: add, delete, list.
    on("POST", QStringLiteral("/api/bookmark"), [state](const RecordedRequest &r) {
        // A missing or malformed body gives an empty object. Every field then reads as empty and
        // the request fails with 422.
        const QJsonObject body = QJsonDocument::fromJson(r.body).object();
        const QString memberId = body.value(QStringLiteral("member_id")).toString();
        const QString type = body.value(QStringLiteral("post_type")).toString();
        bool ok = false;
        // post_id is read as a JSON string. A JSON number reads as empty text, fails to parse and
        // gets the 422 answer.
        const qint64 postId = body.value(QStringLiteral("post_id")).toString().toLongLong(&ok);
        const SampleTitle *t = ok ? SampleCatalogue::instance().title(postId) : nullptr;
        // post_type must fit the title: "tv-show" for a series and "movie" otherwise. A movie id
        // sent as "tv-show" fails.
        if (memberId.isEmpty() || !t || type != (t->series ? QLatin1String("tv-show") : QLatin1String("movie")))
            return failure(QStringLiteral("The member, post and post type fields are required."), 422);
        // A second add of the same title still succeeds. It returns the existing id and leaves
        // that bookmark where it is.
        if (const Bookmark *existing = state->bookmarkOf(postId))
            return success(QJsonObject{{QStringLiteral("id"), existing->id}}, QStringLiteral("Already in your bookmarks."));
        state->bookmarks.prepend({state->nextBookmarkId++, memberId, postId});
        return success(QJsonObject{{QStringLiteral("id"), state->bookmarks.constFirst().id},
                                   {QStringLiteral("post_id"), postId},
                                   {QStringLiteral("post_type"), type}},
                       QStringLiteral("Added to your bookmarks."));
    });
    onPrefix("DELETE", QStringLiteral("/api/bookmark/"), [state](const RecordedRequest &r) {
        const auto id = idAfter(r, QStringLiteral("/api/bookmark/"));
        // If the id part of the path does not parse, the loop does not run and the answer is 404.
        for (qsizetype i = 0; id && i < state->bookmarks.size(); ++i) {
            if (state->bookmarks.at(i).id == *id) {
                state->bookmarks.removeAt(i);
                return success(QJsonObject{{QStringLiteral("id"), *id}}, QStringLiteral("Removed from your bookmarks."));
            }
        }
        return failure(QStringLiteral("Bookmark not found."), 404);
    });
    on("GET", QStringLiteral("/api/v2/bookmark"), [origin, state](const RecordedRequest &r) {
        QList<const SampleTitle *> titles;
        // Bookmarks whose title is not in the catalogue are skipped, so the listing can be shorter
        // than the bookmark list.
        for (const Bookmark &b : state->bookmarks) {
            if (const SampleTitle *t = SampleCatalogue::instance().title(b.titleId))
                titles << t;
        }
        return page(titles, offsetOf(r), kTitlesPerRow, kRowsPerPage, [&](const SampleTitle *t) { return titleFor(*t, *state, origin); });
    });

    // Watch history: list, delete one, delete all.
    on("GET", QStringLiteral("/api/v2/recent-lists"), [origin, state](const RecordedRequest &r) {
        return page(state->history, offsetOf(r), kTitlesPerRow, kRowsPerPage, [&](const HistoryEntry &entry) {
            QJsonObject o = titleFor(*SampleCatalogue::instance().title(entry.titleId), *state, origin);
            // Entry id 0 means no recent_id, so the client has no id with which to delete that
            // entry alone.
            if (entry.id)
                o.insert(QStringLiteral("recent_id"), entry.id);
            return o;
        });
    });
    onPrefix("DELETE", QStringLiteral("/api/recent-lists/"), [state](const RecordedRequest &r) {
        const auto id = idAfter(r, QStringLiteral("/api/recent-lists/"));
        for (qsizetype i = 0; id && i < state->history.size(); ++i) {
            if (state->history.at(i).id == *id) {
                state->history.removeAt(i);
                return success(QJsonObject{{QStringLiteral("id"), *id}}, QStringLiteral("Removed from your watch history."));
            }
        }
        return failure(QStringLiteral("History entry not found."), 404);
    });
    on("DELETE", QStringLiteral("/api/delete-all-recent-lists"), [state](const RecordedRequest &) {
        const qsizetype count = state->history.size();
        // Clears the last played episodes along with the history. nextHistoryId is not reset, so
        // entries watched later get new ids.
        state->history.clear();
        state->lastPlayedEpisode.clear();
        return success(QJsonObject{{QStringLiteral("deleted"), count}}, QStringLiteral("Your watch history is empty."));
    });
}
