#pragma once

#include "services/MediaRemoteAdapterFiles.h"
#include "services/PlayerRecords.h"

#include <QStringList>

#include <chrono>
#include <memory>
#include <optional>

namespace brenlux {

// Commands for the system player through the now-playing helper: one helper run per command,
// its exit status turned into a result (0 sent, anything else failed with that status). A run
// still going after the time limit is killed and fails with -1.
class SystemPlayerControl {
public:
    explicit SystemPlayerControl(MediaRemoteAdapterFiles files,
                                 std::chrono::milliseconds timeLimit = std::chrono::seconds(10));

    QCoro::Task<PlayerControlResult> run(QStringList arguments) const;
    QCoro::Task<PlayerControlResult> send(PlayerCommand command) const;
    QCoro::Task<PlayerControlResult> seek(double seconds) const;

    // The helper's arguments for a command: "send" and 5, 2 or 4.
    static QStringList sendArguments(PlayerCommand command);
    // `positionMicros` in decimal.
    static QString seekMicros(double seconds);

private:
    MediaRemoteAdapterFiles m_files;
    std::chrono::milliseconds m_timeLimit;
};

// The player control the now-playing model holds: the system player through the helper (when it
// exists), every other player through `scripted`.
class NowPlayingControl final : public PlayerControlling {
public:
    NowPlayingControl(std::shared_ptr<PlayerControlling> scripted, std::optional<SystemPlayerControl> system);

    QCoro::Task<PlayerControlResult> send(PlayerCommand command, MusicPlayer player) override;
    QCoro::Task<PlayerControlResult> seek(double seconds, MusicPlayer player) override;

private:
    std::shared_ptr<PlayerControlling> m_scripted;
    std::optional<SystemPlayerControl> m_system;
};

} // namespace brenlux
