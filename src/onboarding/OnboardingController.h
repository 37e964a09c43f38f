#pragma once

#include "core/Scheduler.h"
#include "core/Subscription.h"
#include "panels/PanelContent.h"
#include "panels/PanelPresentation.h"
#include "panels/SidePanelController.h"

#include <QObject>
#include <QPointer>
#include <QWindow>

#include <chrono>
#include <functional>
#include <memory>
#include <vector>

class QQmlEngine;

namespace brenlux {

class AppPreferences;
class KeyWindowSystem;
class OnboardingModel;
class PreferenceStore;

// Owns the onboarding's own side panel (left edge, takes the keyboard, 317 × 720 points, its
// own presentation), keeps the model's presence and access polling in step with the panel,
// makes the panel key when it opens and gives the keyboard back when it is hidden, and runs
// `didDismiss` after every hide. The panel coordinator decides when the panel opens or closes.
class OnboardingController final : public QObject {
    Q_OBJECT

public:
    // `content` is what the panel shows (the onboarding view over the model); the model, the
    // key-window system and the scheduler must outlive the controller.
    OnboardingController(OnboardingModel& model, KeyWindowSystem& keyWindows, Scheduler& scheduler,
                         QQmlEngine* engine, const PanelContent& content, QObject* parent = nullptr);
    ~OnboardingController() override;

    // Run each time the panel has become hidden.
    std::function<void()> didDismiss = [] {};

    SidePanelController& panel() { return *m_panel; }
    OnboardingModel& model() { return m_model; }
    QWindow* priorKeyWindow() const { return m_priorKeyWindow; }

    // How long after a window opened from the onboarding went away the panel takes the keyboard
    // back: the window manager first hands the focus to a window of its choice.
    static constexpr std::chrono::milliseconds kTakeKeyBackDelay {150};

    // Records that the onboarding was shown: "onboardingCompleted" (when the preferences still
    // exist and it does not read as true yet), then "accessSetupShown", both as Boolean true.
    static void recordDismissal(const AppPreferences* preferences, PreferenceStore& store);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void panelWillOpen();
    // Another window of ours took the keyboard while the onboarding is shown (a dialog or the
    // settings window it opened): when that window is hidden or minimised, the panel takes the
    // keyboard back.
    void follow(QWindow* window);
    void takeKeyBackLater();
    void takeKeyBack();
    void panelPhaseChanged(SidePanelController::Phase phase);
    void giveKeyBack();

    OnboardingModel& m_model;
    KeyWindowSystem& m_keyWindows;
    Scheduler& m_scheduler;
    PanelPresentation m_presentation;
    std::unique_ptr<SidePanelController> m_panel;
    QPointer<QWindow> m_priorKeyWindow;
    // The panel took the keyboard while no window of ours had it and another client was active.
    bool m_tookKeyFromOtherClient = false;
    Subscription m_makeKey;
    std::vector<QPointer<QWindow>> m_followed;
    Subscription m_takeKeyBack;
};

// What the first start-up shows: the whole onboarding, the grant-access step alone when some
// access is still missing, or nothing.
enum class OnboardingFirstWindow { welcome, accessCheck, none };

// "onboardingCompleted" not true gives the welcome; otherwise, "accessSetupShown" not stored as
// a Boolean true gives the access check.
OnboardingFirstWindow onboardingFirstWindow(const AppPreferences& preferences, const PreferenceStore& store);

} // namespace brenlux
