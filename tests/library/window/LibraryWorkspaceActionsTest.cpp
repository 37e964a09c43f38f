// The Workspaces page's actions over a real library model: what each one changes, which ones
// glide (the library animation's duration while the model publishes), and when a workspace opens.
#include "library/LibraryRows.h"
#include "library/window/LibraryWindowActions.h"
#include "library/window/LibraryWorkspaceActions.h"

#include <gtest/gtest.h>

using namespace brenlux;
using test::LibraryFixture;

namespace {

LibraryOverviewContent twoWorkspaces()
{
    LibraryOverviewContent content;
    content.workspaces = {test::workspaceRow(QStringLiteral("w1"), {test::libraryApp(QStringLiteral("app:a"), "A"),
                                                                   test::libraryApp(QStringLiteral("app:b"), "B")}),
                          test::workspaceRow(QStringLiteral("w2"), {test::libraryApp(QStringLiteral("app:c"), "C")})};
    return content;
}

struct Actions {
    Actions()
        : library(twoWorkspaces())
        , actions(makeLibraryWorkspaceActions(
              *library.model,
              [this](const WorkspaceEditItem& item, std::function<void(bool)> completion) {
                  asked.append(item);
                  completion(true);
              },
              [this] { return reduceMotion; }))
    {
        QObject::connect(library.model.get(), &LibraryModel::changed,
                         [this] { durations.append(LibraryAnimation::shared().duration()); });
    }
    LibraryFixture library;
    bool reduceMotion = false;
    QList<WorkspaceEditItem> asked;
    QList<int> durations;
    LibraryWorkspaceActions actions;
};

} // namespace

TEST(LibraryWorkspaceActions, ExpandEditSaveAndRemoveGlideOthersApplyAtOnce)
{
    Actions a;
    LibraryModel& model = *a.library.model;
    struct Step {
        const char* name;
        std::function<void()> run;
        bool animated;
    };
    const Step steps[] {
        {"toggle", [&] { a.actions.toggle(QStringLiteral("w1")); }, true},
        {"begin editing", [&] { a.actions.beginEditing(QStringLiteral("w1")); }, true},
        {"move", [&] { a.actions.move(WorkspaceEditItem::app(QStringLiteral("app:b")), 0); }, false},
        {"cancel", [&] { a.actions.cancelEditing(); }, true},
        {"rename", [&] { a.actions.rename(QStringLiteral("w2"), QStringLiteral("Reading")); }, false},
        {"collapse", [&] { a.actions.collapse(QStringLiteral("w1")); }, true},
        {"remove", [&] { a.actions.remove(QStringLiteral("w2")); }, true},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        a.durations.clear();
        step.run();
        ASSERT_FALSE(a.durations.isEmpty()) << "the model published";
        EXPECT_EQ(a.durations.first(), step.animated ? LibraryAnimation::kDurationMs : 0);
    }
    EXPECT_EQ(model.content().workspaces.size(), 1);
    EXPECT_FALSE(model.expandedWorkspaceID());

    // Under reduce motion nothing glides.
    a.reduceMotion = true;
    a.durations.clear();
    a.actions.toggle(QStringLiteral("w1"));
    ASSERT_FALSE(a.durations.isEmpty());
    EXPECT_EQ(a.durations.first(), 0);
    EXPECT_EQ(model.expandedWorkspaceID(), QStringLiteral("w1"));
}

TEST(LibraryWorkspaceActions, OpenNeedsALauncherAppsAndNoOpenDraft)
{
    Actions a;
    LibraryModel& model = *a.library.model;
    EXPECT_FALSE(a.actions.canOpen(QStringLiteral("w1"))) << "no launcher";
    QList<QStringList> launched;
    model.launchWorkspaceApps = [&](const QStringList& ids, const QSet<QString>&) {
        launched.append(ids);
        return true;
    };
    EXPECT_TRUE(a.actions.canOpen(QStringLiteral("w1")));
    a.actions.toggle(QStringLiteral("w1"));
    a.actions.beginEditing(QStringLiteral("w1"));
    EXPECT_FALSE(a.actions.canOpen(QStringLiteral("w1"))) << "the workspace being edited";
    EXPECT_TRUE(a.actions.canOpen(QStringLiteral("w2")));
    a.actions.open(QStringLiteral("w2"));
    ASSERT_EQ(launched.size(), 1);
    EXPECT_FALSE(a.actions.canOpen(QStringLiteral("missing")));

    // An item removal goes through the window's question.
    a.actions.requestRemoval(WorkspaceEditItem::app(QStringLiteral("app:a")), [](bool) {});
    EXPECT_EQ(a.asked, QList<WorkspaceEditItem> {WorkspaceEditItem::app(QStringLiteral("app:a"))});
}
