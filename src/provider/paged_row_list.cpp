/*
 * Decodes a paged reply body into its rows and its "next" flag for the listings that page through
 * PagedRowList. Any row that is not an array, or any item that fails to decode, throws a
 * DecodeError tagged with that row's index in "data".
 */
#include "provider/paged_row_list.h"

#include "model/json_reader.h"
#include "model/live_tv_model.h"
#include "model/movie_info.h"

template <typename Item>
PagedReply<Item> PagedReply<Item>::fromJson(const QByteArray &body)
{
    const JsonDocument document(body, "PagedReply");
    JsonObject o(document.root(), "PagedReply");
    const auto data = o.array("data");
    if (!data)
        o.failRequired("data");

    PagedReply reply;
    reply.rows.reserve(qsizetype(data->size()));
    qsizetype index = 0;
    for (simdjson::dom::element row : *data) {
        simdjson::dom::array items;
        if (row.get_array().get(items) != simdjson::SUCCESS) {
            DecodeError error("PagedReply.row", {},
                              QStringLiteral("expected an array of items, found %1")
                                  .arg(QLatin1String(jsonread::kindName(row))));
            error.addContext("PagedReply", "data", index);
            throw error;
        }
        try {
            // Each row is decoded whole before it is appended; on failure, the rethrow carries the
            // index so the log names which row broke.
            reply.rows.append(jsonread::decodeEach<Item>(items, "PagedReply.row", {}));
        } catch (DecodeError &e) {
            e.addContext("PagedReply", "data", index);
            throw;
        }
        ++index;
    }

    // Read after the rows, but before anything is handed out: a reply without a flag is not a
    // page at all.
    const auto next = o.boolean("next");
    if (!next)
        o.failRequired("next");
    reply.next = *next;
    return reply;
}

// Only these two item types get a fromJson body; any other Item would fail to link.
template struct PagedReply<MovieInfo>;
template struct PagedReply<LiveTvModel>;
