#pragma once

// The member's own account (profile and logged-in devices), the payment records and the answer
// of the start-up version check.

#include "model/decode_error.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QtGlobal>

#include <optional>

namespace simdjson::dom {
class element;
}

// One device logged in to the account.
struct DeviceLoginList
{
    std::optional<qint64> id;
    std::optional<QString> deviceOs;
    std::optional<QString> deviceId;
    std::optional<QString> deviceName;
    std::optional<QString> lastLogin;

    static DeviceLoginList fromJson(const simdjson::dom::element &json);
    static QList<DeviceLoginList> listFromJson(const simdjson::dom::element &json);
};

// The signed-in member. The four number fields accept integers and reals alike ("premium_life"
// comes as 0 or 0.0); "isShowDevicesList" is camel case on the wire.
struct ProfileData
{
    std::optional<qint64> id;
    std::optional<QString> name;
    std::optional<QString> email;
    std::optional<QString> photo;
    std::optional<double> isVip;
    std::optional<double> popupStatus;
    std::optional<QString> premiumExpiredAt;
    std::optional<double> isShowDevicesList;
    std::optional<double> premiumLife;
    QList<DeviceLoginList> devicesList; // absent or null gives an empty list, never null

    static ProfileData fromJson(const simdjson::dom::element &json);
};

// One submitted payment of the payment history.
struct PaymentInfoData
{
    std::optional<qint64> id;
    std::optional<qint64> packageId;
    std::optional<QString> packageName;
    std::optional<qint64> amount;
    std::optional<QString> screenshot;
    std::optional<QString> status;
    std::optional<QString> remarks;
    std::optional<QString> platformTitle;
    std::optional<QString> transactionId; // a text even when it holds digits

    static PaymentInfoData fromJson(const simdjson::dom::element &json);
    static QList<PaymentInfoData> listFromJson(const simdjson::dom::element &json);
};

// One subscription package or one payment platform: the payment form's two lists share it.
struct PaymentPackageData
{
    std::optional<qint64> id;
    std::optional<QString> title;
    std::optional<qint64> months;
    std::optional<qint64> price;
    std::optional<QString> logo;
    std::optional<QString> description;
    std::optional<QString> transactionSampleImage;

    static PaymentPackageData fromJson(const simdjson::dom::element &json);
    static QList<PaymentPackageData> listFromJson(const simdjson::dom::element &json);
};

// The "data" object of the version check. "restrict_list" is required: without it the answer
// does not decode and start-up takes its server-error path.
struct VersionCheckModel
{
    std::optional<qint64> apiVersion;
    std::optional<QString> downloadUrl;
    std::optional<QString> sKey;
    std::optional<qint64> playstoreStatus;
    std::optional<QString> directDownloadUrl;
    std::optional<QString> storeUrl;
    QStringList restrictList;
    std::optional<qint64> isMaintenance;
    std::optional<qint64> isShowCasts;

    static VersionCheckModel fromJson(const simdjson::dom::element &json);
};
