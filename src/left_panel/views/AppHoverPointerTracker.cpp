#include "left_panel/views/AppHoverPointerTracker.h"

#include <QQuickWindow>
#include <QTimer>

namespace brenlux {

AppHoverPointerTracker::AppHoverPointerTracker(QQuickItem* parent)
    : QQuickItem(parent)
    , m_tracking([this](QPointF point) { return resolve(point); },
                 [this](std::function<void()> work) { QTimer::singleShot(0, this, std::move(work)); })
{
    setAcceptedMouseButtons(Qt::NoButton);
    setAcceptHoverEvents(false);
}

AppHoverPointerTracker::~AppHoverPointerTracker()
{
    QObject::disconnect(m_windowWatch);
    m_tracking.retire();
}

void AppHoverPointerTracker::setPointer(AppHoverPointer* pointer)
{
    if (m_tracking.pointer() == pointer) {
        return;
    }
    m_tracking.setPointer(pointer);
    Q_EMIT pointerChanged();
}

void AppHoverPointerTracker::setVisibleArea(const QRectF& area)
{
    if (m_visibleArea == area) {
        return;
    }
    m_visibleArea = area;
    Q_EMIT visibleAreaChanged();
    m_tracking.geometryChanged();
}

std::optional<QPointF> AppHoverPointerTracker::resolve(QPointF scenePoint) const
{
    if (window() == nullptr || !isVisible()) {
        return std::nullopt;
    }
    const QPointF local = mapFromScene(scenePoint);
    const QRectF area = QRectF(0, 0, width(), height()) & m_visibleArea;
    if (!area.contains(local)) {
        return std::nullopt;
    }
    return local;
}

void AppHoverPointerTracker::report(QPointF scenePoint)
{
    m_tracking.report(scenePoint);
}

void AppHoverPointerTracker::exit()
{
    m_tracking.exited();
}

void AppHoverPointerTracker::moved()
{
    m_tracking.geometryChanged();
}

QVariantMap AppHoverPointerTracker::plate(const QVariantList& rows, bool stripIcons) const
{
    const AppHoverPointer* pointer = m_tracking.pointer();
    if (pointer == nullptr || !pointer->location()) {
        return {};
    }
    const QRectF area = QRectF(0, 0, width(), height()) & m_visibleArea;
    QList<AppHoverTarget> targets;
    for (const QVariant& value : rows) {
        const QVariantMap row = value.toMap();
        const QRectF frame(row.value(QStringLiteral("x")).toDouble(), row.value(QStringLiteral("y")).toDouble(),
                           row.value(QStringLiteral("width")).toDouble(),
                           row.value(QStringLiteral("height")).toDouble());
        const QRectF visible = frame & area;
        if (!visible.isEmpty()) {
            const bool stripIcon = stripIcons || row.value(QStringLiteral("stripIcon")).toBool();
            targets.append(AppHoverTarget {row.value(QStringLiteral("id")).toString(),
                                           stripIcon ? AppHoverTarget::Kind::stripIcon : AppHoverTarget::Kind::row,
                                           frame, visible});
        }
    }
    const auto target = AppHoverTarget::hit(targets, pointer->location());
    const auto geometry = target ? AppHoverPlateGeometry::of(*target, area) : std::nullopt;
    if (!geometry) {
        return {};
    }
    return {
        {QStringLiteral("id"), target->appID},
        {QStringLiteral("plateX"), geometry->plate.x()},
        {QStringLiteral("plateY"), geometry->plate.y()},
        {QStringLiteral("plateWidth"), geometry->plate.width()},
        {QStringLiteral("plateHeight"), geometry->plate.height()},
        {QStringLiteral("clipX"), geometry->clip.x()},
        {QStringLiteral("clipY"), geometry->clip.y()},
        {QStringLiteral("clipWidth"), geometry->clip.width()},
        {QStringLiteral("clipHeight"), geometry->clip.height()},
        {QStringLiteral("radius"), geometry->cornerRadius},
    };
}

void AppHoverPointerTracker::geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry)
{
    QQuickItem::geometryChange(newGeometry, oldGeometry);
    m_tracking.geometryChanged();
}

void AppHoverPointerTracker::itemChange(ItemChange change, const ItemChangeData& data)
{
    QQuickItem::itemChange(change, data);
    if (change == ItemSceneChange) {
        m_tracking.windowChanged(data.window != nullptr);
        watchWindow(data.window);
    }
}

void AppHoverPointerTracker::watchWindow(QQuickWindow* window)
{
    QObject::disconnect(m_windowWatch);
    if (window == nullptr) {
        return;
    }
    m_windowWatch = connect(window, &QWindow::visibilityChanged, this, [this, window](QWindow::Visibility visibility) {
        if (visibility == QWindow::Hidden && this->window() == window) {
            m_tracking.occluded();
        }
    });
}

} // namespace brenlux
