/*
 * Tests FileRegistry, which keeps each hive as a JSON file in a folder, with keys as objects of
 * value names to strings. They check case-insensitive key and name matching, that a LocalMachine
 * hive refuses writes, and that a damaged hive reads as empty and is replaced by
 * UrlScheme::registerScheme. They also check that registering twice leaves exactly three values,
 * and that printBuildNumber logs a build line only when CurrentBuild is present. Each test works
 * in its own temporary folder.
 */
#include "test_main.h"

#include "startup_fixture.h"

#include "app/start_up.h"
#include "platform/registry_linux.h"
#include "platform/url_scheme.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// kCommand sits below kClasses, while kVersionKey is only ever read from the LocalMachine hive.
const QString kClasses = QStringLiteral("Software\\Classes\\tlapp");
const QString kCommand = QStringLiteral("Software\\Classes\\tlapp\\shell\\open\\command");
const QString kVersionKey = QStringLiteral("Software\\Microsoft\\Windows NT\\CurrentVersion");

// Every value in a hive file as "key | name = value", so a test sees exactly what is on disk.
QStringList allValues(const QString &hiveFile)
{
    // A missing or unreadable hive yields an empty list, which a test can compare with no values
    // at all.
    QFile file(hiveFile);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QStringList out;
    const QJsonObject keys = QJsonDocument::fromJson(file.readAll()).object();
    // The default value has an empty name, so it appears as "key |  = value" with two spaces.
    // Sorting makes the result independent of the order of the JSON object.
    for (auto k = keys.begin(); k != keys.end(); ++k) {
        const QJsonObject values = k.value().toObject();
        for (auto v = values.begin(); v != values.end(); ++v)
            out << k.key() + QStringLiteral(" | ") + v.key() + QStringLiteral(" = ") + v.value().toString();
    }
    out.sort();
    return out;
}

// The LocalMachine hive refuses writes through the registry, so tests give it content by writing
// HKEY_LOCAL_MACHINE.json directly. A failed QVERIFY here returns only from this helper.
void writeLocalMachineHive(const QString &dir, const QByteArray &json)
{
    QDir().mkpath(dir);
    QFile file(QDir(dir).filePath(QStringLiteral("HKEY_LOCAL_MACHINE.json")));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(json);
}

} // namespace

class TestRegistry : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void valuesRoundTripWithoutRegardToCase()
    {
        QTemporaryDir dir;
        FileRegistry registry(dir.path());
        const auto hive = RegistryHive::CurrentUser;
        // Writing to a key that was never created fails, because writeString does not create keys.
        QVERIFY(!registry.writeString(hive, kClasses, QStringLiteral("x"), QStringLiteral("no key yet")));
        QVERIFY(registry.createKey(hive, kClasses));
        QVERIFY(registry.writeString(hive, kClasses, QStringLiteral("FriendlyTypeName"), QStringLiteral("A")));
        // Different case and a trailing backslash address the same key and value, so B overwrites
        // A instead of adding a second entry.
        QVERIFY(registry.writeString(hive, QStringLiteral("software\\CLASSES\\TLAPP\\"), QStringLiteral("friendlytypename"),
                                     QStringLiteral("B")));
        QCOMPARE(registry.readString(hive, kClasses, QStringLiteral("FriendlyTypeName")), std::optional<QString>(QStringLiteral("B")));
        // The default value (empty name) is a value of its own, apart from a missing one.
        QCOMPARE(registry.readString(hive, kClasses, QString()), std::nullopt);
        QVERIFY(registry.writeString(hive, kClasses, QString(), QString()));
        QCOMPARE(registry.readString(hive, kClasses, QString()), std::optional<QString>(QString()));
        // A key that does not exist also reads as nullopt.
        QCOMPARE(registry.readString(hive, QStringLiteral("Software\\Nothing"), QString()), std::nullopt);
        // Parents exist as keys, one spelling each.
        QCOMPARE(allValues(registry.hiveFile(hive)).size(), 2);
        QFile file(registry.hiveFile(hive));
        QVERIFY(file.open(QIODevice::ReadOnly));
        // createKey made each parent as a key of its own, keeping the first spelling.
        QCOMPARE(QJsonDocument::fromJson(file.readAll()).object().keys(),
                 (QStringList{QStringLiteral("Software"), QStringLiteral("Software\\Classes"), kClasses}));
    }

    void localMachineHiveIsReadOnly()
    {
        QTemporaryDir dir;
        writeLocalMachineHive(dir.path(), R"({"Software\\Microsoft\\Windows NT\\CurrentVersion": {"CurrentBuild": "22631"}})");
        FileRegistry registry(dir.path());
        const auto hive = RegistryHive::LocalMachine;
        // The value name is matched regardless of case, here lower case against the stored
        // CurrentBuild.
        QCOMPARE(registry.readString(hive, kVersionKey, QStringLiteral("currentbuild")),
                 std::optional<QString>(QStringLiteral("22631")));
        // Both creating and writing fail on LocalMachine, and the stored value stays 22631.
        QVERIFY(!registry.createKey(hive, QStringLiteral("Software\\Tavlion")));
        QVERIFY(!registry.writeString(hive, kVersionKey, QStringLiteral("CurrentBuild"), QStringLiteral("1")));
        QCOMPARE(registry.readString(hive, kVersionKey, QStringLiteral("CurrentBuild")),
                 std::optional<QString>(QStringLiteral("22631")));
    }

    void damagedHiveReadsEmptyAndIsReplaced()
    {
        QTemporaryDir dir;
        FileRegistry registry(dir.path());
        QFile file(registry.hiveFile(RegistryHive::CurrentUser));
        QVERIFY(file.open(QIODevice::WriteOnly));
        // Truncated JSON that cannot be parsed.
        file.write("{\"Software\": ");
        file.close();
        // The damaged file reads as empty rather than failing.
        QCOMPARE(registry.readString(RegistryHive::CurrentUser, QStringLiteral("Software"), QString()), std::nullopt);
        UrlScheme::Options options;
        options.executablePath = QStringLiteral("/opt/tavlion/tavlion");
        options.applicationsDir = dir.filePath(QStringLiteral("applications"));
        // Registration rewrites the damaged file whole, leaving only its three values.
        QVERIFY(UrlScheme::registerScheme(registry, options).registryWritten);
        QCOMPARE(allValues(registry.hiveFile(RegistryHive::CurrentUser)).size(), 3);
    }

    void twoStartsLeaveExactlyTheThreeValues()
    {
        QTemporaryDir dir;
        FileRegistry registry(dir.path());
        UrlScheme::Options options;
        options.applicationsDir = dir.filePath(QStringLiteral("applications"));
        // The second path contains a space, and the command quotes it. The later start replaces
        // the first command instead of adding another.
        for (const char *exe : {"/opt/tavlion/tavlion", "/home/ann/Apps/Tavlion 2/tavlion"}) {
            options.executablePath = QString::fromUtf8(exe);
            QVERIFY(UrlScheme::registerScheme(registry, options).registryWritten);
        }
        QCOMPARE(allValues(registry.hiveFile(RegistryHive::CurrentUser)),
                 (QStringList{
                     kClasses + QStringLiteral(" | FriendlyTypeName = Tavlion"),
                     kClasses + QStringLiteral(" | URL Protocol = "),
                     kCommand + QStringLiteral(" |  = \"/home/ann/Apps/Tavlion 2/tavlion\" \"%1\""),
                 }));
    }

    void buildLineOnlyWithCurrentBuild_data()
    {
        // An empty array means no LocalMachine file is written at all.
        QTest::addColumn<QByteArray>("localMachineHive"); // empty: no file at all
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("no hive") << QByteArray() << QStringList();
        QTest::newRow("key without the value")
            << QByteArray(R"({"Software\\Microsoft\\Windows NT\\CurrentVersion": {"ProductName": "x"}})") << QStringList();
        QTest::newRow("value present")
            << QByteArray(R"({"Software\\Microsoft\\Windows NT\\CurrentVersion": {"CurrentBuild": "22631"}})")
            << QStringList{QStringLiteral("Windows build number: 22631")};
    }
    void buildLineOnlyWithCurrentBuild()
    {
        QFETCH(QByteArray, localMachineHive);
        QFETCH(QStringList, expected);
        QTemporaryDir dir;
        if (!localMachineHive.isEmpty())
            writeLocalMachineHive(dir.path(), localMachineHive);
        FileRegistry registry(dir.path());
        LogCapture log;
        // LogCapture collects the log lines, and only the line that begins with "Windows build" is
        // compared.
        printBuildNumber(registry);
        QCOMPARE(log.linesStartingWith(QStringLiteral("Windows build")), expected);
    }
};

TAVLION_TEST_MAIN(TestRegistry)
#include "tst_registry.moc"
