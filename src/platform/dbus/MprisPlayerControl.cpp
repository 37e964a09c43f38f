#include "platform/dbus/MprisPlayerControl.h"

#include "core/SerialQueue.h"
#include "services/MusicControlLog.h"

#include <QDBusArgument>
#include <QDBusError>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusVariant>

namespace brenlux {

const QString MprisPlayerControl::kSpotifyName = QStringLiteral("org.mpris.MediaPlayer2.spotify");

namespace {

const QString kPath = QStringLiteral("/org/mpris/MediaPlayer2");
const QString kPlayerInterface = QStringLiteral("org.mpris.MediaPlayer2.Player");

struct Outcome {
    PlayerControlResult result;
    QString error; // the D-Bus error name of a failed call
};

QDBusMessage playerCall(const QString& owner, const QString& interface, const QString& method)
{
    QDBusMessage message = QDBusMessage::createMethodCall(owner, kPath, interface, method);
    message.setAutoStartService(false);
    return message;
}

// The unique name that owns `name`; empty when none does. A plain message: this runs on the
// player-control thread, away from the connection's interface object.
QString nameOwner(QDBusConnection& bus, const QString& name, int timeoutMs)
{
    QDBusMessage ask = QDBusMessage::createMethodCall(QStringLiteral("org.freedesktop.DBus"),
                                                      QStringLiteral("/org/freedesktop/DBus"),
                                                      QStringLiteral("org.freedesktop.DBus"), QStringLiteral("GetNameOwner"));
    ask << name;
    const QDBusMessage reply = bus.call(ask, QDBus::Block, timeoutMs);
    return reply.type() == QDBusMessage::ReplyMessage ? reply.arguments().value(0).toString() : QString();
}

bool stillOwned(QDBusConnection& bus, const QString& name, const QString& owner)
{
    return nameOwner(bus, name, 5000) == owner;
}

Outcome outcomeOf(QDBusConnection& bus, const QString& name, const QString& owner, const QDBusMessage& reply)
{
    if (reply.type() == QDBusMessage::ReplyMessage) {
        return {PlayerControlResult::sent(), {}};
    }
    const QString error = reply.errorName();
    const QDBusError::ErrorType type = QDBusError(reply).type();
    if (type == QDBusError::AccessDenied) {
        return {PlayerControlResult::notPermitted(), error};
    }
    if (!stillOwned(bus, name, owner) || type == QDBusError::ServiceUnknown || type == QDBusError::Disconnected) {
        return {PlayerControlResult::notRunning(), error};
    }
    if (type == QDBusError::NoReply || type == QDBusError::Timeout || type == QDBusError::TimedOut) {
        return {PlayerControlResult::timedOut(), error};
    }
    return {PlayerControlResult::failed(-1), error};
}

// On the player-control queue: the whole exchange with the player.
Outcome perform(QDBusConnection bus, const QString& name, const QString& method, bool seeking, qint64 micros,
                int timeoutMs)
{
    const QString owner = nameOwner(bus, name, timeoutMs);
    if (owner.isEmpty()) {
        return {PlayerControlResult::notRunning(), {}};
    }
    QDBusMessage message = playerCall(owner, kPlayerInterface, method);
    if (seeking) {
        QDBusMessage read = playerCall(owner, QStringLiteral("org.freedesktop.DBus.Properties"), QStringLiteral("Get"));
        read << kPlayerInterface << QStringLiteral("Metadata");
        const QDBusMessage metadataReply = bus.call(read, QDBus::Block, timeoutMs);
        if (metadataReply.type() != QDBusMessage::ReplyMessage) {
            return outcomeOf(bus, name, owner, metadataReply);
        }
        QVariantMap metadata;
        const QVariant value = qvariant_cast<QDBusVariant>(metadataReply.arguments().value(0)).variant();
        if (value.userType() == qMetaTypeId<QDBusArgument>()) {
            metadata = qdbus_cast<QVariantMap>(value);
        }
        const QVariant track = metadata.value(QStringLiteral("mpris:trackid"));
        if (track.userType() != qMetaTypeId<QDBusObjectPath>()) {
            return {PlayerControlResult::failed(-1), QStringLiteral("no track id")};
        }
        message << QVariant::fromValue(track.value<QDBusObjectPath>()) << QVariant::fromValue(micros);
    }
    const QDBusMessage reply = bus.call(message, QDBus::Block, timeoutMs);
    return outcomeOf(bus, name, owner, reply);
}

QString methodFor(PlayerCommand command)
{
    switch (command) {
    case PlayerCommand::previous: return QStringLiteral("Previous");
    case PlayerCommand::playPause: return QStringLiteral("PlayPause");
    case PlayerCommand::next: return QStringLiteral("Next");
    }
    return {};
}

} // namespace

MprisPlayerControl::MprisPlayerControl(QDBusConnection bus, std::chrono::milliseconds timeLimit)
    : diagnostics(logMusicControl)
    , m_bus(std::move(bus))
    , m_timeLimit(timeLimit)
{
}

QCoro::Task<PlayerControlResult> MprisPlayerControl::send(PlayerCommand command, MusicPlayer player)
{
    return call(player, methodFor(command), false, 0);
}

QCoro::Task<PlayerControlResult> MprisPlayerControl::seek(double seconds, MusicPlayer player)
{
    return call(player, QStringLiteral("SetPosition"), true, positionMicros(seconds));
}

QCoro::Task<PlayerControlResult> MprisPlayerControl::call(MusicPlayer player, QString method, bool seeking,
                                                          qint64 micros)
{
    if (player != MusicPlayer::spotify) {
        // No Music app on Linux; the system player goes through the now-playing helper.
        co_return player == MusicPlayer::music ? PlayerControlResult::notRunning() : PlayerControlResult::failed(-1);
    }
    const int timeoutMs = int(m_timeLimit.count());
    auto work = [bus = m_bus, method, seeking, micros, timeoutMs] {
        return perform(bus, kSpotifyName, method, seeking, micros, timeoutMs);
    };
    auto task = SerialQueue::named(SerialQueue::labelFor(QStringLiteral("player-control"))).run(std::move(work));
    const Outcome outcome = co_await std::move(task);
    if (!outcome.error.isEmpty() && diagnostics) {
        diagnostics(QStringLiteral("%1 failed: %2 (%3)").arg(method, outcome.error, outcome.result.name()));
    }
    co_return outcome.result;
}

} // namespace brenlux
