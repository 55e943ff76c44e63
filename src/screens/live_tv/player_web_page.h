#pragma once

// The web page and request hook of the clear-key player's web view.
// - The page stays on the one address it was given: every other navigation, every new window,
//   permission, full-screen, file, protocol-handler and sign-in request is refused, and script
//   dialogs are dropped (they would open a nested event loop).
// - Of the page's console only its own lines reach the log.
// - A certificate error is accepted only when the server presents exactly the client's pinned
//   certificate (the development build's own service); every other one is refused.
// - The interceptor adds the link's "Referer" to requests for the stream's own origin. The page
//   runs with the "unsafe-url" referrer policy, because the engine cancels a request whose
//   Referer its policy would not have sent (a full address from another site always would be);
//   so every other request gets the page's bare origin here, what a browser sends by default,
//   and the page's secret path never leaves the machine.

#include <QUrl>
#include <QWebEnginePage>
#include <QWebEngineUrlRequestInterceptor>

class PlayerWebPage : public QWebEnginePage
{
    Q_OBJECT
public:
    PlayerWebPage(QWebEngineProfile *profile, const QString &pinnedCertificateFile, QObject *parent = nullptr);

    // The only address the page may show; nothing is allowed before it is set.
    void setAllowedUrl(const QUrl &url) { m_allowed = url; }
    QUrl allowedUrl() const { return m_allowed; }
    // Navigations refused so far (diagnostics and tests).
    int refusedNavigations() const { return m_refused; }

Q_SIGNALS:
    // The page's own report lines ("player playing", "player error <code>"), without the prefix.
    void playerReport(const QString &report);

protected:
    bool acceptNavigationRequest(const QUrl &url, NavigationType type, bool isMainFrame) override;
    QWebEnginePage *createWindow(WebWindowType type) override;
    QStringList chooseFiles(FileSelectionMode mode, const QStringList &oldFiles,
                            const QStringList &acceptedMimeTypes) override;
    void javaScriptAlert(const QUrl &securityOrigin, const QString &msg) override;
    bool javaScriptConfirm(const QUrl &securityOrigin, const QString &msg) override;
    bool javaScriptPrompt(const QUrl &securityOrigin, const QString &msg, const QString &defaultValue,
                          QString *result) override;
    void javaScriptConsoleMessage(JavaScriptConsoleMessageLevel level, const QString &message,
                                  int lineNumber, const QString &sourceID) override;

private:
    QString m_pinnedCertificateFile;
    QUrl m_allowed;
    int m_refused = 0;
};

class StreamRefererInterceptor : public QWebEngineUrlRequestInterceptor
{
    Q_OBJECT
public:
    StreamRefererInterceptor(const QUrl &streamUrl, const QString &referer, QObject *parent = nullptr);

    // The page's own address, once its server listens.
    void setPageUrl(const QUrl &pageUrl);
    void interceptRequest(QWebEngineUrlRequestInfo &info) override;

private:
    QByteArray m_pageOrigin; // "http://127.0.0.1:<port>/"
    int m_pagePort = -1;
    QString m_scheme;
    QString m_host;
    int m_port;
    QByteArray m_referer;
};
