#pragma once

#include "model/json_reader.h"

#include <QByteArray>
#include <QTest>

#include <optional>

// Fixtures are raw string literals. moc misreads "//" and \" inside them and then silently
// skips the test class, so write such JSON with "\/" (as PHP back ends send it) or as a plain
// literal.

// The error a whole-body decode with R::fromJson raises, or nothing when it decodes.
template <typename R>
std::optional<DecodeError> decodeFailure(const QByteArray &json)
{
    try {
        if constexpr (requires(const simdjson::dom::element &e, R &r) { R::decodeInto(e, r); }) {
            // Records a title nests decode in place.
            const JsonDocument document(json, "body");
            R record;
            R::decodeInto(document.root(), record);
        } else {
            JsonDocument::decode<R>(json, "body");
        }
        return std::nullopt;
    } catch (const DecodeError &e) {
        return e;
    }
}

template <typename R>
R decodeBody(const QByteArray &json)
{
    return JsonDocument::decode<R>(json, "body");
}

// Table rows give the record and key a decode must fail at; an empty record means it decodes.
#define VERIFY_DECODE_OUTCOME(Record, json, failRecord, failKey)                                   \
    do {                                                                                           \
        const auto failure_ = decodeFailure<Record>(json);                                         \
        if ((failRecord).isEmpty()) {                                                              \
            QVERIFY2(!failure_, failure_ ? failure_->what() : "");                                 \
        } else {                                                                                   \
            QVERIFY2(failure_, "decoded, but should have failed");                                 \
            QCOMPARE(failure_->record(), failRecord);                                              \
            QCOMPARE(failure_->key(), failKey);                                                    \
        }                                                                                          \
    } while (false)
