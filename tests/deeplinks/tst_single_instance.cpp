// The single-instance layer for real: two SingleInstance objects (or a raw local socket playing
// a later start) meet over a local socket, as two processes of the client do.

#include "test_main.h"

#include "platform/instance_address.h"
#include "platform/single_instance.h"

#include <QLocalServer>
#include <QLocalSocket>
#include <QLockFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QUuid>
#include <QtEndian>
#include <QtTest>

#include <optional>

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

Q_DECLARE_METATYPE(SingleInstance::Outcome)

namespace {

// Where an outcome lands once the decision has been made.
struct Decision
{
    std::optional<SingleInstance::Outcome> outcome;
    void start(SingleInstance &instance, const QString &message)
    {
        instance.start(message, [this](SingleInstance::Outcome o) { outcome = o; });
    }
};

QByteArray header(quint32 length)
{
    char bytes[4];
    qToBigEndian(length, bytes);
    return QByteArrayLiteral("TLNK") + QByteArray(bytes, 4);
}

// Binds a Unix socket file at `path` and closes it without removing it: what a client that
// died leaves behind when its name is a file.
bool leaveStaleSocketFile(const QString &path)
{
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    if (fd < 0)
        return false;
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const QByteArray name = QFile::encodeName(path);
    if (size_t(name.size()) >= sizeof(address.sun_path)) {
        ::close(fd);
        return false;
    }
    memcpy(address.sun_path, name.constData(), size_t(name.size()));
    const bool bound = ::bind(fd, reinterpret_cast<sockaddr *>(&address), sizeof(address)) == 0
        && ::listen(fd, 1) == 0;
    ::close(fd);
    return bound && QFileInfo::exists(path);
}

} // namespace

class TestSingleInstance : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;

    // A fresh name and lock for each case, so no two cases (or test runs) meet.
    SingleInstance::Options options(bool abstractName = true)
    {
        SingleInstance::Options o;
        const QString id = QUuid::createUuid().toString(QUuid::Id128).left(12);
        o.abstractName = abstractName;
        o.serverName = abstractName ? QStringLiteral("tavlion-test-") + id : m_dir.filePath(id);
        o.lockFile = m_dir.filePath(id + QStringLiteral(".lock"));
        o.lockWaitMs = 5000;
        o.replyTimeoutMs = 3000;
        return o;
    }

    static QLocalSocket::SocketOptions clientOptions(const SingleInstance::Options &o)
    {
        return o.abstractName ? QLocalSocket::AbstractNamespaceOption : QLocalSocket::NoOptions;
    }

private Q_SLOTS:
    void secondStartHandsItsLinkOver_data()
    {
        QTest::addColumn<bool>("abstractName");
        QTest::newRow("abstract name") << true;
        QTest::newRow("socket file") << false;
    }
    void secondStartHandsItsLinkOver()
    {
        QFETCH(bool, abstractName);
        const SingleInstance::Options o = options(abstractName);
        SingleInstance first(o);
        QSignalSpy received(&first, &SingleInstance::messageReceived);
        Decision firstDecision;
        firstDecision.start(first, QString());
        QVERIFY(!firstDecision.outcome); // never decided inside start()
        QTRY_VERIFY_WITH_TIMEOUT(firstDecision.outcome.has_value(), 10000);
        QCOMPARE(*firstDecision.outcome, SingleInstance::Outcome::Primary);
        QVERIFY(first.isListening());

        const QString link = QStringLiteral("tlapp://x/movies?type=details&id=5&title=Caf\u00e9");
        SingleInstance second(o);
        Decision secondDecision;
        secondDecision.start(second, link);
        QTRY_VERIFY_WITH_TIMEOUT(secondDecision.outcome.has_value(), 10000);
        QCOMPARE(*secondDecision.outcome, SingleInstance::Outcome::HandedOver);
        QVERIFY(!second.isListening());
        QCOMPARE(received.size(), 1);
        QCOMPARE(received.at(0).at(0).toString(), link);

        // A start without a link hands over the empty text (the running one comes forward).
        SingleInstance third(o);
        Decision thirdDecision;
        thirdDecision.start(third, QString());
        QTRY_VERIFY_WITH_TIMEOUT(thirdDecision.outcome.has_value(), 10000);
        QCOMPARE(*thirdDecision.outcome, SingleInstance::Outcome::HandedOver);
        QTRY_COMPARE(received.size(), 2);
        QCOMPARE(received.at(1).at(0).toString(), QString());
        QVERIFY(first.isListening());
    }

    void twoStartsAtOnceMakeOneFirst()
    {
        const SingleInstance::Options o = options();
        SingleInstance a(o);
        SingleInstance b(o);
        QSignalSpy receivedA(&a, &SingleInstance::messageReceived);
        QSignalSpy receivedB(&b, &SingleInstance::messageReceived);
        Decision da;
        Decision db;
        da.start(a, QStringLiteral("tlapp://x/live?title=A"));
        db.start(b, QStringLiteral("tlapp://x/live?title=B"));
        QTRY_VERIFY_WITH_TIMEOUT(da.outcome && db.outcome, 10000);

        const bool aFirst = *da.outcome == SingleInstance::Outcome::Primary;
        QCOMPARE(aFirst ? *db.outcome : *da.outcome, SingleInstance::Outcome::HandedOver);
        QCOMPARE(aFirst ? *da.outcome : *db.outcome, SingleInstance::Outcome::Primary);
        QSignalSpy &received = aFirst ? receivedA : receivedB;
        QTRY_COMPARE(received.size(), 1);
        QCOMPARE(received.at(0).at(0).toString(),
            aFirst ? QStringLiteral("tlapp://x/live?title=B")
                   : QStringLiteral("tlapp://x/live?title=A"));
    }

    void staleSocketOfDeadClientIsRecovered()
    {
        const SingleInstance::Options o = options(false);
        QVERIFY(leaveStaleSocketFile(o.serverName));

        SingleInstance first(o);
        Decision decision;
        decision.start(first, QString());
        QTRY_VERIFY_WITH_TIMEOUT(decision.outcome.has_value(), 10000);
        QCOMPARE(*decision.outcome, SingleInstance::Outcome::Primary);
        QVERIFY(first.isListening());

        // And the recovered name really reaches it.
        QSignalSpy received(&first, &SingleInstance::messageReceived);
        SingleInstance second(o);
        Decision secondDecision;
        secondDecision.start(second, QStringLiteral("tlapp://x/series?type=details&id=3"));
        QTRY_VERIFY_WITH_TIMEOUT(secondDecision.outcome.has_value(), 10000);
        QCOMPARE(*secondDecision.outcome, SingleInstance::Outcome::HandedOver);
        QCOMPARE(received.size(), 1);
    }

    void staleLockOfDeadStartIsRecovered()
    {
        const SingleInstance::Options o = options();
        // A lock file naming a process that no longer exists (a start that crashed while it
        // was deciding).
        QProcess gone;
        gone.start(QStringLiteral("true"), {});
        QVERIFY(gone.waitForFinished(10000));
        const qint64 deadPid = gone.processId() > 0 ? gone.processId() : 999999;
        QFile lock(o.lockFile);
        QVERIFY(lock.open(QIODevice::WriteOnly));
        lock.write(QByteArray::number(deadPid) + "\ntavlion\n"
            + QSysInfo::machineHostName().toUtf8() + "\n");
        lock.close();

        SingleInstance first(o);
        Decision decision;
        decision.start(first, QString());
        QTRY_VERIFY_WITH_TIMEOUT(decision.outcome.has_value(), 10000);
        QCOMPARE(*decision.outcome, SingleInstance::Outcome::Primary);
    }

    void liveClientThatDoesNotAnswerIsNotStolen()
    {
        // Something live holds the name but never answers (a client that hangs): the later
        // start gives up and leaves, and the name stays with its holder.
        SingleInstance::Options o = options(false);
        o.replyTimeoutMs = 300;
        QLocalServer live;
        QVERIFY(live.listen(o.serverName));

        SingleInstance later(o);
        Decision decision;
        decision.start(later, QStringLiteral("tlapp://x/movies?type=details&id=5"));
        QTRY_VERIFY_WITH_TIMEOUT(decision.outcome.has_value(), 10000);
        QCOMPARE(*decision.outcome, SingleInstance::Outcome::NotDelivered);
        QVERIFY(!later.isListening());
        QVERIFY(live.isListening());
        QVERIFY(QFileInfo::exists(o.serverName));
        QLocalSocket probe;
        probe.connectToServer(o.serverName);
        QTRY_COMPARE(probe.state(), QLocalSocket::ConnectedState);
    }

    void lockHeldByAnotherStartIsWaitedForThenGivenUp()
    {
        SingleInstance::Options o = options();
        o.lockWaitMs = 200;
        QLockFile held(o.lockFile);
        QVERIFY(held.tryLock(0));
        SingleInstance start(o);
        Decision decision;
        decision.start(start, QString());
        QTRY_VERIFY_WITH_TIMEOUT(decision.outcome.has_value(), 10000);
        QCOMPARE(*decision.outcome, SingleInstance::Outcome::Standalone);
    }

    void badFrameIsRefused_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<bool>("accepted");
        const QByteArray full(SingleInstance::kMaxPayloadBytes, 'a');
        QTest::newRow("garbage") << QByteArray("GET / HTTP/1.1\r\nHost: x\r\n\r\n") << false;
        QTest::newRow("garbage shorter than a header") << QByteArray("TLX") << false;
        QTest::newRow("length over the cap")
            << header(quint32(SingleInstance::kMaxPayloadBytes) + 1) << false;
        QTest::newRow("largest length") << header(0xFFFFFFFFu) + QByteArray(64, 'a') << false;
        QTest::newRow("bytes after the frame")
            << SingleInstance::frame("tlapp://x/live") + "tlapp://y" << false;
        QTest::newRow("payload not UTF-8") << SingleInstance::frame("tlapp://x/\xff\xfe") << false;
        QTest::newRow("payload shorter than its length, then silence")
            << header(20) + "tlapp://" << false;
        QTest::newRow("payload at the cap") << SingleInstance::frame(full) << true;
        QTest::newRow("empty payload") << SingleInstance::frame(QByteArray()) << true;
    }
    void badFrameIsRefused()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(bool, accepted);
        const SingleInstance::Options o = options();
        SingleInstance first(o);
        Decision decision;
        decision.start(first, QString());
        QTRY_VERIFY_WITH_TIMEOUT(decision.outcome.has_value(), 10000);
        QSignalSpy received(&first, &SingleInstance::messageReceived);
        QSignalSpy refused(&first, &SingleInstance::messageRefused);

        QLocalSocket client;
        client.setSocketOptions(clientOptions(o));
        QByteArray answer;
        connect(&client, &QLocalSocket::readyRead, this, [&] { answer += client.readAll(); });
        client.connectToServer(o.serverName);
        QTRY_COMPARE(client.state(), QLocalSocket::ConnectedState);
        client.write(bytes);
        // An incomplete frame is dropped after the server's receive time-out.
        QTRY_COMPARE_WITH_TIMEOUT(client.state(), QLocalSocket::UnconnectedState, 15000);
        answer += client.readAll();
        QCOMPARE(answer, accepted ? QByteArray("TLOK") : QByteArray("TLNO"));
        QCOMPARE(received.size(), accepted ? 1 : 0);
        QCOMPARE(refused.size(), accepted ? 0 : 1);

        // The server goes on taking good messages.
        SingleInstance later(o);
        Decision laterDecision;
        laterDecision.start(later, QStringLiteral("tlapp://x/live"));
        QTRY_VERIFY_WITH_TIMEOUT(laterDecision.outcome.has_value(), 10000);
        QCOMPARE(*laterDecision.outcome, SingleInstance::Outcome::HandedOver);
        QCOMPARE(received.last().at(0).toString(), QStringLiteral("tlapp://x/live"));
    }

    void laterStartLearnsOfARefusal()
    {
        const SingleInstance::Options o = options();
        SingleInstance first(o);
        Decision decision;
        decision.start(first, QString());
        QTRY_VERIFY_WITH_TIMEOUT(decision.outcome.has_value(), 10000);

        // Not UTF-8 once encoded is impossible from a QString, so an oversized link stands in.
        SingleInstance later(o);
        Decision laterDecision;
        laterDecision.start(later, QString(SingleInstance::kMaxPayloadBytes + 1, QLatin1Char('a')));
        QTRY_VERIFY_WITH_TIMEOUT(laterDecision.outcome.has_value(), 10000);
        QCOMPARE(*laterDecision.outcome, SingleInstance::Outcome::NotDelivered);
    }

    void defaultNameIsPerUserAndConfiguration()
    {
        const SingleInstance::Options o = SingleInstance::defaultOptions();
        QVERIFY(o.serverName.startsWith(QStringLiteral("tavlion-%1-").arg(::getuid())));
        QVERIFY(o.lockFile.endsWith(o.serverName + QStringLiteral(".lock")));
    }

    // The start's quick look, before the rest of the program is loaded, must see the name the
    // first start listens at, and nothing once it is gone.
    void aListeningFirstStartAnswersTheQuickLook()
    {
        const SingleInstance::Options o = options();
        QCOMPARE(InstanceAddress::answers(o.serverName), std::optional<bool>(false));
        {
            SingleInstance first(o);
            Decision decision;
            decision.start(first, QString());
            QTRY_VERIFY_WITH_TIMEOUT(decision.outcome.has_value(), 10000);
            QCOMPARE(*decision.outcome, SingleInstance::Outcome::Primary);
            QSignalSpy refused(&first, &SingleInstance::messageRefused);
            QSignalSpy received(&first, &SingleInstance::messageReceived);
            QCOMPARE(InstanceAddress::answers(o.serverName), std::optional<bool>(true));
            // Another configuration's name is not this one.
            QCOMPARE(InstanceAddress::answers(o.serverName + QStringLiteral("x")), std::optional<bool>(false));
            // A look that sends nothing is neither a message nor a refusal (the running client
            // would report one at every later start); past the time a message has to arrive.
            QTest::qWait(3500);
            QCOMPARE(refused.size(), 0);
            QCOMPARE(received.size(), 0);
        }
        QCOMPARE(InstanceAddress::answers(o.serverName), std::optional<bool>(false));
    }
};

TAVLION_TEST_MAIN(TestSingleInstance)
#include "tst_single_instance.moc"
