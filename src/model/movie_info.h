#pragma once

// The catalogue title, movie or series alike, and the small records it nests. Every record
// decodes strictly (model/json_reader.h): a value of another kind fails the whole answer.

#include "model/decode_error.h"
#include "model/utf8_text.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QtGlobal>

#include <optional>

namespace simdjson::dom {
class element;
}

// One stream link of a movie or an episode. `url` stays encrypted as received; it is decrypted
// only just before playback.
struct MovieStreamingLinks
{
    std::optional<qint64> id;
    std::optional<qint64> movieId;
    std::optional<qint64> streamingLinkId;
    Utf8Text serverName;
    Utf8Text url;
    std::optional<qint64> qualityId;
    Utf8Text quality;
    std::optional<qint64> resolutionId;
    Utf8Text resolution;
    Utf8Text viewable;

    TextArena arena; // holds the texts above

    static MovieStreamingLinks fromJson(const simdjson::dom::element &json);
};

// One download link of a movie or an episode; held with its title, shown nowhere.
struct MovieDownloadLinks
{
    std::optional<qint64> id;
    std::optional<qint64> movieId;
    std::optional<qint64> serverNameId;
    Utf8Text serverName;
    Utf8Text url;
    Utf8Text size;
    std::optional<qint64> qualityId;
    Utf8Text quality;
    std::optional<qint64> resolutionId;
    Utf8Text resolution;
    Utf8Text viewable;

    TextArena arena; // holds the texts above

    static MovieDownloadLinks fromJson(const simdjson::dom::element &json);
};

struct Casts
{
    Utf8Text name;
    Utf8Text profilePath;

    TextArena arena; // holds the texts above

    static Casts fromJson(const simdjson::dom::element &json);
};

struct Tags
{
    std::optional<qint64> id;
    Utf8Text name;

    TextArena arena; // holds the texts above

    static Tags fromJson(const simdjson::dom::element &json);
};

struct Categories
{
    std::optional<qint64> id;
    std::optional<qint64> tmdbGenreId;
    Utf8Text name;

    TextArena arena; // holds the texts above

    static Categories fromJson(const simdjson::dom::element &json);
};

// One catalogue title: every poster card, row item, search result, bookmark, history entry
// and suggestion. "year", "runtime", "rating", "vote_count", "tmdb_id" and "imdb_id" are texts
// on the wire, so digits sent as a JSON number fail.
struct MovieInfo
{
    std::optional<qint64> id;
    std::optional<QString> title;
    std::optional<QString> year;
    Utf8Text posterPath;
    std::optional<QString> poster;
    Utf8Text overview;
    Utf8Text originalTitle;
    Utf8Text tmdbId;
    Utf8Text imdbId;
    Utf8Text releaseDate;
    Utf8Text runtime;
    std::optional<QString> rating;
    Utf8Text voteCount;
    std::optional<QString> resolution;
    Utf8Text backdropPath;
    QStringList directors; // absent or null gives an empty list, never null
    Utf8Text tagline;
    std::optional<QString> type; // "movie" or "tv-show"
    std::optional<qint64> bookmarkId;
    std::optional<qint64> isBookmark;
    std::optional<qint64> recentId;
    std::optional<QList<Categories>> categories;
    std::optional<QList<Tags>> tags;
    std::optional<QList<Casts>> casts;
    std::optional<qint64> views;
    std::optional<qint64> isAdult;
    std::optional<QList<MovieStreamingLinks>> movieStreamingLinks;
    std::optional<QList<MovieDownloadLinks>> movieDownloadLinks;

    TextArena arena; // holds the texts above

    static MovieInfo fromJson(const simdjson::dom::element &json);
    // A JSON array of title objects; null or any other value fails.
    static QList<MovieInfo> listFromJson(const simdjson::dom::element &json);
};
