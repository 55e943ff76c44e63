/*
 * Decodes the catalogue's category, home-row and banner answers through JsonObject, each record
 * reading its keys by name and leaving absent or null ones unset. The list readers pass whole
 * arrays to jsonread::listFromJson, and CategoriesResponse can also decode a raw reply body
 * through JsonDocument.
 */
#include "model/category_models.h"

#include "model/json_reader.h"

MovieCategory MovieCategory::fromJson(const simdjson::dom::element &json)
{
    JsonObject o(json, "MovieCategory");
    MovieCategory r;
    r.id = o.integer("id");
    r.tmdbGenreId = o.integer("tmdb_genre_id");
    r.name = o.text("name");
    r.createdAt = o.text("created_at");
    r.updatedAt = o.text("updated_at");
    return r;
}

CategoriesResponse CategoriesResponse::fromJson(const simdjson::dom::element &json)
{
    JsonObject o(json, "CategoriesResponse");
    CategoriesResponse r;
    r.success = o.boolean("success");
    // Unlike ProfileData's device list, an absent or null "data" stays nullopt here, so callers
    // can tell a missing list from an empty one.
    r.data = o.records<MovieCategory>("data");
    r.next = o.boolean("next");
    r.message = o.text("message");
    return r;
}

// JsonDocument::decode is handed the record's name so that a body that fails to parse or decode
// names CategoriesResponse in its DecodeError.
CategoriesResponse CategoriesResponse::fromJson(const QByteArray &body)
{
    return JsonDocument::decode<CategoriesResponse>(body, "CategoriesResponse");
}

HomeMovieDataResponse HomeMovieDataResponse::fromJson(const simdjson::dom::element &json)
{
    JsonObject o(json, "HomeMovieDataResponse");
    HomeMovieDataResponse r;
    r.title = o.text("title");
    // Each row's titles decode as full MovieInfo records, so a bad title fails the whole home
    // answer.
    r.data = o.records<MovieInfo>("data");
    r.type = o.text("type");
    r.keyword = o.text("keyword");
    return r;
}

QList<HomeMovieDataResponse> HomeMovieDataResponse::listFromJson(const simdjson::dom::element &json)
{
    return jsonread::listFromJson<HomeMovieDataResponse>(json, "HomeMovieDataResponse");
}

BannerPict BannerPict::fromJson(const simdjson::dom::element &json)
{
    JsonObject o(json, "BannerPict");
    BannerPict r;
    r.banner = o.text("banner");
    r.url = o.text("url");
    return r;
}

QList<BannerPict> BannerPict::listFromJson(const simdjson::dom::element &json)
{
    return jsonread::listFromJson<BannerPict>(json, "BannerPict");
}
