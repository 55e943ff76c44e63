#pragma once

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QList>
#include <QSet>
#include <QString>

// Listening TCP sockets of this process on IPv4 (from /proc), to prove a port was closed
// without guessing which port it would have been.
inline QList<quint16> ownListeningPorts()
{
    QSet<QString> inodes;
    const QDir fds(QStringLiteral("/proc/self/fd"));
    for (const QFileInfo &fd : fds.entryInfoList(QDir::System | QDir::NoDotAndDotDot)) {
        const QString target = fd.symLinkTarget().section(u'/', -1);
        if (target.startsWith(QLatin1String("socket:[")))
            inodes.insert(target.mid(8).chopped(1));
    }
    QList<quint16> ports;
    QFile tcp(QStringLiteral("/proc/self/net/tcp"));
    if (!tcp.open(QIODevice::ReadOnly))
        return ports;
    tcp.readLine();
    while (!tcp.atEnd()) {
        const QStringList f = QString::fromLatin1(tcp.readLine()).simplified().split(u' ');
        if (f.size() > 9 && f.at(3) == QLatin1String("0A") && inodes.contains(f.at(9)))
            ports << quint16(f.at(1).section(u':', 1).toUInt(nullptr, 16));
    }
    return ports;
}
