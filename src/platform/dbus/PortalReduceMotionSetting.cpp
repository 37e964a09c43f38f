#include "platform/dbus/PortalReduceMotionSetting.h"

#include "platform/dbus/DesktopPortalSetting.h"

namespace brenlux {

PortalReduceMotionSetting::PortalReduceMotionSetting(QObject* parent)
    : PortalReduceMotionSetting(QDBusConnection::sessionBus(), parent)
{
}

PortalReduceMotionSetting::PortalReduceMotionSetting(QDBusConnection bus, QObject* parent)
    : SystemReduceMotionSetting(parent)
{
    auto* setting = new DesktopPortalSetting(std::move(bus), QStringLiteral("org.gnome.desktop.interface"),
                                             QStringLiteral("enable-animations"), this);
    // Animations switched off means reduced motion; anything else (or nothing) means not.
    connect(setting, &DesktopPortalSetting::changed, this, [this](const QVariant& value) {
        apply(value.userType() == QMetaType::Bool && !value.toBool());
    });
}

void PortalReduceMotionSetting::apply(bool reduce)
{
    if (reduce != m_reduceMotion) {
        m_reduceMotion = reduce;
        emit changed();
    }
}

} // namespace brenlux
