#include "LibraryRows.h"

#include <gtest/gtest.h>

using namespace brenlux;
using namespace brenlux::test;
using namespace std::chrono_literals;

// Each step from the same start: [A, B] pinned, B's unpin pending, one recent.
TEST(LibraryChangeRule, CountsGenerationAndPinVersionExactly)
{
    struct Case {
        const char* name;
        std::function<void(LibraryModel&)> step;
        qint64 generation;
        qint64 version;
        bool pendingKept;
    };
    const Case cases[] = {
        {"own pin of a new item", [](LibraryModel& m) { m.pin(request("C")); }, 0, 1, true},
        {"pin again while pending cancels the record", [](LibraryModel& m) { m.pin(request("B")); }, 0, 1, false},
        {"pin of a present item", [](LibraryModel& m) { m.pin(request("A")); }, 0, 0, true},
        {"unpin of another item", [](LibraryModel& m) { m.unpin("A"); }, 0, 1, true},
        {"unpin of an unknown item", [](LibraryModel& m) { m.unpin("Z"); }, 0, 0, true},
        {"cancel of nothing still assigns", [](LibraryModel& m) { m.cancelPendingUnpin("Z"); }, 0, 1, true},
        {"own recents change", [](LibraryModel& m) { m.setRecents({recentRow("r2")}); }, 0, 0, true},
        {"own reorder", [](LibraryModel& m) { m.movePinnedToTop("B"); }, 0, 0, true},
        {"own activity summary", [](LibraryModel& m) { m.applyContent(summaryOfStreak(2)); }, 0, 0, true},
        {"outside, equal pins", [](LibraryModel& m) { m.setContent(m.content()); }, 1, 2, false},
        {"outside, other pins",
         [](LibraryModel& m) {
             auto next = m.content();
             next.pinned.removeFirst();
             m.setContent(next);
         },
         1, 3, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        LibraryOverviewContent start = withPins({"A", "B"});
        start.recents = {recentRow("r1")};
        LibraryFixture f(start);
        f.model->unpin("B");
        f.model->setPinnedFilter(LibraryPinnedFilter::tabs);
        const qint64 generation = f.model->sourceGeneration();
        const qint64 version = f.model->pinStateVersion();
        c.step(*f.model);
        EXPECT_EQ(f.model->sourceGeneration() - generation, c.generation);
        EXPECT_EQ(f.model->pinStateVersion() - version, c.version);
        EXPECT_EQ(f.model->isUnpinPending("B"), c.pendingKept);
        // An own change never clears the filters; an outside one does.
        EXPECT_EQ(f.model->pinnedFilter(), c.generation ? LibraryPinnedFilter::all : LibraryPinnedFilter::tabs);
    }
}

TEST(LibraryChangeRule, OutsideReplacementResetsStateAndSendsOneReset)
{
    LibraryOverviewContent start = withPins({"A"});
    start.recents = {recentRow("r1"), recentRow("r2")};
    start.workspaces = {workspaceRow("w", {libraryApp("app:x")})};
    LibraryFixture f(start);
    int resets = 0;
    auto sub = f.model->subscribeWorkspaceReset([&] { ++resets; });
    f.model->removeRecent("r1");
    f.model->clearRecents(LibraryRecentDay::today);
    f.model->setActiveWorkspaceID(QStringLiteral("w"));
    f.model->setExpandedWorkspaceID(QStringLiteral("w"));
    f.model->setClearRangeSelection(LibraryClearRange::today);
    f.model->selectPage(LibraryPage::pinned);
    f.model->setContent(start);
    EXPECT_EQ(resets, 1);
    EXPECT_TRUE(f.model->pendingRecentsClears().isEmpty());
    EXPECT_TRUE(f.model->pendingRecentRemovals().isEmpty());
    EXPECT_FALSE(f.model->storedActiveWorkspaceID());
    EXPECT_FALSE(f.model->expandedWorkspaceID());
    EXPECT_FALSE(f.model->clearRangeSelection());
    EXPECT_EQ(f.model->selectedPage(), LibraryPage::pinned);
    EXPECT_EQ(f.model->undoSequence(), 2);
    // The deadlines stay scheduled and find nothing.
    f.scheduler.advance(10s);
    EXPECT_EQ(f.model->content().recents.size(), 2);
}

// A setter given the value the model holds publishes nothing: each value is set twice, and only
// the first time is heard (every publish makes the left panel rebuild its library rows).
TEST(LibraryPages, AnEqualValuePublishesNothing)
{
    const struct {
        const char* name;
        std::function<void(LibraryModel&)> set;
    } cases[] = {
        {"page", [](LibraryModel& m) { m.selectPage(LibraryPage::recents); }},
        {"pinned filter", [](LibraryModel& m) { m.setPinnedFilter(LibraryPinnedFilter::tabs); }},
        {"recents filter", [](LibraryModel& m) { m.setRecentsFilter(LibraryPinnedFilter::apps); }},
        {"customizing widget order", [](LibraryModel& m) { m.setCustomizingWidgetOrder(true); }},
        {"clear range", [](LibraryModel& m) { m.setClearRangeSelection(LibraryClearRange::last7Days); }},
        {"no clear range", [](LibraryModel& m) { m.setClearRangeSelection(std::nullopt); }},
        {"active workspace", [](LibraryModel& m) { m.setActiveWorkspaceID(QStringLiteral("w")); }},
        {"expanded workspace", [](LibraryModel& m) { m.setExpandedWorkspaceID(QStringLiteral("w")); }},
    };
    for (const auto& c : cases) {
        LibraryOverviewContent start = withPins({"A"});
        start.workspaces = {workspaceRow("w", {libraryApp("app:x")})};
        LibraryFixture f(start);
        f.model->setClearRangeSelection(LibraryClearRange::today);
        int heard = 0;
        QObject::connect(f.model.get(), &LibraryModel::changed, [&] { ++heard; });
        c.set(*f.model);
        EXPECT_GE(heard, 1) << c.name;
        heard = 0;
        c.set(*f.model);
        EXPECT_EQ(heard, 0) << c.name;
    }
}

TEST(LibraryPages, SelectingResetsOnlyThatPagesFilter)
{
    LibraryFixture f;
    f.model->setPinnedFilter(LibraryPinnedFilter::apps);
    f.model->setRecentsFilter(LibraryPinnedFilter::tabs);
    f.model->selectPage(LibraryPage::recents);
    EXPECT_EQ(f.model->recentsFilter(), LibraryPinnedFilter::all);
    EXPECT_EQ(f.model->pinnedFilter(), LibraryPinnedFilter::apps);
    f.model->selectPage(LibraryPage::pinned);
    EXPECT_EQ(f.model->pinnedFilter(), LibraryPinnedFilter::all);
    f.model->setClearRangeSelection(LibraryClearRange::today);
    f.model->selectPage(LibraryPage::pinned);
    EXPECT_TRUE(f.model->clearRangeSelection());
}

TEST(LibraryWorkspaces, CreateOpenRenameRemove)
{
    LibraryFixture f;
    const LibraryApp browser = libraryApp("app:web", "Web");
    f.model->setWorkspaceCandidates({libraryApp("app:edit", "Edit"), libraryApp("notes", "Notes")},
                                    {LibraryTab {"t1", "One", "Page - a.org", browser, std::nullopt},
                                     LibraryTab {"t2", "Two", "b.org", browser, std::nullopt}});
    EXPECT_FALSE(f.model->createWorkspace("   ", {"app:edit"}, {}));
    EXPECT_FALSE(f.model->createWorkspace("x", {"nothing"}, {}));
    const auto id = f.model->createWorkspace("  Work \n", {"app:edit"}, {"t1", "t2"});
    ASSERT_TRUE(id);
    EXPECT_TRUE(id->startsWith("created.workspace."));
    EXPECT_EQ(id->mid(18), id->mid(18).toUpper());
    const auto& created = f.model->content().workspaces.last();
    EXPECT_EQ(created.name, QStringLiteral("Work"));
    EXPECT_EQ(created.items.size(), 3); // the app, then the browser twice
    EXPECT_EQ(created.items[2], browser);
    EXPECT_EQ(created.lastOpened, QStringLiteral("Created just now"));

    QStringList launched;
    QStringList tabsOpened;
    EXPECT_FALSE(f.model->openWorkspace(*id)); // no launcher yet
    f.model->launchWorkspaceApps = [&](const QStringList& ids, const QSet<QString>&) {
        launched = ids;
        return true;
    };
    f.model->openWorkspaceTabs = [&](const QString& w) { tabsOpened << w; };
    f.clock.advance(5s);
    EXPECT_TRUE(f.model->openWorkspace(*id));
    EXPECT_EQ(launched, QStringList({"edit"}));
    EXPECT_EQ(tabsOpened, QStringList({*id}));
    EXPECT_EQ(f.model->content().workspaces.last().lastOpenedAt, f.clock.now());
    EXPECT_EQ(f.model->content().workspaces.last().lastOpened, QStringLiteral("Last opened just now"));

    const auto onlyNotes = f.model->createWorkspace("Notes", {"notes"}, {});
    ASSERT_TRUE(onlyNotes);
    launched.clear();
    EXPECT_FALSE(f.model->openWorkspace(*onlyNotes));
    EXPECT_TRUE(launched.isEmpty());

    const int before = f.changes;
    EXPECT_FALSE(f.model->renameWorkspaceTo(*id, "  Work  "));
    EXPECT_EQ(f.changes, before);
    EXPECT_TRUE(f.model->renameWorkspaceTo(*id, "Play"));

    f.model->setExpandedWorkspaceID(*onlyNotes);
    EXPECT_TRUE(f.model->removeWorkspace(*id));
    EXPECT_EQ(f.model->expandedWorkspaceID(), onlyNotes);
    EXPECT_TRUE(f.model->removeWorkspace(*onlyNotes));
    EXPECT_FALSE(f.model->expandedWorkspaceID());
    EXPECT_FALSE(f.model->removeWorkspace(*onlyNotes));
    EXPECT_EQ(f.model->sourceGeneration(), 0);
}

TEST(LibraryWorkspaces, LastSessionRowIsOneAtTheEnd)
{
    LibraryOverviewContent content;
    content.workspaces = {workspaceRow("session.last", {}), workspaceRow("w", {}), workspaceRow("session.last", {})};
    LibraryFixture f(content);
    auto session = workspaceRow("session.last", {libraryApp("app:a")});
    f.model->setLastSessionWorkspace(session);
    const int after = f.changes;
    f.model->setLastSessionWorkspace(session);
    EXPECT_EQ(f.changes, after);
    ASSERT_EQ(f.model->content().workspaces.size(), 2);
    EXPECT_EQ(f.model->content().workspaces[0].id, QStringLiteral("w"));
    EXPECT_EQ(f.model->content().workspaces[1], session);
}

TEST(LibraryWorkspaces, ActiveFirst)
{
    LibraryOverviewContent content;
    content.workspaces = {workspaceRow("a", {}), workspaceRow("b", {})};
    LibraryFixture f(content);
    f.model->setActiveWorkspaceID(QStringLiteral("nothing"));
    EXPECT_EQ(f.model->workspacesActiveFirst(), content.workspaces);
    EXPECT_FALSE(f.model->activeWorkspaceID());
    f.model->setActiveWorkspaceID(QStringLiteral("b"));
    EXPECT_EQ(f.model->workspacesActiveFirst().first().id, QStringLiteral("b"));
    EXPECT_EQ(f.model->panelWorkspaces().first().id, QStringLiteral("b"));
}
