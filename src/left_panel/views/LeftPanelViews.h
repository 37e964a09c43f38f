#pragma once

#include <QUrl>

#include <functional>

class QQmlEngine;

namespace brenlux {

// Makes the left panel's views ("Brenlux.LeftPanel", with the kit's "Brenlux.Ui" and the panel
// engine's types) importable in `engine`, with the app icon provider. LeftPanelView.qml is the
// panel's content: `leftPanelViewUrl()`.
void prepareLeftPanelViews(QQmlEngine& engine);
// Registers the views LeftPanelView.qml shows from the layers above the left panel (the
// workspaces' views, which read the left panel's model); prepareLeftPanelViews runs it once.
// Whoever makes the engine sets it before: the composition root, to registerWorkspaceViews.
void setLeftPanelViewsExtension(std::function<void()> registerViews);
QUrl leftPanelViewUrl();

} // namespace brenlux
