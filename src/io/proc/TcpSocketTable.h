#pragma once

#include <QByteArrayView>
#include <QHostAddress>

#include <optional>
#include <sys/types.h>

namespace brenlux {

// Who owns a TCP socket of this machine, from the kernel's tables (/proc/net/tcp and tcp6).
namespace TcpSocketTable {

struct End {
    QHostAddress address;
    quint16 port = 0;
};

// The user id that owns the connected socket whose local end is `local` and whose remote end is
// `remote`, read from the text of one or more of the kernel's tables (rows of both may be
// joined; an IPv4 address matches its IPv4-mapped IPv6 form). Only established and half-open
// (SYN received) rows count: a socket in TIME_WAIT has no owner any more. None when no row
// matches or when matching rows name different owners.
//
// To learn who answers a connection of ours, ask for the socket whose local end is our peer end
// and whose remote end is our local end: the server side of the connection, which the kernel
// makes as a copy of the listening socket, with the listener's owner.
std::optional<uid_t> ownerIn(QByteArrayView table, const End& local, const End& remote);

// The same over this network namespace's tables, read now.
std::optional<uid_t> owner(const End& local, const End& remote);

} // namespace TcpSocketTable

} // namespace brenlux
