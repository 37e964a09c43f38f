#pragma once

#include <QtGlobal>

#include <optional>

#include <sys/types.h>

namespace brenlux {

// Who is at the other end of a local socket.
struct PeerCredentials {
    pid_t pid = 0;
    uid_t uid = 0;
    bool operator==(const PeerCredentials&) const = default;
};

// The kernel's record of the peer of a connected local socket (SO_PEERCRED).
std::optional<PeerCredentials> peerCredentials(qintptr socketDescriptor);

} // namespace brenlux
