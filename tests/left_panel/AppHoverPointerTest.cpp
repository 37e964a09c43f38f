#include "left_panel/views/AppHoverPointer.h"

#include <gtest/gtest.h>

#include <deque>

namespace brenlux::test {
namespace {

// A tracker whose window-to-tracker mapping is an offset the test moves (the list scrolling
// under a still pointer), with deferred work run when the test says so.
struct Tracker {
    QPointF offset;
    bool hidden = false;
    std::deque<std::function<void()>> turns;
    AppHoverTracking tracking {[this](QPointF p) -> std::optional<QPointF> {
                                   if (hidden) {
                                       return std::nullopt;
                                   }
                                   const QPointF local = p + offset;
                                   return QRectF(0, 0, 300, 1000).contains(local) ? std::optional(local) : std::nullopt;
                               },
                               [this](std::function<void()> work) { turns.push_back(std::move(work)); }};

    void runTurns()
    {
        while (!turns.empty()) {
            auto work = std::move(turns.front());
            turns.pop_front();
            work();
        }
    }
};

TEST(AppHoverPointer, StillPointerOverAMovingList)
{
    AppHoverPointer pointer;
    Tracker t;
    t.tracking.setPointer(&pointer);
    t.tracking.report(QPointF(20, 30));
    EXPECT_EQ(pointer.location(), QPointF(20, 30));

    t.offset = QPointF(0, 40); // the list scrolled by 40 under the pointer
    t.tracking.geometryChanged();
    EXPECT_EQ(pointer.location(), QPointF(20, 30)) << "resolved on the next turn, not at once";
    t.runTurns();
    EXPECT_EQ(pointer.location(), QPointF(20, 70));

    t.offset = QPointF(0, 80);
    t.tracking.geometryChanged();
    pointer.invalidate();
    t.runTurns();
    EXPECT_FALSE(pointer.location()) << "a point saved before an invalidation is never published again";

    t.tracking.report(QPointF(20, 30));
    EXPECT_FALSE(pointer.location()) << "the same point reported again is no movement";
    t.tracking.report(QPointF(20, 31));
    t.tracking.geometryChanged();
    t.tracking.windowChanged(true); // the situation changed: the queued work is stale
    t.offset = QPointF(0, 0);
    t.runTurns();
    EXPECT_EQ(pointer.location(), QPointF(20, 111));
}

TEST(AppHoverPointer, OcclusionExitAndRetiring)
{
    AppHoverPointer pointer;
    Tracker t;
    t.tracking.setPointer(&pointer);
    t.tracking.report(QPointF(5, 5));
    t.tracking.occluded();
    EXPECT_FALSE(pointer.location());
    EXPECT_FALSE(t.tracking.saved());

    t.tracking.report(QPointF(5, 5));
    t.tracking.exited();
    EXPECT_FALSE(pointer.location());

    t.hidden = true;
    t.tracking.report(QPointF(5, 5));
    EXPECT_FALSE(pointer.location()) << "a hidden tracker resolves nothing";

    t.hidden = false;
    t.tracking.report(QPointF(5, 5));
    const qint64 epoch = pointer.epoch();
    t.tracking.retire();
    EXPECT_GT(pointer.epoch(), epoch);
    EXPECT_FALSE(pointer.location());
    t.tracking.report(QPointF(6, 6));
    EXPECT_FALSE(pointer.location()) << "a retired tracker does nothing";
}

TEST(AppHoverPointer, OnlyTheLastTrackerToClaimPublishes)
{
    AppHoverPointer pointer;
    Tracker first;
    Tracker second;
    first.tracking.setPointer(&pointer);
    second.tracking.setPointer(&pointer);
    first.tracking.report(QPointF(1, 1));
    EXPECT_FALSE(pointer.location());
    second.tracking.report(QPointF(2, 2));
    EXPECT_EQ(pointer.location(), QPointF(2, 2));
    second.tracking.setPointer(nullptr);
    EXPECT_FALSE(pointer.location()) << "released";
    first.tracking.report(QPointF(1, 1));
    EXPECT_FALSE(pointer.location()) << "the first tracker is not the owner again by itself";
}

TEST(AppHoverPointer, RowDragTokens)
{
    AppHoverPointer pointer;
    AppHoverRowDrag row;
    AppHoverRowDrag stranger;
    row.begin("a", 1.0);
    EXPECT_FALSE(row.holdsToken()) << "not attached";
    row.attach("a", &pointer);
    EXPECT_FALSE(pointer.beginDrag(&row, "b")) << "another id";
    EXPECT_FALSE(pointer.beginDrag(&stranger, "a")) << "not a live row";
    row.begin("a", 1.0);
    EXPECT_TRUE(row.holdsToken());
    EXPECT_TRUE(pointer.hasDrags());
    row.begin("a", 2.0);
    EXPECT_EQ(row.began(), 1.0) << "one token per row";

    row.end(0.5);
    EXPECT_TRUE(row.holdsToken()) << "a late end of an older gesture leaves the token";
    const qint64 epoch = pointer.epoch();
    row.end(1.0);
    EXPECT_FALSE(row.holdsToken());
    EXPECT_FALSE(pointer.hasDrags());
    EXPECT_EQ(pointer.epoch(), epoch + 1);

    AppHoverPointer other;
    row.begin("a", 3.0);
    row.attach("a", &other);
    EXPECT_FALSE(pointer.hasDrags()) << "moving to another list ends the drag in the first";
    row.begin("a", 4.0);
    EXPECT_TRUE(other.hasDrags());
    {
        AppHoverRowDrag gone;
        gone.attach("g", &other);
    }
    row.detach();
    EXPECT_FALSE(other.hasDrags());
}

TEST(AppHoverPlate, TargetsAndCutPlates)
{
    const QHash<QString, QRectF> rows {
        {"b", QRectF(0, 40, 300, 24)},
        {"a", QRectF(0, 50, 300, 24)},
        {"gone", QRectF(0, 500, 300, 24)},
        {"cut", QRectF(0, -10, 300, 24)},
    };
    const QList<AppHoverTarget> targets = AppHoverTarget::rowTargets(rows, QSizeF(300, 200));
    ASSERT_EQ(targets.size(), 3) << "a row wholly outside gives no target";
    EXPECT_EQ(targets[0].appID, "a");
    EXPECT_EQ(targets[1].appID, "b");
    EXPECT_EQ(targets[2].visibleFrame, QRectF(0, 0, 300, 14));
    EXPECT_EQ(AppHoverTarget::hit(targets, QPointF(10, 55))->appID, "a") << "overlaps go to the lower id";
    EXPECT_FALSE(AppHoverTarget::hit(targets, std::nullopt));
    EXPECT_FALSE(AppHoverTarget::hit(targets, QPointF(10, 100)));

    const QRectF bounds(0, 0, 300, 200);
    using Kind = AppHoverTarget::Kind;
    struct Case {
        const char* name;
        Kind kind;
        QRectF frame;
        std::optional<QRectF> clip;
        double radius;
    };
    const QList<Case> cases {
        {"a row inside: outsets 8 by 6", Kind::row, {10, 50, 280, 24}, QRectF(2, 44, 296, 36), 12},
        {"a row past the top is cut straight", Kind::row, {10, -10, 280, 24}, QRectF(2, 0, 296, 20), 12},
        {"a row past the sides is clamped to the list", Kind::row, {0, 50, 300, 24}, QRectF(0, 44, 300, 36), 12},
        {"a row below the list draws nothing", Kind::row, {10, 210, 280, 24}, std::nullopt, 12},
        {"a strip icon: outset 4", Kind::stripIcon, {100, 100, 24, 24}, QRectF(96, 96, 32, 32), 10},
        {"a strip icon at the edge", Kind::stripIcon, {-2, 100, 24, 24}, QRectF(0, 96, 26, 32), 10},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const AppHoverTarget target {"x", c.kind, c.frame, c.frame & bounds};
        const auto geometry = AppHoverPlateGeometry::of(target, bounds);
        ASSERT_EQ(geometry.has_value(), c.clip.has_value());
        EXPECT_TRUE(AppHoverPlateGeometry::clipRect(target, bounds).isEmpty() != c.clip.has_value());
        if (geometry) {
            EXPECT_EQ(geometry->clip, *c.clip);
            EXPECT_EQ(geometry->cornerRadius, c.radius);
        }
    }
}

} // namespace
} // namespace brenlux::test
