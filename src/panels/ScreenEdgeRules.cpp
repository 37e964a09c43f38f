#include "panels/ScreenEdgeRules.h"

namespace brenlux {

ScreenEdgeRules::State ScreenEdgeRules::state(PanelSide side) const
{
    const auto it = states.find(side);
    return it == states.end() ? State {Armed {}} : it->second;
}

std::vector<ScreenEdgeRules::Event> ScreenEdgeRules::step(bool buttonsHeld, std::uint64_t time,
                                                          const std::set<PanelSide>& fastSides, const QPointF& point)
{
    std::vector<Event> events;
    for (PanelSide side : kPanelSides) {
        const bool atEdge = geometry.isAtEdge(side, point.x(), point.y());
        const bool fast = fastSides.count(side) > 0 && geometry.fastCountsAt(side, point.y());
        const State current = state(side);
        if (std::holds_alternative<Armed>(current)) {
            if (!atEdge) {
                continue;
            }
            if (buttonsHeld) {
                const QString reason = QStringLiteral("button held at the edge");
                states[side] = Disarmed {reason};
                events.push_back(Event::disarmed(side, reason));
            } else if (fast) {
                const QString reason = QStringLiteral("activated");
                states[side] = Disarmed {reason};
                events.push_back(Event::fastArrival(side));
                events.push_back(Event::activate(side, time));
                events.push_back(Event::disarmed(side, reason));
            } else {
                states[side] = Dwelling {time};
                events.push_back(Event::dwellStarted(side, time));
            }
        } else if (const auto* dwelling = std::get_if<Dwelling>(&current)) {
            if (buttonsHeld) {
                const QString reason = QStringLiteral("button pressed during the dwell");
                states[side] = Disarmed {reason};
                events.push_back(Event::dwellCancelled(side, QStringLiteral("button pressed")));
                events.push_back(Event::disarmed(side, reason));
            } else if (atEdge && time >= dwelling->since + dwellNs) {
                const QString reason = QStringLiteral("activated");
                const std::uint64_t since = dwelling->since;
                states[side] = Disarmed {reason};
                events.push_back(Event::activate(side, since));
                events.push_back(Event::disarmed(side, reason));
            } else if (!atEdge) {
                states[side] = Armed {};
                events.push_back(Event::dwellCancelled(side, QStringLiteral("left the edge")));
            }
        } else if (geometry.isBeyondRearmDistance(side, point.x(), point.y())) {
            states[side] = Armed {};
            events.push_back(Event::rearmed(side));
        }
    }
    return events;
}

QString toText(const ScreenEdgeRules::Event& event)
{
    using Kind = ScreenEdgeRules::Event::Kind;
    const QString side = toText(event.side);
    switch (event.kind) {
    case Kind::dwellStarted:
        return QStringLiteral("dwellStarted(%1, %2)").arg(side).arg(event.time);
    case Kind::dwellCancelled:
        return QStringLiteral("dwellCancelled(%1, \"%2\")").arg(side, event.reason);
    case Kind::disarmed:
        return QStringLiteral("disarmed(%1, \"%2\")").arg(side, event.reason);
    case Kind::rearmed:
        return QStringLiteral("rearmed(%1)").arg(side);
    case Kind::activate:
        return QStringLiteral("activate(%1, %2)").arg(side).arg(event.time);
    case Kind::fastArrival:
        return QStringLiteral("fastArrival(%1)").arg(side);
    }
    return {};
}

MonitorScreenEdgeEventSource::MonitorScreenEdgeEventSource(std::shared_ptr<MouseMonitorInstalling> installer)
    : m_installer(std::move(installer))
{
}

MonitorScreenEdgeEventSource::~MonitorScreenEdgeEventSource()
{
    uninstall();
}

ScreenEdgeInstallation MonitorScreenEdgeEventSource::install(MouseMonitorInstalling::Handler handler)
{
    if (m_monitors.size() == 2) {
        return {true, true};
    }
    uninstall();
    if (!m_installer) {
        return {false, false};
    }
    const auto global = m_installer->addGlobalMonitor(handler);
    const auto local = m_installer->addLocalMonitor(handler);
    if (global && local) {
        m_monitors = {*global, *local};
        return {true, true};
    }
    if (global) {
        m_installer->removeMonitor(*global);
    }
    if (local) {
        m_installer->removeMonitor(*local);
    }
    return {global.has_value(), local.has_value()};
}

void MonitorScreenEdgeEventSource::uninstall()
{
    if (m_installer) {
        for (auto token : m_monitors) {
            m_installer->removeMonitor(token);
        }
    }
    m_monitors.clear();
}

} // namespace brenlux
