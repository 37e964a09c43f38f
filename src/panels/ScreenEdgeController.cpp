#include "panels/ScreenEdgeController.h"

#include "core/Clock.h"
#include "core/Scheduler.h"
#include "panels/PanelGeometry.h"
#include "panels/ScreenEdgeAutoCloser.h"

#include <QGuiApplication>
#include <QPointer>
#include <QScreen>

#include <algorithm>
#include <cmath>

namespace brenlux {

namespace {

constexpr std::uint64_t kHistoryNs = 200'000'000;
constexpr double kTabWidth = 8;
constexpr double kTabHeight = 96;
constexpr double kTabReach = 24;
constexpr std::chrono::milliseconds kTabRecheckDelay {45};

std::chrono::milliseconds millisecondsUntil(std::uint64_t nanoseconds)
{
    return std::chrono::milliseconds(static_cast<std::int64_t>((nanoseconds + 999'999) / 1'000'000));
}

bool isOpen(PanelCoordinator::Phase phase)
{
    return phase == PanelCoordinator::Phase::showing || phase == PanelCoordinator::Phase::shown;
}

} // namespace

QString toText(const ScreenEdgeController::Status& status)
{
    using Kind = ScreenEdgeController::Status::Kind;
    switch (status.kind) {
    case Kind::suspendedDisplays:
        return QStringLiteral("suspendedDisplays(%1)").arg(status.displayCount);
    case Kind::unavailable:
        return QStringLiteral("unavailable(global: %1, local: %2)")
            .arg(status.installation.global ? QStringLiteral("true") : QStringLiteral("false"),
                 status.installation.local ? QStringLiteral("true") : QStringLiteral("false"));
    case Kind::off:
        return QStringLiteral("off");
    case Kind::watching:
        return QStringLiteral("watching");
    case Kind::suspendedOnboarding:
        return QStringLiteral("suspendedOnboarding");
    }
    return {};
}

ScreenEdgeController::ScreenEdgeController(std::unique_ptr<ScreenEdgeEventSource> source, Scheduler& scheduler,
                                           std::function<QList<PanelDisplay>()> displays,
                                           std::function<ScreenEdgeSample()> pointer,
                                           std::function<std::uint64_t()> clock, QObject* parent)
    : QObject(parent)
    , m_source(std::move(source))
    , m_scheduler(scheduler)
    , m_displays(std::move(displays))
    , m_pointer(std::move(pointer))
    , m_clock(std::move(clock))
{
}

ScreenEdgeController::~ScreenEdgeController()
{
    m_dwellTimers.clear();
    m_tabRecheck.reset();
    if (m_source) {
        m_source->uninstall();
    }
}

std::unique_ptr<ScreenEdgeController> ScreenEdgeController::makeDefault(
    std::shared_ptr<MouseMonitorInstalling> installer, std::function<ScreenEdgeSample()> pointer, Scheduler& scheduler)
{
    auto controller = std::make_unique<ScreenEdgeController>(
        std::make_unique<MonitorScreenEdgeEventSource>(std::move(installer)), scheduler, &currentDisplays,
        std::move(pointer), [] { return SystemClock::shared().uptimeNanoseconds(); });
    if (qGuiApp != nullptr) {
        QPointer<ScreenEdgeController> weak(controller.get());
        auto refreshForced = [weak] {
            if (weak) {
                weak->refresh(true);
            }
        };
        auto watchScreen = [weak, refreshForced](QScreen* screen) {
            if (weak == nullptr || screen == nullptr) {
                return;
            }
            QObject::connect(screen, &QScreen::geometryChanged, weak.data(), refreshForced);
            QObject::connect(screen, &QScreen::availableGeometryChanged, weak.data(), refreshForced);
        };
        for (QScreen* screen : QGuiApplication::screens()) {
            watchScreen(screen);
        }
        Subscription observer;
        observer.add(QObject::connect(qGuiApp, &QGuiApplication::screenAdded, controller.get(),
                                      [watchScreen, refreshForced](QScreen* screen) {
                                          watchScreen(screen);
                                          refreshForced();
                                      }));
        observer.add(QObject::connect(qGuiApp, &QGuiApplication::screenRemoved, controller.get(), refreshForced));
        observer.add(QObject::connect(qGuiApp, &QGuiApplication::primaryScreenChanged, controller.get(), refreshForced));
        controller->m_screenObserver = std::move(observer);
    }
    return controller;
}

void ScreenEdgeController::configure(const ScreenEdgeConfiguration& configuration)
{
    if (configuration == m_configuration) {
        return;
    }
    m_configuration = configuration;
    if (autoCloser != nullptr) {
        autoCloser->closeDelay = configuration.closeDelay;
    }
    refresh(true);
}

void ScreenEdgeController::setEnabled(bool enabled)
{
    m_isEnabled = enabled;
}

ScreenEdgeController::Evaluation ScreenEdgeController::evaluate(std::optional<QPointF> point)
{
    if (!m_isEnabled) {
        return {Status::off(), std::nullopt};
    }
    if (onboardingPresent && onboardingPresent()) {
        return {Status::suspendedOnboarding(), std::nullopt};
    }
    const QList<PanelDisplay> displays = m_displays ? m_displays() : QList<PanelDisplay>();
    const QPointF at = point ? *point : (m_pointer ? m_pointer().point : QPointF());
    auto display = displayContaining(displays, at);
    if (!display) {
        display = nearestDisplay(displays, at);
    }
    if (!display) {
        return {Status::suspendedDisplays(static_cast<int>(displays.size())), std::nullopt};
    }
    ScreenEdgeGeometry geometry = ScreenEdgeGeometry::make(*display, displays);
    const ScreenEdgeDock::Reading reading = ScreenEdgeDock::read(dockPreference ? dockPreference() : std::nullopt, *display);
    // Sides that are off on every display: those the user did not choose, and the dock's side
    // when the desktop says where its dock is.
    std::set<PanelSide> everywhere;
    for (PanelSide side : kPanelSides) {
        if (m_configuration.sides.count(side) == 0) {
            everywhere.insert(side);
        }
    }
    geometry.suspendedSides = everywhere;
    if (reading.side) {
        geometry.suspendedSides.insert(*reading.side);
        if (reading.source == QLatin1String("the dock preference")) {
            everywhere.insert(*reading.side);
        }
    }
    if (everywhere.size() == kPanelSides.size()) {
        return {Status::off(), std::nullopt};
    }
    // Both sides may still be suspended on this display alone (a side dock found from its
    // visible frame); the controller keeps watching so that the edges work again as soon as the
    // pointer moves to another display.
    m_dock = reading;
    return {Status::watching(), geometry};
}

void ScreenEdgeController::refresh(bool force)
{
    const Evaluation next = evaluate(std::nullopt);
    const std::optional<ScreenEdgeGeometry> current = m_rules ? std::optional(m_rules->geometry) : std::nullopt;
    if (next.status == m_status && next.geometry == current && !force) {
        return;
    }
    cancelDwells();
    if (autoCloser != nullptr) {
        autoCloser->reset();
    }
    hideTabs();
    m_watchedDisplays = m_displays ? m_displays() : QList<PanelDisplay>();
    m_history.clear();
    m_tabRecheck.reset();
    m_handOff.clear();
    m_status = next.status;
    if (m_status.kind == Status::Kind::watching && next.geometry) {
        QPointer<ScreenEdgeController> weak(this);
        const ScreenEdgeInstallation installation = m_source->install([weak](const ScreenEdgeSample& sample) {
            if (weak && weak->m_status.kind == Status::Kind::watching && weak->m_rules) {
                weak->handle(sample);
            }
        });
        if (installation.global && installation.local) {
            const ScreenEdgeRules::Disarmed started {QStringLiteral("started")};
            m_rules = ScreenEdgeRules {*next.geometry, m_configuration.dwellNs,
                                       {{PanelSide::left, started}, {PanelSide::right, started}}};
        } else {
            m_status = Status::unavailable(installation);
            m_rules.reset();
            m_source->uninstall();
        }
    } else {
        m_rules.reset();
        m_source->uninstall();
    }
    if (onChange) {
        onChange();
    }
}

void ScreenEdgeController::cancelDwells()
{
    ++m_generation;
    m_dwellTimers.clear();
}

void ScreenEdgeController::hideTabs()
{
    if (strips != nullptr) {
        strips->hideAll();
    }
    m_tabs.clear();
    m_tabFrames.clear();
    m_presentedFrames.clear();
}

void ScreenEdgeController::switchDisplay(const ScreenEdgeGeometry& geometry, const QPointF& point)
{
    cancelDwells();
    hideTabs();
    m_history.clear();
    m_tabRecheck.reset();
    m_handOff.clear();
    m_rules = ScreenEdgeRules {geometry, m_configuration.dwellNs, {}};
    for (PanelSide side : kPanelSides) {
        if (geometry.isOuter(side, point.y()) && geometry.isAtEdge(side, point.x(), point.y())) {
            m_rules->states[side] = ScreenEdgeRules::Disarmed {QStringLiteral("already at the edge after a display switch")};
        }
    }
    ++m_displaySwitches;
}

void ScreenEdgeController::handle(const ScreenEdgeSample& sample)
{
    const Evaluation next = evaluate(sample.point);
    if (!(next.status == m_status)) {
        refresh(true);
        return;
    }
    if (m_displays && m_displays() != m_watchedDisplays) {
        refresh(true);
        return;
    }
    if (next.geometry && (!m_rules || !(m_rules->geometry == *next.geometry))) {
        switchDisplay(*next.geometry, sample.point);
    }
    if (!m_rules) {
        return;
    }
    const std::uint64_t sampleTime = sample.time.value_or(m_clock());
    if (sample.fastHistory) {
        m_history.push_back({sample.point, sampleTime, sample.buttonsHeld});
    } else {
        m_history.clear();
    }
    std::erase_if(m_history, [sampleTime](const ScreenEdgeFastArrival::Sample& s) {
        return s.time < sampleTime && sampleTime - s.time > kHistoryNs;
    });
    const std::uint64_t now = m_clock();
    const std::optional<QString> app = frontmostApp ? frontmostApp() : std::nullopt;
    const bool patient = app && m_configuration.patientApps.count(*app) > 0;
    m_rules->dwellNs = patient ? std::max(m_configuration.dwellNs, m_configuration.patientDwellNs) : m_configuration.dwellNs;
    std::set<PanelSide> fast;
    if (!patient && sample.fastHistory) {
        for (PanelSide side : kPanelSides) {
            if (ScreenEdgeFastArrival::detect(m_history, side, now)) {
                fast.insert(side);
            }
        }
    }
    const auto events = m_rules->step(sample.buttonsHeld, m_clock(), fast, sample.point);
    m_log.insert(m_log.end(), events.begin(), events.end());
    for (const auto& event : events) {
        if (event.kind != ScreenEdgeRules::Event::Kind::activate) {
            continue;
        }
        if (isOpen(panelPhase(event.side))) {
            continue;
        }
        const std::optional<Ticket> ticket = open ? open(event.side) : std::nullopt;
        if (m_configuration.closesWhenPointerLeaves && autoCloser != nullptr) {
            autoCloser->record(event.side, ticket);
        }
        m_handOff.insert(event.side);
    }
    if (!m_rules) {
        return; // opening a panel refreshed the controller
    }
    alignDwellTimers();
    updateTabs(sample, m_rules->geometry, now);
    if (autoCloser != nullptr) {
        autoCloser->evaluate(PanelSide::left);
        autoCloser->evaluate(PanelSide::right);
    }
}

void ScreenEdgeController::alignDwellTimers()
{
    for (PanelSide side : kPanelSides) {
        const auto state = m_rules->state(side);
        const auto* dwelling = std::get_if<ScreenEdgeRules::Dwelling>(&state);
        if (dwelling == nullptr) {
            m_dwellTimers.erase(side);
            continue;
        }
        const auto it = m_dwellTimers.find(side);
        if (it != m_dwellTimers.end() && it->second.since == dwelling->since) {
            continue;
        }
        const std::uint64_t deadline = dwelling->since + m_rules->dwellNs;
        const std::uint64_t now = m_clock();
        const std::uint64_t remaining = deadline > now ? deadline - now : 0;
        const std::uint64_t since = dwelling->since;
        const int generation = m_generation;
        m_dwellTimers.erase(side);
        m_dwellTimers[side] = DwellTimer {since, m_scheduler.schedule(millisecondsUntil(remaining), [this, side, since, generation] {
                                              dwellFired(side, since, generation);
                                          })};
    }
}

void ScreenEdgeController::dwellFired(PanelSide side, std::uint64_t since, int generation)
{
    const auto it = m_dwellTimers.find(side);
    bool current = generation == m_generation && it != m_dwellTimers.end() && it->second.since == since && m_rules;
    if (current) {
        const auto state = m_rules->state(side);
        const auto* dwelling = std::get_if<ScreenEdgeRules::Dwelling>(&state);
        current = dwelling != nullptr && dwelling->since == since;
    }
    if (!current) {
        ++m_staleCallbacks;
        return;
    }
    m_dwellTimers.erase(it);
    ScreenEdgeSample sample = m_pointer ? m_pointer() : ScreenEdgeSample {};
    sample.time.reset();
    handle(sample);
}

void ScreenEdgeController::recheckTabs(int generation)
{
    if (generation != m_generation || m_status.kind != Status::Kind::watching || !m_rules) {
        return;
    }
    m_tabRecheck.reset();
    const ScreenEdgeSample sample = m_pointer ? m_pointer() : ScreenEdgeSample {};
    updateTabs(sample, m_rules->geometry, m_clock());
}

void ScreenEdgeController::updateTabs(const ScreenEdgeSample& sample, const ScreenEdgeGeometry& geometry,
                                      std::uint64_t now)
{
    if (strips == nullptr) {
        return;
    }
    const bool reduce = reduceMotion && reduceMotion();
    const double plainDuration = reduce ? 0 : 0.12;
    const double x = sample.point.x();
    const double y = sample.point.y();
    bool anyFast = false;
    for (PanelSide side : kPanelSides) {
        const Phase phase = panelPhase ? panelPhase(side) : Phase::hidden;
        const auto span = panelSpan ? panelSpan(side, geometry.visibleFrame) : std::nullopt;
        const auto known = m_tabs.find(side);
        const TabState current = known == m_tabs.end() ? TabState {} : known->second;
        const bool fast = ScreenEdgeFastArrival::detect(m_history, side, now);
        anyFast = anyFast || fast;

        QRectF frame;
        double reveal = 0;
        bool placed = false;
        const auto stretch = span ? geometry.activeSpan(side, y) : std::nullopt;
        if (span && stretch) {
            const double tabX = side == PanelSide::right ? maxX(geometry.frame) - kTabWidth : minX(geometry.frame);
            const double y0 = roundPoint((span->lower + span->upper) * 0.5 - kTabHeight / 2);
            const double low = std::ceil(stretch->lower);
            const double high = std::floor(stretch->upper - kTabHeight);
            if (high >= low) {
                frame = QRectF(tabX, std::min(high, std::max(y0, low)), kTabWidth, kTabHeight);
                m_tabFrames[side] = frame;
                placed = true;
            }
        }
        if (!placed) {
            const auto last = m_tabFrames.find(side);
            frame = last == m_tabFrames.end() ? QRectF() : last->second;
        } else if (!fast) {
            const bool within = geometry.isWithinFrameHeight(y);
            if (!within || geometry.isOuter(side, y)) {
                const double d = geometry.distanceFromEdge(side, x);
                if (isOpen(phase) || geometry.isSuspended(side)) {
                    reveal = 0;
                } else if (y < minY(geometry.frame) + geometry.bottomExclusion
                           || y > maxY(geometry.frame) - geometry.topExclusion || sample.buttonsHeld || d > kTabReach) {
                    reveal = 0;
                } else if (reduce || d <= 1) {
                    reveal = 1;
                } else {
                    reveal = (kTabReach - d) / (kTabReach - 1);
                }
            }
        }

        if (isOpen(phase) && m_handOff.count(side) > 0) {
            m_handOff.erase(side);
            if (current.opacity > 0) {
                m_tabs[side] = TabState {current.reveal, 0};
                m_presentedFrames[side] = frame;
                strips->fadeOut(side, frame, reduce);
            }
            continue;
        }
        if (current.opacity == 0) {
            if (reveal <= 0) {
                continue;
            }
            m_tabs[side] = TabState {reveal, 1};
            m_presentedFrames[side] = frame;
            strips->present(side, frame, reveal, plainDuration);
            continue;
        }
        const auto presented = m_presentedFrames.find(side);
        if (reveal == current.reveal && (reveal <= 0 || (presented != m_presentedFrames.end() && presented->second == frame))) {
            continue;
        }
        m_tabs[side] = TabState {reveal, 1};
        m_presentedFrames[side] = frame;
        double duration = 0;
        if (!reduce && reveal != current.reveal) {
            duration = reveal > current.reveal ? 0.12 : 0.18;
        }
        strips->present(side, frame, reveal, duration);
    }
    m_tabRecheck.reset();
    if (anyFast) {
        const int generation = m_generation;
        m_tabRecheck = m_scheduler.schedule(kTabRecheckDelay, [this, generation] { recheckTabs(generation); });
    }
}

} // namespace brenlux
