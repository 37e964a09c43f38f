#include "platform/dbus/AtSpiAccessibility.h"

#include <QDBusMessage>
#include <QDBusReply>
#include <QDBusVariant>

namespace brenlux {

namespace {

const QString kService = QStringLiteral("org.a11y.Bus");
const QString kPath = QStringLiteral("/org/a11y/bus");
const QString kProperties = QStringLiteral("org.freedesktop.DBus.Properties");
const QString kStatus = QStringLiteral("org.a11y.Status");
const QString kEnabled = QStringLiteral("IsEnabled");
constexpr int kTimeoutMs = 1000;

} // namespace

AtSpiAccessibility::AtSpiAccessibility(QDBusConnection bus)
    : m_bus(std::move(bus))
{
}

bool AtSpiAccessibility::isTrusted() const
{
    if (!m_bus.isConnected()) {
        return false;
    }
    QDBusMessage get = QDBusMessage::createMethodCall(kService, kPath, kProperties, QStringLiteral("Get"));
    get << kStatus << kEnabled;
    const QDBusReply<QDBusVariant> reply = m_bus.call(get, QDBus::Block, kTimeoutMs);
    return reply.isValid() && reply.value().variant().toBool();
}

bool AtSpiAccessibility::requestTrust()
{
    if (!m_bus.isConnected()) {
        return false;
    }
    QDBusMessage set = QDBusMessage::createMethodCall(kService, kPath, kProperties, QStringLiteral("Set"));
    set << kStatus << kEnabled << QVariant::fromValue(QDBusVariant(true));
    const QDBusMessage reply = m_bus.call(set, QDBus::Block, kTimeoutMs);
    return reply.type() == QDBusMessage::ReplyMessage;
}

PermissionStatus AtSpiAccessibility::status(bool trusted, bool askedBefore)
{
    if (trusted) {
        return PermissionStatus::allowed;
    }
    return askedBefore ? PermissionStatus::notAllowed : PermissionStatus::notRequested;
}

} // namespace brenlux
