#include "app/SettingsWiring.h"

#include "app/AppWindowPresenter.h"
#include "services/updates/UpdateCenter.h"
#include "core/Log.h"
#include "panels/PanelContent.h"
#include "platform/dbus/AtSpiAccessibility.h"
#include "io/xdg/DesktopEntryIndex.h"
#include "preferences/PreferenceStore.h"
#include "preferences/SettingsModel.h"
#include "preferences/StoredValues.h"
#include "services/LiveCalendar.h"
#include "settings/AIUsagePresenter.h"
#include "settings/PatientAppsPicker.h"
#include "settings/SettingsPresenter.h"
#include "settings/SettingsRoute.h"
#include "settings/SettingsViews.h"
#include "system/PermissionStatusController.h"

#include <QGuiApplication>
#include <QQuickWindow>

namespace brenlux {

BRENLUX_LOG(lcSettingsWindow, "settings-window")

DesktopEntryAppsListing::DesktopEntryAppsListing(const DesktopEntryIndex& index)
    : m_index(&index)
{
}

InstalledAppChoice DesktopEntryAppsListing::choice(const DesktopEntry& entry)
{
    return {entry.id, entry.name, entry.icon};
}

std::vector<InstalledAppChoice> DesktopEntryAppsListing::installedApps() const
{
    std::vector<InstalledAppChoice> apps;
    if (!m_index) {
        return apps;
    }
    for (const DesktopEntry& entry : m_index->entries()) {
        if (entry.type == QLatin1String("Application") && !entry.noDisplay && !entry.hidden) {
            apps.push_back(choice(entry));
        }
    }
    return apps;
}

std::optional<InstalledAppChoice> DesktopEntryAppsListing::installedApp(const QString& id) const
{
    if (!m_index) {
        return std::nullopt;
    }
    const auto entry = m_index->entry(id);
    return entry ? std::optional(choice(*entry)) : std::nullopt;
}

SettingsWiring::SettingsWiring(SettingsModel& model, SettingsServices& services, QQmlEngine& engine)
    : m_model(&model)
    , m_engine(engine)
    , m_presenter(std::make_unique<SettingsPresenter>(model, &services))
{
}

SettingsWiring::~SettingsWiring() = default;

void SettingsWiring::setShortcutController(PanelShortcutController& controller)
{
    m_presenter->setShortcutController(&controller);
}

void SettingsWiring::listApplications(DesktopEntryIndex& index, const QString& ownIdentifier)
{
    PatientAppsPicker* picker = m_presenter->patientAppsPicker();
    if (picker == nullptr) {
        return;
    }
    picker->ownIdentifier = ownIdentifier;
    picker->setListing(std::make_shared<DesktopEntryAppsListing>(index));
    QObject::connect(&index, &DesktopEntryIndex::changed, picker, &PatientAppsPicker::changed);
    QObject::connect(&index, &DesktopEntryIndex::changed, picker, &PatientAppsPicker::pickerChanged);
}

void SettingsWiring::attachUsageControllers(const AIUsageControllers& controllers)
{
    m_presenter->aiUsagePresenter()->attach(controllers);
}

void SettingsWiring::followUpdates(UpdateCenter& center)
{
    if (m_model) {
        m_model->updateCenter = &center;
    }
    m_subscriptions << Subscription(QObject::connect(&center, &UpdateCenter::changed, m_presenter.get(),
                                                     &SettingsPresenter::changed));
    Q_EMIT m_presenter->changed();
}

void SettingsWiring::wirePermissions(std::shared_ptr<AutomationConsentChecking> consent, const DesktopEntryIndex& index,
                                     LiveCalendar& calendar, PreferenceStore& store)
{
    SettingsModel* model = m_model.data();
    if (model == nullptr) {
        return;
    }
    static const QString askedKey = QStringLiteral("askedAccessibilityForTabs");
    const QPointer<const DesktopEntryIndex> entries(&index);
    QPointer<LiveCalendar> live(&calendar);
    PreferenceStore* defaults = &store;
    m_permissions = std::make_unique<PermissionStatusController>(
        std::move(consent),
        [entries](const QString& bundleIdentifier) -> std::optional<InstalledApp> {
            return entries ? installedTargetApp(*entries, bundleIdentifier) : std::nullopt;
        },
        [live] { return live ? live->authorization() : CalendarAuthorization::notDetermined; },
        [defaults] {
            return AtSpiAccessibility::status(AtSpiAccessibility().isTrusted(),
                                              storedBool(defaults->object(askedKey)).value_or(false));
        },
        model);
    PermissionStatusController* permissions = m_permissions.get();
    QPointer<SettingsModel> guard(model);
    const auto onPage = [guard] { return guard && guard->selectedPage() == SettingsPage::appsAndPermissions; };

    // The three refresh triggers.
    m_subscriptions << Subscription(QObject::connect(model, &SettingsModel::selectedPageChanged, permissions,
                                                     [permissions](SettingsPage page) {
                                                         if (page == SettingsPage::appsAndPermissions) {
                                                             permissions->refresh();
                                                         }
                                                     }));
    m_subscriptions << Subscription(QObject::connect(&calendar, &LiveCalendar::authorizationChanged, permissions,
                                                     [permissions] { permissions->refresh(); }));
    if (qGuiApp != nullptr) {
        m_subscriptions << Subscription(QObject::connect(qGuiApp, &QGuiApplication::applicationStateChanged, permissions,
                                                         [permissions, onPage](Qt::ApplicationState state) {
                                                             if (state == Qt::ApplicationActive && onPage()) {
                                                                 permissions->refresh();
                                                             }
                                                         }));
    }

    // "How to Allow": the page shows the steps; the first press for accessibility turns the
    // accessibility bus on, the calendar's asks for the calendar folder while none was chosen
    // and lets another one be chosen afterwards.
    const std::function<void()> chooseCalendarFolder = model->openCalendarPrivacySettings;
    model->openPermissionSettings = [permissions, defaults, live, chooseCalendarFolder](SystemPermission permission) {
        switch (permission) {
        case SystemPermission::accessibility: {
            AtSpiAccessibility accessibility;
            if (accessibility.isTrusted() || storedBool(defaults->object(askedKey)).value_or(false)) {
                return;
            }
            defaults->setObject(askedKey, true);
            accessibility.requestTrust();
            permissions->refresh();
            return;
        }
        case SystemPermission::calendar:
            if (live && live->authorization() == CalendarAuthorization::notDetermined) {
                live->requestAccess();
            } else if (chooseCalendarFolder) {
                chooseCalendarFolder();
            }
            return;
        case SystemPermission::automation:
        case SystemPermission::notifications:
            return;
        }
    };
    // The calendar pages' way to the calendar's permission is this page.
    model->openCalendarPrivacySettings = [guard] {
        if (guard) {
            selectSettingsPage(*guard, SettingsPage::appsAndPermissions);
        }
    };
    if (onPage()) {
        permissions->refresh();
    }
}

void SettingsWiring::hostIn(AppWindowPresenter& windows)
{
    windows.setViews(AppWindow::settings, {[this](QQuickWindow& window) { host(window); }, [this] { m_content.reset(); }});
}

void SettingsWiring::host(QQuickWindow& window)
{
    m_content = hostSettingsWindowView(window, m_engine, *m_presenter);
    if (!m_content->errorText().isEmpty()) {
        qCWarning(lcSettingsWindow) << "the settings view could not be made:" << m_content->errorText();
    }
}

} // namespace brenlux
