#pragma once

// What the live page tests share: live channels and matches as the API answers them, served by
// the fake API (group pages by "offset", one channel's detail), and generated logos.

#include "../catalogue/browser_fixture.h"

#include "model/live_tv_model.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace livetest {

// A channel (or, every third one, a match) with id `id`.
inline QJsonObject entryJson(qint64 id, const QString &origin)
{
    QJsonObject o{{"id", id}, {"title", QStringLiteral("Channel %1").arg(id)},
                  {"logo", origin + QStringLiteral("/img/%1.png").arg(id)}};
    if (id % 3 == 0) {
        o.insert("type", "sport");
        o.insert("title", QStringLiteral("Match %1").arg(id));
        o.insert("league_title", "Premier League");
        o.insert("home_title", "Red Lions");
        o.insert("away_title", "Blue Hawks");
        o.insert("home_logo", origin + QStringLiteral("/img/%1.png").arg(id + 500));
        o.insert("away_logo", origin + QStringLiteral("/img/%1.png").arg(id + 700));
        o.insert("match_date", "2026-12-15 20:30");
        o.insert("banner_text", "LIVE");
    } else {
        o.insert("type", "tv");
        if (id % 2 == 0)
            o.insert("freeable_text", "FREE");
    }
    return o;
}

// Page p of a group: `rows` rows of `columns` entries, ids p * 1000 + row * 10 + column + 1.
inline qint64 entryId(int page, int row, int column)
{
    return page * 1000 + row * 10 + column + 1;
}

// Serves the group pages: page p has rowsPerPage.at(p) rows; "next" while a later page exists.
// Pages listed in `delayed` answer after `delayMs`.
inline void serveGroup(FakeApiServer &server, const QList<int> &rowsPerPage, int columns = 4,
                       QList<int> delayed = {}, int delayMs = 0)
{
    const QString origin = server.origin();
    server.on("GET", QStringLiteral("/api/v2/live/all"), [=](const RecordedRequest &r) {
        const int page = r.queryValue(QStringLiteral("offset")).toInt();
        QJsonArray data;
        for (int row = 0; page < rowsPerPage.size() && row < rowsPerPage.at(page); ++row) {
            QJsonArray items;
            for (int c = 0; c < columns; ++c)
                items.append(entryJson(entryId(page, row, c), origin));
            data.append(items);
        }
        ScriptedAnswer a = ScriptedAnswer::json(
            QJsonDocument(QJsonObject{{"data", data}, {"next", page + 1 < rowsPerPage.size()}})
                .toJson(QJsonDocument::Compact));
        if (delayed.contains(page))
            a.delayMs = delayMs;
        return a;
    });
}

// Serves one channel's detail at /api/live/<id>.
inline void serveDetail(FakeApiServer &server, qint64 id, const QJsonObject &data, const QJsonValue &next = QJsonValue())
{
    QJsonObject body{{"success", true}, {"data", data}};
    if (!next.isUndefined())
        body.insert("next", next);
    server.on("GET", QStringLiteral("/api/live/%1").arg(id),
              ScriptedAnswer::json(QJsonDocument(body).toJson(QJsonDocument::Compact)));
}

// The controls of `root` drawn as the focused one: those that say so ("focusLook"), and of the
// others the one that holds the focus.
inline QList<QWidget *> drawnFocused(QWidget *root)
{
    QList<QWidget *> out;
    for (QWidget *w : root->findChildren<QWidget *>()) {
        if (!w->isVisible())
            continue;
        const QVariant look = w->property("focusLook");
        if (look.isValid() ? look.toBool() : (w->focusPolicy() != Qt::NoFocus && w->hasFocus()))
            out << w;
    }
    return out;
}

} // namespace livetest
