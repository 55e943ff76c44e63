/*
 * Fetches the service's contact information and keeps the "data" object of its answer as a
 * QJsonObject for the contact page. getContactInfo builds a key-only query and sends it. On
 * success it parses the body with the strict reader, converts the JsonMap through toJsonObject and
 * toJsonValue, then stores the result and notifies listeners.
 */
#include "provider/contact_us_provider.h"

#include "provider/app_stores.h"
#include "model/json_map.h"
#include "model/json_reader.h"
#include "network/network_call_controller.h"
#include "utils/log.h"

#include <QJsonArray>
#include <QPointer>

namespace {

using F = RequestFields::Field;

// The only field the contact request's query carries.
constexpr F kKeyOnly[] = {F::sKey};

// Declared ahead because toJsonValue and toJsonObject call each other for nested objects.
QJsonObject toJsonObject(const JsonMap &map);

// The page shows what the server sent, so every kind the strict reader keeps is handed on.
QJsonValue toJsonValue(const QVariant &value)
{
    if (value.metaType() == QMetaType::fromType<JsonMap>())
        return toJsonObject(value.value<JsonMap>());
    if (value.metaType() == QMetaType::fromType<std::nullptr_t>())
        return QJsonValue(QJsonValue::Null);
    // Lists are converted element by element, so maps and nulls inside them go through the same
    // cases.
    if (value.typeId() == QMetaType::QVariantList) {
        QJsonArray array;
        for (const QVariant &item : value.toList())
            array.append(toJsonValue(item));
        return array;
    }
    if (value.typeId() == QMetaType::ULongLong)
        return double(value.toULongLong());
    return QJsonValue::fromVariant(value);
}

// Of two members with one key the first is kept, as in every other answer.
QJsonObject toJsonObject(const JsonMap &map)
{
    QJsonObject object;
    for (const JsonMap::Member &member : map.members())
        object.insert(member.first, toJsonValue(member.second));
    return object;
}

} // namespace

ContactUsProvider::ContactUsProvider(AppStores &stores, QObject *parent) : Store(parent), m_stores(stores), m_fields(stores.config()) {}

ContactUsProvider::~ContactUsProvider() = default;

void ContactUsProvider::getContactInfo()
{
    const auto query = m_fields.tryBuild("getContactInfo", kKeyOnly);
    if (!query)
        return;
    // The failure callback does nothing, so after a failed request the previous information stays
    // shown.
    m_stores.network().getContactInfo(
        *query, [](const ApiError &) {},
        [self = QPointer<ContactUsProvider>(this)](const ApiResponse &r) {
            // The provider may be destroyed before the answer arrives; the QPointer then reads
            // null and the answer is dropped.
            if (!self)
                return;
            QJsonObject info;
            try {
                const JsonDocument document(r.body, "ContactAnswer");
                JsonObject answer(document.root(), "ContactAnswer");
                const auto data = answer.object("data");
                if (!data)
                    answer.failRequired("data");
                info = toJsonObject(JsonMap::fromJson(data->get_object().value_unsafe()));
            } catch (const DecodeError &e) {
                qCWarning(lcTavlion).noquote() << "Dropped the contact information -" << e.what();
                return;
            }
            // Stored only after the whole answer has converted, so an answer that throws never
            // leaves a partial object behind.
            self->m_contactInfo = std::move(info);
            self->notifyListeners();
        });
}
