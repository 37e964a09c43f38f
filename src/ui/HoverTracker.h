#pragma once

#include "core/Scheduler.h"
#include "core/Subscription.h"

#include <QPointF>
#include <QPointer>
#include <QQuickItem>
#include <QtQml/qqmlregistration.h>

#include <chrono>
#include <functional>
#include <optional>

namespace brenlux {

// Whether the pointer is over a view, reported only on change. Entry and exit come from
// pointer events; after every change of geometry, window or window visibility a re-check runs on the next turn of
// the event loop (many changes in one turn give one re-check), and while the pointer is held
// to be inside it is looked at again every 0.15 s so that a lost exit is still noticed.
class HoverTracker {
public:
    static constexpr std::chrono::milliseconds kInsideRecheck {150};

    HoverTracker(Scheduler& scheduler, std::function<bool()> pointerIsInside);

    // Called with true when the pointer came in and false when it went out, never twice in a
    // row with the same value.
    std::function<void(bool)> onChange;

    bool isInside() const { return m_inside; }
    bool syncScheduled() const { return m_syncScheduled; }
    bool timerRunning() const { return m_insideTimer.isActive(); }

    void pointerEntered() { setInside(true); }
    void pointerExited() { setInside(false); }
    // Geometry, visibility or window changed: look again on the next turn.
    void scheduleSync();
    // The view left its window: the timer stops now, the state follows on the next turn.
    void leftWindow();
    void setInside(bool inside);

private:
    Scheduler& m_scheduler;
    std::function<bool()> m_pointerIsInside;
    bool m_inside = false;
    bool m_syncScheduled = false;
    Subscription m_insideTimer;
    Subscription m_sync;
};

// The QML face of HoverTracker: an invisible item that never takes a click, placed behind or
// over the item it watches. Works in windows that do not have the keyboard focus.
class PanelHoverTracker : public QQuickItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool isInside READ isInside NOTIFY hoverChanged)

public:
    explicit PanelHoverTracker(QQuickItem* parent = nullptr);
    ~PanelHoverTracker() override;

    bool isInside() const { return m_tracker->isInside(); }

    // For tests: the pointer's global position and the scheduler of the re-checks.
    void setPointerSource(std::function<QPointF()> source) { m_pointerSource = std::move(source); }
    void setScheduler(Scheduler& scheduler);

    // Whether a point of the window lies in the visible part of the item.
    bool containsScenePoint(QPointF scenePoint) const;

signals:
    void hoverChanged(bool inside);

protected:
    void geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry) override;
    void itemChange(ItemChange change, const ItemChangeData& value) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool pointerIsInside() const;
    void watchWindow(QQuickWindow* window);
    std::unique_ptr<HoverTracker> makeTracker(Scheduler& scheduler);

    std::function<QPointF()> m_pointerSource;
    std::optional<QPointF> m_eventPoint;
    std::unique_ptr<HoverTracker> m_tracker;
    QPointer<QQuickWindow> m_window;
    QMetaObject::Connection m_frameConnection;
    QMetaObject::Connection m_visibleConnection;
};

} // namespace brenlux
