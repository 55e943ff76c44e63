#include "test_main.h"

#include "platform/data_protection_linux.h"
#include "utils/share_preference_util.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

#include <sys/stat.h>

// The application's own preference set-up (no folder handed in), run against temporary XDG
// folders: where the protection key goes, how an older layout moves, and what a key that
// cannot be used does to the stored secrets.
class TestPreferenceSetup : public QObject
{
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> m_home;

    QString configDir() const { return m_home->filePath(QStringLiteral("config")); }
    QString dataDir() const { return m_home->filePath(QStringLiteral("data")); }
    static SharedPreferencesUtil &prefs() { return SharedPreferencesUtil::instance(); }
    // What the application runs at start: the user's folders, nothing handed in.
    static void startUp() { prefs().init(QString(), QString()); }

    // Every file below `dir` with this name.
    static QStringList filesNamed(const QString &dir, const QString &name)
    {
        QStringList found;
        QDirIterator it(dir, {name}, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
        while (it.hasNext())
            found << it.next();
        return found;
    }

    static mode_t modeOf(const QString &path)
    {
        struct stat st{};
        return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? st.st_mode & 0777 : 0;
    }

private Q_SLOTS:
    void init()
    {
        m_home = std::make_unique<QTemporaryDir>();
        QStandardPaths::setTestModeEnabled(false);
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(configDir()));
        qputenv("XDG_DATA_HOME", QFile::encodeName(dataDir()));
    }
    void cleanup()
    {
        qunsetenv("XDG_CONFIG_HOME");
        qunsetenv("XDG_DATA_HOME");
        QStandardPaths::setTestModeEnabled(true);
        m_home.reset();
    }

    void keyLivesInTheDataFolderOnly()
    {
        startUp();
        QVERIFY(prefs().filePath().startsWith(configDir()));
        prefs().setValue(QStringLiteral("token"), QStringLiteral("tok-setup"));
        prefs().setValue(QStringLiteral("uPwd"), QStringLiteral("pw-setup"));

        const QStringList keys = filesNamed(m_home->path(), QStringLiteral("protection.key*"));
        QCOMPARE(keys.size(), 1);
        const QString key = keys.first();
        QVERIFY2(key.startsWith(dataDir() + QLatin1Char('/')), qPrintable(key));
        QVERIFY(filesNamed(configDir(), QStringLiteral("protection.key*")).isEmpty());
        QVERIFY(QFileInfo(key).absolutePath() != QFileInfo(prefs().filePath()).absolutePath());
        QCOMPARE(modeOf(key), mode_t(0600));
        QCOMPARE(modeOf(QFileInfo(key).absolutePath()), mode_t(0700));

        startUp();
        QCOMPARE(prefs().getString(QStringLiteral("token")), QStringLiteral("tok-setup"));
        QCOMPARE(prefs().getString(QStringLiteral("uPwd")), QStringLiteral("pw-setup"));
    }

    // An older version kept the key beside the preferences: the first start moves it, and the
    // token and password it protects stay readable.
    void keyBesideThePreferencesMovesOnce_data()
    {
        QTest::addColumn<bool>("keyAlreadyInDataFolder");
        QTest::newRow("only the old key") << false;
        QTest::newRow("a stale copy beside a key in place") << true;
    }
    void keyBesideThePreferencesMovesOnce()
    {
        QFETCH(bool, keyAlreadyInDataFolder);
        const QString prefsFile = SharedPreferencesUtil::defaultFilePath();
        const QString oldKey = QDir(QFileInfo(prefsFile).absolutePath()).filePath(QStringLiteral("protection.key"));
        const QString newKey = DataProtection::defaultKeyFile();
        QVERIFY(newKey.startsWith(dataDir()));

        // The older layout, as it was written.
        const QString keyForValues = keyAlreadyInDataFolder ? newKey : oldKey;
        prefs().init(prefsFile, std::make_unique<LinuxDataProtection>(keyForValues));
        prefs().setValue(QStringLiteral("token"), QStringLiteral("tok-migrated"));
        prefs().setValue(QStringLiteral("uPwd"), QStringLiteral("pw-migrated"));
        prefs().setValue(QStringLiteral("uName"), QStringLiteral("member@tavlion.example"));
        if (keyAlreadyInDataFolder)
            QVERIFY(QFile::copy(newKey, oldKey));
        QVERIFY(QFileInfo::exists(oldKey));

        startUp();
        QVERIFY(!QFileInfo::exists(oldKey));
        QVERIFY(QFileInfo::exists(newKey));
        QCOMPARE(modeOf(newKey), mode_t(0600));
        QCOMPARE(prefs().getString(QStringLiteral("token")), QStringLiteral("tok-migrated"));
        QCOMPARE(prefs().getString(QStringLiteral("uPwd")), QStringLiteral("pw-migrated"));

        // Once moved, later starts read it from its new place.
        startUp();
        QCOMPARE(prefs().getString(QStringLiteral("token")), QStringLiteral("tok-migrated"));
        QVERIFY(filesNamed(configDir(), QStringLiteral("protection.key*")).isEmpty());
    }

    // A key that cannot be read, or that does not open the values: the member is signed out
    // (no token, no password), the other settings are whole, and nothing crashes.
    void unusableKeyLeavesTheMemberSignedOut_data()
    {
        QTest::addColumn<QString>("damage");
        QTest::newRow("key path is a folder") << "folder";
        QTest::newRow("key folder is a file") << "file";
        QTest::newRow("another key of the right size") << "other";
        QTest::newRow("key removed") << "removed";
    }
    void unusableKeyLeavesTheMemberSignedOut()
    {
        QFETCH(QString, damage);
        startUp();
        prefs().setValue(QStringLiteral("token"), QStringLiteral("tok-unusable"));
        prefs().setValue(QStringLiteral("uPwd"), QStringLiteral("pw-unusable"));
        prefs().setValue(QStringLiteral("uName"), QStringLiteral("member@tavlion.example"));
        prefs().setValue(QStringLiteral("isShowCasts"), 1);
        const QString key = DataProtection::defaultKeyFile();
        const QString keyDir = QFileInfo(key).absolutePath();
        QVERIFY(QFile::remove(key));
        if (damage == QLatin1String("folder")) {
            QVERIFY(QDir().mkpath(key));
        } else if (damage == QLatin1String("file")) {
            QVERIFY(QDir(keyDir).removeRecursively());
            QFile blocker(keyDir);
            QVERIFY(blocker.open(QIODevice::WriteOnly));
        } else if (damage == QLatin1String("other")) {
            QFile other(key);
            QVERIFY(other.open(QIODevice::WriteOnly));
            other.write(QByteArray(32, 'o'));
        }

        startUp();
        QCOMPARE(prefs().getString(QStringLiteral("token")), QString());
        QCOMPARE(prefs().getString(QStringLiteral("uPwd")), QString());
        QCOMPARE(prefs().getString(QStringLiteral("uName")), QStringLiteral("member@tavlion.example"));
        QCOMPARE(prefs().getInt(QStringLiteral("isShowCasts")), 1);
        // Signing in again stores nothing in the clear, whatever became of the key.
        prefs().setValue(QStringLiteral("token"), QStringLiteral("tok-again"));
        QFile f(prefs().filePath());
        QVERIFY(f.open(QIODevice::ReadOnly));
        QVERIFY(!f.readAll().contains("tok-again"));
    }
};

TAVLION_TEST_MAIN(TestPreferenceSetup)
#include "tst_preference_setup.moc"
