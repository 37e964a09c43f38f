#pragma once

#include "core/Subscription.h"
#include "services/MediaRemoteAdapterFiles.h"
#include "services/NetworkArtworkFetcher.h"
#include "services/PlayerNotifications.h"

#include <QPointer>

#include <memory>
#include <optional>

namespace brenlux {

class AudioOutputMenu;
class Clock;
class DesktopEntryIndex;
class LiveNowPlaying;
class MprisSpotifyWatcher;
class RightPanelModel;
class Scheduler;
class SettingsModel;
class SystemNowPlayingStream;
class WindowCoordinator;

// The media services at start-up: the now-playing model over Spotify's MPRIS watcher, the
// now-playing helper's stream (when the helper is installed) and the player controls; the
// cover-art fetcher; the sound-output menu; and the right panel's music actions.
class MediaWiring {
public:
    // `artwork` says where covers are looked up (the web services in the app; tests use a local server);
    // `helper` is the now-playing helper, by default the one beside the executable (none: no stream).
    MediaWiring(RightPanelModel& model, SettingsModel& settings, WindowCoordinator& windows,
                const DesktopEntryIndex& desktopEntries, Clock& clock, Scheduler& scheduler,
                ArtworkEndpoints artwork = {},
                std::optional<MediaRemoteAdapterFiles> helper = MediaRemoteAdapterFiles::fromApplication());
    ~MediaWiring();

    // Builds and starts everything, and hands the right panel its music actions.
    void start();
    // At quit: ends the now-playing helper.
    void stop();

    LiveNowPlaying* liveNowPlaying() const { return m_liveNowPlaying.get(); }
    SystemNowPlayingStream* systemNowPlaying() const { return m_systemNowPlaying.get(); }

private:
    RightPanelModel& m_model;
    QPointer<SettingsModel> m_settings;
    QPointer<WindowCoordinator> m_windows;
    const DesktopEntryIndex& m_desktopEntries;
    Clock& m_clock;
    Scheduler& m_scheduler;
    ArtworkEndpoints m_artwork;
    std::optional<MediaRemoteAdapterFiles> m_helper;
    LocalPlayerNotifications m_notifications;
    std::unique_ptr<MprisSpotifyWatcher> m_spotifyWatcher;
    std::unique_ptr<LiveNowPlaying> m_liveNowPlaying;
    std::unique_ptr<SystemNowPlayingStream> m_systemNowPlaying;
    std::unique_ptr<AudioOutputMenu> m_audioOutputMenu;
    Subscription m_nowPlayingSubscription;
};

} // namespace brenlux
