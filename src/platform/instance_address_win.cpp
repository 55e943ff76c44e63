#include "platform/instance_address.h"

namespace InstanceAddress {

QString userKey()
{
    return qEnvironmentVariable("USERNAME");
}

// A named pipe cannot be probed without being taken: the start always waits for the decision.
std::optional<bool> answers(const QString &)
{
    return std::nullopt;
}

} // namespace InstanceAddress
