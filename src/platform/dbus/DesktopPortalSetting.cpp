#include "platform/dbus/DesktopPortalSetting.h"

#include "core/Log.h"

#include <QDBusError>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>

namespace brenlux {

BRENLUX_LOG(lcPortal, "portal")

namespace {

constexpr auto kPortalService = "org.freedesktop.portal.Desktop";
constexpr auto kPortalPath = "/org/freedesktop/portal/desktop";
constexpr auto kSettingsInterface = "org.freedesktop.portal.Settings";
constexpr int kReadTimeoutMs = 2000;

} // namespace

DesktopPortalSetting::DesktopPortalSetting(QString group, QString key, QObject* parent)
    : DesktopPortalSetting(QDBusConnection::sessionBus(), std::move(group), std::move(key), parent)
{
}

DesktopPortalSetting::DesktopPortalSetting(QDBusConnection bus, QString group, QString key, QObject* parent)
    : QObject(parent)
    , m_group(std::move(group))
    , m_key(std::move(key))
{
    if (!bus.isConnected()) {
        return;
    }
    // Naming the service makes the bus deliver only signals sent by its current owner.
    // The slot's argument type must be known to the meta-type system before D-Bus can match
    // the signal to it; nothing else may have registered it yet.
    qRegisterMetaType<QDBusVariant>();
    const bool following = bus.connect(QString::fromLatin1(kPortalService), QString::fromLatin1(kPortalPath),
                QString::fromLatin1(kSettingsInterface), QStringLiteral("SettingChanged"), this,
                SLOT(onSettingChanged(QString, QString, QDBusVariant)));
    if (!following) {
        qCWarning(lcPortal) << "cannot follow changes of" << m_group << m_key << bus.lastError().message();
    }
    QDBusMessage call = QDBusMessage::createMethodCall(QString::fromLatin1(kPortalService), QString::fromLatin1(kPortalPath),
                                                       QString::fromLatin1(kSettingsInterface), QStringLiteral("Read"));
    call << m_group << m_key;
    auto* watcher = new QDBusPendingCallWatcher(bus.asyncCall(call, kReadTimeoutMs), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [this](QDBusPendingCallWatcher* finished) {
        finished->deleteLater();
        const QDBusMessage reply = QDBusPendingReply<>(*finished).reply();
        if (reply.type() == QDBusMessage::ReplyMessage && !reply.arguments().isEmpty()) {
            apply(unwrap(reply.arguments().constFirst()));
        }
    });
}

QVariant DesktopPortalSetting::unwrap(QVariant value)
{
    while (value.userType() == qMetaTypeId<QDBusVariant>()) {
        value = value.value<QDBusVariant>().variant();
    }
    return value;
}

void DesktopPortalSetting::onSettingChanged(const QString& group, const QString& key, const QDBusVariant& value)
{
    if (group == m_group && key == m_key) {
        apply(unwrap(value.variant()));
    }
}

void DesktopPortalSetting::apply(const QVariant& value)
{
    if (value == m_value && value.userType() == m_value.userType()) {
        return;
    }
    m_value = value;
    emit changed(m_value);
}

} // namespace brenlux
