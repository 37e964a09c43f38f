#include "left_panel/LeftPanelDisplay.h"

namespace brenlux {

namespace {

LeftPanelCreationStep lastStep(const LeftPanelWorkspaceDraft& draft)
{
    return draft.steps.isEmpty() ? LeftPanelCreationStep::start : draft.steps.last();
}

} // namespace

LeftPanelDisplay LeftPanelDisplay::section(LeftPanelContent content)
{
    LeftPanelDisplay display {Kind::section};
    display.content = std::move(content);
    return display;
}

LeftPanelDisplay LeftPanelDisplay::appExpanded(LeftPanelAppExpansion expansion)
{
    LeftPanelDisplay display {Kind::appExpanded};
    display.expansion = std::move(expansion);
    return display;
}

LeftPanelDisplay LeftPanelDisplay::results(LeftPanelSearchItems items, QList<LeftPanelWorkspace> workspaces)
{
    LeftPanelDisplay display {Kind::results};
    display.items = std::move(items);
    display.workspaces = std::move(workspaces);
    return display;
}

LeftPanelDisplay LeftPanelDisplay::pinned(QList<LeftPanelSearchItem> items)
{
    LeftPanelDisplay display {Kind::pinned};
    display.items = std::move(items);
    return display;
}

LeftPanelDisplay LeftPanelDisplay::recentGroups(QList<LeftPanelRecentGroup> groups)
{
    LeftPanelDisplay display {Kind::recents};
    display.recents = std::move(groups);
    return display;
}

LeftPanelDisplay LeftPanelDisplay::workspaceList(QList<LeftPanelWorkspace> workspaces)
{
    LeftPanelDisplay display {Kind::workspaces};
    display.workspaces = std::move(workspaces);
    return display;
}

LeftPanelDisplay LeftPanelDisplay::details(LeftPanelWorkspaceDetailsDisplay details)
{
    LeftPanelDisplay display {Kind::workspaceDetails};
    display.workspaceDetails = std::move(details);
    return display;
}

LeftPanelDisplay LeftPanelDisplay::workspaceAppOf(LeftPanelWorkspaceAppDisplay app)
{
    LeftPanelDisplay display {Kind::workspaceApp};
    display.workspaceApp = std::move(app);
    return display;
}

LeftPanelDisplay LeftPanelDisplay::creationOf(LeftPanelCreationDisplay creation)
{
    LeftPanelDisplay display {Kind::workspaceCreation};
    display.creation = std::move(creation);
    return display;
}

LeftPanelScreen LeftPanelDisplay::screen() const
{
    using S = LeftPanelScreen::Kind;
    switch (kind) {
    case Kind::section: return LeftPanelScreen::of(content.isEmpty() ? S::allEmpty : S::all);
    case Kind::appExpanded: return LeftPanelScreen::appExpanded(expansion.app.id);
    case Kind::results: return LeftPanelScreen::of(S::results);
    case Kind::pinned: return LeftPanelScreen::of(S::pinned);
    case Kind::recents: return LeftPanelScreen::of(S::recents);
    case Kind::workspaces: return LeftPanelScreen::of(S::workspaces);
    case Kind::workspaceDetails: return LeftPanelScreen::workspaceDetails(workspaceDetails.workspace.id);
    case Kind::workspaceApp: return LeftPanelScreen::workspaceApp(workspaceApp.workspace.id, workspaceApp.app.id);
    case Kind::workspaceCreation: return LeftPanelScreen::workspaceCreation(lastStep(creation.draft));
    case Kind::noResults: return LeftPanelScreen::of(S::noResults);
    case Kind::pinnedEmpty: return LeftPanelScreen::of(S::pinnedEmpty);
    case Kind::recentsEmpty: return LeftPanelScreen::of(S::recentsEmpty);
    case Kind::workspacesEmpty: return LeftPanelScreen::of(S::workspacesEmpty);
    }
    return {};
}

double LeftPanelDisplay::panelHeight() const
{
    switch (kind) {
    case Kind::section: return content.isEmpty() ? 443 : 618;
    case Kind::appExpanded: return expansion.app.expandedPanelHeight();
    case Kind::results:
    case Kind::pinned:
        return 596;
    case Kind::recents: return 618;
    case Kind::workspaces: return 519;
    case Kind::workspaceDetails:
        return workspaceDetails.isFiltered && workspaceDetails.apps.isEmpty() && workspaceDetails.tabs.isEmpty() ? 485 : 760;
    case Kind::workspaceApp: return workspaceApp.tabs.isEmpty() ? 485 : 725;
    case Kind::workspaceCreation:
        switch (lastStep(creation.draft)) {
        case LeftPanelCreationStep::start: return 443;
        case LeftPanelCreationStep::currentSetup: return 751;
        case LeftPanelCreationStep::chooseItems: return 832;
        case LeftPanelCreationStep::review: return 679;
        }
        return 443;
    case Kind::noResults:
    case Kind::pinnedEmpty:
        return 485;
    case Kind::recentsEmpty:
    case Kind::workspacesEmpty:
        return 443;
    }
    return 443;
}

} // namespace brenlux
