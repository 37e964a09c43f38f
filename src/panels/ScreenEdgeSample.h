#pragma once

#include <QPointF>

#include <cstdint>
#include <functional>
#include <optional>

namespace brenlux {

// One pointer observation in y-up global points.
struct ScreenEdgeSample {
    QPointF point;
    bool buttonsHeld = false;
    // Nanoseconds of uptime; none when the observation has no event time.
    std::optional<std::uint64_t> time;
    // Whether the sample may join the fast-arrival history.
    bool fastHistory = false;
    bool operator==(const ScreenEdgeSample&) const = default;
};

// Which of the two pointer monitors could be installed.
struct ScreenEdgeInstallation {
    bool global = false;
    bool local = false;
    bool operator==(const ScreenEdgeInstallation&) const = default;
};

// Adds and removes pointer monitors: a global one (every pointer event on the display) and a
// local one (the events of the application's own windows). Handlers run on the main thread.
class MouseMonitorInstalling {
public:
    using Token = std::uint64_t;
    using Handler = std::function<void(const ScreenEdgeSample&)>;
    virtual ~MouseMonitorInstalling() = default;
    virtual std::optional<Token> addGlobalMonitor(Handler handler) = 0;
    virtual std::optional<Token> addLocalMonitor(Handler handler) = 0;
    virtual void removeMonitor(Token token) = 0;
};

} // namespace brenlux
