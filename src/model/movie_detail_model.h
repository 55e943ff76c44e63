#pragma once

// The movie detail answer: the title with its links, casts and categories.

#include "model/movie_info.h"

#include <QByteArray>

#include <optional>

struct MovieDetailModel
{
    std::optional<bool> success;
    std::optional<MovieInfo> data;
    std::optional<QString> message;
    // Null when the server leaves it out; the link chooser then counts it as false.
    std::optional<bool> premiumExpired;

    static MovieDetailModel fromJson(const simdjson::dom::element &json);
    // Parses and decodes a whole reply body.
    static MovieDetailModel fromJson(const QByteArray &body);
};
