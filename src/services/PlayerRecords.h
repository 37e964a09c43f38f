#pragma once

#include "services/PlayerCommand.h"

#include <QDateTime>
#include <QString>

#include <QCoroTask>

#include <cstdint>
#include <optional>

namespace brenlux {

// Where a playback report comes from.
enum class MusicPlayer { music, spotify, system };

QString musicPlayerRawValue(MusicPlayer player);
// "music", "spotify" or "system"; any other text (other case, empty) is none.
std::optional<MusicPlayer> musicPlayerFromRawValue(const QString& text);

// A position in whole microseconds (truncated): negative or NaN seconds are 0, too many the
// largest signed 64-bit count.
std::int64_t positionMicros(double seconds);

// "previous", "playPause" or "next", as the media lines write it.
QString playerCommandName(PlayerCommand command);

// One source's last known playback state.
struct PlayerReport {
    enum class State { playing, paused, stopped };

    MusicPlayer player = MusicPlayer::system;
    QString title;
    QString artist;
    State state = State::stopped;
    std::optional<double> duration; // seconds; only a value above 0 is used
    std::optional<double> position; // seconds, at the moment `reportedAt`
    QDateTime reportedAt;
    std::optional<QString> trackID;      // never empty
    std::optional<QString> sourceBundle; // the app behind the system player

    bool operator==(const PlayerReport&) const = default;
};

// How an attempt to control a player ended. Two failures are equal when their numbers are.
struct PlayerControlResult {
    enum class Kind { sent, notPermitted, notRunning, timedOut, failed };

    Kind kind = Kind::failed;
    std::int64_t number = -1; // the error number or exit status of a failure; 0 otherwise

    static PlayerControlResult sent() { return {Kind::sent, 0}; }
    static PlayerControlResult notPermitted() { return {Kind::notPermitted, 0}; }
    static PlayerControlResult notRunning() { return {Kind::notRunning, 0}; }
    static PlayerControlResult timedOut() { return {Kind::timedOut, 0}; }
    static PlayerControlResult failed(std::int64_t number) { return {Kind::failed, number}; }

    // The case name, a failure with its number: "sent", "failed(-1)".
    QString name() const;

    bool operator==(const PlayerControlResult&) const = default;
};

// Anything that controls a player. Called on the main thread; the result comes back there.
class PlayerControlling {
public:
    virtual ~PlayerControlling() = default;
    virtual QCoro::Task<PlayerControlResult> send(PlayerCommand command, MusicPlayer player) = 0;
    // `seconds` from the start of the track.
    virtual QCoro::Task<PlayerControlResult> seek(double seconds, MusicPlayer player) = 0;
};

} // namespace brenlux
