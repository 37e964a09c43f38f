// The workspace options menu and prompts with a fake presenter: the menu's place under the
// options button, removal and renaming from the left panel's header, and the library window's
// item-removal sheet.
#include "FakeWorkspaceAlerts.h"
#include "WorkspacesFixture.h"

#include "workspaces/WorkspaceRemovalPrompt.h"

#include <QMenu>
#include <QWindow>

#include <gtest/gtest.h>

namespace {

using namespace brenlux;
using namespace brenlux::test;
using Button = WorkspaceAlertAnswer::Button;

LibraryOverviewContent oneWorkspace()
{
    LibraryOverviewContent content;
    content.workspaces = {workspace(QStringLiteral("research"), QStringLiteral("Research"),
                                    {app(QStringLiteral("browser")), app(QStringLiteral("editor"))},
                                    {tab(QStringLiteral("news"), QStringLiteral("browser"))})};
    return content;
}

class WorkspaceOptions : public ::testing::Test {
protected:
    WorkspaceOptions()
        : f(oneWorkspace())
    {
    }
    void SetUp() override
    {
        saved = workspaceOptionsEnvironment();
        workspaceOptionsEnvironment().alerts = alerts;
        workspaceOptionsEnvironment().runMenu = [this](QMenu& menu, QPoint at) {
            menuAt = at;
            menuWidth = menu.sizeHint().width();
            titles.clear();
            for (QAction* action : menu.actions()) {
                titles << (action->isSeparator() ? QStringLiteral("-") : action->text());
            }
            if (choose >= 0) {
                menu.actions().at(choose)->trigger();
            }
        };
        f.show();
        f.model->showSection(LeftPanelSection::workspaces);
        f.model->openWorkspace(QStringLiteral("research"));
        ASSERT_EQ(f.kind(), LeftPanelDisplay::Kind::workspaceDetails);
        f.settle();
    }
    void TearDown() override { workspaceOptionsEnvironment() = saved; }
    void openMenu(int entry)
    {
        choose = entry;
        f.click(f.shown(QStringLiteral("workspaceOptions")));
    }
    QString name() const { return f.library->content().workspaces.value(0).name; }

    WorkspacesFixture f;
    std::shared_ptr<FakeWorkspaceAlerts> alerts = std::make_shared<FakeWorkspaceAlerts>();
    WorkspaceOptionsEnvironment saved;
    int choose = -1;
    QPoint menuAt;
    int menuWidth = 0;
    QStringList titles;
};

TEST_F(WorkspaceOptions, TheMenuHangsFourPointsBelowTheButtonRightEdgesAligned)
{
    openMenu(-1);
    EXPECT_EQ(titles, (QStringList {QStringLiteral("Rename\u2026"), QStringLiteral("-"), QStringLiteral("Remove Workspace")}));
    QQuickItem* button = f.shown(QStringLiteral("workspaceOptions"));
    const QPointF bottomRight = button->mapToGlobal(QPointF(button->width(), button->height()));
    EXPECT_EQ(menuAt.x() + menuWidth, qRound(bottomRight.x()));
    EXPECT_EQ(menuAt.y(), qRound(bottomRight.y()) + 4);
    EXPECT_TRUE(alerts->modals.isEmpty()) << "a dismissed menu asks nothing";
    EXPECT_EQ(f.library->content().workspaces.size(), 1);
}

TEST_F(WorkspaceOptions, RemovalIsConfirmedOrCancelled)
{
    openMenu(2);
    ASSERT_EQ(alerts->modals.size(), 1);
    EXPECT_EQ(alerts->modals.first(), removalConfirmationAlert(QStringLiteral("Research")));
    EXPECT_EQ(alerts->modals.first().message, QStringLiteral("Remove \u201CResearch\u201D?"));
    EXPECT_EQ(f.library->content().workspaces.size(), 1) << "cancelled";
    EXPECT_EQ(f.kind(), LeftPanelDisplay::Kind::workspaceDetails);

    alerts->modalAnswers = {{Button::first, {}, false}};
    openMenu(2);
    EXPECT_TRUE(f.library->content().workspaces.isEmpty());
    EXPECT_EQ(f.kind(), LeftPanelDisplay::Kind::workspacesEmpty);
}

TEST_F(WorkspaceOptions, RenamingToTheSameNameOrToSpacesChangesNothing)
{
    struct Case {
        const char* title;
        WorkspaceAlertAnswer answer;
        QString expected;
    };
    const Case cases[] = {
        {"cancelled", {Button::second, QStringLiteral("Other"), false}, QStringLiteral("Research")},
        {"the same name with spaces around it", {Button::first, QStringLiteral("  Research "), false},
         QStringLiteral("Research")},
        {"only spaces", {Button::first, QStringLiteral("   "), false}, QStringLiteral("Research")},
        {"a new name, trimmed", {Button::first, QStringLiteral(" Reading  "), false}, QStringLiteral("Reading")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        alerts->modals.clear();
        alerts->modalAnswers = {c.answer};
        const QString before = name();
        openMenu(0);
        ASSERT_EQ(alerts->modals.size(), 1);
        EXPECT_EQ(alerts->modals.first(), renamePromptAlert(before));
        EXPECT_EQ(name(), c.expected);
    }
    f.settle();
    EXPECT_EQ(f.shown(QStringLiteral("workspaceTitle"))->property("text").toString(), QStringLiteral("Reading"));
}

// The library window's item-removal sheet over a draft of the workspace.
class ItemRemovalSheet : public ::testing::Test {
protected:
    ItemRemovalSheet()
        : scheduler(&clock)
        , library(oneWorkspace(), {}, clock, scheduler)
        , prompt(library, [] { return true; }, alerts)
    {
        prompt.window = &window;
        library.toggleWorkspace(QStringLiteral("research"));
        library.beginEditing(QStringLiteral("research"));
    }
    std::function<void(WorkspaceRemovalPrompt::Outcome)> record()
    {
        return [this](WorkspaceRemovalPrompt::Outcome outcome) { outcomes << outcome; };
    }
    // Answers the sheet; the prompt hears it on the next turn of the event loop.
    void answer(WorkspaceAlertAnswer given)
    {
        alerts->answerSheet(given);
        ASSERT_TRUE(waitUntil([this] { return !prompt.isAsking(); }));
    }
    QStringList draftApps() const
    {
        QStringList ids;
        for (const LibraryApp& a : library.draft()->details.apps) {
            ids << a.id;
        }
        return ids;
    }

    using Outcome = WorkspaceRemovalPrompt::Outcome;
    ManualClock clock;
    ManualScheduler scheduler;
    LibraryModel library;
    std::shared_ptr<FakeWorkspaceAlerts> alerts = std::make_shared<FakeWorkspaceAlerts>();
    QWindow window;
    WorkspaceRemovalPrompt prompt;
    QList<Outcome> outcomes;
};

TEST_F(ItemRemovalSheet, RemoveAndCancelAnswerTheCaller)
{
    prompt.requestRemoval(WorkspaceEditItem::app(QStringLiteral("app:editor")), record());
    ASSERT_TRUE(alerts->isSheetUp);
    EXPECT_EQ(alerts->sheets.first(), WorkspaceRemovalPrompt::sheetAlert(QStringLiteral("editor")));
    EXPECT_EQ(alerts->sheetWindows.first(), &window);
    answer({Button::second, {}, false});
    EXPECT_EQ(outcomes, QList<Outcome> {Outcome::cancelled});
    EXPECT_FALSE(library.pendingRemoval());
    EXPECT_EQ(draftApps(), (QStringList {QStringLiteral("app:browser"), QStringLiteral("app:editor")}));

    prompt.requestRemoval(WorkspaceEditItem::app(QStringLiteral("app:editor")), record());
    answer({Button::first, {}, false});
    EXPECT_EQ(outcomes, (QList<Outcome> {Outcome::cancelled, Outcome::removed}));
    EXPECT_EQ(draftApps(), QStringList {QStringLiteral("app:browser")});
    EXPECT_TRUE(library.confirmsWorkspaceItemRemoval());
}

TEST_F(ItemRemovalSheet, ASecondRequestWhileTheSheetIsUpGetsNoAnswer)
{
    int second = 0;
    prompt.requestRemoval(WorkspaceEditItem::app(QStringLiteral("app:editor")), record());
    prompt.requestRemoval(WorkspaceEditItem::tab(QStringLiteral("tab.news")), [&](Outcome) { ++second; });
    EXPECT_EQ(alerts->sheets.size(), 1) << "the first sheet stays";
    answer({Button::first, {}, false});
    EXPECT_EQ(second, 0);
    EXPECT_EQ(outcomes, QList<Outcome> {Outcome::removed});
    EXPECT_EQ(library.draft()->details.tabs.size(), 1) << "the tab stays";
}

TEST_F(ItemRemovalSheet, ClosingTheDraftEndsTheSheetWithoutAnAnswer)
{
    prompt.requestRemoval(WorkspaceEditItem::app(QStringLiteral("app:editor")), record());
    ASSERT_TRUE(alerts->isSheetUp);
    library.cancelEditing();
    ASSERT_TRUE(waitUntil([this] { return !prompt.isAsking(); }));
    EXPECT_FALSE(alerts->isSheetUp);
    EXPECT_FALSE(prompt.isAsking());
    EXPECT_TRUE(outcomes.isEmpty());
    EXPECT_FALSE(library.pendingRemoval());
}

TEST_F(ItemRemovalSheet, DontAskAgainMakesTheNextRemovalImmediate)
{
    prompt.requestRemoval(WorkspaceEditItem::app(QStringLiteral("app:editor")), record());
    answer({Button::first, {}, true});
    EXPECT_FALSE(library.confirmsWorkspaceItemRemoval());
    prompt.requestRemoval(WorkspaceEditItem::tab(QStringLiteral("tab.news")), record());
    EXPECT_EQ(alerts->sheets.size(), 1) << "no second sheet";
    EXPECT_EQ(outcomes, (QList<Outcome> {Outcome::removed, Outcome::removed}));
    EXPECT_TRUE(library.draft()->details.tabs.isEmpty());
}

TEST_F(ItemRemovalSheet, NothingIsAskedWithoutTheLibraryWindow)
{
    prompt.window = nullptr;
    prompt.requestRemoval(WorkspaceEditItem::app(QStringLiteral("app:editor")), record());
    EXPECT_TRUE(alerts->sheets.isEmpty());
    EXPECT_FALSE(library.pendingRemoval());
    EXPECT_TRUE(outcomes.isEmpty());
}

} // namespace
