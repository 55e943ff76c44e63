#pragma once

#include <QByteArray>
#include <QElapsedTimer>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>
#include <memory>

class QLocalServer;
class QLocalSocket;
class StartLock;
class QTimer;

// One running client per user and configuration. The first start listens on a local socket; a
// later start hands its message (the link it was started with, or nothing) to the first one and
// leaves without a window.
//
// Wire format, both ways over the local socket: a request is the magic "TLNK", the payload's
// length as a 32-bit big-endian number and the payload (UTF-8, at most kMaxPayloadBytes); the
// answer is "TLOK" once the message has been taken, "TLNO" when it was refused. Anything else
// (another magic, an oversized length, bytes after the frame, text that is not UTF-8, a peer of
// another user, a sender that stalls) is refused and the connection closed.
class SingleInstance : public QObject
{
    Q_OBJECT
public:
    enum class Outcome {
        Primary,      // this is the first start: go on, messages of later starts will arrive
        Standalone,   // go on, but later starts cannot reach this one (logged why)
        HandedOver,   // a running client took the message: leave
        NotDelivered, // a running client exists but did not take the message: leave
    };

    struct Options
    {
        QString serverName;
        // Held only while a start decides whether it is the first, so that two starts at once
        // cannot both become the first.
        QString lockFile;
        // Linux: the name lives in the abstract namespace, so no socket file can go stale.
        bool abstractName = true;
        int lockWaitMs = 5000;
        int replyTimeoutMs = 3000;
    };

    static constexpr qsizetype kMaxPayloadBytes = 8 * 1024;
    static constexpr int kMaxConnections = 8;
    static constexpr int kHeaderBytes = 8;

    // A name per user and per configuration folder: clients with separate configurations (the
    // tests, a benchmark next to a running client) do not meet.
    static Options defaultOptions();

    explicit SingleInstance(Options options = defaultOptions(), QObject *parent = nullptr);
    ~SingleInstance() override;

    // Decides, and reports through `done` from the event loop (never inside this call).
    void start(const QString &message, std::function<void(Outcome)> done);
    bool isListening() const;
    const Options &options() const { return m_options; }

    static QByteArray frame(const QByteArray &payload);

Q_SIGNALS:
    // A later start handed this over (an empty text when it was started without a link).
    void messageReceived(const QString &message);
    void messageRefused(const QString &reason);

private:
    class Connection;

    // Deciding.
    void tryLock();
    void connectToRunning();
    void onConnected();
    void onConnectFailed();
    void onReply();
    void becomeFirst();
    void finish(Outcome outcome);
    void releaseLock();

    // Serving.
    void acceptConnections();
    void refuse(QLocalSocket *socket, const QString &reason,
                Connection *connection = nullptr);
    void onConnectionData(Connection *connection);

    // Platform: whether the process at the other end of `socket` runs as this user.
    static bool peerIsThisUser(const QLocalSocket *socket);

    Options m_options;
    QByteArray m_message;
    std::function<void(Outcome)> m_done;
    std::unique_ptr<StartLock> m_lock;
    QElapsedTimer m_lockClock;
    QPointer<QLocalSocket> m_client;
    QByteArray m_reply;
    QTimer *m_replyTimer = nullptr;
    QLocalServer *m_server = nullptr;
    QList<QPointer<QLocalSocket>> m_connections;
};
