#pragma once

#include <QObject>
#include <QPointer>

#include <functional>

namespace brenlux {

// The system's wish for reduced motion.
class SystemReduceMotionSetting : public QObject {
    Q_OBJECT

public:
    using QObject::QObject;
    virtual bool reduceMotion() const = 0;

signals:
    void changed();
};

// The app's one answer to whether motion is reduced: on when the system setting, the saved
// preference or the simulated switch is on.
class ReduceMotionSource final : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool isOn READ isOn NOTIFY isOnChanged)

public:
    // `system` may be null (then the system never asks for reduced motion).
    explicit ReduceMotionSource(SystemReduceMotionSetting* system, QObject* parent = nullptr);

    bool isOn() const { return m_isOn; }
    // Recomputes the combined flag and publishes it when it changed.
    void update();

    // The saved preference; delivered by the preferences subscription.
    void setPreference(bool on);
    bool preference() const { return m_preference; }
    // The status menu's preview switch.
    void setSimulated(bool on);
    bool simulated() const { return m_simulated; }

    // Reads the three inputs afresh (the query handed to the coordinator).
    bool shouldReduceMotion() const;
    // The same query as a function that holds the source weakly (false once it is gone).
    std::function<bool()> query() const;

signals:
    void isOnChanged(bool isOn);

private:
    QPointer<SystemReduceMotionSetting> m_system;
    bool m_preference = false;
    bool m_simulated = false;
    bool m_isOn = false;
};

} // namespace brenlux

#include <QtQml/qqml.h>

class QQuickItem;
class QQuickWindow;

namespace brenlux {

// Puts a reduce-motion source into a window's views: they read `ReduceMotion.isOn` (attached
// to any item). Outside such a window the value is the system setting.
class ReduceMotionRoot {
public:
    static void install(QQuickWindow* window, ReduceMotionSource* source);
    static ReduceMotionSource* source(const QQuickWindow* window);
    // The system setting read by views outside any root (none: reduced motion is off).
    static void setSystemSetting(SystemReduceMotionSetting* setting);
    static SystemReduceMotionSetting* systemSetting();
};

class ReduceMotionAttached final : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool isOn READ isOn NOTIFY isOnChanged)

public:
    explicit ReduceMotionAttached(QObject* object);
    bool isOn() const;

signals:
    void isOnChanged();

private:
    void bindTo(QQuickWindow* window);

    QPointer<ReduceMotionSource> m_source;
    QMetaObject::Connection m_connection;
};

class ReduceMotion final : public QObject {
    Q_OBJECT
    QML_ATTACHED(ReduceMotionAttached)

public:
    using QObject::QObject;
    static ReduceMotionAttached* qmlAttachedProperties(QObject* object) { return new ReduceMotionAttached(object); }
};

} // namespace brenlux
