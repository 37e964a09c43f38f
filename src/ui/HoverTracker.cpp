#include "ui/HoverTracker.h"

#include <QCursor>
#include <QEnterEvent>
#include <QMouseEvent>
#include <QQuickWindow>

namespace brenlux {

HoverTracker::HoverTracker(Scheduler& scheduler, std::function<bool()> pointerIsInside)
    : m_scheduler(scheduler)
    , m_pointerIsInside(std::move(pointerIsInside))
{
}

void HoverTracker::scheduleSync()
{
    if (m_syncScheduled) {
        return;
    }
    m_syncScheduled = true;
    m_sync = m_scheduler.schedule(std::chrono::milliseconds(0), [this] {
        m_syncScheduled = false;
        setInside(m_pointerIsInside());
    });
}

void HoverTracker::leftWindow()
{
    m_insideTimer.reset();
    scheduleSync();
}

void HoverTracker::setInside(bool inside)
{
    if (inside == m_inside) {
        return;
    }
    m_inside = inside;
    if (inside) {
        m_insideTimer = m_scheduler.scheduleRepeating(kInsideRecheck, [this] {
            if (!m_pointerIsInside()) {
                setInside(false);
            }
        });
    } else {
        m_insideTimer.reset();
    }
    if (onChange) {
        onChange(inside);
    }
}

PanelHoverTracker::PanelHoverTracker(QQuickItem* parent)
    : QQuickItem(parent)
    , m_pointerSource([] { return QPointF(QCursor::pos()); })
    , m_tracker(makeTracker(QtScheduler::shared()))
{
    setAcceptedMouseButtons(Qt::NoButton);
    setAcceptHoverEvents(false);
}

PanelHoverTracker::~PanelHoverTracker()
{
    watchWindow(nullptr);
}

std::unique_ptr<HoverTracker> PanelHoverTracker::makeTracker(Scheduler& scheduler)
{
    auto tracker = std::make_unique<HoverTracker>(scheduler, [this] { return pointerIsInside(); });
    tracker->onChange = [this](bool inside) { emit hoverChanged(inside); };
    return tracker;
}

void PanelHoverTracker::setScheduler(Scheduler& scheduler)
{
    const bool wasInside = m_tracker->isInside();
    m_tracker = makeTracker(scheduler);
    if (wasInside) {
        m_tracker->setInside(true);
    }
}

bool PanelHoverTracker::containsScenePoint(QPointF scenePoint) const
{
    QRectF visible = mapRectToScene(QRectF(0, 0, width(), height()));
    for (const QQuickItem* at = parentItem(); at; at = at->parentItem()) {
        if (at->clip()) {
            visible &= at->mapRectToScene(QRectF(0, 0, at->width(), at->height()));
        }
    }
    return !visible.isEmpty() && visible.contains(scenePoint);
}

bool PanelHoverTracker::pointerIsInside() const
{
    QQuickWindow* win = window();
    if (!win || !win->isVisible() || !isVisible()) {
        return false;
    }
    const QPointF scenePoint = m_eventPoint ? *m_eventPoint : QPointF(win->mapFromGlobal(m_pointerSource().toPoint()));
    return containsScenePoint(scenePoint);
}

void PanelHoverTracker::geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry)
{
    QQuickItem::geometryChange(newGeometry, oldGeometry);
    m_tracker->scheduleSync();
}

void PanelHoverTracker::itemChange(ItemChange change, const ItemChangeData& value)
{
    QQuickItem::itemChange(change, value);
    if (change == ItemSceneChange) {
        watchWindow(value.window);
        if (!value.window) {
            m_tracker->leftWindow();
        } else {
            m_tracker->scheduleSync();
        }
    } else if (change == ItemVisibleHasChanged) {
        m_tracker->scheduleSync();
    }
}

void PanelHoverTracker::watchWindow(QQuickWindow* window)
{
    if (m_window == window) {
        return;
    }
    if (m_window) {
        m_window->removeEventFilter(this);
        disconnect(m_frameConnection);
        disconnect(m_visibleConnection);
    }
    m_window = window;
    if (window) {
        window->installEventFilter(this);
        // Every frame may have moved the item with an ancestor (a list scrolling under a
        // still pointer): look again, folded into one re-check per turn.
        m_frameConnection = connect(window, &QQuickWindow::afterAnimating, this, [this] { m_tracker->scheduleSync(); });
        // A window hidden under the pointer gets no exit, and one shown under a still pointer no
        // entry: look again each time.
        m_visibleConnection = connect(window, &QWindow::visibleChanged, this, [this] { m_tracker->scheduleSync(); });
    }
}

bool PanelHoverTracker::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_window) {
        switch (event->type()) {
        case QEvent::Enter:
        case QEvent::MouseMove:
        case QEvent::HoverMove: {
            const auto* pointerEvent = static_cast<QSinglePointEvent*>(event);
            m_eventPoint = pointerEvent->scenePosition();
            m_tracker->setInside(pointerIsInside());
            m_eventPoint.reset();
            break;
        }
        case QEvent::Leave:
            m_tracker->pointerExited();
            break;
        default:
            break;
        }
    }
    return QQuickItem::eventFilter(watched, event);
}

} // namespace brenlux
