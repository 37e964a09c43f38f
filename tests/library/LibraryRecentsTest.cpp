#include "LibraryRows.h"

#include <gtest/gtest.h>

using namespace brenlux;
using namespace brenlux::test;
using namespace std::chrono_literals;
using Day = LibraryRecentDay;

namespace {

QStringList visibleIDs(const LibraryModel& model)
{
    QStringList ids;
    for (const auto& entry : model.visibleRecents()) {
        ids << entry.id;
    }
    return ids;
}

QStringList storedIDs(const LibraryModel& model)
{
    QStringList ids;
    for (const auto& entry : model.content().recents) {
        ids << entry.id;
    }
    return ids;
}

LibraryOverviewContent threeDays()
{
    LibraryOverviewContent content;
    content.recents = {recentRow("t1"), recentRow("t2"), recentRow("y1", Day::yesterday), recentRow("e1", Day::earlier)};
    return content;
}

} // namespace

TEST(LibraryRecents, RemovalHidesThenCommits)
{
    LibraryFixture f(threeDays());
    f.model->removeRecent("t1");
    f.model->removeRecent("t1");
    EXPECT_EQ(f.model->pendingRecentRemovals().size(), 1);
    EXPECT_EQ(visibleIDs(*f.model), QStringList({"t2", "y1", "e1"}));
    EXPECT_EQ(storedIDs(*f.model).size(), 4); // the stores keep it until the deadline
    f.scheduler.advance(10s);
    EXPECT_EQ(storedIDs(*f.model), QStringList({"t2", "y1", "e1"}));
    EXPECT_TRUE(f.model->pendingRecentRemovals().isEmpty());
}

TEST(LibraryRecents, ClearTakesPendingRemovalsAndUndoesWhole)
{
    LibraryFixture f(threeDays());
    f.model->removeRecent("t2");
    f.model->clearRecents(Day::today);
    ASSERT_EQ(f.model->pendingRecentsClears().size(), 1);
    EXPECT_EQ(f.model->pendingRecentsClears().first().entryIDs, QStringList({"t1", "t2"}));
    EXPECT_TRUE(f.model->pendingRecentRemovals().isEmpty());
    const qint64 sequence = f.model->undoSequence();
    f.model->clearRecents(Day::today); // all already in a pending clear
    f.model->setRecents(threeDays().recents);
    LibraryFixture empty;
    empty.model->clearRecents(Day::today);
    EXPECT_EQ(empty.model->undoSequence(), 0);
    EXPECT_EQ(f.model->undoSequence(), sequence);
    f.model->undoRecentsClear(f.model->pendingRecentsClears().first().id);
    EXPECT_EQ(visibleIDs(*f.model), QStringList({"t1", "t2", "y1", "e1"}));
}

TEST(LibraryRecents, RangesCountTheirBoundaries)
{
    ManualClock probe;
    const QDateTime now = probe.now();
    LibraryOverviewContent content;
    content.recents = {recentRow("week", Day::earlier, now.addSecs(-604800)),
                       recentRow("weekAndOne", Day::earlier, now.addSecs(-604801)),
                       recentRow("month", Day::earlier, now.addSecs(-2592000)),
                       recentRow("old", Day::earlier, now.addDays(-90)),
                       recentRow("undatedToday", Day::today), recentRow("undatedEarlier", Day::earlier),
                       recentRow("now", Day::today, now)};
    LibraryFixture f(content);
    struct Case {
        LibraryClearRange range;
        QStringList expected;
    };
    const Case cases[] = {
        {LibraryClearRange::today, {"undatedToday", "now"}},
        {LibraryClearRange::last7Days, {"week", "undatedToday", "undatedEarlier", "now"}},
        {LibraryClearRange::last30Days, {"week", "weekAndOne", "month", "undatedToday", "undatedEarlier", "now"}},
        {LibraryClearRange::allHistory, {"week", "weekAndOne", "month", "old", "undatedToday", "undatedEarlier", "now"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(libraryClearRangeTitle(c.range).toStdString());
        EXPECT_EQ(f.model->recentIDs(c.range), c.expected);
    }
}

TEST(LibraryRecents, ConfirmClearNeedsASelectionThatMatches)
{
    LibraryFixture f(threeDays());
    f.model->confirmClearRecents();
    EXPECT_TRUE(f.model->pendingRecentsClears().isEmpty());
    f.model->clearRecents(Day::today);
    f.model->clearRecents(Day::yesterday);
    f.model->clearRecents(Day::earlier);
    f.model->setClearRangeSelection(LibraryClearRange::allHistory);
    f.model->confirmClearRecents(); // every entry is in a pending clear
    EXPECT_EQ(f.model->clearRangeSelection(), std::optional(LibraryClearRange::allHistory));
    EXPECT_EQ(f.model->pendingRecentsClears().size(), 3);

    LibraryFixture g(threeDays());
    g.model->removeRecent("e1");
    g.model->setClearRangeSelection(LibraryClearRange::allHistory);
    g.model->confirmClearRecents();
    EXPECT_FALSE(g.model->clearRangeSelection());
    EXPECT_TRUE(g.model->pendingRecentRemovals().isEmpty());
    g.scheduler.advance(10s);
    EXPECT_TRUE(g.model->content().recents.isEmpty());
}

TEST(LibraryRecents, LatestUndoActionBySequence)
{
    LibraryOverviewContent content = threeDays();
    content.pinned = {pinnedRow("P")};
    LibraryFixture f(content);
    EXPECT_FALSE(f.model->latestUndoAction());
    f.model->removeRecent("e1");
    f.model->unpin("P");
    f.model->removeRecent("t1");
    auto latest = f.model->latestUndoAction();
    ASSERT_TRUE(latest);
    EXPECT_TRUE(std::holds_alternative<LibraryPendingRecentRemoval>(*latest));
    EXPECT_EQ(std::get<LibraryPendingRecentRemoval>(*latest).entryID, QStringLiteral("t1"));
    f.model->undoRecentsAction(libraryUndoActionID(*latest));
    latest = f.model->latestUndoAction();
    ASSERT_TRUE(latest);
    EXPECT_TRUE(std::holds_alternative<LibraryPendingUnpin>(*latest));
    EXPECT_FALSE(f.model->recentsNotice()); // an unpin is newest: no recents notice
}

TEST(LibraryRecents, SetRecentsShrinksRecords)
{
    LibraryFixture f(threeDays());
    f.model->clearRecents(Day::today);
    f.model->removeRecent("y1");
    auto rows = threeDays().recents;
    rows.removeAt(0); // t1 gone
    f.model->setRecents(rows);
    ASSERT_EQ(f.model->pendingRecentsClears().size(), 1);
    EXPECT_EQ(f.model->pendingRecentsClears().first().entryIDs, QStringList({"t2"}));
    rows.removeAt(0); // t2 gone too
    rows.removeAt(0); // y1 gone
    f.model->setRecents(rows);
    EXPECT_TRUE(f.model->pendingRecentsClears().isEmpty());
    EXPECT_TRUE(f.model->pendingRecentRemovals().isEmpty());
    const int before = f.changes;
    f.model->setRecents(rows);
    EXPECT_EQ(f.changes, before);
    // The dropped clear's deadline later finds nothing; t1 coming back is not removed.
    f.model->setRecents(threeDays().recents);
    f.scheduler.advance(10s);
    EXPECT_EQ(storedIDs(*f.model).size(), 4);
}
