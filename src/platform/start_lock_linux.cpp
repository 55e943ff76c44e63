#include "platform/start_lock.h"

#include <QCoreApplication>
#include <QFile>
#include <QSysInfo>

#include <sys/file.h>
#include <sys/stat.h>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

StartLock::StartLock(QString path) : m_path(std::move(path)) {}

StartLock::~StartLock()
{
    unlock();
}

bool StartLock::isLocked() const
{
    return m_fd >= 0;
}

StartLock::Result StartLock::tryLock()
{
    if (m_fd >= 0)
        return Result::Taken;
    const QByteArray path = QFile::encodeName(m_path);
    const int fd = ::open(path.constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0) {
        m_error = QString::fromLocal8Bit(std::strerror(errno));
        return Result::Failed;
    }
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        const int error = errno;
        ::close(fd);
        if (error == EWOULDBLOCK)
            return Result::Busy;
        m_error = QString::fromLocal8Bit(std::strerror(error));
        return Result::Failed;
    }
    // A holder removes the file while it still holds it: a lock taken on a file that is no
    // longer at the path is that holder's, not ours.
    struct stat held {};
    struct stat atPath {};
    if (::fstat(fd, &held) != 0 || ::stat(path.constData(), &atPath) != 0 || held.st_ino != atPath.st_ino
        || held.st_dev != atPath.st_dev) {
        ::close(fd);
        return Result::Busy;
    }
    // Who holds it, in the lines older clients' lock files have (they read it to tell a dead
    // holder from a live one). The lock holds without them, so a failed write changes nothing.
    const QByteArray holder = QByteArray::number(qint64(::getpid())) + '\n'
                              + QCoreApplication::applicationName().toUtf8() + '\n'
                              + QSysInfo::machineHostName().toUtf8() + '\n';
    if (::ftruncate(fd, 0) == 0) {
        [[maybe_unused]] const auto written = ::write(fd, holder.constData(), size_t(holder.size()));
    }
    m_fd = fd;
    return Result::Taken;
}

void StartLock::unlock()
{
    if (m_fd < 0)
        return;
    ::unlink(QFile::encodeName(m_path).constData());
    ::close(m_fd);
    m_fd = -1;
}
