#pragma once

#include "core/Subscription.h"
#include "panels/PanelCoordinator.h"
#include "panels/PanelDisplay.h"
#include "panels/ScreenEdgeConfiguration.h"
#include "panels/ScreenEdgeGeometry.h"
#include "panels/ScreenEdgeRules.h"
#include "panels/ScreenEdgeStripPresenting.h"

#include <QObject>
#include <QRectF>

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <vector>

namespace brenlux {

class Scheduler;
class ScreenEdgeAutoCloser;

// Opens a side panel when the pointer rests at a screen edge, or arrives there fast, and drives
// the edge tabs. Everything it needs from the rest of the app arrives through the actions below.
class ScreenEdgeController final : public QObject, public ScreenEdgeControlling {
    Q_OBJECT

public:
    using Ticket = PanelCoordinator::OpeningTicket;
    using Phase = PanelCoordinator::Phase;

    struct Status {
        enum class Kind { suspendedDisplays, unavailable, off, watching, suspendedOnboarding };
        Kind kind = Kind::off;
        int displayCount = 0;                 // suspendedDisplays
        ScreenEdgeInstallation installation;  // unavailable
        bool operator==(const Status&) const = default;

        static Status off() { return {}; }
        static Status watching() { return {Kind::watching, 0, {}}; }
        static Status suspendedOnboarding() { return {Kind::suspendedOnboarding, 0, {}}; }
        static Status suspendedDisplays(int n) { return {Kind::suspendedDisplays, n, {}}; }
        static Status unavailable(ScreenEdgeInstallation i) { return {Kind::unavailable, 0, i}; }
    };

    struct TabState {
        double reveal = 0;
        double opacity = 1;
        bool operator==(const TabState&) const = default;
    };

    ScreenEdgeController(std::unique_ptr<ScreenEdgeEventSource> source, Scheduler& scheduler,
                         std::function<QList<PanelDisplay>()> displays, std::function<ScreenEdgeSample()> pointer,
                         std::function<std::uint64_t()> clock, QObject* parent = nullptr);
    ~ScreenEdgeController() override;

    // The live controller: pointer monitors over `installer`, the Qt screens, the uptime clock,
    // and a forced refresh whenever the screens change.
    static std::unique_ptr<ScreenEdgeController> makeDefault(std::shared_ptr<MouseMonitorInstalling> installer,
                                                             std::function<ScreenEdgeSample()> pointer,
                                                             Scheduler& scheduler);

    // Actions the app connects.
    std::function<std::optional<Ticket>(PanelSide)> open = [](PanelSide) { return std::optional<Ticket>(); };
    std::function<std::optional<QString>()> frontmostApp = [] { return std::optional<QString>(); };
    ScreenEdgeStripPresenting* strips = nullptr;
    ScreenEdgeAutoCloser* autoCloser = nullptr;
    std::function<Phase(PanelSide)> panelPhase = [](PanelSide) { return Phase::hidden; };
    std::function<std::optional<VerticalRange>(PanelSide, const QRectF&)> panelSpan =
        [](PanelSide, const QRectF&) { return std::optional<VerticalRange>(); };
    std::function<bool()> reduceMotion = [] { return false; };
    std::function<std::optional<QString>()> dockPreference = [] { return std::optional<QString>(); };
    std::function<bool()> onboardingPresent = [] { return false; };
    std::function<void()> onChange;

    // ScreenEdgeControlling
    void configure(const ScreenEdgeConfiguration& configuration) override;
    bool isEnabled() const override { return m_isEnabled; }
    // Only sets the flag; the caller refreshes with force (and empties the log when enabling).
    void setEnabled(bool enabled) override;
    void clearLog() override { m_log.clear(); }
    void refresh(bool force) override;

    // One pointer sample (from the monitors, or a fresh reading for a dwell timer).
    void handle(const ScreenEdgeSample& sample);
    struct Evaluation {
        Status status;
        std::optional<ScreenEdgeGeometry> geometry;
    };
    Evaluation evaluate(std::optional<QPointF> point);
    void recheckTabs(int generation);

    // Inspection.
    const ScreenEdgeConfiguration& configuration() const { return m_configuration; }
    const Status& status() const { return m_status; }
    const std::optional<ScreenEdgeRules>& rules() const { return m_rules; }
    const std::vector<ScreenEdgeRules::Event>& log() const { return m_log; }
    const std::optional<ScreenEdgeDock::Reading>& dock() const { return m_dock; }
    int displaySwitches() const { return m_displaySwitches; }
    int staleCallbacks() const { return m_staleCallbacks; }
    int generation() const { return m_generation; }
    const std::set<PanelSide>& handOff() const { return m_handOff; }
    const std::map<PanelSide, TabState>& tabs() const { return m_tabs; }
    const std::map<PanelSide, QRectF>& tabFrames() const { return m_tabFrames; }
    bool hasTabRecheck() const { return m_tabRecheck.isActive(); }
    bool hasDwellTimer(PanelSide side) const { return m_dwellTimers.count(side) > 0; }

private:
    struct DwellTimer {
        std::uint64_t since = 0;
        Subscription timer;
    };

    void cancelDwells();
    void hideTabs();
    void switchDisplay(const ScreenEdgeGeometry& geometry, const QPointF& point);
    void alignDwellTimers();
    void dwellFired(PanelSide side, std::uint64_t since, int generation);
    void updateTabs(const ScreenEdgeSample& sample, const ScreenEdgeGeometry& geometry, std::uint64_t now);

    bool m_isEnabled = false;
    ScreenEdgeConfiguration m_configuration;
    Status m_status;
    std::optional<ScreenEdgeRules> m_rules;
    int m_generation = 0;
    int m_staleCallbacks = 0;
    int m_displaySwitches = 0;
    std::vector<ScreenEdgeRules::Event> m_log;
    std::optional<ScreenEdgeDock::Reading> m_dock;
    std::map<PanelSide, TabState> m_tabs;
    std::map<PanelSide, QRectF> m_tabFrames;
    std::map<PanelSide, QRectF> m_presentedFrames;
    QList<PanelDisplay> m_watchedDisplays;
    std::set<PanelSide> m_handOff;
    std::vector<ScreenEdgeFastArrival::Sample> m_history;
    Subscription m_tabRecheck;
    std::map<PanelSide, DwellTimer> m_dwellTimers;

    std::unique_ptr<ScreenEdgeEventSource> m_source;
    Scheduler& m_scheduler;
    std::function<QList<PanelDisplay>()> m_displays;
    std::function<ScreenEdgeSample()> m_pointer;
    std::function<std::uint64_t()> m_clock;
    Subscription m_screenObserver;
};

QString toText(const ScreenEdgeController::Status& status);

} // namespace brenlux
