#include "platform/single_instance.h"

#include <QLocalSocket>

#include <sys/socket.h>
#include <unistd.h>

// Names in the abstract namespace carry no file permissions: anyone on the machine may connect
// or bind, so each side checks who the other runs as.
bool SingleInstance::peerIsThisUser(const QLocalSocket *socket)
{
    struct ucred credentials {};
    socklen_t size = sizeof(credentials);
    const int fd = int(socket->socketDescriptor());
    if (fd < 0 || ::getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &credentials, &size) != 0)
        return false;
    return credentials.uid == ::getuid();
}
