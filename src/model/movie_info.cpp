#include "model/movie_info.h"

#include "model/json_reader.h"

MovieStreamingLinks MovieStreamingLinks::fromJson(const simdjson::dom::element &json)
{
    JsonObject o(json, "MovieStreamingLinks");
    MovieStreamingLinks r;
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
    r.arena = o.arena();
    return r;
}

MovieDownloadLinks MovieDownloadLinks::fromJson(const simdjson::dom::element &json)
{
    JsonObject o(json, "MovieDownloadLinks");
    MovieDownloadLinks r;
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
    r.arena = o.arena();
    return r;
}

Casts Casts::fromJson(const simdjson::dom::element &json)
{
    JsonObject o(json, "Casts");
    Casts r;
    r.name = o.utf8("name");
    r.profilePath = o.utf8("profile_path");
    r.arena = o.arena();
    return r;
}

Tags Tags::fromJson(const simdjson::dom::element &json)
{
    JsonObject o(json, "Tags");
    Tags r;
    r.id = o.integer("id");
    r.name = o.utf8("name");
    r.arena = o.arena();
    return r;
}

Categories Categories::fromJson(const simdjson::dom::element &json)
{
    JsonObject o(json, "Categories");
    Categories r;
    r.id = o.integer("id");
    r.tmdbGenreId = o.integer("tmdb_genre_id");
    r.name = o.utf8("name");
    r.arena = o.arena();
    return r;
}

MovieInfo MovieInfo::fromJson(const simdjson::dom::element &json)
{
    JsonObject o(json, "MovieInfo");
    MovieInfo r;
    r.id = o.integer("id");
    r.title = o.text("title");
    r.year = o.text("year");
    r.posterPath = o.utf8("poster_path");
    r.poster = o.text("poster");
    r.overview = o.utf8("overview");
    r.originalTitle = o.utf8("original_title");
    r.tmdbId = o.utf8("tmdb_id");
    r.imdbId = o.utf8("imdb_id");
    r.releaseDate = o.utf8("release_date");
    r.runtime = o.utf8("runtime");
    r.rating = o.text("rating");
    r.voteCount = o.utf8("vote_count");
    r.resolution = o.text("resolution");
    r.backdropPath = o.utf8("backdrop_path");
    r.directors = o.texts("directors").value_or(QStringList());
    r.tagline = o.utf8("tagline");
    r.type = o.text("type");
    r.bookmarkId = o.integer("bookmark_id");
    r.isBookmark = o.integer("is_bookmark");
    r.recentId = o.integer("recent_id");
    r.categories = o.records<Categories>("categories");
    r.tags = o.records<Tags>("tags");
    r.casts = o.records<Casts>("casts");
    r.views = o.integer("views");
    r.isAdult = o.integer("is_adult");
    r.movieStreamingLinks = o.records<MovieStreamingLinks>("movie_streaming_links");
    r.movieDownloadLinks = o.records<MovieDownloadLinks>("movie_download_links");
    r.arena = o.arena();
    return r;
}

QList<MovieInfo> MovieInfo::listFromJson(const simdjson::dom::element &json)
{
    return jsonread::listFromJson<MovieInfo>(json, "MovieInfo");
}
