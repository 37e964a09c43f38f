#pragma once

#include "services/PlayerRecords.h"

#include <QDBusConnection>

#include <chrono>
#include <functional>

namespace brenlux {

// Playback commands and seeks for Spotify over its MPRIS name, one call at a time on the
// "player-control" queue. A player whose name has no owner is not running and gets no call
// (it is never started); an owner that leaves during the call is not running either; no answer
// within the time limit is a time-out, a refusal (AccessDenied) not permitted, any other error
// failed(-1). The Music app has no counterpart here: its commands answer notRunning.
class MprisPlayerControl final : public PlayerControlling {
public:
    static const QString kSpotifyName;

    explicit MprisPlayerControl(QDBusConnection bus = QDBusConnection::sessionBus(),
                                std::chrono::milliseconds timeLimit = std::chrono::seconds(30));

    QCoro::Task<PlayerControlResult> send(PlayerCommand command, MusicPlayer player) override;
    QCoro::Task<PlayerControlResult> seek(double seconds, MusicPlayer player) override;

    // The lines written for failed calls; logMusicControl by default.
    std::function<void(const QString&)> diagnostics;

private:
    QCoro::Task<PlayerControlResult> call(MusicPlayer player, QString method, bool seeking, qint64 micros);

    QDBusConnection m_bus;
    std::chrono::milliseconds m_timeLimit;
};

} // namespace brenlux
