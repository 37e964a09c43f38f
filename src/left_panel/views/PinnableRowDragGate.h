#pragma once

#include "core/Clock.h"
#include "core/Scheduler.h"
#include "core/Subscription.h"
#include "left_panel/LeftPanelTypes.h"
#include "left_panel/views/AppHoverPointer.h"

#include <QPointF>
#include <QRectF>

#include <functional>
#include <optional>
#include <vector>

namespace brenlux {

// One drag per gesture of a row's drag-to-pin: every event is tied to the start time of its
// gesture (seconds of uptime); events of older or finished gestures are ignored.
struct PinnableRowDragGate {
    struct Drag {
        QPointF translation;
        bool isCancelled = false;
        LeftPanelDragSession session;
        double began = 0;
        bool isTerminated = false;
        bool operator==(const Drag&) const = default;
    };

    std::optional<Drag> drag;
    std::optional<double> gesture;
    std::optional<double> latestStart;
    std::optional<double> endedStart;
    bool operator==(const PinnableRowDragGate&) const = default;
};

// The drag-to-pin of one row: the gate, the indicator's slide and readiness, the click guard,
// the Escape monitor and the row's registration with its list's hover pointer. The view feeds
// it the gesture's state, change and end events; the model is reached through the hooks.
class PinnableRowDrag {
public:
    using Direction = LeftPanelPinDrag::Direction;

    struct Hooks {
        std::function<LeftPanelDragSession()> makeSession;
        // Commits the session; false when the model refused it.
        std::function<bool(const LeftPanelDragSession&)> finish;
        std::function<bool()> reduceMotion = [] { return false; };
        // Installs (true) or removes (false) the Escape monitor.
        std::function<void(bool)> escapeMonitor = [](bool) {};
        // The row settles back; `animated` false moves at once.
        std::function<void(bool animated)> settled = [](bool) {};
        // A drag left the gate at this uptime (ns): the panel's click guard counts from it.
        std::function<void(std::uint64_t uptime)> dragEnded = [](std::uint64_t) {};
    };

    static constexpr double kCommitDistance = 48;
    static constexpr double kSlideDistance = 32;
    static constexpr std::uint64_t kClickGuardNs = 300'000'000;

    PinnableRowDrag(QString itemID, const Clock& clock, Scheduler& scheduler, Hooks hooks);

    const PinnableRowDragGate& gate() const { return m_gate; }
    Direction direction() const { return m_direction; }
    double slide() const { return m_slide; }
    double readiness() const { return m_readiness; }
    double lastDragEnd() const { return double(m_lastDragEnd) / 1e9; }
    bool isEscapeMonitorInstalled() const { return m_escapeInstalled; }
    AppHoverRowDrag& hoverDrag() { return m_hoverDrag; }
    void setPanelBounds(const QRectF& bounds) { m_panelBounds = bounds; }

    // The gesture state: its start while it runs, none once it is over (with or without an end).
    void gestureStateChanged(const std::optional<double>& start);
    void changed(double time, QPointF translation);
    void ended(double time, QPointF location, QPointF translation);
    // The model's drag session for the item may have changed.
    void sessionChanged();
    void rowRemoved();
    // Escape while a drag is held cancels it; true when the key was consumed.
    bool escapePressed();
    // Whether a click on the row may run its action now.
    bool allowsClick() const;

    // How far the indicator slides in and how close the drag is to committing, for a translation.
    static double slideFor(Direction direction, QPointF translation, bool reduceMotion);
    static double readinessFor(Direction direction, QPointF translation, bool reduceMotion);

private:
    double along(QPointF translation) const;
    void cancel();
    void settle(bool committed);
    void setEscapeMonitor(bool installed);
    void markDragEnd();

    QString m_itemID;
    const Clock& m_clock;
    Scheduler& m_scheduler;
    Hooks m_hooks;
    PinnableRowDragGate m_gate;
    std::optional<double> m_gestureStart;
    Direction m_direction = Direction::right;
    double m_slide = 0;
    double m_readiness = 0;
    // Uptime in nanoseconds, so that the click guard compares exactly.
    std::uint64_t m_lastDragEnd = 0;
    bool m_escapeInstalled = false;
    QRectF m_panelBounds;
    AppHoverRowDrag m_hoverDrag;
    std::vector<Subscription> m_checks;
};

// The filled part of the drag indicator's pin (24 points high at full size).
namespace PinDragFill {
// Height of the filled pin for the indicator's fill.
double indicatorHeight(double fill, double height = 24);
// Height of the filled pin of a pinned row draining towards an unpin.
double drainingHeight(double drain, double height);
// Opacity of the outline drawn over a draining pin.
double drainingOutlineOpacity(double drain);
} // namespace PinDragFill

} // namespace brenlux
