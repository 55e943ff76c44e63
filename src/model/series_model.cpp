/*
 * Decodes the series answer and the episode answer by reading each key by name through JsonObject,
 * which has one accessor per expected kind: integer, text, number, boolean, list of texts, a
 * nested record, a QList of records, or an arena-backed record list. The series answer nests Data,
 * then Seasons, then Episodes. The episode answer puts a single Episodes record under "data". The
 * link, cast, category and tag lists reuse the movie records and so decode as RecordLists, while
 * seasons and episodes are plain QLists.
 */
#include "model/series_model.h"

#include "model/json_reader.h"

Episodes Episodes::fromJson(const simdjson::dom::element &json)
{
    JsonObject o(json, "Episodes");
    Episodes r;
    r.id = o.integer("id");
    r.tvShowId = o.integer("tv_show_id");
    r.seasonId = o.integer("season_id");
    r.seasonNumber = o.integer("season_number");
    r.tmdbEpisodeId = o.integer("tmdb_episode_id");
    r.name = o.text("name");
    r.overview = o.text("overview");
    r.poster = o.text("poster");
    r.episodeNumber = o.integer("episode_number");
    r.runtime = o.text("runtime");
    r.rating = o.text("rating");
    r.voteCount = o.text("vote_count");
    r.airDate = o.text("air_date");
    r.isLastPlay = o.integer("is_last_play");
    // These ids are read as doubles, so an id sent as 12 arrives as 12.0; a caller comparing them
    // with qint64 ids must convert.
    r.nextEpisodeId = o.number("next_episode_id");
    r.previousEpisodeId = o.number("previous_episode_id");
    // Episodes has no arena member of its own, unlike MovieInfo, so the block under these lists is
    // kept only by the lists themselves.
    r.tvshowStreamingLinks = o.recordList<MovieStreamingLinks>("tvshow_streaming_links");
    r.tvshowDownloadLinks = o.recordList<MovieDownloadLinks>("tvshow_download_links");
    return r;
}

Seasons Seasons::fromJson(const simdjson::dom::element &json)
{
    JsonObject o(json, "Seasons");
    Seasons r;
    r.id = o.integer("id");
    r.tvShowId = o.integer("tv_show_id");
    r.tmdbSeasonId = o.integer("tmdb_season_id");
    r.name = o.text("name");
    r.episodeCount = o.integer("episode_count");
    r.overview = o.text("overview");
    r.poster = o.text("poster");
    r.seasonNumber = o.integer("season_number");
    r.rating = o.text("rating");
    r.airDate = o.text("air_date");
    // Episodes go into a plain QList, one Episodes::fromJson per element, while the links inside
    // each episode stay arena-backed.
    r.episodes = o.records<Episodes>("episodes");
    return r;
}

Data Data::fromJson(const simdjson::dom::element &json)
{
    JsonObject o(json, "Data");
    Data r;
    r.id = o.integer("id");
    r.title = o.text("title");
    r.year = o.text("year");
    r.poster = o.text("poster");
    r.overview = o.text("overview");
    r.originalTitle = o.text("original_title");
    r.releaseDate = o.text("release_date");
    o.text("runtime"); // checked for its kind only
    r.rating = o.text("rating");
    r.voteCount = o.text("vote_count");
    r.backdropPath = o.text("backdrop_path");
    r.directors = o.texts("directors");
    r.tagline = o.text("tagline");
    r.tvshowStatus = o.text("tvshow_status");
    r.tvshowType = o.text("tvshow_type");
    r.isBookmark = o.integer("is_bookmark");
    r.bookmarkId = o.integer("bookmark_id");
    // These are the same arena-backed lists MovieInfo uses, but Data holds no arena, so each list
    // keeps its own hold on the block.
    r.casts = o.recordList<Casts>("casts");
    r.categories = o.recordList<Categories>("categories");
    r.tags = o.recordList<Tags>("tags");
    r.views = o.integer("views");
    r.seasons = o.records<Seasons>("seasons");
    return r;
}

// Both answers share these four top-level keys and differ only in "data": a Data record here, an
// Episodes record in the episode answer.
SeriesModel SeriesModel::fromJson(const simdjson::dom::element &json)
{
    JsonObject o(json, "SeriesModel");
    SeriesModel r;
    r.success = o.boolean("success");
    r.data = o.record<Data>("data");
    r.message = o.text("message");
    r.premiumExpired = o.boolean("premium_expired");
    return r;
}

SeriesModel SeriesModel::fromJson(const QByteArray &body)
{
    return JsonDocument::decode<SeriesModel>(body, "SeriesModel");
}

EpisodeDetailResponse EpisodeDetailResponse::fromJson(const simdjson::dom::element &json)
{
    JsonObject o(json, "EpisodeDetailResponse");
    EpisodeDetailResponse r;
    r.success = o.boolean("success");
    r.data = o.record<Episodes>("data");
    r.message = o.text("message");
    r.premiumExpired = o.boolean("premium_expired");
    return r;
}

// This goes through the same JsonDocument::decode path as the series body, with only the record
// type and name changed.
EpisodeDetailResponse EpisodeDetailResponse::fromJson(const QByteArray &body)
{
    return JsonDocument::decode<EpisodeDetailResponse>(body, "EpisodeDetailResponse");
}
