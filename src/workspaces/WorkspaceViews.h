#pragma once

namespace brenlux {

// Makes the workspace views importable as "Brenlux.Workspaces" (they use "Brenlux.Ui",
// "Brenlux.LibraryMenus" and the left panel's "Brenlux.LeftPanel"), their icons drawn from the
// left panel's icon cache, and hands the left panel its workspace screens and search result
// cards (setLeftPanelWorkspaceViews); once per process. The left panel's views run it through
// setLeftPanelViewsExtension.
void registerWorkspaceViews();

} // namespace brenlux
