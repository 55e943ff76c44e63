#pragma once

// The query fields the stores send with their requests, built in one place so every store
// sends exactly the fields of its operation, in that operation's order, with values taken the
// same way: a fresh request key per request, the adult switch read at build time, the keyword
// lower-cased.

#include "network/api_result.h"

#include <QString>

#include <functional>
#include <optional>
#include <span>
#include <stdexcept>

struct AppConfig;
class SharedPreferencesUtil;

// A request could not be built (no request key, a damaged adult switch); nothing is sent.
class RequestFieldError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

// This computer as the requests name it. Each store that sends a device keeps its own copy;
// the fields stay empty until something reads the device.
struct DeviceFields
{
    QString deviceOs = QStringLiteral("window");
    QString deviceName;
    QString deviceId;

    // Reads the platform's device information into both fields.
    void read();
    // Reads it only while either field is still empty.
    void readWhenEmpty();

    // Where read() takes the computer's name and identifier from: the platform's device
    // information, unless a test put something in its place (an empty function restores it).
    struct Identity
    {
        QString name;
        QString id;
    };
    using Source = std::function<Identity()>;
    static void setSource(Source source);
};

class RequestFields
{
public:
    enum class Field {
        offset,     // "offset": the page index
        type,       // "type": a live group's or channel's type
        group,      // "group": a live group's title
        isAdult,    // "is_adult": "true" or "false" from the preference "lugi"
        keyword,    // "keyword": the caller's text, lower-cased
        sKey,       // "s_key": a request key made for this request alone
        linkType,   // "link_type": always "drm"
        deviceOs,   // "device_os"
        deviceName, // "device_name"
        deviceId,   // "device_id"
    };
    // An operation's fields in the order it sends them (a constant array of the store).
    using Fields = std::span<const Field>;

    // What the operation supplies; only the fields it lists are read.
    struct Values
    {
        int offset = 0;
        QString keyword;
        QString type;
        QString group;
        const DeviceFields *device = nullptr;
    };

    explicit RequestFields(const AppConfig &config);
    RequestFields(const AppConfig &config, SharedPreferencesUtil &prefs);

    // Exactly `fields`, in that order. Throws RequestFieldError when the request key cannot
    // be made or "lugi" holds something other than a flag.
    QueryMap build(Fields fields, const Values &values) const;
    // As build(), but a failure is logged under `operation` and gives nothing.
    std::optional<QueryMap> tryBuild(const char *operation, Fields fields, const Values &values) const;
    std::optional<QueryMap> tryBuild(const char *operation, Fields fields) const;

    // The adult-content switch: absent counts as false. Throws RequestFieldError when the
    // stored value is not a flag.
    bool getLugi() const;

    static const char *keyOf(Field field);

private:
    const AppConfig &m_config;
    SharedPreferencesUtil &m_prefs;
};
