#include "io/proc/TcpSocketTable.h"

#include <QFile>
#include <QList>

#include <array>
#include <cstring>

namespace brenlux::TcpSocketTable {

namespace {

const QByteArray kEstablished = QByteArrayLiteral("01");
const QByteArray kSynReceived = QByteArrayLiteral("03");

// "0100007F:2CBA": the address as the kernel prints it (each 32-bit word of the address in
// network order, printed as a number in this machine's byte order) and the port in hex.
std::optional<End> parseEnd(const QByteArray& text)
{
    const qsizetype colon = text.indexOf(':');
    if (colon < 0) {
        return std::nullopt;
    }
    const QByteArray hexAddress = text.first(colon);
    bool portOk = false;
    const uint port = text.sliced(colon + 1).toUInt(&portOk, 16);
    if (!portOk || port > 0xffff || (hexAddress.size() != 8 && hexAddress.size() != 32)) {
        return std::nullopt;
    }
    std::array<quint8, 16> bytes {};
    const qsizetype words = hexAddress.size() / 8;
    for (qsizetype i = 0; i < words; ++i) {
        bool ok = false;
        const quint32 word = hexAddress.sliced(i * 8, 8).toUInt(&ok, 16);
        if (!ok) {
            return std::nullopt;
        }
        std::memcpy(bytes.data() + i * 4, &word, 4);
    }
    End end;
    end.port = static_cast<quint16>(port);
    if (words == 1) {
        end.address = QHostAddress(quint32(bytes[0]) << 24 | quint32(bytes[1]) << 16 | quint32(bytes[2]) << 8 | bytes[3]);
    } else {
        end.address = QHostAddress(bytes.data());
    }
    return end;
}

bool same(const End& a, const End& b)
{
    return a.port == b.port && a.address.isEqual(b.address, QHostAddress::TolerantConversion);
}

} // namespace

std::optional<uid_t> ownerIn(QByteArrayView table, const End& local, const End& remote)
{
    std::optional<uid_t> found;
    for (const QByteArray& line : table.toByteArray().split('\n')) {
        // sl local_address rem_address st tx_queue:rx_queue tr:tm->when retrnsmt uid ...
        const QList<QByteArray> fields = line.simplified().split(' ');
        if (fields.size() < 8 || (fields[3] != kEstablished && fields[3] != kSynReceived)) {
            continue;
        }
        const auto rowLocal = parseEnd(fields[1]);
        const auto rowRemote = parseEnd(fields[2]);
        bool uidOk = false;
        const uint uid = fields[7].toUInt(&uidOk, 10);
        if (!rowLocal || !rowRemote || !uidOk || !same(*rowLocal, local) || !same(*rowRemote, remote)) {
            continue;
        }
        if (found && *found != uid) {
            return std::nullopt;
        }
        found = static_cast<uid_t>(uid);
    }
    return found;
}

std::optional<uid_t> owner(const End& local, const End& remote)
{
    QByteArray tables;
    for (const char* path : {"/proc/net/tcp", "/proc/net/tcp6"}) {
        QFile file(QString::fromLatin1(path));
        if (file.open(QIODevice::ReadOnly)) {
            tables += file.readAll();
            tables += '\n';
        }
    }
    return ownerIn(tables, local, remote);
}

} // namespace brenlux::TcpSocketTable
