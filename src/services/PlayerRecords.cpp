#include "services/PlayerRecords.h"

#include <cmath>
#include <limits>

namespace brenlux {

QString musicPlayerRawValue(MusicPlayer player)
{
    switch (player) {
    case MusicPlayer::music: return QStringLiteral("music");
    case MusicPlayer::spotify: return QStringLiteral("spotify");
    case MusicPlayer::system: return QStringLiteral("system");
    }
    return {};
}

std::optional<MusicPlayer> musicPlayerFromRawValue(const QString& text)
{
    for (const MusicPlayer player : {MusicPlayer::music, MusicPlayer::spotify, MusicPlayer::system}) {
        if (text == musicPlayerRawValue(player)) {
            return player;
        }
    }
    return std::nullopt;
}

std::int64_t positionMicros(double seconds)
{
    if (std::isnan(seconds) || seconds <= 0) {
        return 0;
    }
    const double micros = std::trunc(seconds * 1'000'000.0);
    // 2^63 is the first double beyond the signed 64-bit range.
    if (micros >= 9223372036854775808.0) {
        return std::numeric_limits<std::int64_t>::max();
    }
    return static_cast<std::int64_t>(micros);
}

QString playerCommandName(PlayerCommand command)
{
    switch (command) {
    case PlayerCommand::previous: return QStringLiteral("previous");
    case PlayerCommand::playPause: return QStringLiteral("playPause");
    case PlayerCommand::next: return QStringLiteral("next");
    }
    return {};
}

QString PlayerControlResult::name() const
{
    switch (kind) {
    case Kind::sent: return QStringLiteral("sent");
    case Kind::notPermitted: return QStringLiteral("notPermitted");
    case Kind::notRunning: return QStringLiteral("notRunning");
    case Kind::timedOut: return QStringLiteral("timedOut");
    case Kind::failed: return QStringLiteral("failed(%1)").arg(number);
    }
    return {};
}

} // namespace brenlux
