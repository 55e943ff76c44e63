/*
 * A loopback HTTP/1.1 server for tests, plain or TLS, that answers from scripted routes and
 * records every request. Bytes from each socket collect in a per-connection buffer, and tryParse
 * cuts whole requests out of it. Each request is logged, emitted, then dispatched to an exact
 * "METHOD path" route, else the longest matching prefix route, else a JSON 404. An answer can be
 * withheld forever, held until releaseHeld, delayed, or sent at once. Bodies over 4 MiB, and any
 * answer queued behind one, go out in 256 KiB pieces driven by the socket's bytes-written signals.
 */
#include "fake_api_server.h"

#include "test_keys.h"

#include <QRegularExpression>
#include <QSslServer>
#include <QSslSocket>
#include <QTcpServer>
#include <QTcpSocket>
#include <QPointer>
#include <QTimer>
#include <QUrl>

#include <algorithm>
#include <utility>

namespace {

// Form decoding turns '+' into a space before percent-decoding, so "a+b%2B" gives "a b+". Decoding
// first would turn %2B into a '+' that then became a space.
QString formDecode(QByteArray value)
{
    value.replace('+', ' ');
    return QUrl::fromPercentEncoding(value);
}

// Statuses not listed get the phrase "Status", so the status line keeps its three parts.
QByteArray reasonPhrase(int status)
{
    switch (status) {
    case 200: return "OK";
    case 201: return "Created";
    case 204: return "No Content";
    case 206: return "Partial Content";
    case 301: return "Moved Permanently";
    case 302: return "Found";
    case 307: return "Temporary Redirect";
    case 400: return "Bad Request";
    case 401: return "Unauthorized";
    case 403: return "Forbidden";
    case 404: return "Not Found";
    case 416: return "Range Not Satisfiable";
    case 500: return "Internal Server Error";
    case 503: return "Service Unavailable";
    default: return "Status";
    }
}

// The name must open the header or follow a ';', so looking up "name" never matches inside
// "filename=". Capture 2 holds a quoted value's contents and capture 3 an unquoted one.
QByteArray headerParam(const QByteArray &header, const QByteArray &name)
{
    // name="value" or name=value inside a header such as Content-Disposition.
    const QRegularExpression re(QStringLiteral("(?:^|;)\\s*%1=(\"([^\"]*)\"|([^;]*))")
                                    .arg(QRegularExpression::escape(QString::fromLatin1(name))),
                                QRegularExpression::CaseInsensitiveOption);
    const auto m = re.match(QString::fromUtf8(header));
    if (!m.hasMatch())
        return QByteArray();
    // A quoted empty value such as name="" takes capture 2 and gives an empty result, not the two
    // quote marks.
    return (m.capturedLength(2) || m.captured(1).startsWith(QLatin1Char('"')) ? m.captured(2) : m.captured(3))
        .trimmed()
        .toUtf8();
}

} // namespace

// The first header with that name wins, compared case-insensitively. A missing header and an empty
// one both give an empty array; hasHeader tells them apart.
QByteArray RecordedRequest::header(const QByteArray &name) const
{
    for (const auto &h : headers) {
        if (h.first.compare(name, Qt::CaseInsensitive) == 0)
            return h.second;
    }
    return QByteArray();
}

bool RecordedRequest::hasHeader(const QByteArray &name) const
{
    for (const auto &h : headers) {
        if (h.first.compare(name, Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

// Keys are compared after form-decoding and case-sensitively; the first occurrence wins.
QString RecordedRequest::queryValue(const QString &key) const
{
    for (const auto &q : query) {
        if (q.first == key)
            return q.second;
    }
    return QString();
}

QStringList RecordedRequest::queryKeys() const
{
    QStringList keys;
    for (const auto &q : query)
        keys << q.first;
    return keys;
}

ScriptedAnswer ScriptedAnswer::json(const QByteArray &body, int status)
{
    ScriptedAnswer a;
    a.status = status;
    a.body = body;
    return a;
}

// `buffer` holds bytes read but not yet parsed: part of one request, or several pipelined ones.
struct FakeApiServer::Connection
{
    QByteArray buffer;
    // What is still to go out of a large answer (and of any answered after it), front first.
    QList<QByteArray> unsent;
    // How much of unsent's front entry has already been written. It goes back to 0 whenever that
    // entry is removed.
    qsizetype unsentOffset = 0;
};

namespace {

// A body this large (a media file) goes out a piece at a time as the socket drains, so its first
// bytes leave at once instead of after the whole of it is copied and encrypted into the
// socket's buffer. Smaller answers are written whole, as always.
constexpr qsizetype kStreamedBody = 4 * 1024 * 1024;
// This is both the largest single write and the amount of queued output below which writeUnsent
// writes more.
constexpr qsizetype kStreamPiece = 256 * 1024;

} // namespace

// The QPointer lets releaseHeld skip sending to a client that has since disconnected.
struct FakeApiServer::Held
{
    QPointer<QTcpSocket> socket;
    ScriptedAnswer answer;
    RecordedRequest request;
};

// setCertificate can replace the TLS identity, but only before listen, which reads it into the
// server configuration.
FakeApiServer::FakeApiServer(bool tls, QObject *parent) : QObject(parent), m_tls(tls)
{
    if (m_tls) {
        const auto &identity = TestKeys::runTlsIdentity();
        m_certificate = identity.certificate;
        m_key = identity.key;
    }
}

FakeApiServer::~FakeApiServer()
{
    qDeleteAll(m_connections);
    qDeleteAll(m_held);
}

void FakeApiServer::setCertificate(const QSslCertificate &certificate, const QSslKey &key)
{
    m_certificate = certificate;
    m_key = key;
}

// Binds to the loopback interface only; port 0 lets the system pick one, which port() then
// reports. Clients are not asked for certificates, and handshake errors are ignored.
bool FakeApiServer::listen(quint16 port)
{
    if (m_tls) {
        auto *ssl = new QSslServer(this);
        QSslConfiguration conf = QSslConfiguration::defaultConfiguration();
        conf.setLocalCertificate(m_certificate);
        conf.setPrivateKey(m_key);
        conf.setPeerVerifyMode(QSslSocket::VerifyNone);
        ssl->setSslConfiguration(conf);
        // Connections arrive once their handshake is done.
        connect(ssl, &QSslServer::errorOccurred, this, [](QSslSocket *, QAbstractSocket::SocketError) {});
        m_server = ssl;
    } else {
        m_server = new QTcpServer(this);
    }
    connect(m_server, &QTcpServer::pendingConnectionAvailable, this, &FakeApiServer::onNewConnection);
    return m_server->listen(QHostAddress::LocalHost, port);
}

quint16 FakeApiServer::port() const
{
    return m_server ? m_server->serverPort() : 0;
}

// Gives port 0 before listen has succeeded.
QString FakeApiServer::origin() const
{
    return QStringLiteral("%1://127.0.0.1:%2").arg(m_tls ? QStringLiteral("https") : QStringLiteral("http")).arg(port());
}

// The fixed answer is captured by value, so every matching request gets the same answer.
void FakeApiServer::on(const QByteArray &method, const QString &path, const ScriptedAnswer &answer)
{
    on(method, path, [answer](const RecordedRequest &) { return answer; });
}

void FakeApiServer::on(const QByteArray &method, const QString &path, Handler handler)
{
    // Registering the same method and path again replaces the earlier handler. The path is matched
    // against the decoded path, without the query.
    m_routes.insert(QString::fromLatin1(method) + QLatin1Char(' ') + path, std::move(handler));
}

void FakeApiServer::onPrefix(const QByteArray &method, const QString &prefix, Handler handler)
{
    // Prefix routes are kept in registration order; dispatch picks the longest matching prefix.
    m_prefixRoutes.append({QString::fromLatin1(method) + QLatin1Char(' ') + prefix, std::move(handler)});
}

void FakeApiServer::clearRoutes()
{
    m_routes.clear();
    m_prefixRoutes.clear();
}

// Matches the method and the decoded path exactly, ignores the query, and returns requests in
// arrival order. clearRoutes leaves this log untouched.
QList<RecordedRequest> FakeApiServer::requests(const QByteArray &method, const QString &path) const
{
    QList<RecordedRequest> out;
    for (const auto &r : m_log) {
        if (r.method == method && r.path == path)
            out << r;
    }
    return out;
}

int FakeApiServer::count(const QByteArray &method, const QString &path) const
{
    return int(requests(method, path).size());
}

// Drains every pending connection. Bytes that arrived before readyRead was connected would
// otherwise wait for the next packet, hence the direct onReadyRead call.
void FakeApiServer::onNewConnection()
{
    while (QTcpSocket *socket = m_server->nextPendingConnection()) {
        m_connections.insert(socket, new Connection);
        connect(socket, &QTcpSocket::readyRead, this, [this, socket] { onReadyRead(socket); });
        connect(socket, &QTcpSocket::bytesWritten, this, [this, socket] { writeUnsent(socket); });
        if (auto *tls = qobject_cast<QSslSocket *>(socket))
            connect(tls, &QSslSocket::encryptedBytesWritten, this, [this, socket] { writeUnsent(socket); });
        // Removing the Connection makes later onReadyRead and writeUnsent calls return early. The
        // socket is deleted later because it is still emitting this signal.
        connect(socket, &QTcpSocket::disconnected, this, [this, socket] {
            delete m_connections.take(socket);
            socket->deleteLater();
        });
        if (socket->bytesAvailable() > 0)
            onReadyRead(socket);
    }
}

// Handles every complete request now buffered. Listeners of requestReceived see each request
// before its answer is sent.
void FakeApiServer::onReadyRead(QTcpSocket *socket)
{
    Connection *c = m_connections.value(socket);
    if (!c)
        return;
    c->buffer += socket->readAll();
    RecordedRequest request;
    while (tryParse(*c, request)) {
        m_log << request;
        Q_EMIT requestReceived(request);
        dispatch(socket, request);
        request = RecordedRequest();
    }
}

// Returns false and leaves the buffer untouched while a request is incomplete, so the next
// readyRead retries with more bytes. Lines are split on '\n' and trimmed, which drops the '\r'.
// The HTTP version is ignored.
bool FakeApiServer::tryParse(Connection &c, RecordedRequest &out)
{
    const int headerEnd = int(c.buffer.indexOf("\r\n\r\n"));
    if (headerEnd < 0)
        return false;
    const QList<QByteArray> lines = c.buffer.left(headerEnd).split('\n');
    if (lines.isEmpty())
        return false;
    const QList<QByteArray> requestLine = lines.first().trimmed().split(' ');
    if (requestLine.size() < 2)
        return false;

    RecordedRequest r;
    r.method = requestLine.at(0);
    const QByteArray target = requestLine.at(1);
    // Only the query uses form decoding: "/a+b%20c?x=1+2" gives path "/a+b c" and x = "1 2".
    const int q = int(target.indexOf('?'));
    r.rawPath = q < 0 ? target : target.left(q);
    r.rawQuery = q < 0 ? QByteArray() : target.mid(q + 1);
    r.path = QUrl::fromPercentEncoding(r.rawPath);
    if (!r.rawQuery.isEmpty()) {
        for (const QByteArray &pair : r.rawQuery.split('&')) {
            const int eq = int(pair.indexOf('='));
            if (eq < 0)
                r.query.append({formDecode(pair), QString()});
            else
                r.query.append({formDecode(pair.left(eq)), formDecode(pair.mid(eq + 1))});
        }
    }
    // Lines without a colon, or starting with one, are skipped. Repeated headers are kept in
    // order.
    for (int i = 1; i < lines.size(); ++i) {
        const QByteArray line = lines.at(i).trimmed();
        const int colon = int(line.indexOf(':'));
        if (colon > 0)
            r.headers.append({line.left(colon).trimmed(), line.mid(colon + 1).trimmed()});
    }

    const int bodyStart = headerEnd + 4;
    // Each chunk is a hex size line, optionally with ";ext", then data and CRLF. For example,
    // "5\r\nhello\r\n0\r\n\r\n" gives the body "hello" and consumes all 15 bytes.
    if (r.header("Transfer-Encoding").toLower().contains("chunked")) {
        QByteArray body;
        int pos = bodyStart;
        for (;;) {
            const int lineEnd = int(c.buffer.indexOf("\r\n", pos));
            if (lineEnd < 0)
                return false;
            bool ok = false;
            const int size = c.buffer.mid(pos, lineEnd - pos).split(';').first().trimmed().toInt(&ok, 16);
            if (!ok)
                return false;
            // Waits until the whole chunk and its trailing CRLF are buffered. For the final 0
            // chunk, this asks for the two bytes of the closing blank line.
            if (c.buffer.size() < lineEnd + 2 + size + 2)
                return false;
            if (size == 0) {
                const int trailerEnd = int(c.buffer.indexOf("\r\n", lineEnd + 2));
                if (trailerEnd < 0)
                    return false;
                pos = trailerEnd + 2;
                break;
            }
            body += c.buffer.mid(lineEnd + 2, size);
            pos = lineEnd + 2 + size + 2;
        }
        r.body = body;
        c.buffer.remove(0, pos);
    } else {
        // A missing or non-numeric Content-Length reads as 0, giving an empty body.
        const int length = r.header("Content-Length").toInt();
        if (c.buffer.size() < bodyStart + length)
            return false;
        r.body = c.buffer.mid(bodyStart, length);
        c.buffer.remove(0, bodyStart + length);
    }
    const QByteArray contentType = r.header("Content-Type");
    if (contentType.toLower().startsWith("multipart/form-data"))
        r.parts = parseMultipart(contentType, r.body);
    out = r;
    return true;
}

// Parts are separated by CRLF followed by "--boundary", and "--boundary--" ends the body. For
// example, `--B\r\nContent-Disposition: form-data; name="f"\r\n\r\nhi\r\n--B--` yields one part
// named f holding "hi". A part with no blank line keeps everything as headers and gets empty data.
QList<RecordedRequest::Part> FakeApiServer::parseMultipart(const QByteArray &contentType, const QByteArray &body)
{
    QList<RecordedRequest::Part> parts;
    const QByteArray boundary = headerParam(contentType, "boundary");
    if (boundary.isEmpty())
        return parts;
    const QByteArray delimiter = "--" + boundary;
    int pos = int(body.indexOf(delimiter));
    while (pos >= 0) {
        pos += int(delimiter.size());
        if (body.mid(pos, 2) == "--")
            break;
        pos += 2; // CRLF after the delimiter
        const int next = int(body.indexOf("\r\n" + delimiter, pos));
        if (next < 0)
            break;
        const QByteArray chunk = body.mid(pos, next - pos);
        const int split = int(chunk.indexOf("\r\n\r\n"));
        RecordedRequest::Part part;
        const QByteArray head = split < 0 ? chunk : chunk.left(split);
        part.data = split < 0 ? QByteArray() : chunk.mid(split + 4);
        for (const QByteArray &line : head.split('\n')) {
            const QByteArray l = line.trimmed();
            const int colon = int(l.indexOf(':'));
            if (colon < 0)
                continue;
            const QByteArray name = l.left(colon).trimmed().toLower();
            const QByteArray value = l.mid(colon + 1).trimmed();
            if (name == "content-disposition") {
                part.name = headerParam(value, "name");
                part.fileName = headerParam(value, "filename");
            } else if (name == "content-type") {
                part.contentType = value;
            }
        }
        parts << part;
        // Skipping the CRLF puts pos back on the next delimiter, ready for the next pass of the
        // loop.
        pos = next + 2;
    }
    return parts;
}

void FakeApiServer::dispatch(QTcpSocket *socket, const RecordedRequest &request)
{
    const QString key = QString::fromLatin1(request.method) + QLatin1Char(' ') + request.path;
    Handler handler = m_routes.value(key);
    if (!handler) {
        int best = -1;
        for (const auto &route : m_prefixRoutes) {
            // Because the comparison is strict, the first registered of two equally long prefixes
            // wins.
            if (key.startsWith(route.first) && route.first.size() > best) {
                best = int(route.first.size());
                handler = route.second;
            }
        }
    }
    const ScriptedAnswer answer = handler ? handler(request)
                                          : ScriptedAnswer::json(R"({"message":"Not found"})", 404);
    // Nothing is ever sent, and the connection stays open; the request is still logged.
    if (answer.withhold)
        return;
    if (answer.hold) {
        m_held.append(new Held{QPointer<QTcpSocket>(socket), answer, request});
        return;
    }
    // The guard drops the answer if the socket is gone when the timer fires.
    if (answer.delayMs > 0) {
        QPointer<QTcpSocket> guard(socket);
        QTimer::singleShot(answer.delayMs, this, [this, guard, answer] {
            if (guard)
                sendAnswer(guard, answer);
        });
        return;
    }
    sendAnswer(socket, answer);
}

// A null `which` releases everything. Entries it rejects are put back in their original order.
// Entries whose socket has died are freed without being counted, so the return value is the number
// actually sent.
int FakeApiServer::releaseHeld(const std::function<bool(const RecordedRequest &)> &which)
{
    int sent = 0;
    const QList<Held *> held = std::exchange(m_held, {});
    for (Held *h : held) {
        if (which && !which(h->request)) {
            m_held.append(h);
            continue;
        }
        if (h->socket) {
            ScriptedAnswer answer = h->answer;
            answer.hold = false;
            sendAnswer(h->socket, answer);
            ++sent;
        }
        delete h;
    }
    return sent;
}

// Scripted headers are written verbatim, and Content-Type is added only if none of them sets it. A
// 204 gets no Content-Type, Content-Length or body. Every answer says keep-alive.
void FakeApiServer::sendAnswer(QTcpSocket *socket, const ScriptedAnswer &answer)
{
    QByteArray out = "HTTP/1.1 " + QByteArray::number(answer.status) + ' ' + reasonPhrase(answer.status) + "\r\n";
    bool hasType = false;
    for (const auto &h : answer.headers) {
        out += h.first + ": " + h.second + "\r\n";
        hasType = hasType || h.first.compare("Content-Type", Qt::CaseInsensitive) == 0;
    }
    if (!hasType && !answer.contentType.isEmpty() && answer.status != 204)
        out += "Content-Type: " + answer.contentType + "\r\n";
    if (answer.status != 204)
        out += "Content-Length: " + QByteArray::number(answer.body.size()) + "\r\n";
    out += "Connection: keep-alive\r\n\r\n";
    Connection *c = m_connections.value(socket);
    // A small answer also queues when something is already waiting, so answers leave a connection
    // in the order they were dispatched.
    const bool streamed = c && (answer.body.size() > kStreamedBody || !c->unsent.isEmpty());
    if (!streamed) {
        if (answer.status != 204)
            out += answer.body;
        socket->write(out);
        return;
    }
    c->unsent.append(out);
    if (answer.status != 204 && !answer.body.isEmpty())
        c->unsent.append(answer.body); // shared, not copied
    writeUnsent(socket);
}

// Runs after sendAnswer and on every bytes-written signal. For a 10 MiB body, the small head and a
// 256 KiB piece are written first; the loop stops once 256 KiB or more waits, and resumes as the
// socket drains.
void FakeApiServer::writeUnsent(QTcpSocket *socket)
{
    Connection *c = m_connections.value(socket);
    if (!c)
        return;
    // Counting what waits encrypted too: a TLS socket encrypts whatever it is given at once.
    const auto *tls = qobject_cast<QSslSocket *>(socket);
    const auto waiting = [&] { return socket->bytesToWrite() + (tls ? tls->encryptedBytesToWrite() : 0); };
    while (!c->unsent.isEmpty() && waiting() < kStreamPiece) {
        const QByteArray &front = c->unsent.constFirst();
        const qsizetype n = std::min(kStreamPiece, front.size() - c->unsentOffset);
        socket->write(front.constData() + c->unsentOffset, n);
        c->unsentOffset += n;
        if (c->unsentOffset == front.size()) {
            c->unsent.removeFirst();
            c->unsentOffset = 0;
        }
    }
}
