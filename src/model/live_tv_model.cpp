/*
 * Decodes the live TV answers, a match with its streaming links and the detail reply that wraps
 * it, through JsonObject. Each reader asks for its keys once, in the order the server is expected
 * to send them, so JsonObject's cursor matches without indexing the object. Absent or null members
 * leave fields empty, and a member of the wrong kind throws DecodeError, which gains list indexes
 * and enclosing keys on its way out. LiveDetailResponse::fromJson(body) parses a reply and passes
 * its root to the other readers.
 */
#include "model/live_tv_model.h"

#include "model/json_reader.h"

LiveStreamingLinks LiveStreamingLinks::fromJson(const simdjson::dom::element &json)
{
    JsonObject o(json, "LiveStreamingLinks");
    LiveStreamingLinks r;
    r.id = o.integer("id");
    r.serverId = o.integer("server_id");
    r.serverName = o.text("server_name");
    r.url = o.text("url");
    r.viewable = o.text("viewable");
    r.resolution = o.text("resolution");
    r.referer = o.text("referer");
    r.userAgent = o.text("user-agent");
    r.type = o.text("type");
    r.drmId = o.text("drm_id");
    r.drmKey = o.text("drm_key");
    // object() has already checked the member's kind, so get_object cannot fail and value_unsafe
    // skips a second check; an absent or null member leaves drmKeysList as r was built.
    if (const auto keys = o.object("drm_keys_list")) {
        const simdjson::dom::object members = keys->get_object().value_unsafe();
        r.drmKeysList = JsonMap::fromJson(members);
    }
    r.bannerText = o.text("banner_text");
    r.isPeacock = o.integer("is_peacock");
    r.isMxPlayer = o.integer("is_mx_player");
    return r;
}

QList<LiveStreamingLinks> LiveStreamingLinks::listFromJson(const simdjson::dom::element &json)
{
    // A body that is not an array, null included, throws naming LiveStreamingLinks, and a bad
    // element's error carries its index.
    return jsonread::listFromJson<LiveStreamingLinks>(json, "LiveStreamingLinks");
}

LiveTvModel LiveTvModel::fromJson(const simdjson::dom::element &json)
{
    JsonObject o(json, "LiveTvModel");
    // The members go into locals in key order to keep JsonObject on its cursor, because the
    // designated initializers below must follow declaration order, which differs.
    auto id = o.integer("id");
    o.integer("live_group_id"); // checked for its kind only
    auto title = o.text("title");
    auto logo = o.text("logo");
    auto leagueTitle = o.text("league_title");
    auto homeLogo = o.text("home_logo");
    auto awayLogo = o.text("away_logo");
    auto homeTitle = o.text("home_title");
    auto awayTitle = o.text("away_title");
    auto matchDate = o.text("match_date");
    auto type = o.text("type");
    auto isShowPremiumBtn = o.integer("is_show_premium_btn");
    auto isShowPlayerLogo = o.integer("is_show_player_logo");
    // Absent or null gives an empty list, and a bad link fails with its index under
    // LiveTvModel.streaming_links.
    auto streamingLinks = o.records<LiveStreamingLinks>("streaming_links").value_or(QList<LiveStreamingLinks>());
    auto description = o.text("description");
    auto bannerText = o.text("banner_text");
    auto freeableText = o.text("freeable_text");
    auto isShowDefaultLink = o.integer("is_show_default_link");
    return LiveTvModel{
        .id = id,
        .title = std::move(title),
        .logo = std::move(logo),
        .leagueTitle = std::move(leagueTitle),
        .homeLogo = std::move(homeLogo),
        .awayLogo = std::move(awayLogo),
        .homeTitle = std::move(homeTitle),
        .awayTitle = std::move(awayTitle),
        .matchDate = std::move(matchDate),
        .type = std::move(type),
        .isShowPremiumBtn = isShowPremiumBtn,
        .isShowPlayerLogo = isShowPlayerLogo,
        .isShowDefaultLink = isShowDefaultLink,
        .streamingLinks = std::move(streamingLinks),
        .description = std::move(description),
        .bannerText = std::move(bannerText),
        .freeableText = std::move(freeableText),
    };
}

QList<LiveTvModel> LiveTvModel::listFromJson(const simdjson::dom::element &json)
{
    return jsonread::listFromJson<LiveTvModel>(json, "LiveTvModel");
}

LiveDetailResponse LiveDetailResponse::fromJson(const simdjson::dom::element &json)
{
    JsonObject o(json, "LiveDetailResponse");
    LiveDetailResponse r;
    o.boolean("success"); // checked for its kind only
    // A failure inside data gains LiveDetailResponse.data as context.
    r.data = o.record<LiveTvModel>("data");
    r.next = o.boolean("next");
    o.text("message"); // checked for its kind only
    r.premiumExpired = o.boolean("premium_expired");
    return r;
}

LiveDetailResponse LiveDetailResponse::fromJson(const QByteArray &body)
{
    // The parsed document lives only for this call, so the response must keep no element from it.
    return JsonDocument::decode<LiveDetailResponse>(body, "LiveDetailResponse");
}
