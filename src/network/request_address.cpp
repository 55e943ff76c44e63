/*
 * Turns outside text into query strings and path segments, refusing text that would change the
 * path, and compares the origins of two addresses.
 */
#include "network/request_address.h"

namespace RequestAddress {

QByteArray encodeQuery(const QueryMap &params)
{
    QByteArray out;
    // Pairs are written in the map's iteration order; an empty map gives an empty array, and no
    // '&' comes before the first pair.
    for (const auto &[key, value] : params) {
        if (!out.isEmpty())
            out += '&';
        out += QUrl::toPercentEncoding(key);
        out += '=';
        out += QUrl::toPercentEncoding(value);
    }
    return out;
}

std::optional<QByteArray> textSegment(const QString &text)
{
    if (text.isEmpty() || text == QLatin1String(".") || text == QLatin1String(".."))
        return std::nullopt;
    return QUrl::toPercentEncoding(text);
}

std::optional<QByteArray> idSegment(const QString &text)
{
    if (text.isEmpty())
        return std::nullopt;
    for (const QChar c : text) {
        // Comparing code units admits only ASCII '0' to '9', so other digit scripts are refused
        // and toLatin1 below loses nothing.
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return std::nullopt;
    }
    return text.toLatin1();
}

bool isSameOrigin(const QUrl &a, const QUrl &b)
{
    const auto defaultPort = [](const QUrl &u) {
        return u.scheme() == QLatin1String("https") ? 443 : u.scheme() == QLatin1String("http") ? 80 : -1;
    };
    return a.isValid() && b.isValid() && a.scheme().compare(b.scheme(), Qt::CaseInsensitive) == 0
        && a.host().compare(b.host(), Qt::CaseInsensitive) == 0
        && a.port(defaultPort(a)) == b.port(defaultPort(b));
}

} // namespace RequestAddress
