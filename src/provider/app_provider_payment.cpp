// The payment form's loads, the payment-process notice, the multipart submission and the
// payment history.
#include "provider/app_provider.h"

#include "provider/app_stores.h"
#include "network/network_call_controller.h"
#include "provider/api_reply.h"
#include "provider/payment_subscribe_dialog.h"
#include "routes/navigator.h"
#include "utils/dialogs.h"
#include "utils/log.h"
#include "utils/widgets/app_dialog.h"

#include <QGuiApplication>
#include <QJsonObject>
#include <QLocale>
#include <QScreen>
#include <QSet>

#include <stdexcept>

namespace {

// The device_os value sent as an extra field with the payment-process load.
const QString kDeviceOs = QStringLiteral("window");
// Title of both submission error dialogs: the unreadable screenshot and the failed request.
const QString kFailed = QStringLiteral("Failed");

// A real as the server's own text form writes it: shortest exact digits, and a whole value
// keeps its ".0" so it still reads as a real.
QString realText(double value)
{
    // For example, 2.5 gives "2.5", 3.0 gives "3" and then "3.0", and -4 gives "-4.0". Texts such
    // as "1e+20" or "nan" contain other characters and stay as they are.
    QString text = QString::number(value, 'g', QLocale::FloatingPointShortest);
    // Starts false on an empty text, so an empty result never gets ".0" appended.
    bool plainDigits = !text.isEmpty();
    for (const QChar c : std::as_const(text)) {
        if (!c.isDigit() && c != QLatin1Char('-'))
            plainDigits = false;
    }
    if (plainDigits)
        text += QStringLiteral(".0");
    return text;
}

// One value in its plain text form; objects and lists nest in braces and brackets.
QString plainText(const simdjson::dom::element &value);

QString membersText(const simdjson::dom::object &object)
{
    QStringList parts;
    // The string_view keys point into the parsed document, which lives for the whole call.
    QSet<std::string_view> seen;
    for (const simdjson::dom::key_value_pair member : object) {
        if (seen.contains(member.key))
            continue; // the first of two members with the same key is the one that counts
        seen.insert(member.key);
        // For example, {"a":1,"b":[true,null]} gives "a: 1, b: [true, null]".
        parts << jsonread::toQString(member.key) + QStringLiteral(": ") + plainText(member.value);
    }
    return parts.join(QStringLiteral(", "));
}

QString itemsText(const simdjson::dom::array &array)
{
    QStringList parts;
    // Items keep their array order and are joined the same way as object members.
    for (const simdjson::dom::element item : array)
        parts << plainText(item);
    return parts.join(QStringLiteral(", "));
}

QString plainText(const simdjson::dom::element &value)
{
    using T = simdjson::dom::element_type;
    // Each value_unsafe call below matches the type the switch already checked, so no error result
    // is possible.
    switch (value.type()) {
    case T::STRING:
        // Strings are written without quotes, so "1" and 1 read the same in the result.
        return jsonread::toQString(value.get_string().value_unsafe());
    case T::INT64:
        return QString::number(qint64(value.get_int64().value_unsafe()));
    case T::UINT64:
        // simdjson gives UINT64 only to integers too large for int64, so those keep their full
        // value.
        return QString::number(quint64(value.get_uint64().value_unsafe()));
    case T::DOUBLE:
        return realText(value.get_double().value_unsafe());
    case T::BOOL:
        return value.get_bool().value_unsafe() ? QStringLiteral("true") : QStringLiteral("false");
    case T::NULL_VALUE:
        return QStringLiteral("null");
    case T::ARRAY:
        return QLatin1Char('[') + itemsText(value.get_array().value_unsafe()) + QLatin1Char(']');
    case T::OBJECT:
        return QLatin1Char('{') + membersText(value.get_object().value_unsafe()) + QLatin1Char('}');
    }
    // Reached only for a type the switch does not list; such a value adds an empty text.
    return QString();
}

// The name the upload carries: what follows the last separator, "/" or "\" alike, so a path
// written either way never sends the folders it lies in.
QString uploadFileName(const QString &path)
{
    // lastIndexOf returns -1 when no separator exists, so cut + 1 is 0 and the whole text is kept.
    // For example, "C:\shots/a\b.png" gives "b.png", while a path ending in a separator gives an
    // empty name.
    const qsizetype cut = qMax(path.lastIndexOf(QLatin1Char('/')), path.lastIndexOf(QLatin1Char('\\')));
    return path.mid(cut + 1);
}

} // namespace

// The outer object or array loses its braces or brackets; for example, {"bank":"X","no":12} gives
// "bank: X, no: 12". A scalar throws invalid_argument, which getPaymentInfo catches.
QString AppProvider::convertToString(const simdjson::dom::element &data)
{
    simdjson::dom::object object;
    if (data.get_object().get(object) == simdjson::SUCCESS)
        return membersText(object);
    simdjson::dom::array array;
    if (data.get_array().get(array) == simdjson::SUCCESS)
        return itemsText(array);
    throw std::invalid_argument("Unsupported input type");
}

// The "data" object must hold both lists. A missing "data" throws DecodeError before either stored
// list changes.
void AppProvider::getPaymentPackages()
{
    load("Payment packages", "PaymentFormAnswer", endpoint(&NetworkCallController::getPaymentPackages),
         [this](Navigator *, const ApiReply &reply) {
             const auto data = reply.data();
             if (!data)
                 throw DecodeError("PaymentFormAnswer", "data", QStringLiteral("missing"));
             JsonObject form(*data, "PaymentFormInfo");
             // Both lists or neither: a form must not offer one answer's packages with
             // another's platforms.
             auto packages = form.records<PaymentPackageData>("packages");
             if (!packages)
                 form.failRequired("packages");
             auto platforms = form.records<PaymentPackageData>("platform");
             if (!platforms)
                 form.failRequired("platform");
             // Platform titles are only logged; a missing title is logged as an empty text.
             QStringList titles;
             for (const PaymentPackageData &platform : std::as_const(*platforms))
                 titles << platform.title.value_or(QString());
             qCInfo(lcTavlion).noquote() << "ss " + titles.join(QStringLiteral(", "));
             // Assigned only after both lists have decoded, so a failure leaves the earlier
             // packages and platforms together.
             m_paymentPackages = std::move(*packages);
             m_paymentPlatforms = std::move(*platforms);
             notifyListeners();
         });
}

void AppProvider::getPaymentInfo()
{
    load("Payment info", "PaymentInfoAnswer", endpoint(&NetworkCallController::getPaymentInfo),
         [this](Navigator *, const ApiReply &reply) {
             // Built separately, so a failed conversion leaves m_paymentInfoText as it was and
             // notifies nobody.
             QString text;
             try {
                 const auto data = reply.data();
                 // A missing "data" throws the same exception as a scalar, so the single catch
                 // below handles both.
                 if (!data)
                     throw std::invalid_argument("Unsupported input type");
                 text = convertToString(*data);
             } catch (const std::invalid_argument &e) {
                 qCWarning(lcTavlion) << "Payment info:" << e.what();
                 return;
             }
             m_paymentInfoText = text;
             notifyListeners();
         });
}

void AppProvider::getSubmitStatus()
{
    load("Submit status", "SubmitStatusAnswer", endpoint(&NetworkCallController::getSubmitStatus),
         [this](Navigator *, const ApiReply &reply) {
             const auto data = reply.data();
             // Missing data, or any is_suspend other than the integer 1, clears the suspension.
             const bool suspended = data && ApiReply::isInteger(*data, "is_suspend", 1);
             m_isSuspend = suspended;
             // The message changes only while suspended, so a lifted suspension keeps the previous
             // message text.
             if (suspended)
                 m_suspendMessage = reply.message().value_or(QString());
             notifyListeners();
         });
}

// Loads with the caller's context and device_os, and opens the payment notice from the answer.
void AppProvider::getPaymentProcess(QWidget *context)
{
    load("Payment process", "PaymentProcessAnswer", endpoint(&NetworkCallController::getPaymentProcess),
         [this](Navigator *navigator, const ApiReply &reply) {
             // Any "data" object is a notice; its picture and its message may each be missing.
             const auto data = reply.data();
             // Data that is missing or is not an object means there is no notice to show.
             if (!data || !data->is_object())
                 return;
             const QString message = ApiReply::text(*data, "message").value_or(QString());
             const QString photo = ApiReply::text(*data, "packages_photo").value_or(QString());
             showPaymentSubscribe(navigator, photo, message);
         },
         context, {{QStringLiteral("device_os"), kDeviceOs}});
}

// Builds the notice dialog, loads its picture through the stores' network manager and pinned
// certificate, and shows it over the navigator found from context.
void AppProvider::showPaymentSubscribe(QWidget *context, const QString &imageUrl,
                                       const QString &message, std::function<void()> onClosed)
{
    Navigator *navigator = Navigator::of(context);
    if (!navigator) {
        qCWarning(lcTavlion) << "No navigator to show the payment notice";
        return;
    }
    // Half the screen's height, but never more than half the window's: in a small window the
    // message and OK stay in view below the picture. A notice without a picture has no box.
    QScreen *screen = navigator->screen() ? navigator->screen() : QGuiApplication::primaryScreen();
    // For example, a 1080-pixel screen gives 540, and a 700-pixel window lowers that to 350. With
    // no screen at all, 300 is used.
    int boxHeight = screen ? screen->geometry().height() / 2 : 300;
    if (const QWidget *window = navigator->window())
        boxHeight = qMin(boxHeight, window->height() / 2);
    if (imageUrl.isEmpty())
        boxHeight = 0;
    AppDialog *dialog = makePaymentSubscribeDialog(message, boxHeight);
    // The picture loads only if the built dialog contains a RemotePicture.
    if (auto *picture = dialog->findChild<RemotePicture *>()) {
        picture->load(m_stores.networkAccessManager(), QUrl(imageUrl),
                      m_stores.config().pinnedCertificateFile());
    }
    navigator->showDialog(dialog, std::move(onClosed));
    // Focus is set after showDialog, once the dialog is up.
    if (auto *ok = dialog->findChild<DialogButton *>(QStringLiteral("okButton")))
        ok->setFocus(Qt::OtherFocusReason);
}

void AppProvider::submitPaymentForm(QWidget *context, const QString &imagePath,
                                    const QString &packageId, const QString &memberId,
                                    const QString &transactionId, qint64 platformId)
{
    // Cleared first, so a failed or refused attempt never keeps the flag from an earlier success.
    m_isPaymentSubmitted = false;
    QPointer<Navigator> navigator = Navigator::of(context);

    // Read before anything is shown: a file that has gone ends here, with nothing sent.
    std::optional<MultipartForm::File> screenshot =
        MultipartForm::fileFromPath(QStringLiteral("screenshot"), imagePath);
    if (!screenshot) {
        qCWarning(lcTavlion) << "The payment screenshot cannot be read";
        showErrorDialog(navigator, kFailed,
                        QStringLiteral("The screenshot could not be read. Please choose it again."));
        return;
    }
    // Only the bare name is uploaded, never the folders of the local path.
    screenshot->fileName = uploadFileName(imagePath);
    MultipartForm form;
    form.addField(QStringLiteral("member_id"), memberId)
        .addField(QStringLiteral("package_id"), packageId)
        .addField(QStringLiteral("transaction_id"), transactionId)
        .addField(QStringLiteral("platform_id"), platformId)
        .addFile(std::move(*screenshot));
    qCInfo(lcTavlion).noquote() << "ddd " + QString::number(platformId);

    // An answer and an unreadable answer both count as accepted: the success dialog is shown, then
    // the flag is set and listeners notified.
    const auto submitted = [this](Navigator *navigator, const QString &message) {
        showErrorDialog(navigator, QStringLiteral("Successful"), message);
        m_isPaymentSubmitted = true;
        notifyListeners();
    };
    sendAccountRequest({.operation = "Payment submission", .context = navigator, .wait = Wait::Loading,
        .endpoint = endpoint(&NetworkCallController::submitPaymentForm, form),
        .onFailure =
            [](Navigator *navigator, const ApiError &error) {
                // Logs at most the first 500 bytes of the body, or "null" when there was no
                // response.
                const QString reply = error.response ? QString::fromUtf8(error.response->body.left(500))
                                                     : QStringLiteral("null");
                qCWarning(lcTavlion).noquote()
                    << reply + QLatin1Char(',') + error.message() + QLatin1Char(',') + failureSummary(error);
                const QJsonValue body = error.response ? error.response->json() : QJsonValue();
                // Any JSON object body shows its "message", or an empty text when that is not a
                // string. Only a body that is not an object, or a missing response, gets the
                // generic text.
                if (body.isObject()) {
                    const QJsonValue message = body.toObject().value(QLatin1String("message"));
                    showErrorDialog(navigator, kFailed, message.isString() ? message.toString() : QString());
                    return;
                }
                qCInfo(lcTavlion, "#");
                showErrorDialog(navigator, kFailed,
                                QStringLiteral("The payment could not be submitted. Please try again."));
            },
        .answer = "PaymentAnswer",
        .onAnswer = [submitted](Navigator *navigator,
                                const ApiReply &reply) { submitted(navigator, reply.message().value_or(QString())); },
        .onUnreadable = [submitted](Navigator *navigator) { submitted(navigator, QString()); },
    });
}

// Clears the submitted flag set by a successful submission and notifies listeners.
void AppProvider::updateRefresh()
{
    m_isPaymentSubmitted = false;
    notifyListeners();
}

// A missing "data" throws DecodeError and leaves the stored history unchanged.
void AppProvider::getPaymentHistories()
{
    load("Payment history", "PaymentHistoryAnswer", endpoint(&NetworkCallController::getPaymentHistory),
         [this](Navigator *, const ApiReply &reply) {
             const auto data = reply.data();
             if (!data)
                 throw DecodeError("PaymentHistoryAnswer", "data", QStringLiteral("missing"));
             m_paymentHistories = PaymentInfoData::listFromJson(*data);
             notifyListeners();
         });
}
