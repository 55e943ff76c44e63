/*
 * Builds the three JSON bodies the home benchmarks serve, each as compact bytes wrapped in an
 * object with success true and a data array. Every picture address in them is formed from the
 * caller's origin, so the bodies point at whichever server serves the pictures. homeBody nests
 * titleJson objects into rows; liveBody and bannerBody build flat lists.
 */
#pragma once
// The home page's answers as the home benchmarks serve them: 20 rows of 20 titles, twelve live
// channels and a See More tile, five banners, and generated pictures for all of them.
#include "bench_pictures.h"

#include <QBuffer>
#include <QByteArray>
#include <QColor>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLinearGradient>
#include <QPainter>
#include <QString>

namespace homepayload {

using benchpictures::picture;

constexpr int kRows = 20;
constexpr int kTitles = 20;
constexpr int kLiveEntries = 12; // and a See More tile after them
constexpr int kBanners = 5;

// Every varying field follows from id: for 1203 the year is 2000 + 3 = 2003, the rating is 7.3,
// the resolution is 4K because 1203 % 3 is 0, and the type is tv-show because the id is odd.
inline QJsonObject titleJson(int id, const QString &origin)
{
    const QString n = QString::number(id);
    return QJsonObject{{"id", id},
                       {"title", QStringLiteral("Title %1 of the Long Evening").arg(id)},
                       {"year", QString::number(2000 + id % 25)},
                       {"poster", origin + "/images/poster/" + n + ".jpg"},
                       {"rating", QStringLiteral("7.%1").arg(id % 10)},
                       {"resolution", id % 3 ? "HD" : "4K"},
                       {"type", id % 2 ? "tv-show" : "movie"},
                       {"is_adult", 0},
                       {"categories", QJsonArray{QJsonObject{{"id", 28}, {"tmdb_genre_id", 28}, {"name", "Action"}}}},
                       {"directors", QJsonArray{"Ana Vidal"}}};
}

inline QByteArray homeBody(const QString &origin)
{
    // Row types cycle by r % 6, so rows 0, 6, 12 and 18 are all movie rows.
    static const char *types[] = {"movie", "serie", "movie-tag", "serie-tag", "movie-collection", "serie-collection"};
    QJsonArray rows;
    for (int r = 0; r < kRows; ++r) {
        QJsonArray items;
        for (int t = 0; t < kTitles; ++t)
            items.append(titleJson(1000 + r * 100 + t, origin));
        rows.append(QJsonObject{{"title", QStringLiteral("Row %1").arg(r + 1)},
                                {"type", types[r % 6]},
                                {"keyword", QStringLiteral("keyword-%1").arg(r + 1)},
                                {"data", items}});
    }
    return QJsonDocument(QJsonObject{{"success", true}, {"data", rows}}).toJson(QJsonDocument::Compact);
}

inline QByteArray liveBody(const QString &origin)
{
    QJsonArray data;
    for (int i = 0; i < kLiveEntries; ++i) {
        data.append(QJsonObject{{"id", 900 + i},
                                {"title", QStringLiteral("Channel %1").arg(i + 1)},
                                {"logo", origin + QStringLiteral("/images/logo/%1.png").arg(i)},
                                {"type", i < 6 ? "sport" : "news"},
                                {"banner_text", i % 4 == 0 ? "LIVE" : ""}});
    }
    // This empty object after the channels is the See More tile, which makes 13 entries.
    data.append(QJsonObject{});
    return QJsonDocument(QJsonObject{{"success", true}, {"data", data}}).toJson(QJsonDocument::Compact);
}

inline QByteArray bannerBody(const QString &origin)
{
    QJsonArray data;
    for (int i = 0; i < kBanners; ++i)
        data.append(QJsonObject{{"banner", origin + QStringLiteral("/images/banner/%1.jpg").arg(i)},
                                {"url", QStringLiteral("https://tavlion.example/offer/%1").arg(i)}});
    return QJsonDocument(QJsonObject{{"success", true}, {"data", data}}).toJson(QJsonDocument::Compact);
}

} // namespace homepayload
