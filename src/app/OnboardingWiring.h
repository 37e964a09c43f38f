#pragma once

#include "core/Subscription.h"

#include <QList>
#include <QRect>

#include <functional>
#include <memory>
#include <optional>

class QQmlEngine;
class QWindow;

namespace brenlux {

class AccessSetupModel;
class ActiveWindowWatching;
class AccessibilityTrustRequest;
class AppPreferences;
class AutomationConsentChecking;
class AccessAsking;
class DesktopEntryIndex;
class LiveCalendar;
class OnboardingController;
class OnboardingKeyMonitor;
class OnboardingModel;
class PanelCoordinator;
class PanelShortcutController;
class PreferenceStore;
class SettingsModel;
class ShortcutRecorder;
class SidePanelController;
class WindowCoordinator;
class WindowShaping;
class X11ClientWindows;
class X11KeyCapture;

// The first-run onboarding: its model and its own side panel, its close and finish actions
// through the panel coordinator, Return and Escape on the app's key capture, the access setup
// its grant-access step shows, the shortcut snapshot it acts through, and the first window.
class OnboardingWiring {
public:
    OnboardingWiring(QQmlEngine& engine, std::function<bool()> reduceMotion, std::shared_ptr<WindowShaping> shaping);
    ~OnboardingWiring();

    SidePanelController& panel() const;
    OnboardingModel& model() const { return *m_model; }
    AccessSetupModel* access() const { return m_access.get(); }

    // Close dismisses the onboarding; finish dismisses it and then opens the left panel.
    void wireActions(PanelCoordinator& coordinator);
    // The status menu's preview: the onboarding from its welcome step.
    std::function<void()> previewAction(PanelCoordinator& coordinator) const;
    // The window a dialog opened now belongs to: the onboarding panel while it is shown (its
    // "Allow All" asks for the calendar folder), else the window that has the keyboard.
    std::function<QWindow*()> dialogParent() const;
    // Return and Escape for presses aimed at the onboarding panel.
    void attachKeys(X11KeyCapture& capture);
    // While the onboarding panel is on screen, another application's window that comes to the
    // front under it (the browser its extension steps send the user to) is moved beside it.
    void keepWindowsClear(X11ClientWindows& windows, ActiveWindowWatching& active);
    // Where `frame` goes to stand clear of `panel` in `area`: beside it on the wider side,
    // narrowed to that side when wider; none when it does not overlap the panel.
    static std::optional<QRect> clearOfPanel(const QRect& panel, const QRect& area, const QRect& frame);

    struct AccessServices {
        std::shared_ptr<AutomationConsentChecking> consent;
        std::shared_ptr<AccessAsking> asking;
        std::shared_ptr<AccessibilityTrustRequest> trust;
        const DesktopEntryIndex* entries = nullptr;
        LiveCalendar* calendar = nullptr;
    };
    // The access setup on its own queue; "Open Settings" opens the Apps & Permissions page and
    // keeps the onboarding open.
    void makeAccessSetup(const AccessServices& services, SettingsModel& settings, WindowCoordinator& windows);

    // The snapshot of shortcuts (with whether each one is registered) and screen edges, the
    // dismissal record, the subscription that rebuilds the shortcut and final steps, and the
    // first window.
    void start(AppPreferences& preferences, PreferenceStore& store, ShortcutRecorder& recorder,
               PanelShortcutController& shortcuts, SettingsModel& settings, WindowCoordinator& windows,
               PanelCoordinator& coordinator);

private:
    std::unique_ptr<OnboardingModel> m_model;
    std::unique_ptr<OnboardingController> m_controller;
    std::unique_ptr<OnboardingKeyMonitor> m_keys;
    std::unique_ptr<AccessSetupModel> m_access;
    SubscriptionBag m_settingsSubscription;
};

} // namespace brenlux
