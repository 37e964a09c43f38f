#pragma once

#include "panels/ScreenEdgeGeometry.h"
#include "panels/ScreenEdgeSample.h"

#include <QString>

#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <variant>
#include <vector>

namespace brenlux {

// The per-side state machine that turns pointer samples into dwell and activation events.
struct ScreenEdgeRules {
    struct Dwelling {
        std::uint64_t since = 0;
        bool operator==(const Dwelling&) const = default;
    };
    struct Disarmed {
        QString reason;
        bool operator==(const Disarmed&) const = default;
    };
    struct Armed {
        bool operator==(const Armed&) const = default;
    };
    using State = std::variant<Dwelling, Disarmed, Armed>;

    struct Event {
        enum class Kind { dwellStarted, dwellCancelled, disarmed, rearmed, activate, fastArrival };
        Kind kind = Kind::rearmed;
        PanelSide side = PanelSide::left;
        std::uint64_t time = 0; // dwellStarted: start; activate: dwell start
        QString reason;         // dwellCancelled, disarmed
        bool operator==(const Event&) const = default;

        static Event dwellStarted(PanelSide s, std::uint64_t t) { return {Kind::dwellStarted, s, t, {}}; }
        static Event dwellCancelled(PanelSide s, QString r) { return {Kind::dwellCancelled, s, 0, std::move(r)}; }
        static Event disarmed(PanelSide s, QString r) { return {Kind::disarmed, s, 0, std::move(r)}; }
        static Event rearmed(PanelSide s) { return {Kind::rearmed, s, 0, {}}; }
        static Event activate(PanelSide s, std::uint64_t dwellStart) { return {Kind::activate, s, dwellStart, {}}; }
        static Event fastArrival(PanelSide s) { return {Kind::fastArrival, s, 0, {}}; }
    };

    ScreenEdgeGeometry geometry;
    std::uint64_t dwellNs = 0;
    std::map<PanelSide, State> states; // a side without an entry is armed

    State state(PanelSide side) const;
    std::vector<Event> step(bool buttonsHeld, std::uint64_t time, const std::set<PanelSide>& fastSides,
                            const QPointF& point);
};

QString toText(const ScreenEdgeRules::Event& event);

// Owns the two pointer monitors: either none or both are installed.
class ScreenEdgeEventSource {
public:
    virtual ~ScreenEdgeEventSource() = default;
    virtual ScreenEdgeInstallation install(MouseMonitorInstalling::Handler handler) = 0;
    virtual void uninstall() = 0;
    virtual bool isInstalled() const = 0;
};

class MonitorScreenEdgeEventSource final : public ScreenEdgeEventSource {
public:
    explicit MonitorScreenEdgeEventSource(std::shared_ptr<MouseMonitorInstalling> installer);
    ~MonitorScreenEdgeEventSource() override;

    ScreenEdgeInstallation install(MouseMonitorInstalling::Handler handler) override;
    void uninstall() override;
    bool isInstalled() const override { return !m_monitors.empty(); }

private:
    std::shared_ptr<MouseMonitorInstalling> m_installer;
    std::vector<MouseMonitorInstalling::Token> m_monitors; // global first
};

} // namespace brenlux
