#pragma once

#include "model/account_models.h"
#include "model/category_models.h"
#include "network/api_result.h"
#include "provider/store.h"
#include "provider/scroll_controller.h"
#include "utils/widgets/app_dialog.h"

#include <QDateTime>
#include <QList>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>

class ApiReply;
class AppStores;
class ConnectivityHelper;
class HostedBackendClient;
class Navigator;
class NetworkCallController;
class QJsonObject;
class SharedPreferencesUtil;
struct MultipartForm;

// Who holds the keyboard focus between the dashboard's side menu and its pages, and how the
// page got it.
enum class FocusSelectType { IDLE, ONLYENTER, SLIDER, UI };

// This computer as the API's device fields carry it.
struct DeviceIdentity
{
    QString deviceId;
    QString deviceName;
};

// The application-wide account store: the member's profile, this computer's identity, the
// subscription and payment data, the adult-mode right, the home banners, two view handles the
// dashboard and the home page share, and the keyboard-focus hand-over state. Its operations
// report through the store's fields, dialogs and navigation (the recovery e-mail also tells its
// caller whether it went out).
class AppProvider : public Store
{
    Q_OBJECT
public:
    using Clock = std::function<QDateTime()>;
    using DeviceInfoQuery = std::function<DeviceIdentity()>;
    // The loading dialog an operation opened; it closes this one and never "whatever is on top",
    // because another dialog may have been opened above it meanwhile.
    using LoadingHandle = QPointer<AppDialog>;

    explicit AppProvider(AppStores &stores, QObject *parent = nullptr);
    ~AppProvider() override;

    // Every list, row and detail of the member who leaves; replies of theirs still on the way
    // land nowhere.
    void resetMemberData() override;

    AppStores &stores() const { return m_stores; }

    // ---- State ----
    bool tapEnter() const { return m_tapEnter; }
    int versionCode() const { return m_versionCode; }
    const std::optional<ProfileData> &profileData() const { return m_profileData; }
    // The dashboard's scaffold registers itself here; null while there is no dashboard.
    QWidget *scaffoldKey() const { return m_scaffoldKey; }
    void setScaffoldKey(QWidget *scaffold) { m_scaffoldKey = scaffold; }
    SharedPreferencesUtil &prefs() const { return m_prefs; }
    const QString &deviceId() const { return m_deviceId; }
    const QString &deviceName() const { return m_deviceName; }
    const QString &subscriptionMessage() const { return m_subscriptionMessage; }
    const QString &landingUrl() const { return m_landingUrl; }
    bool isSuspend() const { return m_isSuspend; }
    bool isPaymentSubmitted() const { return m_isPaymentSubmitted; }
    const QString &suspendMessage() const { return m_suspendMessage; }
    FocusSelectType focusType() const { return m_focusType; }
    FocusSelectType focusEnterType() const { return m_focusEnterType; }
    const QList<PaymentPackageData> &paymentPackages() const { return m_paymentPackages; }
    const QList<PaymentInfoData> &paymentHistories() const { return m_paymentHistories; }
    const QList<PaymentPackageData> &paymentPlatforms() const { return m_paymentPlatforms; }
    const QString &paymentInfoText() const { return m_paymentInfoText; }
    bool isAdultMode() const { return m_isAdultMode; }
    int leftIndex() const { return m_leftIndex; }
    const QList<BannerPict> &banners() const { return m_banners; }
    ScrollController &homeScrollController() const { return *m_homeScrollController; }

    // ---- Keyboard-focus hand-over ----
    // Each notifies; `index`, when given, also becomes leftIndex.
    void updateFocus(FocusSelectType type, std::optional<int> index = std::nullopt);
    void updateFocusEnter(FocusSelectType type, std::optional<int> index = std::nullopt);
    void updateTapEnter(bool value);
    // Quietly: no view rebuilds for it.
    void resetLeftIndexOnly();

    // ---- Preferences ----
    // Readers never fail: an absent key gives its default. Writers have finished writing when
    // they return.
    QString getToken() const;
    void setToken(const QString &token);
    // A date text; the current time (of clock()) when none is stored.
    QString getLastSaveDate() const;
    void setLastSaveDate(const QString &dateText);
    QString getUserName() const;
    void setUserName(const QString &userName);
    // The password in plain text; the preferences keep only its protected form.
    QString getUserPwd() const;
    void setUserPwd(const QString &password);
    bool getUsedSystemKeyboard() const;
    int getIsShowCasts() const;
    void setCasts(int isShowCasts);
    QString getDefaultPlayer() const;
    void setServerKey(const QString &serverKey);
    QString getLastServerCheckDate() const;
    void setLastServerCheckDate(const QString &dateText);
    QString getBaseUrl() const;
    void setBaseUrl(const QString &baseUrl);

    // ---- Device identity ----
    // Fills deviceId and deviceName from the platform's device information.
    void updateDeviceInfo();
    // Replaces the platform query for every AppProvider (tests); an empty one restores it.
    static void setDeviceInfoQuery(DeviceInfoQuery query);

    // ---- Account, profile and payment operations ----
    // Each takes the calling screen as its context and reports through the fields, a dialog or
    // navigation. An operation the user waits for shows the loading dialog and closes it before
    // it shows its outcome. E-mail addresses and names are trimmed; passwords and codes go out
    // exactly as typed.
    void login(const QString &email, const QString &password, QWidget *context);
    // "register" is a keyword of the language.
    void registerUser(const QString &name, const QString &email, const QString &password,
                      const QString &passwordConfirmation, QWidget *context);
    // Signs out whatever the server answers, and forgets what the member's session loaded.
    void logout(QWidget *context);
    void changePasswrod(const QString &oldPassword, const QString &password,
                        const QString &passwordConfirmation, QWidget *context);
    // Without `resend` the code step replaces the calling screen once the code has gone out.
    // `onResult`, when given, runs once the outcome has been shown: true when the recovery moved
    // on (the code went out, or the server would not tell whether the address is known), false
    // when a dialog said why it did not. It does not run once the store has gone.
    void confirmEmail(const QString &email, QWidget *context, bool resend = false,
                      std::function<void(bool sent)> onResult = {});
    void confirmOtp(const QString &email, const QString &code, QWidget *context);
    void resetPasswrod(const QString &verifyToken, const QString &password,
                       const QString &passwordConfirmation, QWidget *context);
    // The signed-in member's profile, payment data, adult right, banners and subscription
    // texts back to their initial values, and adult content switched off ("lugi").
    void clearMemberState();

    void getProfile(QWidget *context);
    void getProfileFromDashboard(QWidget *context);
    void deleteDevice(QWidget *context, const QString &id);
    void getSubscriptionPopup(QWidget *context);
    void getSubscriptionInfo();
    void getBanner();
    void getAdultStatus();

    void getPaymentPackages();
    void getPaymentInfo();
    void getSubmitStatus();
    void getPaymentProcess(QWidget *context);
    // `onClosed` runs once the dialog has gone.
    void showPaymentSubscribe(QWidget *context, const QString &imageUrl, const QString &message,
                              std::function<void()> onClosed = {});
    // The payment instructions as one text: an object's members ("key: value") or a list's
    // items, joined with ", ". Throws std::invalid_argument("Unsupported input type") for any
    // other value.
    static QString convertToString(const simdjson::dom::element &data);
    void submitPaymentForm(QWidget *context, const QString &imagePath, const QString &packageId,
                           const QString &memberId, const QString &transactionId,
                           qint64 platformId);
    void updateRefresh();
    void getPaymentHistories();

    // ---- Loading dialogs ----
    // "Loading" above a spinner; no buttons, a click outside does nothing. Null when there is
    // no navigator to show it on.
    LoadingHandle showLoadingDialog(QWidget *context);
    // The same with the title "Logout", for sign-out.
    LoadingHandle showLogoutDialog(QWidget *context);
    // Closes exactly that dialog (nothing when it has already gone) and clears the handle.
    static void closeLoadingDialog(LoadingHandle &handle);

    // ---- Request key ----
    // A fresh "s_key", or nothing (logged) when it cannot be made: no server key stored yet,
    // or a damaged one.
    std::optional<QString> requestKey() const;
    // The same for an operation the user waits for: when no key can be made it closes
    // `loading`, shows "Server Error" and returns nothing, so nothing is left waiting.
    std::optional<QString> requestKeyOrReport(QWidget *context, LoadingHandle &loading);

    // ---- Start-up decision ----
    // Each takes the splash screen (or the navigator it stood on) as its context; every
    // navigation acts on that navigator and replaces its top screen.
    void initSplashLogic(QWidget *context);
    void startHandShake(QWidget *context);
    void checkVersion(QWidget *context);
    void initialzeChekToken(QWidget *context);
    void refreshToken(QWidget *context);
    void navigateDashboard(QWidget *context);
    void navigateToVCheck(QWidget *context, const QString &message);

    // Where the decision asks whether there is a network (the platform's by default).
    void setConnectivity(const ConnectivityHelper &connectivity);
    // The configuration-table client; HostedBackendClient::instance() while none is set.
    void setHostedBackendClient(HostedBackendClient *client);
    // The shell's own tests keep the splash screen in place; the application never turns it off.
    void setStartUpDecisionEnabled(bool enabled) { m_startUpDecisionEnabled = enabled; }
    bool isStartUpDecisionEnabled() const { return m_startUpDecisionEnabled; }
    // True once the start-up has shown the maintenance screen: nothing moves on from it.
    bool isHeldOnMaintenance() const { return m_heldOnMaintenance; }

    static constexpr int kTokenDecisionDelayMs = 2000;
    static constexpr int kUpdatePageDelayMs = 1000;

    // ---- Clock ----
    // Local time as the store sees it; replaceable for tests.
    QDateTime now() const;
    void setClock(Clock clock);

private:
    // ---- Account requests (app_provider_request.cpp) ----
    // How the member waits for an account request: not at all, or behind a dialog from the
    // moment it is asked for until its outcome.
    enum class Wait { Quietly, Loading, Logout };
    // Sends one request of the catalogue with the query and outcome callbacks it is given.
    using Endpoint = std::function<void(NetworkCallController &, const QueryMap &, ApiFailure, ApiSuccess)>;
    using Step = std::function<void(Navigator *)>;

    // One account request, from its request key to its outcome. Every step gets the navigator
    // of `context` (null once that has gone, so dialogs go to the application's navigator).
    struct AccountRequest
    {
        const char *operation = ""; // its name in the log
        QWidget *context = nullptr;
        Wait wait = Wait::Quietly;
        // The dialog `wait` stands for, when the operation has opened it already.
        std::optional<LoadingHandle> opened;
        QueryMap fields; // sent after "s_key", in this order
        Endpoint endpoint;
        // Runs instead of the request when no request key can be made. Unset: an operation the
        // member waits for shows "Server Error", a quiet one just stops.
        Step onNoKey;
        // The outcomes. They run after the dialog has closed, and never once the store has gone.
        // A failure is logged under `operation`: as a warning when onFailure handles it, as a
        // note when nothing does.
        std::function<void(Navigator *, const ApiError &)> onFailure;
        std::function<void(Navigator *, const ApiResponse &)> onReply;
        // Instead of onReply: the answer's envelope, read as the record `answer`. An answer that
        // is not JSON, or a DecodeError thrown while onAnswer reads it, is logged and runs
        // onUnreadable (when set) instead.
        const char *answer = "ApiReply";
        std::function<void(Navigator *, const ApiReply &)> onAnswer;
        Step onUnreadable;
    };
    void sendAccountRequest(AccountRequest request);
    // The common case: a load the member does not wait for, its answer read as the envelope
    // `answer`, its failures only logged.
    void load(const char *operation, const char *answer, Endpoint endpoint,
              std::function<void(Navigator *, const ApiReply &)> onAnswer, QWidget *context = nullptr,
              QueryMap fields = {});

    // The endpoint `call`, sent with what it carries besides the query.
    static Endpoint endpoint(void (NetworkCallController::*call)(const QueryMap &, ApiFailure, ApiSuccess));
    // An endpoint whose failures the request layer drops.
    static Endpoint endpoint(void (NetworkCallController::*call)(const QueryMap &, ApiSuccess));
    static Endpoint endpoint(void (NetworkCallController::*call)(const QJsonObject &, const QueryMap &, ApiFailure,
                                                                 ApiSuccess),
                             const QJsonObject &body);
    static Endpoint endpoint(void (NetworkCallController::*call)(const QString &, const QueryMap &, ApiFailure,
                                                                 ApiSuccess),
                             const QString &pathArgument);
    static Endpoint endpoint(void (NetworkCallController::*call)(const MultipartForm &, const QueryMap &,
                                                                 ApiFailure, ApiSuccess),
                             const MultipartForm &form);

    // Sets a new password, by a change or a reset: a refusal shows the server's reason, success
    // says so, and its OK leads back to the dashboard (`toDashboard`) or on to the login screen.
    void sendNewPassword(const char *operation, Endpoint endpoint, QWidget *context, bool toDashboard);

    // "Connection error": no network at all. Its OK ends the application.
    static void showConnectionError(QWidget *context);
    // "Server Error": nothing could be sent.
    static void showServerError(QWidget *context);

    // The start-up's navigation, in one place so the maintenance hold covers every path.
    Navigator *startUpNavigator(QWidget *context);
    void replaceStartRoute(QWidget *context, const QString &route);
    void showMaintenance(QWidget *context);
    void onVersionAnswer(QWidget *context, const QByteArray &body);
    void onVersionUnreadable(QWidget *context, const QString &why);
    void onRefreshFailed(QWidget *context, const QString &why);

    AppStores &m_stores;
    SharedPreferencesUtil &m_prefs;
    Clock m_clock;
    std::unique_ptr<ConnectivityHelper> m_connectivity;
    QPointer<HostedBackendClient> m_hostedBackend;
    QPointer<Navigator> m_startNavigator;
    bool m_startUpDecisionEnabled = true;
    bool m_heldOnMaintenance = false;

    bool m_tapEnter = false;
    int m_versionCode = 27;
    std::optional<ProfileData> m_profileData;
    QPointer<QWidget> m_scaffoldKey;
    QString m_deviceId;
    QString m_deviceName;
    QString m_subscriptionMessage;
    QString m_landingUrl;
    bool m_isSuspend = false;
    bool m_isPaymentSubmitted = false;
    QString m_suspendMessage;
    FocusSelectType m_focusType = FocusSelectType::SLIDER;
    FocusSelectType m_focusEnterType = FocusSelectType::SLIDER;
    QList<PaymentPackageData> m_paymentPackages;
    QList<PaymentInfoData> m_paymentHistories;
    QList<PaymentPackageData> m_paymentPlatforms;
    QString m_paymentInfoText;
    bool m_isAdultMode = false;
    int m_leftIndex = 0;
    QList<BannerPict> m_banners;
    std::unique_ptr<ScrollController> m_homeScrollController;
};
