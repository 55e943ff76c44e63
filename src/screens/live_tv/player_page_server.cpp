#include "screens/live_tv/player_page_server.h"

#include "utils/log.h"

#include <QHttpServerRequest>
#include <QHttpServerResponder>
#include <QRandomGenerator>
#include <QTcpServer>
#include <QTcpSocket>

namespace {

using Status = QHttpServerResponder::StatusCode;

QString randomToken()
{
    quint32 words[4];
    QRandomGenerator::system()->fillRange(words);
    return QString::fromLatin1(QByteArray(reinterpret_cast<const char *>(words), sizeof words).toHex());
}

QByteArray methodName(QHttpServerRequest::Method method)
{
    switch (method) {
    case QHttpServerRequest::Method::Get: return "GET";
    case QHttpServerRequest::Method::Head: return "HEAD";
    case QHttpServerRequest::Method::Post: return "POST";
    case QHttpServerRequest::Method::Put: return "PUT";
    case QHttpServerRequest::Method::Delete: return "DELETE";
    case QHttpServerRequest::Method::Options: return "OPTIONS";
    case QHttpServerRequest::Method::Patch: return "PATCH";
    case QHttpServerRequest::Method::Connect: return "CONNECT";
    case QHttpServerRequest::Method::Trace: return "TRACE";
    default: return "?";
    }
}

} // namespace

PlayerPageServer::PlayerPageServer(QByteArray page, QObject *parent)
    : QAbstractHttpServer(parent), m_page(std::move(page)), m_token(randomToken())
{
}

bool PlayerPageServer::start()
{
    // QAbstractHttpServer::listen() would take any address by default; the page is for this
    // machine's own web view only.
    auto *tcp = new QTcpServer(this);
    if (!tcp->listen(QHostAddress(QHostAddress::LocalHost), 0)) {
        m_error = tcp->errorString();
        delete tcp;
        return false;
    }
    bind(tcp);
    m_port = tcp->serverPort();
    return true;
}

QUrl PlayerPageServer::pageUrl() const
{
    return QUrl(QStringLiteral("http://127.0.0.1:%1/%2/%3")
                    .arg(m_port)
                    .arg(m_token, QString::fromLatin1(kPageName)));
}

QString PlayerPageServer::loggedPath(const QString &path) const
{
    QString shown = path;
    return shown.replace(m_token, QStringLiteral("…"));
}

bool PlayerPageServer::handleRequest(const QHttpServerRequest &request, QTcpSocket *socket)
{
    answer(request, socket);
    return true;
}

void PlayerPageServer::missingHandler(const QHttpServerRequest &request, QTcpSocket *socket)
{
    // Never reached (every request is handled above); kept so that even this answer carries
    // the cross-origin headers.
    answer(request, socket);
}

void PlayerPageServer::answer(const QHttpServerRequest &request, QTcpSocket *socket)
{
    const QString path = request.url().path();
    const QByteArray method = methodName(request.method());
    const QByteArray ownHost = "127.0.0.1:" + QByteArray::number(m_port);
    const bool isPage = path == QLatin1Char('/') + m_token + QLatin1Char('/') + QLatin1String(kPageName);

    Status status = Status::NotFound;
    QByteArray body;
    QByteArray type = "text/plain; charset=utf-8";
    if (request.value("Host") != ownHost) {
        status = Status::Forbidden; // another name for this address: a page of another site
    } else if (method != "GET" && method != "HEAD") {
        status = Status::MethodNotAllowed;
    } else if (isPage) {
        status = Status::Ok;
        body = m_page;
        type = "text/html; charset=utf-8";
    }
    if (status != Status::Ok)
        body = QByteArray::number(int(status)) + '\n';

    QHttpServerResponder responder = makeResponder(request, socket);
    responder.writeStatusLine(status);
    responder.writeHeader("Content-Type", type);
    responder.writeHeader("Content-Length", QByteArray::number(body.size()));
    responder.writeHeader("Cache-Control", "no-store");
    if (status == Status::MethodNotAllowed)
        responder.writeHeader("Allow", "GET, HEAD");
    responder.writeHeader("Access-Control-Allow-Origin", "http://" + ownHost);
    responder.writeHeader("Access-Control-Allow-Methods", "GET, POST, OPTIONS");
    responder.writeHeader("Access-Control-Allow-Headers", "Origin, Content-Type, X-Requested-With");
    if (method == "HEAD")
        responder.writeBody(QByteArray());
    else
        responder.writeBody(body);
    qCInfo(lcTavlion).noquote() << QStringLiteral("Page server: %1 %2 -> %3")
                                       .arg(QString::fromLatin1(method), loggedPath(path))
                                       .arg(int(status));
}
