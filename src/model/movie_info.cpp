/*
 * Decodes a catalogue title and the records it nests, using one field table per record type that
 * pairs each wire key with the member it fills. Each record's static decodeInto gives its table
 * the element and a record to fill in place, because these records delete copying.
 * MovieInfo::decodeInto then stores JsonFields::arena() in the title, the block its Utf8Text
 * fields point into. fromJson builds a single title this way, and listFromJson reads an array of
 * them.
 */
#include "model/movie_info.h"

#include "model/json_reader.h"

namespace {

// The server sends each record's keys in an order of its own; these tables read them whatever
// the order.

const RecordFields<MovieStreamingLinks> kStreamingLinkFields{
    "MovieStreamingLinks",
    {{"id", &MovieStreamingLinks::id},
     {"movie_id", &MovieStreamingLinks::movieId},
     {"streaming_link_id", &MovieStreamingLinks::streamingLinkId},
     {"server_name", &MovieStreamingLinks::serverName},
     {"url", &MovieStreamingLinks::url},
     {"quality_id", &MovieStreamingLinks::qualityId},
     {"quality", &MovieStreamingLinks::quality},
     {"resolution_id", &MovieStreamingLinks::resolutionId},
     {"resolution", &MovieStreamingLinks::resolution},
     {"viewable", &MovieStreamingLinks::viewable}}};

// This table matches the stream link table but has "server_name_id" in place of
// "streaming_link_id" and an extra "size".
const RecordFields<MovieDownloadLinks> kDownloadLinkFields{
    "MovieDownloadLinks",
    {{"id", &MovieDownloadLinks::id},
     {"movie_id", &MovieDownloadLinks::movieId},
     {"server_name_id", &MovieDownloadLinks::serverNameId},
     {"server_name", &MovieDownloadLinks::serverName},
     {"url", &MovieDownloadLinks::url},
     {"size", &MovieDownloadLinks::size},
     {"quality_id", &MovieDownloadLinks::qualityId},
     {"quality", &MovieDownloadLinks::quality},
     {"resolution_id", &MovieDownloadLinks::resolutionId},
     {"resolution", &MovieDownloadLinks::resolution},
     {"viewable", &MovieDownloadLinks::viewable}}};

// A cast record has no id, only the name and the picture path.
const RecordFields<Casts> kCastFields{"Casts", {{"name", &Casts::name}, {"profile_path", &Casts::profilePath}}};

const RecordFields<Tags> kTagFields{"Tags", {{"id", &Tags::id}, {"name", &Tags::name}}};

// "tmdb_genre_id" is kept apart from the catalogue's own "id", so a category carries both numbers.
const RecordFields<Categories> kCategoryFields{
    "Categories",
    {{"id", &Categories::id}, {"tmdb_genre_id", &Categories::tmdbGenreId}, {"name", &Categories::name}}};

// This table mixes kinds: plain keys such as "year" fill Utf8Text members, "directors" fills a
// list of texts, and "categories", "tags", "casts" and the two link keys fill optional RecordList
// members.
const RecordFields<MovieInfo> kTitleFields{
    "MovieInfo",
    {{"id", &MovieInfo::id},
     {"title", &MovieInfo::title},
     {"year", &MovieInfo::year},
     {"poster_path", &MovieInfo::posterPath},
     {"poster", &MovieInfo::poster},
     {"overview", &MovieInfo::overview},
     {"original_title", &MovieInfo::originalTitle},
     {"tmdb_id", &MovieInfo::tmdbId},
     {"imdb_id", &MovieInfo::imdbId},
     {"release_date", &MovieInfo::releaseDate},
     {"runtime", &MovieInfo::runtime},
     {"rating", &MovieInfo::rating},
     {"vote_count", &MovieInfo::voteCount},
     {"resolution", &MovieInfo::resolution},
     {"backdrop_path", &MovieInfo::backdropPath},
     {"directors", &MovieInfo::directors},
     {"tagline", &MovieInfo::tagline},
     {"type", &MovieInfo::type},
     {"bookmark_id", &MovieInfo::bookmarkId},
     {"is_bookmark", &MovieInfo::isBookmark},
     {"recent_id", &MovieInfo::recentId},
     {"categories", &MovieInfo::categories},
     {"tags", &MovieInfo::tags},
     {"casts", &MovieInfo::casts},
     {"views", &MovieInfo::views},
     {"is_adult", &MovieInfo::isAdult},
     {"movie_streaming_links", &MovieInfo::movieStreamingLinks},
     {"movie_download_links", &MovieInfo::movieDownloadLinks}}};

} // namespace

// The record is filled where it already sits. With copying deleted, a list can only decode each
// entry at its final place, so these views never move away from their arena.
void MovieStreamingLinks::decodeInto(const simdjson::dom::element &json, MovieStreamingLinks &r)
{
    kStreamingLinkFields.decodeInto(json, r);
}

void MovieDownloadLinks::decodeInto(const simdjson::dom::element &json, MovieDownloadLinks &r)
{
    kDownloadLinkFields.decodeInto(json, r);
}

void Casts::decodeInto(const simdjson::dom::element &json, Casts &r)
{
    kCastFields.decodeInto(json, r);
}

void Tags::decodeInto(const simdjson::dom::element &json, Tags &r)
{
    kTagFields.decodeInto(json, r);
}

void Categories::decodeInto(const simdjson::dom::element &json, Categories &r)
{
    kCategoryFields.decodeInto(json, r);
}

MovieInfo MovieInfo::fromJson(const simdjson::dom::element &json)
{
    MovieInfo r;
    decodeInto(json, r);
    return r;
}

// The title's texts and lists point into the arena that is current while its table runs.
void MovieInfo::decodeInto(const simdjson::dom::element &json, MovieInfo &r)
{
    kTitleFields.decodeInto(json, r);
    // This is stored after the fields are filled, so the title holds the very block its texts and
    // borrowed lists were just written into. Without it, those views would point into a block that
    // nothing keeps alive.
    r.arena = JsonFields::arena();
}

// The name given here matches the one the title table carries.
QList<MovieInfo> MovieInfo::listFromJson(const simdjson::dom::element &json)
{
    return jsonread::listFromJson<MovieInfo>(json, "MovieInfo");
}
