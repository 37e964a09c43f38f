#include "left_panel/LeftPanelQuickSwitch.h"

#include "left_panel/LeftPanelModel.h"
#include "left_panel/QuickSwitchKeyboardGrabbing.h"

#include "panels/ShortcutValidation.h"

#include <QGuiApplication>

namespace brenlux {

PanelShortcutCombo LeftPanelQuickSwitch::combo()
{
    return PanelShortcutCombo {PanelSide::left, KeyCode::tab, kOptionMask, shortcutKeysText(KeyCode::tab, kOptionMask),
                              HotKeyId::quickSwitch};
}

LeftPanelQuickSwitch::LeftPanelQuickSwitch(LeftPanelModel& model, Scheduler& scheduler,
                                           QuickSwitchKeyboardGrabbing* keyboard, QObject* parent)
    : QObject(parent)
    , m_model(&model)
    , m_scheduler(scheduler)
    , m_keyboard(keyboard)
{
    isOptionDown = [] { return QGuiApplication::queryKeyboardModifiers().testFlag(Qt::AltModifier); };
    if (m_keyboard) {
        QPointer<LeftPanelQuickSwitch> self(this);
        m_keyboard->onReleaseDuringGrab = [self](std::uint32_t carbonModifiers) {
            if (self && self->m_isActive && (carbonModifiers & kOptionMask) == 0) {
                self->end();
            }
        };
    }
}

LeftPanelQuickSwitch::~LeftPanelQuickSwitch()
{
    releaseGrab();
    if (m_keyboard) {
        m_keyboard->onReleaseDuringGrab = nullptr;
    }
}

void LeftPanelQuickSwitch::trigger()
{
    if (!m_isActive) {
        m_isActive = true;
        if (m_model) {
            m_model->setNavigationSelection(std::nullopt);
        }
        // The grab comes before the panel: building the panel can take a moment, and a Tab
        // pressed meanwhile must reach the switch, not the app in front.
        if (m_keyboard && !m_keyboard->isKeyboardGrabbed()) {
            m_keyboard->grabKeyboard();
        }
        openPanel();
        startPolling();
    }
    if (m_model) {
        m_model->advanceQuickSwitch();
    }
}

void LeftPanelQuickSwitch::startPolling()
{
    m_timer.reset();
    QPointer<LeftPanelQuickSwitch> self(this);
    m_timer = m_scheduler.scheduleRepeating(kPollInterval, [self] {
        if (!self || !self->m_isActive) {
            return;
        }
        if (!self->isOptionDown()) {
            self->end();
        } else if (self->m_keyboard && !self->m_keyboard->isKeyboardGrabbed()) {
            self->m_keyboard->grabKeyboard();
        }
    });
}

void LeftPanelQuickSwitch::end()
{
    if (!m_isActive) {
        return;
    }
    m_isActive = false;
    m_timer.reset();
    releaseGrab();
    if (selectOnKeyRelease() && m_model) {
        m_model->activateSelection();
    }
}

void LeftPanelQuickSwitch::releaseGrab()
{
    if (m_keyboard && m_keyboard->isKeyboardGrabbed()) {
        m_keyboard->releaseKeyboard();
    }
}

} // namespace brenlux
