#include "LeftPanelWorkspaceFixture.h"

#include <gtest/gtest.h>

namespace brenlux::test {
namespace {

using Level = LeftPanelWorkspaceLevel;
using Step = LeftPanelCreationStep;

TEST(LeftPanelWorkspaceWizard, CreationWizardStack)
{
    WorkspaceFixture f;
    auto& m = *f.model;
    const auto steps = [&] { return m.creation() ? m.creation()->steps : QList<Step> {}; };
    const auto apps = [&] { return m.creation() ? m.creation()->appIDs : QSet<QString> {}; };
    const auto tabs = [&] { return m.creation() ? m.creation()->tabIDs : QSet<QString> {}; };

    m.showSection(LeftPanelSection::all);
    m.setQuery("w");
    m.toggleNewWorkspacePill();
    EXPECT_TRUE(m.isNewWorkspacePillShown());
    m.startWorkspaceCreation();
    EXPECT_EQ(m.section(), LeftPanelSection::workspaces);
    EXPECT_EQ(m.query(), "");
    EXPECT_FALSE(m.isNewWorkspacePillShown());
    EXPECT_EQ(steps(), (QList<Step> {Step::start}));
    EXPECT_EQ(m.creation()->name, "New Workspace");
    EXPECT_FALSE(m.canCreateWorkspace());
    m.toggleNewWorkspacePill(); // no second wizard, no pill
    EXPECT_FALSE(m.isNewWorkspacePillShown());

    m.renameDraft("   \n");
    EXPECT_EQ(m.creation()->name, "New Workspace");
    m.renameDraft("  Trip \n");
    EXPECT_EQ(m.creation()->name, "Trip");

    // The view chose to begin from what is open now.
    ASSERT_TRUE(m.isAtCreationStep(Step::start, m.currentSession()));
    const auto startSession = m.currentSession();
    auto draft = *m.creation();
    draft.steps.append(Step::currentSetup);
    m.setCreation(draft);
    m.creationStepForward(); // nothing chosen
    EXPECT_EQ(steps().size(), 2);
    m.toggleDraftTab("loose"); // not this step
    EXPECT_TRUE(tabs().isEmpty());
    m.toggleCurrentSetupApp("a1", startSession); // a click from the earlier screen
    EXPECT_TRUE(apps().isEmpty());
    m.toggleCurrentSetupApp("a1");
    EXPECT_EQ(tabs(), (QSet<QString> {"c1", "c2"}));
    EXPECT_FALSE(m.areAllCandidatesSelected(Step::currentSetup));
    m.toggleSelectAll();
    EXPECT_EQ(apps(), (QSet<QString> {"a1", "a2"}));
    EXPECT_TRUE(m.areAllCandidatesSelected(Step::currentSetup));
    m.toggleCurrentSetupApp("a1"); // its tabs go with it
    EXPECT_EQ(apps(), (QSet<QString> {"a2"}));
    EXPECT_TRUE(tabs().isEmpty());

    m.creationStepForward();
    EXPECT_EQ(steps(), (QList<Step> {Step::start, Step::currentSetup, Step::review}));
    // Edit from the review, choose on its own, and come back to the same review.
    draft = *m.creation();
    draft.steps.append(Step::chooseItems);
    m.setCreation(draft);
    m.toggleDraftApp("a1");
    EXPECT_TRUE(tabs().isEmpty()); // apps and tabs are independent here
    m.toggleDraftTab("loose");
    EXPECT_FALSE(m.areAllCandidatesSelected(Step::chooseItems));
    m.toggleSelectAll();
    EXPECT_TRUE(m.areAllCandidatesSelected(Step::chooseItems));
    m.creationStepForward();
    EXPECT_EQ(steps(), (QList<Step> {Step::start, Step::currentSetup, Step::review}));

    EXPECT_TRUE(m.creationStepBack());
    EXPECT_EQ(steps(), (QList<Step> {Step::start, Step::currentSetup}));
    EXPECT_EQ(apps(), (QSet<QString> {"a1", "a2"})); // choices survive the steps
    m.creationStepForward();
    const auto created = m.createWorkspace(m.currentSession());
    ASSERT_TRUE(created);
    EXPECT_FALSE(m.creation());
    EXPECT_EQ(m.storedWorkspaceLevel(), Level::detailsOf(*created));
    EXPECT_EQ(m.storedLastViewedWorkspaceID(), *created);
}

TEST(LeftPanelWorkspaceWizard, CreationRefusedOrWithNothingToOffer)
{
    WorkspaceFixture f;
    auto& m = *f.model;
    m.startWorkspaceCreation();
    auto draft = *m.creation();
    draft.name = " ";
    draft.appIDs = {"a1"};
    draft.steps = {Step::start, Step::chooseItems, Step::review};
    m.setCreation(draft);
    EXPECT_FALSE(m.createWorkspace()); // the source refuses a blank name
    EXPECT_EQ(m.creation(), draft);

    WorkspaceFixture empty;
    empty.library->candidates = {};
    empty.model->toggleNewWorkspacePill();
    EXPECT_FALSE(empty.model->isNewWorkspacePillShown());
    empty.model->startWorkspaceCreation();
    EXPECT_FALSE(empty.model->creation());
}

} // namespace
} // namespace brenlux::test
