#include "model/movie_info.h"

#include "model/json_reader.h"

void MovieStreamingLinks::decodeInto(const simdjson::dom::element &json, MovieStreamingLinks &r)
{
    JsonObject o(json, "MovieStreamingLinks");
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

void MovieDownloadLinks::decodeInto(const simdjson::dom::element &json, MovieDownloadLinks &r)
{
    JsonObject o(json, "MovieDownloadLinks");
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

void Casts::decodeInto(const simdjson::dom::element &json, Casts &r)
{
    JsonObject o(json, "Casts");
    r.name = o.utf8("name");
    r.profilePath = o.utf8("profile_path");
}

void Tags::decodeInto(const simdjson::dom::element &json, Tags &r)
{
    JsonObject o(json, "Tags");
    r.id = o.integer("id");
    r.name = o.utf8("name");
}

void Categories::decodeInto(const simdjson::dom::element &json, Categories &r)
{
    JsonObject o(json, "Categories");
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

void MovieInfo::decodeInto(const simdjson::dom::element &json, MovieInfo &r)
{
    JsonObject o(json, "MovieInfo");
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
