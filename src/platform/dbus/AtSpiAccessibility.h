#pragma once

#include "preferences/SettingsEnums.h"

#include <QDBusConnection>

namespace brenlux {

// Accessibility trust on Linux: other apps' tabs and windows can be read through AT-SPI only
// while the desktop's accessibility bus is enabled (org.a11y.Status.IsEnabled of the
// org.a11y.Bus service on the session bus). Asking for trust turns that switch on.
class AtSpiAccessibility {
public:
    explicit AtSpiAccessibility(QDBusConnection bus = QDBusConnection::sessionBus());

    bool isTrusted() const;
    // Turns the accessibility bus on; false when the desktop has no accessibility service.
    bool requestTrust();

    // The status the settings page shows: trusted, refused after asking once, or not asked.
    static PermissionStatus status(bool trusted, bool askedBefore);

private:
    QDBusConnection m_bus;
};

} // namespace brenlux
