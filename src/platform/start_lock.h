#pragma once

#include <QString>

// The lock a start holds while it decides whether it is the first (SingleInstance): a file that
// one process at a time may hold. It lives only as long as that decision, so nothing of it goes
// to the disk before the decision is taken (a synced lock file cost a start a disk flush, tens of
// milliseconds on a busy disk, before its first frame). A holder that dies releases it with its
// process; the file it leaves behind names it, as older clients' lock files do.
class StartLock
{
public:
    enum class Result {
        Taken,
        Busy,   // another live process holds it
        Failed, // the file cannot be made or locked (errorString() says why)
    };

    explicit StartLock(QString path);
    ~StartLock();
    StartLock(const StartLock &) = delete;
    StartLock &operator=(const StartLock &) = delete;

    // Never waits.
    Result tryLock();
    // Releases it and removes the file.
    void unlock();
    bool isLocked() const;
    QString errorString() const { return m_error; }

private:
    QString m_path;
    QString m_error;
#ifdef Q_OS_WIN
    class QLockFile *m_file = nullptr;
#else
    int m_fd = -1;
#endif
};
