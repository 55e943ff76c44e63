/*
 * Decides at start whether this process becomes the running client or hands its message to one
 * that already runs, and when it is the first, serves later starts. start() takes a file lock,
 * retrying until lockWaitMs, so that two starts cannot decide at the same moment. It then connects
 * to the server name: if someone answers, it sends one frame and waits for the reply; if nobody
 * listens, it listens itself. The decision ends in finish(), which calls the done callback at most
 * once. As the server, each accepted socket gets a Connection that buffers its bytes under a
 * deadline; a valid frame is accepted and emitted, and anything else is refused.
 */
#include "platform/single_instance.h"

#include "platform/instance_address.h"
#include "platform/start_lock.h"
#include "utils/crash_guard.h"
#include "utils/log.h"

#include <QLocalServer>
#include <QLocalSocket>
#include <QStringDecoder>
#include <QTimer>
#include <QtEndian>

namespace {

const QByteArray kRequestMagic = QByteArrayLiteral("TLNK");
const QByteArray kAccepted = QByteArrayLiteral("TLOK");
const QByteArray kRefused = QByteArrayLiteral("TLNO");
// With the default lockWaitMs of 5000, a busy lock is tried again about 250 times.
constexpr int kLockRetryMs = 20;
// A later start writes its whole frame at once; one that stalls this long is not a client.
constexpr int kReceiveTimeoutMs = 3000;

// With abstractName on Linux, the client looks the name up in the abstract namespace, matching the
// option becomeFirst listens with.
QLocalSocket::SocketOptions socketOptions(bool abstractName)
{
#ifdef Q_OS_LINUX
    if (abstractName)
        return QLocalSocket::AbstractNamespaceOption;
#else
    Q_UNUSED(abstractName);
#endif
    return QLocalSocket::NoOptions;
}

} // namespace

// What one later start has sent so far, and how long it may take for the rest.
class SingleInstance::Connection : public QObject
{
public:
    // The socket is the parent, so the Connection is destroyed together with the socket. The
    // deadline counts from the moment the connection is accepted.
    explicit Connection(QLocalSocket *socket)
        : QObject(socket)
        , socket(socket)
    {
        timer.setSingleShot(true);
        timer.start(kReceiveTimeoutMs);
    }

    QLocalSocket *socket;
    QByteArray buffer;
    QTimer timer;
    // Set once the connection has been answered, either way, so that a later readyRead or timeout
    // does nothing.
    bool done = false;
};

SingleInstance::Options SingleInstance::defaultOptions()
{
    Options options;
    options.serverName = InstanceAddress::serverName();
    options.lockFile = InstanceAddress::lockFile(options.serverName);
    return options;
}

SingleInstance::SingleInstance(Options options, QObject *parent)
    : QObject(parent)
    , m_options(std::move(options))
{
}

SingleInstance::~SingleInstance()
{
    // Releases the lock if the object is destroyed while it is still deciding. Disconnecting the
    // client's signals keeps its late errors from reaching an object that is being destroyed.
    releaseLock();
    if (m_client)
        m_client->disconnect(this);
}

QByteArray SingleInstance::frame(const QByteArray &payload)
{
    // For example, a 5-byte payload gives the 4 magic bytes, the length bytes 00 00 00 05 and the
    // payload: 13 bytes in all.
    QByteArray out = kRequestMagic;
    char length[4];
    qToBigEndian(quint32(payload.size()), length);
    out.append(length, 4);
    out.append(payload);
    return out;
}

bool SingleInstance::isListening() const
{
    return m_server && m_server->isListening();
}

void SingleInstance::start(const QString &message, std::function<void(Outcome)> done)
{
    m_message = message.toUtf8();
    m_done = std::move(done);
    m_lock = std::make_unique<StartLock>(m_options.lockFile);
    m_lockClock.start();
    // Deferring the call keeps `done` from ever running inside start().
    QTimer::singleShot(0, this, &SingleInstance::tryLock);
}

void SingleInstance::tryLock()
{
    const StartLock::Result lock = m_lock->tryLock();
    // The lock stays held while the server name is probed. No other start can become the first
    // between our failed connection and our listen.
    if (lock == StartLock::Result::Taken) {
        connectToRunning();
        return;
    }
    // Busy retries until lockWaitMs has passed, but Failed gives up at once. Either way this
    // process goes on without the lock.
    if (lock == StartLock::Result::Failed || m_lockClock.elapsed() >= m_options.lockWaitMs) {
        qCWarning(lcTavlion).noquote() << "Single instance: could not take the start lock"
                                       << m_options.lockFile << "- starting on its own";
        finish(Outcome::Standalone);
        return;
    }
    QTimer::singleShot(kLockRetryMs, this, &SingleInstance::tryLock);
}

void SingleInstance::connectToRunning()
{
    m_client = new QLocalSocket(this);
    m_client->setSocketOptions(socketOptions(m_options.abstractName));
    connect(m_client, &QLocalSocket::connected, this, &SingleInstance::onConnected);
    // An error before the connection and before the request was sent means nobody could be
    // reached. Once the request is sent, an error means a broken exchange, and onReply handles it
    // as a close without an answer.
    connect(m_client, &QLocalSocket::errorOccurred, this, [this] {
        if (m_client && m_client->state() != QLocalSocket::ConnectedState && !m_replyTimer)
            onConnectFailed();
        else
            onReply();
    });
    connect(m_client, &QLocalSocket::readyRead, this, &SingleInstance::onReply);
    connect(m_client, &QLocalSocket::disconnected, this, &SingleInstance::onReply);
    m_client->connectToServer(m_options.serverName);
}

void SingleInstance::onConnected()
{
    // Ignores a late connected signal after the decision. A reply timer that already exists means
    // the request has been sent.
    if (!m_client || m_replyTimer)
        return;
    // A live server has answered, so the lock no longer needs to keep other starts from becoming
    // the first.
    releaseLock();
    if (!peerIsThisUser(m_client)) {
        // Somebody else holds our name; our links must not go to them, and we cannot listen.
        qCWarning(lcTavlion) << "Single instance: the running client's name is held by another"
                                " user - starting on its own";
        m_client->abort();
        finish(Outcome::Standalone);
        return;
    }
    // Created only here, so its existence marks "request sent" for the errorOccurred handler and
    // for onReply.
    m_replyTimer = new QTimer(this);
    m_replyTimer->setSingleShot(true);
    connect(m_replyTimer, &QTimer::timeout, this, [this] {
        qCWarning(lcTavlion) << "Single instance: the running client did not answer";
        if (m_client)
            m_client->abort();
        finish(Outcome::NotDelivered);
    });
    m_replyTimer->start(m_options.replyTimeoutMs);
    m_client->write(frame(m_message));
}

void SingleInstance::onConnectFailed()
{
    // Without `done`, the decision has already been made.
    if (!m_client || !m_done)
        return;
    const QLocalSocket::LocalSocketError error = m_client->error();
    m_client->disconnect(this);
    m_client->deleteLater();
    m_client = nullptr;
    // Only these two errors mean that nobody listens. The lock is still held, so this start
    // becomes the first. Any other error leaves the question open, and this start runs on its own.
    if (error != QLocalSocket::ServerNotFoundError
        && error != QLocalSocket::ConnectionRefusedError) {
        qCWarning(lcTavlion).noquote() << "Single instance: could not reach a running client ("
                                       << error << ") - starting on its own";
        releaseLock();
        finish(Outcome::Standalone);
        return;
    }
    becomeFirst();
}

void SingleInstance::onReply()
{
    if (!m_client || !m_replyTimer || !m_done)
        return;
    // The reply can arrive in pieces, so it collects across readyRead signals until it has the 4
    // bytes of an answer.
    m_reply += m_client->readAll();
    if (m_reply.size() < kAccepted.size()) {
        // Fewer than 4 bytes and a closed socket means no answer will come. While the socket is
        // still open, this waits for more.
        if (m_client->state() == QLocalSocket::UnconnectedState) {
            qCWarning(lcTavlion) << "Single instance: the running client closed without an answer";
            finish(Outcome::NotDelivered);
        }
        return;
    }
    // Only the first 4 bytes are compared. The refusal, or anything else, counts as NotDelivered.
    const bool accepted = m_reply.left(kAccepted.size()) == kAccepted;
    if (!accepted)
        qCWarning(lcTavlion) << "Single instance: the running client refused the link";
    m_client->disconnectFromServer();
    finish(accepted ? Outcome::HandedOver : Outcome::NotDelivered);
}

void SingleInstance::becomeFirst()
{
    m_server = new QLocalServer(this);
    // UserAccessOption limits the name to this user. The abstract namespace has no file
    // permissions, so there peerIsThisUser does the check instead.
    QLocalServer::SocketOptions options = QLocalServer::UserAccessOption;
#ifdef Q_OS_LINUX
    if (m_options.abstractName)
        options = QLocalServer::AbstractNamespaceOption;
#endif
    m_server->setSocketOptions(options);
    m_server->setMaxPendingConnections(kMaxConnections);
    connect(m_server, &QLocalServer::newConnection, this, &SingleInstance::acceptConnections);
    bool listening = m_server->listen(m_options.serverName);
    // Only a name backed by a socket file can be left behind by a dead process; an abstract name
    // goes away with its process.
    if (!listening && m_server->serverError() == QAbstractSocket::AddressInUseError
        && !m_options.abstractName) {
        // A socket file that refused our connection while we hold the lock belongs to a client
        // that died: nobody live is behind it, so taking the name steals nothing.
        QLocalServer::removeServer(m_options.serverName);
        listening = m_server->listen(m_options.serverName);
    }
    // Released whether or not listening succeeded. From here on, later starts find this server, or
    // nothing.
    releaseLock();
    if (!listening) {
        qCWarning(lcTavlion).noquote()
            << "Single instance: cannot listen for later starts -" << m_server->errorString();
        finish(Outcome::Standalone);
        return;
    }
    finish(Outcome::Primary);
}

void SingleInstance::finish(Outcome outcome)
{
    if (m_replyTimer)
        m_replyTimer->stop();
    // Moving the callback out and clearing it before the call means a second finish, even one
    // reached from inside `done`, has nothing to call.
    auto done = std::move(m_done);
    m_done = nullptr;
    if (done)
        guarded("single instance: outcome", [&] { done(outcome); });
}

void SingleInstance::releaseLock()
{
    if (m_lock)
        m_lock->unlock();
}

void SingleInstance::acceptConnections()
{
    // Several starts can be waiting at once, so the queue is drained on every signal.
    while (m_server->hasPendingConnections()) {
        QLocalSocket *socket = m_server->nextPendingConnection();
        if (!socket)
            break;
        // The socket deletes itself when it disconnects, which turns its QPointer in m_connections
        // into null; the next line clears those out.
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        m_connections.removeAll(nullptr);
        // At most kMaxConnections live connections are kept, and any further one is refused.
        if (m_connections.size() >= kMaxConnections) {
            refuse(socket, QStringLiteral("too many connections at once"));
            continue;
        }
        if (!peerIsThisUser(socket)) {
            refuse(socket, QStringLiteral("a connection from another user"));
            continue;
        }
        m_connections.append(socket);
        auto *connection = new Connection(socket);
        // A sender that has not delivered a complete frame within kReceiveTimeoutMs is refused.
        // The done flag keeps an already answered connection from being refused again.
        connect(&connection->timer, &QTimer::timeout, this, [this, connection] {
            if (!connection->done)
                refuse(connection->socket, QStringLiteral("an incomplete message"), connection);
        });
        // Each connection reads only its own buffer, through the Connection captured here.
        connect(socket, &QLocalSocket::readyRead, this,
            [this, connection] { onConnectionData(connection); });
        // Bytes may have arrived with the connection itself.
        if (socket->bytesAvailable() > 0)
            onConnectionData(connection);
    }
}

void SingleInstance::refuse(QLocalSocket *socket, const QString &reason, Connection *connection)
{
    // Stopping the timer and setting done keep the timeout from refusing this connection a second
    // time.
    if (connection) {
        connection->done = true;
        connection->timer.stop();
    }
    socket->disconnect(this);
    // A connected peer gets the refusal; the disconnected signal wired in acceptConnections then
    // deletes the socket. A socket that is already gone is deleted directly, because no
    // disconnected signal will follow.
    if (socket->state() == QLocalSocket::ConnectedState) {
        socket->write(kRefused);
        socket->disconnectFromServer();
    } else {
        socket->deleteLater();
    }
    qCWarning(lcTavlion).noquote() << "Single instance: refused a message -" << reason;
    Q_EMIT messageRefused(reason);
}

void SingleInstance::onConnectionData(Connection *connection)
{
    if (connection->done)
        return;
    QLocalSocket *socket = connection->socket;
    // Never buffer more than one whole frame and one byte: the byte tells that too much came.
    const qint64 room = kHeaderBytes + kMaxPayloadBytes + 1 - connection->buffer.size();
    connection->buffer += socket->read(qMax<qint64>(room, 0));
    const QByteArray &buffer = connection->buffer;

    // Compares only as much of the magic as has arrived. A wrong first byte is refused at once,
    // while the first two bytes of the magic alone just wait for more.
    if (buffer.left(kRequestMagic.size()) != kRequestMagic.left(buffer.size())) {
        refuse(socket, QStringLiteral("not a message of this client"), connection);
        return;
    }
    if (buffer.size() < kHeaderBytes)
        return;
    // The length sits in the 4 bytes right after the magic.
    const quint32 length = qFromBigEndian<quint32>(buffer.constData() + kRequestMagic.size());
    // A declared length over the limit is refused before its payload arrives.
    if (length > quint32(kMaxPayloadBytes)) {
        refuse(socket, QStringLiteral("a message over %1 bytes").arg(kMaxPayloadBytes), connection);
        return;
    }
    const qsizetype total = kHeaderBytes + qsizetype(length);
    // Extra bytes may already be in the buffer or still waiting on the socket, and both count.
    if (buffer.size() > total || (buffer.size() == total && socket->bytesAvailable() > 0)) {
        refuse(socket, QStringLiteral("bytes after the message"), connection);
        return;
    }
    // A partial frame waits for more data or for the deadline.
    if (buffer.size() < total)
        return;

    // An empty payload decodes to an empty text and is delivered as a start without a link.
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString message = decoder.decode(buffer.mid(kHeaderBytes));
    if (decoder.hasError()) {
        refuse(socket, QStringLiteral("a message that is not UTF-8 text"), connection);
        return;
    }
    // The connection is marked done and detached before the signal is emitted, so nothing that
    // arrives later on this socket reaches onConnectionData.
    connection->done = true;
    connection->timer.stop();
    socket->disconnect(this);
    socket->write(kAccepted);
    socket->disconnectFromServer();
    Q_EMIT messageReceived(message);
}
