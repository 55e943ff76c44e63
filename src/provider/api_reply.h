#pragma once

// Reading the envelope the API wraps its answers in: {"data": ..., "message": ...}. Stores parse
// the body whole with ApiReply and pick what they need; nothing here throws for a member that
// is absent or of another kind, the caller decides what that means.

#include "model/json_reader.h"
#include "network/api_result.h"

#include <QByteArray>
#include <QString>

#include <optional>
#include <string_view>

class ApiReply
{
public:
    // Throws DecodeError when the body is not JSON.
    explicit ApiReply(const QByteArray &body, std::string_view record = "ApiReply")
        : m_document(body, record)
    {
    }

    const simdjson::dom::element &root() const { return m_document.root(); }
    // The reply's "data"; nothing when it is absent or null.
    std::optional<simdjson::dom::element> data() const { return member(root(), "data"); }
    // The reply's top-level "message" when it is a text.
    std::optional<QString> message() const { return text(root(), "message"); }

    // The first member named `key` of `object`; nothing when `object` is not an object, or the
    // member is absent or null.
    static std::optional<simdjson::dom::element> member(const simdjson::dom::element &object,
                                                        std::string_view key)
    {
        simdjson::dom::object members;
        if (object.get_object().get(members) != simdjson::SUCCESS)
            return std::nullopt;
        simdjson::dom::element value;
        if (members.at_key(key).get(value) != simdjson::SUCCESS || value.is_null())
            return std::nullopt;
        return value;
    }

    // The member when it is a text.
    static std::optional<QString> text(const simdjson::dom::element &object, std::string_view key)
    {
        const auto value = member(object, key);
        std::string_view out;
        if (!value || value->get_string().get(out) != simdjson::SUCCESS)
            return std::nullopt;
        return jsonread::toQString(out);
    }

    // True when the member is the JSON integer `expected` (not a real, not a text).
    static bool isInteger(const simdjson::dom::element &object, std::string_view key,
                          qint64 expected)
    {
        const auto value = member(object, key);
        if (!value || !value->is_int64())
            return false;
        return qint64(value->get_int64().value_unsafe()) == expected;
    }

private:
    JsonDocument m_document;
};

// A failed request for the log: its kind and status only. The transport's own description
// holds the whole address, request key included, which must not reach a log.
inline QString failureSummary(const ApiError &error)
{
    using K = ApiError::Kind;
    switch (error.kind) {
    case K::Status:
    case K::Http: return QStringLiteral("status %1").arg(error.statusCode);
    case K::Network: return QStringLiteral("no answer");
    case K::Certificate: return QStringLiteral("certificate refused");
    case K::Timeout: return QStringLiteral("timed out");
    case K::Redirect: return QStringLiteral("redirect refused");
    case K::InvalidRequest: return QStringLiteral("request refused before sending");
    case K::Callback: return QStringLiteral("answer handling failed");
    }
    return QString();
}
