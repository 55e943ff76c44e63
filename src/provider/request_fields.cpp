/*
 * Builds the ordered query pairs a store sends for one operation. DeviceFields fills its name and
 * identifier from one process-wide, replaceable source, or from the platform's device information
 * when none is set. RequestFields::build walks the operation's field list once. It makes the
 * request key and reads the adult switch up front, but only when the list asks for them, then
 * turns each field into a key and value pair. tryBuild wraps build, so a failure is logged under
 * the operation's name and gives no query instead of an exception.
 */
#include "provider/request_fields.h"

#include "config/app_config.h"
#include "platform/device_info.h"
#include "utils/encrypt_helper.h"
#include "utils/log.h"
#include "utils/share_preference_util.h"

#include <algorithm>

namespace {

DeviceFields::Source &deviceSource()
{
    // A function-local static, so it is created on first use and shared by every DeviceFields in
    // the process; it stays empty until setSource stores a function.
    static DeviceFields::Source source;
    return source;
}

} // namespace

void DeviceFields::setSource(Source source)
{
    deviceSource() = std::move(source);
}

void DeviceFields::read()
{
    // An empty std::function tests false, so after setSource with an empty function this falls
    // through to the platform's information.
    if (const Source &source = deviceSource()) {
        const Identity identity = source();
        deviceName = identity.name;
        deviceId = identity.id;
        return;
    }
    deviceName = DeviceInfo::computerName();
    deviceId = DeviceInfo::deviceId();
}

void DeviceFields::readWhenEmpty()
{
    if (deviceName.isEmpty() || deviceId.isEmpty())
        read();
}

RequestFields::RequestFields(const AppConfig &config)
    : RequestFields(config, SharedPreferencesUtil::instance())
{
}

RequestFields::RequestFields(const AppConfig &config, SharedPreferencesUtil &prefs)
    : m_config(config), m_prefs(prefs)
{
}

const char *RequestFields::keyOf(Field field)
{
    switch (field) {
    case Field::offset: return "offset";
    case Field::type: return "type";
    case Field::group: return "group";
    case Field::isAdult: return "is_adult";
    case Field::keyword: return "keyword";
    case Field::sKey: return "s_key";
    case Field::linkType: return "link_type";
    case Field::deviceOs: return "device_os";
    case Field::deviceName: return "device_name";
    case Field::deviceId: return "device_id";
    }
    return "";
}

bool RequestFields::getLugi() const
{
    const QVariant stored = m_prefs.getValue(QStringLiteral("lugi"));
    if (!stored.isValid())
        return false;
    // A stored value of any other type, such as a string, is refused rather than converted, so
    // build() reports it instead of sending a guessed switch.
    if (stored.typeId() != QMetaType::Bool)
        throw RequestFieldError("the stored adult switch is not a flag");
    return stored.toBool();
}

QueryMap RequestFields::build(Fields fields, const Values &values) const
{
    // A linear search of the list. A field listed twice appears twice in the query, with the same
    // value, because the key and switch are worked out once.
    auto has = [&](Field wanted) { return std::find(fields.begin(), fields.end(), wanted) != fields.end(); };

    // Made at build time and never kept: the server refuses a key it has seen before.
    QString requestKey;
    if (has(Field::sKey)) {
        try {
            // CryptoError is rethrown as RequestFieldError, so callers and tryBuild catch one
            // type.
            requestKey = CryptoHelper(m_config, m_prefs).getEncryptedSKey();
        } catch (const CryptoError &e) {
            throw RequestFieldError(std::string("no request key: ") + e.what());
        }
    }
    // The short-circuit means the preference is read only when is_adult is listed, so a damaged
    // switch fails only the operations that send it.
    const bool adult = has(Field::isAdult) && getLugi();
    // Shared default fields for operations that pass no device: deviceOs keeps its default, and
    // the name and id are empty.
    static const DeviceFields kNoDevice;
    const DeviceFields &device = values.device ? *values.device : kNoDevice;

    QueryMap query;
    query.reserve(qsizetype(fields.size()));
    for (Field field : fields) {
        QString value;
        switch (field) {
        case Field::offset: value = QString::number(values.offset); break;
        case Field::type: value = values.type; break;
        case Field::group: value = values.group; break;
        case Field::isAdult: value = adult ? QStringLiteral("true") : QStringLiteral("false"); break;
        // For example, the keyword "News" is sent as "news".
        case Field::keyword: value = values.keyword.toLower(); break;
        case Field::sKey: value = requestKey; break;
        case Field::linkType: value = QStringLiteral("drm"); break;
        case Field::deviceOs: value = device.deviceOs; break;
        case Field::deviceName: value = device.deviceName; break;
        case Field::deviceId: value = device.deviceId; break;
        }
        // Appended in list order, so the query follows the operation's order, not the enum's.
        query.append({QString::fromLatin1(keyOf(field)), value});
    }
    return query;
}

std::optional<QueryMap> RequestFields::tryBuild(const char *operation, Fields fields, const Values &values) const
{
    try {
        return build(fields, values);
    } catch (const RequestFieldError &e) {
        // Only RequestFieldError is caught; any other exception still propagates to the caller.
        qCWarning(lcTavlion).noquote() << "Not sent:" << operation << "-" << e.what();
        return std::nullopt;
    }
}

std::optional<QueryMap> RequestFields::tryBuild(const char *operation, Fields fields) const
{
    return tryBuild(operation, fields, Values());
}
