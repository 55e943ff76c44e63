// Live channels whose detail answers differ from the usual: one that hides its links until the
// member asks for them and offers the premium link, and a match with several links. Exact
// routes, so they win over the channel detail prefix of routes_catalogue.cpp.
#include "catalogue_data.h"
#include "sample_routes.h"

#include <QJsonArray>
#include <QJsonObject>

namespace {

ScriptedAnswer detailAnswer(const QJsonObject &data)
{
    const QJsonObject body{{QStringLiteral("success"), true},
                           {QStringLiteral("data"), data},
                           {QStringLiteral("next"), false},
                           {QStringLiteral("message"), QStringLiteral("Success")},
                           {QStringLiteral("premium_expired"), false}};
    return ScriptedAnswer::json(QJsonDocument(body).toJson(QJsonDocument::Compact));
}

} // namespace

TAVLION_SAMPLE_ROUTES(liveLinkRoutes)
{
    const SampleCatalogue &catalogue = SampleCatalogue::instance();
    const SampleContext *context = &ctx;

    // The second News channel: links hidden until "Live Link (Update)", premium link shown.
    const SampleLiveGroup *news = catalogue.liveGroup(QStringLiteral("News"));
    if (news && news->channelIds.size() > 1) {
        const qint64 id = news->channelIds.at(1);
        ctx.server.on("GET", QStringLiteral("/api/live/%1").arg(id), [context, id](const RecordedRequest &) {
            const SampleChannel *c = SampleCatalogue::instance().channel(id);
            QJsonObject data = SampleCatalogue::channelJson(*c, context->origin, true, context->aesKey, context->aesIv);
            data.insert(QStringLiteral("is_show_default_link"), 0);
            data.insert(QStringLiteral("is_show_premium_btn"), 1);
            data.insert(QStringLiteral("banner_text"), QStringLiteral("HD"));
            data.insert(QStringLiteral("description"),
                        c->description + QStringLiteral("\n\nသတင်းများကို နေ့စဉ် တိုက်ရိုက်ကြည့်ရှုနိုင်ပါသည်။"));
            return detailAnswer(data);
        });
    }

    // The first match: three links, the last without a player logo flag of 1.
    const SampleLiveGroup *sports = catalogue.liveGroup(QStringLiteral("Sports"));
    if (sports && !sports->channelIds.isEmpty()) {
        const qint64 id = sports->channelIds.first();
        ctx.server.on("GET", QStringLiteral("/api/live/%1").arg(id), [context, id](const RecordedRequest &) {
            const SampleChannel *c = SampleCatalogue::instance().channel(id);
            QJsonObject data = SampleCatalogue::channelJson(*c, context->origin, true, context->aesKey, context->aesIv);
            QJsonArray links = data.value(QStringLiteral("streaming_links")).toArray();
            QJsonObject third = links.at(1).toObject();
            third.insert(QStringLiteral("id"), id * 10 + 2);
            third.insert(QStringLiteral("server_name"), QStringLiteral("Backup"));
            third.remove(QStringLiteral("referer"));
            third.remove(QStringLiteral("user-agent"));
            links.append(third);
            data.insert(QStringLiteral("streaming_links"), links);
            return detailAnswer(data);
        });
    }
}
