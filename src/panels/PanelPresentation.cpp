#include "panels/PanelPresentation.h"

#include "core/Clock.h"
#include "panels/PanelGeometry.h"

#include <QPointer>

#include <cmath>
#include <numbers>

namespace brenlux {

PanelMorphSolver PanelMorphSolver::forResponse(double response)
{
    return {2.0 * std::numbers::pi / response, kDampingRatio};
}

PanelMorphSolver::State PanelMorphSolver::state(double x0, double v0, double target, double tau) const
{
    const double wd = omega0 * std::sqrt(1.0 - zeta * zeta);
    const double a = x0 - target;
    const double b = (zeta * omega0 * a + v0) / wd;
    const double e = std::exp(-zeta * omega0 * tau);
    const double c = std::cos(wd * tau);
    const double s = std::sin(wd * tau);
    return {
        target + e * (a * c + b * s),
        e * (v0 * c - ((omega0 * omega0 * a + zeta * omega0 * v0) / wd) * s),
    };
}

double PanelMorphSolver::residualAmplitude(double position, double velocity, double target) const
{
    const double wd = omega0 * std::sqrt(1.0 - zeta * zeta);
    const double d = position - target;
    const double b = (zeta * omega0 * d + velocity) / wd;
    return std::sqrt(b * b + d * d);
}

void PanelRenderObserver::report(const PanelRenderState& state)
{
    if (m_latest == state) {
        return;
    }
    m_latest = state;
    if (m_onRender) {
        m_onRender(state);
    }
}

void PanelRenderObserver::reportFromView(int side, double progress, const QRectF& qtGlobalFrame, double morphID,
                                         bool settled)
{
    report({
        .side = side == 1 ? PanelSide::right : PanelSide::left,
        .progress = progress,
        .frame = screen_space::fromQt(qtGlobalFrame),
        .morphID = static_cast<std::uint64_t>(morphID),
        .settled = settled,
    });
}

PanelPresentation::PanelPresentation(Clock clock, DriverFactory makeDriver, QObject* parent)
    : QObject(parent)
    , m_renderObserver(new PanelRenderObserver(this))
    , m_solver(PanelMorphSolver::forResponse(kDefaultSpringResponse))
    , m_clock(std::move(clock))
    , m_makeDriver(std::move(makeDriver))
{
    if (!m_clock) {
        m_clock = [] { return static_cast<double>(SystemClock::shared().uptimeNanoseconds()) / 1e9; };
    }
    if (!m_makeDriver) {
        m_makeDriver = [](PanelPresentation&) { return std::make_unique<TimerFrameDriver>(); };
    }
}

PanelPresentation::~PanelPresentation()
{
    stopDriver();
}

double PanelPresentation::now() const
{
    return m_clock();
}

PanelMorphSolver::State PanelPresentation::currentState() const
{
    if (!m_segment) {
        return {m_progress, 0.0};
    }
    return m_segment->solver.state(m_segment->x0, m_segment->v0, m_segment->target, m_segment->tau);
}

std::uint64_t PanelPresentation::animateTo(double target)
{
    const double t = now();
    const PanelMorphSolver::State state = currentState();
    ++m_morphID;
    m_target = target;
    m_segment = Segment {state.position, state.velocity, target, 0.0, m_solver};
    m_lastTick = t;
    if (m_solver.residualAmplitude(state.position, state.velocity, target) <= kSettleAmplitude) {
        settle();
        emit changed();
    } else {
        m_settled = false;
        emit changed();
        ensureDriverRuns();
    }
    return m_morphID;
}

std::uint64_t PanelPresentation::snapTo(double progress)
{
    ++m_driverGeneration;
    stopDriver();
    m_segment.reset();
    ++m_morphID;
    m_target = progress;
    m_progress = progress;
    m_settled = true;
    emit changed();
    return m_morphID;
}

void PanelPresentation::settle()
{
    m_segment.reset();
    m_progress = m_target;
    m_settled = true;
    ++m_driverGeneration;
    stopDriver();
}

void PanelPresentation::stopDriver()
{
    if (m_driverRunning && m_driver) {
        m_driver->stop();
    }
    m_driverRunning = false;
}

void PanelPresentation::ensureDriverRuns()
{
    if (m_driverRunning) {
        return;
    }
    if (!m_driver) {
        m_driver = m_makeDriver(*this);
    }
    const std::uint64_t generation = ++m_driverGeneration;
    const std::optional<QString> display = m_currentDisplay ? m_currentDisplay() : std::nullopt;
    QPointer<PanelPresentation> guard(this);
    const MorphDriverStart started = m_driver->start(display, [guard, generation] {
        if (!guard) {
            return false;
        }
        guard->tick(generation);
        return true;
    });
    if (started.started) {
        m_driverRunning = true;
        if (started.failure) {
            m_driverFailures.push_back(*started.failure);
        }
        return;
    }
    if (started.failure) {
        m_driverFailures.push_back(*started.failure);
    }
    m_segment.reset();
    m_progress = m_target;
    m_settled = true;
    emit changed();
}

void PanelPresentation::tick(std::uint64_t generation)
{
    if (generation != m_driverGeneration || !m_driverRunning || !m_segment) {
        return;
    }
    const double t = now();
    const double last = m_lastTick.value_or(t);
    m_lastTick = t;
    const double step = std::min(kMaxStep, std::max(0.0, t - last));
    const double tau = m_segment->tau + step;
    const PanelMorphSolver::State state = m_segment->solver.state(m_segment->x0, m_segment->v0, m_segment->target, tau);
    if (m_segment->solver.residualAmplitude(state.position, state.velocity, m_segment->target) <= kSettleAmplitude) {
        settle();
    } else {
        m_segment->tau = tau;
        m_progress = state.position;
    }
    emit changed();
}

void PanelPresentation::retargetDriver(const std::optional<QString>& display)
{
    if (!m_driverRunning || !m_driver) {
        return;
    }
    if (auto failure = m_driver->retarget(display)) {
        m_driverFailures.push_back(*failure);
    }
}

void PanelPresentation::applySpringResponse(double response)
{
    const double previous = m_springResponse;
    m_springResponse = response;
    if (response > 0 && response != previous) {
        m_solver = PanelMorphSolver::forResponse(response);
    }
}

} // namespace brenlux
