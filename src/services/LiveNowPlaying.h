#pragma once

#include "core/Subscription.h"
#include "services/RightPanelRecords.h"
#include "services/ArtworkFetching.h"
#include "services/PlayerRecords.h"

#include <QDateTime>
#include <QJsonObject>
#include <QObject>
#include <QVariantMap>

#include <functional>
#include <map>
#include <set>
#include <memory>
#include <optional>
#include <vector>

namespace brenlux {

class Clock;
class PlayerNotifications;
class Scheduler;

// The media widget's model: follows the players' notifications and the system now-playing stream,
// shows the latest playing report (else the latest paused one), ticks once a second while it
// plays, fetches and caches covers, and sends the widget's commands and seeks to the player shown.
class LiveNowPlaying final : public QObject {
    Q_OBJECT

public:
    // The notification names the two player watchers post under.
    static const QString kMusicNotification;
    static const QString kSpotifyNotification;

    LiveNowPlaying(PlayerNotifications& center, std::shared_ptr<ArtworkFetching> fetcher,
                   std::shared_ptr<PlayerControlling> controller, Clock& clock, Scheduler& scheduler,
                   QObject* parent = nullptr);
    ~LiveNowPlaying() override;

    // What the widget shows; none while nothing plays. Published on every refresh.
    const std::optional<NowPlaying>& nowPlaying() const { return m_nowPlaying; }

    void press(PlayerCommand command);
    // A fraction of the track: 0 its start, 1 its end.
    void seek(double fraction);
    void receiveSystemState(const QJsonObject& state);
    void clearSystemState();

    // One line per control step (the app sends them to the "music-control" log).
    std::function<void(const QString&)> diagnostics;
    // The name of the app behind a system player, from its desktop-file id; none when not found.
    std::function<std::optional<QString>(const QString&)> appDisplayName;

    // For tests and the media card's text.
    static QString playbackTimeText(double seconds);
    const std::map<MusicPlayer, PlayerReport>& reports() const { return m_reports; }
    const std::vector<QString>& artworkOrder() const { return m_artworkOrder; }
    bool isTicking() const { return m_timer.isActive(); }
    // The report that would be shown now.
    std::optional<PlayerReport> shownReport() const;

    // The reading of a player notification's values (none without a known "Player State").
    static std::optional<PlayerReport> musicReport(const QVariantMap& info, const QDateTime& now);
    static std::optional<PlayerReport> spotifyReport(const QVariantMap& info, const QDateTime& now);

signals:
    void nowPlayingChanged();

private:
    void receive(std::optional<PlayerReport> report);
    void refresh();
    NowPlaying makeNowPlaying(const PlayerReport& report, const QDateTime& now) const;
    void requestArtwork(const PlayerReport& report);
    void storeArtwork(const ArtworkImage& artwork);
    void handleControlResult(PlayerCommand command, MusicPlayer player, PlayerControlResult result);
    void showControlNote(MusicPlayer player, const QString& text);
    QString displayName(MusicPlayer player) const;
    void log(const QString& line) const;

    struct ControlNote {
        MusicPlayer player;
        QString text;
        QDateTime until;
    };

    Clock& m_clock;
    Scheduler& m_scheduler;
    std::shared_ptr<ArtworkFetching> m_fetcher;
    std::shared_ptr<PlayerControlling> m_controller;
    std::optional<NowPlaying> m_nowPlaying;
    std::map<MusicPlayer, PlayerReport> m_reports;
    SubscriptionBag m_observers;
    Subscription m_timer;
    std::map<QString, ArtworkImage> m_artworks;
    std::vector<QString> m_artworkOrder;
    std::set<QString> m_lookups;
    std::set<MusicPlayer> m_blockedPlayers;
    std::optional<ControlNote> m_controlNote;
    Subscription m_noteRefresh;
};

} // namespace brenlux
