#include "services/LiveNowPlaying.h"

#include "core/Clock.h"
#include "core/Scheduler.h"
#include "services/PlayerNotifications.h"
#include "services/SystemNowPlayingLines.h"

#include <QPointer>

#include <algorithm>
#include <cmath>

namespace brenlux {

const QString LiveNowPlaying::kMusicNotification = QStringLiteral("com.apple.Music.playerInfo");
const QString LiveNowPlaying::kSpotifyNotification = QStringLiteral("com.spotify.client.PlaybackStateChanged");

namespace {

constexpr std::size_t kArtworkCacheSize = 8;
constexpr auto kTick = std::chrono::milliseconds(1000);
constexpr qint64 kNoteMilliseconds = 6000;
constexpr auto kNoteRefresh = std::chrono::milliseconds(6100);

std::optional<PlayerReport::State> playerState(const QVariant& value)
{
    if (value.typeId() != QMetaType::QString) {
        return std::nullopt;
    }
    const QString word = value.toString();
    if (word == QLatin1String("Playing")) {
        return PlayerReport::State::playing;
    }
    if (word == QLatin1String("Paused")) {
        return PlayerReport::State::paused;
    }
    if (word == QLatin1String("Stopped")) {
        return PlayerReport::State::stopped;
    }
    return std::nullopt;
}

QString trimmedText(const QVariant& value)
{
    return value.typeId() == QMetaType::QString ? value.toString().trimmed() : QString();
}

std::optional<double> nonNegativeNumber(const QVariant& value)
{
    switch (value.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Double:
    case QMetaType::Float:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::Short:
    case QMetaType::UShort: {
        const double number = value.toDouble();
        if (std::isfinite(number) && number >= 0) {
            return number;
        }
        return std::nullopt;
    }
    default: return std::nullopt;
    }
}

// Shared reading of the two players' notifications.
std::optional<PlayerReport> baseReport(MusicPlayer player, const QVariantMap& info, const QString& durationKey,
                                       const QDateTime& now)
{
    const auto state = playerState(info.value(QStringLiteral("Player State")));
    if (!state) {
        return std::nullopt;
    }
    PlayerReport report;
    report.player = player;
    report.state = *state;
    report.title = trimmedText(info.value(QStringLiteral("Name")));
    report.artist = trimmedText(info.value(QStringLiteral("Artist")));
    if (const auto milliseconds = nonNegativeNumber(info.value(durationKey))) {
        report.duration = *milliseconds / 1000;
    }
    report.reportedAt = now;
    return report;
}

QCoro::Task<> sendCommand(QPointer<LiveNowPlaying> model, std::shared_ptr<PlayerControlling> controller,
                          PlayerCommand command, MusicPlayer player,
                          std::function<void(PlayerCommand, MusicPlayer, PlayerControlResult)> handle)
{
    const PlayerControlResult result = co_await controller->send(command, player);
    if (model) {
        handle(command, player, result);
    }
}

QCoro::Task<> sendSeek(QPointer<LiveNowPlaying> model, std::shared_ptr<PlayerControlling> controller, double target,
                       MusicPlayer player, std::function<void(PlayerControlResult)> handle)
{
    const PlayerControlResult result = co_await controller->seek(target, player);
    if (model) {
        handle(result);
    }
}

QCoro::Task<> fetchArtwork(QPointer<LiveNowPlaying> model, std::shared_ptr<ArtworkFetching> fetcher,
                           PlayerReport report, std::function<void(ArtworkImage)> store)
{
    auto lookup = fetcher->artwork(std::move(report));
    std::optional<ArtworkImage> artwork = co_await std::move(lookup);
    if (artwork && model) {
        store(std::move(*artwork));
    }
}

} // namespace

LiveNowPlaying::LiveNowPlaying(PlayerNotifications& center, std::shared_ptr<ArtworkFetching> fetcher,
                               std::shared_ptr<PlayerControlling> controller, Clock& clock, Scheduler& scheduler,
                               QObject* parent)
    : QObject(parent)
    , m_clock(clock)
    , m_scheduler(scheduler)
    , m_fetcher(std::move(fetcher))
    , m_controller(std::move(controller))
{
    m_observers << center.observe(kMusicNotification, [this](const QVariantMap& info) {
        receive(musicReport(info, m_clock.now()));
    });
    m_observers << center.observe(kSpotifyNotification, [this](const QVariantMap& info) {
        receive(spotifyReport(info, m_clock.now()));
    });
}

LiveNowPlaying::~LiveNowPlaying() = default;

std::optional<PlayerReport> LiveNowPlaying::musicReport(const QVariantMap& info, const QDateTime& now)
{
    return baseReport(MusicPlayer::music, info, QStringLiteral("Total Time"), now);
}

std::optional<PlayerReport> LiveNowPlaying::spotifyReport(const QVariantMap& info, const QDateTime& now)
{
    std::optional<PlayerReport> report = baseReport(MusicPlayer::spotify, info, QStringLiteral("Duration"), now);
    if (!report) {
        return report;
    }
    report->position = nonNegativeNumber(info.value(QStringLiteral("Playback Position")));
    const QVariant trackID = info.value(QStringLiteral("Track ID"));
    if (trackID.typeId() == QMetaType::QString && !trackID.toString().isEmpty()) {
        report->trackID = trackID.toString();
    }
    return report;
}

void LiveNowPlaying::receive(std::optional<PlayerReport> report)
{
    if (!report) {
        return;
    }
    m_reports.insert_or_assign(report->player, std::move(*report));
    refresh();
}

void LiveNowPlaying::receiveSystemState(const QJsonObject& state)
{
    SystemPlayerState converted = systemPlayerState(state, m_clock.now());
    if (converted.artwork) {
        QImage image;
        if (image.loadFromData(*converted.artwork)) {
            storeArtwork(makeArtworkImage(artworkKey(converted.report), std::move(image)));
        }
    }
    m_reports.insert_or_assign(MusicPlayer::system, std::move(converted.report));
    refresh();
}

void LiveNowPlaying::clearSystemState()
{
    if (m_reports.erase(MusicPlayer::system) > 0) {
        refresh();
    }
}

std::optional<PlayerReport> LiveNowPlaying::shownReport() const
{
    const auto candidate = [](const PlayerReport& report) {
        return report.state != PlayerReport::State::stopped && !report.title.isEmpty();
    };
    const bool anyPlaying = std::any_of(m_reports.begin(), m_reports.end(), [&](const auto& entry) {
        return candidate(entry.second) && entry.second.state == PlayerReport::State::playing;
    });
    const PlayerReport* shown = nullptr;
    for (const auto& [player, report] : m_reports) {
        if (!candidate(report) || (anyPlaying && report.state != PlayerReport::State::playing)) {
            continue;
        }
        if (shown == nullptr || report.reportedAt > shown->reportedAt) {
            shown = &report;
        }
    }
    return shown != nullptr ? std::optional<PlayerReport>(*shown) : std::nullopt;
}

void LiveNowPlaying::refresh()
{
    const std::optional<PlayerReport> shown = shownReport();
    if (shown) {
        requestArtwork(*shown);
    }
    m_nowPlaying = shown ? std::optional<NowPlaying>(makeNowPlaying(*shown, m_clock.now())) : std::nullopt;
    emit nowPlayingChanged();
    if (shown && shown->state == PlayerReport::State::playing) {
        if (!m_timer.isActive()) {
            QPointer<LiveNowPlaying> self(this);
            m_timer = m_scheduler.scheduleRepeating(kTick, [self] {
                if (self) {
                    self->refresh();
                }
            });
        }
    } else {
        m_timer.reset();
    }
}

QString LiveNowPlaying::playbackTimeText(double seconds)
{
    const auto whole = static_cast<long long>(std::floor(std::max(0.0, seconds)));
    return QStringLiteral("%1:%2").arg(whole / 60).arg(whole % 60, 2, 10, QLatin1Char('0'));
}

NowPlaying LiveNowPlaying::makeNowPlaying(const PlayerReport& report, const QDateTime& now) const
{
    NowPlaying value;
    const bool playing = report.state == PlayerReport::State::playing;
    const double since = playing ? std::max(0.0, report.reportedAt.msecsTo(now) / 1000.0) : 0.0;
    const double position = report.position.value_or(0);
    if (report.duration && *report.duration > 0) {
        const double duration = *report.duration;
        const double elapsed = std::min(duration, position + since);
        value.elapsed = playbackTimeText(elapsed);
        value.remaining = QStringLiteral("-") + playbackTimeText(duration - elapsed);
        value.progress = elapsed / duration;
    }
    value.title = report.title;
    value.artist = report.artist;
    value.isPlaying = playing;
    if (const auto cached = m_artworks.find(artworkKey(report)); cached != m_artworks.end()) {
        value.artwork = cached->second;
    }
    value.controlsBlocked = m_blockedPlayers.contains(report.player);
    if (m_controlNote && m_controlNote->player == report.player && now < m_controlNote->until) {
        value.controlNote = m_controlNote->text;
    }
    return value;
}

void LiveNowPlaying::requestArtwork(const PlayerReport& report)
{
    if (report.player == MusicPlayer::system || !m_fetcher) {
        return;
    }
    const QString key = artworkKey(report);
    if (m_artworks.contains(key) || m_lookups.contains(key)) {
        return;
    }
    m_lookups.insert(key);
    QPointer<LiveNowPlaying> self(this);
    fetchArtwork(self, m_fetcher, report, [self](ArtworkImage artwork) {
        self->storeArtwork(artwork);
        self->refresh();
    });
}

void LiveNowPlaying::storeArtwork(const ArtworkImage& artwork)
{
    m_artworks.insert_or_assign(artwork.key, artwork);
    std::erase(m_artworkOrder, artwork.key);
    m_artworkOrder.push_back(artwork.key);
    while (m_artworkOrder.size() > kArtworkCacheSize) {
        const QString oldest = m_artworkOrder.front();
        m_artworkOrder.erase(m_artworkOrder.begin());
        m_artworks.erase(oldest);
        m_lookups.erase(oldest);
    }
}

void LiveNowPlaying::press(PlayerCommand command)
{
    const QString name = playerCommandName(command);
    if (!m_controller) {
        log(QStringLiteral("press %1: no controller").arg(name));
        return;
    }
    const std::optional<PlayerReport> shown = shownReport();
    if (!shown) {
        log(QStringLiteral("press %1: no player shown").arg(name));
        return;
    }
    log(QStringLiteral("press %1: sending to %2").arg(name, musicPlayerRawValue(shown->player)));
    QPointer<LiveNowPlaying> self(this);
    sendCommand(self, m_controller, command, shown->player,
                [self](PlayerCommand sent, MusicPlayer player, PlayerControlResult result) {
                    self->handleControlResult(sent, player, result);
                });
}

QString LiveNowPlaying::displayName(MusicPlayer player) const
{
    switch (player) {
    case MusicPlayer::music: return QStringLiteral("Music");
    case MusicPlayer::spotify: return QStringLiteral("Spotify");
    case MusicPlayer::system: break;
    }
    if (const auto system = m_reports.find(MusicPlayer::system);
        system != m_reports.end() && system->second.sourceBundle && appDisplayName) {
        if (const std::optional<QString> name = appDisplayName(*system->second.sourceBundle);
            name && !name->isEmpty()) {
            return *name;
        }
    }
    return tr("The player");
}

void LiveNowPlaying::handleControlResult(PlayerCommand command, MusicPlayer player, PlayerControlResult result)
{
    log(QStringLiteral("press %1 to %2: %3")
            .arg(playerCommandName(command), musicPlayerRawValue(player), result.name()));
    const QString name = displayName(player);
    switch (result.kind) {
    case PlayerControlResult::Kind::sent:
        m_blockedPlayers.erase(player);
        m_controlNote.reset();
        break;
    case PlayerControlResult::Kind::notPermitted:
        m_blockedPlayers.insert(player);
        m_controlNote.reset();
        break;
    case PlayerControlResult::Kind::notRunning: showControlNote(player, tr("%1 isn't running").arg(name)); break;
    case PlayerControlResult::Kind::timedOut:
        showControlNote(player, tr("%1 didn't answer: reopen %1 and try again").arg(name));
        break;
    case PlayerControlResult::Kind::failed:
        showControlNote(player, tr("Couldn't control %1 (error %2)").arg(name).arg(result.number));
        break;
    }
    refresh();
}

void LiveNowPlaying::showControlNote(MusicPlayer player, const QString& text)
{
    m_controlNote = ControlNote {player, text, m_clock.now().addMSecs(kNoteMilliseconds)};
    QPointer<LiveNowPlaying> self(this);
    m_noteRefresh = m_scheduler.schedule(kNoteRefresh, [self] {
        if (self) {
            self->refresh();
        }
    });
}

void LiveNowPlaying::seek(double fraction)
{
    if (!m_controller) {
        return;
    }
    const std::optional<PlayerReport> shown = shownReport();
    if (!shown || !shown->duration || *shown->duration <= 0) {
        return;
    }
    const double limited = std::isnan(fraction) ? 0.0 : std::clamp(fraction, 0.0, 1.0);
    const double target = *shown->duration * limited;
    const MusicPlayer player = shown->player;
    log(QStringLiteral("seek %1").arg(musicPlayerRawValue(player)));
    PlayerReport moved = *shown;
    moved.position = target;
    moved.reportedAt = m_clock.now();
    m_reports.insert_or_assign(player, moved);
    refresh();
    QPointer<LiveNowPlaying> self(this);
    sendSeek(self, m_controller, target, player, [self, player](PlayerControlResult result) {
        self->log(QStringLiteral("seek %1: %2").arg(musicPlayerRawValue(player), result.name()));
    });
}

void LiveNowPlaying::log(const QString& line) const
{
    if (diagnostics) {
        diagnostics(line);
    }
}

} // namespace brenlux
