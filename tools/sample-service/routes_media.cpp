// The stream links' media: /media/<slug>.mp4 and /media/<slug>-sd.mp4 for every title,
// episode and channel. A handful of clips made at build time stand in for all of them (each
// slug always gets the same one, one of them with subtitles); they are answered in byte
// ranges, as players fetch them. With --extra-media, a folder's own clips (a long one for a
// benchmark) are served the same way at /media/extra/<name>.mp4.
#include "media_ranges.h"
#include "sample_routes.h"

#include <QDir>
#include <QFile>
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

const QByteArray *extraClip(const QString &dir, const QString &name)
{
    static QHash<QString, QByteArray> loaded;
    auto it = loaded.find(name);
    if (it == loaded.end()) {
        QFile file(QDir(dir).filePath(name + QStringLiteral(".mp4")));
        if (!file.open(QIODevice::ReadOnly))
            return nullptr;
        it = loaded.insert(name, file.readAll());
    }
    return &*it;
}

} // namespace

TAVLION_SAMPLE_ROUTES(installMediaRoutes)
{
    ctx.server.onPrefix("GET", QStringLiteral("/media/"), [extraDir = ctx.extraMediaDir](const RecordedRequest &r) {
        static const QRegularExpression extra(QStringLiteral("^/media/extra/([a-z0-9]+(?:-[a-z0-9]+)*)\\.mp4$"));
        if (const auto e = extra.match(r.path); e.hasMatch() && !extraDir.isEmpty()) {
            if (const QByteArray *data = extraClip(extraDir, e.captured(1)))
                return MediaRanges::answer(r, *data);
            return ScriptedAnswer::json(R"({"message":"Not found"})", 404);
        }
        static const QRegularExpression re(QStringLiteral("^/media/([a-z0-9]+(?:-[a-z0-9]+)*?)(-sd)?\\.mp4$"));
        const auto m = re.match(r.path);
        if (!m.hasMatch())
            return ScriptedAnswer::json(R"({"message":"Not found"})", 404);
        static const QStringList clips{QStringLiteral("feature"), QStringLiteral("short"), QStringLiteral("subtitled")};
        const QString base = clips.at(int(qHash(m.captured(1), 0) % uint(clips.size())));
        return MediaRanges::answer(r, clip(m.capturedLength(2) ? base + QStringLiteral("-sd") : base));
    });
}
