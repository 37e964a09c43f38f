#pragma once

#include "left_panel/LeftPanelSearchIndex.h"
#include "left_panel/LeftPanelTypes.h"

#include <QList>

namespace brenlux {

// An app opened up to its windows and tabs, with the rows that stay visible beside it.
struct LeftPanelAppExpansion {
    AppListItem app;
    QList<AppListItem> others;
    bool operator==(const LeftPanelAppExpansion&) const = default;
};

// What the left panel shows: one case, with the payload fields of that case filled.
struct LeftPanelDisplay {
    enum class Kind {
        section, appExpanded, results, pinned, recents, workspaces, workspaceDetails, workspaceApp,
        workspaceCreation, noResults, pinnedEmpty, recentsEmpty, workspacesEmpty
    };

    Kind kind = Kind::noResults;
    LeftPanelContent content;                          // section
    LeftPanelAppExpansion expansion;                   // appExpanded
    LeftPanelSearchItems items;                        // results, pinned
    QList<LeftPanelWorkspace> workspaces;              // results, workspaces
    QList<LeftPanelRecentGroup> recents;               // recents
    LeftPanelWorkspaceDetailsDisplay workspaceDetails; // workspaceDetails
    LeftPanelWorkspaceAppDisplay workspaceApp;         // workspaceApp
    LeftPanelCreationDisplay creation;                 // workspaceCreation

    bool operator==(const LeftPanelDisplay&) const = default;

    static LeftPanelDisplay of(Kind kind) { return LeftPanelDisplay {kind}; }
    static LeftPanelDisplay section(LeftPanelContent content);
    static LeftPanelDisplay appExpanded(LeftPanelAppExpansion expansion);
    static LeftPanelDisplay results(LeftPanelSearchItems items, QList<LeftPanelWorkspace> workspaces);
    static LeftPanelDisplay pinned(QList<LeftPanelSearchItem> items);
    static LeftPanelDisplay recentGroups(QList<LeftPanelRecentGroup> groups);
    static LeftPanelDisplay workspaceList(QList<LeftPanelWorkspace> workspaces);
    static LeftPanelDisplay details(LeftPanelWorkspaceDetailsDisplay details);
    static LeftPanelDisplay workspaceAppOf(LeftPanelWorkspaceAppDisplay app);
    static LeftPanelDisplay creationOf(LeftPanelCreationDisplay creation);

    LeftPanelScreen screen() const;
    // The preferred height of the panel's content, in points.
    double panelHeight() const;
};

} // namespace brenlux
