/*
 * Exercises the start lock that decides which start of the program may go on. Each tryLock row
 * prepares one holder of the lock path under a temporary directory: none, a file left on disk with
 * no holder, another StartLock, or an older-style QLockFile. The row then checks the result,
 * isLocked, errorString and, when the lock is taken, the process id in the file. The second test
 * hands one lock path from start to start through unlock and destruction.
 */
#include "test_main.h"

#include "platform/start_lock.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QSysInfo>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

class TestStartLock : public QObject
{
    Q_OBJECT

    enum Holder { Nobody, DeadStartsFile, AnotherStart, OlderClient };

private Q_SLOTS:
    // Each row gives who holds the path before the test's own start tries, whether the parent
    // folder exists, and the expected StartLock::Result stored as an int.
    void tryLock_data()
    {
        QTest::addColumn<int>("holder");
        QTest::addColumn<bool>("folderExists");
        QTest::addColumn<int>("expected");
        QTest::newRow("free") << int(Nobody) << true << int(StartLock::Result::Taken);
        // A start that crashed while deciding left its file; nobody holds it any more.
        QTest::newRow("left by a dead start") << int(DeadStartsFile) << true << int(StartLock::Result::Taken);
        QTest::newRow("held by another start") << int(AnotherStart) << true << int(StartLock::Result::Busy);
        // Clients before this lock used a lock file of Qt's, which holds the same kind of lock.
        QTest::newRow("held by an older client") << int(OlderClient) << true << int(StartLock::Result::Busy);
        // The missing folder makes the lock file impossible to create, so the start reports Failed
        // rather than Busy.
        QTest::newRow("folder missing") << int(Nobody) << false << int(StartLock::Result::Failed);
    }

    void tryLock()
    {
        QFETCH(int, holder);
        QFETCH(bool, folderExists);
        QFETCH(int, expected);
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        // The "gone" folder is never created, so only the folderExists rows can write the lock
        // file.
        const QString path = folderExists ? dir.filePath(QStringLiteral("start.lock"))
                                          : dir.filePath(QStringLiteral("gone/start.lock"));
        // Both holders live until the end of the test, so their lock is still held when the test's
        // own start tries.
        std::unique_ptr<StartLock> other;
        std::unique_ptr<QLockFile> older;
        switch (holder) {
        case DeadStartsFile: {
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            // A plain write leaves content but holds no lock, as a start that crashed would leave
            // it.
            file.write("999999\ntavlion\n" + QSysInfo::machineHostName().toUtf8() + "\n");
            break;
        }
        case AnotherStart:
            other = std::make_unique<StartLock>(path);
            QCOMPARE(other->tryLock(), StartLock::Result::Taken);
            break;
        case OlderClient:
            older = std::make_unique<QLockFile>(path);
            // A timeout of 0 makes the older client try once and return at once instead of
            // waiting.
            QVERIFY(older->tryLock(0));
            break;
        default:
            break;
        }

        StartLock lock(path);
        QCOMPARE(int(lock.tryLock()), expected);
        // Only a taken lock counts as locked; a Busy start holds nothing.
        QCOMPARE(lock.isLocked(), expected == int(StartLock::Result::Taken));
        // The error text is filled only on Failed, so a busy lock is not treated as an error.
        QCOMPARE(lock.errorString().isEmpty(), expected != int(StartLock::Result::Failed));
        if (expected == int(StartLock::Result::Taken)) {
            // The file names its holder the way older clients read it.
            QFile file(path);
            QVERIFY(file.open(QIODevice::ReadOnly));
            // The first line, trimmed of its newline, must be this process's id.
            QCOMPARE(file.readLine().trimmed(), QByteArray::number(QCoreApplication::applicationPid()));
        }
    }

    void releasedLockGoesToTheNextStart()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("start.lock"));
        auto first = std::make_unique<StartLock>(path);
        QCOMPARE(first->tryLock(), StartLock::Result::Taken);
        StartLock second(path);
        QCOMPARE(second.tryLock(), StartLock::Result::Busy);
        // Unlocking removes the file itself, so the next start finds the path free.
        first->unlock();
        QVERIFY(!first->isLocked());
        QVERIFY(!QFileInfo::exists(path));
        QCOMPARE(second.tryLock(), StartLock::Result::Taken);
        // Going away releases it as well.
        StartLock third(path);
        QCOMPARE(third.tryLock(), StartLock::Result::Busy);
        second.unlock();
        QCOMPARE(third.tryLock(), StartLock::Result::Taken);
        // The first start let go earlier, so destroying it must not take the file from the third,
        // which still holds it.
        first.reset();
        QVERIFY(third.isLocked());
    }
};

TAVLION_TEST_MAIN(TestStartLock)
#include "tst_start_lock.moc"
