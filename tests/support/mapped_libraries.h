#pragma once

#include <QFile>

// True while a library whose path contains `name` is mapped into this process (/proc/self/maps).
inline bool libraryMapped(const char *name)
{
    QFile maps(QStringLiteral("/proc/self/maps"));
    return maps.open(QIODevice::ReadOnly) && maps.readAll().contains(name);
}
