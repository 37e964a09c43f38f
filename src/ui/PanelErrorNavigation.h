#pragma once

#include "panels/PanelErrors.h"

namespace brenlux {

class SettingsModel;

// Selects the settings page a panel error links to, running the settings model's change
// rules: the Claude Code destination opens the Claude Code page in its not-found state; the
// others select their page and go back to the AI usage list. Opens no window.
void openErrorDestination(SettingsModel& settings, PanelErrorDestination destination);

} // namespace brenlux
