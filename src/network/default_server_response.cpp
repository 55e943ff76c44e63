/*
 * Converts the answer envelope to and from JSON, prints it and hashes it. All of these read or
 * write only the "data" value, so two answers with the same data compare, print and hash alike.
 */
#include "network/default_server_response.h"

#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>

DefaultServerResponse DefaultServerResponse::fromJson(const QJsonObject &json)
{
    const QJsonValue value = json.value(QLatin1String("data"));
    // A missing "data" key becomes null, so {} and {"data": null} give equal responses.
    return DefaultServerResponse(value.isUndefined() ? QJsonValue(QJsonValue::Null) : value);
}

QJsonObject DefaultServerResponse::toJson() const
{
    return QJsonObject{{QStringLiteral("data"), data}};
}

QString DefaultServerResponse::toString() const
{
    QString text;
    // Strings print without quotes, and objects and arrays print as compact one-line JSON.
    if (data.isObject())
        text = QString::fromUtf8(QJsonDocument(data.toObject()).toJson(QJsonDocument::Compact));
    else if (data.isArray())
        text = QString::fromUtf8(QJsonDocument(data.toArray()).toJson(QJsonDocument::Compact));
    else if (data.isString())
        text = data.toString();
    else if (data.isBool())
        text = data.toBool() ? QStringLiteral("true") : QStringLiteral("false");
    else if (data.isDouble())
        text = data.toVariant().toString();
    else
        text = QStringLiteral("null");
    return QStringLiteral("DefaultServerResponse(") + text + QLatin1Char(')');
}

size_t qHash(const DefaultServerResponse &response, size_t seed)
{
    // QJsonValue has its own hash that walks lists and maps element by element.
    return qHash(response.data, seed);
}
