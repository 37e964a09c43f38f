#pragma once

#include <QPointer>
#include <QWindow>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

namespace brenlux {

class OnboardingModel;
class SidePanelController;

// Return and keypad Enter continue, Escape closes: a handler on the app's key capture for
// presses aimed at the onboarding panel. It stands aside while a shortcut is being recorded
// and for presses with Shift, Ctrl, Alt or Super held.
class OnboardingKeyMonitor final {
public:
    using KeyHandler = std::function<bool(std::uint16_t keyCode, std::uint64_t modifierFlags)>;

    // How the handler is installed on the key capture, and which window a press is aimed at.
    struct KeyCapture {
        std::function<std::optional<std::uint64_t>(KeyHandler)> install;
        std::function<void(std::uint64_t)> remove;
        std::function<QWindow*()> pressTarget;
    };

    // Installs the handler when the panel is first shown (not before, so the capture reads the
    // keymap of a running session) and keeps it until destroyed.
    OnboardingKeyMonitor(OnboardingModel& model, SidePanelController& panel, KeyCapture capture);
    ~OnboardingKeyMonitor();
    OnboardingKeyMonitor(const OnboardingKeyMonitor&) = delete;
    OnboardingKeyMonitor& operator=(const OnboardingKeyMonitor&) = delete;

    bool isInstalled() const { return m_token.has_value(); }
    void install();

    // The decision for one press: true when it was used (and is swallowed).
    static bool handleKey(OnboardingModel* model, std::uint16_t keyCode, std::uint64_t modifierFlags,
                          bool aimedAtPanel);

private:
    QPointer<OnboardingModel> m_model;
    QPointer<QWindow> m_panelWindow;
    KeyCapture m_capture;
    std::optional<std::uint64_t> m_token;
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};

} // namespace brenlux
