#pragma once

// A series as the series, season and episode tests serve it: series 42 with two seasons of
// episodes and a third without "episodes", and the episode answers of its episodes.

#include "title_fixture.h"

#include "provider/series_detail_provider.h"

namespace seriestest {

using namespace titletest;

inline QJsonObject episodeJson(qint64 id, int season, int number, const QString &name, int lastPlay = 0)
{
    return {{"id", id},         {"season_number", season}, {"episode_number", number},
            {"name", name},     {"runtime", "45"},         {"rating", "8.0"},
            {"air_date", "2021-03-0" + QString::number(number)}, {"is_last_play", lastPlay}};
}

// Season 421 ("Season 1": episodes 42101-42103, the second played last), season 422
// ("Season 2": 42201, 42202) and season 423 ("Extras", no "episodes").
inline QJsonObject seriesJson(qint64 id = 42, const QString &title = "Harbour Nights", qint64 lastPlayed = 42102)
{
    const auto ep = [lastPlayed](qint64 epId, int season, int number, const QString &name) {
        return episodeJson(epId, season, number, name, epId == lastPlayed ? 1 : 0);
    };
    return QJsonObject{
        {"id", id},
        {"title", title},
        {"year", "2021"},
        {"poster", "https://img.invalid/series.png"},
        {"overview", QString::fromUtf8("ဆိပ်ကမ်းမြို့ ညများ။ Nights in a harbour town.")},
        {"rating", "8.1"},
        {"directors", QJsonArray{"Mara Quell"}},
        {"categories", QJsonArray{QJsonObject{{"id", 7}, {"name", "Drama"}}, QJsonObject{{"id", 9}, {"name", "Crime"}}}},
        {"tags", QJsonArray{QJsonObject{{"id", 3}, {"name", "noir"}}, QJsonObject{{"id", 4}, {"name", "port"}}}},
        {"casts", QJsonArray{QJsonObject{{"name", "Ana Lind"}, {"profile_path", "https://img.invalid/a.png"}},
                             QJsonObject{{"name", "Bo Sten"}},
                             QJsonObject{{"name", "Cyd Ross"}}}},
        {"is_bookmark", 0},
        {"bookmark_id", 0},
        {"seasons", QJsonArray{
                        QJsonObject{{"id", 421}, {"name", "Season 1"},
                                    {"episodes", QJsonArray{ep(42101, 1, 1, "Arrival"), ep(42102, 1, 2, "Low Tide"),
                                                            ep(42103, 1, 3, "Fog")}}},
                        QJsonObject{{"id", 422}, {"name", "Season 2"},
                                    {"episodes", QJsonArray{ep(42201, 2, 1, "Return"), ep(42202, 2, 2, "Ashore")}}},
                        QJsonObject{{"id", 423}, {"name", "Extras"}},
                    }},
    };
}

inline QByteArray seriesBody(const QJsonObject &series)
{
    return compact({{"success", true}, {"data", series}, {"message", "Success"}, {"premium_expired", false}});
}

// The episode answer: the episode with its neighbours (null at either end) and links.
inline QJsonObject episodeDetail(qint64 id, int season, int number, QJsonValue previous, QJsonValue next,
                                 const QJsonArray &links)
{
    QJsonObject o = episodeJson(id, season, number, QStringLiteral("Episode %1").arg(id));
    o["previous_episode_id"] = previous;
    o["next_episode_id"] = next;
    o["tvshow_streaming_links"] = links;
    return o;
}

inline QByteArray episodeBody(const QJsonObject &episode, std::optional<bool> premiumExpired = false)
{
    QJsonObject envelope{{"success", true}, {"data", episode}, {"message", "Success"}};
    if (premiumExpired)
        envelope["premium_expired"] = *premiumExpired;
    return compact(envelope);
}

// The Episodes record of an episode of seriesJson(), as the season page hands it on.
inline Episodes episodeRecord(qint64 id, int season, int number)
{
    Episodes e;
    e.id = id;
    e.seasonNumber = season;
    e.episodeNumber = number;
    return e;
}

} // namespace seriestest
