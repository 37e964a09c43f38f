#pragma once

#include "panels/PanelSide.h"

#include <functional>

namespace brenlux {

class PanelCoordinator;

// Actions that open or close a side panel through `coordinator`; they do nothing once it is gone.
std::function<void()> openPanelAction(PanelCoordinator& coordinator, PanelSide side);
std::function<void()> closePanelAction(PanelCoordinator& coordinator, PanelSide side);

} // namespace brenlux
