// The member's account: sign-in, registration, sign-out, password change and recovery, the
// profile with its devices, banners, subscription texts, and the payment form, submission and
// history. Members live in memory for the run; the sample member is always there.
#include "member_status.h"
#include "sample_routes.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QHash>
#include <QJsonArray>
#include <QJsonObject>
#include <QMessageAuthenticationCode>
#include <QRegularExpression>

#include <memory>

namespace {

// The sample member is stored under this address, and memberOf falls back to it. It must stay
// lower case, because login and registration lower-case the e-mail before lookup.
const QString kSampleEmail = QStringLiteral("member@tavlion.example");
const QString kSamplePassword = QStringLiteral("tavlion123");
// A second sample member whose payment submissions the service has suspended.
const QString kSuspendedEmail = QStringLiteral("suspended@tavlion.example");
// The one-time code every recovery e-mail "sends" (development notes of the README).
const QString kRecoveryCode = QStringLiteral("123456");
// Registration, password change and password reset all use this limit, but their messages spell
// out "6" themselves. A new value needs the messages changed as well.
constexpr int kMinPasswordLength = 6;

// A device the member signed in from. lastLogin is passed on as free text: login writes nowText(),
// and the seeded devices hold other formats on purpose.
struct Device
{
    qint64 id;
    QString os;
    QString deviceId;
    QString name;
    QString lastLogin;
};

// screenshot is a name under /images/ that carries its own size query. A null remarks is sent as
// JSON null, while an empty one is sent as an empty string.
struct Payment
{
    qint64 id;
    qint64 packageId;
    QString transactionId;
    qint64 platformId;
    QString screenshot;
    QString status;
    QString remarks;
};

// premiumLife 0 means no premium; any other value counts as premium in the profile, the
// subscription text and the title routes' lookup. paymentsSuspended blocks new payment
// submissions.
struct Member
{
    qint64 id;
    QString name;
    QString email;
    QString password;
    double premiumLife;
    int adultModeStatus;
    QList<Device> devices;
    QList<Payment> payments;
    bool paymentsSuspended = false;
};

// Holds both the packages and the payment platforms. Platforms leave months and price at 0, and
// packageJson picks the fields by its platform flag.
struct Package
{
    qint64 id;
    QString title;
    qint64 months;
    qint64 price;
    QString description;
};

// The ids run from 1 to the list size. Payment submission relies on that, accepting any id from 1
// to size() without looking it up.
const QList<Package> &packages()
{
    static const QList<Package> list{
        {1, QStringLiteral("1 Month"), 1, 5000, QStringLiteral("Every movie, series and live channel for 30 days.")},
        {2, QStringLiteral("3 Months"), 3, 14000, QStringLiteral("Three months of everything, a little cheaper.")},
        {3, QStringLiteral("6 Months"), 6, 27000, QStringLiteral("Half a year of everything.")},
        {4, QStringLiteral("12 Months"), 12, 50000, QStringLiteral("A whole year, the best price per month.")},
    };
    return list;
}

// Ids run from 1 to 3 with no gaps, for the same range check as the packages.
const QList<Package> &platforms()
{
    static const QList<Package> list{
        {1, QStringLiteral("Mobile Wallet"), 0, 0, QStringLiteral("Pay from the wallet app to 09 400 000 123 (Tavlion Media).")},
        {2, QStringLiteral("Bank Transfer"), 0, 0, QStringLiteral("Transfer to account 0123 4567 8901 (Tavlion Media).")},
        {3, QStringLiteral("Card Payment"), 0, 0, QStringLiteral("Pay by card on the web site, then send the receipt here.")},
    };
    return list;
}

// Local time in the same form as most seeded device dates. It also feeds the recovery token hash.
QString nowText()
{
    return QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

using SampleAnswers::json;

// The account routes fail with only a message.
ScriptedAnswer failure(const QString &message, int status)
{
    // Unlike SampleAnswers::failure in the library routes, this answer carries only "message" with
    // the given status.
    return json({{QStringLiteral("message"), message}}, status);
}

// A missing or invalid body yields an empty object, so every field reads as empty text instead of
// causing an error.
QJsonObject bodyOf(const RecordedRequest &r)
{
    return QJsonDocument::fromJson(r.body).object();
}

// A missing key gives empty text, and so does a non-string value such as a number or null.
QString field(const QJsonObject &body, const char *key)
{
    return body.value(QLatin1String(key)).toString();
}

bool looksLikeEmail(const QString &text)
{
    static const QRegularExpression pattern(QStringLiteral("^[^@\\s]+@[^@\\s]+\\.[^@\\s]+$"));
    return pattern.match(text).hasMatch();
}

// One instance, captured by shared_ptr in every account handler and in the premium lookup. Changes
// last for the service run only.
struct AccountState
{
    // Keys are the lower-cased e-mails, matching how login, registration and recovery normalise
    // their input.
    QHash<QString, Member> members; // by e-mail, lower case
    QHash<QString, QString> verifyTokens; // recovery token -> e-mail
    QByteArray tokenSecret;
    // The suspended member takes 1001 at install, so the first registration gets 1002.
    qint64 nextMemberId = 1001;
    qint64 nextDeviceId = 501;
    qint64 nextPaymentId = 9001;

    // Tokens are derived from the e-mail with the service's key, so they stay valid across
    // restarts of the sample service.
    QString tokenFor(const QString &email) const
    {
        // HMAC-SHA256 of the e-mail under the server key, hex encoded, with "tl_" in front. The
        // same e-mail always gets the same token, so a password change or logout leaves old tokens
        // valid.
        return QStringLiteral("tl_") + QString::fromLatin1(
            QMessageAuthenticationCode::hash(email.toUtf8(), tokenSecret, QCryptographicHash::Sha256).toHex());
    }

    // The signed-in member of a request. Any other non-empty bearer is taken for the sample
    // member, so a token handed out by another route (a refresh) keeps working here.
    Member *memberOf(const RecordedRequest &r)
    {
        // Only an exact "Bearer " prefix is read. Any other scheme, or no header at all, counts as
        // not signed in and leads to 401.
        const QByteArray header = r.header("Authorization");
        const QString bearer = QString::fromUtf8(header.startsWith("Bearer ") ? header.mid(7) : QByteArray()).trimmed();
        if (bearer.isEmpty())
            return nullptr;
        // Each request recomputes the token of every member until one matches, so the cost grows
        // with the number of members.
        for (auto it = members.begin(); it != members.end(); ++it) {
            if (tokenFor(it->email) == bearer)
                return &it.value();
        }
        // operator[] would insert an empty member if the key were absent; the sample member is
        // inserted at install, so it returns that member.
        return &members[kSampleEmail];
    }

    QJsonObject profileJson(const Member &m, const QString &origin) const
    {
        QJsonArray devices;
        for (const Device &d : m.devices) {
            devices.append(QJsonObject{{QStringLiteral("id"), d.id},
                                       {QStringLiteral("device_os"), d.os},
                                       {QStringLiteral("device_id"), d.deviceId},
                                       {QStringLiteral("device_name"), d.name},
                                       {QStringLiteral("last_login"), d.lastLogin}});
        }
        // The expiry date is fixed text, sent only to premium members. popup_status is the inverse
        // of is_vip, so members without premium get the subscription popup.
        const bool premium = m.premiumLife != 0;
        return {{QStringLiteral("id"), m.id},
                {QStringLiteral("name"), m.name},
                {QStringLiteral("email"), m.email},
                {QStringLiteral("photo"), origin + QStringLiteral("/images/member-%1.png?w=256&h=256").arg(m.id)},
                {QStringLiteral("is_vip"), premium ? 1 : 0},
                {QStringLiteral("popup_status"), premium ? 0 : 1},
                {QStringLiteral("premium_expired_at"), premium ? QJsonValue(QStringLiteral("2027-06-30 23:59:59")) : QJsonValue()},
                {QStringLiteral("isShowDevicesList"), 1},
                {QStringLiteral("premium_life"), m.premiumLife},
                {QStringLiteral("devicesList"), devices}};
    }
};

// Packages get months and price. Platforms get a logo and a sample receipt image instead, drawn by
// the image route from their ids.
QJsonObject packageJson(const Package &p, const QString &origin, bool platform)
{
    QJsonObject o{{QStringLiteral("id"), p.id},
                  {QStringLiteral("title"), p.title},
                  {QStringLiteral("description"), p.description}};
    if (platform) {
        o.insert(QStringLiteral("logo"), origin + QStringLiteral("/images/platform-%1.png?w=200&h=200").arg(p.id));
        o.insert(QStringLiteral("transaction_sample_image"),
                 origin + QStringLiteral("/images/transaction-sample-%1.png?w=600&h=900").arg(p.id));
    } else {
        o.insert(QStringLiteral("months"), p.months);
        o.insert(QStringLiteral("price"), p.price);
    }
    return o;
}

// Unknown package or platform ids leave the name empty and the amount 0 instead of failing. The
// loops do not stop early, so the last match wins.
QJsonObject paymentJson(const Payment &p, const QString &origin)
{
    QString packageName;
    qint64 amount = 0;
    for (const Package &pkg : packages()) {
        if (pkg.id == p.packageId) {
            packageName = pkg.title;
            amount = pkg.price;
        }
    }
    QString platformTitle;
    for (const Package &platform : platforms()) {
        if (platform.id == p.platformId)
            platformTitle = platform.title;
    }
    return {{QStringLiteral("id"), p.id},
            {QStringLiteral("package_id"), p.packageId},
            {QStringLiteral("package_name"), packageName},
            {QStringLiteral("amount"), amount},
            {QStringLiteral("screenshot"), origin + QStringLiteral("/images/") + p.screenshot},
            {QStringLiteral("status"), p.status},
            {QStringLiteral("remarks"), p.remarks.isNull() ? QJsonValue() : QJsonValue(p.remarks)},
            {QStringLiteral("platform_title"), platformTitle},
            {QStringLiteral("transaction_id"), p.transactionId}};
}

// Only positive numbers pass: "0", "-3", "" and "12x" all give nullopt.
std::optional<qint64> wholeNumber(const QByteArray &text)
{
    bool ok = false;
    const qint64 value = text.toLongLong(&ok);
    return ok && value > 0 ? std::optional<qint64>(value) : std::nullopt;
}

} // namespace

// Each install builds fresh state and replaces the global premium lookup, so the last installed
// account routes decide premium status for the title routes.
TAVLION_SAMPLE_ROUTES(accountRoutes)
{
    auto state = std::make_shared<AccountState>();
    // The key must be set before any token is made, because tokenFor hashes with it.
    state->tokenSecret = ctx.serverKey;
    // premiumLife 1 makes the sample member premium, and adult mode is on.
    Member sample{1000, QStringLiteral("Tavlion Member"), kSampleEmail, kSamplePassword, 1, 1, {}, {}};
    sample.devices = {{state->nextDeviceId++, QStringLiteral("android"), QStringLiteral("a7f3c2e91b04"),
                       QStringLiteral("Living room TV"), QStringLiteral("2026-05-02 20:14:05")},
                      {state->nextDeviceId++, QStringLiteral("ios"), QStringLiteral("5e0d8b1c4f27"),
                       QStringLiteral("Phone"), QStringLiteral("2026-05-03 08:41:37")},
                      {state->nextDeviceId++, QStringLiteral("android_tv"), QStringLiteral("c19e5a7730d2"),
                       QStringLiteral("Bedroom TV box"), QStringLiteral("2026-04-28T19:02:11Z")},
                      {state->nextDeviceId++, QStringLiteral("mac"), QStringLiteral("9b2f64d0e8a1"),
                       QStringLiteral("Studio MacBook"), QStringLiteral("2026-03-15 10:20:00")},
                      {state->nextDeviceId++, QStringLiteral("window"), QStringLiteral("4d7a1c93f0b6"),
                       QStringLiteral("OFFICE-PC"), QStringLiteral("2026-05-01 17:45:12")},
                      // An older client that reported two kinds and a date in its own format.
                      {state->nextDeviceId++, QStringLiteral("android,ios"), QStringLiteral("e03b7f2a91c5"),
                       QStringLiteral("Family tablet"), QStringLiteral("yesterday evening")}};
    // One approved, one rejected and one pending payment, with ids 9001 to 9003. The listing
    // reverses them, so the pending one shows first.
    sample.payments = {{state->nextPaymentId++, 2, QStringLiteral("84310027715"), 1,
                        QStringLiteral("receipt-84310027715.png?w=600&h=900"), QStringLiteral("Approved"), QString()},
                       {state->nextPaymentId++, 1, QStringLiteral("TX-55012"), 2,
                        QStringLiteral("receipt-TX-55012.png?w=600&h=900"), QStringLiteral("Rejected"),
                        QStringLiteral("The transaction number does not match the screenshot.")},
                       {state->nextPaymentId++, 1, QStringLiteral("0042778"), 1,
                        QStringLiteral("receipt-0042778.png?w=600&h=900"), QStringLiteral("Pending"), QString()}};
    state->members.insert(kSampleEmail, sample);
    // The title answers say whether the signed-in member's premium has run out.
    SampleMembers::premiumExpiredLookup() = [state](const RecordedRequest &r) {
        const Member *member = state->memberOf(r);
        return !member || member->premiumLife == 0;
    };
    // Shares the sample password but has no premium, so payment submissions come back suspended
    // and the title routes treat this member as expired.
    Member suspended{state->nextMemberId++, QStringLiteral("Suspended Member"), kSuspendedEmail, kSamplePassword, 0, 0, {}, {}};
    suspended.paymentsSuspended = true;
    state->members.insert(kSuspendedEmail, suspended);

    const QString origin = ctx.origin;
    // The handlers hold this copy of the context, not a pointer to ctx.
    SampleContext keys = ctx;
    FakeApiServer &server = ctx.server;

    // Every account route wants a valid request key; the signed-in ones a member as well.
    using Handler = std::function<ScriptedAnswer(const RecordedRequest &)>;
    using MemberHandler = std::function<ScriptedAnswer(const RecordedRequest &, Member &)>;
    // A failed key check answers 403 here, where the library routes answer 400.
    const auto keyed = [keys](Handler handler) -> FakeApiServer::Handler {
        return [keys, handler](const RecordedRequest &r) {
            if (!keys.validRequestKey(r))
                return failure(QStringLiteral("Invalid request key."), 403);
            return handler(r);
        };
    };
    // The key is checked before the member, so a request with a bad key gets 403 even when it has
    // no bearer.
    const auto signedIn = [keyed, state](MemberHandler handler) -> FakeApiServer::Handler {
        return keyed([state, handler](const RecordedRequest &r) {
            Member *member = state->memberOf(r);
            if (!member)
                return failure(QStringLiteral("Unauthenticated."), 401);
            return handler(r, *member);
        });
    };

    // The e-mail is lower-cased but not trimmed, unlike registration, so surrounding spaces make
    // login fail with 401.
    server.on("POST", QStringLiteral("/api/login"), keyed([state](const RecordedRequest &r) {
        const QJsonObject body = bodyOf(r);
        const QString email = field(body, "email").toLower();
        auto it = state->members.find(email);
        if (it == state->members.end() || it->password != field(body, "password"))
            return failure(QStringLiteral("These credentials do not match our records."), 401);
        const QString deviceId = field(body, "device_id");
        bool known = false;
        // A known device gets a fresh lastLogin, and its name is overwritten even when the body
        // sends none.
        for (Device &d : it->devices) {
            if (d.deviceId == deviceId) {
                d.lastLogin = nowText();
                d.name = field(body, "device_name");
                known = true;
            }
        }
        // An unknown device id adds a device, but an empty one adds nothing, so such a login
        // leaves no trace in the device list.
        if (!known && !deviceId.isEmpty()) {
            it->devices.append({state->nextDeviceId++, field(body, "device_os"), deviceId,
                                field(body, "device_name"), nowText()});
        }
        return json({{QStringLiteral("data"),
                      QJsonObject{{QStringLiteral("access_token"), state->tokenFor(it->email)},
                                  {QStringLiteral("token_type"), QStringLiteral("bearer")}}},
                     {QStringLiteral("message"), QStringLiteral("Login successful.")}});
    }));

    // The checks run in order and the first failure wins. A taken e-mail with a short password
    // reports "already taken".
    server.on("POST", QStringLiteral("/api/register"), keyed([state](const RecordedRequest &r) {
        const QJsonObject body = bodyOf(r);
        const QString name = field(body, "name").trimmed();
        const QString email = field(body, "email").trimmed().toLower();
        const QString password = field(body, "password");
        if (name.isEmpty())
            return failure(QStringLiteral("The name field is required."), 422);
        if (!looksLikeEmail(email))
            return failure(QStringLiteral("The email must be a valid email address."), 422);
        if (state->members.contains(email))
            return failure(QStringLiteral("The email has already been taken."), 422);
        if (password.size() < kMinPasswordLength)
            return failure(QStringLiteral("The password must be at least 6 characters."), 422);
        if (password != field(body, "password_confirmation"))
            return failure(QStringLiteral("The password confirmation does not match."), 422);
        // The new member has no premium, no devices and no token. The client must log in
        // afterwards to get a token.
        Member member{state->nextMemberId++, name, email, password, 0, 0, {}, {}};
        state->members.insert(email, member);
        return json({{QStringLiteral("data"), QJsonObject{{QStringLiteral("id"), member.id},
                                                         {QStringLiteral("name"), name},
                                                         {QStringLiteral("email"), email}}},
                     {QStringLiteral("message"), QStringLiteral("Registration successful.")}},
                    201);
    }));

    // Changes no state; the member's token keeps working after logout.
    server.on("POST", QStringLiteral("/api/logout"), keyed([](const RecordedRequest &) {
        return json({{QStringLiteral("message"), QStringLiteral("Logged out.")}});
    }));

    server.on("POST", QStringLiteral("/api/change-password"),
              signedIn([](const RecordedRequest &r, Member &member) {
                  const QJsonObject body = bodyOf(r);
                  // The old password must match exactly, and the checks run in this order before
                  // the new password is stored.
                  if (field(body, "old_password") != member.password)
                      return failure(QStringLiteral("The old password is incorrect."), 422);
                  const QString password = field(body, "password");
                  if (password.size() < kMinPasswordLength)
                      return failure(QStringLiteral("The password must be at least 6 characters."), 422);
                  if (password != field(body, "password_confirmation"))
                      return failure(QStringLiteral("The password confirmation does not match."), 422);
                  member.password = password;
                  return json({{QStringLiteral("message"), QStringLiteral("Password changed.")}});
              }));

    // Only checks that the member exists. No code is stored, because verification compares against
    // the fixed kRecoveryCode.
    server.on("POST", QStringLiteral("/api/forget-password"), keyed([state](const RecordedRequest &r) {
        const QString email = field(bodyOf(r), "email").trimmed().toLower();
        if (!state->members.contains(email))
            return failure(QStringLiteral("We can't find a user with that email address."), 404);
        return json({{QStringLiteral("message"), QStringLiteral("We have e-mailed your verification code.")}});
    }));

    server.on("POST", QStringLiteral("/api/verify-forget-password"), keyed([state](const RecordedRequest &r) {
        const QJsonObject body = bodyOf(r);
        const QString email = field(body, "email").trimmed().toLower();
        if (!state->members.contains(email) || field(body, "otp_code") != kRecoveryCode)
            return failure(QStringLiteral("The code is invalid or has expired."), 422);
        // The hash input adds the time and the number of tokens still waiting, so two
        // verifications in the same second differ as long as neither has been used.
        const QString token = QString::fromLatin1(
            QCryptographicHash::hash((email + nowText() + QString::number(state->verifyTokens.size())).toUtf8(),
                                     QCryptographicHash::Sha256).toHex());
        state->verifyTokens.insert(token, email);
        return json({{QStringLiteral("data"), QJsonObject{{QStringLiteral("verify_token"), token}}},
                     {QStringLiteral("message"), QStringLiteral("The code is correct.")}});
    }));

    server.on("POST", QStringLiteral("/api/update-forget-password"), keyed([state](const RecordedRequest &r) {
        const QJsonObject body = bodyOf(r);
        const QString token = field(body, "verify_token");
        if (!state->verifyTokens.contains(token))
            return failure(QStringLiteral("This password reset token is invalid."), 422);
        const QString password = field(body, "password");
        if (password.size() < kMinPasswordLength)
            return failure(QStringLiteral("The password must be at least 6 characters."), 422);
        if (password != field(body, "password_confirmation"))
            return failure(QStringLiteral("The password confirmation does not match."), 422);
        // take() makes each token single use. The e-mail was a member when the token was made, and
        // members are never removed, so the lookup finds an existing member.
        state->members[state->verifyTokens.take(token)].password = password;
        return json({{QStringLiteral("message"), QStringLiteral("Your password has been reset.")}});
    }));

    server.on("GET", QStringLiteral("/api/profile"),
              signedIn([state, origin](const RecordedRequest &, Member &member) {
                  return SampleContext::envelope(state->profileJson(member, origin));
              }));

    server.onPrefix("DELETE", QStringLiteral("/api/device-infos/"),
                    signedIn([](const RecordedRequest &r, Member &member) {
                        // The path must end in a positive whole number. Anything else, or an id of
                        // another member's device, gives 404.
                        const auto id = wholeNumber(r.path.mid(QStringLiteral("/api/device-infos/").size()).toLatin1());
                        for (qsizetype i = 0; id && i < member.devices.size(); ++i) {
                            if (member.devices.at(i).id == *id) {
                                member.devices.removeAt(i);
                                return json({{QStringLiteral("message"), QStringLiteral("The device has been logged out.")}});
                            }
                        }
                        return failure(QStringLiteral("Device not found."), 404);
                    }));

    server.on("GET", QStringLiteral("/api/subscription-popup/info"),
              signedIn([](const RecordedRequest &, Member &) {
                  return SampleContext::envelope(QJsonObject{
                      {QStringLiteral("message"),
                       QStringLiteral("Go premium to watch every movie, series and live channel in full HD, "
                                      "without ads.")}});
              }));

    server.on("GET", QStringLiteral("/api/subscription/info"),
              signedIn([origin](const RecordedRequest &, Member &member) {
                  // The text follows premiumLife alone and names the same fixed date as the
                  // profile.
                  const QString message = member.premiumLife != 0
                      ? QStringLiteral("Your premium is active until 30 June 2027.")
                      : QStringLiteral("Your premium has expired. Renew it to keep watching.");
                  return SampleContext::envelope(QJsonObject{
                      {QStringLiteral("message"), message},
                      {QStringLiteral("landing_url"), origin + QStringLiteral("/subscribe")}});
              }));

    server.on("GET", QStringLiteral("/api/banner-2"), signedIn([origin](const RecordedRequest &, Member &) {
        // Wide promotional pictures from the image route (it draws one for any name).
        static const char *const promotions[] = {"weekend-premieres", "live-football-tonight",
                                                 "new-series-every-friday", "family-movie-night",
                                                 "go-premium-save-20"};
        // The "url" values are numbered 1 to 5 in the order of the promotions.
        QJsonArray banners;
        int n = 0;
        for (const char *name : promotions) {
            banners.append(QJsonObject{
                {QStringLiteral("banner"),
                 origin + QStringLiteral("/images/%1.png?w=900&h=300").arg(QLatin1String(name))},
                {QStringLiteral("url"), origin + QStringLiteral("/promotions/%1").arg(++n)}});
        }
        return SampleContext::envelope(banners);
    }));

    // Reports the stored value as it is; nothing in these routes changes it.
    server.on("GET", QStringLiteral("/api/adult-mode-status"),
              signedIn([](const RecordedRequest &, Member &member) {
                  return SampleContext::envelope(
                      QJsonObject{{QStringLiteral("adult_mode_status"), member.adultModeStatus}});
              }));

    // Both lists come from the same static data. packageJson's flag picks the fields for each.
    server.on("GET", QStringLiteral("/api/payment-form-info"),
              signedIn([origin](const RecordedRequest &, Member &) {
                  QJsonArray packageList;
                  for (const Package &p : packages())
                      packageList.append(packageJson(p, origin, false));
                  QJsonArray platformList;
                  for (const Package &p : platforms())
                      platformList.append(packageJson(p, origin, true));
                  return SampleContext::envelope(QJsonObject{{QStringLiteral("packages"), packageList},
                                                             {QStringLiteral("platform"), platformList}});
              }));

    server.on("GET", QStringLiteral("/api/subscription/payment-info"),
              signedIn([](const RecordedRequest &, Member &) {
                  // Raw JSON keeps the members in the order the payment form shows them.
                  return ScriptedAnswer::json(
                      "{\"data\":{\"Account name\":\"Tavlion Media\",\"Wallet\":\"09 400 000 123\","
                      "\"Bank account\":\"0123 4567 8901\",\"Note\":\"Write your e-mail in the transfer note.\"}}");
              }));

    // is_suspend is 1 only for members with paymentsSuspended, as the suspended sample member has.
    server.on("GET", QStringLiteral("/api/payment-submit-status"),
              signedIn([](const RecordedRequest &, Member &member) {
                  if (member.paymentsSuspended) {
                      return SampleContext::envelope(
                          QJsonObject{{QStringLiteral("is_suspend"), 1}},
                          QStringLiteral("Payment submissions are paused for this account. Please contact us."));
                  }
                  return SampleContext::envelope(QJsonObject{{QStringLiteral("is_suspend"), 0}});
              }));

    server.on("GET", QStringLiteral("/api/subscription/payment-process"),
              signedIn([origin](const RecordedRequest &, Member &) {
                  return SampleContext::envelope(QJsonObject{
                      {QStringLiteral("message"),
                       QStringLiteral("1. Choose a package.\n2. Pay with one of the platforms.\n"
                                      "3. Enter the transaction number and attach a screenshot of the "
                                      "payment.\nWe check every payment within 24 hours.")},
                      {QStringLiteral("packages_photo"),
                       origin + QStringLiteral("/images/premium-packages.png?w=900&h=1200")}});
              }));

    // Reverses the stored order, so new submissions, which POST appends, are listed first.
    server.on("GET", QStringLiteral("/api/payments"), signedIn([origin](const RecordedRequest &, Member &member) {
        QJsonArray list;
        for (auto it = member.payments.crbegin(); it != member.payments.crend(); ++it)
            list.append(paymentJson(*it, origin));
        return SampleContext::envelope(list);
    }));

    server.on("POST", QStringLiteral("/api/payments"),
              signedIn([state](const RecordedRequest &r, Member &member) {
                  // When a part name repeats, only its first occurrence is kept.
                  QHash<QByteArray, RecordedRequest::Part> parts;
                  for (const RecordedRequest::Part &part : r.parts) {
                      if (!parts.contains(part.name))
                          parts.insert(part.name, part);
                  }
                  // A field counts only as a plain part. A file part with the same name reads as
                  // missing.
                  const auto text = [&parts](const char *name) -> std::optional<QByteArray> {
                      const auto it = parts.constFind(name);
                      if (it == parts.cend() || !it->fileName.isEmpty())
                          return std::nullopt;
                      return it->data;
                  };
                  const auto memberId = text("member_id");
                  const auto packageId = text("package_id");
                  const auto transactionId = text("transaction_id");
                  const auto platformId = text("platform_id");
                  // member_id must be a positive number, but it is not compared with the signed-in
                  // member.
                  if (!memberId || !wholeNumber(*memberId))
                      return failure(QStringLiteral("The member id field is required."), 422);
                  // Packages are checked by position: with 4 packages, "5" fails, and "0" already
                  // fails in wholeNumber.
                  if (!packageId || !wholeNumber(*packageId) || *wholeNumber(*packageId) > packages().size())
                      return failure(QStringLiteral("The selected package is invalid."), 422);
                  if (!transactionId || transactionId->trimmed().isEmpty())
                      return failure(QStringLiteral("The transaction id field is required."), 422);
                  if (!platformId || !wholeNumber(*platformId) || *wholeNumber(*platformId) > platforms().size())
                      return failure(QStringLiteral("The selected platform is invalid."), 422);
                  // Field checks come first, so a suspended member sending bad fields gets 422,
                  // not 403.
                  if (member.paymentsSuspended)
                      return failure(QStringLiteral("Payment submissions are paused for this account."), 403);
                  const auto shot = parts.constFind("screenshot");
                  // The screenshot must be a non-empty file part whose content type starts with
                  // "image/". Its bytes are not kept.
                  if (shot == parts.cend() || shot->fileName.isEmpty() || shot->data.isEmpty())
                      return failure(QStringLiteral("The screenshot field is required."), 422);
                  if (!shot->contentType.startsWith("image/"))
                      return failure(QStringLiteral("The screenshot must be an image."), 422);
                  const QString transaction = QString::fromUtf8(transactionId->trimmed());
                  // Each new payment starts as Pending with no remarks, and the stored transaction
                  // id is trimmed.
                  member.payments.append({state->nextPaymentId++, *wholeNumber(*packageId), transaction,
                                          *wholeNumber(*platformId),
                                          QStringLiteral("receipt-%1.png?w=600&h=900").arg(state->nextPaymentId),
                                          QStringLiteral("Pending"), QString()});
                  return json({{QStringLiteral("message"),
                                QStringLiteral("Your payment has been submitted. We will check it within 24 hours.")}},
                              201);
              }));
}
