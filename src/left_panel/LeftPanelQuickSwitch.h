#pragma once

#include "core/Scheduler.h"
#include "core/Subscription.h"
#include "panels/PanelShortcutCombo.h"

#include <QObject>
#include <QPointer>

#include <cstdint>
#include <functional>

namespace brenlux {

class LeftPanelModel;
class QuickSwitchKeyboardGrabbing;

// Alt+Tab through the left panel's rows: the first press opens the panel and selects its first
// row, each further press the next row (after the last comes the first), and releasing Alt ends
// the switch and, when the setting asks for it, activates the selected row. While a switch runs
// the keyboard is grabbed so the release is seen at once. Another client may hold the keyboard for
// a moment (a grab of its own, a menu): a refused grab is asked for again on each tick of a 1/30 s
// poll of the modifier state, which also ends the switch while no grab is held. Main thread only.
class LeftPanelQuickSwitch final : public QObject {
    Q_OBJECT

public:
    static constexpr std::uint32_t kOptionMask = 0x800;
    static constexpr std::chrono::milliseconds kPollInterval {33};

    // The quick switch's shortcut: Alt+Tab, extra hot key 4.
    static PanelShortcutCombo combo();

    LeftPanelQuickSwitch(LeftPanelModel& model, Scheduler& scheduler = QtScheduler::shared(),
                         QuickSwitchKeyboardGrabbing* keyboard = nullptr, QObject* parent = nullptr);
    ~LeftPanelQuickSwitch() override;

    std::function<void()> openPanel = [] {};
    std::function<bool()> selectOnKeyRelease = [] { return true; };
    // Whether Alt is held now; the live default asks the window system's modifier state.
    std::function<bool()> isOptionDown;

    // One press of the shortcut.
    void trigger();
    void startPolling();
    void end();

    bool isActive() const { return m_isActive; }
    bool isPolling() const { return m_timer.isActive(); }

private:
    void releaseGrab();

    QPointer<LeftPanelModel> m_model;
    Scheduler& m_scheduler;
    QuickSwitchKeyboardGrabbing* m_keyboard = nullptr;
    Subscription m_timer;
    bool m_isActive = false;
};

} // namespace brenlux
