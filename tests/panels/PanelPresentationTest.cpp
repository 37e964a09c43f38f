#include "panels/PanelPresentation.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

using brenlux::MorphDriverError;
using brenlux::MorphDriverStart;
using brenlux::MorphFrameDriver;
using brenlux::PanelMorphSolver;
using brenlux::PanelPresentation;

namespace {

// A frame driver the test steps by hand.
struct ScriptedDriver final : MorphFrameDriver {
    struct Log {
        int starts = 0;
        int stops = 0;
        std::optional<QString> lastDisplay;
        std::vector<std::optional<QString>> retargets;
    };
    std::shared_ptr<Log> log;
    FrameCallback onTick;
    std::optional<MorphDriverStart> startResult;
    std::optional<MorphDriverError> retargetFailure;

    explicit ScriptedDriver(std::shared_ptr<Log> log) : log(std::move(log)) {}
    MorphDriverStart start(const std::optional<QString>& display, FrameCallback callback) override
    {
        ++log->starts;
        log->lastDisplay = display;
        if (startResult && !startResult->started) {
            return *startResult;
        }
        onTick = std::move(callback);
        return startResult.value_or(MorphDriverStart::ok());
    }
    void stop() override
    {
        ++log->stops;
        onTick = nullptr;
    }
    std::optional<MorphDriverError> retarget(const std::optional<QString>& display) override
    {
        log->retargets.push_back(display);
        return retargetFailure;
    }
};

struct Fixture {
    double now = 100.0;
    std::shared_ptr<ScriptedDriver::Log> log = std::make_shared<ScriptedDriver::Log>();
    ScriptedDriver* driver = nullptr;
    std::optional<MorphDriverStart> startResult;
    PanelPresentation presentation {[this] { return now; }, [this](PanelPresentation&) {
                                        auto made = std::make_unique<ScriptedDriver>(log);
                                        made->startResult = startResult;
                                        driver = made.get();
                                        return made;
                                    }};

    // One frame `dt` seconds after the previous one.
    bool frame(double dt = 1.0 / 60.0)
    {
        now += dt;
        if (!driver || !driver->onTick) {
            return false;
        }
        auto tick = driver->onTick;
        return tick();
    }
    int runToSettle(int limit = 1000)
    {
        int frames = 0;
        while (!presentation.settled() && frames < limit) {
            frame();
            ++frames;
        }
        return frames;
    }
};

TEST(PanelMorphSolver, ConstantsAndClosedForm)
{
    const PanelMorphSolver solver = PanelMorphSolver::forResponse(0.45);
    EXPECT_NEAR(solver.omega0, 13.962634015954636, 1e-12);
    EXPECT_EQ(solver.zeta, 0.86);

    const auto start = solver.state(0, 0, 1, 0);
    EXPECT_DOUBLE_EQ(start.position, 0);
    EXPECT_DOUBLE_EQ(start.velocity, 0);
    EXPECT_NEAR(solver.residualAmplitude(0, 0, 1), std::hypot(1.0, 0.86 / std::sqrt(1 - 0.86 * 0.86)), 1e-12);

    // The velocity is the derivative of the position.
    const double h = 1e-6;
    for (double tau : {0.05, 0.2, 0.4}) {
        const double numeric = (solver.state(0, 0, 1, tau + h).position - solver.state(0, 0, 1, tau - h).position) / (2 * h);
        EXPECT_NEAR(solver.state(0, 0, 1, tau).velocity, numeric, 1e-5) << tau;
    }
    // Underdamped: overshoots by about half a percent of the travel.
    double peak = 0;
    for (double tau = 0; tau < 2; tau += 0.001) {
        peak = std::max(peak, solver.state(0, 0, 1, tau).position);
    }
    EXPECT_GT(peak, 1.003);
    EXPECT_LT(peak, 1.008);
}

TEST(PanelPresentation, InitialState)
{
    Fixture f;
    EXPECT_EQ(f.presentation.progress(), 0);
    EXPECT_EQ(f.presentation.morphID(), 0u);
    EXPECT_TRUE(f.presentation.settled());
    EXPECT_EQ(f.presentation.springResponse(), 0.45);
    EXPECT_EQ(f.presentation.driver(), nullptr);
}

TEST(PanelPresentation, OpeningRunsToOneAndStopsTheDriver)
{
    Fixture f;
    QSignalSpy changes(&f.presentation, &PanelPresentation::changed);
    const auto id = f.presentation.animateTo(1);
    EXPECT_EQ(id, 1u);
    EXPECT_FALSE(f.presentation.settled());
    EXPECT_EQ(f.log->starts, 1);
    EXPECT_EQ(changes.count(), 1);

    f.frame();
    EXPECT_GT(f.presentation.progress(), 0);
    EXPECT_LT(f.presentation.progress(), 0.2);
    const int frames = f.runToSettle();
    EXPECT_GT(frames, 20);
    EXPECT_LT(frames, 120) << "settles within two seconds of frames";
    EXPECT_EQ(f.presentation.progress(), 1.0);
    EXPECT_FALSE(f.presentation.driverRunning());
    EXPECT_EQ(f.log->stops, 1);
    EXPECT_EQ(changes.count(), 1 + 1 + frames) << "one change per frame";
    EXPECT_FALSE(f.frame()) << "the run is over";
}

TEST(PanelPresentation, AnimateToTheRestingValueSettlesAtOnce)
{
    Fixture f;
    QSignalSpy changes(&f.presentation, &PanelPresentation::changed);
    const auto generation = f.presentation.driverGeneration();
    EXPECT_EQ(f.presentation.animateTo(0), 1u);
    EXPECT_TRUE(f.presentation.settled());
    EXPECT_EQ(f.presentation.driverGeneration(), generation + 1);
    EXPECT_EQ(f.log->starts, 0);
    EXPECT_EQ(changes.count(), 1);
}

TEST(PanelPresentation, TurningBackStartsFromTheCurrentMotion)
{
    Fixture f;
    f.presentation.animateTo(1);
    for (int i = 0; i < 6; ++i) {
        f.frame();
    }
    const auto before = f.presentation.currentState();
    EXPECT_GT(before.velocity, 0);
    f.presentation.animateTo(PanelPresentation::kClosedProgress);
    f.frame(0.001);
    EXPECT_GT(f.presentation.progress(), before.position) << "still moving outwards for a moment";
    f.runToSettle();
    EXPECT_EQ(f.presentation.progress(), -0.25);
}

TEST(PanelPresentation, StepsAreClampedAndFramesAfterSnapAreIgnored)
{
    Fixture f;
    f.presentation.animateTo(1);
    f.frame(0.2); // a 200 ms stall
    const auto expected = f.presentation.solver().state(0, 0, 1, 0.05).position;
    EXPECT_DOUBLE_EQ(f.presentation.progress(), expected);
    f.frame(-0.5); // a clock running backwards moves nothing
    EXPECT_DOUBLE_EQ(f.presentation.progress(), expected);

    auto staleTick = f.driver->onTick;
    f.presentation.snapTo(0.5);
    staleTick();
    EXPECT_EQ(f.presentation.progress(), 0.5);
    EXPECT_TRUE(f.presentation.settled());
    EXPECT_EQ(f.presentation.morphID(), 2u);
}

TEST(PanelPresentation, HardDriverFailureJumpsToTheTarget)
{
    Fixture f;
    f.startResult = MorphDriverStart::failed({MorphDriverError::Kind::startFailed, "x"});
    f.presentation.animateTo(1);
    EXPECT_EQ(f.presentation.progress(), 1.0);
    EXPECT_TRUE(f.presentation.settled());
    EXPECT_FALSE(f.presentation.driverRunning());
    ASSERT_EQ(f.presentation.driverFailures().size(), 1u);
    f.presentation.animateTo(0);
    EXPECT_EQ(f.log->starts, 2) << "the stored driver is started again";
}

TEST(PanelPresentation, SoftFailuresAreRecordedAndTheMorphGoesOn)
{
    Fixture f;
    f.startResult = MorphDriverStart::ok(MorphDriverError {MorphDriverError::Kind::displaySelectionFailed, "HDMI-9"});
    f.presentation.setCurrentDisplay([] { return QStringLiteral("HDMI-9"); });
    f.presentation.animateTo(1);
    EXPECT_EQ(f.log->lastDisplay, QStringLiteral("HDMI-9"));
    EXPECT_TRUE(f.presentation.driverRunning());
    f.driver->retargetFailure = MorphDriverError {MorphDriverError::Kind::retargetFailed, "DP-2"};
    f.presentation.retargetDriver(QStringLiteral("DP-2"));
    ASSERT_EQ(f.presentation.driverFailures().size(), 2u);
    EXPECT_EQ(f.presentation.driverFailures()[1].description(), "frame timer retarget failed (DP-2)");
    f.runToSettle();
    f.presentation.retargetDriver(QStringLiteral("DP-2"));
    EXPECT_EQ(f.log->retargets.size(), 1u) << "an idle driver is not retargeted";
}

TEST(PanelPresentation, SpringResponse)
{
    Fixture f;
    f.presentation.applySpringResponse(0);
    EXPECT_EQ(f.presentation.springResponse(), 0);
    EXPECT_EQ(f.presentation.solver(), PanelMorphSolver::forResponse(0.45));
    f.presentation.applySpringResponse(0.9);
    EXPECT_EQ(f.presentation.solver(), PanelMorphSolver::forResponse(0.9));

    // A running segment keeps the spring it started with.
    f.presentation.applySpringResponse(0.45);
    f.presentation.animateTo(1);
    f.presentation.applySpringResponse(0.9);
    f.frame(0.03);
    EXPECT_NEAR(f.presentation.progress(), PanelMorphSolver::forResponse(0.45).state(0, 0, 1, 0.03).position, 1e-9);
}

TEST(PanelPresentation, FramesStopOnceThePresentationIsGone)
{
    auto log = std::make_shared<ScriptedDriver::Log>();
    ScriptedDriver::FrameCallback tick;
    {
        double now = 0;
        PanelPresentation presentation([&] { return now; }, [&](PanelPresentation&) {
            return std::make_unique<ScriptedDriver>(log);
        });
        presentation.animateTo(1);
        tick = static_cast<ScriptedDriver*>(presentation.driver())->onTick;
    }
    EXPECT_FALSE(tick());
}

TEST(PanelRenderObserver, RepeatsReachTheCallbackOnce)
{
    brenlux::PanelRenderObserver observer;
    int calls = 0;
    observer.setOnRender([&](const brenlux::PanelRenderState&) { ++calls; });
    const brenlux::PanelRenderState state {brenlux::PanelSide::left, 0.5, QRectF(0, 0, 10, 10), 3, false};
    observer.report(state);
    observer.report(state);
    auto other = state;
    other.settled = true;
    observer.report(other);
    EXPECT_EQ(calls, 2);
    EXPECT_EQ(observer.latest(), other);
}

} // namespace
