#include "LibraryRows.h"

#include <gtest/gtest.h>

using namespace brenlux;
using namespace brenlux::test;
using namespace std::chrono_literals;

namespace {

QStringList pinnedIDs(const LibraryModel& model)
{
    QStringList ids;
    for (const auto& item : model.content().pinned) {
        ids << item.id;
    }
    return ids;
}

LibraryOverviewContent withPins(const QStringList& ids)
{
    LibraryOverviewContent content;
    for (const auto& id : ids) {
        content.pinned.append(pinnedRow(id));
    }
    return content;
}

LibraryActivitySummary summaryOfStreak(int days)
{
    LibraryActivitySummary summary;
    summary.currentStreakDays = days;
    summary.bestStreakDays = days;
    summary.heatmap = {{ActivityLevel::full, ActivityLevel::outside}};
    summary.dayDetails.insert({0, 0}, LibraryActivityDayDetail {QStringLiteral("Today"), {}, 30, {}});
    return summary;
}

SharedPinRequest request(const QString& id, LeftPanelResultKind kind = LeftPanelResultKind::app)
{
    return {id, id + QStringLiteral(" title"), QStringLiteral("sub"), id + QStringLiteral(" app"), {}, kind};
}

} // namespace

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

TEST(LibraryChangeRule, ActivitySummaryPublishesOnlyWhenItDiffers)
{
    struct Case {
        const char* name;
        std::optional<LibraryActivitySummary> summary;
        int changes;
    };
    LibraryActivitySummary otherDetail = summaryOfStreak(2);
    otherDetail.dayDetails[{0, 0}].activeMinutes = 31;
    // Each step from the previous one's result, starting without a summary.
    const Case steps[] = {
        {"none to none", std::nullopt, 0},
        {"a first summary", summaryOfStreak(2), 1},
        {"an equal summary", summaryOfStreak(2), 0},
        {"a longer streak", summaryOfStreak(3), 1},
        {"one day's detail differs", otherDetail, 1},
        {"back to none", std::nullopt, 1},
    };
    LibraryFixture f(withPins({"A"}));
    for (const auto& step : steps) {
        SCOPED_TRACE(step.name);
        const int before = f.changes;
        f.model->applyContent(step.summary);
        EXPECT_EQ(f.changes - before, step.changes);
        EXPECT_EQ(f.model->content().activity, step.summary);
        EXPECT_EQ(f.model->sourceGeneration(), 0);
        EXPECT_EQ(pinnedIDs(*f.model), QStringList {"A"});
    }
}

TEST(LibraryChangeRule, ActivityHistoryOutlivesAnOutsideReplacement)
{
    LibraryFixture f;
    EXPECT_EQ(f.model->activityHistory(), ActivityHistoryRange::sixMonths);
    f.model->setActivityHistory(ActivityHistoryRange::twelveMonths);
    EXPECT_EQ(f.changes, 1);
    f.model->setActivityHistory(ActivityHistoryRange::twelveMonths);
    EXPECT_EQ(f.changes, 1);
    f.model->applyContent(summaryOfStreak(1));
    f.model->setContent(LibraryOverviewContent::empty());
    EXPECT_EQ(f.model->activityHistory(), ActivityHistoryRange::twelveMonths);
    EXPECT_FALSE(f.model->content().activity);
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

TEST(LibraryPins, UnpinWaitsTenSecondsThenCommits)
{
    LibraryFixture f(withPins({"A", "B"}));
    f.model->unpin("A");
    f.model->unpin("A");
    EXPECT_EQ(f.model->undoSequence(), 1);
    EXPECT_EQ(f.model->pendingUnpinRecords().size(), 1);
    EXPECT_EQ(f.model->pinMarker("A"), LeftPanelPinMarker::pendingUnpin);
    EXPECT_EQ(f.model->pinMarker("B"), LeftPanelPinMarker::pinned);
    EXPECT_EQ(f.model->pinMarker("Z"), LeftPanelPinMarker::none);
    EXPECT_EQ(f.model->pendingUnpinRecords().first().deadline, f.clock.now().addSecs(10));
    f.scheduler.advance(9999ms);
    EXPECT_EQ(pinnedIDs(*f.model), QStringList({"A", "B"}));
    f.scheduler.advance(1ms);
    EXPECT_EQ(pinnedIDs(*f.model), QStringList({"B"}));
    EXPECT_TRUE(f.model->pendingUnpinRecords().isEmpty());
    EXPECT_EQ(f.scheduler.pendingCount(), 0u);
}

// Pins are found by id; each step starts from [A, B, C] with every pin looked up once, and after
// it the pins are looked up again: the lookup follows every change of the pinned list.
TEST(LibraryPins, LookupByIDFollowsEveryChangeOfThePins)
{
    const auto renamed = [](LibraryOverviewContent content, const QString& id, const QString& title) {
        for (auto& item : content.pinned) {
            if (item.id == id) {
                item.title = title;
            }
        }
        return content;
    };
    struct Case {
        const char* name;
        std::function<void(LibraryFixture&)> step;
        QStringList pinned;
        QString titled;
        QString title;
    };
    const Case cases[] = {
        {"own pin of a new item", [](LibraryFixture& f) { f.model->pin(request("D")); }, {"A", "B", "C", "D"}, "D",
         "D title"},
        {"committed unpin", [](LibraryFixture& f) {
             f.model->unpin("A");
             f.scheduler.advance(10s);
         }, {"B", "C"}, "B", "B title"},
        {"move", [](LibraryFixture& f) { f.model->movePinned("C", 0); }, {"A", "B", "C"}, "C", "C title"},
        {"outside replacement that renames",
         [&](LibraryFixture& f) { f.model->setContent(renamed(f.model->content(), "B", "Renamed")); }, {"A", "B", "C"},
         "B", "Renamed"},
        {"outside replacement with other pins", [](LibraryFixture& f) { f.model->setContent(withPins({"C", "E"})); },
         {"C", "E"}, "E", "E title"},
        {"a pin listed twice is its first row",
         [&](LibraryFixture& f) {
             LibraryOverviewContent content = withPins({"A", "B"});
             content.pinned.append(renamed(withPins({"B"}), "B", "Second").pinned);
             f.model->setContent(content);
         },
         {"A", "B"}, "B", "B title"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LibraryFixture f(withPins({"A", "B", "C"}));
        for (const QString id : {"A", "B", "C"}) {
            ASSERT_EQ(f.model->pinMarker(id), LeftPanelPinMarker::pinned);
        }
        c.step(f);
        for (const QString id : {"A", "B", "C", "D", "E"}) {
            EXPECT_EQ(f.model->pinMarker(id), c.pinned.contains(id) ? LeftPanelPinMarker::pinned : LeftPanelPinMarker::none)
                << id.toStdString();
        }
        f.model->unpin(c.titled);
        ASSERT_EQ(f.model->pendingUnpins().size(), 1);
        EXPECT_EQ(f.model->pendingUnpins().first().fullTitle, c.title);
    }
}

TEST(LibraryPins, EarlyTimerReschedulesForTheTimeLeft)
{
    LibraryFixture f(withPins({"A"}), /*linked*/ false);
    f.model->unpin("A");
    f.clock.advance(8s);
    f.scheduler.advance(10s); // fires with 2 s still left on the clock
    EXPECT_EQ(pinnedIDs(*f.model), QStringList({"A"}));
    ASSERT_EQ(f.scheduler.nextDue(), std::optional(2000ms));
    f.clock.advance(2s);
    f.scheduler.advance(2s);
    EXPECT_TRUE(pinnedIDs(*f.model).isEmpty());
}

TEST(LibraryPins, UndoBeforeAndAfterCommit)
{
    LibraryFixture f(withPins({"A", "B"}));
    f.model->unpin("A");
    const QUuid first = f.model->pendingUnpinRecords().first().id;
    f.model->undoUnpin(first);
    EXPECT_FALSE(f.model->isUnpinPending("A"));
    f.scheduler.advance(10s); // the old deadline finds no record
    EXPECT_EQ(pinnedIDs(*f.model), QStringList({"A", "B"}));

    f.model->unpin("B");
    const QUuid second = f.model->pendingUnpinRecords().first().id;
    f.scheduler.advance(10s);
    const qint64 version = f.model->pinStateVersion();
    f.model->undoUnpin(second);
    EXPECT_EQ(pinnedIDs(*f.model), QStringList({"A"}));
    EXPECT_EQ(f.model->pinStateVersion(), version);
}

TEST(LibraryPins, PinningDuringUndoRestoresInPlace)
{
    LibraryFixture f(withPins({"A", "B"}));
    f.model->unpin("B");
    f.model->pin(request("B"));
    EXPECT_EQ(pinnedIDs(*f.model), QStringList({"A", "B"}));
    EXPECT_FALSE(f.model->isUnpinPending("B"));
    f.model->pin(request("W", LeftPanelResultKind::window));
    f.model->pin(request("T", LeftPanelResultKind::tab));
    EXPECT_EQ(pinnedIDs(*f.model), QStringList({"T", "W", "A", "B"}));
    EXPECT_EQ(f.model->content().pinned[0].subtitle, std::optional<QString>("sub"));
    EXPECT_EQ(f.model->content().pinned[1].subtitle, std::nullopt);
    EXPECT_EQ(f.model->content().pinned[1].app.id, QStringLiteral("pin-app.W"));
}

TEST(LibraryPins, ModelDeathCancelsItsDeadlines)
{
    LibraryFixture f(withPins({"A"}));
    f.model->unpin("A");
    EXPECT_EQ(f.scheduler.pendingCount(), 1u);
    f.model.reset();
    EXPECT_EQ(f.scheduler.pendingCount(), 0u);
}

TEST(LibraryPins, MovingKeepsHiddenPositions)
{
    struct Case {
        const char* name;
        LibraryPinnedFilter filter;
        QString id;
        int target;
        QStringList expected;
    };
    const Case cases[] = {
        {"apps filter skips the tab", LibraryPinnedFilter::apps, "B", 0, {"B", "T", "A"}},
        {"target equal to the length", LibraryPinnedFilter::apps, "A", 2, {"A", "T", "B"}},
        {"negative target", LibraryPinnedFilter::all, "B", -1, {"A", "T", "B"}},
        {"same position", LibraryPinnedFilter::all, "T", 1, {"A", "T", "B"}},
        {"unknown id", LibraryPinnedFilter::all, "Z", 0, {"A", "T", "B"}},
        {"all", LibraryPinnedFilter::all, "A", 2, {"T", "B", "A"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        LibraryOverviewContent content;
        content.pinned = {pinnedRow("A"), pinnedRow("T", LibraryPinnedKind::tab), pinnedRow("B")};
        LibraryFixture f(content);
        f.model->setPinnedFilter(c.filter);
        f.model->movePinned(c.id, c.target);
        EXPECT_EQ(pinnedIDs(*f.model), c.expected);
    }
}

TEST(LibraryPins, MoveToTopAndNotice)
{
    LibraryFixture f(withPins({"A", "B", "C"}));
    EXPECT_FALSE(f.model->canMovePinnedToTop("A"));
    EXPECT_FALSE(f.model->canMovePinnedToTop("Z"));
    f.model->unpin("B");
    EXPECT_FALSE(f.model->canMovePinnedToTop("B"));
    f.model->movePinnedToTop("C");
    EXPECT_EQ(pinnedIDs(*f.model), QStringList({"C", "A", "B"}));
    f.model->unpin("A");
    const auto notice = f.model->pendingUnpinNotice();
    ASSERT_TRUE(notice);
    EXPECT_EQ(notice->pinID, QStringLiteral("A"));
    EXPECT_EQ(notice->shortName, QStringLiteral("A app"));
    EXPECT_EQ(notice->fullTitle, QStringLiteral("A title"));
    EXPECT_EQ(f.model->visiblePinned().size(), 1);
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
