#include "left_panel/views/AppHoverPointer.h"

#include <QStringList>

#include <algorithm>

namespace brenlux {

AppHoverPointer::AppHoverPointer(QObject* parent)
    : QObject(parent)
{
}

AppHoverPointer::~AppHoverPointer()
{
    // Rows that outlive their list forget it through their QPointer; their tokens go with us.
    for (const auto& token : std::as_const(m_drags)) {
        token->row = nullptr;
    }
}

void AppHoverPointer::setLocation(const std::optional<QPointF>& location)
{
    const std::optional<QPointF> next = m_drags.empty() ? location : std::nullopt;
    if (next == m_location) {
        return;
    }
    m_location = next;
    Q_EMIT locationChanged();
}

void AppHoverPointer::raiseEpoch()
{
    ++m_epoch;
    Q_EMIT epochChanged();
}

void AppHoverPointer::invalidate()
{
    raiseEpoch();
    setLocation(std::nullopt);
}

void AppHoverPointer::claim(Owner* owner)
{
    if (m_owner && m_owner == owner) {
        return;
    }
    m_owner = owner;
    raiseEpoch();
    setLocation(std::nullopt);
}

void AppHoverPointer::release(Owner* owner)
{
    if (!m_owner || m_owner != owner) {
        return;
    }
    m_owner = nullptr;
    raiseEpoch();
    setLocation(std::nullopt);
}

std::shared_ptr<AppHoverDragToken> AppHoverPointer::beginDrag(AppHoverRowDrag* row, const QString& appID)
{
    const auto live = m_liveRows.constFind(row);
    if (live == m_liveRows.cend() || live->row != row || live->appID != appID) {
        return nullptr;
    }
    const bool holdsOne = std::any_of(m_drags.cbegin(), m_drags.cend(),
                                      [row](const auto& token) { return token->row == row; });
    if (holdsOne) {
        return nullptr;
    }
    auto token = std::make_shared<AppHoverDragToken>(AppHoverDragToken {row});
    m_drags.append(token);
    setLocation(std::nullopt);
    return token;
}

bool AppHoverPointer::endDrag(const std::shared_ptr<AppHoverDragToken>& token)
{
    if (!m_drags.removeOne(token)) {
        return false;
    }
    if (m_drags.empty()) {
        // The plate returns with the next pointer move, never from a point saved before.
        raiseEpoch();
        setLocation(std::nullopt);
    }
    return true;
}

void AppHoverPointer::setRestingPoint(const QPointF& windowPoint)
{
    m_restingPoint = windowPoint;
}

bool AppHoverPointer::restsAt(const QPointF& windowPoint)
{
    if (m_restingPoint == windowPoint) {
        return true;
    }
    m_restingPoint.reset();
    return false;
}

void AppHoverPointer::unregister(AppHoverRowDrag* row)
{
    const auto live = m_liveRows.constFind(row);
    if (live == m_liveRows.cend() || live->row != row) {
        return;
    }
    m_liveRows.erase(live);
    const auto held = std::find_if(m_drags.cbegin(), m_drags.cend(),
                                   [row](const auto& token) { return token->row == row; });
    if (held != m_drags.cend()) {
        endDrag(*held);
    }
}

AppHoverRowDrag::~AppHoverRowDrag()
{
    detach();
}

void AppHoverRowDrag::attach(const QString& appID, AppHoverPointer* pointer)
{
    if (pointer == nullptr) {
        return;
    }
    if (m_holder && m_holder != pointer) {
        detach();
    }
    m_holder = pointer;
    pointer->m_liveRows.insert(this, AppHoverPointer::LiveRow {this, appID});
}

void AppHoverRowDrag::begin(const QString& appID, double start)
{
    if (m_token || !m_holder) {
        return;
    }
    m_token = m_holder->beginDrag(this, appID);
    if (m_token) {
        m_began = start;
    }
}

void AppHoverRowDrag::end(const std::optional<double>& start)
{
    if (m_began != start) {
        return;
    }
    cancel();
}

void AppHoverRowDrag::cancel()
{
    if (!m_token) {
        return;
    }
    const auto token = std::exchange(m_token, nullptr);
    m_began.reset();
    if (m_holder) {
        m_holder->endDrag(token);
    }
}

void AppHoverRowDrag::detach()
{
    cancel();
    if (m_holder) {
        m_holder->unregister(this);
    }
    m_holder = nullptr;
}

QList<AppHoverTarget> AppHoverTarget::rowTargets(const QHash<QString, QRectF>& rows, const QSizeF& size)
{
    QStringList ids = rows.keys();
    std::sort(ids.begin(), ids.end());
    const QRectF area(QPointF(0, 0), size);
    QList<AppHoverTarget> targets;
    for (const QString& id : std::as_const(ids)) {
        const QRectF frame = rows.value(id);
        const QRectF visible = frame & area;
        if (visible.isEmpty()) {
            continue;
        }
        targets.append(AppHoverTarget {id, Kind::row, frame, visible});
    }
    return targets;
}

std::optional<AppHoverTarget> AppHoverTarget::hit(const QList<AppHoverTarget>& targets,
                                                  const std::optional<QPointF>& point)
{
    if (!point) {
        return std::nullopt;
    }
    for (const AppHoverTarget& target : targets) {
        if (target.visibleFrame.contains(*point)) {
            return target;
        }
    }
    return std::nullopt;
}

QRectF AppHoverPlateGeometry::plateRect(const AppHoverTarget& target)
{
    return target.kind == AppHoverTarget::Kind::row ? target.frame.adjusted(-8, -6, 8, 6)
                                                    : target.frame.adjusted(-4, -4, 4, 4);
}

QRectF AppHoverPlateGeometry::clipRect(const AppHoverTarget& target, const QRectF& bounds)
{
    const QRectF plate = plateRect(target);
    if (target.kind == AppHoverTarget::Kind::stripIcon) {
        return plate & bounds;
    }
    const double left = std::max(plate.left(), bounds.left());
    const double right = std::min(plate.right(), bounds.right());
    const double top = std::max(plate.top(), bounds.top());
    const double bottom = std::min(plate.bottom(), bounds.bottom());
    return QRectF(left, top, std::max(0.0, right - left), std::max(0.0, bottom - top));
}

std::optional<AppHoverPlateGeometry> AppHoverPlateGeometry::of(const AppHoverTarget& target, const QRectF& bounds)
{
    const QRectF clip = clipRect(target, bounds);
    if (clip.isEmpty()) {
        return std::nullopt;
    }
    return AppHoverPlateGeometry {plateRect(target), clip, target.kind == AppHoverTarget::Kind::row ? 12.0 : 10.0};
}

AppHoverTracking::AppHoverTracking(std::function<std::optional<QPointF>(QPointF)> resolve,
                                   std::function<void(std::function<void()>)> schedule, QObject* parent)
    : QObject(parent)
    , m_resolve(std::move(resolve))
    , m_schedule(std::move(schedule))
{
}

AppHoverTracking::~AppHoverTracking()
{
    retire();
}

bool AppHoverTracking::isOwner() const
{
    return m_pointer && m_pointer->owner() == this;
}

void AppHoverTracking::setPointer(AppHoverPointer* pointer)
{
    if (m_pointer == pointer) {
        return;
    }
    if (m_pointer) {
        m_pointer->release(this);
    }
    m_pointer = pointer;
    ++m_generation;
    m_saved.reset();
    if (!m_retired && pointer != nullptr) {
        pointer->claim(this);
    }
}

void AppHoverTracking::report(const std::optional<QPointF>& windowPoint)
{
    if (m_retired || !m_pointer) {
        return;
    }
    // The scene reports the pointer again where it rests whenever it changes under it: a point
    // saved before the pointer was invalidated is no movement and brings nothing back.
    if (windowPoint && m_lastReport && m_lastReport->point == *windowPoint
        && m_lastReport->epoch != m_pointer->epoch()) {
        return;
    }
    if (windowPoint) {
        m_lastReport = Saved {*windowPoint, m_pointer->epoch()};
        // Where a drag's button was let go the pointer has not moved since the drag.
        if (m_pointer->restsAt(*windowPoint)) {
            return;
        }
    }
    if (!windowPoint) {
        m_saved.reset();
    } else {
        m_saved = Saved {*windowPoint, m_pointer->epoch()};
    }
    const std::optional<QPointF> resolved = windowPoint ? m_resolve(*windowPoint) : std::nullopt;
    if (isOwner()) {
        m_pointer->setLocation(resolved);
    }
}

void AppHoverTracking::exited()
{
    if (m_retired || !m_pointer) {
        return;
    }
    m_saved.reset();
    if (isOwner()) {
        m_pointer->setLocation(std::nullopt);
    }
}

void AppHoverTracking::geometryChanged()
{
    if (m_retired || !m_saved) {
        return;
    }
    const qint64 generation = m_generation;
    m_schedule([self = QPointer<AppHoverTracking>(this), generation] {
        if (!self || self->m_retired || self->m_generation != generation || !self->m_pointer || !self->m_saved) {
            return;
        }
        if (self->m_saved->epoch != self->m_pointer->epoch()) {
            self->m_saved.reset();
            return;
        }
        const std::optional<QPointF> resolved = self->m_resolve(self->m_saved->point);
        if (self->isOwner()) {
            self->m_pointer->setLocation(resolved);
        }
    });
}

void AppHoverTracking::windowChanged(bool hasWindow)
{
    ++m_generation;
    m_saved.reset();
    if (m_retired) {
        return;
    }
    if (!hasWindow && isOwner()) {
        m_pointer->setLocation(std::nullopt);
    }
}

void AppHoverTracking::occluded()
{
    if (!m_retired) {
        report(std::nullopt);
    }
}

void AppHoverTracking::retire()
{
    if (m_retired) {
        return;
    }
    m_retired = true;
    if (m_pointer) {
        m_pointer->release(this);
    }
    m_pointer = nullptr;
    ++m_generation;
    m_saved.reset();
}

} // namespace brenlux
