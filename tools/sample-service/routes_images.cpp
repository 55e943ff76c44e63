// Generated poster images, so every picture of the client shows something real: GET
// /images/<name>.png (or .jpg) draws a poster for <name>, 400 by 600 unless "w" and "h" ask for
// another size (banners, logos).
#include "sample_routes.h"

#include "utils/assets.h"

#include <QBuffer>
#include <QCryptographicHash>
#include <QFont>
#include <QFontMetricsF>
#include <QHash>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <QRegularExpression>

namespace {

constexpr int kDefaultWidth = 400;
constexpr int kDefaultHeight = 600;
constexpr int kMaxSide = 1920;
constexpr int kMaxCached = 256;

QString titleOf(const QString &name)
{
    QString title = name;
    title.replace(QRegularExpression(QStringLiteral("[-_+]+")), QStringLiteral(" "));
    QStringList words = title.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    for (QString &word : words)
        word[0] = word[0].toUpper();
    return words.join(QLatin1Char(' '));
}

// The title in lines of whole words no wider than `width`. A word too wide for a line of its own,
// or what is left past `maxLines` (0: no limit), is cut for space and ends with "…".
QStringList titleLines(const QString &title, const QFont &font, qreal width, int maxLines)
{
    const QFontMetricsF metrics(font);
    const QStringList words = title.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    QStringList lines;
    for (int i = 0; i < words.size(); ++i) {
        const QString word = words.at(i);
        if (maxLines > 0 && lines.size() == maxLines) {
            // No room for another line: the last one takes the rest, cut to its width.
            lines.last() = metrics.elidedText(lines.last() + QLatin1Char(' ') + words.mid(i).join(QLatin1Char(' ')),
                                              Qt::ElideRight, width);
            break;
        }
        const QString joined = lines.isEmpty() ? word : lines.last() + QLatin1Char(' ') + word;
        if (!lines.isEmpty() && !lines.last().endsWith(QChar(0x2026)) && metrics.horizontalAdvance(joined) <= width)
            lines.last() = joined;
        else
            lines.append(metrics.elidedText(word, Qt::ElideRight, width));
    }
    return lines;
}

QImage drawPoster(const QString &name, int width, int height)
{
    const QByteArray hash = QCryptographicHash::hash(name.toUtf8(), QCryptographicHash::Sha1);
    const auto byte = [&hash](int i) { return int(quint8(hash.at(i % hash.size()))); };
    const int hue = byte(0) * 360 / 256;
    const QColor deep = QColor::fromHsv(hue, 170, 70);
    const QColor bright = QColor::fromHsv((hue + 40 + byte(1) % 60) % 360, 200, 200);
    const QColor glow = QColor::fromHsv((hue + 180) % 360, 150, 255, 110);

    QImage image(width, height, QImage::Format_RGB32);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);

    QLinearGradient background(0, 0, width, height);
    background.setColorAt(0.0, bright);
    background.setColorAt(0.55, deep);
    background.setColorAt(1.0, QColor(0x14, 0x15, 0x1A));
    p.fillRect(image.rect(), background);

    // A few soft discs: every title gets its own arrangement.
    for (int i = 0; i < 4; ++i) {
        const QPointF centre(width * (byte(2 + i) / 255.0), height * (0.15 + 0.5 * byte(6 + i) / 255.0));
        const qreal radius = qMin(width, height) * (0.25 + 0.35 * byte(10 + i) / 255.0);
        QRadialGradient disc(centre, radius);
        QColor c = i % 2 ? glow : bright.lighter(130);
        c.setAlpha(i % 2 ? 90 : 70);
        disc.setColorAt(0.0, c);
        c.setAlpha(0);
        disc.setColorAt(1.0, c);
        p.fillRect(image.rect(), disc);
    }

    // Darken the bottom so the title reads on any colour.
    QLinearGradient shade(0, height * 0.45, 0, height);
    shade.setColorAt(0.0, QColor(0, 0, 0, 0));
    shade.setColorAt(1.0, QColor(0, 0, 0, 200));
    p.fillRect(image.rect(), shade);

    // Cards draw their rating pill over the poster's bottom right corner, up to a seventh of the
    // poster's height on the smallest cards: the title stays above that band, so no pill hides
    // the end of a word.
    const qreal margin = width * 0.08;
    const qreal pillBand = height / 7.0;
    QFont font(QString::fromLatin1(Assets::kAppFontFamily));
    font.setWeight(QFont::Bold);
    font.setPixelSize(qMax(12, qMin(width, height) / 9));
    const QRectF textArea(margin, height * 0.45, width - 2 * margin, height * 0.55 - pillBand);
    QStringList lines = titleLines(titleOf(name), font, textArea.width(), 0);
    // A long title gets a smaller type rather than running out of the picture's top.
    while (lines.size() * QFontMetricsF(font).lineSpacing() > textArea.height() && font.pixelSize() > 9) {
        font.setPixelSize(font.pixelSize() * 5 / 6);
        lines = titleLines(titleOf(name), font, textArea.width(), 0);
    }
    const QFontMetricsF metrics(font);
    lines = titleLines(titleOf(name), font, textArea.width(),
                       qMax(1, int(textArea.height() / metrics.lineSpacing())));
    const qreal top = textArea.bottom() - lines.size() * metrics.lineSpacing();
    p.setFont(font);
    p.setPen(QColor(0xFE, 0xF1, 0x02));
    p.setBrush(QColor(0xFE, 0xF1, 0x02));
    p.drawRoundedRect(QRectF(margin, top - font.pixelSize() * 0.45, width * 0.18, qMax(2.0, height / 150.0)), 1, 1);
    p.setPen(Qt::white);
    for (int i = 0; i < lines.size(); ++i)
        p.drawText(QPointF(margin, top + i * metrics.lineSpacing() + metrics.ascent()), lines.at(i));
    p.end();
    return image;
}

int sideFrom(const RecordedRequest &request, const QString &key, int fallback)
{
    bool ok = false;
    const int value = request.queryValue(key).toInt(&ok);
    return ok ? qBound(16, value, kMaxSide) : fallback;
}

} // namespace

TAVLION_SAMPLE_ROUTES(imageRoutes)
{
    Assets::loadFonts();
    auto cache = std::make_shared<QHash<QString, QByteArray>>();
    ctx.server.onPrefix("GET", QStringLiteral("/images/"), [cache](const RecordedRequest &request) {
        static const QRegularExpression pattern(QStringLiteral("^/images/([A-Za-z0-9 _+.-]{1,80})\\.(png|jpg)$"));
        const QRegularExpressionMatch match = pattern.match(request.path);
        if (!match.hasMatch())
            return ScriptedAnswer{404, "Not found", "text/plain"};
        const QString name = match.captured(1);
        const bool jpeg = match.captured(2) == QLatin1String("jpg");
        const int width = sideFrom(request, QStringLiteral("w"), kDefaultWidth);
        const int height = sideFrom(request, QStringLiteral("h"), kDefaultHeight);
        const QString key = QStringLiteral("%1|%2x%3|%4").arg(name).arg(width).arg(height).arg(jpeg);

        QByteArray bytes = cache->value(key);
        if (bytes.isEmpty()) {
            QBuffer buffer(&bytes);
            buffer.open(QIODevice::WriteOnly);
            drawPoster(name, width, height).save(&buffer, jpeg ? "JPG" : "PNG", jpeg ? 88 : -1);
            if (cache->size() >= kMaxCached)
                cache->clear();
            cache->insert(key, bytes);
        }
        ScriptedAnswer answer{200, bytes, jpeg ? QByteArray("image/jpeg") : QByteArray("image/png")};
        answer.headers.append(qMakePair(QByteArray("Cache-Control"), QByteArray("public, max-age=86400")));
        return answer;
    });
}
