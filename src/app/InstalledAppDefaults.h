#pragma once

#include "preferences/SettingsEnums.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <set>
#include <utility>
#include <vector>

namespace brenlux {

// What the start-up derives from the installed desktop entries.
namespace InstalledAppDefaults {

using IsInstalled = std::function<bool(const QString& desktopId)>;

// The desktop ids of the AI services' desktop apps on Linux. A service without a Linux app has
// none (so it is never found installed).
const std::vector<std::pair<AIService, QStringList>>& aiDesktopApps();
// The services whose desktop app is installed.
std::set<AIService> installedAIApps(const IsInstalled& isInstalled);

// Browsers that slide a sidebar of their own in from the screen edge, by desktop id: the apps
// in which a panel at the same edge should wait longer.
const QStringList& sidebarBrowsers();
// Those of them that are installed, in the order above.
QStringList installedSidebarBrowsers(const IsInstalled& isInstalled);

} // namespace InstalledAppDefaults

} // namespace brenlux
