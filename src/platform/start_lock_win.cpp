/*
 * Wraps one QLockFile, made on the first tryLock and kept for later tries; the destructor releases
 * a held lock before deleting it.
 */
#include "platform/start_lock.h"

#include <QLockFile>

StartLock::StartLock(QString path) : m_path(std::move(path)) {}

StartLock::~StartLock()
{
    unlock();
    delete m_file;
}

bool StartLock::isLocked() const
{
    return m_file && m_file->isLocked();
}

StartLock::Result StartLock::tryLock()
{
    if (!m_file) {
        m_file = new QLockFile(m_path);
        // Only a dead holder's lock is stale; a slow live one is waited for.
        m_file->setStaleLockTime(0);
    }
    if (m_file->tryLock(0))
        return Result::Taken;
    // LockFailedError means another process holds the lock; any other error keeps its number in
    // m_error and reports Failed.
    if (m_file->error() == QLockFile::LockFailedError)
        return Result::Busy;
    m_error = QStringLiteral("lock file error %1").arg(int(m_file->error()));
    return Result::Failed;
}

void StartLock::unlock()
{
    if (m_file && m_file->isLocked())
        m_file->unlock();
}
