#pragma once

// The index lists of the catalogue (categories, tags, collections), the home rows and the home
// banners.

#include "model/movie_info.h"

#include <QByteArray>

#include <optional>

// One category, tag or collection.
struct MovieCategory
{
    std::optional<qint64> id;
    std::optional<qint64> tmdbGenreId;
    std::optional<QString> name;
    std::optional<QString> createdAt;
    std::optional<QString> updatedAt;

    static MovieCategory fromJson(const simdjson::dom::element &json);
};

// The whole answer of a category, tag or collection list.
struct CategoriesResponse
{
    std::optional<bool> success;
    std::optional<QList<MovieCategory>> data;
    std::optional<bool> next;
    std::optional<QString> message;

    static CategoriesResponse fromJson(const simdjson::dom::element &json);
    // Parses and decodes a whole reply body.
    static CategoriesResponse fromJson(const QByteArray &body);
};

// One home row: `title` over the titles of `data`; See More opens the list named by `type` and
// `keyword`.
struct HomeMovieDataResponse
{
    std::optional<QString> title;
    std::optional<QList<MovieInfo>> data;
    std::optional<QString> type;
    std::optional<QString> keyword;

    static HomeMovieDataResponse fromJson(const simdjson::dom::element &json);
    // The "data" array of the home answer; null or any other value fails.
    static QList<HomeMovieDataResponse> listFromJson(const simdjson::dom::element &json);
};

// One home banner: the image and the link it opens.
struct BannerPict
{
    std::optional<QString> banner;
    std::optional<QString> url;

    static BannerPict fromJson(const simdjson::dom::element &json);
    // The "data" array of the banner answer; null or any other value fails.
    static QList<BannerPict> listFromJson(const simdjson::dom::element &json);
};
