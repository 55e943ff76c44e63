#pragma once

// The series answer (the series record with its seasons and their episodes) and the episode
// answer. A wrong kind anywhere in the tree fails the whole answer.

#include "model/movie_info.h"

#include <QByteArray>

#include <optional>

// One episode, inside a season or as the episode answer's "data".
struct Episodes
{
    std::optional<qint64> id;
    std::optional<qint64> tvShowId;
    std::optional<qint64> seasonId;
    std::optional<qint64> seasonNumber;
    std::optional<qint64> tmdbEpisodeId;
    std::optional<QString> name;
    std::optional<QString> overview;
    std::optional<QString> poster;
    std::optional<qint64> episodeNumber;
    std::optional<QString> runtime;
    std::optional<QString> rating;
    std::optional<QString> voteCount;
    std::optional<QString> airDate;
    std::optional<qint64> isLastPlay;
    // The server writes these ids as integers or reals; null means no next / previous episode.
    std::optional<double> nextEpisodeId;
    std::optional<double> previousEpisodeId;
    std::optional<RecordList<MovieStreamingLinks>> tvshowStreamingLinks;
    std::optional<RecordList<MovieDownloadLinks>> tvshowDownloadLinks;

    static Episodes fromJson(const simdjson::dom::element &json);
};

struct Seasons
{
    std::optional<qint64> id;
    std::optional<qint64> tvShowId;
    std::optional<qint64> tmdbSeasonId;
    std::optional<QString> name;
    std::optional<qint64> episodeCount;
    std::optional<QString> overview;
    std::optional<QString> poster;
    std::optional<qint64> seasonNumber;
    std::optional<QString> rating;
    std::optional<QString> airDate;
    std::optional<QList<Episodes>> episodes;

    static Seasons fromJson(const simdjson::dom::element &json);
};

// The series record of the series answer. Unlike MovieInfo, absent "directors" stays null, and
// "runtime" is checked for its kind but not kept.
struct Data
{
    std::optional<qint64> id;
    std::optional<QString> title;
    std::optional<QString> year;
    std::optional<QString> poster;
    std::optional<QString> overview;
    std::optional<QString> originalTitle;
    std::optional<QString> releaseDate;
    std::optional<QString> rating;
    std::optional<QString> voteCount;
    std::optional<QString> backdropPath;
    std::optional<QStringList> directors;
    std::optional<QString> tagline;
    std::optional<QString> tvshowStatus;
    std::optional<QString> tvshowType;
    std::optional<qint64> isBookmark;
    std::optional<qint64> bookmarkId;
    std::optional<RecordList<Casts>> casts;
    std::optional<RecordList<Categories>> categories;
    std::optional<RecordList<Tags>> tags;
    std::optional<qint64> views;
    std::optional<QList<Seasons>> seasons;

    static Data fromJson(const simdjson::dom::element &json);
};

struct SeriesModel
{
    std::optional<bool> success;
    std::optional<Data> data;
    std::optional<QString> message;
    std::optional<bool> premiumExpired;

    static SeriesModel fromJson(const simdjson::dom::element &json);
    // Parses and decodes a whole reply body.
    static SeriesModel fromJson(const QByteArray &body);
};

struct EpisodeDetailResponse
{
    std::optional<bool> success;
    std::optional<Episodes> data;
    std::optional<QString> message;
    std::optional<bool> premiumExpired;

    static EpisodeDetailResponse fromJson(const simdjson::dom::element &json);
    // Parses and decodes a whole reply body.
    static EpisodeDetailResponse fromJson(const QByteArray &body);
};
