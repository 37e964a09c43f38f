#include "LibraryRows.h"

#include <gtest/gtest.h>

using namespace brenlux;
using namespace brenlux::test;
using namespace std::chrono_literals;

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
