#include "app/PanelGuards.h"
#include "panels/PanelCoordinator.h"
#include "panels/PanelGeometry.h"
#include "panels/PanelPresentation.h"
#include "panels/ScreenEdgeAutoCloser.h"
#include "panels/ScreenEdgeController.h"
#include "panels/ScreenEdgeStripWindows.h"
#include "panels/SidePanelController.h"
#include "platform/x11/X11PointerMonitors.h"

#include "core/Clock.h"
#include "core/Scheduler.h"
#include "support/KitEngine.h"
#include "support/TestEnvironment.h"
#include "support/XvfbSession.h"

#include <QMenu>
#include <QElapsedTimer>
#include <QProcess>
#include <QQmlEngine>

#include <gtest/gtest.h>

using namespace brenlux;
using Phase = PanelCoordinator::Phase;

namespace {

// Moves the pointer to a Qt (y-down) position with xdotool. An absolute move warps the pointer,
// which makes no raw event; the last point is reached by a small relative move, as a mouse does.
void moveTo(int x, int y)
{
    QProcess::execute(QStringLiteral("xdotool"), {QStringLiteral("mousemove"), QString::number(x + 2), QString::number(y)});
    QProcess::execute(QStringLiteral("xdotool"),
                      {QStringLiteral("mousemove_relative"), QStringLiteral("--"), QStringLiteral("-2"), QStringLiteral("0")});
}

// What the pointer's own sample times may run ahead of the test's timer, which starts just
// before the pointer moves.
constexpr qint64 kClockSlackMs = 20;

void settle(int ms)
{
    brenlux::test::waitUntil([] { return false; }, ms);
}

// The live screen-edge stack on the test display: raw pointer events, the Qt screens, real
// timers, the real side panels with their coordinator, and the auto-closer asking the app's
// panel guards whether the pointer is over a panel and what keeps one open.
struct Stack {
    brenlux::test::KitEngine engine;
    PanelPresentation leftPresentation;
    PanelPresentation rightPresentation;
    SidePanelController left {PanelSide::left, true, &leftPresentation, &engine, QUrl(), SidePanelController::kLeftSize};
    SidePanelController right {PanelSide::right, true, &rightPresentation, &engine, QUrl(),
                               SidePanelController::kRightSize};
    bool reduceMotion = false;
    PanelCoordinator coordinator {&left, &right, nullptr, [this] { return reduceMotion; }};
    std::shared_ptr<X11PointerMonitors> monitors = std::make_shared<X11PointerMonitors>(
        [](const QPointF& p) { return screen_space::fromQt(p); },
        [] { return SystemClock::shared().uptimeNanoseconds(); }, brenlux::test::x11Session().display());
    std::unique_ptr<ScreenEdgeController> controller;
    ScreenEdgeAutoCloser closer {QtScheduler::shared()};
    NativeMenuTracker menus;
    KeyboardActivityTracker keyboard;
    PanelGuards guards {&left, &right, &menus, &keyboard};
    ScreenEdgeStripWindows strips {[](const QRectF& r) { return screen_space::toQt(r); }};
    std::vector<PanelSide> opened;

    explicit Stack(ScreenEdgeConfiguration configuration = {}, bool reduceMotionOn = false)
        : reduceMotion(reduceMotionOn)
    {
        controller = ScreenEdgeController::makeDefault(monitors, [m = monitors] { return m->currentSample(); },
                                                       QtScheduler::shared());
        controller->open = [this](PanelSide side) {
            opened.push_back(side);
            return coordinator.open(side);
        };
        controller->panelPhase = [this](PanelSide side) { return coordinator.phase(side); };
        controller->reduceMotion = [this] { return reduceMotion; };
        controller->autoCloser = &closer;
        controller->strips = &strips;
        controller->panelSpan = [this](PanelSide side, const QRectF& visible) { return guards.panelSpan(side, visible); };
        guards.buttonsHeld = [this] { return monitors->currentSample().buttonsHeld; };
        closer.isCurrent = [this](const PanelCoordinator::OpeningTicket& t) { return coordinator.isCurrent(t); };
        closer.showRequests = [this](PanelSide side) { return coordinator.showRequestCount(side).value_or(0); };
        closer.phase = [this](PanelSide side) { return coordinator.phase(side); };
        closer.hide = [this](PanelSide side) { coordinator.close(side); };
        closer.pointer = [this] { return monitors->currentSample().point; };
        closer.inside = [this](PanelSide side, const QPointF& p) { return guards.pointerInside(side, p); };
        closer.protection = [this](PanelSide side) { return guards.protection(side); };
        controller->configure(configuration);
        controller->setEnabled(true);
        controller->refresh(true);
        // Both sides start disarmed; a pointer movement away from the edges arms them.
        moveTo(900, 500);
        settle(50);
    }
    ~Stack()
    {
        controller->setEnabled(false);
        controller->refresh(true);
    }
    void openLeftFromTheEdge()
    {
        moveTo(900, 500);
        settle(50);
        moveTo(0, 500);
        ASSERT_TRUE(brenlux::test::waitUntil([&] { return coordinator.phase(PanelSide::left) == Phase::shown; }, 3000));
    }
};

TEST(ScreenEdgeX11, RestingAtTheLeftEdgeOpensTheLeftPanel)
{
    ScreenEdgeConfiguration slower;
    slower.dwellNs = 500'000'000;
    Stack s(slower);
    ASSERT_TRUE(s.monitors->hasRawEvents());
    ASSERT_EQ(s.controller->status().kind, ScreenEdgeController::Status::Kind::watching);
    // The delay is a lower bound: on a busy machine the panel may open late, never early.
    QElapsedTimer resting;
    resting.start();
    moveTo(0, 500);
    const bool opened = brenlux::test::waitUntil([&] { return !s.opened.empty(); }, 2000);
    ASSERT_TRUE(opened);
    EXPECT_GE(resting.elapsed(), 500 - kClockSlackMs) << "opened before the activation delay";
    EXPECT_EQ(s.opened, (std::vector<PanelSide> {PanelSide::left}));
}

TEST(ScreenEdgeX11, PassingAcrossTheEdgeQuicklyOpensNothing)
{
    Stack s;
    QProcess::execute(QStringLiteral("xdotool"), {QStringLiteral("mousemove"), QStringLiteral("2"), QStringLiteral("500")});
    // Onto the edge and off again within 50 ms, in one go.
    QProcess::execute(QStringLiteral("xdotool"),
                      {QStringLiteral("mousemove_relative"), QStringLiteral("--"), QStringLiteral("-2"), QStringLiteral("0"),
                       QStringLiteral("sleep"), QStringLiteral("0.05"), QStringLiteral("mousemove_relative"),
                       QStringLiteral("300"), QStringLiteral("0")});
    settle(600);
    EXPECT_FALSE(s.controller->log().empty()) << "the pointer never reached the edge";
    EXPECT_TRUE(s.opened.empty());
}

TEST(ScreenEdgeX11, EdgeTabSlidesOutNearTheEdge)
{
    Stack s;
    moveTo(5, 500);
    ASSERT_TRUE(brenlux::test::waitUntil(
        [&] {
            auto* tab = s.strips.existingWindow(PanelSide::left);
            return tab != nullptr && tab->isVisible() && !tab->isSliding();
        },
        2000));
    auto* tab = s.strips.existingWindow(PanelSide::left);
    EXPECT_EQ(tab->geometry().x(), 0);
    EXPECT_EQ(tab->geometry().width(), 8);
    EXPECT_NEAR(tab->presentedOffset(), -8.0 * (1 - (24.0 - 5) / 23), 0.01);
    moveTo(600, 500);
    EXPECT_TRUE(brenlux::test::waitUntil([&] { return !tab->isVisible(); }, 2000)) << "slides back and leaves the screen";
}

TEST(ScreenEdgeX11, AutoCloserClosesAfterLeavingButNotWhileAMenuIsOpen)
{
    ScreenEdgeConfiguration configuration;
    configuration.closeDelay = 1.0;
    // With reduced motion the panel appears at once, without a morph to draw.
    for (const bool reduceMotion : {false, true}) {
        SCOPED_TRACE(reduceMotion ? "reduced motion" : "animated");
        Stack s(configuration, reduceMotion);
        s.openLeftFromTheEdge();
        moveTo(200, 500); // over the panel, away from the edge
        settle(2000);
        EXPECT_EQ(s.coordinator.phase(PanelSide::left), Phase::shown) << "closed with the pointer over the panel";
        EXPECT_TRUE(s.left.shapeContains(screen_space::fromQt(QPointF(200, 500))));
        QElapsedTimer away;
        away.start();
        moveTo(900, 500);
        ASSERT_TRUE(brenlux::test::waitUntil([&] { return s.coordinator.phase(PanelSide::left) != Phase::shown; }, 3000));
        EXPECT_GE(away.elapsed(), 1000 - kClockSlackMs) << "closed before the delay";
        ASSERT_TRUE(brenlux::test::waitUntil([&] { return s.coordinator.phase(PanelSide::left) == Phase::hidden; }, 2000));

        // Opened again, after the panel was drawn closed.
        s.openLeftFromTheEdge();
        moveTo(200, 500);
        settle(1500);
        EXPECT_EQ(s.coordinator.phase(PanelSide::left), Phase::shown) << "closed with the pointer over the reopened panel";
        QMenu menu;
        menu.addAction(QStringLiteral("Pin"));
        menu.popup(QPoint(200, 300));
        ASSERT_TRUE(brenlux::test::waitUntil([&] { return s.menus.tracking() == 1; }, 2000));
        moveTo(900, 500);
        settle(1500);
        EXPECT_EQ(s.coordinator.phase(PanelSide::left), Phase::shown) << "closed while a menu was open";
        menu.close();
        ASSERT_TRUE(brenlux::test::waitUntil([&] { return s.menus.tracking() == 0; }, 2000));
        EXPECT_TRUE(
            brenlux::test::waitUntil([&] { return s.coordinator.phase(PanelSide::left) == Phase::hidden; }, 2000));
    }
}

} // namespace
