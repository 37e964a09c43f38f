#include "app/OnboardingWiring.h"

#include "app/AppWindow.h"
#include "app/WindowCoordinator.h"
#include "core/ActiveWindowWatching.h"
#include "io/xdg/DesktopEntryIndex.h"
#include "onboarding/OnboardingController.h"
#include "onboarding/OnboardingKeyMonitor.h"
#include "onboarding/OnboardingModel.h"
#include "onboarding/OnboardingViews.h"
#include "panels/PanelCoordinator.h"
#include "panels/PanelShortcutController.h"
#include "panels/SidePanelController.h"
#include "platform/x11/X11ClientWindows.h"
#include "platform/x11/X11KeyCapture.h"
#include "platform/x11/X11KeyWindowSystem.h"
#include "preferences/AppPreferences.h"
#include "preferences/SettingsModel.h"
#include "preferences/SettingsServices.h"
#include "services/LiveCalendar.h"
#include "system/AccessSetupModel.h"
#include "system/AccessibilityTrustRequest.h"
#include "system/PermissionStatusController.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QPointer>
#include <QQmlEngine>
#include <QScreen>
#include <QWindow>

#include <algorithm>

namespace brenlux {

OnboardingWiring::OnboardingWiring(QQmlEngine& engine, std::function<bool()> reduceMotion,
                                   std::shared_ptr<WindowShaping> shaping)
    : m_model(std::make_unique<OnboardingModel>())
{
    m_model->reduceMotion = std::move(reduceMotion);
    prepareOnboardingViews(engine);
    // Most starts never show the onboarding: its views are made when it first shows.
    PanelContent content = onboardingContent(*m_model);
    content.madeWhenFirstShown = true;
    m_controller = std::make_unique<OnboardingController>(*m_model, X11KeyWindowSystem::shared(), QtScheduler::shared(),
                                                          &engine, content);
    m_controller->panel().setWindowShaping(std::move(shaping));
}

OnboardingWiring::~OnboardingWiring()
{
    // The key handler goes before the panel it reads.
    m_keys.reset();
}

SidePanelController& OnboardingWiring::panel() const
{
    return m_controller->panel();
}

void OnboardingWiring::wireActions(PanelCoordinator& coordinator)
{
    QPointer<PanelCoordinator> weak(&coordinator);
    m_model->close = [weak] {
        if (weak) {
            weak->dismissOnboarding(std::nullopt);
        }
    };
    m_model->finish = [weak] {
        if (weak) {
            weak->dismissOnboarding(PanelSide::left);
        }
    };
}

std::function<void()> OnboardingWiring::previewAction(PanelCoordinator& coordinator) const
{
    QPointer<PanelCoordinator> weak(&coordinator);
    QPointer<OnboardingModel> model(m_model.get());
    return [weak, model] {
        if (model) {
            model->showWelcome();
            if (AccessSetupModel* access = model->access()) {
                access->refresh();
            }
        }
        if (weak) {
            weak->showOnboarding();
        }
    };
}

std::function<QWindow*()> OnboardingWiring::dialogParent() const
{
    QPointer<OnboardingModel> model(m_model.get());
    QPointer<QWindow> panel(m_controller->panel().panel());
    return [model, panel]() -> QWindow* {
        if (model && panel && model->isPresented() && panel->isVisible()) {
            return panel;
        }
        return QGuiApplication::focusWindow();
    };
}

std::optional<QRect> OnboardingWiring::clearOfPanel(const QRect& panel, const QRect& area, const QRect& frame)
{
    if (!frame.intersects(panel)) {
        return std::nullopt;
    }
    QRect side = area;
    if (area.right() - panel.right() >= panel.left() - area.left()) {
        side.setLeft(panel.right() + 1);
    } else {
        side.setRight(panel.left() - 1);
    }
    if (side.width() <= 0) {
        return std::nullopt;
    }
    QRect placed(frame.topLeft(), QSize(std::min(frame.width(), side.width()), frame.height()));
    placed.moveLeft(side.left() == area.left() ? side.right() + 1 - placed.width() : side.left());
    return placed;
}

void OnboardingWiring::keepWindowsClear(X11ClientWindows& windows, ActiveWindowWatching& active)
{
    QPointer<OnboardingModel> model(m_model.get());
    QPointer<QWindow> panel(m_controller->panel().panel());
    QPointer<X11ClientWindows> clients(&windows);
    QObject::connect(&active, &ActiveWindowWatching::activeWindowChanged, panel.data(), [model, panel, clients] {
        if (!model || !panel || !clients || !model->isPresented() || !panel->isVisible()
            || panel->screen() == nullptr) {
            return;
        }
        const std::uint32_t window = clients->activeWindow();
        const auto& known = clients->windows();
        const auto entry = std::find_if(known.begin(), known.end(),
                                        [window](const X11ClientWindow& w) { return w.window == window; });
        // The app's own windows are placed where the app puts them.
        if (window == 0 || (entry != known.end() && entry->pid == QCoreApplication::applicationPid())) {
            return;
        }
        const auto frame = clients->frame(window);
        if (!frame) {
            return;
        }
        if (const auto clear = clearOfPanel(panel->frameGeometry(), panel->screen()->availableGeometry(), *frame)) {
            clients->placeFrame(window, *clear);
        }
    });
}

void OnboardingWiring::attachKeys(X11KeyCapture& capture)
{
    QPointer<X11KeyCapture> weak(&capture);
    OnboardingKeyMonitor::KeyCapture keys;
    keys.install = [weak](OnboardingKeyMonitor::KeyHandler handler) -> std::optional<std::uint64_t> {
        return weak ? weak->install(std::move(handler)) : std::nullopt;
    };
    keys.remove = [weak](std::uint64_t token) {
        if (weak) {
            weak->remove(token);
        }
    };
    keys.pressTarget = [weak]() -> QWindow* { return weak ? weak->pressTarget() : nullptr; };
    m_keys = std::make_unique<OnboardingKeyMonitor>(*m_model, m_controller->panel(), std::move(keys));
}

void OnboardingWiring::makeAccessSetup(const AccessServices& services, SettingsModel& settings, WindowCoordinator& windows)
{
    m_access = std::make_unique<AccessSetupModel>(QtScheduler::shared());
    AccessSetupModel& access = *m_access;
    const std::shared_ptr<AccessibilityTrustRequest> trust = services.trust;
    access.isTrusted = [trust] { return trust && trust->isTrusted && trust->isTrusted(); };
    access.askedAccessibility = [trust] { return trust && trust->asked(); };
    access.requestAccessibility = [trust] {
        if (trust) {
            trust->askOnce();
        }
    };
    QPointer<LiveCalendar> calendar(services.calendar);
    access.calendar = [calendar] {
        return calendar ? calendar->authorization() : CalendarAuthorization::notDetermined;
    };
    access.requestCalendar = [calendar](std::function<void()> completion) {
        if (calendar) {
            calendar->requestAccess(std::move(completion));
        } else if (completion) {
            completion();
        }
    };
    QPointer<const DesktopEntryIndex> entries(services.entries);
    access.installed = [entries](const QString& id) {
        return entries && installedTargetApp(*entries, id).has_value();
    };
    access.checker = services.consent;
    access.asking = services.asking;
    // No privacy panes here: the app's own Apps & Permissions page, with the onboarding kept open.
    QPointer<SettingsModel> weakSettings(&settings);
    QPointer<WindowCoordinator> weakWindows(&windows);
    access.openSettingsPane = [weakSettings, weakWindows](const QString&) {
        if (weakSettings) {
            weakSettings->setSelectedPage(SettingsPage::appsAndPermissions);
        }
        if (weakWindows) {
            weakWindows->open(AppWindow::settings, true);
        }
    };
    // The rows are built by the first refresh, not here: whether the accessibility bus is on is a
    // blocking query that can start the bus's launcher, which an ordinary start-up must not wait for.
}

void OnboardingWiring::start(AppPreferences& preferences, PreferenceStore& store, ShortcutRecorder& recorder,
                             PanelShortcutController& shortcuts, SettingsModel& settings, WindowCoordinator& windows,
                             PanelCoordinator& coordinator)
{
    QPointer<PanelShortcutController> registrations(&shortcuts);
    QPointer<AppPreferences> prefs(&preferences);
    QPointer<ShortcutRecorder> rec(&recorder);
    QPointer<SettingsModel> weakSettings(&settings);
    QPointer<WindowCoordinator> weakWindows(&windows);
    QPointer<PanelCoordinator> weakCoordinator(&coordinator);
    QPointer<OnboardingModel> model(m_model.get());

    m_model->isRecordingShortcut = [rec] { return rec && rec->isRecording(); };
    m_model->includesGrantAccess = true;
    m_model->setAccess(m_access.get());
    m_model->panelSettings = [prefs, rec, registrations, weakSettings,
                              weakWindows]() -> std::optional<OnboardingPanelSettings> {
        OnboardingPanelSettings snapshot;
        if (prefs) {
            const PanelShortcutTable& combos = prefs->shortcuts().combos;
            if (const auto left = combos.find(PanelSide::left); left != combos.end()) {
                snapshot.leftCombo = left->second;
                snapshot.leftShortcut = left->second.keys;
            }
            if (const auto right = combos.find(PanelSide::right); right != combos.end()) {
                snapshot.rightCombo = right->second;
                snapshot.rightShortcut = right->second.keys;
            }
            // A stored shortcut that could not be registered is not offered as the way in.
            for (const PanelSide side : kPanelSides) {
                const auto combo = combos.find(side);
                if (registrations && combo != combos.end()
                    && registrations->status(side) != PanelShortcutController::Status::registered()) {
                    if (const auto line = PanelShortcutController::Status::message(registrations->status(side),
                                                                                  combo->second.keys)) {
                        snapshot.notActive[side] = *line;
                    }
                }
            }
            snapshot.screenEdgesOn = prefs->screenEdges().enabled;
            snapshot.toggleScreenEdges = [prefs] {
                if (prefs) {
                    ScreenEdgePreferences value = prefs->screenEdges();
                    value.enabled = !value.enabled;
                    prefs->updateScreenEdges(value);
                }
            };
        }
        const auto openPage = [weakSettings, weakWindows](SettingsPage page) {
            return [weakSettings, weakWindows, page] {
                if (weakSettings) {
                    weakSettings->setSelectedPage(page);
                }
                if (weakWindows) {
                    weakWindows->open(AppWindow::settings, true);
                }
            };
        };
        snapshot.openShortcuts = openPage(SettingsPage::shortcuts);
        snapshot.openGeneral = openPage(SettingsPage::general);
        if (rec) {
            snapshot.recording = rec->recording();
            snapshot.rejection = rec->rejection();
            snapshot.record = [rec](PanelSide side) {
                if (rec) {
                    rec->startRecording(side);
                }
            };
        }
        snapshot.cancelRecording = [rec] {
            if (rec && rec->isRecording()) {
                rec->stopRecording();
            }
        };
        return snapshot;
    };

    // Every hide, however it came about, records that the onboarding was shown.
    PreferenceStore* defaults = &store;
    m_controller->didDismiss = [prefs, defaults] { OnboardingController::recordDismissal(prefs.data(), *defaults); };

    // The shortcut and final steps are rebuilt from a fresh snapshot on every change.
    const auto announce = [model] {
        if (model) {
            model->announceSettingsChange();
        }
    };
    m_settingsSubscription << Subscription(QObject::connect(&preferences, &AppPreferences::shortcutsChanged, m_model.get(), announce))
                           << Subscription(QObject::connect(&preferences, &AppPreferences::screenEdgesChanged, m_model.get(), announce))
                           << Subscription(QObject::connect(&recorder, &ShortcutRecorder::recordingChanged, m_model.get(), announce))
                           << Subscription(QObject::connect(&recorder, &ShortcutRecorder::rejectionChanged, m_model.get(), announce))
                           << Subscription(QObject::connect(&shortcuts, &PanelShortcutController::statusesChanged,
                                                            m_model.get(), announce));

    const auto showIfHidden = [weakCoordinator] {
        if (weakCoordinator && weakCoordinator->onboardingPhase() == PanelCoordinator::Phase::hidden) {
            weakCoordinator->showOnboarding();
        }
    };
    switch (onboardingFirstWindow(preferences, store)) {
    case OnboardingFirstWindow::welcome:
        m_model->showWelcome();
        showIfHidden();
        // The permissions step is measured and shown with its rows.
        if (m_access) {
            m_access->refresh();
        }
        return;
    case OnboardingFirstWindow::accessCheck: {
        if (!m_access) {
            return;
        }
        QPointer<AccessSetupModel> access(m_access.get());
        m_access->refresh([model, access, showIfHidden] {
            if (model && access && access->needsAccess()) {
                model->showAccessOnly();
                showIfHidden();
            }
        });
        return;
    }
    case OnboardingFirstWindow::none:
        return;
    }
}

} // namespace brenlux
