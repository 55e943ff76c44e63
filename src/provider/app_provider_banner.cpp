/*
 * Fetches the banners with the request key sent as the s_key query and, on a reply, decodes its
 * "data" array into m_banners before notifying listeners. Without a key nothing is sent, and error
 * replies are ignored. A decode failure is logged and leaves the banners and the listeners
 * untouched, while a reply without a "data" array keeps the old banners but still notifies.
 */
#include "provider/app_provider.h"

#include "app/app_stores.h"
#include "model/json_reader.h"
#include "network/network_call_controller.h"
#include "utils/log.h"

#include <QPointer>

void AppProvider::getBanner()
{
    const auto key = requestKey();
    if (!key)
        return;
    const QueryMap query{{QStringLiteral("s_key"), *key}};
    m_stores.network().banner(
        query, [](const ApiError &) {},
        [self = QPointer<AppProvider>(this)](const ApiResponse &r) {
            if (!self)
                return;
            try {
                const JsonDocument document(r.body, "BannerReply");
                JsonObject o(document.root(), "BannerReply");
                if (const auto data = o.array("data"))
                    self->m_banners = jsonread::decodeEach<BannerPict>(*data, "BannerReply", "data");
            } catch (const DecodeError &e) {
                qCWarning(lcTavlion).noquote() << "Dropped the banners -" << e.what();
                return;
            }
            self->notifyListeners();
        });
}
