#include "onboarding/OnboardingKeyMonitor.h"

#include "onboarding/OnboardingModel.h"
#include "panels/ShortcutValidation.h"
#include "panels/SidePanelController.h"

namespace brenlux {

namespace {
constexpr std::uint16_t kKeypadEnter = 76;
constexpr std::uint64_t kHeldModifiers =
    KeyEventFlag::shift | KeyEventFlag::control | KeyEventFlag::option | KeyEventFlag::command;
} // namespace

OnboardingKeyMonitor::OnboardingKeyMonitor(OnboardingModel& model, SidePanelController& panel, KeyCapture capture)
    : m_model(&model)
    , m_panelWindow(panel.panel())
    , m_capture(std::move(capture))
{
    std::weak_ptr<bool> alive = m_alive;
    panel.addOpeningObserver([this, alive](bool) {
        if (!alive.expired()) {
            install();
        }
    });
}

OnboardingKeyMonitor::~OnboardingKeyMonitor()
{
    if (m_token && m_capture.remove) {
        m_capture.remove(*m_token);
    }
}

void OnboardingKeyMonitor::install()
{
    if (m_token || !m_capture.install) {
        return;
    }
    std::weak_ptr<bool> alive = m_alive;
    m_token = m_capture.install([this, alive](std::uint16_t keyCode, std::uint64_t flags) {
        if (alive.expired()) {
            return false;
        }
        QWindow* target = m_capture.pressTarget ? m_capture.pressTarget() : nullptr;
        return handleKey(m_model, keyCode, flags, target != nullptr && target == m_panelWindow);
    });
}

bool OnboardingKeyMonitor::handleKey(OnboardingModel* model, std::uint16_t keyCode, std::uint64_t modifierFlags,
                                     bool aimedAtPanel)
{
    if (model == nullptr || !aimedAtPanel || model->isRecordingShortcut()) {
        return false;
    }
    if ((modifierFlags & kHeldModifiers) != 0) {
        return false;
    }
    switch (keyCode) {
    case KeyCode::returnKey:
    case kKeypadEnter:
        model->advance(model->session());
        return true;
    case KeyCode::escape:
        model->closeUnlessCompleting();
        return true;
    default:
        return false;
    }
}

} // namespace brenlux
