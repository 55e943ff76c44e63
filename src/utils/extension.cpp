/*
 * Small text helpers: joining a string list, reformatting an ISO date for display, and looking up
 * the deep-link name of a content-kind key in a fixed ordered table.
 */
#include "utils/extension.h"

#include <QDateTime>
#include <QLocale>
#include <QRegularExpression>

#include <stdexcept>

namespace StringList {

std::optional<QString> formatWithComma(const std::optional<QStringList> &items)
{
    // An absent list stays absent, while an empty list gives an empty string.
    if (!items)
        return std::nullopt;
    return items->join(QStringLiteral(", "));
}

} // namespace StringList

namespace DatChangeString {

QString getDDMMYY(const QString &text)
{
    // Date alone, or date + (blank | T) + time, optional fraction and zone.
    static const QRegularExpression re(QStringLiteral(
        R"(^(\d{4})-(\d{2})-(\d{2})(?:[ T](\d{2}):(\d{2})(?::(\d{2})(?:[.,](\d+))?)?\s*(Z|[+-]\d{2}(?::?\d{2})?)?)?$)"));
    const auto m = re.match(text.trimmed());
    if (!m.hasMatch())
        throw std::invalid_argument("Invalid date format");
    // The pattern accepts any two digits, so an impossible day such as a 30th of February is
    // caught here.
    const QDate date(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt());
    if (!date.isValid())
        throw std::invalid_argument("Invalid date format");
    QDateTime dt(date, QTime(0, 0), Qt::LocalTime);
    if (!m.captured(4).isEmpty()) {
        // Without seconds, capture 6 is empty and toInt gives 0; hour 24 makes QTime invalid and
        // throws.
        const QTime time(m.captured(4).toInt(), m.captured(5).toInt(), m.captured(6).toInt());
        if (!time.isValid())
            throw std::invalid_argument("Invalid date format");
        dt.setTime(time);
        const QString zone = m.captured(8);
        if (!zone.isEmpty()) {
            // A zone makes it an instant; like the parser it mirrors, it is shown in UTC.
            int offset = 0;
            if (zone != QLatin1String("Z")) {
                QString z = zone.mid(1);
                z.remove(QLatin1Char(':'));
                // Example: "+05:30" gives z "0530", so 5*3600 + 30*60 = 19800 seconds; "+05" gives
                // 18000.
                offset = z.left(2).toInt() * 3600 + (z.size() > 2 ? z.mid(2, 2).toInt() * 60 : 0);
                if (zone.startsWith(QLatin1Char('-')))
                    offset = -offset;
            }
            // Example: 23:30 at "-02:00" is 01:30 UTC the next day, so the shown day moves forward
            // by one.
            dt = QDateTime(date, time, Qt::OffsetFromUTC, offset).toUTC();
        }
    }
    // An English locale keeps month names such as "Nov" independent of the system language;
    // without a zone the date is shown as written.
    return QLocale(QLocale::English).toString(dt, QStringLiteral("dd-MMM-yyyy"));
}

} // namespace DatChangeString

const QList<QPair<QString, QString>> &resMovieType()
{
    static const QList<QPair<QString, QString>> map = {
        {QStringLiteral("movie"), QStringLiteral("movie")},
        {QStringLiteral("serie"), QStringLiteral("serie")},
        {QStringLiteral("movie-tag"), QStringLiteral("movie-tag")},
        {QStringLiteral("serie-tag"), QStringLiteral("serie-tag")},
        {QStringLiteral("movie-collection"), QStringLiteral("movie-collection")},
        {QStringLiteral("serie-collection"), QStringLiteral("serie-collection")},
        {QStringLiteral("movie-cate"), QStringLiteral("movie-categories")},
        {QStringLiteral("serie-cate"), QStringLiteral("serie-categories")},
    };
    return map;
}

QString resMovieTypeValue(const QString &key)
{
    // Linear search in table order; an unknown key gives an empty string.
    for (const auto &entry : resMovieType()) {
        if (entry.first == key)
            return entry.second;
    }
    return QString();
}
