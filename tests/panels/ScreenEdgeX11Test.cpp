#include "panels/PanelCoordinator.h"
#include "panels/PanelGeometry.h"
#include "panels/ScreenEdgeAutoCloser.h"
#include "panels/ScreenEdgeController.h"
#include "panels/ScreenEdgeStripWindows.h"
#include "platform/x11/X11PointerMonitors.h"

#include "core/Clock.h"
#include "core/Scheduler.h"
#include "panels/FakePresenter.h"
#include "support/TestEnvironment.h"
#include "support/XvfbSession.h"

#include <QMenu>
#include <QProcess>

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

void settle(int ms)
{
    brenlux::test::waitUntil([] { return false; }, ms);
}

// The live screen-edge stack on the test display: raw pointer events, the Qt screens, real
// timers, a coordinator whose panels finish opening and closing at once, and the auto-closer.
struct Stack {
    test::FakePresenter left;
    test::FakePresenter right;
    PanelCoordinator coordinator {&left, &right, nullptr, [] { return false; }};
    std::shared_ptr<X11PointerMonitors> monitors = std::make_shared<X11PointerMonitors>(
        [](const QPointF& p) { return screen_space::fromQt(p); },
        [] { return SystemClock::shared().uptimeNanoseconds(); }, brenlux::test::x11Session().display());
    std::unique_ptr<ScreenEdgeController> controller;
    ScreenEdgeAutoCloser closer {QtScheduler::shared()};
    NativeMenuTracker menus;
    ScreenEdgeStripWindows strips {[](const QRectF& r) { return screen_space::toQt(r); }};
    std::vector<PanelSide> opened;

    explicit Stack(ScreenEdgeConfiguration configuration = {})
    {
        controller = ScreenEdgeController::makeDefault(monitors, [m = monitors] { return m->currentSample(); },
                                                       QtScheduler::shared());
        controller->open = [this](PanelSide side) {
            opened.push_back(side);
            auto ticket = coordinator.open(side);
            presenter(side).finishOpen();
            return ticket;
        };
        controller->panelPhase = [this](PanelSide side) { return coordinator.phase(side); };
        controller->autoCloser = &closer;
        controller->strips = &strips;
        controller->panelSpan = [](PanelSide, const QRectF& visible) {
            return std::optional(VerticalRange {minY(visible) + 100, maxY(visible) - 100});
        };
        closer.isCurrent = [this](const PanelCoordinator::OpeningTicket& t) { return coordinator.isCurrent(t); };
        closer.showRequests = [this](PanelSide side) { return coordinator.showRequestCount(side).value_or(0); };
        closer.phase = [this](PanelSide side) { return coordinator.phase(side); };
        closer.hide = [this](PanelSide side) {
            coordinator.close(side);
            if (presenter(side).closeCompletion) {
                presenter(side).finishClose();
            }
        };
        closer.pointer = [this] { return monitors->currentSample().point; };
        // The left panel covers the first 320 points of the screen.
        closer.inside = [](PanelSide side, const QPointF& p) { return side == PanelSide::left && p.x() < 320; };
        closer.protection = [this](PanelSide) {
            return menus.tracking() > 0 ? ScreenEdgeProtection::protectedBy(QStringLiteral("a menu is open"))
                                        : ScreenEdgeProtection::none();
        };
        controller->configure(configuration);
        controller->setEnabled(true);
        controller->refresh(true);
        // Both sides start disarmed; a pointer movement away from the edges arms them.
        moveTo(900, 500);
        settle(50);
    }
    test::FakePresenter& presenter(PanelSide side) { return side == PanelSide::left ? left : right; }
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
    moveTo(0, 500);
    settle(120);
    EXPECT_TRUE(s.opened.empty()) << "opened before the activation delay";
    const bool opened = brenlux::test::waitUntil([&] { return !s.opened.empty(); }, 2000);
    ASSERT_TRUE(opened);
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
    Stack s(configuration);
    s.openLeftFromTheEdge();
    moveTo(200, 500); // inside the panel
    settle(700);
    EXPECT_EQ(s.coordinator.phase(PanelSide::left), Phase::shown);
    moveTo(900, 500);
    settle(400);
    EXPECT_EQ(s.coordinator.phase(PanelSide::left), Phase::shown) << "closed before the delay";
    ASSERT_TRUE(brenlux::test::waitUntil([&] { return s.coordinator.phase(PanelSide::left) == Phase::hidden; }, 2000));

    s.openLeftFromTheEdge();
    QMenu menu;
    menu.addAction(QStringLiteral("Pin"));
    menu.popup(QPoint(200, 300));
    ASSERT_TRUE(brenlux::test::waitUntil([&] { return s.menus.tracking() == 1; }, 2000));
    moveTo(900, 500);
    settle(1500);
    EXPECT_EQ(s.coordinator.phase(PanelSide::left), Phase::shown) << "closed while a menu was open";
    menu.close();
    ASSERT_TRUE(brenlux::test::waitUntil([&] { return s.menus.tracking() == 0; }, 2000));
    EXPECT_TRUE(brenlux::test::waitUntil([&] { return s.coordinator.phase(PanelSide::left) == Phase::hidden; }, 2000));
}

} // namespace
