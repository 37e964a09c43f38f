#include "NowPlayingStream.h"

#include "MprisNames.h"
#include "PlayerCommands.h"

#include "ai_usage/UsageHttp.h"
#include "platform/dbus/MprisValues.h"

#include <QDBusArgument>
#include <QDBusConnectionInterface>
#include <QDBusObjectPath>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDBusVariant>
#include <QFile>
#include <QJsonDocument>
#include <QPointer>

#include <QCoroTask>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace brenlux::nowplaying {

namespace {

constexpr qint64 kMaxArtworkBytes = 5'000'000;
constexpr int kCommandTimeoutMs = 5000;

// Writes all of `bytes` to standard output; a closed output ends the helper.
void writeOut(const QByteArray& bytes)
{
    qsizetype done = 0;
    while (done < bytes.size()) {
        const ssize_t written = ::write(STDOUT_FILENO, bytes.constData() + done, size_t(bytes.size() - done));
        if (written < 0 && errno == EINTR) {
            continue;
        }
        if (written <= 0) {
            ::_exit(0);
        }
        done += written;
    }
}

// A local cover: a regular file of at most kMaxArtworkBytes, opened without blocking (a FIFO or a
// device is refused by its type before anything is read).
QByteArray readLocalArtwork(const QString& path)
{
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) {
        return {};
    }
    QByteArray bytes;
    struct stat info {};
    if (::fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && info.st_size <= kMaxArtworkBytes) {
        bytes.resize(qsizetype(info.st_size) + 1);
        qsizetype total = 0;
        while (total < bytes.size()) {
            const ssize_t got = ::read(fd, bytes.data() + total, size_t(bytes.size() - total));
            if (got < 0 && errno == EINTR) {
                continue;
            }
            if (got <= 0) {
                break;
            }
            total += got;
        }
        bytes.truncate(total > kMaxArtworkBytes ? 0 : total);
    }
    ::close(fd);
    return bytes;
}

qint64 epochMicros(const QDateTime& time)
{
    return time.toMSecsSinceEpoch() * 1000;
}

QString trackIdentity(const QVariantMap& metadata)
{
    return mpris::trackPath(metadata.value(QStringLiteral("mpris:trackid"))) + u'\n'
        + metadata.value(QStringLiteral("xesam:title")).toString();
}

QCoro::Task<> fetchArtwork(QPointer<NowPlayingStream> stream, UsageHttpClient* client, QUrl url,
                           std::function<void(QByteArray)> done)
{
    UsageHttpRequest request;
    request.url = url;
    request.abandonedWith = stream.data();
    const UsageHttpResponse response = co_await client->send(std::move(request));
    if (stream && response.outcome == UsageHttpResponse::Outcome::answered && response.status == 200) {
        done(response.body);
    }
}

} // namespace

NowPlayingStream::NowPlayingStream(QDBusConnection bus, int debounceMs, QObject* parent)
    : QObject(parent)
    , m_bus(std::move(bus))
    , m_http(std::make_unique<UsageHttpClient>(kMaxArtworkBytes))
{
    m_debounce.setSingleShot(true);
    m_debounce.setInterval(debounceMs);
    connect(&m_debounce, &QTimer::timeout, this, &NowPlayingStream::emitLine);
}

NowPlayingStream::~NowPlayingStream() = default;

bool NowPlayingStream::start()
{
    if (!m_bus.isConnected()) {
        return false;
    }
    m_bus.connect(QStringLiteral("org.freedesktop.DBus"), QStringLiteral("/org/freedesktop/DBus"),
                  QStringLiteral("org.freedesktop.DBus"), QStringLiteral("NameOwnerChanged"), this,
                  SLOT(onNameOwnerChanged(QString, QString, QString)));
    m_bus.connect(QString(), kMprisPath, kPropertiesInterface, QStringLiteral("PropertiesChanged"), this,
                  SLOT(onPropertiesChanged(QString, QVariantMap, QStringList, QDBusMessage)));
    m_bus.connect(QString(), kMprisPath, kPlayerInterface, QStringLiteral("Seeked"), this,
                  SLOT(onSeeked(qlonglong, QDBusMessage)));
    m_bus.registerObject(kServicePath, this, QDBusConnection::ExportAllSlots);
    m_bus.registerService(kServiceName);
    const QStringList names = m_bus.interface()->registeredServiceNames().value();
    for (const QString& name : names) {
        if (isFollowedPlayer(name)) {
            addPlayer(name, m_bus.interface()->serviceOwner(name).value());
        }
    }
    schedule();
    return true;
}

void NowPlayingStream::addPlayer(const QString& name, const QString& owner)
{
    if (owner.isEmpty()) {
        return;
    }
    Player player;
    player.owner = owner;
    player.changedOrder = ++m_order;
    m_players.insert_or_assign(name, std::move(player));
    readAll(name);
}

void NowPlayingStream::onNameOwnerChanged(const QString& name, const QString&, const QString& newOwner)
{
    if (!isFollowedPlayer(name)) {
        return;
    }
    m_players.erase(name);
    addPlayer(name, newOwner);
    schedule();
}

void NowPlayingStream::readAll(const QString& name)
{
    const QString owner = m_players.at(name).owner;
    QPointer<NowPlayingStream> self(this);
    for (const QString& interface : {kPlayerInterface, kRootInterface}) {
        QDBusMessage call = QDBusMessage::createMethodCall(owner, kMprisPath, kPropertiesInterface,
                                                           QStringLiteral("GetAll"));
        call << interface;
        auto* watcher = new QDBusPendingCallWatcher(m_bus.asyncCall(call), this);
        connect(watcher, &QDBusPendingCallWatcher::finished, this, [this, name, owner, interface](QDBusPendingCallWatcher* w) {
            w->deleteLater();
            const QDBusPendingReply<QVariantMap> reply = *w;
            const auto found = m_players.find(name);
            if (reply.isError() || found == m_players.end() || found->second.owner != owner) {
                return;
            }
            if (interface == kRootInterface) {
                found->second.desktopEntry = mpris::asText(reply.value().value(QStringLiteral("DesktopEntry"))).value_or(QString());
            } else {
                applyPlayerProperties(found->second, name, reply.value());
            }
            schedule();
        });
    }
}

void NowPlayingStream::readPosition(const QString& name)
{
    const QString owner = m_players.at(name).owner;
    QDBusMessage call = QDBusMessage::createMethodCall(owner, kMprisPath, kPropertiesInterface, QStringLiteral("Get"));
    call << kPlayerInterface << QStringLiteral("Position");
    auto* watcher = new QDBusPendingCallWatcher(m_bus.asyncCall(call), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [this, name, owner](QDBusPendingCallWatcher* w) {
        w->deleteLater();
        const QDBusPendingReply<QDBusVariant> reply = *w;
        const auto found = m_players.find(name);
        if (reply.isError() || found == m_players.end() || found->second.owner != owner) {
            return;
        }
        found->second.position = mpris::asMicros(reply.value().variant());
        found->second.positionTakenAt = QDateTime::currentDateTimeUtc();
        schedule();
    });
}

void NowPlayingStream::applyPlayerProperties(Player& player, const QString& name, const QVariantMap& changed)
{
    bool reread = false;
    if (changed.contains(QStringLiteral("PlaybackStatus"))) {
        const QString status = mpris::asText(changed.value(QStringLiteral("PlaybackStatus"))).value_or(QString());
        if (status != player.status) {
            player.status = status;
            player.changedOrder = ++m_order;
            if (status == QLatin1String("Playing")) {
                player.playingOrder = player.changedOrder;
            }
            reread = true;
        }
    }
    if (changed.contains(QStringLiteral("Metadata"))) {
        const QVariantMap metadata = mpris::asMap(changed.value(QStringLiteral("Metadata")));
        reread = reread || trackIdentity(metadata) != trackIdentity(player.metadata);
        player.metadata = metadata;
        readArtwork(name, player);
    }
    if (changed.contains(QStringLiteral("Position"))) {
        player.position = mpris::asMicros(changed.value(QStringLiteral("Position")));
        player.positionTakenAt = QDateTime::currentDateTimeUtc();
    } else if (reread) {
        readPosition(name);
    }
}

void NowPlayingStream::readArtwork(const QString& name, Player& player)
{
    const QString text = mpris::asText(player.metadata.value(QStringLiteral("mpris:artUrl"))).value_or(QString());
    if (text == player.artUrl) {
        return;
    }
    player.artUrl = text;
    player.art.clear();
    const QUrl url(text, QUrl::StrictMode);
    if (url.isLocalFile()) {
        player.art = readLocalArtwork(url.toLocalFile());
    } else if ((url.scheme() == QLatin1String("https") || url.scheme() == QLatin1String("http"))
               && !url.host().isEmpty()) {
        const QString owner = player.owner;
        fetchArtwork(QPointer<NowPlayingStream>(this), m_http.get(), url, [this, name, owner, text](QByteArray bytes) {
            const auto found = m_players.find(name);
            if (found != m_players.end() && found->second.owner == owner && found->second.artUrl == text) {
                found->second.art = std::move(bytes);
                schedule();
            }
        });
    }
}

NowPlayingStream::Player* NowPlayingStream::playerByOwner(const QString& owner, QString* name)
{
    for (auto& [playerName, player] : m_players) {
        if (player.owner == owner) {
            if (name != nullptr) {
                *name = playerName;
            }
            return &player;
        }
    }
    return nullptr;
}

void NowPlayingStream::onPropertiesChanged(const QString& interface, const QVariantMap& changed,
                                           const QStringList& invalidated, const QDBusMessage& message)
{
    QString name;
    Player* player = playerByOwner(message.service(), &name);
    if (player == nullptr) {
        return; // not the owner of a followed player's name
    }
    if (interface == kRootInterface && changed.contains(QStringLiteral("DesktopEntry"))) {
        player->desktopEntry = mpris::asText(changed.value(QStringLiteral("DesktopEntry"))).value_or(QString());
    } else if (interface == kPlayerInterface) {
        applyPlayerProperties(*player, name, changed);
        if (!invalidated.isEmpty()) {
            readAll(name);
        }
    }
    schedule();
}

void NowPlayingStream::onSeeked(qlonglong position, const QDBusMessage& message)
{
    Player* player = playerByOwner(message.service());
    if (player == nullptr) {
        return;
    }
    player->position = position >= 0 ? std::optional<qint64>(position) : std::nullopt;
    player->positionTakenAt = QDateTime::currentDateTimeUtc();
    schedule();
}

QString NowPlayingStream::shownName() const
{
    // The player that last went to playing while it still plays, else whose status changed last.
    QString shown;
    quint64 best = 0;
    for (const auto& [name, player] : m_players) {
        if (player.status == QLatin1String("Playing") && player.playingOrder >= best) {
            shown = name;
            best = player.playingOrder;
        }
    }
    if (!shown.isEmpty()) {
        return shown;
    }
    for (const auto& [name, player] : m_players) {
        if (player.changedOrder >= best) {
            shown = name;
            best = player.changedOrder;
        }
    }
    return shown;
}

QJsonObject NowPlayingStream::payload() const
{
    const QString name = shownName();
    if (name.isEmpty()) {
        return {};
    }
    const Player& player = m_players.at(name);
    QJsonObject object;
    object.insert(QStringLiteral("bundleIdentifier"),
                  player.desktopEntry.isEmpty() ? identityFromName(name) : player.desktopEntry);
    object.insert(QStringLiteral("playing"), player.status == QLatin1String("Playing"));
    if (const auto title = mpris::asText(player.metadata.value(QStringLiteral("xesam:title")))) {
        object.insert(QStringLiteral("title"), *title);
    }
    if (const auto artist = mpris::asArtists(player.metadata.value(QStringLiteral("xesam:artist")))) {
        object.insert(QStringLiteral("artist"), *artist);
    }
    if (const auto album = mpris::asText(player.metadata.value(QStringLiteral("xesam:album")))) {
        object.insert(QStringLiteral("album"), *album);
    }
    if (const auto length = mpris::asMicros(player.metadata.value(QStringLiteral("mpris:length")))) {
        object.insert(QStringLiteral("durationMicros"), double(*length));
    }
    if (player.position) {
        object.insert(QStringLiteral("elapsedTimeMicros"), double(*player.position));
        object.insert(QStringLiteral("timestampEpochMicros"), double(epochMicros(player.positionTakenAt)));
    }
    if (!player.art.isEmpty()) {
        object.insert(QStringLiteral("artworkData"), QString::fromLatin1(player.art.toBase64()));
    }
    return object;
}

void NowPlayingStream::schedule()
{
    if (!m_debounce.isActive()) {
        m_debounce.start();
    }
}

void NowPlayingStream::emitLine()
{
    const QJsonObject current = payload();
    QJsonObject line {{QStringLiteral("type"), QStringLiteral("data")}};
    if (!m_sentFull) {
        line.insert(QStringLiteral("diff"), false);
        line.insert(QStringLiteral("payload"), current);
        m_sentFull = true;
    } else {
        QJsonObject change;
        for (auto it = current.begin(); it != current.end(); ++it) {
            if (m_lastPayload.value(it.key()) != it.value()) {
                change.insert(it.key(), it.value());
            }
        }
        for (auto it = m_lastPayload.begin(); it != m_lastPayload.end(); ++it) {
            if (!current.contains(it.key())) {
                change.insert(it.key(), QJsonValue::Null);
            }
        }
        if (change.isEmpty()) {
            return;
        }
        line.insert(QStringLiteral("diff"), true);
        line.insert(QStringLiteral("payload"), change);
    }
    m_lastPayload = current;
    writeOut(QJsonDocument(line).toJson(QJsonDocument::Compact) + '\n');
}

int NowPlayingStream::Send(int command)
{
    const QString name = shownName();
    return sendToPlayer(m_bus, name.isEmpty() ? QString() : m_players.at(name).owner, command, kCommandTimeoutMs);
}

int NowPlayingStream::Seek(qlonglong micros)
{
    const QString name = shownName();
    return seekPlayer(m_bus, name.isEmpty() ? QString() : m_players.at(name).owner, micros, kCommandTimeoutMs);
}

} // namespace brenlux::nowplaying
