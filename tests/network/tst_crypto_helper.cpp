/*
 * Tests CryptoHelper's two services: building the request key from the stored server key, and AES
 * decryption of texts from the server. Each test stores a value in the temporary preferences,
 * builds a CryptoHelper from the AppConfig filled in initTestCase, and then checks the result. A
 * good result is opened with the server's private key or compared with the known plaintext. A bad
 * input must throw CryptoError. init resets the preferences before every test, so no stored key
 * carries from one row to the next.
 */
#include "test_main.h"

#include "network_test_support.h"
#include "test_keys.h"

#include "config/app_config.h"
#include "utils/encrypt_helper.h"

#include <QtTest>

// The request key and the decryption of the server's texts, with the run's generated keys:
// the client holds the application's private key and the server's public key; the test plays
// the server with the other halves.
class TestCryptoHelper : public QObject
{
    Q_OBJECT

    TempPreferences m_prefs;
    // Filled once in initTestCase; tests that need a broken configuration copy it and change one
    // field.
    AppConfig m_config;

    static const TestKeys::KeySet &keys() { return TestKeys::keys(); }

    // Writes under the preference name the helper reads; the value is normally what
    // TestKeys::encryptedServerKey produces for a chosen plain key.
    void storeServerKey(const QString &value)
    {
        SharedPreferencesUtil::instance().setValue(QStringLiteral("tlLoginCred"), value);
    }

    // What the server reads out of a request key.
    static QByteArray openAtServer(const QString &requestKey)
    {
        // Base64-decodes, then decrypts with the server's private key, so a match proves the
        // request key was encrypted for the server's public key.
        return TestKeys::rsaDecrypt(keys().server.privatePem, QByteArray::fromBase64(requestKey.toLatin1()));
    }

private Q_SLOTS:
    void initTestCase()
    {
        // The client side gets the application's private key and the server's public key; suffix
        // and AES key and IV match what TestKeys uses to encrypt.
        m_config.rsaPrivateKey = keys().app.privateBody;
        m_config.rsaPublicKey = keys().server.publicBody;
        m_config.keySuffix = keys().suffix;
        m_config.aesKey = keys().aesKey;
        m_config.aesIv = keys().aesIv;
    }
    void init() { m_prefs.reset(); }

    void requestKeyOpensToServerKeyAndSuffix_data()
    {
        QTest::addColumn<QByteArray>("serverKey");
        QTest::newRow("typical") << QByteArray("5f1c0a9e-server-key");
        QTest::newRow("non-Latin") << QByteArray("ကီး-κλειδί");
        // 111 bytes plus the 6-byte suffix fill one 1024-bit PKCS#1 v1.5 block exactly.
        QTest::newRow("longest that fits") << QByteArray(111, 'k');
    }
    void requestKeyOpensToServerKeyAndSuffix()
    {
        QFETCH(QByteArray, serverKey);
        // The stored value is the server key already encrypted for the application, as the helper
        // expects to find it.
        storeServerKey(TestKeys::encryptedServerKey(serverKey));
        const CryptoHelper helper(m_config);

        const QString first = helper.getEncryptedSKey();
        const QString second = helper.getEncryptedSKey();
        QVERIFY(first != second); // random padding: a key is never repeated
        for (const QString &key : {first, second}) {
            // 128 bytes is one 1024-bit RSA block; both calls are checked.
            QCOMPARE(QByteArray::fromBase64(key.toLatin1()).size(), 128);
            // AbortOnBase64DecodingErrors makes any character outside the Base64 alphabet fail the
            // decode, and the bool conversion reads that status.
            QVERIFY(QByteArray::fromBase64Encoding(key.toLatin1(), QByteArray::AbortOnBase64DecodingErrors));
            // The server sees the stored key's bytes followed by the suffix in UTF-8.
            QCOMPARE(openAtServer(key), serverKey + keys().suffix.toUtf8());
        }
    }

    void requestKeyReadsTheStoredKeyAnewEachTime()
    {
        // Storing a new value after construction and seeing it in the next key shows the helper
        // does not keep the key it read at construction.
        storeServerKey(TestKeys::encryptedServerKey("first"));
        const CryptoHelper helper(m_config);
        QCOMPARE(openAtServer(helper.getEncryptedSKey()), "first" + keys().suffix.toUtf8());
        storeServerKey(TestKeys::encryptedServerKey("second"));
        QCOMPARE(openAtServer(helper.getEncryptedSKey()), "second" + keys().suffix.toUtf8());
    }

    void requestKeyFailures_data()
    {
        QTest::addColumn<bool>("store");
        QTest::addColumn<QString>("stored");
        // A fresh pair unrelated to the run's keys, so text encrypted to it cannot be opened with
        // the application's private key.
        const TestKeys::RsaPair stranger = TestKeys::generateRsa(1024);

        // "nothing stored" leaves the preference absent, while "empty" stores an empty string;
        // both must fail.
        QTest::newRow("nothing stored") << false << QString();
        QTest::newRow("empty") << true << QString();
        QTest::newRow("not Base64") << true << QStringLiteral("@@not*base64@@");
        // 64 bytes decode to half of a 128-byte block.
        QTest::newRow("too short for a block") << true << QString::fromLatin1(QByteArray(64, 'x').toBase64());
        QTest::newRow("for another key")
            << true << QString::fromLatin1(TestKeys::rsaEncrypt(stranger.publicPem, "key").toBase64());
        QTest::newRow("not UTF-8") << true << TestKeys::encryptedServerKey(QByteArray("\xff\xfe\xfd", 3));
        // 112 bytes plus the 6-byte suffix make 118, one more than the 117 a 1024-bit PKCS#1 v1.5
        // block holds.
        QTest::newRow("112 bytes: no room for the suffix") << true << TestKeys::encryptedServerKey(QByteArray(112, 'k'));
    }
    void requestKeyFailures()
    {
        QFETCH(bool, store);
        QFETCH(QString, stored);
        if (store)
            storeServerKey(stored);
        const CryptoHelper helper(m_config);
        // Every row must throw CryptoError rather than return a key.
        QVERIFY_THROWS_EXCEPTION(CryptoError, helper.getEncryptedSKey());
    }

    void brokenApplicationKeyFails()
    {
        storeServerKey(TestKeys::encryptedServerKey("key"));
        AppConfig broken = m_config;
        // Text that does not parse as a key body.
        broken.rsaPrivateKey = QStringLiteral("MIIBroken");
        QVERIFY_THROWS_EXCEPTION(CryptoError, CryptoHelper(broken).getEncryptedSKey());
        broken = m_config;
        broken.rsaPublicKey = keys().server.privateBody; // a private key where a public one belongs
        QVERIFY_THROWS_EXCEPTION(CryptoError, CryptoHelper(broken).getEncryptedSKey());
    }

    void decryptAesRoundTrip_data()
    {
        QTest::addColumn<QString>("plain");
        QTest::newRow("stream address") << QStringLiteral("https://cdn.example.com/hls/1234/master.m3u8?token=a+b/c=");
        QTest::newRow("Burmese") << QStringLiteral("မင်္ဂလာပါ၊ ရုပ်ရှင်ကြည့်ကြရအောင်");
        QTest::newRow("one full block") << QStringLiteral("0123456789abcdef");
        // An empty plaintext must come back as an empty string, not as an error.
        QTest::newRow("empty plaintext") << QString();
    }
    void decryptAesRoundTrip()
    {
        QFETCH(QString, plain);
        const QString cipher = TestKeys::aesEncrypt(keys().aesKey, keys().aesIv, plain.toUtf8());
        QCOMPARE(CryptoHelper(m_config).decryptAES(cipher), plain);
    }

    void decryptAesFailures_data()
    {
        QTest::addColumn<QString>("input");
        // "twenty bytes of text" is 20 bytes, so it is padded to 32: two 16-byte blocks.
        const QByteArray twoBlocks = QByteArray::fromBase64(
            TestKeys::aesEncrypt(keys().aesKey, keys().aesIv, "twenty bytes of text").toLatin1());
        QByteArray badPadding = twoBlocks;
        badPadding[15] = char(badPadding[15] ^ 0x80); // flips the last plaintext byte: the pad length
        QByteArray wrongLength = twoBlocks;
        // 31 bytes is not a multiple of the 16-byte block.
        wrongLength.chop(1);

        QTest::newRow("empty") << QString();
        QTest::newRow("not Base64") << QStringLiteral("this is not base64!");
        QTest::newRow("not whole blocks") << QString::fromLatin1(wrongLength.toBase64());
        QTest::newRow("bad padding") << QString::fromLatin1(badPadding.toBase64());
        // Valid cipher and padding, but the decrypted bytes are not UTF-8, so the conversion step
        // must fail.
        QTest::newRow("not UTF-8")
            << TestKeys::aesEncrypt(keys().aesKey, keys().aesIv, QByteArray("\xc3\x28 broken", 9));
    }
    void decryptAesFailures()
    {
        QFETCH(QString, input);
        QVERIFY_THROWS_EXCEPTION(CryptoError, CryptoHelper(m_config).decryptAES(input));
    }

    void decryptAesNeedsTheBuildKey()
    {
        const QString cipher = TestKeys::aesEncrypt(keys().aesKey, keys().aesIv, "https://cdn.example.com/a.m3u8");
        AppConfig other = m_config;
        // Text encrypted under the build key must not decrypt under another key; a wrong key must
        // end in CryptoError, not in garbled text.
        other.aesKey = QString::fromLatin1(QByteArray(16, 'k').toBase64()); // a 128-bit key
        QVERIFY_THROWS_EXCEPTION(CryptoError, CryptoHelper(other).decryptAES(cipher));
    }
};

TAVLION_TEST_MAIN(TestCryptoHelper)
#include "tst_crypto_helper.moc"
