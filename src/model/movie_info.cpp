#include "model/movie_info.h"

#include "model/json_reader.h"

namespace {

// What stream and download links alike say of their picture, in the order they send it.
template <typename Link>
void readQuality(JsonObject &o, Link &r)
{
    r.qualityId = o.integer("quality_id");
    r.quality = o.text("quality");
    r.resolutionId = o.integer("resolution_id");
    r.resolution = o.text("resolution");
    r.viewable = o.text("viewable");
}

} // namespace

MovieStreamingLinks MovieStreamingLinks::fromJson(const simdjson::dom::element &json)
{
    JsonObject o(json, "MovieStreamingLinks");
    MovieStreamingLinks r;
    r.id = o.integer("id");
    r.movieId = o.integer("movie_id");
    r.streamingLinkId = o.integer("streaming_link_id");
    r.serverName = o.text("server_name");
    r.url = o.text("url");
    readQuality(o, r);
    return r;
}

MovieDownloadLinks MovieDownloadLinks::fromJson(const simdjson::dom::element &json)
{
    JsonObject o(json, "MovieDownloadLinks");
    MovieDownloadLinks r;
    r.id = o.integer("id");
    r.movieId = o.integer("movie_id");
    r.serverNameId = o.integer("server_name_id");
    r.serverName = o.text("server_name");
    r.url = o.text("url");
    r.size = o.text("size");
    readQuality(o, r);
    return r;
}

Casts Casts::fromJson(const simdjson::dom::element &json)
{
    JsonObject o(json, "Casts");
    Casts r;
    r.name = o.text("name");
    r.profilePath = o.text("profile_path");
    return r;
}

Tags Tags::fromJson(const simdjson::dom::element &json)
{
    JsonObject o(json, "Tags");
    Tags r;
    r.id = o.integer("id");
    r.name = o.text("name");
    return r;
}

Categories Categories::fromJson(const simdjson::dom::element &json)
{
    JsonObject o(json, "Categories");
    Categories r;
    r.id = o.integer("id");
    r.tmdbGenreId = o.integer("tmdb_genre_id");
    r.name = o.text("name");
    return r;
}

MovieInfo MovieInfo::fromJson(const simdjson::dom::element &json)
{
    JsonObject o(json, "MovieInfo");
    MovieInfo r;
    r.id = o.integer("id");
    r.title = o.text("title");
    r.year = o.text("year");
    r.posterPath = o.text("poster_path");
    r.poster = o.text("poster");
    r.overview = o.text("overview");
    r.originalTitle = o.text("original_title");
    r.tmdbId = o.text("tmdb_id");
    r.imdbId = o.text("imdb_id");
    r.releaseDate = o.text("release_date");
    r.runtime = o.text("runtime");
    r.rating = o.text("rating");
    r.voteCount = o.text("vote_count");
    r.resolution = o.text("resolution");
    r.backdropPath = o.text("backdrop_path");
    r.directors = o.texts("directors").value_or(QStringList());
    r.tagline = o.text("tagline");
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
    return r;
}

QList<MovieInfo> MovieInfo::listFromJson(const simdjson::dom::element &json)
{
    return jsonread::listFromJson<MovieInfo>(json, "MovieInfo");
}
