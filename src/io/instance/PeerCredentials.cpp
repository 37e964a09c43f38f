#include "io/instance/PeerCredentials.h"

#include <sys/socket.h>

namespace brenlux {

std::optional<PeerCredentials> peerCredentials(qintptr socketDescriptor)
{
    ucred credentials {};
    socklen_t size = sizeof credentials;
    if (socketDescriptor < 0
        || ::getsockopt(int(socketDescriptor), SOL_SOCKET, SO_PEERCRED, &credentials, &size) != 0
        || size != sizeof credentials) {
        return std::nullopt;
    }
    return PeerCredentials {credentials.pid, credentials.uid};
}

} // namespace brenlux
