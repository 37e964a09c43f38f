#include "panels/ReduceMotionSource.h"

namespace brenlux {

ReduceMotionSource::ReduceMotionSource(SystemReduceMotionSetting* system, QObject* parent)
    : QObject(parent)
    , m_system(system)
{
    m_isOn = shouldReduceMotion();
    if (system != nullptr) {
        connect(system, &SystemReduceMotionSetting::changed, this, &ReduceMotionSource::update);
    }
}

bool ReduceMotionSource::shouldReduceMotion() const
{
    return (m_system && m_system->reduceMotion()) || m_preference || m_simulated;
}

std::function<bool()> ReduceMotionSource::query() const
{
    QPointer<const ReduceMotionSource> guard(this);
    return [guard] { return guard ? guard->shouldReduceMotion() : false; };
}

void ReduceMotionSource::update()
{
    const bool value = shouldReduceMotion();
    if (value != m_isOn) {
        m_isOn = value;
        emit isOnChanged(value);
    }
}

void ReduceMotionSource::setPreference(bool on)
{
    m_preference = on;
    update();
}

void ReduceMotionSource::setSimulated(bool on)
{
    m_simulated = on;
    update();
}

} // namespace brenlux

#include <QQuickItem>
#include <QQuickWindow>

namespace brenlux {

namespace {
constexpr auto kSourceProperty = "brenluxReduceMotionSource";
QPointer<SystemReduceMotionSetting>& sharedSystemSetting()
{
    static QPointer<SystemReduceMotionSetting> setting;
    return setting;
}
} // namespace

void ReduceMotionRoot::install(QQuickWindow* window, ReduceMotionSource* source)
{
    window->setProperty(kSourceProperty, QVariant::fromValue(static_cast<QObject*>(source)));
}

ReduceMotionSource* ReduceMotionRoot::source(const QQuickWindow* window)
{
    return window != nullptr ? qobject_cast<ReduceMotionSource*>(window->property(kSourceProperty).value<QObject*>())
                             : nullptr;
}

void ReduceMotionRoot::setSystemSetting(SystemReduceMotionSetting* setting)
{
    sharedSystemSetting() = setting;
}

SystemReduceMotionSetting* ReduceMotionRoot::systemSetting()
{
    return sharedSystemSetting();
}

ReduceMotionAttached::ReduceMotionAttached(QObject* object)
    : QObject(object)
{
    if (auto* item = qobject_cast<QQuickItem*>(object)) {
        connect(item, &QQuickItem::windowChanged, this, [this](QQuickWindow* window) { bindTo(window); });
        bindTo(item->window());
    }
}

bool ReduceMotionAttached::isOn() const
{
    if (m_source) {
        return m_source->isOn();
    }
    const SystemReduceMotionSetting* system = ReduceMotionRoot::systemSetting();
    return system != nullptr && system->reduceMotion();
}

void ReduceMotionAttached::bindTo(QQuickWindow* window)
{
    ReduceMotionSource* next = ReduceMotionRoot::source(window);
    if (next == m_source && m_connection) {
        return;
    }
    disconnect(m_connection);
    m_source = next;
    if (next != nullptr) {
        m_connection = connect(next, &ReduceMotionSource::isOnChanged, this, &ReduceMotionAttached::isOnChanged);
    } else if (SystemReduceMotionSetting* system = ReduceMotionRoot::systemSetting()) {
        m_connection = connect(system, &SystemReduceMotionSetting::changed, this, &ReduceMotionAttached::isOnChanged);
    }
    emit isOnChanged();
}

} // namespace brenlux
