#pragma once

#include "panels/ReduceMotionSource.h"

#include <QDBusConnection>

namespace brenlux {

// The desktop portal's "org.gnome.desktop.interface enable-animations" read over the session
// bus: animations switched off means reduced motion. No portal, or no such setting, means off.
// The first reading arrives asynchronously and is announced through `changed` like any other.
class PortalReduceMotionSetting final : public SystemReduceMotionSetting {
    Q_OBJECT

public:
    explicit PortalReduceMotionSetting(QObject* parent = nullptr);
    // Reads the portal on another bus (tests).
    PortalReduceMotionSetting(QDBusConnection bus, QObject* parent);
    bool reduceMotion() const override { return m_reduceMotion; }

private:
    void apply(bool reduce);

    bool m_reduceMotion = false;
};

} // namespace brenlux
