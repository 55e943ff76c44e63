#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QObject>
#include <QPair>
#include <QSslCertificate>
#include <QSslKey>
#include <QString>

#include <functional>

class QTcpServer;
class QTcpSocket;

// One request as the server saw it.
struct RecordedRequest
{
    struct Part
    {
        QByteArray name;
        QByteArray fileName;
        QByteArray contentType;
        QByteArray data;
    };

    QByteArray method;
    QString path;                                // decoded path
    QByteArray rawPath;                          // path as sent, still percent-encoded
    QByteArray rawQuery;                         // query as sent
    QList<QPair<QString, QString>> query;        // decoded, in order (form decoding: '+' is a blank)
    QList<QPair<QByteArray, QByteArray>> headers; // in order, names as sent
    QByteArray body;
    QList<Part> parts;                           // multipart/form-data bodies

    QByteArray header(const QByteArray &name) const; // case-insensitive, first match
    bool hasHeader(const QByteArray &name) const;
    QString queryValue(const QString &key) const;
    QStringList queryKeys() const;
};

// A scripted answer. `withhold` keeps the connection open and never answers.
struct ScriptedAnswer
{
    int status = 200;
    QByteArray body;
    QByteArray contentType = "application/json";
    QList<QPair<QByteArray, QByteArray>> headers;
    int delayMs = 0;
    bool withhold = false;
    bool hold = false; // kept back until releaseHeld() lets it go


    static ScriptedAnswer json(const QByteArray &body, int status = 200);
};

// A real HTTP/1.1 server on 127.0.0.1 (TLS by default, with a certificate made for the run)
// that answers from a route table and logs every request.
class FakeApiServer : public QObject
{
    Q_OBJECT
public:
    using Handler = std::function<ScriptedAnswer(const RecordedRequest &)>;

    explicit FakeApiServer(bool tls = true, QObject *parent = nullptr);
    ~FakeApiServer() override;

    // Must be called before listen() to serve another certificate than the generated one.
    void setCertificate(const QSslCertificate &certificate, const QSslKey &key);
    bool listen(quint16 port = 0);
    quint16 port() const;
    bool isTls() const { return m_tls; }
    // "https://127.0.0.1:<port>" (or http).
    QString origin() const;
    QSslCertificate certificate() const { return m_certificate; }

    // Exact method and decoded path.
    void on(const QByteArray &method, const QString &path, const ScriptedAnswer &answer);
    void on(const QByteArray &method, const QString &path, Handler handler);
    // Every decoded path that starts with `prefix`; exact routes win.
    void onPrefix(const QByteArray &method, const QString &prefix, Handler handler);
    void clearRoutes();

    QList<RecordedRequest> requests() const { return m_log; }
    QList<RecordedRequest> requests(const QByteArray &method, const QString &path) const;
    int count(const QByteArray &method, const QString &path) const;
    void clearLog() { m_log.clear(); }

    // Answers scripted with `hold`, waiting in arrival order. releaseHeld() sends those whose
    // request `which` accepts (all when none is given) and returns how many went out.
    int heldCount() const { return int(m_held.size()); }
    int releaseHeld(const std::function<bool(const RecordedRequest &)> &which = {});

    // Parses a request body that is multipart/form-data (exposed for the sample service).
    static QList<RecordedRequest::Part> parseMultipart(const QByteArray &contentType,
                                                       const QByteArray &body);

Q_SIGNALS:
    void requestReceived(const RecordedRequest &request);

private:
    struct Connection;
    void onNewConnection();
    void onReadyRead(QTcpSocket *socket);
    bool tryParse(Connection &c, RecordedRequest &out);
    void dispatch(QTcpSocket *socket, const RecordedRequest &request);
    void sendAnswer(QTcpSocket *socket, const ScriptedAnswer &answer);
    void writeUnsent(QTcpSocket *socket);

    bool m_tls;
    QTcpServer *m_server = nullptr;
    QSslCertificate m_certificate;
    QSslKey m_key;
    QHash<QString, Handler> m_routes;                      // "METHOD path"
    QList<QPair<QString, Handler>> m_prefixRoutes;         // "METHOD prefix"
    QList<RecordedRequest> m_log;
    QHash<QTcpSocket *, Connection *> m_connections;
    struct Held;
    QList<Held *> m_held;
};
