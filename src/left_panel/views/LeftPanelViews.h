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

// The QML files of those views, which LeftPanelView.qml reads as the singleton
// `LeftPanelWorkspaceViews` of "Brenlux.LeftPanel" and makes with the model (`leftPanelModel`)
// and its view data (`panelData`). Every one is required: prepareLeftPanelViews stops the
// process, saying which, when one is missing or names a file that does not exist.
struct LeftPanelWorkspaceViews {
    QUrl list;          // the "workspaces" screen
    QUrl details;       // the "workspaceDetails" and "workspaceApp" screens
    QUrl creation;      // the "workspaceCreation" screen
    QUrl searchResults; // the workspace cards under the search results (also given `resultList`)
};
// Set by the extension before the views are first made.
void setLeftPanelWorkspaceViews(LeftPanelWorkspaceViews views);
QUrl leftPanelViewUrl();

} // namespace brenlux
