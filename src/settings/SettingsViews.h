#pragma once

#include <QSize>
#include <QUrl>

#include <memory>
#include <optional>

class QQmlEngine;
class QQuickWindow;

namespace brenlux {

class PanelContentHost;
class SettingsPresenter;

// Makes the settings views ("Brenlux.Settings", with the kit's "Brenlux.Ui") importable in
// `engine`, with the "image://settingsappicon/<icon>" provider of application icons.
void prepareSettingsViews(QQmlEngine& engine);
QUrl settingsWindowViewUrl();

// The settings window before its content: 870 × 586, without a title bar of the window
// manager's, as SettingsWindowView runs to the window's top edge under its own "Settings" strip
// and draws the window's close and minimize buttons itself. The window keeps its title for task
// bars and window switchers.
inline constexpr QSize kSettingsWindowSize {870, 586};
std::unique_ptr<QQuickWindow> makeSettingsWindow();

// Shows SettingsWindowView over `presenter` as the window's content; the host keeps it. The
// error text is in the host's errorText() when the view could not be made.
std::unique_ptr<PanelContentHost> hostSettingsWindowView(QQuickWindow& window, QQmlEngine& engine,
                                                         SettingsPresenter& presenter);

} // namespace brenlux
