#pragma once

namespace brenlux {

// Makes the workspace views importable as "Brenlux.Workspaces" (they use "Brenlux.Ui",
// "Brenlux.LibraryMenus" and the left panel's "Brenlux.LeftPanel"); once per process.
void registerWorkspaceViews();

} // namespace brenlux
