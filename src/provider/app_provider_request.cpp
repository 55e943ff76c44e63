// The steps every account request shares: the dialog the member waits behind, the request key,
// the outcome only while the store lives, and reading the answer's envelope.
#include "provider/app_provider.h"

#include "provider/app_stores.h"
#include "network/network_call_controller.h"
#include "provider/api_reply.h"
#include "routes/navigator.h"
#include "utils/dialogs.h"
#include "utils/log.h"

#include <QJsonObject>

// Opens the chosen wait dialog, adds the request key to the query and hands the endpoint two
// callbacks. Those callbacks close the dialog and route the outcome to the request's handlers, but
// only while this provider still exists.
void AppProvider::sendAccountRequest(AccountRequest request)
{
    QPointer<Navigator> navigator = Navigator::of(request.context);
    LoadingHandle loading;
    // A dialog the caller already opened is reused. Otherwise the wait kind picks the loading or
    // the logout dialog, and any other kind leaves the handle default-constructed.
    if (request.opened)
        loading = *request.opened;
    else if (request.wait == Wait::Loading)
        loading = showLoadingDialog(navigator);
    else if (request.wait == Wait::Logout)
        loading = showLogoutDialog(navigator);

    const auto key = requestKey();
    // No callback will ever run here, so the dialog is closed at this point. onNoKey replaces the
    // default server-error dialog, and a Quietly request shows nothing.
    if (!key) {
        closeLoadingDialog(loading);
        if (request.onNoKey)
            request.onNoKey(navigator);
        else if (request.wait != Wait::Quietly)
            showServerError(navigator);
        return;
    }
    // The key is entered under s_key, and the request's own fields are added after it.
    QueryMap query{{QStringLiteral("s_key"), *key}};
    query += request.fields;

    // A reply may arrive after the provider is gone; both callbacks then return without touching
    // it.
    QPointer<AppProvider> self(this);
    // Only the pointer is captured and it is read when the reply arrives, so the text must live
    // until then.
    const char *operation = request.operation;
    // The log level tells handled failures (warning) from silent ones (info). The dialog is closed
    // before onFailure runs, so the handler may open a dialog of its own.
    auto failed = [self, navigator, loading, operation,
                   onFailure = std::move(request.onFailure)](const ApiError &error) mutable {
        if (!self)
            return;
        if (onFailure)
            qCWarning(lcTavlion).noquote() << operation << "failed:" << failureSummary(error);
        else // a load that tells the member nothing still leaves a trace for whoever reads the log
            qCInfo(lcTavlion).noquote() << operation << "failed:" << failureSummary(error);
        closeLoadingDialog(loading);
        if (onFailure)
            onFailure(navigator, error);
    };
    auto answered = [self, navigator, loading, operation, answer = request.answer,
                     onReply = std::move(request.onReply), onAnswer = std::move(request.onAnswer),
                     onUnreadable = std::move(request.onUnreadable)](const ApiResponse &response) mutable {
        if (!self)
            return;
        closeLoadingDialog(loading);
        // onReply takes the raw response and wins over onAnswer. When neither is set, the reply is
        // dropped once the dialog has closed.
        if (onReply) {
            onReply(navigator, response);
            return;
        }
        if (!onAnswer)
            return;
        // Only DecodeError is caught here. onUnreadable runs after the log line, and any other
        // exception leaves this callback.
        try {
            onAnswer(navigator, ApiReply(response.body, answer));
        } catch (const DecodeError &e) {
            qCWarning(lcTavlion).noquote() << operation << "answer not readable:" << e.what();
            if (onUnreadable)
                onUnreadable(navigator);
        }
    };
    // The endpoint picks the controller call; the overloads below decide whether `failed` reaches
    // it at all.
    request.endpoint(m_stores.network(), query, std::move(failed), std::move(answered));
}

// Sets only these members and leaves the rest at their defaults. With no onFailure, a failure
// reaches only the info log.
void AppProvider::load(const char *operation, const char *answer, Endpoint endpoint,
                       std::function<void(Navigator *, const ApiReply &)> onAnswer, QWidget *context, QueryMap fields)
{
    sendAccountRequest({.operation = operation,
                        .context = context,
                        .fields = std::move(fields),
                        .endpoint = std::move(endpoint),
                        .answer = answer,
                        .onAnswer = std::move(onAnswer)});
}

// Each overload wraps one shape of controller member function into the single Endpoint signature,
// so sendAccountRequest can call any of them the same way.
AppProvider::Endpoint AppProvider::endpoint(void (NetworkCallController::*call)(const QueryMap &, ApiFailure,
                                                                                ApiSuccess))
{
    return [call](NetworkCallController &network, const QueryMap &query, ApiFailure failed, ApiSuccess answered) {
        (network.*call)(query, std::move(failed), std::move(answered));
    };
}

// For calls that take no failure callback, `failed` is discarded, so neither the failure log nor
// onFailure runs for these endpoints.
AppProvider::Endpoint AppProvider::endpoint(void (NetworkCallController::*call)(const QueryMap &, ApiSuccess))
{
    return [call](NetworkCallController &network, const QueryMap &query, ApiFailure, ApiSuccess answered) {
        (network.*call)(query, std::move(answered));
    };
}

// The body is captured by value and sent as the first argument on each call; the path-argument and
// form overloads below do the same with their value.
AppProvider::Endpoint AppProvider::endpoint(void (NetworkCallController::*call)(const QJsonObject &, const QueryMap &,
                                                                                ApiFailure, ApiSuccess),
                                            const QJsonObject &body)
{
    return [call, body](NetworkCallController &network, const QueryMap &query, ApiFailure failed,
                        ApiSuccess answered) { (network.*call)(body, query, std::move(failed), std::move(answered)); };
}

AppProvider::Endpoint AppProvider::endpoint(void (NetworkCallController::*call)(const QString &, const QueryMap &,
                                                                                ApiFailure, ApiSuccess),
                                            const QString &pathArgument)
{
    return [call, pathArgument](NetworkCallController &network, const QueryMap &query, ApiFailure failed,
                                ApiSuccess answered) {
        (network.*call)(pathArgument, query, std::move(failed), std::move(answered));
    };
}

AppProvider::Endpoint AppProvider::endpoint(void (NetworkCallController::*call)(const MultipartForm &,
                                                                                const QueryMap &, ApiFailure,
                                                                                ApiSuccess),
                                            const MultipartForm &form)
{
    return [call, form](NetworkCallController &network, const QueryMap &query, ApiFailure failed,
                        ApiSuccess answered) { (network.*call)(form, query, std::move(failed), std::move(answered)); };
}

void AppProvider::showConnectionError(QWidget *context)
{
    ErrorDialogOptions options;
    // The dialog is asked to close the application, since start-up cannot go on without a
    // connection.
    options.closeApp = true;
    showErrorDialog(context, QStringLiteral("Connection error"), QStringLiteral("Internet connection is not detected"),
                    options);
}

void AppProvider::showServerError(QWidget *context)
{
    showErrorDialog(context, QStringLiteral("Server Error"), QStringLiteral("Services unavailable please try again"));
}
