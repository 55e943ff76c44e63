#pragma once

#include "platform/crash_reporter.h"

#include <QJsonObject>
#include <QObject>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <functional>
#include <optional>

class QNetworkAccessManager;

// Where reports go. The endpoint has the usual form https://<public key>@host[:port][/path]/<project>;
// events are posted to <origin>[/path]/api/<project>/store/.
struct CrashEndpoint
{
    QUrl storeUrl;
    QString publicKey;
    QString projectId;

    static std::optional<CrashEndpoint> parse(const QString &endpoint);
};

struct CrashReporterOptions
{
    QString endpoint;
    QString pendingDir;            // reports that could not be sent (yet); the app's data folder when empty
    QString pinnedCertificateFile; // lets the self-signed development service through, and only it
    QString release;               // e.g. "tavlion@1.5.1"
};

// The crash- and error-report client: posts events as JSON to the endpoint. What it sends is
// scrubbed first: no token, key, password, request key or stream address leaves the machine.
// Reports that cannot be sent, and those left by a fatal crash, wait in the pending folder and
// go out at the next start.
class HttpCrashReporter : public QObject, public CrashReporter
{
    Q_OBJECT
public:
    explicit HttpCrashReporter(QNetworkAccessManager *network = nullptr, QObject *parent = nullptr);
    ~HttpCrashReporter() override;

    // False when the endpoint is unusable; reports then only reach the log. What waits in the
    // pending folder goes out with sendPending().
    bool initialize(const CrashReporterOptions &options);
    bool isInitialized() const { return m_endpoint.has_value(); }

    // Texts that must never be sent as they are (the build's keys, the stored token...). Asked
    // afresh for every report, since the token changes while the client runs.
    void setSecretsProvider(std::function<QStringList()> provider);

    void captureMessage(const QString &message) override;
    void captureException(const QString &where, const QString &what) override;

    // Process-wide hooks that leave a report in the pending folder when the process dies:
    // qFatal, an exception nobody caught (std::terminate) and fatal signals.
    void installFatalHandlers();
    // Writes a fatal report synchronously (the process is about to end).
    bool writeFatalReport(const QString &type, const QString &value, const QString &mechanism);

    // Posts every pending report; returns how many were started.
    int sendPending();
    QString pendingDir() const { return m_options.pendingDir; }

    // Replaces secrets, credentials in key=value and header forms, bearer tokens, web tokens,
    // long key-like runs and the path and query of every address.
    static QString scrub(const QString &text, const QStringList &secrets = {});

    static constexpr int kMaxPending = 32;

Q_SIGNALS:
    // An event reached the service (ok) or was given up or kept for later (not ok).
    void delivered(const QString &eventId, bool ok);

private:
    QJsonObject makeEvent(const QString &level) const;
    QString scrubbed(const QString &text) const;
    void post(const QJsonObject &event, const QString &pendingFile);
    bool writePending(const QJsonObject &event) const;
    void trimPending() const;

    QNetworkAccessManager *m_network;
    CrashReporterOptions m_options;
    std::optional<CrashEndpoint> m_endpoint;
    std::function<QStringList()> m_secrets;
    QSet<QString> m_sending; // pending files being posted
    bool m_fatalHandlersInstalled = false;
};
