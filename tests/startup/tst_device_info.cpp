#include "test_main.h"

#include "platform/device_info.h"

#include <QFile>
#include <QRegularExpression>
#include <QSysInfo>
#include <QTemporaryDir>
#include <QtTest>

class TestDeviceInfo : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void computerNameIsTheHostName()
    {
        const QString host = QSysInfo::machineHostName();
        QCOMPARE(DeviceInfo::computerName(), host.isEmpty() ? QStringLiteral("Computer") : host);
    }

    void deviceIdIsStableAndHidesTheMachineId()
    {
        const QString id = DeviceInfo::deviceId();
        QCOMPARE(DeviceInfo::deviceId(), id);
        QVERIFY(QRegularExpression(QStringLiteral("^[0-9A-F]{8}(-[0-9A-F]{4}){3}-[0-9A-F]{12}$")).match(id).hasMatch());
        const QByteArray machine = QSysInfo::machineUniqueId();
        if (!machine.isEmpty())
            QVERIFY(QString(id).remove(QLatin1Char('-')).compare(QString::fromLatin1(machine), Qt::CaseInsensitive) != 0);
        QVERIFY(DeviceInfo::deviceIdFor("machine-a") != DeviceInfo::deviceIdFor("machine-b"));
    }

    void withoutMachineIdARandomOneIsKept()
    {
        QTemporaryDir dir;
        const QString file = dir.filePath(QStringLiteral("sub/device-id"));
        const QString first = DeviceInfo::deviceIdFrom(QByteArray(), file);
        QVERIFY(QFile::exists(file));
        QCOMPARE(QFile::permissions(file) & (QFileDevice::ReadOther | QFileDevice::ReadGroup), QFileDevice::Permissions());
        QCOMPARE(DeviceInfo::deviceIdFrom(QByteArray(), file), first);

        QTemporaryDir other;
        QVERIFY(DeviceInfo::deviceIdFrom(QByteArray(), other.filePath(QStringLiteral("device-id"))) != first);
    }
};

TAVLION_TEST_MAIN(TestDeviceInfo)
#include "tst_device_info.moc"
