#pragma once

#include "core/Subscription.h"
#include "settings/PatientAppsPicker.h"

#include <QPointer>

#include <functional>
#include <memory>

class QQmlEngine;
class QQuickWindow;

namespace brenlux {

struct DesktopEntry;
class AppWindowPresenter;
class AutomationConsentChecking;
class DesktopEntryIndex;
class LiveCalendar;
class PermissionStatusController;
class PreferenceStore;
class UpdateCenter;
class PanelContentHost;
class PanelShortcutController;
class SettingsModel;
class SettingsPresenter;
class SettingsServices;
struct AIUsageControllers;

// The installed applications of the desktop entries: those a menu would show.
class DesktopEntryAppsListing final : public InstalledAppsListing {
public:
    explicit DesktopEntryAppsListing(const DesktopEntryIndex& index);
    std::vector<InstalledAppChoice> installedApps() const override;
    std::optional<InstalledAppChoice> installedApp(const QString& id) const override;

private:
    static InstalledAppChoice choice(const DesktopEntry& entry);
    QPointer<const DesktopEntryIndex> m_index;
};

// The settings window's content and the services its pages reach: the presenter over the
// settings model and services, the installed applications for the patient apps picker, and
// the window's view, made when the presenter makes the window.
class SettingsWiring {
public:
    SettingsWiring(SettingsModel& model, SettingsServices& services, QQmlEngine& engine);
    ~SettingsWiring();

    SettingsPresenter& presenter() const { return *m_presenter; }

    // The hot-key controller whose statuses the Shortcuts page shows.
    void setShortcutController(PanelShortcutController& controller);
    // The applications the patient apps picker lists.
    void listApplications(DesktopEntryIndex& index, const QString& ownIdentifier);
    // The usage controllers the AI pages show, typed for the pages and as connection reports
    // for the model.
    void attachUsageControllers(const AIUsageControllers& controllers);
    // The update centre of the About page (the model's `updateCenter`).
    void followUpdates(UpdateCenter& center);
    // The Apps & Permissions page: the status check over the consents, the installed apps, the
    // calendar's authorization and the accessibility bus, run when the page is selected, when
    // the calendar's authorization changes and when the app becomes active on that page; the
    // page's "How to Allow" actions; the calendar pages' button leads to that page.
    void wirePermissions(std::shared_ptr<AutomationConsentChecking> consent, const DesktopEntryIndex& index,
                         LiveCalendar& calendar, PreferenceStore& store);
    PermissionStatusController* permissions() const { return m_permissions.get(); }
    // Shows the settings view in the presenter's settings window while it is open.
    void hostIn(AppWindowPresenter& windows);
    // Puts the view into `window` (the settings window).
    void host(QQuickWindow& window);
    PanelContentHost* content() const { return m_content.get(); }

private:
    QPointer<SettingsModel> m_model;
    QQmlEngine& m_engine;
    std::unique_ptr<SettingsPresenter> m_presenter;
    std::unique_ptr<PanelContentHost> m_content;
    std::unique_ptr<PermissionStatusController> m_permissions;
    SubscriptionBag m_subscriptions;
};

} // namespace brenlux
