#pragma once

#include <QDir>
#include <QFile>
#include <QList>
#include <QString>

// A thread of this process as the kernel lists it (/proc/self/task): its name and the processor
// time it has taken so far (user and system, in clock ticks).
struct OwnThread
{
    QString name;
    qint64 ticks = 0;
};

// This process's threads whose name starts with `prefix` (all of them for an empty one); a
// thread that ends while they are read is left out.
inline QList<OwnThread> ownThreads(const QString &prefix = QString())
{
    QList<OwnThread> threads;
    const QDir tasks(QStringLiteral("/proc/self/task"));
    for (const QString &task : tasks.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        QFile comm(tasks.filePath(task + QStringLiteral("/comm")));
        QFile stat(tasks.filePath(task + QStringLiteral("/stat")));
        if (!comm.open(QIODevice::ReadOnly) || !stat.open(QIODevice::ReadOnly))
            continue;
        OwnThread thread{QString::fromUtf8(comm.readAll()).trimmed()};
        if (!thread.name.startsWith(prefix))
            continue;
        const QByteArray line = stat.readAll();
        // After the name in parentheses: the state (field 3), ..., user time (14), system time (15).
        const QList<QByteArray> fields = line.mid(line.lastIndexOf(')') + 2).split(' ');
        thread.ticks = fields.value(11).toLongLong() + fields.value(12).toLongLong();
        threads.append(thread);
    }
    return threads;
}
