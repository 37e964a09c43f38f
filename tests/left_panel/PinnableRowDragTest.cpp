#include "LeftPanelTestSupport.h"

#include "left_panel/views/PinnableRowDragGate.h"

#include <gtest/gtest.h>

namespace brenlux::test {
namespace {

using Marker = LeftPanelPinMarker;
using Direction = LeftPanelPinDrag::Direction;

LeftPanelSearchItem pinnable(const QString& id, const QString& pinID)
{
    LeftPanelSearchItem row;
    row.id = id;
    row.title = "Title of " + id;
    row.pinID = pinID;
    row.icon = AppListIcon {QStringLiteral("asset")};
    return row;
}

// One row's drag over the real model and a fake library: "row.p" is pinned, "row.n" is not.
struct DragFixture : ModelFixture {
    ManualClock clock;
    LeftPanelSearchItem pinnedRow = pinnable("row.p", "pin.p");
    LeftPanelSearchItem freeRow = pinnable("row.n", "pin.n");
    LeftPanelSearchItem item;
    bool reduceMotion = false;
    double commitSeconds = 0; // how long committing a drag takes
    int escapeInstalls = 0;
    bool escapeInstalled = false;
    QList<bool> settles; // animated flags
    std::unique_ptr<PinnableRowDrag> drag;

    explicit DragFixture(bool onPinnedRow = false)
    {
        library->pinned = {pinnedRow};
        item = onPinnedRow ? pinnedRow : freeRow;
        PinnableRowDrag::Hooks hooks;
        hooks.makeSession = [this] { return model->makeDragSession(item); };
        hooks.finish = [this](const LeftPanelDragSession& session) {
            wait(commitSeconds);
            return model->finishPinDrag(session, item);
        };
        hooks.reduceMotion = [this] { return reduceMotion; };
        hooks.escapeMonitor = [this](bool installed) {
            escapeInstalled = installed;
            escapeInstalls += installed ? 1 : 0;
        };
        hooks.settled = [this](bool animated) { settles.append(animated); };
        drag = std::make_unique<PinnableRowDrag>(item.id, clock, scheduler, std::move(hooks));
        drag->setPanelBounds(QRectF(0, 100, 360, 600));
    }

    double now() const { return double(clock.uptimeNanoseconds()) / 1e9; }
    void wait(double seconds) { clock.advance(std::chrono::nanoseconds(qint64(seconds * 1e9))); }

    // A whole gesture: activation, one move per translation, then the release at `at` with the
    // last translation, and the gesture state's reset after it.
    void gesture(const QList<QPointF>& moves, QPointF at = QPointF(200, 300))
    {
        drag->gestureStateChanged(now());
        for (const QPointF& move : moves) {
            wait(0.01);
            drag->changed(now(), move);
        }
        drag->ended(now(), at, moves.isEmpty() ? QPointF() : moves.last());
        drag->gestureStateChanged(std::nullopt);
    }
};

TEST(PinnableRowDrag, ReleaseCommitsOnlyFarEnoughAlongTheDirectionInsideThePanel)
{
    struct Case {
        const char* name;
        bool pinned;
        QPointF translation;
        QPointF release;
        double slide;
        double readiness; // just before the release
        bool commits;
    };
    const QList<Case> cases {
        {"48 points right pins", false, {48, 10}, {200, 300}, 1, 1, true},
        {"47.9 points right does not", false, {47.9, 0}, {200, 300}, 1, 0.9, false},
        {"the readiness is capped at 0.9 below the threshold", false, {47, 0}, {200, 300}, 1, 0.9, false},
        {"half way", false, {24, 0}, {200, 300}, 0.75, 0.5, false},
        {"outside the panel never commits", false, {120, 0}, {500, 300}, 1, 1, false},
        {"the panel's edge counts as inside", false, {60, 0}, {360, 700}, 1, 1, true},
        {"diagonal: as much down as right", false, {60, 60}, {200, 300}, 1, 0.9, false},
        {"wrong direction on a free row", false, {-60, 0}, {200, 300}, 0, 0, false},
        {"a pinned row dragged left unpins", true, {-60, 0}, {200, 300}, 0, 1, true},
        {"wrong direction on a pinned row", true, {60, 0}, {200, 300}, 0, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DragFixture f(c.pinned);
        f.drag->gestureStateChanged(f.now());
        f.wait(0.01);
        f.drag->changed(f.now(), c.translation);
        EXPECT_EQ(f.drag->direction(), c.pinned ? Direction::left : Direction::right);
        EXPECT_NEAR(f.drag->slide(), c.slide, 1e-9);
        EXPECT_NEAR(f.drag->readiness(), c.readiness, 1e-9);
        EXPECT_TRUE(f.escapeInstalled);
        f.drag->ended(f.now(), c.release, c.translation);
        f.drag->gestureStateChanged(std::nullopt);
        EXPECT_FALSE(f.escapeInstalled);
        EXPECT_FALSE(f.drag->gate().drag);
        const Marker after = f.model->pinMarker(f.item);
        if (c.pinned) {
            EXPECT_EQ(after, c.commits ? Marker::pendingUnpin : Marker::pinned);
        } else {
            EXPECT_EQ(f.library->pinRequests.size(), c.commits ? 1 : 0);
        }
        EXPECT_EQ(f.drag->slide(), 0);
        EXPECT_EQ(f.settles, QList<bool> {true});
    }
}

TEST(PinnableRowDrag, CancelledDragsSettleAndNeverCommit)
{
    {
        SCOPED_TRACE("Escape mid-drag is consumed; a later release does nothing");
        DragFixture f;
        EXPECT_FALSE(f.drag->escapePressed());
        f.drag->gestureStateChanged(f.now());
        f.drag->changed(f.now(), {30, 0});
        EXPECT_TRUE(f.drag->escapePressed());
        EXPECT_TRUE(f.drag->gate().drag->isCancelled);
        EXPECT_EQ(f.drag->slide(), 0);
        EXPECT_EQ(f.drag->readiness(), 0);
        f.drag->changed(f.now(), {70, 0});
        EXPECT_EQ(f.drag->slide(), 0) << "a cancelled drag no longer follows the pointer";
        f.drag->ended(f.now(), {200, 300}, {70, 0});
        EXPECT_TRUE(f.library->pinRequests.isEmpty());
    }
    {
        SCOPED_TRACE("an undo from the toast mid-drag cancels it");
        DragFixture g(true);
        g.library->unpin("pin.p");
        g.drag->gestureStateChanged(g.now());
        g.drag->changed(g.now(), {20, 0}); // a pending row drags right, to restore
        g.library->restorePendingUnpin("pin.p");
        g.drag->sessionChanged();
        EXPECT_TRUE(g.drag->gate().drag->isCancelled);
        g.drag->changed(g.now(), {60, 0});
        g.drag->ended(g.now(), {200, 300}, {60, 0});
        EXPECT_EQ(g.model->pinMarker(g.item), Marker::pinned);
        EXPECT_TRUE(g.library->pinRequests.isEmpty());
    }
    {
        SCOPED_TRACE("a state change before the first move cancels at once");
        DragFixture f;
        f.drag->gestureStateChanged(f.now());
        f.drag->changed(f.now(), {10, 0});
        f.library->notify(); // the pin state version moves
        f.drag->changed(f.now(), {60, 0});
        EXPECT_TRUE(f.drag->gate().drag->isCancelled);
    }
    {
        SCOPED_TRACE("the row going away cancels and removes the monitor");
        DragFixture f;
        f.drag->gestureStateChanged(f.now());
        f.drag->changed(f.now(), {60, 0});
        f.drag->rowRemoved();
        EXPECT_FALSE(f.escapeInstalled);
        f.drag->ended(f.now(), {200, 300}, {60, 0});
        EXPECT_TRUE(f.library->pinRequests.isEmpty());
    }
}

TEST(PinnableRowDrag, GesturesAreToldApartByTheirStart)
{
    {
        SCOPED_TRACE("a reset without an end event ends the drag on the next turn, without a commit");
        DragFixture f;
        f.drag->gestureStateChanged(f.now());
        f.drag->changed(f.now(), {60, 0});
        f.drag->gestureStateChanged(std::nullopt);
        ASSERT_TRUE(f.drag->gate().drag);
        EXPECT_TRUE(f.drag->gate().drag->isTerminated);
        EXPECT_FALSE(f.escapeInstalled);
        f.scheduler.runDue();
        EXPECT_FALSE(f.drag->gate().drag);
        EXPECT_TRUE(f.library->pinRequests.isEmpty());
        EXPECT_FALSE(f.drag->allowsClick());
        f.wait(0.31);
        EXPECT_TRUE(f.drag->allowsClick());
    }
    {
        SCOPED_TRACE("an end event right after the reset still commits");
        DragFixture f;
        f.drag->gestureStateChanged(f.now());
        f.drag->changed(f.now(), {60, 0});
        f.drag->gestureStateChanged(std::nullopt);
        f.drag->ended(f.now(), {200, 300}, {60, 0});
        f.scheduler.runDue();
        EXPECT_EQ(f.library->pinRequests.size(), 1);
    }
    {
        SCOPED_TRACE("events of an older gesture are ignored");
        DragFixture f;
        const double first = f.now();
        f.wait(1);
        f.drag->gestureStateChanged(f.now());
        f.drag->changed(first, {60, 0});
        EXPECT_FALSE(f.drag->gate().drag) << "a change older than the running gesture";
        f.drag->changed(f.now(), {20, 0});
        f.drag->ended(first, {200, 300}, {60, 0});
        ASSERT_TRUE(f.drag->gate().drag) << "an end older than the drag leaves it";
        EXPECT_TRUE(f.library->pinRequests.isEmpty());
    }
    {
        SCOPED_TRACE("a finished gesture takes no more changes");
        DragFixture f;
        const double start = f.now();
        f.gesture({{10, 0}});
        f.drag->gestureStateChanged(start); // the same gesture reported again
        f.drag->changed(f.now(), {60, 0});
        EXPECT_FALSE(f.drag->gate().drag);
    }
}

TEST(PinnableRowDrag, ClickGuardAfterADrag)
{
    struct Case {
        double dx;
        double commitSeconds;
        double after; // after the release's work is done
        bool clicks;
    };
    const Case cases[] {
        {10, 0, 0.0, false},
        {10, 0, 0.3, false},
        {10, 0, 0.31, true},
        // A commit that takes half a second still leaves the whole guard after it.
        {60, 0.5, 0.0, false},
        {60, 0.5, 0.3, false},
        {60, 0.5, 0.31, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.dx << " px, commit " << c.commitSeconds << " s, after " << c.after);
        DragFixture f;
        f.commitSeconds = c.commitSeconds;
        EXPECT_TRUE(f.drag->allowsClick());
        f.drag->gestureStateChanged(f.now());
        f.drag->changed(f.now(), {c.dx, 0});
        EXPECT_FALSE(f.drag->allowsClick()) << "during the drag";
        f.drag->ended(f.now(), {200, 300}, {c.dx, 0});
        EXPECT_EQ(f.library->pinRequests.size(), c.dx >= 48 ? 1 : 0);
        f.wait(c.after);
        EXPECT_EQ(f.drag->allowsClick(), c.clicks);
    }
}

TEST(PinnableRowDrag, ReduceMotionJumpsAndSettlesAtOnce)
{
    struct Case {
        double dx;
        double slide;
        double readiness;
    };
    for (const Case c : {Case {1, 1, 0}, Case {47, 1, 0}, Case {48, 1, 1}, Case {-5, 0, 0}}) {
        SCOPED_TRACE(c.dx);
        DragFixture f;
        f.reduceMotion = true;
        f.drag->gestureStateChanged(f.now());
        f.drag->changed(f.now(), {c.dx, 0});
        EXPECT_EQ(f.drag->slide(), c.slide);
        EXPECT_EQ(f.drag->readiness(), c.readiness);
        f.drag->ended(f.now(), {200, 300}, {c.dx, 0});
        EXPECT_EQ(f.settles, QList<bool> {false});
        EXPECT_EQ(f.drag->readiness(), 0);
    }
    {
        SCOPED_TRACE("after a committed right drag the indicator stays full while it slides out");
        DragFixture f;
        f.gesture({{60, 0}});
        EXPECT_EQ(f.drag->slide(), 0);
        EXPECT_EQ(f.drag->readiness(), 1);
    }
    {
        SCOPED_TRACE("after a committed left drag the draining pin is full again at once");
        DragFixture f(true);
        f.gesture({{-60, 0}});
        EXPECT_EQ(f.drag->readiness(), 0);
    }
}

TEST(PinnableRowDrag, DragSuspendsTheListsHoverPlate)
{
    DragFixture f;
    AppHoverPointer pointer;
    AppHoverTracking tracker([](QPointF p) { return std::optional(p); }, [](auto work) { work(); });
    tracker.setPointer(&pointer);
    f.drag->hoverDrag().attach(f.item.id, &pointer);
    tracker.report(QPointF(10, 10));
    EXPECT_TRUE(pointer.hasLocation());
    f.drag->gestureStateChanged(f.now());
    f.drag->changed(f.now(), {20, 0});
    EXPECT_FALSE(pointer.hasLocation());
    tracker.report(QPointF(12, 10));
    EXPECT_FALSE(pointer.hasLocation()) << "no plate during the drag";
    f.drag->ended(f.now(), {200, 300}, {20, 0});
    pointer.setRestingPoint(QPointF(13, 10)); // as the row does on release
    tracker.geometryChanged();
    EXPECT_FALSE(pointer.hasLocation()) << "a point saved during the drag does not bring the plate back";
    tracker.report(QPointF(13, 10));
    EXPECT_FALSE(pointer.hasLocation()) << "nor the report of where the button was let go";
    tracker.report(QPointF(14, 10));
    EXPECT_TRUE(pointer.hasLocation());
}

TEST(PinDragFill, IndicatorAndDrainingPinHeights)
{
    struct Case {
        double value;
        double indicator;
        double draining;
        double outline;
    };
    const QList<Case> cases {
        {0, 0, 24, 0},
        {1e-6, 3, 21, 4e-6},
        {0.5, 12, 12, 1},
        {1, 21, 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        EXPECT_NEAR(PinDragFill::indicatorHeight(c.value), c.indicator, 1e-3);
        EXPECT_NEAR(PinDragFill::drainingHeight(c.value, 24), c.draining, 1e-3);
        EXPECT_NEAR(PinDragFill::drainingOutlineOpacity(c.value), c.outline, 1e-9);
    }
}

} // namespace
} // namespace brenlux::test
