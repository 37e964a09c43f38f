#include "platform/dbus/LinuxAutomationConsentChecker.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QFileInfo>
#include <QStandardPaths>

namespace brenlux {

QString LinuxAutomationConsentChecker::nativeHostFileName()
{
    return AutomationTargets::nativeHostFileName();
}

std::optional<AutomationConsent> LinuxAutomationConsentChecker::consent(const QString& bundleIdentifier) const
{
    const AutomationTargets::Target* target = AutomationTargets::find(bundleIdentifier);
    if (target == nullptr) {
        return std::nullopt;
    }
    if (target->channel == AutomationTargets::Channel::mediaPlayer) {
        if (target->busName.isEmpty()) {
            return std::nullopt;
        }
        QDBusConnectionInterface* bus = QDBusConnection::sessionBus().interface();
        if (bus == nullptr) {
            return std::nullopt; // no session bus: nothing can be learned
        }
        return bus->isServiceRegistered(target->busName).value() ? AutomationConsent::allowed
                                                                   : AutomationConsent::notRunning;
    }
    if (target->hostFolders.isEmpty()) {
        return std::nullopt;
    }
    for (const QString& folder : AutomationTargets::nativeHostFolders(*target)) {
        if (QFileInfo::exists(folder + QLatin1Char('/') + nativeHostFileName())) {
            return AutomationConsent::allowed;
        }
    }
    return AutomationConsent::notAsked;
}

AutomationConsent LinuxAccessAsking::ask(const QString& bundleIdentifier)
{
    return LinuxAutomationConsentChecker().consent(bundleIdentifier).value_or(AutomationConsent::notAsked);
}

} // namespace brenlux
