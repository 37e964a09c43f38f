#include "LeftPanelWorkspaceFixture.h"

#include <gtest/gtest.h>

namespace brenlux::test {
namespace {

using Level = LeftPanelWorkspaceLevel;
using Step = LeftPanelCreationStep;
using DK = LeftPanelDisplay::Kind;

TEST(LeftPanelWorkspaces, StoredLevelResolvesAgainstTheSource)
{
    struct Case {
        const char* name;
        Level stored;
        std::function<void(FakeLibrary&)> change;
        Level resolved;
    };
    const auto noChange = [](FakeLibrary&) {};
    const QList<Case> cases {
        {"the list", Level::list(), noChange, Level::list()},
        {"details of a workspace", Level::detailsOf("w1"), noChange, Level::detailsOf("w1")},
        {"details of a workspace without details", Level::detailsOf("w2"), noChange, Level::list()},
        {"an app hosting tabs", Level::appOf("w1", "browser"), noChange, Level::appOf("w1", "browser")},
        {"an app hosting no tab reads as the details", Level::appOf("w1", "editor"), noChange, Level::detailsOf("w1")},
        {"an app whose tabs left reads as the details", Level::appOf("w1", "browser"),
         [](FakeLibrary& l) { l.workspaces[0].details->tabs.clear(); }, Level::detailsOf("w1")},
        {"a removed workspace reads as the list", Level::appOf("w1", "browser"),
         [](FakeLibrary& l) { l.workspaces.removeFirst(); }, Level::list()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WorkspaceFixture f;
        f.model->setStoredWorkspaceLevel(c.stored);
        c.change(*f.library);
        EXPECT_EQ(f.model->workspaceLevel(), c.resolved);
        EXPECT_EQ(f.model->storedWorkspaceLevel(), c.stored); // never rewritten by a read
    }
}

TEST(LeftPanelWorkspaces, OpeningLeavingAndDeleting)
{
    WorkspaceFixture f;
    auto& m = *f.model;
    m.openWorkspace("w1", m.currentSession());
    EXPECT_EQ(m.lastViewedWorkspaceID(), "w1");
    EXPECT_EQ(m.currentWorkspaceID(), "w1");
    m.openWorkspace("w2");
    EXPECT_EQ(m.workspaceLevel(), Level::detailsOf("w1")); // an open workspace is not replaced

    const auto stale = m.currentSession();
    m.openWorkspaceApp("editor");
    EXPECT_EQ(m.workspaceLevel(), Level::detailsOf("w1"));
    m.openWorkspaceApp("browser", stale);
    EXPECT_EQ(m.workspaceLevel(), Level::appOf("w1", "browser"));
    m.toggleWorkspaceGroup(LeftPanelWorkspaceGroup::tabs, stale); // the screen changed
    EXPECT_TRUE(m.collapsedWorkspaceGroups().isEmpty());
    m.toggleWorkspaceGroup(LeftPanelWorkspaceGroup::tabs, m.currentSession());
    EXPECT_TRUE(m.collapsedWorkspaceGroups().contains(LeftPanelWorkspaceGroup::tabs));

    // Details show four tabs until all are asked for.
    m.setStoredWorkspaceLevel(Level::detailsOf("w1"));
    const auto details = m.display().workspaceDetails;
    EXPECT_EQ(m.visibleWorkspaceTabs(details).tabs.size(), 4);
    EXPECT_EQ(m.visibleWorkspaceTabs(details).hiddenCount, 1);
    auto four = details;
    four.tabs.removeLast();
    EXPECT_EQ(m.visibleWorkspaceTabs(four), (LeftPanelVisibleWorkspaceTabs {four.tabs, 0}));
    m.setShowsAllWorkspaceTabs(true);
    EXPECT_EQ(m.visibleWorkspaceTabs(details).tabs.size(), 5);

    // The source cannot open it: no current workspace.
    f.library->workspaces.append({"w3", "Other", {}, std::nullopt});
    m.deleteWorkspace("w3"); // another workspace: the last viewed one stays
    EXPECT_EQ(m.lastViewedWorkspaceID(), "w1");
    EXPECT_EQ(m.workspaceLevel(), Level::list());
    EXPECT_FALSE(m.currentWorkspaceID());
    m.deleteWorkspace("w1");
    EXPECT_FALSE(m.storedLastViewedWorkspaceID());
    m.deleteWorkspace("missing"); // refused: nothing changes
    EXPECT_EQ(m.workspaceLevel(), Level::list());

    // From the search results of All the details open without becoming the last viewed.
    WorkspaceFixture g;
    g.model->showSection(LeftPanelSection::all);
    g.model->openWorkspace("w1");
    EXPECT_EQ(g.model->workspaceLevel(), Level::detailsOf("w1"));
    EXPECT_FALSE(g.model->storedLastViewedWorkspaceID());
}

TEST(LeftPanelEscape, PeelsOneLayerPerPress)
{
    struct Case {
        const char* name;
        std::function<void(WorkspaceFixture&)> setUp;
        bool used;
        std::function<bool(WorkspaceFixture&)> after;
    };
    const QList<Case> cases {
        {"a shown pill hides first",
         [](WorkspaceFixture& f) { f.model->setQuery("x"); f.model->toggleNewWorkspacePill(); }, true,
         [](WorkspaceFixture& f) { return !f.model->isNewWorkspacePillShown() && f.model->query() == "x"; }},
        {"the search text is cleared, only it",
         [](WorkspaceFixture& f) { f.model->setStoredWorkspaceLevel(Level::detailsOf("w1")); f.model->setQuery("w"); },
         true,
         [](WorkspaceFixture& f) {
             return f.model->query().isEmpty() && f.model->workspaceLevel() == Level::detailsOf("w1");
         }},
        {"a selected row is deselected",
         [](WorkspaceFixture& f) {
             f.model->showSection(LeftPanelSection::all);
             f.deliver({runningRow(1, "Editor")});
             f.model->moveSelection(1);
         },
         true, [](WorkspaceFixture& f) { return !f.model->navigationSelection() && f.closes == 0; }},
        {"the wizard's second step goes back to the first",
         [](WorkspaceFixture& f) {
             f.model->startWorkspaceCreation();
             auto draft = *f.model->creation();
             draft.steps.append(Step::chooseItems);
             f.model->setCreation(draft);
         },
         true, [](WorkspaceFixture& f) { return f.model->creation()->steps == QList<Step> {Step::start}; }},
        {"the wizard's first step closes it without creating", [](WorkspaceFixture& f) { f.model->startWorkspaceCreation(); },
         true, [](WorkspaceFixture& f) { return !f.model->creation() && f.library->workspaces.size() == 2; }},
        {"an app level goes to its workspace's details",
         [](WorkspaceFixture& f) { f.model->setStoredWorkspaceLevel(Level::appOf("w1", "browser")); }, true,
         [](WorkspaceFixture& f) { return f.model->storedWorkspaceLevel() == Level::detailsOf("w1"); }},
        {"details go to the list", [](WorkspaceFixture& f) { f.model->setStoredWorkspaceLevel(Level::detailsOf("w1")); },
         true, [](WorkspaceFixture& f) { return f.model->storedWorkspaceLevel() == Level::list(); }},
        {"an expanded app collapses",
         [](WorkspaceFixture& f) {
             f.model->showSection(LeftPanelSection::all);
             f.deliver({browserRow(1, "Browser", "b", 2)});
             f.model->expandApp("running.1");
         },
         true, [](WorkspaceFixture& f) { return !f.model->expandedAppID() && f.closes == 0; }},
        {"nothing left: the panel closes", [](WorkspaceFixture&) {}, true,
         [](WorkspaceFixture& f) { return f.closes == 1; }},
        {"nothing left and no closing: the keyboard goes back",
         [](WorkspaceFixture& f) { f.model->closeOnEscape = nullptr; }, false,
         [](WorkspaceFixture& f) { return f.releases == 1; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WorkspaceFixture f;
        f.model->closeOnEscape = [&f] { ++f.closes; };
        f.model->releaseKeyboardFocus = [&f] { ++f.releases; };
        c.setUp(f);
        EXPECT_EQ(f.model->handleEscape(), c.used);
        EXPECT_TRUE(c.after(f));
    }
}

} // namespace
} // namespace brenlux::test
