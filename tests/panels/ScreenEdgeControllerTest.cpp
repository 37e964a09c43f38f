#include "panels/ScreenEdgeAutoCloser.h"
#include "panels/ScreenEdgeController.h"

#include "core/Clock.h"
#include "core/Scheduler.h"

#include <gtest/gtest.h>

using namespace brenlux;
using namespace std::chrono_literals;
using Event = ScreenEdgeRules::Event;
using Kind = ScreenEdgeController::Status::Kind;
using Phase = PanelCoordinator::Phase;

namespace {

class FakeSource final : public ScreenEdgeEventSource {
public:
    ScreenEdgeInstallation answer {true, true};
    MouseMonitorInstalling::Handler handler;
    bool installed = false;
    int installs = 0;
    ScreenEdgeInstallation install(MouseMonitorInstalling::Handler h) override
    {
        ++installs;
        if (answer.global && answer.local) {
            handler = std::move(h);
            installed = true;
        }
        return answer;
    }
    void uninstall() override
    {
        handler = nullptr;
        installed = false;
    }
    bool isInstalled() const override { return installed; }
};

class FakeStrips final : public ScreenEdgeStripPresenting {
public:
    struct Call {
        QString what;
        PanelSide side;
        QRectF frame;
        double reveal;
        double duration;
    };
    std::vector<Call> calls;
    void present(PanelSide side, const QRectF& frame, double reveal, double duration) override
    {
        calls.push_back({QStringLiteral("present"), side, frame, reveal, duration});
    }
    void fadeOut(PanelSide side, const QRectF& frame, bool immediately) override
    {
        calls.push_back({QStringLiteral("fade"), side, frame, 0, immediately ? 0.0 : 0.1});
    }
    void hideAll() override { calls.push_back({QStringLiteral("hideAll"), PanelSide::left, {}, 0, 0}); }
};

PanelDisplay screenA()
{
    return {QStringLiteral("A"), QRectF(0, 0, 1920, 1080), QRectF(0, 0, 1920, 1080)};
}

struct Fixture {
    ManualClock clock;
    ManualScheduler scheduler {&clock};
    FakeSource* source = nullptr;
    QList<PanelDisplay> displays {screenA()};
    QPointF pointer {900, 500};
    bool buttons = false;
    std::optional<QString> frontmost;
    std::map<PanelSide, Phase> phases {{PanelSide::left, Phase::hidden}, {PanelSide::right, Phase::hidden}};
    std::vector<PanelSide> opened;
    std::int64_t nextTicket = 1;
    std::unique_ptr<ScreenEdgeController> controller;

    Fixture()
    {
        auto fake = std::make_unique<FakeSource>();
        source = fake.get();
        controller = std::make_unique<ScreenEdgeController>(
            std::move(fake), scheduler, [this] { return displays; },
            [this] { return ScreenEdgeSample {pointer, buttons, std::nullopt, true}; },
            [this] { return clock.uptimeNanoseconds(); });
        controller->open = [this](PanelSide side) {
            opened.push_back(side);
            phases[side] = Phase::showing;
            return std::optional(PanelCoordinator::OpeningTicket {side, nextTicket++});
        };
        controller->panelPhase = [this](PanelSide side) { return phases[side]; };
        controller->frontmostApp = [this] { return frontmost; };
        controller->setEnabled(true);
        controller->refresh(true);
        move(pointer); // both sides start disarmed; a sample away from the edges arms them
    }
    // A pointer move without an event time, as the local monitor may give.
    void move(QPointF to, bool fastHistory = false)
    {
        pointer = to;
        source->handler(ScreenEdgeSample {to, buttons, std::nullopt, fastHistory});
    }
    void moveAt(QPointF to, std::uint64_t time)
    {
        pointer = to;
        source->handler(ScreenEdgeSample {to, buttons, time, true});
    }
};

TEST(ScreenEdgeController, WatchesWhenEnabledAndStartsDisarmed)
{
    Fixture f;
    EXPECT_EQ(f.controller->status().kind, Kind::watching);
    EXPECT_TRUE(f.source->installed);
    f.pointer = QPointF(0, 500);
    f.controller->refresh(true);
    f.move(QPointF(0, 500));
    f.scheduler.advance(1s);
    EXPECT_TRUE(f.opened.empty()) << "already at the edge when turned on";
    f.move(QPointF(10, 500));
    f.move(QPointF(0, 500));
    f.scheduler.advance(249ms);
    EXPECT_TRUE(f.opened.empty());
    f.scheduler.advance(1ms);
    EXPECT_EQ(f.opened, (std::vector<PanelSide> {PanelSide::left}));
    EXPECT_EQ(f.controller->handOff(), (std::set<PanelSide> {PanelSide::left}));

    f.controller->setEnabled(false);
    f.controller->refresh(true);
    EXPECT_EQ(f.controller->status().kind, Kind::off);
    EXPECT_FALSE(f.source->installed);
}

TEST(ScreenEdgeController, PassingAcrossTheEdgeOpensNothing)
{
    Fixture f;
    f.move(QPointF(0, 500));
    f.scheduler.advance(100ms);
    f.move(QPointF(30, 500));
    f.scheduler.advance(1s);
    EXPECT_TRUE(f.opened.empty());
    EXPECT_EQ(f.controller->log().back(), Event::dwellCancelled(PanelSide::left, QStringLiteral("left the edge")));
}

TEST(ScreenEdgeController, PatientAppDwellsLongerAndIgnoresFastArrival)
{
    Fixture f;
    f.frontmost = QStringLiteral("company.thebrowser.Browser");
    f.move(QPointF(1919, 500));
    f.scheduler.advance(999ms);
    EXPECT_TRUE(f.opened.empty());
    f.scheduler.advance(1ms);
    EXPECT_EQ(f.opened, (std::vector<PanelSide> {PanelSide::right}));

    Fixture slow;
    slow.frontmost = QStringLiteral("company.thebrowser.Browser");
    ScreenEdgeConfiguration configuration;
    configuration.dwellNs = 2'000'000'000;
    slow.controller->configure(configuration);
    slow.move(QPointF(900, 500));
    slow.move(QPointF(1919, 500));
    slow.scheduler.advance(1999ms);
    EXPECT_TRUE(slow.opened.empty());
    slow.scheduler.advance(1ms);
    EXPECT_EQ(slow.opened.size(), 1u);
}

TEST(ScreenEdgeController, FastArrivalOpensAtOnce)
{
    Fixture f;
    const std::uint64_t start = f.clock.uptimeNanoseconds();
    for (int i = 0; i <= 10; ++i) {
        f.clock.advance(8ms);
        f.moveAt(QPointF(1819 + i * 10, 500), start + (i + 1) * 8'000'000ULL);
    }
    EXPECT_EQ(f.opened, (std::vector<PanelSide> {PanelSide::right}));
    const auto& log = f.controller->log();
    ASSERT_GE(log.size(), 3u);
    EXPECT_EQ(log[log.size() - 3], Event::fastArrival(PanelSide::right));
    EXPECT_EQ(log[log.size() - 2].kind, Event::Kind::activate);
    EXPECT_EQ(log.back(), Event::disarmed(PanelSide::right, QStringLiteral("activated")));
}

TEST(ScreenEdgeController, ActivationWhileShownAndStaleDwellTimers)
{
    Fixture f;
    f.phases[PanelSide::left] = Phase::shown;
    f.move(QPointF(0, 500));
    f.scheduler.advance(250ms);
    EXPECT_TRUE(f.opened.empty()) << "a panel already on screen is not opened again";

    Fixture g;
    g.move(QPointF(0, 500));
    EXPECT_TRUE(g.controller->hasDwellTimer(PanelSide::left));
    g.controller->configure([] {
        ScreenEdgeConfiguration c;
        c.closeDelay = 0.7;
        return c;
    }());
    EXPECT_FALSE(g.controller->hasDwellTimer(PanelSide::left)) << "a refresh cancels the dwell";
    g.scheduler.advance(1s);
    EXPECT_TRUE(g.opened.empty());
    EXPECT_EQ(g.controller->staleCallbacks(), 0) << "a cancelled timer never fires";
}

TEST(ScreenEdgeController, ConfigurationAndDock)
{
    Fixture f;
    const int installs = f.source->installs;
    f.controller->configure(ScreenEdgeConfiguration {});
    EXPECT_EQ(f.source->installs, installs) << "an equal configuration does nothing";

    ScreenEdgeConfiguration leftOnly;
    leftOnly.sides = {PanelSide::left};
    f.controller->dockPreference = [] { return std::optional<QString>(QStringLiteral("left")); };
    f.controller->configure(leftOnly);
    EXPECT_EQ(f.controller->status().kind, Kind::off);
    EXPECT_FALSE(f.source->installed);
}

TEST(ScreenEdgeController, MonitorsThatCannotBeInstalled)
{
    Fixture f;
    f.source->answer = {true, false};
    f.controller->refresh(true);
    EXPECT_EQ(f.controller->status(), ScreenEdgeController::Status::unavailable({true, false}));
    EXPECT_FALSE(f.controller->rules().has_value());
}

TEST(ScreenEdgeController, KeepsWatchingAcrossADisplayWithBothEdgesSuspended)
{
    Fixture f;
    // Display B has a side panel on its left (found from its visible frame); only left is chosen.
    const PanelDisplay b {QStringLiteral("B"), QRectF(1920, 0, 1920, 1080), QRectF(1980, 0, 1860, 1080)};
    f.displays = {screenA(), b};
    ScreenEdgeConfiguration leftOnly;
    leftOnly.sides = {PanelSide::left};
    f.controller->configure(leftOnly);
    f.move(QPointF(2500, 500));
    EXPECT_EQ(f.controller->status().kind, Kind::watching);
    EXPECT_TRUE(f.source->installed);
    f.move(QPointF(500, 500)); // back on A
    f.move(QPointF(0, 500));
    f.scheduler.advance(250ms);
    EXPECT_EQ(f.opened, (std::vector<PanelSide> {PanelSide::left}));
}

TEST(ScreenEdgeController, DisplaySwitchAtTheOuterEdgeStartsDisarmed)
{
    Fixture f;
    const PanelDisplay below {QStringLiteral("B"), QRectF(0, -1080, 1920, 1080), QRectF(0, -1080, 1920, 1080)};
    f.displays = {screenA(), below};
    f.controller->refresh(true);
    const auto logged = f.controller->log().size();
    f.move(QPointF(0, -500));
    EXPECT_EQ(f.controller->displaySwitches(), 1);
    EXPECT_EQ(f.controller->rules()->state(PanelSide::left),
              ScreenEdgeRules::State {ScreenEdgeRules::Disarmed {QStringLiteral("already at the edge after a display switch")}});
    EXPECT_EQ(f.controller->log().size(), logged);
}

TEST(ScreenEdgeController, AutoCloserGetsTheTicketAndClosesAfterLeaving)
{
    Fixture f;
    ScreenEdgeAutoCloser closer(f.scheduler);
    std::vector<PanelSide> hidden;
    closer.isCurrent = [](const PanelCoordinator::OpeningTicket&) { return true; };
    closer.phase = [&](PanelSide side) { return f.phases[side]; };
    closer.pointer = [&] { return f.pointer; };
    closer.inside = [](PanelSide, const QPointF& p) { return p.x() < 320; };
    closer.protection = [](PanelSide) { return ScreenEdgeProtection::none(); };
    closer.hide = [&](PanelSide side) { hidden.push_back(side); };
    f.controller->autoCloser = &closer;
    f.move(QPointF(0, 500));
    f.scheduler.advance(250ms);
    ASSERT_EQ(f.opened.size(), 1u);
    EXPECT_TRUE(closer.ticket(PanelSide::left).has_value());
    f.phases[PanelSide::left] = Phase::shown;
    f.move(QPointF(200, 500));
    f.move(QPointF(600, 500));
    f.scheduler.advance(499ms);
    EXPECT_TRUE(hidden.empty());
    f.scheduler.advance(1ms);
    EXPECT_EQ(hidden, (std::vector<PanelSide> {PanelSide::left}));
}

TEST(ScreenEdgeController, EdgeTabRevealAndHandOff)
{
    Fixture f;
    FakeStrips strips;
    f.controller->strips = &strips;
    f.controller->panelSpan = [](PanelSide, const QRectF&) { return std::optional(VerticalRange {100, 900}); };
    f.controller->refresh(true);
    strips.calls.clear();

    f.move(QPointF(24, 300));
    EXPECT_TRUE(strips.calls.empty()) << "24 points away: still hidden";
    f.move(QPointF(12.5, 300));
    ASSERT_EQ(strips.calls.size(), 1u);
    EXPECT_EQ(strips.calls[0].frame, QRectF(0, 452, 8, 96));
    EXPECT_DOUBLE_EQ(strips.calls[0].reveal, 0.5);
    EXPECT_DOUBLE_EQ(strips.calls[0].duration, 0.12);
    f.move(QPointF(20, 300));
    EXPECT_DOUBLE_EQ(strips.calls.back().duration, 0.18) << "shrinking is slower";
    f.move(QPointF(50, 300));
    f.move(QPointF(0, 300));
    EXPECT_DOUBLE_EQ(strips.calls.back().reveal, 1.0);

    f.scheduler.advance(250ms); // the dwell opens the panel
    ASSERT_EQ(f.opened.size(), 1u);
    f.move(QPointF(1, 300));
    EXPECT_EQ(strips.calls.back().what, QStringLiteral("fade"));
    EXPECT_EQ(f.controller->tabs().at(PanelSide::left).opacity, 0);

    Fixture reduced;
    FakeStrips still;
    reduced.controller->strips = &still;
    reduced.controller->reduceMotion = [] { return true; };
    reduced.controller->panelSpan = [](PanelSide, const QRectF&) { return std::optional(VerticalRange {100, 900}); };
    reduced.move(QPointF(1919 - 20, 300));
    ASSERT_FALSE(still.calls.empty());
    EXPECT_DOUBLE_EQ(still.calls.back().reveal, 1.0) << "under reduce motion the tab is out or in";
    EXPECT_DOUBLE_EQ(still.calls.back().duration, 0.0);
    EXPECT_EQ(still.calls.back().frame, QRectF(1912, 452, 8, 96));
}

} // namespace
