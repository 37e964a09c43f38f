#include "panels/ScreenEdgeAutoCloser.h"

#include "core/Clock.h"
#include "core/Scheduler.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QWindow>

#include <gtest/gtest.h>

using namespace brenlux;
using namespace std::chrono_literals;
using Phase = PanelCoordinator::Phase;
using Ticket = PanelCoordinator::OpeningTicket;

namespace {

// A panel the edge opened, with the pointer and protections under the test's control.
struct Fixture {
    ManualClock clock;
    ManualScheduler scheduler {&clock};
    ScreenEdgeAutoCloser closer {scheduler};
    Ticket current {PanelSide::left, 7};
    std::int64_t requests = 1;
    Phase phase = Phase::shown;
    bool inside = false;
    ScreenEdgeProtection protection;
    std::vector<PanelSide> hidden;

    Fixture()
    {
        closer.isCurrent = [this](const Ticket& t) { return t == current; };
        closer.showRequests = [this](PanelSide) { return requests; };
        closer.hide = [this](PanelSide side) {
            hidden.push_back(side);
            phase = Phase::hiding;
        };
        closer.phase = [this](PanelSide) { return phase; };
        closer.inside = [this](PanelSide, const QPointF&) { return inside; };
        closer.protection = [this](PanelSide) { return protection; };
        closer.record(PanelSide::left, current);
    }
    void sample() { closer.evaluate(PanelSide::left); }
};

TEST(ScreenEdgeAutoCloser, NeverClosesUntilWired)
{
    ManualScheduler scheduler;
    ScreenEdgeAutoCloser closer(scheduler);
    closer.record(PanelSide::left, Ticket {PanelSide::left, 1});
    closer.evaluate(PanelSide::left);
    scheduler.advance(5s);
    EXPECT_TRUE(closer.closes().empty());
}

TEST(ScreenEdgeAutoCloser, ClosesAfterTheDelayOutside)
{
    Fixture f;
    f.sample();
    EXPECT_TRUE(f.closer.isCountingDown(PanelSide::left));
    f.scheduler.advance(499ms);
    EXPECT_TRUE(f.hidden.empty());
    f.sample(); // the countdown goes on, it does not restart
    f.scheduler.advance(1ms);
    EXPECT_EQ(f.hidden, (std::vector<PanelSide> {PanelSide::left}));
    EXPECT_FALSE(f.closer.ticket(PanelSide::left).has_value());
}

TEST(ScreenEdgeAutoCloser, ReturningInsideCancelsWithoutStaleCallbacks)
{
    Fixture f;
    f.sample();
    f.scheduler.advance(300ms);
    f.inside = true;
    f.sample();
    f.scheduler.advance(1s);
    EXPECT_TRUE(f.hidden.empty());
    EXPECT_EQ(f.closer.staleCallbacks(), 0);
}

TEST(ScreenEdgeAutoCloser, ProtectionWaitsAndRechecks)
{
    Fixture f;
    f.protection = ScreenEdgeProtection::protectedBy(QStringLiteral("menu open"));
    f.sample();
    EXPECT_FALSE(f.closer.isCountingDown(PanelSide::left));
    EXPECT_TRUE(f.closer.isRechecking(PanelSide::left));
    f.scheduler.advance(1s); // four rechecks
    EXPECT_TRUE(f.hidden.empty());
    f.protection = ScreenEdgeProtection::none();
    f.scheduler.advance(250ms); // the next recheck starts the countdown
    EXPECT_TRUE(f.closer.isCountingDown(PanelSide::left));
    f.scheduler.advance(499ms);
    EXPECT_TRUE(f.hidden.empty());
    f.scheduler.advance(1ms);
    EXPECT_EQ(f.hidden.size(), 1u);
}

TEST(ScreenEdgeAutoCloser, RefusalsAtExpiry)
{
    {
        Fixture f; // a protection that arises during the countdown
        f.sample();
        f.protection = ScreenEdgeProtection::uncertainBecause(QStringLiteral("window gone"));
        f.scheduler.advance(500ms);
        EXPECT_EQ(f.closer.lastRefusal(), QStringLiteral("protected: uncertain(\"window gone\")"));
        EXPECT_TRUE(f.closer.isRechecking(PanelSide::left));
        EXPECT_TRUE(f.hidden.empty());
    }
    {
        Fixture f; // the same side opened again by a hot key
        f.sample();
        f.requests = 2;
        f.scheduler.advance(500ms);
        EXPECT_EQ(f.closer.lastRefusal(), QStringLiteral("the opening ticket was superseded"));
        EXPECT_FALSE(f.closer.ticket(PanelSide::left).has_value());
        EXPECT_TRUE(f.hidden.empty());
    }
    {
        Fixture f; // closed by other means
        f.sample();
        f.phase = Phase::hidden;
        f.scheduler.advance(500ms);
        EXPECT_EQ(f.closer.lastRefusal(), QStringLiteral("the panel isn't open"));
        EXPECT_FALSE(f.closer.ticket(PanelSide::left).has_value());
    }
}

TEST(ScreenEdgeAutoCloser, ResetMakesRunningTimersStale)
{
    Fixture f;
    f.sample();
    f.closer.reset();
    f.scheduler.advance(1s);
    EXPECT_TRUE(f.hidden.empty());
    EXPECT_FALSE(f.closer.ticket(PanelSide::left).has_value());
}

TEST(PointerRegions, NearRegionsAndEdgeBand)
{
    const QRectF panel(100, 100, 200, 300);
    const std::vector<std::function<bool(const QPointF&)>> regions {[&](const QPointF& p) { return panel.contains(p); }};
    EXPECT_TRUE(isPointerNearRegions(regions, QPointF(150, 150), 8));
    EXPECT_TRUE(isPointerNearRegions(regions, QPointF(96, 150), 8)) << "4 points outside";
    EXPECT_TRUE(isPointerNearRegions(regions, QPointF(92, 150), 8)) << "8 points outside, straight out";
    EXPECT_FALSE(isPointerNearRegions(regions, QPointF(91, 150), 8));
    EXPECT_FALSE(isPointerNearRegions({}, QPointF(150, 150), 8));

    const QRectF screen(0, 0, 1920, 1080);
    EXPECT_TRUE(isPointInEdgeBand(PanelSide::left, QPointF(1, 500), screen, 1, 100, 900));
    EXPECT_FALSE(isPointInEdgeBand(PanelSide::left, QPointF(2, 500), screen, 1, 100, 900));
    EXPECT_TRUE(isPointInEdgeBand(PanelSide::right, QPointF(1919, 500), screen, 1, 100, 900));
    EXPECT_TRUE(isPointInEdgeBand(PanelSide::right, QPointF(1920, 500), screen, 1, 100, 900));
    EXPECT_FALSE(isPointInEdgeBand(PanelSide::right, QPointF(1921, 500), screen, 1, 100, 900));
    EXPECT_FALSE(isPointInEdgeBand(PanelSide::left, QPointF(0, 901), screen, 1, 100, 900));
}

TEST(NativeMenuTracker, CountsOpenPopups)
{
    NativeMenuTracker tracker;
    QWindow popup;
    popup.setFlags(Qt::Popup);
    popup.resize(50, 50);
    popup.show();
    EXPECT_EQ(tracker.tracking(), 1);
    popup.hide();
    EXPECT_EQ(tracker.tracking(), 0);
    QWindow plain;
    plain.show();
    EXPECT_EQ(tracker.tracking(), 0);
}

TEST(KeyboardActivityTracker, RemembersTheWindowOfTheLastKeyPress)
{
    KeyboardActivityTracker tracker;
    double now = 12.5;
    tracker.clock = [&] { return now; };
    EXPECT_FALSE(tracker.last().has_value());
    QWindow window;
    window.create();
    QKeyEvent press(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, QStringLiteral("a"));
    QCoreApplication::sendEvent(&window, &press);
    ASSERT_TRUE(tracker.last().has_value());
    EXPECT_EQ(tracker.last()->window, static_cast<std::uint64_t>(window.winId()));
    EXPECT_EQ(tracker.last()->time, 12.5);
    now = 20;
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_A, Qt::NoModifier, QStringLiteral("a"));
    QCoreApplication::sendEvent(&window, &release);
    EXPECT_EQ(tracker.last()->time, 12.5) << "releases do not count";
}

} // namespace
