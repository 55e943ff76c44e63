/*
 * Storage access is always granted here; request answers through a zero-delay timer on the
 * application object, so the callback runs from the event loop.
 */
#include "platform/storage_permission.h"

#include <QCoreApplication>
#include <QTimer>

namespace StoragePermission {

Status status()
{
    return Status::Granted;
}

void request(std::function<void(Status)> done)
{
    QTimer::singleShot(0, QCoreApplication::instance(), [done = std::move(done)] {
        if (done)
            done(status());
    });
}

} // namespace StoragePermission
