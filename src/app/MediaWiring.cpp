#include "app/MediaWiring.h"

#include "app/WindowCoordinator.h"
#include "core/Clock.h"
#include "core/Observe.h"
#include "core/Scheduler.h"
#include "platform/audio/PulseAudioOutputs.h"
#include "platform/dbus/MprisPlayerControl.h"
#include "platform/dbus/MprisSpotifyWatcher.h"
#include "io/xdg/DesktopEntryIndex.h"
#include "preferences/SettingsModel.h"
#include "right_panel/RightPanelModel.h"
#include "services/AudioOutputMenu.h"
#include "services/LiveNowPlaying.h"
#include "services/MusicControlLog.h"
#include "services/NetworkArtworkFetcher.h"
#include "services/SystemNowPlayingStream.h"
#include "services/SystemPlayerControl.h"

namespace brenlux {

MediaWiring::MediaWiring(RightPanelModel& model, SettingsModel& settings, WindowCoordinator& windows,
                         const DesktopEntryIndex& desktopEntries, Clock& clock, Scheduler& scheduler,
                         ArtworkEndpoints artwork, std::optional<MediaRemoteAdapterFiles> helper)
    : m_model(model)
    , m_settings(&settings)
    , m_windows(&windows)
    , m_desktopEntries(desktopEntries)
    , m_clock(clock)
    , m_scheduler(scheduler)
    , m_artwork(std::move(artwork))
    , m_helper(std::move(helper))
{
}

MediaWiring::~MediaWiring() = default;

void MediaWiring::start()
{
    const std::optional<MediaRemoteAdapterFiles>& helper = m_helper;
    std::optional<SystemPlayerControl> system;
    if (helper) {
        system.emplace(*helper);
    }
    auto control = std::make_shared<NowPlayingControl>(std::make_shared<MprisPlayerControl>(), std::move(system));
    m_liveNowPlaying = std::make_unique<LiveNowPlaying>(m_notifications, std::make_shared<NetworkArtworkFetcher>(m_artwork),
                                                        control, m_clock, m_scheduler);
    m_liveNowPlaying->diagnostics = logMusicControl;
    const DesktopEntryIndex* entries = &m_desktopEntries;
    m_liveNowPlaying->appDisplayName = [entries](const QString& id) -> std::optional<QString> {
        if (const auto entry = entries->entry(id)) {
            return entry->name;
        }
        return std::nullopt;
    };

    m_spotifyWatcher = std::make_unique<MprisSpotifyWatcher>([this](const QVariantMap& info) {
        m_notifications.post(LiveNowPlaying::kSpotifyNotification, info);
    });
    m_spotifyWatcher->start();

    if (helper) {
        m_systemNowPlaying = std::make_unique<SystemNowPlayingStream>(*helper, m_scheduler);
        QPointer<LiveNowPlaying> live(m_liveNowPlaying.get());
        m_systemNowPlaying->onState = [live](const QJsonObject& state) {
            if (live) {
                live->receiveSystemState(state);
            }
        };
        m_systemNowPlaying->onEnded = [live] {
            if (live) {
                live->clearSystemState();
            }
        };
        m_systemNowPlaying->diagnostics = logMusicControl;
        m_systemNowPlaying->setStopped(false);
        m_systemNowPlaying->start();
    } else {
        logMusicControl(QStringLiteral("system now playing: no helper beside the executable"));
    }

    QPointer<LiveNowPlaying> live(m_liveNowPlaying.get());
    m_model.musicCommand = [live](PlayerCommand command) {
        if (live) {
            live->press(command);
        }
    };
    m_model.musicSeek = [live](double fraction) {
        if (live) {
            live->seek(fraction);
        }
    };
    m_audioOutputMenu = std::make_unique<AudioOutputMenu>(std::make_shared<PulseAudioOutputs>());
    QPointer<AudioOutputMenu> menu(m_audioOutputMenu.get());
    m_model.musicOutput = [menu] {
        if (menu) {
            menu->popUpAtPointer();
        }
    };
    // Player control needs no grant on Linux: the permissions page says how players are reached.
    QPointer<SettingsModel> settings = m_settings;
    QPointer<WindowCoordinator> windows = m_windows;
    m_model.musicAllowControl = [settings, windows] {
        if (settings) {
            settings->setSelectedPage(SettingsPage::appsAndPermissions);
        }
        if (windows) {
            windows->open(AppWindow::settings, false);
        }
    };
    RightPanelModel* model = &m_model;
    m_nowPlayingSubscription = observe(m_liveNowPlaying.get(), &LiveNowPlaying::nowPlaying,
                                       &LiveNowPlaying::nowPlayingChanged,
                                       [model](const std::optional<NowPlaying>& value) { model->setLiveMusic(value); });
}

void MediaWiring::stop()
{
    if (m_systemNowPlaying) {
        m_systemNowPlaying->stop();
    }
}

} // namespace brenlux
