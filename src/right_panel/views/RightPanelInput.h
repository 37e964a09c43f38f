#pragma once

#include "right_panel/RightPanelModel.h"
#include "ui/WidgetPressLayer.h"

#include <QPointer>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTimer>
#include <QtQml/qqmlregistration.h>

#include <optional>

class QKeyEvent;

namespace brenlux {

// Turns presses on a widget into the model's press operations: a press begins one (at its
// window point, origin top left), a drag moves it (a holding press that travels more than 4
// points is ignored, a lifted one follows the pointer down with a positive translation), a
// release ends it over or off the panel. Presses on a first-click control beneath go to that
// control. Removed while a press is under way, it drops the press.
class RightPanelPressTracker : public WidgetPressLayer {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QObject* model READ model WRITE setModel NOTIFY modelChanged)
    Q_PROPERTY(QString widget READ widget WRITE setWidget NOTIFY widgetChanged)

public:
    static constexpr double kIgnoreDistance = 4;

    explicit RightPanelPressTracker(QQuickItem* parent = nullptr);
    ~RightPanelPressTracker() override;

    QObject* model() const { return m_model; }
    void setModel(QObject* model);
    QString widget() const { return m_widget; }
    void setWidget(const QString& widget);
    bool isTracking() const { return m_start.has_value(); }

    // The press after a drag to `point` from `start`.
    static RightPanelWidgetPress moved(RightPanelWidgetPress press, QPointF start, QPointF point);

signals:
    void modelChanged();
    void widgetChanged();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void itemChange(ItemChange change, const ItemChangeData& value) override;

private:
    void dropPress();

    QPointer<RightPanelModel> m_model;
    QString m_widget;
    std::optional<QPointF> m_start;
};

// Scrolls the sections while a lifted widget's pointer is near their top or bottom edge, on a
// 1/60 s timer while it is in a window, and tells the model how far the content moved.
class RightPanelEdgeScroller : public QQuickItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QObject* model READ model WRITE setModel NOTIFY modelChanged)
    // The Flickable that holds the sections.
    Q_PROPERTY(QQuickItem* flickable READ flickable WRITE setFlickable NOTIFY flickableChanged)

public:
    static constexpr double kEdgeBand = 32;
    static constexpr double kSpeed = 8;

    explicit RightPanelEdgeScroller(QQuickItem* parent = nullptr);

    QObject* model() const { return m_model; }
    void setModel(QObject* model);
    QQuickItem* flickable() const { return m_flickable; }
    void setFlickable(QQuickItem* flickable);
    bool isTimerRunning() const { return m_timer.isActive(); }

    // Points to scroll this tick for a pointer that far from the visible area's top and bottom:
    // positive downwards; the bottom band wins when the pointer is near both.
    static double step(double fromTop, double fromBottom);
    // One tick (the timer's; public for tests).
    void tick();

signals:
    void modelChanged();
    void flickableChanged();

protected:
    void itemChange(ItemChange change, const ItemChangeData& value) override;

private:
    QPointer<RightPanelModel> m_model;
    QPointer<QQuickItem> m_flickable;
    QTimer m_timer;
};

// Watches the panel window's presses, releases and keys before its items do: tells the model of
// every press and release, handles the panel's keys (Return, Space and keypad Enter activate,
// Escape, Left to the left panel, Alt+Up and Alt+Down move the selected widget) and clears the
// selected widget when the window stops being active. Caps and Num Lock and the keypad flag do
// not count as modifiers. It never takes a click.
class RightPanelReorderMonitor : public QQuickItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QObject* model READ model WRITE setModel NOTIFY modelChanged)

public:
    explicit RightPanelReorderMonitor(QQuickItem* parent = nullptr);
    ~RightPanelReorderMonitor() override;

    QObject* model() const { return m_model; }
    void setModel(QObject* model);
    bool isInstalled() const { return m_window != nullptr; }

    // Runs the key table: whether the key was handled (and so consumed).
    bool handleKey(int key, Qt::KeyboardModifiers modifiers);

signals:
    void modelChanged();

protected:
    void itemChange(ItemChange change, const ItemChangeData& value) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void install(QQuickWindow* window);
    void uninstall();

    QPointer<RightPanelModel> m_model;
    QPointer<QQuickWindow> m_window;
    QMetaObject::Connection m_activeConnection;
};

} // namespace brenlux
