#pragma once

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

#include <optional>

namespace CheckPlatform {
inline constexpr bool isDesktopEnv() { return true; }
inline constexpr bool isTVEnv() { return false; }
} // namespace CheckPlatform

namespace StringList {
// Items joined with ", "; nothing for nothing.
std::optional<QString> formatWithComma(const std::optional<QStringList> &items);
} // namespace StringList

namespace DatChangeString {
// An ISO 8601 date (with or without time and zone) as "dd-MMM-yyyy", e.g. "05-Nov-2024".
// Throws std::invalid_argument for text that is not such a date.
QString getDDMMYY(const QString &text);
} // namespace DatChangeString

// Content-kind keys and their names in deep links, in this order.
const QList<QPair<QString, QString>> &resMovieType();
QString resMovieTypeValue(const QString &key);
