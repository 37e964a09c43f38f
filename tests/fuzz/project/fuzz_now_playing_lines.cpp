// The now-playing helper's output as the app reads it: JSON lines arriving in pieces of any size,
// each state turned into the system player's report.
#include "services/SystemNowPlayingLines.h"

#include <QDateTime>
#include <QTimeZone>

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace brenlux;
    if (size < 1) {
        return 0;
    }
    // The first byte sets the size of the pieces the output arrives in (1 to 256 bytes).
    const qsizetype piece = qsizetype(data[0]) + 1;
    const QByteArray output(reinterpret_cast<const char*>(data + 1), qsizetype(size - 1));
    static const QDateTime now(QDate(2026, 3, 1), QTime(12, 0), Qt::UTC);
    SystemNowPlayingLines lines;
    for (qsizetype at = 0; at < output.size(); at += piece) {
        for (const QJsonObject& state : lines.receive(output.mid(at, piece))) {
            const SystemPlayerState player = systemPlayerState(state, now);
            if (player.artwork && player.artwork->size() > kMaxSystemArtworkBytes) {
                __builtin_trap();
            }
        }
        if (lines.pendingBytes() > SystemNowPlayingLines::kMaxPendingBytes) {
            __builtin_trap();
        }
    }
    return 0;
}
