#pragma once

#include "network/api_result.h"

#include <QByteArray>
#include <QString>
#include <QUrl>

#include <optional>

// How outside text becomes part of a request address. Texts from the server, deep links and
// the user must never change the shape of a request beyond their own value.
namespace RequestAddress {

// "k=v&k2=v2" with every key and value percent-encoded except the unreserved characters, so
// '+', '/' and '=' of a Base64 request key arrive unchanged after any query decoding.
QByteArray encodeQuery(const QueryMap &params);

// A text argument as exactly one encoded path segment ('/', '?', '#', '%' and the rest escaped);
// nothing for "", "." and "..", which would name another path.
std::optional<QByteArray> textSegment(const QString &text);

// An identifier argument: only a whole number (ASCII digits) is accepted.
std::optional<QByteArray> idSegment(const QString &text);

// Same scheme, host and port (default ports filled in).
bool isSameOrigin(const QUrl &a, const QUrl &b);

} // namespace RequestAddress
