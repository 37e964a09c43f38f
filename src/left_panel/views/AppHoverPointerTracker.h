#pragma once

#include "left_panel/views/AppHoverPointer.h"

#include <QQuickItem>
#include <QVariantList>
#include <QVariantMap>

namespace brenlux {

// The tracking item of one list, laid over the list's content so that it moves with it. It
// takes no clicks; its HoverHandler reports the pointer in window coordinates, and when the
// content moves under a still pointer (`moved()`), the saved point is resolved again on the next
// turn. A hidden window counts as covering the list.
class AppHoverPointerTracker : public QQuickItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(AppHoverPointer* pointer READ pointer WRITE setPointer NOTIFY pointerChanged)
    // The part of this item the list shows, in its own coordinates.
    Q_PROPERTY(QRectF visibleArea READ visibleArea WRITE setVisibleArea NOTIFY visibleAreaChanged)

public:
    explicit AppHoverPointerTracker(QQuickItem* parent = nullptr);
    ~AppHoverPointerTracker() override;

    AppHoverPointer* pointer() const { return m_tracking.pointer(); }
    void setPointer(AppHoverPointer* pointer);
    QRectF visibleArea() const { return m_visibleArea; }
    void setVisibleArea(const QRectF& area);
    AppHoverTracking& tracking() { return m_tracking; }

    Q_INVOKABLE void report(QPointF scenePoint);
    Q_INVOKABLE void exit();
    Q_INVOKABLE void moved();

    // The target under the pointer among rows {id, x, y, width, height} in this item's
    // coordinates, and where its plate goes: {id, plateX, plateY, plateWidth, plateHeight,
    // clipX, clipY, clipWidth, clipHeight, radius}; empty for none. `stripIcons` marks every row
    // as a strip icon, `stripIcon: true` one of them.
    Q_INVOKABLE QVariantMap plate(const QVariantList& rows, bool stripIcons = false) const;

Q_SIGNALS:
    void pointerChanged();
    void visibleAreaChanged();

protected:
    void geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry) override;
    void itemChange(ItemChange change, const ItemChangeData& data) override;

private:
    std::optional<QPointF> resolve(QPointF scenePoint) const;
    void watchWindow(QQuickWindow* window);

    QRectF m_visibleArea;
    AppHoverTracking m_tracking;
    QMetaObject::Connection m_windowWatch;
};

} // namespace brenlux
