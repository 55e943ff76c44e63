#include "platform/single_instance.h"

#include <QLocalSocket>

// The pipe is made with QLocalServer::UserAccessOption, which admits this user only.
bool SingleInstance::peerIsThisUser(const QLocalSocket *)
{
    return true;
}
