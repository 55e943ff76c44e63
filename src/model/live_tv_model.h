#pragma once

// Live television: a channel or a match with its stream links, and the answer for one channel.

#include "model/decode_error.h"
#include "model/json_map.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QtGlobal>

#include <optional>

namespace simdjson::dom {
class element;
}

// One stream link of a live channel. `url` stays encrypted as received. A link of `type` "drm"
// plays in the clear-key player with `drmKeysList`; `referer` and `userAgent` travel as the
// "Referer" and "User-Agent" request headers.
struct LiveStreamingLinks
{
    std::optional<qint64> id;
    std::optional<qint64> serverId;
    std::optional<QString> serverName;
    std::optional<QString> url;
    std::optional<QString> viewable;
    std::optional<QString> resolution;
    std::optional<QString> referer;
    std::optional<QString> userAgent; // "user-agent" on the wire
    std::optional<QString> type;
    std::optional<QString> drmId;
    std::optional<QString> drmKey;
    std::optional<JsonMap> drmKeysList;
    std::optional<QString> bannerText;
    std::optional<qint64> isPeacock;
    std::optional<qint64> isMxPlayer;

    static LiveStreamingLinks fromJson(const simdjson::dom::element &json);
    static QList<LiveStreamingLinks> listFromJson(const simdjson::dom::element &json);
};

// One live channel or, with `type` "sport", one match. Screens build records by hand with
// designated initializers, every field left out being null: `LiveTvModel{}` is the See More
// tile of a live strip, `LiveTvModel{.id = 7, .type = QStringLiteral("sport")}` what a deep link opens.
// Decoding always gives `streamingLinks` a list (empty when the key is absent or null).
struct LiveTvModel
{
    std::optional<qint64> id;
    std::optional<QString> title;
    std::optional<QString> logo;
    std::optional<QString> leagueTitle;
    std::optional<QString> homeLogo;
    std::optional<QString> awayLogo;
    std::optional<QString> homeTitle;
    std::optional<QString> awayTitle;
    std::optional<QString> matchDate;
    std::optional<QString> type;
    std::optional<qint64> isShowPremiumBtn;
    std::optional<qint64> isShowPlayerLogo;
    std::optional<qint64> isShowDefaultLink;
    std::optional<QList<LiveStreamingLinks>> streamingLinks;
    std::optional<QString> description;
    std::optional<QString> bannerText;
    std::optional<QString> freeableText;

    static LiveTvModel fromJson(const simdjson::dom::element &json);
    static QList<LiveTvModel> listFromJson(const simdjson::dom::element &json);
};

// The answer for one live channel. Its top-level "success" and "message" are only checked for
// their kind; a top-level "streaming_links" is ignored (the channel's links are inside "data").
struct LiveDetailResponse
{
    std::optional<LiveTvModel> data;
    std::optional<bool> next;
    std::optional<bool> premiumExpired;

    static LiveDetailResponse fromJson(const simdjson::dom::element &json);
    // Parses and decodes a whole reply body.
    static LiveDetailResponse fromJson(const QByteArray &body);
};
