#include "model/movie_info.h"

#include "model/json_reader.h"

// Each record's keys in the order its reader asks for them (see JsonKeys).
constexpr JsonKeys kMovieStreamingLinksKeys{"id", "movie_id", "streaming_link_id", "server_name", "url", "quality_id",
    "quality", "resolution_id", "resolution", "viewable"};

void MovieStreamingLinks::decodeInto(const simdjson::dom::element &json, MovieStreamingLinks &r)
{
    JsonObject o(json, "MovieStreamingLinks", kMovieStreamingLinksKeys);
    r.id = o.integer("id");
    r.movieId = o.integer("movie_id");
    r.streamingLinkId = o.integer("streaming_link_id");
    r.serverName = o.utf8("server_name");
    r.url = o.utf8("url");
    r.qualityId = o.integer("quality_id");
    r.quality = o.utf8("quality");
    r.resolutionId = o.integer("resolution_id");
    r.resolution = o.utf8("resolution");
    r.viewable = o.utf8("viewable");
}

constexpr JsonKeys kMovieDownloadLinksKeys{"id", "movie_id", "server_name_id", "server_name", "url", "size",
    "quality_id", "quality", "resolution_id", "resolution", "viewable"};

void MovieDownloadLinks::decodeInto(const simdjson::dom::element &json, MovieDownloadLinks &r)
{
    JsonObject o(json, "MovieDownloadLinks", kMovieDownloadLinksKeys);
    r.id = o.integer("id");
    r.movieId = o.integer("movie_id");
    r.serverNameId = o.integer("server_name_id");
    r.serverName = o.utf8("server_name");
    r.url = o.utf8("url");
    r.size = o.utf8("size");
    r.qualityId = o.integer("quality_id");
    r.quality = o.utf8("quality");
    r.resolutionId = o.integer("resolution_id");
    r.resolution = o.utf8("resolution");
    r.viewable = o.utf8("viewable");
}

constexpr JsonKeys kCastsKeys{"name", "profile_path"};

void Casts::decodeInto(const simdjson::dom::element &json, Casts &r)
{
    JsonObject o(json, "Casts", kCastsKeys);
    r.name = o.utf8("name");
    r.profilePath = o.utf8("profile_path");
}

constexpr JsonKeys kTagsKeys{"id", "name"};

void Tags::decodeInto(const simdjson::dom::element &json, Tags &r)
{
    JsonObject o(json, "Tags", kTagsKeys);
    r.id = o.integer("id");
    r.name = o.utf8("name");
}

constexpr JsonKeys kCategoriesKeys{"id", "tmdb_genre_id", "name"};

void Categories::decodeInto(const simdjson::dom::element &json, Categories &r)
{
    JsonObject o(json, "Categories", kCategoriesKeys);
    r.id = o.integer("id");
    r.tmdbGenreId = o.integer("tmdb_genre_id");
    r.name = o.utf8("name");
}

MovieInfo MovieInfo::fromJson(const simdjson::dom::element &json)
{
    MovieInfo r;
    decodeInto(json, r);
    return r;
}

constexpr JsonKeys kMovieInfoKeys{"id", "title", "year", "poster_path", "poster", "overview", "original_title",
    "tmdb_id", "imdb_id", "release_date", "runtime", "rating", "vote_count", "resolution",
    "backdrop_path", "directors", "tagline", "type", "bookmark_id", "is_bookmark",
    "recent_id", "categories", "tags", "casts", "views", "is_adult",
    "movie_streaming_links", "movie_download_links"};

void MovieInfo::decodeInto(const simdjson::dom::element &json, MovieInfo &r)
{
    JsonObject o(json, "MovieInfo", kMovieInfoKeys);
    r.id = o.integer("id");
    r.title = o.utf8("title");
    r.year = o.utf8("year");
    r.posterPath = o.utf8("poster_path");
    r.poster = o.utf8("poster");
    r.overview = o.utf8("overview");
    r.originalTitle = o.utf8("original_title");
    r.tmdbId = o.utf8("tmdb_id");
    r.imdbId = o.utf8("imdb_id");
    r.releaseDate = o.utf8("release_date");
    r.runtime = o.utf8("runtime");
    r.rating = o.utf8("rating");
    r.voteCount = o.utf8("vote_count");
    r.resolution = o.utf8("resolution");
    r.backdropPath = o.utf8("backdrop_path");
    o.utf8ListInto("directors", r.directors);
    r.tagline = o.utf8("tagline");
    r.type = o.utf8("type");
    r.bookmarkId = o.integer("bookmark_id");
    r.isBookmark = o.integer("is_bookmark");
    r.recentId = o.integer("recent_id");
    o.recordListInto<Categories>("categories", r.categories);
    o.recordListInto<Tags>("tags", r.tags);
    o.recordListInto<Casts>("casts", r.casts);
    r.views = o.integer("views");
    r.isAdult = o.integer("is_adult");
    o.recordListInto<MovieStreamingLinks>("movie_streaming_links", r.movieStreamingLinks);
    o.recordListInto<MovieDownloadLinks>("movie_download_links", r.movieDownloadLinks);
    r.arena = o.arena();
}

QList<MovieInfo> MovieInfo::listFromJson(const simdjson::dom::element &json)
{
    return jsonread::listFromJson<MovieInfo>(json, "MovieInfo");
}
