#include "PlayerCommands.h"

#include "MprisNames.h"

#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusReply>
#include <QDBusVariant>

namespace brenlux::nowplaying {

namespace {

constexpr int kCallTimeoutMs = 5000;

std::optional<QVariant> readProperty(QDBusConnection& bus, const QString& owner, const QString& name, int timeoutMs)
{
    QDBusMessage call = QDBusMessage::createMethodCall(owner, kMprisPath, kPropertiesInterface, QStringLiteral("Get"));
    call << kPlayerInterface << name;
    const QDBusMessage reply = bus.call(call, QDBus::Block, timeoutMs);
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty()) {
        return std::nullopt;
    }
    return qvariant_cast<QDBusVariant>(reply.arguments().constFirst()).variant();
}

bool callPlayer(QDBusConnection& bus, const QString& owner, const QString& method, const QVariantList& arguments,
                int timeoutMs)
{
    QDBusMessage call = QDBusMessage::createMethodCall(owner, kMprisPath, kPlayerInterface, method);
    call.setArguments(arguments);
    return bus.call(call, QDBus::Block, timeoutMs).type() == QDBusMessage::ReplyMessage;
}

// An unreadable flag counts as a bus error, a flag of another type as false.
int checkFlag(QDBusConnection& bus, const QString& owner, const QString& name, int whenFalse, int timeoutMs)
{
    const std::optional<QVariant> value = readProperty(bus, owner, name, timeoutMs);
    if (!value) {
        return exitBusError;
    }
    return value->typeId() == QMetaType::Bool && value->toBool() ? exitSent : whenFalse;
}

QString commandMethod(int command)
{
    switch (command) {
    case 2: return QStringLiteral("PlayPause");
    case 4: return QStringLiteral("Next");
    case 5: return QStringLiteral("Previous");
    default: return {};
    }
}

// The unique name of the first playing, else the first paused followed player; empty when none.
QString choosePlayer(QDBusConnection& bus)
{
    const QStringList names = bus.interface()->registeredServiceNames().value();
    QString paused;
    for (const QString& name : names) {
        if (!isFollowedPlayer(name)) {
            continue;
        }
        const QString owner = bus.interface()->serviceOwner(name).value();
        if (owner.isEmpty()) {
            continue;
        }
        const QString status = readProperty(bus, owner, QStringLiteral("PlaybackStatus"), kCallTimeoutMs)
                                   .value_or(QVariant())
                                   .toString();
        if (status == QLatin1String("Playing")) {
            return owner;
        }
        if (status == QLatin1String("Paused") && paused.isEmpty()) {
            paused = owner;
        }
    }
    return paused;
}

int callService(QDBusConnection& bus, const QString& method, const QVariant& argument)
{
    QDBusMessage call = QDBusMessage::createMethodCall(kServiceName, kServicePath, kServiceName, method);
    call << argument;
    // The stream answers after its own call to the player, which waits at most kCallTimeoutMs.
    const QDBusMessage reply = bus.call(call, QDBus::Block, 3 * kCallTimeoutMs);
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty()) {
        return exitBusError;
    }
    return reply.arguments().constFirst().toInt();
}

} // namespace

int sendToPlayer(QDBusConnection bus, const QString& owner, int command, int timeoutMs)
{
    const QString method = commandMethod(command);
    if (method.isEmpty()) {
        return exitUsage;
    }
    if (owner.isEmpty()) {
        return exitNoPlayer;
    }
    if (const int status = checkFlag(bus, owner, QStringLiteral("CanControl"), exitCannotControl, timeoutMs);
        status != exitSent) {
        return status;
    }
    return callPlayer(bus, owner, method, {}, timeoutMs) ? exitSent : exitBusError;
}

int seekPlayer(QDBusConnection bus, const QString& owner, qint64 micros, int timeoutMs)
{
    if (owner.isEmpty()) {
        return exitNoPlayer;
    }
    for (const auto& [flag, whenFalse] : {std::pair {QStringLiteral("CanControl"), int(exitCannotControl)},
                                          std::pair {QStringLiteral("CanSeek"), int(exitCannotSeek)}}) {
        if (const int status = checkFlag(bus, owner, flag, whenFalse, timeoutMs); status != exitSent) {
            return status;
        }
    }
    // SetPosition needs the track's id; without one, a relative Seek from the current position.
    const std::optional<QVariant> metadata = readProperty(bus, owner, QStringLiteral("Metadata"), timeoutMs);
    QVariantMap values;
    if (metadata && metadata->userType() == qMetaTypeId<QDBusArgument>()) {
        values = qdbus_cast<QVariantMap>(*metadata);
    }
    const QVariant trackID = values.value(QStringLiteral("mpris:trackid"));
    if (trackID.userType() == qMetaTypeId<QDBusObjectPath>()) {
        return callPlayer(bus, owner, QStringLiteral("SetPosition"),
                          {QVariant::fromValue(trackID.value<QDBusObjectPath>()), QVariant::fromValue(micros)},
                          timeoutMs)
            ? exitSent
            : exitBusError;
    }
    const std::optional<QVariant> position = readProperty(bus, owner, QStringLiteral("Position"), timeoutMs);
    bool ok = false;
    const qint64 current = position ? position->toLongLong(&ok) : 0;
    if (!ok) {
        return exitBusError;
    }
    return callPlayer(bus, owner, QStringLiteral("Seek"), {QVariant::fromValue(qint64(micros - current))}, timeoutMs)
        ? exitSent
        : exitBusError;
}

int runSend(QDBusConnection bus, int command)
{
    if (commandMethod(command).isEmpty()) {
        return exitUsage;
    }
    if (bus.interface()->isServiceRegistered(kServiceName).value()) {
        return callService(bus, QStringLiteral("Send"), command);
    }
    return sendToPlayer(bus, choosePlayer(bus), command, kCallTimeoutMs);
}

int runSeek(QDBusConnection bus, qint64 micros)
{
    if (bus.interface()->isServiceRegistered(kServiceName).value()) {
        return callService(bus, QStringLiteral("Seek"), QVariant::fromValue(micros));
    }
    return seekPlayer(bus, choosePlayer(bus), micros, kCallTimeoutMs);
}

} // namespace brenlux::nowplaying
