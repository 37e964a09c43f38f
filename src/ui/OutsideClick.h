#pragma once

#include <QPointer>
#include <QQuickItem>
#include <QtQml/qqmlregistration.h>

namespace brenlux {

// Marks an item whose clicks never count as outside clicks (the button that opens and closes
// a popover, say). Place it behind the control; it takes the control's frame and no clicks.
class PanelClickExclusion : public QQuickItem {
    Q_OBJECT
    QML_ELEMENT

public:
    explicit PanelClickExclusion(QQuickItem* parent = nullptr);
    ~PanelClickExclusion() override;

    // Every marker alive now, in no particular order.
    static QList<PanelClickExclusion*> registered();
};

// Watches the mouse-downs of its window while it is in one and emits `outsideClick` for a
// press in that window outside its own bounds and outside every click-exclusion marker of
// the same window. The press still goes on to whatever was clicked, after the signal.
class PanelOutsideClickDismissal : public QQuickItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool monitoring READ isMonitoring NOTIFY monitoringChanged)

public:
    explicit PanelOutsideClickDismissal(QQuickItem* parent = nullptr);
    ~PanelOutsideClickDismissal() override;

    bool isMonitoring() const { return !m_monitored.isNull(); }

    // Whether a press at a point of `window` (window coordinates) is an outside click.
    bool isOutsideClick(const QQuickWindow* window, QPointF scenePoint) const;
    // Whether a press at a point of `window` lies outside `area` and outside every
    // click-exclusion marker of that window (false when `area` is in no window or another one).
    static bool isOutsideClickOf(const QQuickItem& area, const QQuickWindow* window, QPointF scenePoint);

signals:
    void outsideClick();
    void monitoringChanged();

protected:
    void itemChange(ItemChange change, const ItemChangeData& value) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void monitor(QQuickWindow* window);

    QPointer<QQuickWindow> m_monitored;
};

} // namespace brenlux
