// The stream links' media: /media/<slug>.mp4 and /media/<slug>-sd.mp4 for every title,
// episode and channel. A handful of clips made at build time stand in for all of them (each
// slug always gets the same one, one of them with subtitles); they are answered in byte
// ranges, as players fetch them.
#include "media_ranges.h"
#include "sample_routes.h"

#include <QHash>
#include <QRegularExpression>

namespace {

const QByteArray &clip(const QString &name)
{
    static QHash<QString, QByteArray> loaded;
    auto it = loaded.find(name);
    if (it == loaded.end())
        it = loaded.insert(name, MediaRanges::mediaFile(name + QStringLiteral(".mp4")));
    return *it;
}

} // namespace

TAVLION_SAMPLE_ROUTES(installMediaRoutes)
{
    ctx.server.onPrefix("GET", QStringLiteral("/media/"), [](const RecordedRequest &r) {
        static const QRegularExpression re(QStringLiteral("^/media/([a-z0-9]+(?:-[a-z0-9]+)*?)(-sd)?\\.mp4$"));
        const auto m = re.match(r.path);
        if (!m.hasMatch())
            return ScriptedAnswer::json(R"({"message":"Not found"})", 404);
        static const QStringList clips{QStringLiteral("feature"), QStringLiteral("short"), QStringLiteral("subtitled")};
        const QString base = clips.at(int(qHash(m.captured(1), 0) % uint(clips.size())));
        return MediaRanges::answer(r, clip(m.capturedLength(2) ? base + QStringLiteral("-sd") : base));
    });
}
