/*
 * Decodes the movie detail answer. The byte form goes through JsonDocument::decode; the element
 * form reads the four top-level keys, with "data" decoded as one MovieInfo record.
 */
#include "model/movie_detail_model.h"

#include "model/json_reader.h"

MovieDetailModel MovieDetailModel::fromJson(const simdjson::dom::element &json)
{
    JsonObject o(json, "MovieDetailModel");
    MovieDetailModel r;
    r.success = o.boolean("success");
    r.data = o.record<MovieInfo>("data");
    r.message = o.text("message");
    r.premiumExpired = o.boolean("premium_expired");
    return r;
}

MovieDetailModel MovieDetailModel::fromJson(const QByteArray &body)
{
    return JsonDocument::decode<MovieDetailModel>(body, "MovieDetailModel");
}
