#include "provider/contact_us_provider.h"

#include "app/app_stores.h"
#include "network/default_server_response.h"
#include "network/network_call_controller.h"
#include "utils/log.h"

#include <QJsonDocument>
#include <QPointer>

namespace {

using F = RequestFields::Field;

constexpr F kKeyOnly[] = {F::sKey};

} // namespace

ContactUsProvider::ContactUsProvider(AppStores &stores, QObject *parent) : Store(parent), m_stores(stores), m_fields(stores.config()) {}

ContactUsProvider::~ContactUsProvider() = default;

void ContactUsProvider::getContactInfo()
{
    const auto query = m_fields.tryBuild("getContactInfo", kKeyOnly);
    if (!query)
        return;
    m_stores.network().getContactInfo(
        *query, [](const ApiError &) {},
        [self = QPointer<ContactUsProvider>(this)](const ApiResponse &r) {
            if (!self)
                return;
            const QJsonDocument document = QJsonDocument::fromJson(r.body);
            if (!document.isObject()) {
                qCWarning(lcTavlion) << "Dropped the contact information: the answer is not an object";
                return;
            }
            const DefaultServerResponse reply = DefaultServerResponse::fromJson(document.object());
            if (!reply.data.isObject()) {
                qCWarning(lcTavlion) << "Dropped the contact information: its data is not an object";
                return;
            }
            self->m_contactInfo = reply.data.toObject();
            self->notifyListeners();
        });
}
