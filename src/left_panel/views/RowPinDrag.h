#pragma once

#include "left_panel/views/PinnableRowDragGate.h"

#include <QObject>
#include <QPointer>
#include <QRectF>
#include <QtQml/qqmlregistration.h>

#include <memory>
#include <tuple>

namespace brenlux {

class LeftPanelViewData;

// A row's drag-to-pin for QML: the row's DragHandler reports the gesture's activation, moves,
// release and cancellation in window coordinates; the row reads the indicator's slide and
// readiness and asks whether a click may run. While a drag lives, Escape is taken by an
// application event filter and cancels it.
class RowPinDrag : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(LeftPanelViewData* viewData READ viewData WRITE setViewData NOTIFY configured)
    Q_PROPERTY(QString rowID READ rowID WRITE setRowID NOTIFY configured)
    Q_PROPERTY(AppHoverPointer* hoverPointer READ hoverPointer WRITE setHoverPointer NOTIFY configured)
    // The panel surface in window coordinates; a release outside it never commits.
    Q_PROPERTY(QRectF panelBounds READ panelBounds WRITE setPanelBounds NOTIFY configured)
    Q_PROPERTY(double slide READ slide NOTIFY stateChanged)
    Q_PROPERTY(double readiness READ readiness NOTIFY stateChanged)
    Q_PROPERTY(bool leftward READ leftward NOTIFY stateChanged)
    Q_PROPERTY(bool settling READ settling NOTIFY stateChanged)
    Q_PROPERTY(bool holdsDrag READ holdsDrag NOTIFY stateChanged)
    // How long, in milliseconds, the indicator takes to settle after the gesture: the model's value.
    Q_PROPERTY(int settleDuration READ settleDuration NOTIFY configured)

public:
    explicit RowPinDrag(QObject* parent = nullptr);
    ~RowPinDrag() override;

    LeftPanelViewData* viewData() const { return m_viewData; }
    void setViewData(LeftPanelViewData* viewData);
    QString rowID() const { return m_rowID; }
    void setRowID(const QString& id);
    AppHoverPointer* hoverPointer() const { return m_hoverPointer; }
    void setHoverPointer(AppHoverPointer* pointer);
    QRectF panelBounds() const { return m_panelBounds; }
    void setPanelBounds(const QRectF& bounds);

    double slide() const { return m_drag ? m_drag->slide() : 0; }
    double readiness() const { return m_drag ? m_drag->readiness() : 0; }
    bool leftward() const { return m_drag && m_drag->direction() == LeftPanelPinDrag::Direction::left; }
    bool settling() const { return m_settling; }
    bool holdsDrag() const { return m_drag && m_drag->gate().drag.has_value(); }
    int settleDuration() const;
    PinnableRowDrag* drag() const { return m_drag.get(); }

    // The clock and scheduler used for rows made from now on (tests).
    static void useClock(const Clock* clock, Scheduler* scheduler);

    Q_INVOKABLE void gestureStarted();
    Q_INVOKABLE void gestureEnded();
    Q_INVOKABLE void moved(QPointF translation);
    Q_INVOKABLE void released(QPointF windowPoint, QPointF translation);
    Q_INVOKABLE bool allowsClick() const;
    // The pin images' filled heights (24-point images) and the draining pin's outline opacity.
    Q_INVOKABLE double fillHeight(double fill) const { return PinDragFill::indicatorHeight(fill); }
    Q_INVOKABLE double drainingHeight(double drain) const { return PinDragFill::drainingHeight(drain, 24); }
    Q_INVOKABLE double drainingOutline(double drain) const { return PinDragFill::drainingOutlineOpacity(drain); }

Q_SIGNALS:
    void configured();
    void stateChanged();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void rebuild();
    double now() const;
    // What the row draws of the drag: the values `stateChanged` announces.
    std::tuple<double, double, bool, bool, bool> drawnState() const
    {
        return {slide(), readiness(), leftward(), settling(), holdsDrag()};
    }

    QPointer<LeftPanelViewData> m_viewData;
    QString m_rowID;
    QPointer<AppHoverPointer> m_hoverPointer;
    QRectF m_panelBounds;
    bool m_settling = false;
    std::unique_ptr<PinnableRowDrag> m_drag;
    QMetaObject::Connection m_sessionWatch;
};

} // namespace brenlux
