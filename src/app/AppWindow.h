#pragma once

#include <QString>

#include <array>

namespace brenlux {

// The app's two titled windows.
enum class AppWindow { settings, library };

inline constexpr std::array<AppWindow, 2> kAllAppWindows {AppWindow::settings, AppWindow::library};

// "Settings" / "Library", translated.
QString windowTitle(AppWindow window);
QString toText(AppWindow window);

} // namespace brenlux
