#include "io/proc/TcpSocketTable.h"

#include <QTcpServer>
#include <QTcpSocket>

#include <gtest/gtest.h>

#include <unistd.h>

using namespace brenlux;
using End = TcpSocketTable::End;

namespace {

// Rows as this machine's kernel prints them (addresses as 32-bit words in little-endian order).
const QByteArray kTable = R"(  sl  local_address rem_address   st tx_queue rx_queue tr tm->when retrnsmt   uid  timeout inode
   0: 0100007F:2CAA 00000000:0000 0A 00000000:00000000 00:00000000 00000000  1001        0 101 1 0 100 0 0 10 0
   1: 0100007F:2CAA 0100007F:D431 01 00000000:00000000 00:00000000 00000000  1001        0 102 1 0 20 4 30 10 -1
   2: 0100007F:D431 0100007F:2CAA 01 00000000:00000000 00:00000000 00000000     0        0 103 1 0 20 4 30 10 -1
   3: 0100007F:2CAA 0100007F:D432 06 00000000:00000000 03:00001770 00000000     0        0 0 3 0
   4: 0100007F:2CAA 0100007F:D434 03 00000000:00000000 02:00000064 00000000  1004        0 0 2 0
   5: 0100007F:2CAA 0100007F:D435 01 00000000:00000000 00:00000000 00000000  1005        0 105 1 0 20 4 30 10 -1
   6: 0100007F:2CAA 0100007F:D435 01 00000000:00000000 00:00000000 00000000  1006        0 106 1 0 20 4 30 10 -1
   7: 0100007F:2CAA garbage 01 00000000:00000000 00:00000000 00000000  1007        0 107 1
   8: 0100007F:2CAA
  sl  local_address                         remote_address                        st tx_queue rx_queue tr tm->when retrnsmt   uid  timeout inode
   0: 0000000000000000FFFF00000100007F:2CAA 0000000000000000FFFF00000100007F:D433 01 00000000:00000000 00:00000000 00000000  1002        0 201 1 0 20 4 30 10 -1
   1: 00000000000000000000000001000000:2CAA 00000000000000000000000001000000:D436 01 00000000:00000000 00:00000000 00000000  1003        0 202 1 0 20 4 30 10 -1
)";

TEST(TcpSocketTable, FindsTheOwnerOfTheServerSideOfAConnection)
{
    if constexpr (Q_BYTE_ORDER != Q_LITTLE_ENDIAN) {
        GTEST_SKIP() << "the fixture holds a little-endian machine's table";
    }
    const QHostAddress v4(QHostAddress::LocalHost);
    const QHostAddress v6(QHostAddress::LocalHostIPv6);
    struct Case {
        const char* name;
        End local;
        End remote;
        std::optional<uid_t> owner;
    };
    const std::vector<Case> cases {
        {"the listener's side of our connection", {v4, 11434}, {v4, 54321}, 1001},
        {"our own side", {v4, 54321}, {v4, 11434}, 0},
        {"the listening row itself is no connection", {v4, 11434}, {QHostAddress::AnyIPv4, 0}, std::nullopt},
        {"a closed connection (TIME_WAIT) has no owner", {v4, 11434}, {v4, 54322}, std::nullopt},
        {"a half-open connection has the listener's owner", {v4, 11434}, {v4, 54324}, 1004},
        {"rows that disagree", {v4, 11434}, {v4, 54325}, std::nullopt},
        {"an IPv4 connection accepted by an IPv6 listener", {v4, 11434}, {v4, 54323}, 1002},
        {"IPv6 loopback", {v6, 11434}, {v6, 54326}, 1003},
        {"the same ports at another address", {QHostAddress("127.0.0.2"), 11434}, {v4, 54321}, std::nullopt},
        {"no such connection", {v4, 11434}, {v4, 60000}, std::nullopt},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(TcpSocketTable::ownerIn(kTable, c.local, c.remote), c.owner) << c.name;
    }
    EXPECT_EQ(TcpSocketTable::ownerIn("", {v4, 11434}, {v4, 54321}), std::nullopt);
}

TEST(TcpSocketTable, ReadsTheKernelsTablesForALiveConnection)
{
    QTcpServer server;
    ASSERT_TRUE(server.listen(QHostAddress::LocalHost));
    QTcpSocket client;
    client.connectToHost(QHostAddress::LocalHost, server.serverPort());
    ASSERT_TRUE(client.waitForConnected(5000));
    const End ours {client.localAddress(), client.localPort()};
    const End theirs {client.peerAddress(), client.peerPort()};
    EXPECT_EQ(TcpSocketTable::owner(theirs, ours), ::geteuid());
    EXPECT_EQ(TcpSocketTable::owner(ours, theirs), ::geteuid());
}

} // namespace
