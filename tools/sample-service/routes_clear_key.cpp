// The clear-key channel: its detail answer with one "drm" link and the protected clip itself,
// served beside the API over its HTTPS (the web player accepts exactly the pinned development
// certificate). The clip is made at start (ffmpeg, then our packager) with a fresh key each run.
#include "catalogue_data.h"
#include "clear_key_clip.h"
#include "sample_routes.h"
#include "test_keys.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QTextStream>

#include <memory>

namespace {

QJsonObject clearKeyLink(const SampleChannel &channel, const QString &address, const ClearKeyClip &clip,
                         const SampleContext &ctx)
{
    return QJsonObject{{QStringLiteral("id"), channel.id * 10},
                       {QStringLiteral("server_id"), 1},
                       {QStringLiteral("server_name"), QStringLiteral("Secure 1")},
                       {QStringLiteral("url"), TestKeys::aesEncrypt(ctx.aesKey, ctx.aesIv, address.toUtf8())},
                       {QStringLiteral("viewable"), QStringLiteral("1")},
                       {QStringLiteral("resolution"), QStringLiteral("360p")},
                       {QStringLiteral("referer"), ctx.origin + QStringLiteral("/live/") + channel.slug},
                       {QStringLiteral("user-agent"), QStringLiteral("Tavlion/1.5 (clear-key)")},
                       {QStringLiteral("type"), QStringLiteral("drm")},
                       {QStringLiteral("drm_id"), clip.keyIdHex()},
                       {QStringLiteral("drm_key"), clip.keyHex()},
                       {QStringLiteral("drm_keys_list"), QJsonObject{{clip.keyIdHex(), clip.keyHex()}}}};
}

} // namespace

TAVLION_SAMPLE_ROUTES(clearKeyRoutes)
{
    QString error;
    std::optional<ClearKeyClip> made = ClearKeyClip::generate(30, &error);
    if (!made) {
        QTextStream(stderr) << "sample service: no clear-key clip (" << error << ")" << Qt::endl;
        return;
    }
    // Lives as long as the service.
    static std::unique_ptr<ClearKeyClip> clip;
    clip = std::make_unique<ClearKeyClip>(std::move(*made));
    installClearKeyClipRoutes(ctx.server, QStringLiteral("/clear-key/premiere"), *clip);

    const SampleContext *context = &ctx;
    const QString address = ctx.origin + QStringLiteral("/clear-key/premiere.mpd");
    // The link in the clear, for the player's demonstration page (the client itself reads it
    // from the channel's detail answer).
    const SampleChannel *secure = SampleCatalogue::instance().channel(SampleCatalogue::kClearKeyChannelId);
    QJsonObject plain = clearKeyLink(*secure, address, *clip, ctx);
    plain.insert(QStringLiteral("url"), address);
    ctx.server.on("GET", QStringLiteral("/clear-key/premiere.json"),
                  ScriptedAnswer::json(QJsonDocument(plain).toJson(QJsonDocument::Compact)));

    const QString path = QStringLiteral("/api/live/%1").arg(SampleCatalogue::kClearKeyChannelId);
    ctx.server.on("GET", path, [context, address](const RecordedRequest &r) {
        if (!context->validRequestKey(r))
            return ScriptedAnswer::json(R"({"success":false,"message":"The request could not be verified."})", 400);
        const SampleChannel *channel = SampleCatalogue::instance().channel(SampleCatalogue::kClearKeyChannelId);
        QJsonObject data = SampleCatalogue::channelJson(*channel, context->origin);
        // Beside the protected link, two plain ones as servers often send them: one without a
        // resolution, one without a server name.
        const QJsonArray plainLinks =
            SampleCatalogue::channelJson(*channel, context->origin, true, context->aesKey, context->aesIv)
                .value(QStringLiteral("streaming_links"))
                .toArray();
        QJsonObject noResolution = plainLinks.at(0).toObject();
        noResolution.remove(QStringLiteral("resolution"));
        QJsonObject noServer = plainLinks.at(1).toObject();
        noServer.remove(QStringLiteral("server_name"));
        data.insert(QStringLiteral("streaming_links"),
                    QJsonArray{clearKeyLink(*channel, address, *clip, *context), noResolution, noServer});
        const QJsonObject body{{QStringLiteral("success"), true},
                               {QStringLiteral("data"), data},
                               {QStringLiteral("next"), false},
                               {QStringLiteral("message"), QStringLiteral("Success")},
                               {QStringLiteral("premium_expired"), false}};
        return ScriptedAnswer::json(QJsonDocument(body).toJson(QJsonDocument::Compact));
    });
}
