#include "panels/ScreenEdgeAutoCloser.h"

#include "core/Clock.h"
#include "core/Scheduler.h"
#include "panels/PanelGeometry.h"

#include <QCoreApplication>
#include <QEvent>
#include <QKeyEvent>
#include <QWindow>

#include <cmath>
#include <numbers>

namespace brenlux {

namespace {

constexpr std::chrono::milliseconds kRecheckInterval {250};

std::chrono::milliseconds delayOf(double seconds)
{
    return std::chrono::milliseconds(static_cast<std::int64_t>(std::ceil(std::max(seconds, 0.0) * 1000.0)));
}

const QString kSuperseded = QStringLiteral("the opening ticket was superseded");
const QString kNotOpen = QStringLiteral("the panel isn't open");

} // namespace

QString toText(const ScreenEdgeProtection& protection)
{
    switch (protection.kind) {
    case ScreenEdgeProtection::Kind::isProtected:
        return QStringLiteral("protected(\"%1\")").arg(protection.reason);
    case ScreenEdgeProtection::Kind::uncertain:
        return QStringLiteral("uncertain(\"%1\")").arg(protection.reason);
    case ScreenEdgeProtection::Kind::none:
        break;
    }
    return QStringLiteral("none");
}

ScreenEdgeAutoCloser::ScreenEdgeAutoCloser(Scheduler& scheduler)
    : m_scheduler(scheduler)
{
}

void ScreenEdgeAutoCloser::record(PanelSide side, const std::optional<Ticket>& ticket)
{
    cancelTimers(side);
    if (ticket) {
        m_tickets[side] = *ticket;
        m_requestsAtOpen[side] = showRequests(side);
    } else {
        m_tickets.erase(side);
    }
}

bool ScreenEdgeAutoCloser::isValid(PanelSide side, const Ticket& ticket) const
{
    const auto it = m_requestsAtOpen.find(side);
    return isCurrent(ticket) && it != m_requestsAtOpen.end() && showRequests(side) == it->second;
}

void ScreenEdgeAutoCloser::evaluate(PanelSide side)
{
    const auto it = m_tickets.find(side);
    if (it == m_tickets.end()) {
        return;
    }
    if (!isValid(side, it->second)) {
        m_tickets.erase(it);
        cancelTimers(side);
        return;
    }
    if (inside(side, pointer())) {
        cancelTimers(side);
        return;
    }
    if (protection(side).holdsOpen()) {
        m_grace.erase(side);
        startRecheck(side);
        return;
    }
    m_rechecks.erase(side);
    if (m_grace.count(side) > 0) {
        return;
    }
    const int token = ++m_nextToken;
    const int generation = m_generation;
    const Ticket ticket = it->second;
    m_grace[side] = Timer {token, m_scheduler.schedule(delayOf(closeDelay), [this, side, generation, ticket, token] {
                               graceFired(side, generation, ticket, token);
                           })};
}

void ScreenEdgeAutoCloser::startRecheck(PanelSide side)
{
    if (m_rechecks.count(side) > 0) {
        return;
    }
    const int token = ++m_nextToken;
    const int generation = m_generation;
    m_rechecks[side] = Timer {token, m_scheduler.schedule(kRecheckInterval, [this, side, generation, token] {
                                  recheckFired(side, generation, token);
                              })};
}

void ScreenEdgeAutoCloser::recheckFired(PanelSide side, int generation, int token)
{
    const auto it = m_rechecks.find(side);
    if (generation != m_generation || it == m_rechecks.end() || it->second.token != token) {
        ++m_staleCallbacks;
        return;
    }
    m_rechecks.erase(it);
    evaluate(side);
}

void ScreenEdgeAutoCloser::graceFired(PanelSide side, int generation, Ticket ticket, int token)
{
    const auto tracked = m_tickets.find(side);
    const auto grace = m_grace.find(side);
    if (generation != m_generation || tracked == m_tickets.end() || !(tracked->second == ticket)
        || grace == m_grace.end() || grace->second.token != token) {
        ++m_staleCallbacks;
        return;
    }
    m_grace.erase(grace);
    const auto reason = refusal(side, ticket);
    if (!reason) {
        m_tickets.erase(side);
        m_closes.push_back(side);
        hide(side);
        return;
    }
    m_lastRefusal = reason;
    if (*reason == kSuperseded || *reason == kNotOpen) {
        m_tickets.erase(side);
    } else {
        evaluate(side);
    }
}

std::optional<QString> ScreenEdgeAutoCloser::refusal(PanelSide side, const Ticket& ticket) const
{
    if (!isValid(side, ticket)) {
        return kSuperseded;
    }
    const Phase current = phase(side);
    if (current != Phase::shown && current != Phase::showing) {
        return kNotOpen;
    }
    if (inside(side, pointer())) {
        return QStringLiteral("the pointer is inside again");
    }
    if (const auto p = protection(side); p.holdsOpen()) {
        return QStringLiteral("protected: ") + toText(p);
    }
    return std::nullopt;
}

void ScreenEdgeAutoCloser::cancelTimers(PanelSide side)
{
    m_grace.erase(side);
    m_rechecks.erase(side);
}

void ScreenEdgeAutoCloser::reset()
{
    ++m_generation;
    cancelTimers(PanelSide::left);
    cancelTimers(PanelSide::right);
    m_tickets.clear();
}

std::optional<ScreenEdgeAutoCloser::Ticket> ScreenEdgeAutoCloser::ticket(PanelSide side) const
{
    const auto it = m_tickets.find(side);
    return it == m_tickets.end() ? std::nullopt : std::optional<Ticket>(it->second);
}

NativeMenuTracker::NativeMenuTracker(QObject* parent)
    : QObject(parent)
{
    if (QCoreApplication::instance() != nullptr) {
        QCoreApplication::instance()->installEventFilter(this);
    }
}

bool NativeMenuTracker::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::Show || event->type() == QEvent::Hide || event->type() == QEvent::Destroy) {
        auto* window = qobject_cast<QWindow*>(watched);
        if (window != nullptr && window->type() == Qt::Popup) {
            if (event->type() == QEvent::Show) {
                m_open.insert(window);
            } else {
                m_open.remove(window);
            }
        } else if (event->type() == QEvent::Destroy) {
            m_open.remove(watched);
        }
    }
    return false;
}

KeyboardActivityTracker::KeyboardActivityTracker(QObject* parent)
    : QObject(parent)
    , clock([] { return static_cast<double>(SystemClock::shared().uptimeNanoseconds()) / 1e9; })
{
    if (QCoreApplication::instance() != nullptr) {
        QCoreApplication::instance()->installEventFilter(this);
    }
}

bool KeyboardActivityTracker::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress || event->type() == QEvent::ShortcutOverride) {
        if (auto* window = qobject_cast<QWindow*>(watched)) {
            m_last = Activity {static_cast<std::uint64_t>(window->winId()), clock ? clock() : 0.0};
        }
    }
    return false;
}

bool isPointerNearRegions(const std::vector<std::function<bool(const QPointF&)>>& regions, const QPointF& point,
                          double radius)
{
    std::vector<QPointF> samples;
    samples.reserve(33);
    samples.push_back(point);
    for (int j = 0; j < 16; ++j) {
        const double angle = j * std::numbers::pi / 8.0;
        const QPointF direction(std::cos(angle), std::sin(angle));
        samples.push_back(point + direction * (radius / 2.0));
        samples.push_back(point + direction * radius);
    }
    for (const auto& region : regions) {
        for (const QPointF& sample : samples) {
            if (region && region(sample)) {
                return true;
            }
        }
    }
    return false;
}

bool isPointInEdgeBand(PanelSide side, const QPointF& point, const QRectF& frame, double band, double low,
                       double high)
{
    const double distance = side == PanelSide::left ? point.x() - minX(frame) : (maxX(frame) - 1) - point.x();
    return distance >= -1 && distance <= band && low <= point.y() && point.y() <= high;
}

} // namespace brenlux
