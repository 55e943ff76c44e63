/*
 * Decodes the account, payment and version-check answers from simdjson elements into their records
 * through JsonObject. Each fromJson reads its keys by name, leaving a member unset when the key is
 * absent or null and throwing DecodeError when a value is of the wrong kind. Each listFromJson
 * hands a whole array to jsonread::listFromJson together with the record's name, which that helper
 * uses when a record fails.
 */
#include "model/account_models.h"

#include "model/json_reader.h"

DeviceLoginList DeviceLoginList::fromJson(const simdjson::dom::element &json)
{
    // Throws DecodeError with an empty key when the element is not an object, so a wrong answer
    // fails before any field is read.
    JsonObject o(json, "DeviceLoginList");
    DeviceLoginList r;
    // Keys are read in the order listed here; when atCursor() reports the next member matches,
    // take() uses it directly, and any other key falls back to the hashed index of the members not
    // yet read.
    r.id = o.integer("id");
    r.deviceOs = o.text("device_os");
    r.deviceId = o.text("device_id");
    r.deviceName = o.text("device_name");
    r.lastLogin = o.text("last_login");
    return r;
}

QList<DeviceLoginList> DeviceLoginList::listFromJson(const simdjson::dom::element &json)
{
    return jsonread::listFromJson<DeviceLoginList>(json, "DeviceLoginList");
}

ProfileData ProfileData::fromJson(const simdjson::dom::element &json)
{
    JsonObject o(json, "ProfileData");
    ProfileData r;
    r.id = o.integer("id");
    r.name = o.text("name");
    r.email = o.text("email");
    r.photo = o.text("photo");
    // number() accepts an integer as well as a real, so 1 and 1.0 both give 1.0; text or boolean
    // throws.
    r.isVip = o.number("is_vip");
    r.popupStatus = o.number("popup_status");
    r.premiumExpiredAt = o.text("premium_expired_at");
    r.isShowDevicesList = o.number("isShowDevicesList");
    r.premiumLife = o.number("premium_life");
    // records() gives nullopt for an absent or null key, and value_or turns that into an empty
    // list, keeping devicesList non-null.
    r.devicesList = o.records<DeviceLoginList>("devicesList").value_or(QList<DeviceLoginList>());
    return r;
}

PaymentInfoData PaymentInfoData::fromJson(const simdjson::dom::element &json)
{
    JsonObject o(json, "PaymentInfoData");
    PaymentInfoData r;
    r.id = o.integer("id");
    r.packageId = o.integer("package_id");
    r.packageName = o.text("package_name");
    r.amount = o.integer("amount");
    r.screenshot = o.text("screenshot");
    r.status = o.text("status");
    r.remarks = o.text("remarks");
    r.platformTitle = o.text("platform_title");
    r.transactionId = o.text("transaction_id");
    return r;
}

QList<PaymentInfoData> PaymentInfoData::listFromJson(const simdjson::dom::element &json)
{
    return jsonread::listFromJson<PaymentInfoData>(json, "PaymentInfoData");
}

PaymentPackageData PaymentPackageData::fromJson(const simdjson::dom::element &json)
{
    JsonObject o(json, "PaymentPackageData");
    PaymentPackageData r;
    r.id = o.integer("id");
    r.title = o.text("title");
    r.months = o.integer("months");
    r.price = o.integer("price");
    r.logo = o.text("logo");
    r.description = o.text("description");
    r.transactionSampleImage = o.text("transaction_sample_image");
    return r;
}

QList<PaymentPackageData> PaymentPackageData::listFromJson(const simdjson::dom::element &json)
{
    return jsonread::listFromJson<PaymentPackageData>(json, "PaymentPackageData");
}

VersionCheckModel VersionCheckModel::fromJson(const simdjson::dom::element &json)
{
    JsonObject o(json, "VersionCheckModel");
    VersionCheckModel r;
    r.apiVersion = o.integer("api_version");
    r.downloadUrl = o.text("download_url");
    r.sKey = o.text("s_key");
    r.playstoreStatus = o.integer("playstore_status");
    r.directDownloadUrl = o.text("direct_download_url");
    r.storeUrl = o.text("store_url");
    // texts() gives nullopt for an absent or null key and throws on the first item that is not
    // text.
    auto restrictList = o.texts("restrict_list");
    // failRequired() throws, so the dereference below is reached only when the list was present.
    if (!restrictList)
        o.failRequired("restrict_list");
    r.restrictList = std::move(*restrictList);
    r.isMaintenance = o.integer("is_maintenance");
    r.isShowCasts = o.integer("isShowCasts");
    return r;
}
