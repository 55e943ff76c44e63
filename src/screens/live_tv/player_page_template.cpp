#include "screens/live_tv/player_page_template.h"

#include <cmath>

namespace PlayerPageTemplate {

namespace {

void appendEscaped(QString &out, const QString &text)
{
    out += u'"';
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        switch (u) {
        case u'"': out += QStringLiteral("\\\""); break;
        case u'\\': out += QStringLiteral("\\\\"); break;
        case u'\n': out += QStringLiteral("\\n"); break;
        case u'\r': out += QStringLiteral("\\r"); break;
        case u'\t': out += QStringLiteral("\\t"); break;
        case u'\b': out += QStringLiteral("\\b"); break;
        case u'\f': out += QStringLiteral("\\f"); break;
        default:
            // Markup characters and the two line separators that end a script line.
            if (u < 0x20 || u == u'<' || u == u'>' || u == u'&' || u == 0x2028 || u == 0x2029)
                out += QStringLiteral("\\u%1").arg(uint(u), 4, 16, QLatin1Char('0'));
            else
                out += c;
        }
    }
    out += u'"';
}

void appendValue(QString &out, const QVariant &value);

void appendObject(QString &out, const JsonMap &object)
{
    out += u'{';
    bool first = true;
    for (const auto &[key, member] : object.members()) {
        if (!first)
            out += u',';
        first = false;
        appendEscaped(out, key);
        out += u':';
        appendValue(out, member);
    }
    out += u'}';
}

void appendValue(QString &out, const QVariant &value)
{
    if (value.metaType() == QMetaType::fromType<JsonMap>()) {
        appendObject(out, value.value<JsonMap>());
        return;
    }
    switch (value.typeId()) {
    case QMetaType::QString:
        appendEscaped(out, value.toString());
        return;
    case QMetaType::Bool:
        out += value.toBool() ? QStringLiteral("true") : QStringLiteral("false");
        return;
    case QMetaType::LongLong:
    case QMetaType::Int:
        out += QString::number(value.toLongLong());
        return;
    case QMetaType::ULongLong:
    case QMetaType::UInt:
        out += QString::number(value.toULongLong());
        return;
    case QMetaType::Double: {
        const double d = value.toDouble();
        out += std::isfinite(d) ? QString::number(d, 'g', 17) : QStringLiteral("null");
        return;
    }
    case QMetaType::QVariantList: {
        out += u'[';
        bool first = true;
        for (const QVariant &item : value.toList()) {
            if (!first)
                out += u',';
            first = false;
            appendValue(out, item);
        }
        out += u']';
        return;
    }
    default:
        out += QStringLiteral("null");
    }
}

} // namespace

QString scriptJson(const QString &text)
{
    QString out;
    appendEscaped(out, text);
    return out;
}

QString scriptJson(const JsonMap &object)
{
    QString out;
    appendObject(out, object);
    return out;
}

QString scriptJson(const QVariant &value)
{
    QString out;
    appendValue(out, value);
    return out;
}

QString fill(const QString &templateText, const Values &values)
{
    const std::pair<QString, QString> replacements[] = {
        {QStringLiteral("{{CLEAR_KEYS}}"), scriptJson(values.clearKeys)},
        {QStringLiteral("{{USER_AGENT}}"), scriptJson(values.userAgent)},
        {QStringLiteral("{{REFERER}}"), scriptJson(values.referer)},
        {QStringLiteral("{{VIDEO_URL}}"), scriptJson(values.videoUrl)},
    };
    QString out;
    out.reserve(templateText.size() + 1024);
    qsizetype at = 0;
    while (at < templateText.size()) {
        const qsizetype open = templateText.indexOf(QStringLiteral("{{"), at);
        if (open < 0)
            break;
        const std::pair<QString, QString> *hit = nullptr;
        for (const auto &r : replacements) {
            if (QStringView(templateText).mid(open).startsWith(r.first)) {
                hit = &r;
                break;
            }
        }
        if (!hit) {
            out += QStringView(templateText).mid(at, open + 1 - at);
            at = open + 1;
            continue;
        }
        out += QStringView(templateText).mid(at, open - at);
        out += hit->second;
        at = open + hit->first.size();
    }
    out += QStringView(templateText).mid(at);
    return out;
}

} // namespace PlayerPageTemplate
