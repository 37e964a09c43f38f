#pragma once

#include "services/PlayerRecords.h"

#include <QByteArray>
#include <QDateTime>
#include <QJsonObject>

#include <optional>
#include <vector>

namespace brenlux {

// Cuts the now-playing helper's output into lines and keeps the state they describe. A line
// counts when it is a JSON object {"type": "data", "payload": {...}}; with "diff" true the
// payload changes the state (a null removes its key), else it replaces it. Not thread-bound:
// the stream feeds it on its own queue, one chunk at a time.
class SystemNowPlayingLines {
public:
    // Bytes held without a newline beyond this are dropped.
    static constexpr qsizetype kMaxPendingBytes = 8'000'000;

    // Takes a chunk of output; answers the whole state after each line that counted, in order.
    std::vector<QJsonObject> receive(const QByteArray& chunk);

    const QJsonObject& state() const { return m_state; }
    qsizetype pendingBytes() const { return m_buffer.size(); }

private:
    bool apply(const QByteArray& line);

    QByteArray m_buffer;
    QJsonObject m_state;
};

// The system player's report made from one state of the stream, and the cover bytes it carried.
struct SystemPlayerState {
    PlayerReport report;
    std::optional<QByteArray> artwork;
};

// Cover bytes larger than this are dropped.
inline constexpr qsizetype kMaxSystemArtworkBytes = 5'000'000;

// Pure. Without a bundle identifier or a title, or for the two players that report on their own
// (Music and Spotify), the report is the stopped nothing-playing one, without cover.
SystemPlayerState systemPlayerState(const QJsonObject& state, const QDateTime& now);

} // namespace brenlux
