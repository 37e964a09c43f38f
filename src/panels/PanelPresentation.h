#pragma once

#include "panels/MorphFrameDriver.h"
#include "panels/PanelSide.h"

#include <QObject>
#include <QRectF>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace brenlux {

// A damped spring solved in closed form.
struct PanelMorphSolver {
    static constexpr double kDampingRatio = 0.86;

    double omega0 = 0; // undamped angular frequency, rad/s
    double zeta = kDampingRatio;

    static PanelMorphSolver forResponse(double response);

    struct State {
        double position = 0;
        double velocity = 0;
    };
    // The state `tau` seconds into a run from (x0, v0) toward `target`.
    State state(double x0, double v0, double target, double tau) const;
    // How far the spring still swings around `target` from the given state.
    double residualAmplitude(double position, double velocity, double target) const;

    bool operator==(const PanelMorphSolver&) const = default;
};

// One drawn frame of a panel's morph; `frame` is in y-up global points.
struct PanelRenderState {
    PanelSide side = PanelSide::left;
    double progress = 0;
    QRectF frame;
    std::uint64_t morphID = 0;
    bool settled = true;
    bool operator==(const PanelRenderState&) const = default;
};

// Receives what the panel surface draws; repeats of the same state are dropped.
class PanelRenderObserver final : public QObject {
    Q_OBJECT

public:
    using QObject::QObject;

    void report(const PanelRenderState& state);
    // The surface's report: the frame in Qt's global coordinates.
    Q_INVOKABLE void reportFromView(int side, double progress, const QRectF& qtGlobalFrame, double morphID,
                                    bool settled);

    const std::optional<PanelRenderState>& latest() const { return m_latest; }
    void setOnRender(std::function<void(const PanelRenderState&)> onRender) { m_onRender = std::move(onRender); }

private:
    std::optional<PanelRenderState> m_latest;
    std::function<void(const PanelRenderState&)> m_onRender;
};

// The morph of one panel: progress 0 is the edge pill, 1 the full panel and -0.25 nothing
// at all. A slightly underdamped spring moves it, one closed-form step per display frame.
class PanelPresentation final : public QObject {
    Q_OBJECT
    Q_PROPERTY(double progress READ progress NOTIFY changed)
    Q_PROPERTY(double morphId READ morphIdValue NOTIFY changed)
    Q_PROPERTY(bool settled READ settled NOTIFY changed)
    Q_PROPERTY(brenlux::PanelRenderObserver* renderObserver READ renderObserver CONSTANT)

public:
    static constexpr double kDefaultSpringResponse = 0.45;
    static constexpr double kSettleAmplitude = 3e-4;
    static constexpr double kMaxStep = 0.05;
    static constexpr double kClosedProgress = -0.25;

    using Clock = std::function<double()>;
    using DriverFactory = std::function<std::unique_ptr<MorphFrameDriver>(PanelPresentation&)>;

    // `clock` reads monotonic seconds (system uptime when empty); the driver factory makes
    // the frame driver on first need (a TimerFrameDriver when empty).
    explicit PanelPresentation(Clock clock = {}, DriverFactory makeDriver = {}, QObject* parent = nullptr);
    ~PanelPresentation() override;

    std::uint64_t animateTo(double target);
    std::uint64_t snapTo(double progress);
    PanelMorphSolver::State currentState() const;
    void retargetDriver(const std::optional<QString>& display);
    void applySpringResponse(double response);

    double progress() const { return m_progress; }
    double target() const { return m_target; }
    std::uint64_t morphID() const { return m_morphID; }
    double morphIdValue() const { return static_cast<double>(m_morphID); }
    bool settled() const { return m_settled; }
    double springResponse() const { return m_springResponse; }
    const PanelMorphSolver& solver() const { return m_solver; }
    bool driverRunning() const { return m_driverRunning; }
    std::uint64_t driverGeneration() const { return m_driverGeneration; }
    const std::vector<MorphDriverError>& driverFailures() const { return m_driverFailures; }
    MorphFrameDriver* driver() const { return m_driver.get(); }
    PanelRenderObserver* renderObserver() const { return m_renderObserver; }

    // The name of the screen the panel is on (set by the side-panel controller).
    void setCurrentDisplay(std::function<std::optional<QString>()> query) { m_currentDisplay = std::move(query); }

    // One frame; called through the driver's frame callback.
    void tick(std::uint64_t generation);

signals:
    // One notification per frame, snap or settle.
    void changed();

private:
    struct Segment {
        double x0 = 0;
        double v0 = 0;
        double target = 0;
        double tau = 0;
        PanelMorphSolver solver;
    };

    double now() const;
    void settle();
    void ensureDriverRuns();
    void stopDriver();

    double m_progress = 0;
    double m_target = 0;
    std::uint64_t m_morphID = 0;
    bool m_settled = true;
    PanelRenderObserver* m_renderObserver;
    double m_springResponse = kDefaultSpringResponse;
    PanelMorphSolver m_solver;
    std::optional<Segment> m_segment;
    std::optional<double> m_lastTick;
    Clock m_clock;
    DriverFactory m_makeDriver;
    std::unique_ptr<MorphFrameDriver> m_driver;
    bool m_driverRunning = false;
    std::uint64_t m_driverGeneration = 0;
    std::vector<MorphDriverError> m_driverFailures;
    std::function<std::optional<QString>()> m_currentDisplay;
};

} // namespace brenlux
