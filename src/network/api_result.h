#pragma once

#include <QByteArray>
#include <QJsonValue>
#include <QList>
#include <QPair>
#include <QString>

#include <functional>
#include <optional>

// Query parameters in the order the caller lists them; the server sees them in that order.
// Values are texts: numbers in decimal, flags as "true" or "false".
using QueryMap = QList<QPair<QString, QString>>;

// An answer of the API as it arrived.
struct ApiResponse
{
    int statusCode = 0;
    QByteArray contentType;
    QByteArray body;

    bool isJson() const;
    // The body decoded as JSON; an undefined value when it is not valid JSON.
    QJsonValue json() const;
};

// Why a request did not reach the success callback.
struct ApiError
{
    enum class Kind {
        Status,         // a success status other than 200 and 201 (no response is kept)
        Http,           // the server answered with 300 or more; `response` holds the answer
        Network,        // no answer: connection refused, name lookup, reset, ...
        Certificate,    // the server's certificate was refused
        Timeout,        // no byte moved for the transfer time-out
        Redirect,       // a redirect to another origin was not followed
        InvalidRequest, // refused before sending: a path argument or address that is not acceptable
        Callback,       // a callback threw while handling the outcome
    };

    Kind kind = Kind::Network;
    int statusCode = 0; // the HTTP status when there was one
    std::optional<ApiResponse> response;
    QString description;

    bool hasResponse() const { return response.has_value(); }
    // The server's "message" when the answer is a JSON object carrying a text one.
    QString message() const;
    QString toString() const;
};

using ApiSuccess = std::function<void(const ApiResponse &)>;
using ApiFailure = std::function<void(const ApiError &)>;
