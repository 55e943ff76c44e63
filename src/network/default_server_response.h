#pragma once

#include <QJsonObject>
#include <QJsonValue>
#include <QString>

// The envelope of an answer: its "data" member, whatever it holds.
class DefaultServerResponse
{
public:
    DefaultServerResponse() = default;
    explicit DefaultServerResponse(QJsonValue data) : data(std::move(data)) {}

    // Keeps the "data" member; none (null) when it is missing.
    static DefaultServerResponse fromJson(const QJsonObject &json);
    QJsonObject toJson() const;

    // "DefaultServerResponse(" + the text of data + ")".
    QString toString() const;

    friend bool operator==(const DefaultServerResponse &a, const DefaultServerResponse &b)
    {
        return a.data == b.data;
    }
    friend bool operator!=(const DefaultServerResponse &a, const DefaultServerResponse &b) { return !(a == b); }

    QJsonValue data = QJsonValue(QJsonValue::Null);
};

size_t qHash(const DefaultServerResponse &response, size_t seed = 0);
