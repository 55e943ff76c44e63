#pragma once

#include <QJsonObject>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>

class QNetworkAccessManager;

// The hosted backend's table reader. It speaks the usual REST form of such services:
// GET <project>/rest/v1/<table>?select=* with the anonymous key as "apikey" and as bearer.
class HostedBackendClient : public QObject
{
    Q_OBJECT
public:
    struct Result
    {
        bool ok = false;
        QList<QJsonObject> rows; // in the order the service sent them
        QString error;           // what went wrong, for the log (never holds the key)
    };
    using Callback = std::function<void(const Result &)>;

    // Uses `network` when given (not owned), else a manager of its own.
    explicit HostedBackendClient(QNetworkAccessManager *network = nullptr, QObject *parent = nullptr);

    // `pinnedCertificateFile` lets a self-signed development service through, and only it.
    void initialize(const QString &projectUrl, const QString &anonKey,
                    const QString &pinnedCertificateFile = QString());
    bool isInitialized() const { return !m_projectUrl.isEmpty(); }

    // Reads every row of `table`. `done` runs exactly once, later, on this thread, unless the
    // client is destroyed first.
    void selectAll(const QString &table, Callback done);

    // The client start-up made, for the stores that read the configuration table (may be null).
    static HostedBackendClient *instance();
    static void setInstance(HostedBackendClient *client);

    static constexpr int kTimeoutMs = 30000;

private:
    QNetworkAccessManager *m_network;
    QString m_projectUrl;
    QString m_anonKey;
    QString m_pinnedCertificateFile;
};
