#include "platform/instance_address.h"

#include <cstddef>
#include <cstring>

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace InstanceAddress {

QString userKey()
{
    return QString::number(::getuid());
}

// The name lives in the abstract namespace (SingleInstance listens there): the address is a NUL
// byte followed by the name's bytes, with no terminator.
std::optional<bool> answers(const QString &serverName)
{
    const QByteArray name = serverName.toUtf8();
    sockaddr_un address {};
    address.sun_family = AF_UNIX;
    if (name.isEmpty() || std::size_t(name.size()) + 1 > sizeof(address.sun_path))
        return std::nullopt;
    std::memcpy(address.sun_path + 1, name.constData(), std::size_t(name.size()));
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return std::nullopt;
    const auto length = socklen_t(offsetof(sockaddr_un, sun_path) + 1 + std::size_t(name.size()));
    const bool connected = ::connect(fd, reinterpret_cast<const sockaddr *>(&address), length) == 0;
    ::close(fd);
    return connected;
}

} // namespace InstanceAddress
