#include "system/PermissionStatusController.h"

#include "core/SerialQueue.h"
#include "io/xdg/DesktopEntryIndex.h"
#include "preferences/SettingsModel.h"

#include <QCoreApplication>
#include <QCoroTask>

namespace brenlux {

namespace {

AppAccessStatus accessStatus(AutomationConsent consent)
{
    switch (consent) {
    case AutomationConsent::allowed: return AppAccessStatus::allowed;
    case AutomationConsent::notAllowed: return AppAccessStatus::notAllowed;
    case AutomationConsent::notAsked: return AppAccessStatus::notAsked;
    case AutomationConsent::notRunning: return AppAccessStatus::notRunning;
    }
    return AppAccessStatus::notAsked;
}

using Pairs = std::vector<std::pair<AutomationTargets::Target, AutomationConsent>>;

QCoro::Task<void> runRefresh(PermissionStatusController* self, std::weak_ptr<bool> alive, qint64 generation,
                             std::vector<AutomationTargets::Target> targets,
                             std::shared_ptr<AutomationConsentChecking> checker, std::function<void(Pairs)> apply)
{
    // The work and its task are named locals: temporaries inside a co_await expression are
    // not safe with every compiler.
    auto work = [targets = std::move(targets), checker = std::move(checker)] {
        Pairs out;
        for (const AutomationTargets::Target& target : targets) {
            if (const auto consent = checker->consent(target.bundleIdentifier)) {
                out.emplace_back(target, *consent);
            }
        }
        return out;
    };
    auto task = SerialQueue::named(SerialQueue::labelFor(QStringLiteral("permission-statuses"))).run(std::move(work));
    Pairs pairs = co_await std::move(task);
    // Applied in a later turn of the main event loop, even when the work was already done by
    // the time it was awaited, and only by the newest refresh.
    QMetaObject::invokeMethod(
        QCoreApplication::instance(),
        [self, alive, generation, apply = std::move(apply), pairs = std::move(pairs)]() mutable {
            if (!alive.expired() && self->generation() == generation) {
                apply(std::move(pairs));
            }
        },
        Qt::QueuedConnection);
}

} // namespace

std::optional<InstalledApp> installedTargetApp(const DesktopEntryIndex& index, const QString& bundleIdentifier)
{
    const AutomationTargets::Target* target = AutomationTargets::find(bundleIdentifier);
    if (target == nullptr) {
        return std::nullopt;
    }
    for (const QString& id : target->desktopIds) {
        if (const auto entry = index.entry(id)) {
            return InstalledApp {entry->path, entry->icon};
        }
    }
    return std::nullopt;
}

PermissionStatusController::PermissionStatusController(
    std::shared_ptr<AutomationConsentChecking> checker, std::function<std::optional<InstalledApp>(const QString&)> installedApp,
    std::function<CalendarAuthorization()> calendar, std::function<PermissionStatus()> accessibility,
    SettingsModel* settings, QObject* parent)
    : QObject(parent)
    , m_checker(std::move(checker))
    , m_installedApp(std::move(installedApp))
    , m_calendar(std::move(calendar))
    , m_accessibility(std::move(accessibility))
    , m_settings(settings)
{
}

QString PermissionStatusController::description(const AutomationTargets::Target& target, AutomationConsent consent)
{
    const auto tr = [](const char* text) { return QCoreApplication::translate("PermissionStatusController", text); };
    QString advice;
    switch (consent) {
    case AutomationConsent::allowed: return target.purpose;
    case AutomationConsent::notAllowed:
        advice = tr("Turn on Brenlux under %1 in Apps & Permissions.").arg(target.name);
        break;
    case AutomationConsent::notAsked:
        advice = target.channel == AutomationTargets::Channel::browser
            ? tr("Install the Brenlux extension in %1 to use it.").arg(target.name)
            : tr("Brenlux asks the first time it needs it.");
        break;
    case AutomationConsent::notRunning: advice = tr("Open %1 to check its access.").arg(target.name); break;
    }
    return target.purpose + QLatin1Char(' ') + advice;
}

PermissionStatus PermissionStatusController::automationStatus(const std::vector<AutomationConsent>& consents)
{
    std::vector<AutomationConsent> decided;
    for (const AutomationConsent consent : consents) {
        if (consent != AutomationConsent::notRunning) {
            decided.push_back(consent);
        }
    }
    if (std::find(decided.begin(), decided.end(), AutomationConsent::notAllowed) != decided.end()) {
        return PermissionStatus::notAllowed;
    }
    if (!decided.empty() && std::all_of(decided.begin(), decided.end(), [](AutomationConsent c) { return c == AutomationConsent::allowed; })) {
        return PermissionStatus::allowed;
    }
    return PermissionStatus::notRequested;
}

PermissionStatus PermissionStatusController::calendarStatus(CalendarAuthorization authorization)
{
    switch (authorization) {
    case CalendarAuthorization::notDetermined: return PermissionStatus::notRequested;
    case CalendarAuthorization::allowed: return PermissionStatus::allowed;
    case CalendarAuthorization::denied:
    case CalendarAuthorization::restricted:
    case CalendarAuthorization::writeOnly: return PermissionStatus::notAllowed;
    }
    return PermissionStatus::notRequested;
}

void PermissionStatusController::refresh(std::function<void()> completion)
{
    const qint64 generation = ++m_generation;
    std::vector<AutomationTargets::Target> installed;
    for (const AutomationTargets::Target& target : AutomationTargets::all()) {
        if (m_installedApp && m_installedApp(target.bundleIdentifier)) {
            installed.push_back(target);
        }
    }
    auto apply = [this, completion = std::move(completion)](Pairs pairs) {
        if (!m_settings) {
            return;
        }
        AppsPermissionsSettings section = m_settings->appsPermissions();
        section.appAccess.clear();
        std::vector<AutomationConsent> consents;
        for (const auto& [target, consent] : pairs) {
            const auto app = m_installedApp ? m_installedApp(target.bundleIdentifier) : std::nullopt;
            section.appAccess.push_back(AppAccessRow {target.bundleIdentifier, target.name, description(target, consent),
                                                      app ? app->iconName : QString(), accessStatus(consent)});
            consents.push_back(consent);
        }
        section.permissionStatuses = {
            {SystemPermission::accessibility, m_accessibility ? m_accessibility() : PermissionStatus::notChecked},
            {SystemPermission::calendar, calendarStatus(m_calendar ? m_calendar() : CalendarAuthorization::notDetermined)},
            {SystemPermission::automation, automationStatus(consents)},
            {SystemPermission::notifications, PermissionStatus::notUsed},
        };
        m_settings->setAppsPermissions(section);
        if (completion) {
            completion();
        }
    };
    runRefresh(this, m_alive, generation, std::move(installed), m_checker, std::move(apply));
}

} // namespace brenlux
