#pragma once

// What the detail store tests share on top of the store fixture: a counted device source and
// small readers of the requests the fake API saw.

#include "../stores/stores_fixture.h"

#include "provider/request_fields.h"

#include <QJsonDocument>
#include <QJsonObject>

namespace detailtest {

using namespace storetest;

// Stands in for the platform's device information while alive and counts its reads.
class CountedDevice
{
public:
    CountedDevice()
    {
        auto reads = m_reads;
        DeviceFields::setSource([reads] {
            ++*reads;
            return DeviceFields::Identity{QStringLiteral("Den PC"), QStringLiteral("dev-%1").arg(*reads)};
        });
    }
    ~CountedDevice() { DeviceFields::setSource({}); }
    CountedDevice(const CountedDevice &) = delete;
    CountedDevice &operator=(const CountedDevice &) = delete;

    int reads() const { return *m_reads; }

private:
    std::shared_ptr<int> m_reads = std::make_shared<int>(0);
};

inline QJsonObject bodyOf(const RecordedRequest &r)
{
    return QJsonDocument::fromJson(r.body).object();
}

inline QString methodAndPath(const RecordedRequest &r)
{
    return QString::fromLatin1(r.method) + QLatin1Char(' ') + r.path;
}

// "METHOD path" of every request below /api, in arrival order.
inline QStringList apiCalls(const Fixture &fx)
{
    QStringList out;
    for (const RecordedRequest &r : fx.apiRequests())
        out << methodAndPath(r);
    return out;
}

inline QByteArray compact(const QJsonObject &o)
{
    return QJsonDocument(o).toJson(QJsonDocument::Compact);
}

} // namespace detailtest
