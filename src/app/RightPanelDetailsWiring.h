#pragma once

#include "core/Subscription.h"

#include <memory>
#include <vector>

class QQmlEngine;

namespace brenlux {

class KeyWindowSystem;
class PanelGuards;
class PanelKeyboardHandoff;
class RightPanelCalendarController;
class RightPanelDetailsController;
class RightPanelModel;
class SettingsModel;
class SidePanelController;
class WindowShaping;

// The windows beside the right panel at start-up: the details card's window bound to the
// right panel and counted by the auto-close guards, the display settings that shape the cards
// (repeated equal values dropped), and the keyboard the pinned day card takes and gives back.
class RightPanelDetailsWiring {
public:
    RightPanelDetailsWiring(RightPanelModel& model, SettingsModel& settings);
    ~RightPanelDetailsWiring();

    // The AI usage, activity and calendar settings, now and after each change.
    void followSettings();
    void wireDetails(SidePanelController& right, QQmlEngine& engine, std::shared_ptr<WindowShaping> shaping,
                     PanelGuards& guards);
    // The calendar card's window: it takes the keyboard from `system` while a screen is open.
    void wireCalendar(SidePanelController& right, QQmlEngine& engine, std::shared_ptr<WindowShaping> shaping,
                      PanelGuards& guards, KeyWindowSystem* system);
    // A pinned day card makes the right panel key; unpinning gives the key back.
    void wirePinKeyboard(SidePanelController& right, KeyWindowSystem& system);

    RightPanelDetailsController* details() const { return m_details.get(); }
    RightPanelCalendarController* calendar() const { return m_calendar.get(); }

private:
    RightPanelModel& m_model;
    SettingsModel& m_settings;
    std::unique_ptr<RightPanelDetailsController> m_details;
    std::unique_ptr<RightPanelCalendarController> m_calendar;
    std::unique_ptr<PanelKeyboardHandoff> m_pinHandoff;
    std::vector<Subscription> m_subscriptions;
};

} // namespace brenlux
