#pragma once

#include "preferences/SettingsEnums.h"
#include "io/calendar/CalendarAuthorization.h"
#include "system/AutomationConsent.h"

#include <QObject>
#include <QPointer>

#include <functional>
#include <memory>
#include <optional>

namespace brenlux {

class SettingsModel;
class SerialQueue;

// An installed app as the permission pages show it.
struct InstalledApp {
    QString path;     // the desktop file
    QString iconName; // its Icon

    bool operator==(const InstalledApp&) const = default;
};

// Works out the statuses of the settings window's apps-and-permissions page: one access row
// per installed target whose consent could be learned, and the four permission statuses.
// Only the newest refresh publishes. Main thread.
class PermissionStatusController : public QObject {
    Q_OBJECT
public:
    PermissionStatusController(std::shared_ptr<AutomationConsentChecking> checker,
                               std::function<std::optional<InstalledApp>(const QString&)> installedApp,
                               std::function<CalendarAuthorization()> calendar,
                               std::function<PermissionStatus()> accessibility, SettingsModel* settings,
                               QObject* parent = nullptr);
    ~PermissionStatusController() override { *m_alive = false; }

    void refresh(std::function<void()> completion = {});
    qint64 generation() const { return m_generation; }

    // The advice after a target's purpose, by consent.
    static QString description(const AutomationTargets::Target& target, AutomationConsent consent);
    static PermissionStatus automationStatus(const std::vector<AutomationConsent>& consents);
    static PermissionStatus calendarStatus(CalendarAuthorization authorization);

private:
    std::shared_ptr<AutomationConsentChecking> m_checker;
    std::function<std::optional<InstalledApp>(const QString&)> m_installedApp;
    std::function<CalendarAuthorization()> m_calendar;
    std::function<PermissionStatus()> m_accessibility;
    QPointer<SettingsModel> m_settings;
    qint64 m_generation = 0;
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};

class DesktopEntryIndex;
// The installed app of a target: the first of its desktop ids that the index has.
std::optional<InstalledApp> installedTargetApp(const DesktopEntryIndex& index, const QString& bundleIdentifier);

} // namespace brenlux
