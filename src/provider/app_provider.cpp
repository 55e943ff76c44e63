/*
 * Holds AppProvider's local side: the focus fields, the preferences behind its getters and
 * setters, this computer's identity, the loading dialogs and the request key. Focus setters change
 * a field and notify listeners. Each preference accessor reads or writes the shared preferences
 * under one fixed key. The device query is one function-local static shared by every instance.
 * Dialogs open on the context's navigator and close through the handle they return. Request-key
 * failures become an empty optional, and `now()` feeds the stored-date fallbacks.
 */
#include "provider/app_provider.h"

#include "provider/app_stores.h"
#include "platform/device_info.h"
#include "provider/loading_dialog.h"
#include "routes/navigator.h"
#include "utils/connecitivity_helper.h"
#include "utils/encrypt_helper.h"
#include "utils/log.h"
#include "utils/share_preference_util.h"
#include "utils/widgets/app_dialog.h"

namespace {

// Preference keys; renaming one makes values stored by earlier runs unreachable under the new
// name.
const QString kToken = QStringLiteral("token");
const QString kSavedDate = QStringLiteral("savedDate");
const QString kUserName = QStringLiteral("uName");
const QString kUserPwd = QStringLiteral("uPwd");
const QString kSystemKeyboard = QStringLiteral("kboard");
const QString kShowCasts = QStringLiteral("isShowCasts");
const QString kPlayer = QStringLiteral("player");
const QString kServerKey = QStringLiteral("tlLoginCred");
const QString kServerCheckDate = QStringLiteral("serverCheckDate");
const QString kBaseUrl = QStringLiteral("baseUrl");

// The class-wide handle on the platform's device information, made on first use.
AppProvider::DeviceInfoQuery &deviceInfoPlugin()
{
    // Static, so a query set through setDeviceInfoQuery applies to every AppProvider; an empty one
    // is refilled with the platform query on the next call.
    static AppProvider::DeviceInfoQuery query;
    if (!query) {
        query = [] { return DeviceIdentity{DeviceInfo::deviceId(), DeviceInfo::computerName()}; };
    }
    return query;
}

} // namespace

AppProvider::AppProvider(AppStores &stores, QObject *parent)
    : Store(parent)
    , m_stores(stores)
    , m_prefs(SharedPreferencesUtil::instance())
    , m_connectivity(std::make_unique<ConnectivityHelper>())
    , m_homeScrollController(std::make_unique<ScrollController>())
{ }

AppProvider::~AppProvider() = default;

void AppProvider::updateFocus(FocusSelectType type, std::optional<int> index)
{
    m_focusType = type;
    // Without an index, leftIndex keeps its value and only the focus type changes.
    if (index)
        m_leftIndex = *index;
    notifyListeners();
}

void AppProvider::updateFocusEnter(FocusSelectType type, std::optional<int> index)
{
    m_focusEnterType = type;
    if (index)
        m_leftIndex = *index;
    notifyListeners();
}

void AppProvider::updateTapEnter(bool value)
{
    m_tapEnter = value;
    notifyListeners();
}

void AppProvider::resetLeftIndexOnly()
{
    // Deliberately no notifyListeners, so no listener rebuilds for this change.
    m_leftIndex = 0;
}

QString AppProvider::getToken() const
{
    return m_prefs.getString(kToken);
}

void AppProvider::setToken(const QString &token)
{
    m_prefs.setValue(kToken, token);
}

QString AppProvider::getLastSaveDate() const
{
    // An absent key yields today's date text from now(), not an empty string, so callers always
    // get a date.
    if (!m_prefs.getValue(kSavedDate).isValid())
        return SharedPreferencesUtil::dateText(now());
    return m_prefs.getString(kSavedDate);
}

void AppProvider::setLastSaveDate(const QString &dateText)
{
    m_prefs.setValue(kSavedDate, dateText);
}

QString AppProvider::getUserName() const
{
    return m_prefs.getString(kUserName);
}

void AppProvider::setUserName(const QString &userName)
{
    m_prefs.setValue(kUserName, userName);
}

QString AppProvider::getUserPwd() const
{
    return m_prefs.getString(kUserPwd);
}

void AppProvider::setUserPwd(const QString &password)
{
    m_prefs.setValue(kUserPwd, password);
}

bool AppProvider::getUsedSystemKeyboard() const
{
    return m_prefs.getBool(kSystemKeyboard);
}

int AppProvider::getIsShowCasts() const
{
    return m_prefs.getInt(kShowCasts);
}

void AppProvider::setCasts(int isShowCasts)
{
    m_prefs.setValue(kShowCasts, qint64(isShowCasts));
}

QString AppProvider::getDefaultPlayer() const
{
    return m_prefs.getString(kPlayer);
}

void AppProvider::setServerKey(const QString &serverKey)
{
    m_prefs.setValue(kServerKey, serverKey);
}

QString AppProvider::getLastServerCheckDate() const
{
    if (!m_prefs.getValue(kServerCheckDate).isValid())
        return SharedPreferencesUtil::dateText(now());
    return m_prefs.getString(kServerCheckDate);
}

void AppProvider::setLastServerCheckDate(const QString &dateText)
{
    m_prefs.setValue(kServerCheckDate, dateText);
}

QString AppProvider::getBaseUrl() const
{
    return m_prefs.getString(kBaseUrl);
}

void AppProvider::setBaseUrl(const QString &baseUrl)
{
    m_prefs.setValue(kBaseUrl, baseUrl);
}

void AppProvider::updateDeviceInfo()
{
    // Queried afresh on each call; both fields are overwritten together.
    const DeviceIdentity identity = deviceInfoPlugin()();
    m_deviceId = identity.deviceId;
    m_deviceName = identity.deviceName;
}

void AppProvider::setDeviceInfoQuery(DeviceInfoQuery query)
{
    // Assigning an empty function empties the static; deviceInfoPlugin() then restores the
    // platform query on its next use.
    deviceInfoPlugin() = std::move(query);
}

namespace {
AppProvider::LoadingHandle showWaitingDialog(QWidget *context, const QString &title)
{
    Navigator *navigator = Navigator::of(context);
    // Without a navigator the handle is null, and closeLoadingDialog on it only clears it.
    if (!navigator) {
        qCWarning(lcTavlion) << "No navigator to show the loading dialog";
        return {};
    }
    AppDialog *dialog = makeLoadingDialog(title);
    navigator->showDialog(dialog);
    return dialog;
}
} // namespace

AppProvider::LoadingHandle AppProvider::showLoadingDialog(QWidget *context)
{
    return showWaitingDialog(context, QStringLiteral("Loading"));
}

AppProvider::LoadingHandle AppProvider::showLogoutDialog(QWidget *context)
{
    return showWaitingDialog(context, QStringLiteral("Logout"));
}

void AppProvider::closeLoadingDialog(LoadingHandle &handle)
{
    // The QPointer turns null once its dialog is destroyed, so a dialog that has already gone is
    // skipped.
    if (handle)
        handle->closeDialog();
    // Clearing makes a second close with the same handle do nothing.
    handle.clear();
}

std::optional<QString> AppProvider::requestKey() const
{
    try {
        // A new CryptoHelper per call reads the config and preferences as they are now, so a
        // server key stored since the last call is used.
        return CryptoHelper(m_stores.config(), m_prefs).getEncryptedSKey();
    } catch (const CryptoError &e) {
        qCWarning(lcTavlion) << "No request key:" << e.what();
        return std::nullopt;
    }
}

std::optional<QString> AppProvider::requestKeyOrReport(QWidget *context, LoadingHandle &loading)
{
    auto key = requestKey();
    if (!key) {
        // The dialog closes first, so the member is left waiting behind nothing.
        closeLoadingDialog(loading);
        showServerError(context);
    }
    return key;
}

QDateTime AppProvider::now() const
{
    // Without a clock set, the system's local time is used; setClock with an empty function
    // returns to it.
    return m_clock ? m_clock() : QDateTime::currentDateTime();
}

void AppProvider::setClock(Clock clock)
{
    m_clock = std::move(clock);
}
