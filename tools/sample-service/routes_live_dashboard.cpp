// The live groups of the live TV dashboards: every kind of group the pages meet, in one stable
// order. Matches, channel groups, a group that ends with the service's "See More" marker (an
// entry with neither id nor title), and a group with no channels yet.
#include "catalogue_data.h"
#include "sample_routes.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QTimer>

namespace {

constexpr int kChannelsPerGroup = 12;

QByteArray groupsBody(const QString &origin)
{
    const SampleCatalogue &catalogue = SampleCatalogue::instance();
    QList<QPair<QString, QJsonObject>> groups;
    for (const SampleLiveGroup &g : catalogue.liveGroups) {
        QJsonArray channels;
        for (qint64 id : g.channelIds.mid(0, kChannelsPerGroup))
            channels.append(SampleCatalogue::channelJson(*catalogue.channel(id), origin));
        // Two groups close with the marker that asks for a See More tile, as the service sends it.
        if (g.type == QLatin1String("entertainment") || g.type == QLatin1String("kids"))
            channels.append(QJsonObject{{QStringLiteral("logo"), SampleCatalogue::imageUrl(origin, SampleCatalogue::slugOf(g.title), 256, 256)},
                                        {QStringLiteral("type"), g.type}});
        groups.append({g.title, QJsonObject{{QStringLiteral("type"), g.type}, {QStringLiteral("data"), channels}}});
    }
    groups.append({QStringLiteral("Regional"), QJsonObject{{QStringLiteral("type"), QStringLiteral("regional")},
                                                           {QStringLiteral("data"), QJsonArray()}}});

    // QJsonObject sorts its keys; the pages show the groups in the order sent, so the object is
    // written out by hand.
    QByteArray body = R"({"success":true,"data":{)";
    for (int i = 0; i < groups.size(); ++i) {
        if (i > 0)
            body += ',';
        body += QJsonDocument(QJsonArray{groups.at(i).first}).toJson(QJsonDocument::Compact).mid(1).chopped(1);
        body += ':';
        body += QJsonDocument(groups.at(i).second).toJson(QJsonDocument::Compact);
    }
    return body + "}}";
}

} // namespace

TAVLION_SAMPLE_ROUTES(installLiveDashboardRoutes)
{
    FakeApiServer *server = &ctx.server;
    const QString origin = ctx.origin;
    const SampleContext *context = &ctx;
    // The catalogue's routes answer this path with its plain groups; route groups install in no
    // set order, so this one takes the path over once every group is installed.
    QTimer::singleShot(0, server, [server, origin, context] {
        server->on("GET", QStringLiteral("/api/v2/live/group"), [origin, context](const RecordedRequest &r) {
            if (!context->validRequestKey(r))
                return ScriptedAnswer::json(R"({"success":false,"message":"The request could not be verified."})", 400);
            return ScriptedAnswer::json(groupsBody(origin));
        });
    });
}
