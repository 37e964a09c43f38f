#pragma once

#include "panels/PanelSide.h"

#include <QRectF>

namespace brenlux {

// The small tabs that slide out of the screen edges as the pointer comes near.
class ScreenEdgeStripPresenting {
public:
    virtual ~ScreenEdgeStripPresenting() = default;
    // Shows or moves one side's tab at `frame` (y-up global points), sliding it to `reveal`
    // (0 hidden, 1 fully out) over `duration` seconds. A tab that is not on screen stays off
    // screen when `reveal` is 0; one that slides back to hidden is taken off screen.
    virtual void present(PanelSide side, const QRectF& frame, double reveal, double duration) = 0;
    // Hands a side's tab over to its panel: freezes it where it is seen and fades it out
    // (at once when `immediately`), then takes it off screen.
    virtual void fadeOut(PanelSide side, const QRectF& frame, bool immediately) = 0;
    // Takes every tab off screen at once.
    virtual void hideAll() = 0;
};

} // namespace brenlux
