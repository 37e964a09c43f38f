#pragma once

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

// Shows SettingsWindowView over `presenter` as the window's content; the host keeps it. The
// error text is in the host's errorText() when the view could not be made.
std::unique_ptr<PanelContentHost> hostSettingsWindowView(QQuickWindow& window, QQmlEngine& engine,
                                                         SettingsPresenter& presenter);

} // namespace brenlux
