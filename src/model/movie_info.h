#pragma once

// The catalogue title, movie or series alike, and the small records it nests. Every record
// decodes strictly (model/json_reader.h): a value of another kind fails the whole answer.

#include "model/decode_error.h"
#include "model/record_list.h"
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

    MovieStreamingLinks() = default;
    // Only ever read in place: a copy would not keep the texts' arena.
    MovieStreamingLinks(const MovieStreamingLinks &) = delete;
    MovieStreamingLinks &operator=(const MovieStreamingLinks &) = delete;

    static void decodeInto(const simdjson::dom::element &json, MovieStreamingLinks &into);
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

    MovieDownloadLinks() = default;
    // Only ever read in place: a copy would not keep the texts' arena.
    MovieDownloadLinks(const MovieDownloadLinks &) = delete;
    MovieDownloadLinks &operator=(const MovieDownloadLinks &) = delete;

    static void decodeInto(const simdjson::dom::element &json, MovieDownloadLinks &into);
};

struct Casts
{
    Utf8Text name;
    Utf8Text profilePath;

    Casts() = default;
    // Only ever read in place: a copy would not keep the texts' arena.
    Casts(const Casts &) = delete;
    Casts &operator=(const Casts &) = delete;

    static void decodeInto(const simdjson::dom::element &json, Casts &into);
};

struct Tags
{
    std::optional<qint64> id;
    Utf8Text name;

    Tags() = default;
    // Only ever read in place: a copy would not keep the texts' arena.
    Tags(const Tags &) = delete;
    Tags &operator=(const Tags &) = delete;

    static void decodeInto(const simdjson::dom::element &json, Tags &into);
};

struct Categories
{
    std::optional<qint64> id;
    std::optional<qint64> tmdbGenreId;
    Utf8Text name;

    Categories() = default;
    // Only ever read in place: a copy would not keep the texts' arena.
    Categories(const Categories &) = delete;
    Categories &operator=(const Categories &) = delete;

    static void decodeInto(const simdjson::dom::element &json, Categories &into);
};

// One catalogue title: every poster card, row item, search result, bookmark, history entry
// and suggestion. "year", "runtime", "rating", "vote_count", "tmdb_id" and "imdb_id" are texts
// on the wire, so digits sent as a JSON number fail.
struct MovieInfo
{
    std::optional<qint64> id;
    Utf8Text title;
    Utf8Text year;
    Utf8Text posterPath;
    Utf8Text poster;
    Utf8Text overview;
    Utf8Text originalTitle;
    Utf8Text tmdbId;
    Utf8Text imdbId;
    Utf8Text releaseDate;
    Utf8Text runtime;
    Utf8Text rating;
    Utf8Text voteCount;
    Utf8Text resolution;
    Utf8Text backdropPath;
    RecordList<Utf8Text> directors; // absent or null gives an empty list, never null
    Utf8Text tagline;
    Utf8Text type; // "movie" or "tv-show"
    std::optional<qint64> bookmarkId;
    std::optional<qint64> isBookmark;
    std::optional<qint64> recentId;
    std::optional<RecordList<Categories>> categories;
    std::optional<RecordList<Tags>> tags;
    std::optional<RecordList<Casts>> casts;
    std::optional<qint64> views;
    std::optional<qint64> isAdult;
    std::optional<RecordList<MovieStreamingLinks>> movieStreamingLinks;
    std::optional<RecordList<MovieDownloadLinks>> movieDownloadLinks;

    TextArena arena; // holds the texts above

    static MovieInfo fromJson(const simdjson::dom::element &json);
    // Lists decode each title where it will stay.
    static void decodeInto(const simdjson::dom::element &json, MovieInfo &into);
    // A JSON array of title objects; null or any other value fails.
    static QList<MovieInfo> listFromJson(const simdjson::dom::element &json);
};
