#include "onboarding/OnboardingController.h"

#include "onboarding/OnboardingModel.h"
#include "panels/PanelKeyboardHandoff.h"
#include "preferences/AppPreferences.h"
#include "preferences/PreferenceStore.h"
#include "preferences/StoredValues.h"

#include <QEvent>

#include <algorithm>

namespace brenlux {

OnboardingController::OnboardingController(OnboardingModel& model, KeyWindowSystem& keyWindows, Scheduler& scheduler,
                                           QQmlEngine* engine, const PanelContent& content, QObject* parent)
    : QObject(parent)
    , m_model(model)
    , m_keyWindows(keyWindows)
    , m_scheduler(scheduler)
    , m_panel(std::make_unique<SidePanelController>(PanelSide::left, true, &m_presentation, engine, content,
                                                    SidePanelController::kOnboardingSize))
{
    // Its own name, told apart from the left panel's window on the same edge.
    m_panel->panel()->setTitle(QStringLiteral("Brenlux onboarding"));
    QPointer<OnboardingController> guard(this);
    m_panel->addOpeningObserver([guard](bool) {
        if (guard) {
            guard->panelWillOpen();
        }
    });
    m_panel->addPhaseObserver([guard](SidePanelController::Phase phase) {
        if (guard) {
            guard->panelPhaseChanged(phase);
        }
    });
    connect(&m_keyWindows, &KeyWindowSystem::keyWindowChanged, this, [this](QWindow*, QWindow* now) { follow(now); });
    // The window manager gives an unmanaged panel no keyboard on a click: a press on the card
    // takes it.
    m_panel->panel()->installEventFilter(this);
}

OnboardingController::~OnboardingController() = default;

void OnboardingController::panelWillOpen()
{
    QWindow* own = m_panel->panel();
    QWindow* key = m_keyWindows.keyWindow();
    if (key == nullptr) {
        m_priorKeyWindow = nullptr;
    } else if (key != own) {
        m_priorKeyWindow = key;
    }
    QPointer<OnboardingController> guard(this);
    m_makeKey = m_scheduler.schedule(std::chrono::milliseconds(0), [guard] {
        if (!guard) {
            return;
        }
        QWindow* panel = guard->m_panel->panel();
        if (!guard->m_keyWindows.isVisible(panel) || guard->m_keyWindows.isKey(panel)) {
            return;
        }
        guard->m_tookKeyFromOtherClient =
            guard->m_keyWindows.keyWindow() == nullptr && !guard->m_keyWindows.appIsFrontmost();
        guard->m_keyWindows.makeKey(panel);
    });
}

void OnboardingController::panelPhaseChanged(SidePanelController::Phase phase)
{
    switch (phase) {
    case SidePanelController::Phase::opened:
        m_model.setPresented(true);
        m_model.updateAccessPolling();
        return;
    case SidePanelController::Phase::closing:
        m_model.setPresented(false);
        m_model.updateAccessPolling();
        return;
    case SidePanelController::Phase::hidden:
        m_model.setPresented(false);
        m_model.updateAccessPolling();
        m_makeKey.reset();
        giveKeyBack();
        if (didDismiss) {
            didDismiss();
        }
        return;
    }
}

bool OnboardingController::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::MouseButtonPress && watched == m_panel->panel()) {
        takeKeyBack();
    }
    return QObject::eventFilter(watched, event);
}

void OnboardingController::follow(QWindow* window)
{
    if (window == nullptr || window == m_panel->panel() || !m_model.isPresented()
        || m_keyWindows.isPanelWindow(window)) {
        return;
    }
    std::erase_if(m_followed, [](const QPointer<QWindow>& followed) { return followed.isNull(); });
    if (std::find(m_followed.begin(), m_followed.end(), window) != m_followed.end()) {
        return;
    }
    m_followed.emplace_back(window);
    connect(window, &QWindow::visibilityChanged, this, [this](QWindow::Visibility visibility) {
        if (visibility == QWindow::Hidden || visibility == QWindow::Minimized) {
            takeKeyBackLater();
        }
    });
    connect(window, &QObject::destroyed, this, &OnboardingController::takeKeyBackLater);
}

void OnboardingController::takeKeyBackLater()
{
    QPointer<OnboardingController> guard(this);
    m_takeKeyBack = m_scheduler.schedule(kTakeKeyBackDelay, [guard] {
        if (guard) {
            guard->takeKeyBack();
        }
    });
}

void OnboardingController::takeKeyBack()
{
    QWindow* panel = m_panel->panel();
    if (m_model.isPresented() && m_keyWindows.isVisible(panel) && !m_keyWindows.isKey(panel)) {
        m_keyWindows.makeKey(panel);
    }
}

void OnboardingController::giveKeyBack()
{
    QWindow* own = m_panel->panel();
    QWindow* prior = m_priorKeyWindow;
    if (prior != nullptr && prior != own && m_keyWindows.isVisible(prior) && m_keyWindows.canBecomeKey(prior)) {
        m_keyWindows.makeKey(prior);
    } else if (prior == nullptr && m_tookKeyFromOtherClient && !m_keyWindows.appIsFrontmost()) {
        // No window of ours had the keyboard: the client that was active gets it back, which
        // the window manager does not do for a window it never managed.
        m_keyWindows.deactivateApp();
    }
    m_priorKeyWindow = nullptr;
    m_tookKeyFromOtherClient = false;
}

void OnboardingController::recordDismissal(const AppPreferences* preferences, PreferenceStore& store)
{
    if (preferences != nullptr && !preferences->onboardingCompleted()) {
        store.setBool(PreferenceKey::onboardingCompleted, true);
    }
    store.setBool(PreferenceKey::accessSetupShown, true);
}

OnboardingFirstWindow onboardingFirstWindow(const AppPreferences& preferences, const PreferenceStore& store)
{
    if (!preferences.onboardingCompleted()) {
        return OnboardingFirstWindow::welcome;
    }
    if (storedBool(store.object(PreferenceKey::accessSetupShown)) != true) {
        return OnboardingFirstWindow::accessCheck;
    }
    return OnboardingFirstWindow::none;
}

} // namespace brenlux
