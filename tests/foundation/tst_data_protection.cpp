/*
 * Exercises the Linux data protection. protect turns a string into a sealed text, and unprotect
 * reverses it using the key held in the given file. unprotect returns no value for tampered text,
 * a changed or missing key, or a different binding. Each test uses its own temporary directory, so
 * the first protect creates the key file fresh.
 */
#include "test_main.h"

#include "platform/data_protection_linux.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <sys/stat.h>

class TestDataProtection : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void roundTrip_data()
    {
        QTest::addColumn<QString>("plain");
        QTest::newRow("ascii") << "hunter2";
        QTest::newRow("empty") << "";
        QTest::newRow("burmese") << QStringLiteral("မင်္ဂလာပါ password");
        QTest::newRow("blanks kept") << "  spaced  ";
    }
    void roundTrip()
    {
        QFETCH(QString, plain);
        QTemporaryDir dir;
        LinuxDataProtection p(dir.filePath(QStringLiteral("k")));
        const auto sealed = p.protect(plain);
        QVERIFY(sealed);
        // Every string contains the empty string, so the leak check runs only for non-empty text.
        if (!plain.isEmpty())
            QVERIFY(!sealed->contains(plain));
        QCOMPARE(p.unprotect(*sealed), std::optional<QString>(plain));
        // A second object over the same key file reads it too (the next start).
        LinuxDataProtection again(dir.filePath(QStringLiteral("k")));
        QCOMPARE(again.unprotect(*sealed), std::optional<QString>(plain));
    }

    void twoProtectionsOfOneTextDiffer()
    {
        QTemporaryDir dir;
        LinuxDataProtection p(dir.filePath(QStringLiteral("k")));
        // Protecting the same text twice must give different sealed texts, so equal sealed texts
        // reveal nothing about equal secrets.
        QVERIFY(*p.protect(QStringLiteral("x")) != *p.protect(QStringLiteral("x")));
    }

    void keyFileIsOwnerOnly()
    {
        QTemporaryDir dir;
        // The sub directory does not exist yet, so the first protect must create it as well as the
        // key file.
        LinuxDataProtection p(dir.filePath(QStringLiteral("sub/k")));
        QVERIFY(p.protect(QStringLiteral("x")));
        struct stat st{};
        QCOMPARE(::stat(QFile::encodeName(dir.filePath(QStringLiteral("sub/k"))).constData(), &st), 0);
        QCOMPARE(st.st_mode & 0777, 0600u);
    }

    void anotherUserOrMachineCannotRead()
    {
        QTemporaryDir dir;
        LinuxDataProtection here(dir.filePath(QStringLiteral("k")));
        const auto sealed = here.protect(QStringLiteral("secret"));
        // The second argument replaces the binding the key is used with; a value sealed under the
        // default binding must not open under this one, even with the same key file.
        LinuxDataProtection elsewhere(dir.filePath(QStringLiteral("k")), QByteArray("tavlion-protect|uid=4242|machine=other"));
        QVERIFY(!elsewhere.unprotect(*sealed));
    }

    void damagedValuesDoNotOpen_data()
    {
        QTest::addColumn<int>("kind");
        QTest::newRow("flipped byte") << 0;
        QTest::newRow("truncated") << 1;
        QTest::newRow("not base64") << 2;
        QTest::newRow("no prefix") << 3;
        QTest::newRow("key file replaced") << 4;
        QTest::newRow("key file missing") << 5;
    }
    void damagedValuesDoNotOpen()
    {
        QFETCH(int, kind);
        QTemporaryDir dir;
        const QString keyFile = dir.filePath(QStringLiteral("k"));
        QString sealed = *LinuxDataProtection(keyFile).protect(QStringLiteral("secret"));
        switch (kind) {
        case 0: {
            // Drops the three-character v1: prefix, flips the lowest bit of the last decoded byte
            // and re-encodes, so the text stays well formed while its content is altered.
            QByteArray raw = QByteArray::fromBase64(sealed.mid(3).toLatin1());
            raw[raw.size() - 1] = char(raw[raw.size() - 1] ^ 1);
            sealed = QStringLiteral("v1:") + QString::fromLatin1(raw.toBase64());
            break;
        }
        case 1: sealed.chop(8); break;
        case 2: sealed = QStringLiteral("v1:@@@@"); break;
        case 3: sealed = sealed.mid(3); break;
        case 4: {
            QFile f(keyFile);
            QVERIFY(f.open(QIODevice::WriteOnly));
            // Overwrites the key with 32 bytes of other content, so the file keeps its size but
            // can no longer open the value.
            f.write(QByteArray(32, 'x'));
            break;
        }
        case 5: QFile::remove(keyFile); break;
        }
        // A new object reads the tampered key file or text afresh, as the next start would.
        QVERIFY(!LinuxDataProtection(keyFile).unprotect(sealed));
    }
};

TAVLION_TEST_MAIN(TestDataProtection)
#include "tst_data_protection.moc"
