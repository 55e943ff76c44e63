/*
 * Keeps a web-engine page on one address and sets the Referer header on its requests.
 * PlayerWebPage answers the engine's certificate, permission, full-screen, protocol-handler and
 * sign-in signals from lambdas connected in its constructor. Its overrides refuse navigation, new
 * windows, file choosers and script dialogs, and turn console lines that start with "player " into
 * playerReport signals. StreamRefererInterceptor takes the stream's scheme, host and port when it
 * is built. Until setPageUrl is called, only requests to the stream's origin get a header.
 */
#include "screens/live_tv/player_web_page.h"

#include "network/pinned_certificate.h"
#include "utils/log.h"

#include <QAuthenticator>
#include <QWebEngineCertificateError>
#include <QWebEngineFullScreenRequest>
#include <QWebEngineRegisterProtocolHandlerRequest>

namespace {

int defaultPort(const QString &scheme)
{
    return scheme == QLatin1String("https") ? 443 : 80;
}

} // namespace

PlayerWebPage::PlayerWebPage(QWebEngineProfile *profile, const QString &pinnedCertificateFile, QObject *parent)
    : QWebEnginePage(profile, parent), m_pinnedCertificateFile(pinnedCertificateFile)
{
    // An error is accepted only when it is overridable, the chain is not empty, a pinned file is
    // configured and the leaf certificate, chain.first(), matches that file. Only the host is
    // logged, never the full address.
    connect(this, &QWebEnginePage::certificateError, this, [this](QWebEngineCertificateError error) {
        const QList<QSslCertificate> chain = error.certificateChain();
        if (error.isOverridable() && !chain.isEmpty() && !m_pinnedCertificateFile.isEmpty()
            && PinnedCertificate::matches(chain.first(), m_pinnedCertificateFile)) {
            error.acceptCertificate();
            return;
        }
        qCWarning(lcTavlion) << "Web player: refused the server certificate of" << error.url().host();
        error.rejectCertificate();
    });
    // Each requested feature is answered with a denial, whatever its origin.
    connect(this, &QWebEnginePage::featurePermissionRequested, this,
            [this](const QUrl &origin, Feature feature) {
                setFeaturePermission(origin, feature, PermissionDeniedByUser);
            });
    connect(this, &QWebEnginePage::fullScreenRequested, this,
            [](QWebEngineFullScreenRequest request) { request.reject(); });
    connect(this, &QWebEnginePage::registerProtocolHandlerRequested, this,
            [](QWebEngineRegisterProtocolHandlerRequest request) { request.reject(); });
    // A default-constructed authenticator carries no user or password, so neither a server nor a
    // proxy gets credentials.
    connect(this, &QWebEnginePage::authenticationRequired, this,
            [](const QUrl &, QAuthenticator *authenticator) { *authenticator = QAuthenticator(); });
    connect(this, &QWebEnginePage::proxyAuthenticationRequired, this,
            [](const QUrl &, QAuthenticator *authenticator, const QString &) { *authenticator = QAuthenticator(); });
}

// QUrl equality is exact, so a different query, fragment or trailing slash is refused. A subframe
// is refused even at the allowed address, and while m_allowed is unset every navigation is
// refused.
bool PlayerWebPage::acceptNavigationRequest(const QUrl &url, NavigationType, bool isMainFrame)
{
    if (isMainFrame && m_allowed.isValid() && url == m_allowed)
        return true;
    ++m_refused;
    qCInfo(lcTavlion) << "Web player: navigation refused";
    return false;
}

// A null page means the engine opens no window for window.open or a link with a target.
QWebEnginePage *PlayerWebPage::createWindow(WebWindowType)
{
    return nullptr;
}

// An empty list acts as a cancelled file chooser.
QStringList PlayerWebPage::chooseFiles(FileSelectionMode, const QStringList &, const QStringList &)
{
    return {};
}

void PlayerWebPage::javaScriptAlert(const QUrl &, const QString &) {}

// Confirm and prompt both answer as if the user pressed Cancel.
bool PlayerWebPage::javaScriptConfirm(const QUrl &, const QString &)
{
    return false;
}

bool PlayerWebPage::javaScriptPrompt(const QUrl &, const QString &, const QString &, QString *)
{
    return false;
}

void PlayerWebPage::javaScriptConsoleMessage(JavaScriptConsoleMessageLevel level, const QString &message,
                                             int, const QString &)
{
    // Only the page's own lines ("player ..."), which hold neither the keys nor the address;
    // the library's and the engine's own messages may quote the stream's address.
    if (!message.startsWith(QLatin1String("player ")))
        return;
    // Progress comes every second while the stream plays: it keeps the player's watch, not the log.
    if (level == ErrorMessageLevel)
        qCWarning(lcTavlion).noquote() << QStringLiteral("Web player page: ") + message;
    else if (message != QLatin1String("player progress"))
        qCInfo(lcTavlion).noquote() << QStringLiteral("Web player page: ") + message;
    // mid(7) removes the seven characters of "player ". Every prefixed line is emitted, including
    // progress lines that were not logged.
    Q_EMIT playerReport(message.mid(7));
}

StreamRefererInterceptor::StreamRefererInterceptor(const QUrl &streamUrl, const QString &referer, QObject *parent)
    : QWebEngineUrlRequestInterceptor(parent),
      m_scheme(streamUrl.scheme().toLower()),
      m_host(streamUrl.host().toLower()),
      m_port(streamUrl.port(defaultPort(m_scheme))),
      m_referer(referer.toUtf8())
{
    // A header value cannot hold a line break; such a referer is not sent at all.
    if (m_referer.contains('\r') || m_referer.contains('\n') || m_referer.contains('\0'))
        m_referer.clear();
}

void StreamRefererInterceptor::setPageUrl(const QUrl &pageUrl)
{
    m_pagePort = pageUrl.port();
    m_pageOrigin = pageUrl.adjusted(QUrl::RemovePath | QUrl::RemoveQuery | QUrl::RemoveFragment).toEncoded() + '/';
}

// Only http and https requests are touched. Requests to the page server get no header, requests to
// the stream's origin get the link's referer, and all others get the page origin once it is set.
void StreamRefererInterceptor::interceptRequest(QWebEngineUrlRequestInfo &info)
{
    const QUrl url = info.requestUrl();
    const QString scheme = url.scheme().toLower();
    if (scheme != QLatin1String("http") && scheme != QLatin1String("https"))
        return;
    const QString host = url.host().toLower();
    const int port = url.port(defaultPort(scheme));
    // All three must hold: http, the loopback address and the page's port. Before setPageUrl the
    // port is -1 and never matches.
    if (scheme == QLatin1String("http") && host == QLatin1String("127.0.0.1") && port == m_pagePort)
        return; // the page server itself
    // Scheme and host are compared in lower case, with default ports filled in. An empty referer,
    // because none was given or it held a line break, sends stream requests down the page-origin
    // branch.
    if (!m_referer.isEmpty() && scheme == m_scheme && host == m_host && port == m_port)
        info.setHttpHeader("Referer", m_referer);
    else if (!m_pageOrigin.isEmpty())
        info.setHttpHeader("Referer", m_pageOrigin);
}
