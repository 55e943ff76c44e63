/*
 * Tests the preference store, a process-wide singleton that keeps typed values in a JSON file and
 * keeps secret keys such as token and uPwd sealed by a DataProtection. Each test starts with no
 * prefs file and no protection.key in one shared temporary directory. reopen re-initialises the
 * singleton from disk to show what persisted. The tests cover table defaults, the allowed value
 * kinds, lazy opening of secrets, key damage and replacement, and the date text format.
 */
#include "test_main.h"

#include "platform/data_protection_linux.h"
#include "utils/share_preference_util.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QtTest>

#include <limits>
#include <stdexcept>

// The platform's protection, counting how often a stored secret is opened.
class CountingProtection : public DataProtection
{
public:
    // Takes ownership of the real protection and keeps a reference to the caller's counter, which
    // must outlive this object.
    CountingProtection(std::unique_ptr<DataProtection> real, int &opened)
        : m_real(std::move(real)), m_opened(opened)
    {
    }
    std::optional<QString> protect(const QString &plain) override { return m_real->protect(plain); }
    std::optional<QString> unprotect(const QString &protectedText) override
    {
        // The count goes up before forwarding, so an open that fails still counts; protect calls
        // are not counted.
        ++m_opened;
        return m_real->unprotect(protectedText);
    }

private:
    std::unique_ptr<DataProtection> m_real;
    int &m_opened;
};

class TestPreferences : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    // Every call reaches the same singleton, so state carries from one test to the next unless
    // init resets it.
    SharedPreferencesUtil &prefs() { return SharedPreferencesUtil::instance(); }
    QString file() const { return m_dir.filePath(QStringLiteral("prefs.json")); }
    // Gives the store a fresh file handle and protection and reloads from disk, as the next start
    // would.
    void reopen() { prefs().init(file(), DataProtection::createDefault(m_dir.path())); }

private Q_SLOTS:
    void init()
    {
        QFile::remove(file());
        // protection.key is the key file createDefault keeps in this directory; removing it makes
        // the next secret write create a new key.
        QFile::remove(m_dir.filePath(QStringLiteral("protection.key")));
        reopen();
    }

    void freshStoreGivesTableDefaults_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QVariant>("expected");
        // Text keys default to an empty string.
        for (const char *k : {"token", "uName", "uPwd", "baseUrl", "tlLoginCred", "player"})
            QTest::newRow(k) << QString::fromLatin1(k) << QVariant(QString());
        QTest::newRow("isShowCasts") << "isShowCasts" << QVariant(0);
        QTest::newRow("lugi") << "lugi" << QVariant(false);
        QTest::newRow("kyiMal") << "kyiMal" << QVariant(true);
        QTest::newRow("kboard") << "kboard" << QVariant(true);
    }
    void freshStoreGivesTableDefaults()
    {
        QFETCH(QString, key);
        QFETCH(QVariant, expected);
        // A key with no stored value is reported as invalid, while the typed getters fill in the
        // table default.
        QVERIFY(!prefs().getValue(key).isValid());
        // Picks the getter from the expected value's type: Bool, Int, or string for everything
        // else.
        switch (expected.typeId()) {
        case QMetaType::Bool: QCOMPARE(prefs().getBool(key), expected.toBool()); break;
        case QMetaType::Int: QCOMPARE(prefs().getInt(key), expected.toInt()); break;
        default: QCOMPARE(prefs().getString(key), expected.toString()); break;
        }
    }

    void dateDefaultsAreNow_data()
    {
        QTest::addColumn<QString>("key");
        QTest::newRow("savedDate") << "savedDate";
        QTest::newRow("serverCheckDate") << "serverCheckDate";
    }
    void dateDefaultsAreNow()
    {
        QFETCH(QString, key);
        const QDateTime parsed = SharedPreferencesUtil::parseDateText(prefs().getString(key));
        QVERIFY(parsed.isValid());
        // A date key that was never written reads as the current time, so the parsed text must be
        // within five seconds of now.
        QVERIFY(qAbs(parsed.msecsTo(QDateTime::currentDateTime())) < 5000);
    }

    void unsupportedKindsThrowAndStoreNothing_data()
    {
        QTest::addColumn<QVariant>("value");
        QTest::newRow("real") << QVariant(1.5);
        QTest::newRow("list") << QVariant(QStringList{QStringLiteral("a")});
        QTest::newRow("none") << QVariant();
    }
    void unsupportedKindsThrowAndStoreNothing()
    {
        QFETCH(QVariant, value);
        // A known value is stored first so the test can show that the throwing write left it
        // intact.
        prefs().setValue(QStringLiteral("isShowCasts"), 3);
        try {
            prefs().setValue(QStringLiteral("isShowCasts"), value);
            QFAIL("no exception");
        } catch (const std::invalid_argument &e) {
            QCOMPARE(QString::fromLatin1(e.what()), QStringLiteral("Unsupported value type"));
        }
        QCOMPARE(prefs().getInt(QStringLiteral("isShowCasts")), 3);
        reopen();
        // After reopen the value still reads 3, so the refused write did not reach the file
        // either.
        QCOMPARE(prefs().getInt(QStringLiteral("isShowCasts")), 3);
    }

    void valuesSurviveReopenWithTheirKinds()
    {
        prefs().setValue(QStringLiteral("lugi"), true);
        prefs().setValue(QStringLiteral("isShowCasts"), 1);
        prefs().setValue(QStringLiteral("uName"), QStringLiteral("member@example.com"));
        prefs().setValue(QStringLiteral("token"), QStringLiteral("tok-123"));
        reopen();
        // The kind survives the JSON round trip: a bool comes back as a bool, not a number.
        QCOMPARE(prefs().getValue(QStringLiteral("lugi")).typeId(), int(QMetaType::Bool));
        QCOMPARE(prefs().getBool(QStringLiteral("lugi")), true);
        QCOMPARE(prefs().getInt(QStringLiteral("isShowCasts")), 1);
        QCOMPARE(prefs().getString(QStringLiteral("uName")), QStringLiteral("member@example.com"));
        QCOMPARE(prefs().getString(QStringLiteral("token")), QStringLiteral("tok-123"));
    }

    void removeValueDeletesOnlyTheToken()
    {
        const QString saved = SharedPreferencesUtil::dateText(QDateTime::currentDateTime());
        prefs().setValue(QStringLiteral("token"), QStringLiteral("tok"));
        prefs().setValue(QStringLiteral("uName"), QStringLiteral("a@b.c"));
        prefs().setValue(QStringLiteral("uPwd"), QStringLiteral("secret pass "));
        prefs().setValue(QStringLiteral("savedDate"), saved);
        // removeValue takes no key: it deletes only the token and leaves the name, the password
        // with its trailing blank, and the saved date in place.
        prefs().removeValue();
        QVERIFY(!prefs().getValue(QStringLiteral("token")).isValid());
        reopen();
        QVERIFY(!prefs().getValue(QStringLiteral("token")).isValid());
        QCOMPARE(prefs().getString(QStringLiteral("uName")), QStringLiteral("a@b.c"));
        QCOMPARE(prefs().getString(QStringLiteral("uPwd")), QStringLiteral("secret pass "));
        QCOMPARE(prefs().getString(QStringLiteral("savedDate")), saved);
    }

    void secretsAreNeverOnDiskInTheClear()
    {
        prefs().setValue(QStringLiteral("uPwd"), QStringLiteral("Pa55-word-plain"));
        prefs().setValue(QStringLiteral("token"), QStringLiteral("eyJ-token-plain"));
        QFile f(file());
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QByteArray onDisk = f.readAll();
        // The key name is written in the clear; only its value is sealed.
        QVERIFY(onDisk.contains("\"uPwd\""));
        QVERIFY(!onDisk.contains("Pa55-word-plain"));
        QVERIFY(!onDisk.contains("eyJ-token-plain"));
    }

    // Loading opens no secret (the start does not wait for the cryptography library); each is
    // opened once, when first read, and one not read yet stays on disk as it was.
    void storedSecretsAreOpenedAtTheirFirstRead()
    {
        prefs().setValue(QStringLiteral("token"), QStringLiteral("eyJ-token-plain"));
        prefs().setValue(QStringLiteral("uPwd"), QStringLiteral("Pa55-word-plain"));
        // Reads a key's raw stored string straight from the JSON file, or an empty string if the
        // file cannot be opened.
        const auto storedForm = [this](const char *key) {
            QFile f(file());
            return f.open(QIODevice::ReadOnly) ? QJsonDocument::fromJson(f.readAll())[QLatin1String(key)].toString()
                                               : QString();
        };
        const QString storedPassword = storedForm("uPwd");
        QVERIFY(!storedPassword.isEmpty());

        int opened = 0;
        // Re-initialises over the same file with the counting wrapper, so every unprotect call
        // adds one to opened.
        prefs().init(file(), std::make_unique<CountingProtection>(DataProtection::createDefault(m_dir.path()), opened));
        QCOMPARE(opened, 0);
        prefs().setValue(QStringLiteral("uName"), QStringLiteral("a@b.c"));
        QCOMPARE(opened, 0);
        // The unrelated write rewrote the file, yet the unread password keeps its exact sealed
        // text instead of being opened and sealed again.
        QCOMPARE(storedForm("uPwd"), storedPassword);

        // What the crash reporter asks for, from any thread: only what was read already.
        QCOMPARE(prefs().openedSecret(QStringLiteral("token")), QString());
        QCOMPARE(opened, 0);
        QCOMPARE(prefs().getString(QStringLiteral("token")), QStringLiteral("eyJ-token-plain"));
        QCOMPARE(prefs().getValue(QStringLiteral("token")).toString(), QStringLiteral("eyJ-token-plain"));
        // Two reads of token opened it only once; the second read used the value opened by the
        // first.
        QCOMPARE(opened, 1);
        QCOMPARE(prefs().openedSecret(QStringLiteral("token")), QStringLiteral("eyJ-token-plain"));
        // openedSecret returns nothing for uName although it holds a value.
        QCOMPARE(prefs().openedSecret(QStringLiteral("uName")), QString());
        QCOMPARE(prefs().getValue(QStringLiteral("uPwd")).toString(), QStringLiteral("Pa55-word-plain"));
        QCOMPARE(opened, 2);
        // Opening the password on read left its stored form untouched on disk.
        QCOMPARE(storedForm("uPwd"), storedPassword);

        // Removed or replaced before it was read: never opened.
        prefs().init(file(), std::make_unique<CountingProtection>(DataProtection::createDefault(m_dir.path()), opened));
        prefs().removeValue();
        prefs().setValue(QStringLiteral("uPwd"), QStringLiteral("new-pass"));
        QCOMPARE(prefs().getString(QStringLiteral("token")), QString());
        QCOMPARE(prefs().getString(QStringLiteral("uPwd")), QStringLiteral("new-pass"));
        // Still 2: removeValue and the new password replaced the sealed values without opening
        // them.
        QCOMPARE(opened, 2);
    }

    void secretsReadEmptyAfterTheKeyFileChanged()
    {
        prefs().setValue(QStringLiteral("uPwd"), QStringLiteral("secret"));
        prefs().setValue(QStringLiteral("uName"), QStringLiteral("a@b.c"));
        QFile key(m_dir.filePath(QStringLiteral("protection.key")));
        QVERIFY(key.open(QIODevice::ReadWrite));
        QByteArray bytes = key.readAll();
        // Changes one byte of the key made by the writes above, so the file keeps its size but no
        // longer matches the sealed password.
        bytes[0] = char(bytes[0] ^ 0x5a);
        key.seek(0);
        key.write(bytes);
        key.close();
        reopen();
        // The password that no longer opens reads as empty, and the unsealed uName is unaffected.
        QCOMPARE(prefs().getString(QStringLiteral("uPwd")), QString());
        QCOMPARE(prefs().getString(QStringLiteral("uName")), QStringLiteral("a@b.c"));
    }

    // Numbers written by hand or by another program: only whole numbers of the 64-bit range
    // are integers; anything else reads as absent and is never written back changed.
    void numbersOutsideTheIntegerRangeAreRefused_data()
    {
        QTest::addColumn<QByteArray>("stored");
        QTest::addColumn<bool>("accepted");
        QTest::addColumn<qint64>("value");
        QTest::newRow("1e19") << QByteArray("1e19") << false << qint64(0);
        QTest::newRow("-1e19") << QByteArray("-1e19") << false << qint64(0);
        // 2^63 is one past the largest qint64, so it is refused even though it is whole.
        QTest::newRow("2^63") << QByteArray("9223372036854775808") << false << qint64(0);
        QTest::newRow("fraction") << QByteArray("2.5") << false << qint64(0);
        QTest::newRow("largest") << QByteArray("9223372036854775807") << true
                                 << std::numeric_limits<qint64>::max();
        QTest::newRow("smallest") << QByteArray("-9223372036854775808") << true
                                  << std::numeric_limits<qint64>::min();
        // A real with no fraction is accepted and reads as the integer 3.
        QTest::newRow("whole as real") << QByteArray("3.0") << true << qint64(3);
    }
    void numbersOutsideTheIntegerRangeAreRefused()
    {
        QFETCH(QByteArray, stored);
        QFETCH(bool, accepted);
        QFETCH(qint64, value);
        {
            QFile f(file());
            QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
            // Writes the file by hand, so the store must parse the number literal itself.
            f.write("{\"isShowCasts\": " + stored + ", \"uName\": \"a@b.c\"}");
        }
        reopen();
        const QVariant v = prefs().getValue(QStringLiteral("isShowCasts"));
        QCOMPARE(v.isValid(), accepted);
        if (accepted)
            QCOMPARE(v.toLongLong(), value);
        else
            QCOMPARE(prefs().getInt(QStringLiteral("isShowCasts")), 0);
        QCOMPARE(prefs().getString(QStringLiteral("uName")), QStringLiteral("a@b.c"));
        // Any write rewrites the file; a refused number must not come back as another one.
        prefs().setValue(QStringLiteral("lugi"), false);
        QFile f(file());
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QByteArray onDisk = f.readAll();
        // The smallest qint64 may appear on disk only in the row that stored it, so no refused
        // number is turned into it when the file is rewritten.
        QVERIFY2(!onDisk.contains("-9223372036854775808") || value == std::numeric_limits<qint64>::min(),
                 onDisk.constData());
        // A refused number is dropped from the rewritten file rather than kept.
        QCOMPARE(onDisk.contains("isShowCasts"), accepted);
    }

    // A key of the wrong size can never open anything: it is set aside, the secrets read as
    // absent (the member signs in again), and the next secret is protected with a new key.
    void keyOfTheWrongSizeIsSetAsideAndReplaced_data()
    {
        QTest::addColumn<QByteArray>("damagedKey");
        QTest::newRow("short") << QByteArray(16, 'k');
        QTest::newRow("long") << QByteArray(48, 'k');
        QTest::newRow("empty") << QByteArray();
    }
    void keyOfTheWrongSizeIsSetAsideAndReplaced()
    {
        QFETCH(QByteArray, damagedKey);
        prefs().setValue(QStringLiteral("token"), QStringLiteral("tok-old"));
        prefs().setValue(QStringLiteral("uName"), QStringLiteral("a@b.c"));
        const QString keyFile = m_dir.filePath(QStringLiteral("protection.key"));
        {
            QFile key(keyFile);
            QVERIFY(key.open(QIODevice::WriteOnly | QIODevice::Truncate));
            key.write(damagedKey);
        }
        reopen();
        QCOMPARE(prefs().getString(QStringLiteral("token")), QString());
        QCOMPARE(prefs().getString(QStringLiteral("uName")), QStringLiteral("a@b.c"));
        const QStringList aside = QDir(m_dir.path()).entryList({QStringLiteral("protection.key.damaged-*")});
        // The damaged key was moved aside exactly once; the loop at the end deletes the copy so
        // the next row, which shares this directory, again finds exactly one.
        QCOMPARE(aside.size(), 1);

        prefs().setValue(QStringLiteral("token"), QStringLiteral("tok-new"));
        // The next secret write created a new 32-byte key under the original file name.
        QCOMPARE(QFileInfo(keyFile).size(), 32);
        reopen();
        QCOMPARE(prefs().getString(QStringLiteral("token")), QStringLiteral("tok-new"));
        for (const QString &name : aside)
            QFile::remove(m_dir.filePath(name));
    }

    void dateTextIsWrittenWithMilliseconds()
    {
        const QDateTime dt(QDate(2024, 11, 5), QTime(10, 20, 3, 7), Qt::LocalTime);
        // The format is year-month-day, a space, then 24-hour time with three-digit milliseconds,
        // so 7 ms becomes .007.
        QCOMPARE(SharedPreferencesUtil::dateText(dt), QStringLiteral("2024-11-05 10:20:03.007"));
    }

    void dateTextParses_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QDateTime>("expected");
        const QDate d(2024, 11, 5);
        QTest::newRow("3 digits") << "2024-11-05 10:20:03.007" << QDateTime(d, QTime(10, 20, 3, 7), Qt::LocalTime);
        // Digits past the third are dropped: .007250 reads as 7 ms.
        QTest::newRow("6 digits") << "2024-11-05 10:20:03.007250" << QDateTime(d, QTime(10, 20, 3, 7), Qt::LocalTime);
        QTest::newRow("no fraction") << "2024-11-05 10:20:03" << QDateTime(d, QTime(10, 20, 3), Qt::LocalTime);
        QTest::newRow("T separator") << "2024-11-05T10:20:03.100" << QDateTime(d, QTime(10, 20, 3, 100), Qt::LocalTime);
        // Text that cannot be parsed gives a default, invalid QDateTime.
        QTest::newRow("garbage") << "yesterday" << QDateTime();
        QTest::newRow("bad month") << "2024-13-05 10:20:03.000" << QDateTime();
    }
    void dateTextParses()
    {
        QFETCH(QString, text);
        QFETCH(QDateTime, expected);
        QCOMPARE(SharedPreferencesUtil::parseDateText(text), expected);
    }

    void dateTextRoundTrips()
    {
        const QDateTime now = QDateTime::currentDateTime();
        // currentDateTime has millisecond precision and the three-digit fraction keeps all of it,
        // so the round trip is exact.
        QCOMPARE(SharedPreferencesUtil::parseDateText(SharedPreferencesUtil::dateText(now)), now);
    }
};

TAVLION_TEST_MAIN(TestPreferences)
#include "tst_preferences.moc"
