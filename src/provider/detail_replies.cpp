#include "provider/detail_replies.h"

#include "model/json_reader.h"
#include "network/request_address.h"

namespace DetailReplies {

bool isWholeNumber(const QString &id)
{
    return RequestAddress::idSegment(id).has_value();
}

QList<MovieInfo> suggestionsFrom(const QByteArray &body)
{
    const JsonDocument document(body, "SuggestionsReply");
    JsonObject o(document.root(), "SuggestionsReply");
    const auto data = o.array("data");
    if (!data)
        o.failRequired("data");
    return jsonread::decodeEach<MovieInfo>(*data, "SuggestionsReply", "data");
}

} // namespace DetailReplies
