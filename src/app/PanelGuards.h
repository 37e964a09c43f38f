#pragma once

#include "panels/PanelDisplay.h"
#include "panels/PanelSide.h"
#include "panels/ScreenEdgeAutoCloser.h"

#include <QPointF>
#include <QPointer>
#include <QRectF>
#include <QWindow>

#include <cstdint>
#include <functional>
#include <optional>
#include <utility>
#include <vector>

namespace brenlux {

class LeftPanelModel;
class SidePanelToastController;
class RightPanelModel;
class SidePanelController;

// The answers about panel content that the screen edges and the auto-closer ask for: where a
// panel lies on its display, whether the pointer is still over a panel, and whether something
// in a panel keeps it open. Every object is held weakly; a gone one gives the careful answer.
class PanelGuards {
public:
    PanelGuards(SidePanelController* left, SidePanelController* right, NativeMenuTracker* menus,
                KeyboardActivityTracker* keyboard);

    // The pointer's buttons (true while one is held); the keyboard tracker's clock in seconds.
    std::function<bool()> buttonsHeld = [] { return false; };
    std::function<double()> uptimeSeconds = [] { return 0.0; };

    // The left panel's content: its preferred height and its workspace-creation guard.
    void setLeftPanelModel(LeftPanelModel* model);
    // The right panel's content: its estimated height and its customize and reorder guards.
    void setRightPanelModel(RightPanelModel* model);
    // A side panel's toast: its card counts as part of its side's panel while its window is on
    // screen (a companion of that side).
    void addToast(SidePanelToastController* toast);

    // A companion of the side's panel whose card counts as the panel for the pointer (a toast
    // while its card shows); `contains` takes a y-up point.
    void addCompanion(PanelSide side, std::function<bool(const QPointF&)> contains);
    // The calendar card's window beside the right panel: typing in it keeps the panel open.
    void setRightCalendarWindow(QWindow* window) { m_calendarWindow = window; }

    static constexpr double kTypingWindowSeconds = 3.0;
    static constexpr double kPointerRadius = 8.0;

    // The vertical span of the side's panel, centred on `visibleFrame` (y-up points).
    std::optional<VerticalRange> panelSpan(PanelSide side, const QRectF& visibleFrame) const;
    bool pointerInside(PanelSide side, const QPointF& point) const;
    ScreenEdgeProtection protection(PanelSide side) const;

    // The span rule: the estimate (capped to the frame's height) centred on the frame.
    static VerticalRange centredSpan(double estimate, const QRectF& visibleFrame);

private:
    SidePanelController* controller(PanelSide side) const;
    // Whether an object that was handed in has gone since.
    bool isContentGone() const;
    bool isBeingTypedIn(const QWindow* window) const;

    QPointer<SidePanelController> m_left;
    QPointer<SidePanelController> m_right;
    QPointer<NativeMenuTracker> m_menus;
    QPointer<KeyboardActivityTracker> m_keyboard;
    QPointer<LeftPanelModel> m_leftModel;
    bool m_leftModelAttached = false;
    QPointer<RightPanelModel> m_rightModel;
    bool m_rightModelAttached = false;
    std::vector<std::pair<PanelSide, std::function<bool(const QPointF&)>>> m_companions;
    QPointer<QWindow> m_calendarWindow;
};

} // namespace brenlux
