#pragma once

// The catalogue title, movie or series alike, and the small records it nests. Every record
// decodes strictly (model/json_reader.h): a value of another kind fails the whole answer.

#include "model/decode_error.h"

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
    std::optional<QString> serverName;
    std::optional<QString> url;
    std::optional<qint64> qualityId;
    std::optional<QString> quality;
    std::optional<qint64> resolutionId;
    std::optional<QString> resolution;
    std::optional<QString> viewable;

    static MovieStreamingLinks fromJson(const simdjson::dom::element &json);
};

// One download link of a movie or an episode; held with its title, shown nowhere.
struct MovieDownloadLinks
{
    std::optional<qint64> id;
    std::optional<qint64> movieId;
    std::optional<qint64> serverNameId;
    std::optional<QString> serverName;
    std::optional<QString> url;
    std::optional<QString> size;
    std::optional<qint64> qualityId;
    std::optional<QString> quality;
    std::optional<qint64> resolutionId;
    std::optional<QString> resolution;
    std::optional<QString> viewable;

    static MovieDownloadLinks fromJson(const simdjson::dom::element &json);
};

struct Casts
{
    std::optional<QString> name;
    std::optional<QString> profilePath;

    static Casts fromJson(const simdjson::dom::element &json);
};

struct Tags
{
    std::optional<qint64> id;
    std::optional<QString> name;

    static Tags fromJson(const simdjson::dom::element &json);
};

struct Categories
{
    std::optional<qint64> id;
    std::optional<qint64> tmdbGenreId;
    std::optional<QString> name;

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
    std::optional<QString> posterPath;
    std::optional<QString> poster;
    std::optional<QString> overview;
    std::optional<QString> originalTitle;
    std::optional<QString> tmdbId;
    std::optional<QString> imdbId;
    std::optional<QString> releaseDate;
    std::optional<QString> runtime;
    std::optional<QString> rating;
    std::optional<QString> voteCount;
    std::optional<QString> resolution;
    std::optional<QString> backdropPath;
    QStringList directors; // absent or null gives an empty list, never null
    std::optional<QString> tagline;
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

    static MovieInfo fromJson(const simdjson::dom::element &json);
    // A JSON array of title objects; null or any other value fails.
    static QList<MovieInfo> listFromJson(const simdjson::dom::element &json);
};
