#include "services/PlayerRecords.h"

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
