#pragma once

#include "core/Subscription.h"
#include "panels/PanelCoordinator.h"
#include "panels/PanelSide.h"

#include <QObject>
#include <QPointF>
#include <QPointer>
#include <QRectF>
#include <QSet>
#include <QString>

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <vector>

namespace brenlux {

class Scheduler;

// Why an edge-opened panel must not close yet.
struct ScreenEdgeProtection {
    enum class Kind { isProtected, uncertain, none };
    Kind kind = Kind::none;
    QString reason;
    bool operator==(const ScreenEdgeProtection&) const = default;

    static ScreenEdgeProtection protectedBy(QString why) { return {Kind::isProtected, std::move(why)}; }
    static ScreenEdgeProtection uncertainBecause(QString why) { return {Kind::uncertain, std::move(why)}; }
    static ScreenEdgeProtection none() { return {}; }
    bool holdsOpen() const { return kind != Kind::none; }
};

// protected("reason"), uncertain("reason") or none.
QString toText(const ScreenEdgeProtection& protection);

// Closes a panel that the screen edge opened once the pointer has been outside it for the close
// delay, unless something protects it. The queries and actions are filled in by the app; until
// then nothing ever closes.
class ScreenEdgeAutoCloser {
public:
    using Ticket = PanelCoordinator::OpeningTicket;
    using Phase = PanelCoordinator::Phase;

    explicit ScreenEdgeAutoCloser(Scheduler& scheduler);

    double closeDelay = 0.5; // seconds
    std::function<bool(const Ticket&)> isCurrent = [](const Ticket&) { return false; };
    std::function<std::int64_t(PanelSide)> showRequests = [](PanelSide) { return std::int64_t(0); };
    std::function<void(PanelSide)> hide = [](PanelSide) {};
    std::function<Phase(PanelSide)> phase = [](PanelSide) { return Phase::hidden; };
    std::function<QPointF()> pointer = [] { return QPointF(); };
    std::function<bool(PanelSide, const QPointF&)> inside = [](PanelSide, const QPointF&) { return true; };
    std::function<ScreenEdgeProtection(PanelSide)> protection = [](PanelSide) {
        return ScreenEdgeProtection::uncertainBecause(QStringLiteral("not wired"));
    };

    // Starts tracking the panel an edge activation opened (or stops, without a ticket).
    void record(PanelSide side, const std::optional<Ticket>& ticket);
    void evaluate(PanelSide side);
    void cancelTimers(PanelSide side);
    void reset();
    std::optional<QString> refusal(PanelSide side, const Ticket& ticket) const;

    // Inspection.
    std::optional<Ticket> ticket(PanelSide side) const;
    bool isCountingDown(PanelSide side) const { return m_grace.count(side) > 0; }
    bool isRechecking(PanelSide side) const { return m_rechecks.count(side) > 0; }
    int staleCallbacks() const { return m_staleCallbacks; }
    const std::optional<QString>& lastRefusal() const { return m_lastRefusal; }
    const std::vector<PanelSide>& closes() const { return m_closes; }

private:
    struct Timer {
        int token = 0;
        Subscription timer;
    };

    bool isValid(PanelSide side, const Ticket& ticket) const;
    void startRecheck(PanelSide side);
    void graceFired(PanelSide side, int generation, Ticket ticket, int token);
    void recheckFired(PanelSide side, int generation, int token);

    Scheduler& m_scheduler;
    std::map<PanelSide, Ticket> m_tickets;
    std::map<PanelSide, std::int64_t> m_requestsAtOpen;
    std::map<PanelSide, Timer> m_grace;
    std::map<PanelSide, Timer> m_rechecks;
    int m_nextToken = 0;
    int m_generation = 0;
    int m_staleCallbacks = 0;
    std::optional<QString> m_lastRefusal;
    std::vector<PanelSide> m_closes;
};

// Counts the application's open menus (popup windows on screen).
class NativeMenuTracker final : public QObject {
    Q_OBJECT
public:
    explicit NativeMenuTracker(QObject* parent = nullptr);
    int tracking() const { return static_cast<int>(m_open.size()); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QSet<QObject*> m_open;
};

// Remembers the last key press (or modifier change) in one of the application's windows.
class KeyboardActivityTracker final : public QObject {
    Q_OBJECT
public:
    struct Activity {
        std::uint64_t window = 0;
        double time = 0; // seconds of uptime
        bool operator==(const Activity&) const = default;
    };

    explicit KeyboardActivityTracker(QObject* parent = nullptr);
    const std::optional<Activity>& last() const { return m_last; }
    std::function<double()> clock;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    std::optional<Activity> m_last;
};

// Whether the point, or a point within `radius` of it in one of 16 directions, lies in a region.
bool isPointerNearRegions(const std::vector<std::function<bool(const QPointF&)>>& regions, const QPointF& point,
                          double radius);
// Whether the point lies in the band of `band` points along the side's edge of `frame`, between
// the heights `low` and `high`.
bool isPointInEdgeBand(PanelSide side, const QPointF& point, const QRectF& frame, double band, double low,
                       double high);

} // namespace brenlux
