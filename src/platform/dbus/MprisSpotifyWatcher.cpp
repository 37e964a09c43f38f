#include "platform/dbus/MprisSpotifyWatcher.h"

#include "platform/dbus/MprisPlayerControl.h"
#include "platform/dbus/MprisValues.h"

#include <QDBusArgument>
#include <QDBusConnectionInterface>
#include <QDBusObjectPath>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDBusVariant>

namespace brenlux {

namespace {

const QString kPath = QStringLiteral("/org/mpris/MediaPlayer2");
const QString kPlayerInterface = QStringLiteral("org.mpris.MediaPlayer2.Player");
const QString kProperties = QStringLiteral("org.freedesktop.DBus.Properties");

// "spotify:track:ID" from the player's track id ("/com/spotify/track/ID" or already that form).
QString spotifyTrackID(const QVariant& value)
{
    const QString text = mpris::trackPath(value);
    static const QString prefix = QStringLiteral("/com/spotify/track/");
    if (text.startsWith(prefix) && text.size() > prefix.size()) {
        return QStringLiteral("spotify:track:") + text.mid(prefix.size());
    }
    return text.startsWith(QLatin1String("spotify:track:")) ? text : QString();
}

QString trackIdentity(const QVariantMap& metadata)
{
    return spotifyTrackID(metadata.value(QStringLiteral("mpris:trackid"))) + u'\n'
        + metadata.value(QStringLiteral("xesam:title")).toString();
}

} // namespace

MprisSpotifyWatcher::MprisSpotifyWatcher(Post post, QDBusConnection bus, QObject* parent)
    : QObject(parent)
    , m_bus(std::move(bus))
    , m_post(std::move(post))
{
}

MprisSpotifyWatcher::~MprisSpotifyWatcher() = default;

void MprisSpotifyWatcher::start()
{
    if (!m_bus.isConnected()) {
        return;
    }
    m_bus.connect(QStringLiteral("org.freedesktop.DBus"), QStringLiteral("/org/freedesktop/DBus"),
                  QStringLiteral("org.freedesktop.DBus"), QStringLiteral("NameOwnerChanged"), this,
                  SLOT(onNameOwnerChanged(QString, QString, QString)));
    m_bus.connect(QString(), kPath, kProperties, QStringLiteral("PropertiesChanged"), this,
                  SLOT(onPropertiesChanged(QString, QVariantMap, QStringList, QDBusMessage)));
    m_bus.connect(QString(), kPath, kPlayerInterface, QStringLiteral("Seeked"), this,
                  SLOT(onSeeked(qlonglong, QDBusMessage)));
    follow(m_bus.interface()->serviceOwner(MprisPlayerControl::kSpotifyName).value());
}

QVariantMap MprisSpotifyWatcher::userInfo(const QString& status, const QVariantMap& metadata,
                                          std::optional<qint64> position)
{
    QVariantMap info {{QStringLiteral("Player State"), status}};
    if (const auto title = mpris::asText(metadata.value(QStringLiteral("xesam:title")))) {
        info.insert(QStringLiteral("Name"), *title);
    }
    if (const auto artist = mpris::asArtists(metadata.value(QStringLiteral("xesam:artist")))) {
        info.insert(QStringLiteral("Artist"), *artist);
    }
    if (const auto length = mpris::asMicros(metadata.value(QStringLiteral("mpris:length")))) {
        info.insert(QStringLiteral("Duration"), double(*length) / 1000.0);
    }
    if (position) {
        info.insert(QStringLiteral("Playback Position"), double(*position) / 1'000'000.0);
    }
    if (const QString track = spotifyTrackID(metadata.value(QStringLiteral("mpris:trackid"))); !track.isEmpty()) {
        info.insert(QStringLiteral("Track ID"), track);
    }
    return info;
}

void MprisSpotifyWatcher::onNameOwnerChanged(const QString& name, const QString&, const QString& newOwner)
{
    if (name == MprisPlayerControl::kSpotifyName) {
        follow(newOwner);
    }
}

void MprisSpotifyWatcher::follow(const QString& owner)
{
    const bool hadOwner = !m_owner.isEmpty();
    m_owner = owner;
    m_status.clear();
    m_metadata.clear();
    m_position.reset();
    if (owner.isEmpty()) {
        if (hadOwner && m_post) {
            m_post({{QStringLiteral("Player State"), QStringLiteral("Stopped")}});
        }
        return;
    }
    readAll();
}

void MprisSpotifyWatcher::readAll()
{
    QDBusMessage call = QDBusMessage::createMethodCall(m_owner, kPath, kProperties, QStringLiteral("GetAll"));
    call << kPlayerInterface;
    auto* watcher = new QDBusPendingCallWatcher(m_bus.asyncCall(call), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [this, owner = m_owner](QDBusPendingCallWatcher* w) {
        w->deleteLater();
        const QDBusPendingReply<QVariantMap> reply = *w;
        if (reply.isError() || owner != m_owner) {
            return;
        }
        const QVariantMap values = reply.value();
        m_status = mpris::plain(values.value(QStringLiteral("PlaybackStatus"))).toString();
        m_metadata = mpris::asMap(values.value(QStringLiteral("Metadata")));
        m_position = mpris::asMicros(values.value(QStringLiteral("Position")));
        post();
    });
}

void MprisSpotifyWatcher::readPosition()
{
    QDBusMessage call = QDBusMessage::createMethodCall(m_owner, kPath, kProperties, QStringLiteral("Get"));
    call << kPlayerInterface << QStringLiteral("Position");
    auto* watcher = new QDBusPendingCallWatcher(m_bus.asyncCall(call), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [this, owner = m_owner](QDBusPendingCallWatcher* w) {
        w->deleteLater();
        const QDBusPendingReply<QDBusVariant> reply = *w;
        if (reply.isError() || owner != m_owner) {
            return;
        }
        m_position = mpris::asMicros(reply.value().variant());
        post();
    });
}

void MprisSpotifyWatcher::onPropertiesChanged(const QString& interface, const QVariantMap& changed,
                                              const QStringList& invalidated, const QDBusMessage& message)
{
    if (m_owner.isEmpty() || message.service() != m_owner || interface != kPlayerInterface) {
        return; // only the current owner of Spotify's name speaks for it
    }
    bool reread = false;
    if (changed.contains(QStringLiteral("PlaybackStatus"))) {
        const QString status = mpris::plain(changed.value(QStringLiteral("PlaybackStatus"))).toString();
        reread = status != m_status;
        m_status = status;
    }
    if (changed.contains(QStringLiteral("Metadata"))) {
        const QVariantMap metadata = mpris::asMap(changed.value(QStringLiteral("Metadata")));
        reread = reread || trackIdentity(metadata) != trackIdentity(m_metadata);
        m_metadata = metadata;
    }
    if (!invalidated.isEmpty()) {
        readAll();
        return;
    }
    post();
    if (reread) {
        readPosition();
    }
}

void MprisSpotifyWatcher::onSeeked(qlonglong position, const QDBusMessage& message)
{
    if (m_owner.isEmpty() || message.service() != m_owner) {
        return;
    }
    m_position = position >= 0 ? std::optional<qint64>(position) : std::nullopt;
    post();
}

void MprisSpotifyWatcher::post()
{
    if (m_post && !m_status.isEmpty()) {
        m_post(userInfo(m_status, m_metadata, m_position));
    }
}

} // namespace brenlux
