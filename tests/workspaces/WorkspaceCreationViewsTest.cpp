// The new-workspace wizard in the real left panel view over the real library and left panel
// models: its steps, Back and Escape, the name field, the lists and their buttons, and that the
// controls of a step shown earlier do nothing.
#include "WorkspacesFixture.h"

#include "workspaces/WorkspaceViewData.h"

#include <gtest/gtest.h>

namespace {

using namespace brenlux;
using namespace brenlux::test;
using Step = LeftPanelCreationStep;

// Three running apps, the browser hosting three tabs; two more tabs without a host.
LibraryWorkspaceCandidates candidates(int browserTabs = 3, int looseTabs = 2)
{
    LibraryWorkspaceCandidates result;
    result.apps = {app(QStringLiteral("browser"), QStringLiteral("Browser")),
                   app(QStringLiteral("editor"), QStringLiteral("Editor")),
                   app(QStringLiteral("terminal"), QStringLiteral("Terminal"))};
    for (int i = 1; i <= browserTabs; ++i) {
        result.tabs << tab(QStringLiteral("hosted%1").arg(i), QStringLiteral("browser"));
    }
    for (int i = 1; i <= looseTabs; ++i) {
        result.tabs << tab(QStringLiteral("loose%1").arg(i));
    }
    return result;
}

class WorkspaceCreationViews : public ::testing::Test {
public:
    explicit WorkspaceCreationViews(LibraryWorkspaceCandidates offered = candidates())
        : f({}, std::move(offered))
    {
    }
    void SetUp() override
    {
        f.show();
        // The footer's add button shows the pill; the pill starts the wizard.
        f.click(f.shown(QStringLiteral("footerAdd")));
        ASSERT_TRUE(f.model->isNewWorkspacePillShown());
        f.click(f.shown(QStringLiteral("newWorkspacePill")));
        ASSERT_EQ(f.steps(), Steps {Step::start});
        ASSERT_FALSE(f.model->isNewWorkspacePillShown());
    }
    using Steps = WorkspacesFixture::Steps;
    void press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QTest::keyClick(&f.window, key, modifiers);
    }
    // Escape as the panel gets it: in its search field.
    void escapeInPanel()
    {
        clickShown("leftPanelSearch");
        press(Qt::Key_Escape);
    }
    void clickShown(const char* name) { f.click(f.shown(QString::fromLatin1(name))); }
    QString textOf(const char* name) const
    {
        QQuickItem* item = f.shown(QString::fromLatin1(name));
        return item ? item->property("text").toString() : QStringLiteral("<absent>");
    }

    WorkspacesFixture f;
};

TEST_F(WorkspaceCreationViews, StepsForwardAndBackOneAtATimeWithBackOrEscape)
{
    clickShown("chooseItems");
    ASSERT_EQ(f.steps(), (Steps {Step::start, Step::chooseItems}));
    // Review stays disabled until something is chosen.
    QQuickItem* review = f.shown(QStringLiteral("review"));
    ASSERT_NE(review, nullptr);
    EXPECT_FALSE(review->isEnabled());
    clickShown("review");
    EXPECT_EQ(f.steps(), (Steps {Step::start, Step::chooseItems}));

    f.click(QmlHarness::findIn(f.shown(QStringLiteral("candidateTab:tab.loose1")), QStringLiteral("checkBox")));
    ASSERT_TRUE(f.model->creation()->tabIDs.contains(QStringLiteral("tab.loose1")));
    clickShown("review");
    ASSERT_EQ(f.steps(), (Steps {Step::start, Step::chooseItems, Step::review}));
    EXPECT_NE(f.shown(QStringLiteral("reviewTab:tab.loose1")), nullptr);
    clickShown("editItems");
    ASSERT_EQ(f.steps(), (Steps {Step::start, Step::chooseItems, Step::review, Step::chooseItems}));
    // Review from the edit returns to the same review instead of stacking a second one.
    clickShown("review");
    ASSERT_EQ(f.steps(), (Steps {Step::start, Step::chooseItems, Step::review}));

    clickShown("creationBack");
    EXPECT_EQ(f.steps(), (Steps {Step::start, Step::chooseItems}));
    escapeInPanel();
    EXPECT_EQ(f.steps(), (Steps {Step::start}));
    escapeInPanel();
    EXPECT_FALSE(f.model->creation());
    EXPECT_EQ(f.kind(), LeftPanelDisplay::Kind::workspacesEmpty);
}

TEST_F(WorkspaceCreationViews, TheNameIsEditedInPlace)
{
    struct Case {
        const char* title;
        QString typed;
        std::function<void(WorkspaceCreationViews&)> end;
        QString expected;
    };
    const Case cases[] = {
        {"Return applies the trimmed name", QStringLiteral("  Research  "),
         [](WorkspaceCreationViews& t) { t.press(Qt::Key_Return); }, QStringLiteral("Research")},
        {"keypad Enter applies it", QStringLiteral("Writing"),
         [](WorkspaceCreationViews& t) { t.press(Qt::Key_Enter, Qt::KeypadModifier); }, QStringLiteral("Writing")},
        {"Escape keeps the old name", QStringLiteral("Discarded"),
         [](WorkspaceCreationViews& t) { t.press(Qt::Key_Escape); }, QStringLiteral("New Workspace")},
        {"leaving the field applies it", QStringLiteral("Travel"),
         [](WorkspaceCreationViews& t) { t.f.shown(QStringLiteral("draftNameField"))->setFocus(false); },
         QStringLiteral("Travel")},
        {"a blank name keeps the old one", QStringLiteral("   "),
         [](WorkspaceCreationViews& t) { t.press(Qt::Key_Return); }, QStringLiteral("New Workspace")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        f.model->renameDraft(QStringLiteral("New Workspace"));
        const int requests = f.keyboardRequests;
        clickShown("draftNamePencil");
        EXPECT_EQ(f.keyboardRequests, requests + 1) << "the panel is asked for the keyboard";
        QQuickItem* field = nullptr;
        ASSERT_TRUE(waitUntil([&] {
            field = f.shown(QStringLiteral("draftNameField"));
            return field && field->hasActiveFocus();
        }));
        EXPECT_EQ(field->property("text").toString(), QStringLiteral("New Workspace"));
        QTest::keyClick(&f.window, Qt::Key_A, Qt::ControlModifier);
        for (const QChar ch : c.typed) {
            QTest::keyClick(&f.window, ch.toLatin1());
        }
        c.end(*this);
        EXPECT_EQ(f.model->creation()->name, c.expected);
        EXPECT_EQ(f.shown(QStringLiteral("draftNameField")), nullptr) << "editing ended";
        EXPECT_EQ(textOf("draftNameButton"), c.expected);
        // Escape in the field only ends the editing: the wizard stays.
        EXPECT_EQ(f.steps(), Steps {Step::start});
    }
}

TEST_F(WorkspaceCreationViews, CurrentSetupTakesAnAppWithItsTabs)
{
    clickShown("useCurrentSetup");
    ASSERT_EQ(f.steps(), (Steps {Step::start, Step::currentSetup}));
    EXPECT_EQ(f.shown(QStringLiteral("candidateTab:tab.loose1")), nullptr) << "tabs are not listed here";
    QQuickItem* browser = f.shown(QStringLiteral("candidateApp:app:browser"));
    ASSERT_NE(browser, nullptr);
    EXPECT_EQ(QmlHarness::findIn(browser, QStringLiteral("appCount"))->property("text").toString(), QStringLiteral("3"));
    f.click(QmlHarness::findIn(browser, QStringLiteral("checkBox")));
    EXPECT_EQ(f.model->creation()->appIDs, QSet<QString> {QStringLiteral("app:browser")});
    EXPECT_EQ(f.model->creation()->tabIDs, (QSet<QString> {QStringLiteral("tab.hosted1"), QStringLiteral("tab.hosted2"),
                                                           QStringLiteral("tab.hosted3")}));
    EXPECT_TRUE(QmlHarness::findIn(f.shown(QStringLiteral("candidateApp:app:browser")), QStringLiteral("checkBox"))
                    ->property("isChecked")
                    .toBool());

    clickShown("review");
    QQuickItem* reviewed = f.shown(QStringLiteral("reviewApp:app:browser"));
    ASSERT_NE(reviewed, nullptr);
    EXPECT_EQ(QmlHarness::findIn(reviewed, QStringLiteral("appCount"))->property("text").toString(), QStringLiteral("3"));
    EXPECT_FALSE(QmlHarness::findIn(reviewed, QStringLiteral("checkBox"))->isVisible()) << "no check boxes in the review";
    for (const char* id : {"reviewTab:tab.hosted1", "reviewTab:tab.hosted2", "reviewTab:tab.hosted3"}) {
        EXPECT_NE(f.shown(QString::fromLatin1(id)), nullptr) << id;
    }
    EXPECT_EQ(textOf("appSummary"), QStringLiteral("1 app"));
    EXPECT_EQ(textOf("tabSummary"), QStringLiteral("3 tabs"));

    clickShown("creationBack");
    f.click(QmlHarness::findIn(f.shown(QStringLiteral("candidateApp:app:browser")), QStringLiteral("checkBox")));
    EXPECT_TRUE(f.model->creation()->appIDs.isEmpty());
    EXPECT_TRUE(f.model->creation()->tabIDs.isEmpty());
}

TEST_F(WorkspaceCreationViews, SelectAllTurnsToDeselectAllAndEmptyDisablesReviewAndCreate)
{
    clickShown("chooseItems");
    EXPECT_EQ(textOf("selectAll"), QStringLiteral("Select All"));
    EXPECT_EQ(f.shown(QStringLiteral("review"))->property("helpText").toString(), QStringLiteral("Choose at least one item"));
    clickShown("selectAll");
    EXPECT_EQ(f.model->creation()->appIDs.size(), 3);
    EXPECT_EQ(f.model->creation()->tabIDs.size(), 5);
    EXPECT_EQ(textOf("selectAll"), QStringLiteral("Deselect All"));
    EXPECT_EQ(textOf("selectedCount"), QStringLiteral("Selected: 8"));
    EXPECT_TRUE(f.shown(QStringLiteral("review"))->isEnabled());
    EXPECT_EQ(f.shown(QStringLiteral("review"))->property("helpText").toString(), QStringLiteral("Review the new workspace"));

    clickShown("review");
    EXPECT_TRUE(f.shown(QStringLiteral("createWorkspace"))->isEnabled());
    clickShown("editItems");
    clickShown("selectAll");
    EXPECT_TRUE(f.model->creation()->appIDs.isEmpty());
    EXPECT_TRUE(f.model->creation()->tabIDs.isEmpty());
    EXPECT_EQ(textOf("selectAll"), QStringLiteral("Select All"));
    EXPECT_FALSE(f.shown(QStringLiteral("review"))->isEnabled());
    // Back at the review with an empty selection, Create Workspace cannot be pressed.
    clickShown("creationBack");
    ASSERT_EQ(f.steps().last(), Step::review);
    QQuickItem* create = f.shown(QStringLiteral("createWorkspace"));
    ASSERT_NE(create, nullptr);
    EXPECT_FALSE(create->isEnabled());
    f.click(create);
    EXPECT_TRUE(f.model->creation().has_value());
    EXPECT_TRUE(f.library->content().workspaces.isEmpty());
}

TEST_F(WorkspaceCreationViews, CreatingSavesTheWorkspaceAndShowsItsDetails)
{
    clickShown("useCurrentSetup");
    f.click(QmlHarness::findIn(f.shown(QStringLiteral("candidateApp:app:editor")), QStringLiteral("checkBox")));
    clickShown("review");
    EXPECT_EQ(textOf("appSummary"), QStringLiteral("1 app"));
    EXPECT_EQ(textOf("tabSummary"), QStringLiteral("0 tabs"));
    clickShown("createWorkspace");
    EXPECT_FALSE(f.model->creation());
    ASSERT_EQ(f.library->content().workspaces.size(), 1);
    EXPECT_EQ(f.library->content().workspaces.first().name, QStringLiteral("New Workspace"));
    EXPECT_EQ(f.kind(), LeftPanelDisplay::Kind::workspaceDetails);
    EXPECT_EQ(textOf("workspaceTitle"), QStringLiteral("New Workspace"));
}

class FiveCandidateTabs : public WorkspaceCreationViews {
protected:
    FiveCandidateTabs()
        : WorkspaceCreationViews(candidates(0, 5))
    {
    }
};

TEST_F(FiveCandidateTabs, ShowFourAndAMoreButtonForOne)
{
    clickShown("chooseItems");
    const auto rows = [this] {
        int count = 0;
        for (int i = 1; i <= 5; ++i) {
            count += f.shown(QStringLiteral("candidateTab:tab.loose%1").arg(i)) != nullptr;
        }
        return count;
    };
    EXPECT_EQ(rows(), 4);
    QQuickItem* more = f.shown(QStringLiteral("moreCandidateTabs"));
    ASSERT_NE(more, nullptr);
    EXPECT_EQ(more->property("text").toString(), QStringLiteral("+1 items"));
    EXPECT_EQ(more->property("accessibilityLabel").toString(), QStringLiteral("Show 1 more tabs"));
    // With the apps' group collapsed the whole tab list fits.
    f.click(QmlHarness::findIn(f.shown(QStringLiteral("candidateAppsGroup")), QStringLiteral("groupHeader")));
    f.settle();
    EXPECT_EQ(QmlHarness::findIn(f.find(QStringLiteral("candidateAppsGroup")), QStringLiteral("groupRows"))->height(), 0);
    QQuickItem* group = f.shown(QStringLiteral("candidateTabsGroup"));
    EXPECT_EQ(group->property("countText").toString(), QStringLiteral("5 items"));
    f.click(more);
    EXPECT_EQ(rows(), 5);
    EXPECT_EQ(f.shown(QStringLiteral("moreCandidateTabs")), nullptr);
    EXPECT_EQ(group->property("countText").toString(), QStringLiteral("5 items"));
}

TEST_F(WorkspaceCreationViews, ControlsOfAnEarlierShowingDoNothing)
{
    // The view data of the start step, kept after the wizard moved on.
    WorkspaceViewData start;
    start.setModel(f.model.get());
    clickShown("chooseItems");
    WorkspaceViewData choose;
    choose.setModel(f.model.get());
    clickShown("selectAll");
    clickShown("review");
    ASSERT_EQ(f.steps(), (Steps {Step::start, Step::chooseItems, Step::review}));
    const LeftPanelWorkspaceDraft draft = *f.model->creation();

    const std::pair<const char*, std::function<void()>> controls[] = {
        {"Use Current Setup", [&] { start.openStep(QStringLiteral("currentSetup")); }},
        {"Choose Items", [&] { start.openStep(QStringLiteral("chooseItems")); }},
        {"Back", [&] { choose.creationBack(); }},
        {"an app's check box", [&] { choose.toggleDraftApp(QStringLiteral("app:editor")); }},
        {"a tab's check box", [&] { choose.toggleDraftTab(QStringLiteral("tab.loose1")); }},
        {"a current-setup row", [&] { choose.toggleCurrentSetupApp(QStringLiteral("app:browser")); }},
        {"Deselect All", [&] { choose.toggleSelectAll(); }},
        {"Review", [&] { choose.review(); }},
        {"Edit Items", [&] { start.editItems(); }},
        {"Create Workspace", [&] { choose.create(); }},
    };
    for (const auto& [name, press] : controls) {
        SCOPED_TRACE(name);
        press();
        EXPECT_EQ(*f.model->creation(), draft);
    }
    EXPECT_FALSE(start.isCurrent());
    EXPECT_TRUE(f.library->content().workspaces.isEmpty());
    // The old step's view keeps what it showed.
    EXPECT_EQ(choose.step(), QStringLiteral("chooseItems"));
}

} // namespace
